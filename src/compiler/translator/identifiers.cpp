#include "identifiers.h"

#include "cppliteral.h"

#include <QHash>
#include <QSet>

namespace {

// Every user name is written in one of two forms that nothing else in a program takes: a name
// whose first character is escaped begins with "_u" or "_U" and hexadecimal digits, which no
// header, macro or runtime name does; any other name gets this prefix, which none of them
// begins with either. So a user's "time", "ERROR", "main" or "WndProc" never meets the name of
// a header, a macro or the runtime, and no result is a keyword or begins with a digit.
const QLatin1String userPrefix("zu_");

const char hexDigits[] = "0123456789abcdef";

// Appends "_u" and the four lower-case hex digits of the unit.
void appendUnitEscape(QString &out, ushort unit)
{
    const QChar escape[6] = {QLatin1Char('_'),
                             QLatin1Char('u'),
                             QLatin1Char(hexDigits[(unit >> 12) & 0xF]),
                             QLatin1Char(hexDigits[(unit >> 8) & 0xF]),
                             QLatin1Char(hexDigits[(unit >> 4) & 0xF]),
                             QLatin1Char(hexDigits[unit & 0xF])};
    out.append(escape, 6);
}

// Appends "_U" and the eight lower-case hex digits of a code point beyond the basic plane.
void appendCodePointEscape(QString &out, uint code)
{
    out += QLatin1String("_U");
    for (int shift = 28; shift >= 0; shift -= 4)
        out += QLatin1Char(hexDigits[(code >> shift) & 0xF]);
}

bool isAsciiLetterOrDigit(ushort u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// Whether every unit is an ASCII letter, digit or "_" and no "_" stands before "u" or "U":
// such a name is written as it is, after the prefix.
bool isPlainAsciiName(const QString &name)
{
    const int n = name.size();
    for (int i = 0; i < n; ++i) {
        const ushort u = name.at(i).unicode();
        if (isAsciiLetterOrDigit(u))
            continue;
        if (u != '_')
            return false;
        if (i + 1 < n && (name.at(i + 1) == QLatin1Char('u') || name.at(i + 1) == QLatin1Char('U')))
            return false;
    }
    return true;
}

// The text with one leading "_" removed, if it has one.
QString withoutOneUnderscore(const QString &text)
{
    return text.startsWith(QLatin1Char('_')) ? text.mid(1) : text;
}

// The escaped body of a name, unit by unit as written: ASCII letters and digits as they are, "_" as
// it is unless "u" or "U" follows it, a code point beyond the basic plane as "_U" and eight digits,
// every other unit (punctuation, symbols, a lone surrogate) as "_u" and four. Reading it back
// is unambiguous, so distinct names give distinct bodies.
QString escapedBody(const QString &composed)
{
    QString out;
    out.reserve(composed.size() * 6);
    const int n = composed.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = composed.at(i);
        const ushort u = c.unicode();
        if (isAsciiLetterOrDigit(u)) {
            out += c;
        } else if (u == '_') {
            const bool beforeU = i + 1 < n
                && (composed.at(i + 1) == QLatin1Char('u')
                    || composed.at(i + 1) == QLatin1Char('U'));
            if (beforeU)
                appendUnitEscape(out, u);
            else
                out += c;
        } else if (c.isHighSurrogate() && i + 1 < n && composed.at(i + 1).isLowSurrogate()) {
            appendCodePointEscape(out, QChar::surrogateToUcs4(c, composed.at(i + 1)));
            ++i;
        } else {
            appendUnitEscape(out, u);
        }
    }
    out.squeeze();
    return out;
}

QString sanitizedEscaped(const QString &name)
{
    // Not normalised: the lexer and the checks hold "é" and "e" + U+0301, or 豈 and its
    // compatibility twin U+F900, for two names, so their C++ names must differ as well.
    const QString body = escapedBody(name);
    if (body.startsWith(QLatin1String("_u")) || body.startsWith(QLatin1String("_U")))
        return body;
    return userPrefix + body;
}

// The value of `count` hexadecimal digits at `at`; false when one is missing or no lower-case
// digit.
bool readLowerHex(QStringView text, int at, int count, uint *value)
{
    if (at + count > int(text.size()))
        return false;
    uint v = 0;
    for (int k = 0; k < count; ++k) {
        const ushort c = text.at(at + k).unicode();
        if (c >= '0' && c <= '9')
            v = v * 16 + (c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + (c - 'a' + 10);
        else
            return false;
    }
    *value = v;
    return true;
}

} // namespace

QString sanitizeIdentifier(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("unnamed");
    if (isPlainAsciiName(name))
        return userPrefix + name;
    // A program writes the same few names over and over: the last answers are kept per thread,
    // a bounded number of them.
    thread_local QHash<QString, QString> known;
    const auto it = known.constFind(name);
    if (it != known.constEnd())
        return *it;
    if (known.size() >= 4096)
        known.clear();
    return *known.insert(name, sanitizedEscaped(name));
}

QString userNameOfIdentifier(const QString &identifier)
{
    QStringView body(identifier);
    if (identifier.startsWith(userPrefix))
        body = body.mid(userPrefix.size());
    else if (!identifier.startsWith(QLatin1String("_u"))
             && !identifier.startsWith(QLatin1String("_U")))
        return QString();
    QString name;
    const int n = int(body.size());
    for (int i = 0; i < n;) {
        const QChar c = body.at(i);
        if (c != QLatin1Char('_') || i + 1 >= n
            || (body.at(i + 1) != QLatin1Char('u') && body.at(i + 1) != QLatin1Char('U'))) {
            name += c;
            ++i;
            continue;
        }
        const bool wide = body.at(i + 1) == QLatin1Char('U');
        const int digits = wide ? 8 : 4;
        uint code = 0;
        if (!readLowerHex(body, i + 2, digits, &code))
            return QString();
        if (wide) {
            if (code <= 0xFFFF || code > 0x10FFFF)
                return QString();
            name += QChar(QChar::highSurrogate(code));
            name += QChar(QChar::lowSurrogate(code));
        } else {
            name += QChar(ushort(code));
        }
        i += 2 + digits;
    }
    // Only the one spelling sanitizeIdentifier writes stands for a name.
    return !name.isEmpty() && sanitizeIdentifier(name) == identifier ? name : QString();
}

bool isCppIdentifier(const QString &text)
{
    if (text.isEmpty() || (text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')))
        return false;
    for (const QChar c : text) {
        if (!isAsciiLetterOrDigit(c.unicode()) && c != QLatin1Char('_'))
            return false;
    }
    return true;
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
