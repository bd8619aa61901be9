#pragma once

// Small syntax-tree routines of the pre-generation check: property literals, empty arguments,
// array-literal depth.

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

// Nesting depth of array and brace literals (0 for any other node).
int arrayLiteralDepth(const Parser::ASTNode *node);

} // namespace Semantic
