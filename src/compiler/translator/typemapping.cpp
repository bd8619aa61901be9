// Type-name maps. The C++ types of parameters and results come from one table, so a function's
// definition, prototype and handler always agree on its types.

#include "typemapping.h"
#include "codegenerator.h"

#include "identifiers.h"
#include "sourcetext.h"

#include <QHash>
#include <QVector>

#include <initializer_list>
#include <utility>

namespace {

using WordTable = QHash<QString, QString>;

// Turns rows written value first into a map from word to value: {"double", {"小数", "双浮点",
// "double"}} becomes three entries that all give "double". insert replaces an earlier entry, so a
// word listed in two rows would silently take the later row's value; keep the word lists of one
// table disjoint.
WordTable
makeTable(std::initializer_list<std::pair<const char *, std::initializer_list<const char *>>> rows)
{
    WordTable table;
    for (const auto &row : rows) {
        for (const char *word : row.second)
            table.insert(QString::fromUtf8(word), QString::fromUtf8(row.first));
    }
    return table;
}

// Type word or key to the full C++ type, for parameters and results alike.
const WordTable &cppTypeTable()
{
    // Built on the first call and shared afterwards. The keys are type words and short keys, while
    // the full types on the left are mostly values only: "wstring" is found, "std::wstring" is
    // not, so a result of typeWordToCpp must not be passed through it again. Since "auto" is a
    // key, it gives intptr_t for parameters and results alike.
    static const WordTable table = makeTable({
        {"intptr_t", {"整数", "长整数", "句柄", "intptr_t", "int", "long", "auto"}},
        {"double", {"小数", "双浮点", "double"}},
        {"float", {"单精度小数", "单浮点", "float"}},
        {"std::wstring", {"文本", "wstring"}},
        {"bool", {"逻辑", "bool"}},
        {"std::vector<ZQ_Any>", {"数组", "array", "ZQ_Array"}},
        {"std::vector<std::vector<ZQ_Any>>", {"二维数组", "ZQ_Array2D"}},
        {"std::vector<std::vector<std::vector<ZQ_Any>>>", {"三维数组", "ZQ_Array3D"}},
        {"ZQ_Any", {"通用", "任意", "ZQ_Any"}},
        {"ZQ_ByteArray", {"字节集", "ZQ_ByteArray"}},
        {"void", {"空", "void"}},
        {"ZQ_TcpClass", {"TCP类"}},
        {"ZQ_UdpClass", {"UDP类"}},
        {"ZQ_WebSocketClass", {"WebSocket类"}},
        {"ZQ_DragDropClass", {"拖放类"}},
    });
    return table;
}

// The prefix rows shared by the compatibility key and the display word, in their order.
struct PrefixRow
{
    const char *prefix;
    const char *key;
    const char *word;
};

// The first matching row wins. No prefix here begins with another one (二维数组 does not start with
// 数组), so the order decides nothing yet; a new prefix that extends an existing one has to stand
// above it.
const PrefixRow prefixRows[] = {
    {"二维数组", "ZQ_Array2D", "二维数组"},
    {"三维数组", "ZQ_Array3D", "三维数组"},
    {"数组", "array", "数组"},
    {"整数", "intptr_t", "整数"},
    {"小数", "double", "小数"},
    {"文本", "wstring", "文本"},
    {"逻辑", "bool", "逻辑"},
    {"字节集", "ZQ_ByteArray", "字节集"},
    {"通用", "ZQ_Any", "通用"},
    {"任意", "ZQ_Any", "通用"},
};

// Gives the first row whose prefix starts the text, so a description such as "逻辑: 成功返回真" finds the
// 逻辑 row. The pointer leads into the static array and stays valid; it is null when no prefix fits,
// which includes the empty text. Leading blanks prevent a match, so callers trim first where that
// matters.
const PrefixRow *prefixRow(const QString &type)
{
    // Every declaration with a type asks: the prefixes are decoded once.
    static const QVector<QString> prefixes = [] {
        QVector<QString> texts;
        for (const PrefixRow &row : prefixRows)
            texts.append(QString::fromUtf8(row.prefix));
        return texts;
    }();
    // The decoded prefixes were appended in row order, so index i names the same row in both
    // containers.
    for (int i = 0; i < prefixes.size(); ++i) {
        if (type.startsWith(prefixes.at(i)))
            return &prefixRows[i];
    }
    return nullptr;
}

} // namespace

