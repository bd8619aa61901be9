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

// C++ type text of a type word, empty for any other token. Declarations, class members and the
// class pre-scan each accept a subset of these words and may read one differently (the pre-scan
// treats 单浮点 as double); they start from this one table.
inline QString typeWordCppText(int type)
{
    switch (type) {
    case Lexer::TypeVariable:
        return QStringLiteral("auto");
    case Lexer::TypeInteger:
        return QStringLiteral("intptr_t");
    case Lexer::TypeDecimal:
        return QStringLiteral("double");
    case Lexer::TypeFloat:
        return QStringLiteral("float");
    case Lexer::TypeText:
        return QStringLiteral("wstring");
    case Lexer::TypeBool:
        return QStringLiteral("bool");
    case Lexer::TypeArray:
        return QStringLiteral("ZQ_Array");
    case Lexer::TypeArray2D:
        return QStringLiteral("ZQ_Array2D");
    case Lexer::TypeArray3D:
        return QStringLiteral("ZQ_Array3D");
    case Lexer::TypeBytes:
        return QStringLiteral("ZQ_ByteArray");
    case Lexer::TypeAny:
        return QStringLiteral("ZQ_Any");
    case Lexer::TypeVoid:
        return QStringLiteral("void");
    default:
        return QString();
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
