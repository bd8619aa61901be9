#pragma once

// Small syntax-tree routines of the pre-generation check, shared with the translator: property
// literals, empty arguments, literal categories, member paths, array-literal depth.

#include "parser.h"

#include <QString>

namespace Semantic {

// "窗口.面板.宽度" for nested member accesses; any other node gives its text.
QString memberAccessPath(const Parser::ASTNode *node);

// The message for a literal of the wrong kind assigned to a control property (target a member
// access, value a literal), or an empty text.
QString checkPropertyLiteral(int line, const Parser::ASTNode *target, const Parser::ASTNode *value);

// `line` when positive, else the first positive line of `a` and `b`, else 1.
int diagnosticLine(int line, const Parser::ASTNode *a, const Parser::ASTNode *b);

// True for a null node, an argument slot left empty and an empty literal.
bool isEmptyArgument(const Parser::ASTNode *node);

// Category of a literal node: its "literalType" first ("float" counting as a decimal), else what
// its text reads as (integer, decimal, logical word, otherwise text).
QString literalCategory(const Parser::ASTNode *node);

// Nesting depth of array and brace literals (0 for any other node).
int arrayLiteralDepth(const Parser::ASTNode *node);

} // namespace Semantic