QString typeCompatibilityKey(const QString &type)
{
    const QString trimmed = type.trimmed();
    const PrefixRow *row = prefixRow(trimmed);
    return row ? QString::fromUtf8(row->key) : trimmed;
}

// The order of the arguments matters. Declared 小数 with inferred 整数 gives the keys "double" and
// "intptr_t" and is accepted by the last test; with the two swapped, every test fails and the
// result is false.
bool typesCompatible(const QString &declared, const QString &inferred)
{
    const QString d = typeCompatibilityKey(declared);
    const QString i = typeCompatibilityKey(inferred);
    const auto isOneOf = [](const QString &key, std::initializer_list<const char *> keys) {
        for (const char *k : keys) {
            if (key == QLatin1String(k))
                return true;
        }
        return false;
    };
    const auto isArray = [&](const QString &k) {
        return isOneOf(k, {"array", "ZQ_Array2D", "ZQ_Array3D"});
    };
    const auto isInteger = [&](const QString &k) {
        return isOneOf(k, {"intptr_t", "int", "long"});
    };
    const auto isFloating = [&](const QString &k) { return isOneOf(k, {"double", "float"}); };
    // Equality is what accepts types that belong to no group below, such as two texts or the same
    // class name on both sides.
    if (d == i || d == QLatin1String("ZQ_Any") || i == QLatin1String("ZQ_Any"))
        return true;
    // The number of dimensions is not compared: a 数组 variable accepts a 二维数组 value.
    if (isArray(d) && isArray(i))
        return true;
    if (isInteger(d) && isInteger(i))
        return true;
    if (isFloating(d) && (isFloating(i) || isInteger(i)))
        return true;
    return false;
}

QString displayTypeWord(const QString &type)
{
    if (const PrefixRow *row = prefixRow(type))
        return QString::fromUtf8(row->word);
    // Reached only by texts that start with none of the prefixes, and matched whole. A class name
    // is in neither table and comes back through the default argument of value().
    static const WordTable keys = makeTable({
        {"整数", {"intptr_t", "int"}},
        {"小数", {"double", "float"}},
        {"文本", {"wstring"}},
        {"逻辑", {"bool"}},
        {"数组", {"array"}},
        {"二维数组", {"ZQ_Array2D"}},
        {"三维数组", {"ZQ_Array3D"}},
        {"字节集", {"ZQ_ByteArray"}},
        {"任意", {"ZQ_Any"}},
    });
    return keys.value(type, type);
}

namespace {

// A type word of the runtime's form. A user class arrives as the parser names it, "ZQ_User_",
// the class name and "_t", or already as its structure's name, whose middle is the class name
// as sanitizeIdentifier writes it; the parser's form becomes the structure's name.
QString runtimeLookingTypeToCpp(const QString &typeWord)
{
    const QLatin1String user("ZQ_User_");
    const QLatin1String suffix("_t");
    // The size test demands at least one character between the two parts. It also stops them from
    // sharing an underscore: "ZQ_User_t" starts and ends correctly, but its 9 characters are not
    // more than 8 + 2.
    if (typeWord.startsWith(user) && typeWord.endsWith(suffix)
        && typeWord.size() > user.size() + suffix.size()) {
        const QString stem
            = typeWord.mid(user.size(), typeWord.size() - user.size() - suffix.size());
        // An empty answer is taken to mean that the stem is still the plain class name, which is
        // sanitised here. Otherwise the word is returned untouched, so that a finished name is not
        // sanitised a second time.
        if (userNameOfIdentifier(stem).isEmpty())
            return user + sanitizeIdentifier(stem) + suffix;
        return typeWord;
    }
    return isCppIdentifier(typeWord) ? typeWord : sanitizeIdentifier(typeWord);
}

} // namespace

