#pragma once

// Type categories of the pre-generation check.
//
// The check never computes full types: every type word is reduced to one of the category words
// below and expressions are compared by category. An empty category means "unknown" and is
// never the reason for an error.

#include <QString>

#include <initializer_list>

namespace Semantic {

inline QString integerCategory()
{
    return QStringLiteral("整数");
}
inline QString decimalCategory()
{
    return QStringLiteral("小数");
}
inline QString textCategory()
{
    return QStringLiteral("文本");
}
inline QString logicalCategory()
{
    return QStringLiteral("逻辑");
}
inline QString arrayCategory()
{
    return QStringLiteral("数组");
}
inline QString anyCategory()
{
    return QStringLiteral("通用");
}
// Only given to an omitted argument of a call.
inline QString omittedCategory()
{
    return QStringLiteral("空");
}

// Category of a Z++ or C++ type word (trimmed, compared exactly); empty for every other word.
QString canonicalTypeWord(const QString &typeWord);

// Category of a C++ variable-type word of the syntax tree or the variable-type map, compared
// whole and exactly ("int", "string" and "std::wstring" are unknown here).
QString varTypeCategory(const QString &typeWord);

// Category of a literal node's "literalType" word: "int", "double", "string" and "bool"
// (compared exactly); empty for every other word.
QString literalTypeCategory(const QString &literalType);

// Category of a user-function parameter's "paramType" word; "auto" and unknown words are empty.
QString paramTypeWordCategory(const QString &paramType);

// Whether a value of category `actual` may stand where `expected` is asked for. Equal categories
// fit; an integer widens to a decimal; a 通用 slot takes every value and a 通用 value fits every
// slot (its real type is only known at run time); unknown on either side always fits.
bool categoryAccepts(const QString &expected, const QString &actual);

// Category of "*", "/" and "%" over the categories of the two operands: integers stay integers
// (C++ integer arithmetic), a decimal operand makes a decimal, and an operand of run-time type
// (通用) leaves the result 通用. Empty when both operands are unknown.
QString multiplicativeCategory(const QString &left, const QString &right);

// Whether `text` contains one of the `exact` words (case-sensitive) or one of the `anyCase` words
// (ASCII, in any letter case).
bool containsAnyOf(const QString &text, std::initializer_list<const char *> exact,
                   std::initializer_list<const char *> anyCase = {});

// True for the names of the text-encoding constants (#编码_UTF8, 编码_GBK ...).
bool isEncodingConstantName(const QString &name);

// Whether a parameter type written as alternatives ("整数/文本") accepts the category. A type
// without "/" is never accepted here. An alternative 通用 accepts everything and one standing
// for 小数 also accepts an integer.
bool typeAlternativesAccept(const QString &declaredType, const QString &category);

} // namespace Semantic
