#pragma once

// Small token and node predicates shared by the parser's source files.

#include "lexer.h"
#include "parser.h"

namespace ParserHelpers {

// The type words that start a variable declaration (数组 has its own form).
inline bool isDeclarationTypeWord(int type)
{
    switch (type) {
    case Lexer::TypeVariable:
    case Lexer::TypeInteger:
    case Lexer::TypeDecimal:
    case Lexer::TypeFloat:
    case Lexer::TypeText:
    case Lexer::TypeBool:
    case Lexer::TypeArray2D:
    case Lexer::TypeArray3D:
    case Lexer::TypeBytes:
    case Lexer::TypeAny:
        return true;
    default:
        return false;
    }
}

inline bool isAssignmentOperator(int type)
{
    return type == Lexer::Assign || (type >= Lexer::PlusAssign && type <= Lexer::DivideAssign);
}

// Children are never null: a part that could not be parsed is left out.
inline void appendIfAny(Parser::ASTNode *parent, Parser::ASTNode *child)
{
    if (child)
        parent->children.append(child);
}

} // namespace ParserHelpers