// Only the empty word is treated differently from a result type, which would become void and could
// not type a named parameter.
QString paramTypeToCpp(const QString &typeWord)
{
    if (typeWord.isEmpty())
        return QStringLiteral("intptr_t");
    return typeWordToCpp(typeWord);
}

QString typeWordToCpp(const QString &typeWord)
{
    if (typeWord.isEmpty())
        return QStringLiteral("void");
    // The table comes before the "ZQ_" test because some of its keys carry that prefix: ZQ_Array
    // has to become std::vector<ZQ_Any>, whereas the later branch would return the word itself.
    const auto it = cppTypeTable().constFind(typeWord);
    if (it != cppTypeTable().constEnd())
        return *it;
    if (typeWord.startsWith(QLatin1String("ZQ_")))
        return runtimeLookingTypeToCpp(typeWord);
    // Plain class names end here too, since this function has no registry; cppParameterType and
    // cppResultType resolve them beforehand.
    return QStringLiteral("ZQ_Any");
}

QString normalizeTypeName(const QString &type)
{
    static const WordTable table = makeTable({
        {"整数",
         {"intptr_t", "int", "long", "long long", "size_t", "ssize_t", "整数", "长整数", "句柄"}},
        {"小数", {"double", "float", "小数", "双浮点", "单浮点"}},
        {"逻辑", {"bool", "逻辑"}},
        {"文本", {"wstring", "std::wstring", "string", "std::string", "文本"}},
        {"二维数组", {"ZQ_Array2D", "二维数组"}},
        {"三维数组", {"ZQ_Array3D", "三维数组"}},
        {"数组", {"array", "数组"}},
        {"字节集", {"ZQ_ByteArray", "字节集"}},
        {"通用", {"ZQ_Any", "通用", "任意"}},
    });
    // An unknown type gives value()'s default, a null QString, which callers can test with
    // isEmpty().
    return table.value(type.trimmed());
}

// An empty result means that the word names no registered class; the two callers below then fall
// back to the stateless mapping.
QString CodeGenerator::classTypeToCpp(const QString &typeWord) const
{
    const QString word = typeWord.trimmed();
    if (word.isEmpty())
        return QString();
    // The class by its name, by the NFKC form of its name, then by the C++ name the parser gives
    // it (a parameter typed with a class carries that).
    QString key = classRegistryKey(word);
    if (key.isEmpty())
        key = classRegistryIndex().keyByCppName.value(word);
    const auto found = key.isEmpty() ? classRegistry.cend() : classRegistry.constFind(key);
    if (found == classRegistry.constEnd())
        return QString();
    const QString cppName = found->cppName;
    // A recorded name outside the "ZQ_User_" form is used as it stands. For the rest, the name in
    // userTypeCppNames takes precedence over the one built from the class name.
    if (!cppName.isEmpty() && !cppName.startsWith(QLatin1String("ZQ_User_")))
        return cppName;
    // Uses the registry key rather than the word, because the word may have matched through its
    // NFKC form or its C++ name.
    return userTypeCppNames.value(found.key(),
                                  QStringLiteral("ZQ_User_") + sanitizeIdentifier(found.key())
                                      + QStringLiteral("_t"));
}

// Table words are settled before the registry is asked, so a class that shares its name with a
// built-in type word cannot replace that type. The class lookup must come before the general
// fallback, where an ordinary class name would already have become ZQ_Any.
QString CodeGenerator::cppParameterType(const QString &typeWord) const
{
    if (typeWord.isEmpty() || cppTypeTable().contains(typeWord))
        return paramTypeToCpp(typeWord);
    const QString cls = classTypeToCpp(typeWord);
    return cls.isEmpty() ? paramTypeToCpp(typeWord) : cls;
}

// Follows the same order as cppParameterType, so a class resolves to one C++ type in both
// positions; an empty word gives void here and intptr_t there.
QString CodeGenerator::cppResultType(const QString &typeWord) const
{
    if (typeWord.isEmpty() || cppTypeTable().contains(typeWord))
        return typeWordToCpp(typeWord);
    const QString cls = classTypeToCpp(typeWord);
    return cls.isEmpty() ? typeWordToCpp(typeWord) : cls;
}
