#include "identifiers.h"

#include "cppliteral.h"

#include <QHash>
#include <QSet>

namespace {

// Keywords and alternative operator names of C++ up to C++20: none may name a variable.
bool isCppKeyword(const QString &word)
{
    static const QSet<QString> keywords = [] {
        QSet<QString> set;
        for (const char *k : {"alignas",       "alignof",     "and",
                              "and_eq",        "asm",         "auto",
                              "bitand",        "bitor",       "bool",
                              "break",         "case",        "catch",
                              "char",          "char8_t",     "char16_t",
                              "char32_t",      "class",       "co_await",
                              "co_return",     "co_yield",    "compl",
                              "concept",       "const",       "consteval",
                              "constexpr",     "constinit",   "const_cast",
                              "continue",      "decltype",    "default",
                              "delete",        "do",          "double",
                              "dynamic_cast",  "else",        "enum",
                              "explicit",      "export",      "extern",
                              "false",         "float",       "for",
                              "friend",        "goto",        "if",
                              "inline",        "int",         "long",
                              "mutable",       "namespace",   "new",
                              "noexcept",      "not",         "not_eq",
                              "nullptr",       "operator",    "or",
                              "or_eq",         "private",     "protected",
                              "public",        "register",    "reinterpret_cast",
                              "requires",      "return",      "short",
                              "signed",        "sizeof",      "static",
                              "static_assert", "static_cast", "struct",
                              "switch",        "template",    "this",
                              "thread_local",  "throw",       "true",
                              "try",           "typedef",     "typeid",
                              "typename",      "union",       "unsigned",
                              "using",         "virtual",     "void",
                              "volatile",      "wchar_t",     "while",
                              "xor",           "xor_eq"})
            set.insert(QString::fromLatin1(k));
        return set;
    }();
    // Keywords are 2 to 16 lower-case ASCII letters, digits and "_", beginning with a letter:
    // nearly every identifier is told apart before the set is asked.
    const int size = word.size();
    if (size < 2 || size > 16 || word.at(0) < QLatin1Char('a') || word.at(0) > QLatin1Char('z'))
        return false;
    return keywords.contains(word);
}

// Appends "_u" and the four lower-case hex digits of the unit.
void appendUnitEscape(QString &out, ushort unit)
{
    static const char digits[] = "0123456789abcdef";
    const QChar escape[6] = {QLatin1Char('_'),
                             QLatin1Char('u'),
                             QLatin1Char(digits[(unit >> 12) & 0xF]),
                             QLatin1Char(digits[(unit >> 8) & 0xF]),
                             QLatin1Char(digits[(unit >> 4) & 0xF]),
                             QLatin1Char(digits[unit & 0xF])};
    out.append(escape, 6);
}

// Whether every unit is an ASCII letter, digit or "_": such a name is its own identifier.
bool isAsciiIdentifierText(const QString &name)
{
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
              || u == '_'))
            return false;
    }
    return true;
}

// Whether NFC leaves the name as it is without asking the normaliser: every unit is ASCII or a
// CJK unified ideograph (extension A included), which have no decomposition and never combine
// with a neighbour. Nearly every name of a program passes.
bool isComposedByItself(const QString &name)
{
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (u >= 0x80 && !(u >= 0x4E00 && u <= 0x9FFF) && !(u >= 0x3400 && u <= 0x4DBF))
            return false;
    }
    return true;
}

// The text with one leading "_" removed, if it has one.
QString withoutOneUnderscore(const QString &text)
{
    return text.startsWith(QLatin1Char('_')) ? text.mid(1) : text;
}

// A C++ identifier may not begin with a digit nor be a keyword: such a name gets a "_" before it.
QString withSafeStart(const QString &identifier)
{
    const ushort first = identifier.at(0).unicode();
    if ((first >= '0' && first <= '9') || isCppKeyword(identifier))
        return QLatin1Char('_') + identifier;
    return identifier;
}

QString sanitizedNonAscii(const QString &name)
{
    const QString composed
        = isComposedByItself(name) ? name : name.normalized(QString::NormalizationForm_C);
    // Sized exactly, so that the name kept in tables and output holds no spare room.
    int size = 0;
    for (const QChar c : composed)
        size += c.unicode() >= 128 && c.isLetterOrNumber() ? 6 : 1;
    QString out;
    out.reserve(size);
    for (const QChar c : composed) {
        const ushort u = c.unicode();
        if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            if (u < 128)
                out += c;
            else
                appendUnitEscape(out, u);
        } else {
            out += QLatin1Char('_');
        }
    }
    if (out.isEmpty())
        return QStringLiteral("unnamed");
    return withSafeStart(out);
}

} // namespace

