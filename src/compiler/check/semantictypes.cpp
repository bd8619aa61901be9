/*
 * Reduces type words to a few category words and decides which categories fit together. Each
 * lookup function has its own table, because the same word may be known in one context and unknown
 * in another; a word that is not found gives an empty category, which categoryAccepts lets
 * through. The tables are built on the first call of their function and not changed afterwards.
 * typeAlternativesAccept works differently: it searches for words inside the type text instead of
 * looking up whole words.
 */
#include "semantictypes.h"

#include <QHash>
#include <QStringList>

namespace Semantic {

namespace {

using CategoryTable = QHash<QString, QString>;

// Rows are written as category and words but stored the other way round, from word to category. A
// word listed in two rows would keep the category of the later one.
CategoryTable makeTable(std::initializer_list<std::pair<QString, QStringList>> rows)
{
    CategoryTable table;
    for (const auto &row : rows) {
        for (const QString &word : row.second)
            table.insert(word, row.first);
    }
    return table;
}

} // namespace

QString canonicalTypeWord(const QString &typeWord)
{
    static const CategoryTable table = makeTable({
        {integerCategory(),
         {QStringLiteral("整数"), QStringLiteral("intptr_t"), QStringLiteral("int"),
          QStringLiteral("long"), QStringLiteral("long long"), QStringLiteral("长整数"),
          QStringLiteral("句柄")}},
        {decimalCategory(),
         {QStringLiteral("小数"), QStringLiteral("double"), QStringLiteral("float"),
          QStringLiteral("单浮点"), QStringLiteral("双浮点")}},
        {textCategory(),
         {QStringLiteral("文本"), QStringLiteral("wstring"), QStringLiteral("string"),
          QStringLiteral("std::wstring"), QStringLiteral("std::string")}},
        {logicalCategory(), {QStringLiteral("逻辑"), QStringLiteral("bool")}},
        {arrayCategory(),
         {QStringLiteral("数组"), QStringLiteral("array"), QStringLiteral("二维数组"),
          QStringLiteral("三维数组")}},
        {anyCategory(), {QStringLiteral("通用"), QStringLiteral("ZQ_Any")}},
    });
    // This lookup trims its word; the other three tables expect it already trimmed. A missing word
    // gives an empty string, the unknown category.
    return table.value(typeWord.trimmed());
}

QString varTypeCategory(const QString &typeWord)
{
    static const CategoryTable table = makeTable({
        {integerCategory(), {QStringLiteral("intptr_t")}},
        {decimalCategory(), {QStringLiteral("double"), QStringLiteral("float")}},
        {textCategory(), {QStringLiteral("wstring")}},
        {logicalCategory(), {QStringLiteral("bool")}},
        {anyCategory(), {QStringLiteral("ZQ_Any")}},
        {arrayCategory(), {QStringLiteral("array")}},
    });
    return table.value(typeWord);
}

// "float" is not listed; literalCategory deals with that word before it calls this.
QString literalTypeCategory(const QString &literalType)
{
    static const CategoryTable table = makeTable({
        {integerCategory(), {QStringLiteral("int")}},
        {decimalCategory(), {QStringLiteral("double")}},
        {textCategory(), {QStringLiteral("string")}},
        {logicalCategory(), {QStringLiteral("bool")}},
    });
    return table.value(literalType);
}

// Narrower than canonicalTypeWord: "long", "句柄" and "std::wstring", for instance, are unknown
// here, so a parameter typed that way accepts every category in categoryAccepts.
QString paramTypeWordCategory(const QString &paramType)
{
    static const CategoryTable table = makeTable({
        {integerCategory(),
         {QStringLiteral("整数"), QStringLiteral("长整数"), QStringLiteral("intptr_t"),
          QStringLiteral("int")}},
        {textCategory(),
         {QStringLiteral("文本"), QStringLiteral("wstring"), QStringLiteral("string")}},
        {decimalCategory(),
         {QStringLiteral("小数"), QStringLiteral("双浮点"), QStringLiteral("单浮点"),
          QStringLiteral("double"), QStringLiteral("float")}},
        {logicalCategory(), {QStringLiteral("逻辑"), QStringLiteral("bool")}},
        {anyCategory(), {QStringLiteral("通用"), QStringLiteral("ZQ_Any")}},
        {arrayCategory(), {QStringLiteral("数组"), QStringLiteral("array")}},
    });
    return table.value(paramType);
}

bool categoryAccepts(const QString &expected, const QString &actual)
{
    if (expected.isEmpty() || actual.isEmpty() || expected == actual)
        return true;
    if (expected == anyCategory() || actual == anyCategory())
        return true;
    // Widening goes one way: an expected 小数 takes an 整数, but an expected 整数 refuses a 小数.
    return expected == decimalCategory() && actual == integerCategory();
}

QString multiplicativeCategory(const QString &left, const QString &right)
{
    // Tested before 通用, so a decimal with a run-time operand is a decimal; the other order would
    // make it 通用.
    if (left == decimalCategory() || right == decimalCategory())
        return decimalCategory();
    if (left == anyCategory() || right == anyCategory())
        return anyCategory();
    // An unknown operand counts as an integer beside a known one: unknown with 整数 gives 整数. Two
    // unknowns stay unknown.
    const bool leftInteger = left.isEmpty() || left == integerCategory();
    const bool rightInteger = right.isEmpty() || right == integerCategory();
    if (leftInteger && rightInteger)
        return left.isEmpty() && right.isEmpty() ? QString() : integerCategory();
    // Reached by the remaining pairs, such as 文本 with 整数. No mismatch is reported here, so a
    // caller that wants to refuse such operands must test them itself.
    return decimalCategory();
}

bool isEncodingConstantName(const QString &name)
{
    const QString t = name.trimmed();
    // Only the prefix is compared, so whatever follows "编码_" is accepted.
    return t.startsWith(QStringLiteral("#编码_")) || t.startsWith(QStringLiteral("编码_"));
}

bool containsAnyOf(const QString &text, std::initializer_list<const char *> exact,
                   std::initializer_list<const char *> anyCase)
{
    for (const char *word : exact) {
        if (text.contains(QString::fromUtf8(word)))
            return true;
    }
    for (const char *word : anyCase) {
        // These words are read as Latin-1, so they must be ASCII; words in Chinese belong in
        // `exact`, which is read as UTF-8.
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool typeAlternativesAccept(const QString &declaredType, const QString &category)
{
    // False here means only that the type is not a list of alternatives, so a single type has to
    // be judged by other means, such as categoryAccepts.
    if (!declaredType.contains(QLatin1Char('/')))
        return false;
    const QStringList alternatives = declaredType.split(QLatin1Char('/'));
    for (const QString &raw : alternatives) {
        const QString alt = raw.trimmed();
        if (alt.isEmpty())
            continue;
        // Comes before the category tests, so a 通用 alternative accepts even an empty category.
        if (alt.contains(anyCategory()))
            return true;
        // Words are found anywhere in the alternative, so "长整数" and "long long" both count as
        // integers.
        const bool isInteger = containsAnyOf(alt, {"整数"}, {"int", "long"});
        const bool isText = containsAnyOf(alt, {"文本", "字符串"}, {"string", "str"});
        const bool isDecimal = containsAnyOf(alt, {"小数"}, {"double", "float"});
        const bool isLogical = containsAnyOf(alt, {"逻辑"}, {"bool"});
        // With "小数/文本" an 整数 is accepted by the first alternative; with "整数/文本" a 小数 matches
        // neither and the result is false. An empty or 数组 category matches no branch, so only 通用
        // lets it through.
        if ((category == integerCategory() && (isInteger || isDecimal))
            || (category == textCategory() && isText)
            || (category == decimalCategory() && isDecimal)
            || (category == logicalCategory() && isLogical))
            return true;
    }
    return false;
}

} // namespace Semantic
