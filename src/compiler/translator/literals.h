#pragma once

// Literal texts of expressions, without translator state.

#include "parser.h"

#include <QString>

// A literal node: a string literal as a wide std::wstring (one literal, or for more than 8000
// escaped characters a lambda that appends chunks of at most 8000 to a reserved string); any
// other literal as its text.
QString translateStringLiteral(const Parser::ASTNode *node);
// One UTF-16 unit inside a wide literal: tab, line feed, carriage return, quote and backslash
// escaped, every other unit itself.
QString escapeLiteralChar(QChar unit);
// Whether the node is a string literal, or a chain of "+" whose leftmost operand is one.
bool startsWithTextLiteral(const Parser::ASTNode *node);