QString sanitizeIdentifier(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("unnamed");
    if (isAsciiIdentifierText(name))
        return withSafeStart(name);
    // A program writes the same few names over and over: the last answers are kept per thread,
    // a bounded number of them.
    thread_local QHash<QString, QString> known;
    const auto it = known.constFind(name);
    if (it != known.constEnd())
        return *it;
    if (known.size() >= 4096)
        known.clear();
    return *known.insert(name, sanitizedNonAscii(name));
}

QString sanitizeNonAsciiIdentifier(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() >= 128)
            return sanitizeIdentifier(name);
    }
    return name;
}

QString controlHandleName(const QString &controlName)
{
    if (controlName.startsWith(QLatin1Char('_')))
        return QStringLiteral("hwnd") + controlName;
    return QStringLiteral("hwnd_") + controlName;
}

QString subWindowControlHandleName(const QString &windowName, const QString &controlName)
{
    return QStringLiteral("hwnd_") + withoutOneUnderscore(windowName) + QLatin1Char('_')
        + withoutOneUnderscore(controlName);
}

bool designComponentOnTabPage(const ZQ::DesignComponent &component)
{
    return !component.properties.value(QStringLiteral("_parentTabWidget"))
                .toString()
                .trimmed()
                .isEmpty();
}

QString decodeNumericCharacterReferences(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (i + 2 < n && text.at(i) == QLatin1Char('&') && text.at(i + 1) == QLatin1Char('#')) {
            int start = i + 2;
            int base = 10;
            if (text.at(start) == QLatin1Char('x') || text.at(start) == QLatin1Char('X')) {
                base = 16;
                ++start;
            }
            const int end = text.indexOf(QLatin1Char(';'), start);
            if (end > start) {
                bool ok = false;
                const uint value = text.mid(start, end - start).toUInt(&ok, base);
                if (ok && value >= 1) {
                    if (value <= 0xFFFF)
                        out += QChar(ushort(value));
                    else
                        out += QString::fromUcs4(&value, 1);
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text.at(i);
        ++i;
    }
    return out;
}

QString escapeWideText(const QString &text)
{
    QString out;
    ZQ::appendWideLiteralBody(out, decodeNumericCharacterReferences(text),
                              ZQ::WideLiteralStyle::Translator, ZQ::WideLiteralTabs::Raw);
    return out;
}

QString toWideStringLiteral(const QString &text)
{
    return ZQ::wideStringLiteral(text, ZQ::WideLiteralStyle::Translator);
}

QString editControlStyleFlags(const ZQ::DesignComponent &component)
{
    const QString automatic = QStringLiteral("默认（需要时自动显示）");
    const QString vertical = QStringLiteral("纵向");
    const QString horizontal = QStringLiteral("横向");
    const QString both = QStringLiteral("两者");

    QString scroll = component.properties.value(QStringLiteral("scrollBars")).toString().trimmed();
    if (scroll.isEmpty() || scroll == QStringLiteral("自动") || scroll == QStringLiteral("无"))
        scroll = automatic;
    else if (scroll == QStringLiteral("垂直"))
        scroll = vertical;
    else if (scroll == QStringLiteral("水平"))
        scroll = horizontal;
    const bool wordWrap = component.properties.value(QStringLiteral("wordWrap"), true).toBool();
    const bool acceptReturn
        = component.properties.value(QStringLiteral("acceptReturn"), true).toBool();

    QString flags = QStringLiteral(" | ES_MULTILINE | ES_AUTOVSCROLL");
    if (acceptReturn)
        flags += QLatin1String(" | ES_WANTRETURN");
    if (scroll == horizontal || scroll == both || !wordWrap)
        flags += QLatin1String(" | ES_AUTOHSCROLL");
    if (scroll == automatic || scroll == vertical || scroll == both)
        flags += QLatin1String(" | WS_VSCROLL");
    if (scroll == horizontal || scroll == both)
        flags += QLatin1String(" | WS_HSCROLL");
    return flags;
}
