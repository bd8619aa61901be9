#include "cppliteral.h"

namespace ZQ {

namespace {

bool isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

QString hex(uint value, int width, bool upper)
{
    const QString digits = QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0'));
    return upper ? digits.toUpper() : digits;
}

// The short escape of an ASCII unit, or null when it has none in this style.
const char *shortEscape(ushort u, WideLiteralStyle style, WideLiteralTabs tabs)
{
    switch (u) {
    case '\\':
        return "\\\\";
    case '"':
        return "\\\"";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return tabs == WideLiteralTabs::Escaped ? "\\t" : nullptr;
    case '?': // keeps "??x" from ever reading as a trigraph
        return style == WideLiteralStyle::Strict ? "\\?" : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

void appendWideLiteralBody(QString &out, const QString &text, WideLiteralStyle style,
                           WideLiteralTabs tabs)
{
    const bool strict = style == WideLiteralStyle::Strict;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (u < 0x80) {
            if (u == '?' && !strict && i > 0 && text.at(i - 1) == QLatin1Char('?'))
                out += QLatin1String("\\?"); // "??x" would read as a trigraph
            else if (const char *escape = shortEscape(u, style, tabs))
                out += QLatin1String(escape);
            else if (strict && (u < 0x20 || u == 0x7F))
                // Octal takes at most three digits, so a following digit is safe.
                out += QLatin1Char('\\') + QStringLiteral("%1").arg(u, 3, 8, QLatin1Char('0'));
            else
                out += c;
        } else if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += QLatin1String("\\U") + hex(QChar::surrogateToUcs4(c, text.at(i + 1)), 8, true);
            ++i;
        } else if (c.isSurrogate()) {
            out += QLatin1String("\\x") + hex(u, 4, true);
            if (i + 1 < n && isHexDigit(text.at(i + 1)))
                out += QLatin1String("\" L\"");
        } else if (strict && u < 0xA0) {
            out += QLatin1Char('\\') + QStringLiteral("%1").arg(u, 3, 8, QLatin1Char('0'));
        } else {
            out += QLatin1String("\\u") + hex(u, 4, strict);
        }
    }
}

QString wideStringLiteral(const QString &text, WideLiteralStyle style)
{
    QString out;
    out.reserve(text.size() + 3);
    out += QLatin1String("L\"");
    appendWideLiteralBody(out, text, style);
    out += QLatin1Char('"');
    return out;
}

QString cppWideStringLiteral(const QString &text)
{
    return wideStringLiteral(text, WideLiteralStyle::Strict);
}

QString cppCommentText(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.category() == QChar::Other_Control || c.unicode() == 0x2028 || c.unicode() == 0x2029)
            c = QLatin1Char(' ');
    }
    // Walk back over the blanks and splicing backslashes at the end, blanking the latter.
    int i = out.size() - 1;
    while (i >= 0) {
        const QChar c = out.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            --i;
        } else if (c == QLatin1Char('\\')) {
            out[i] = QLatin1Char(' ');
            --i;
        } else if (c == QLatin1Char('/') && i >= 2 && out.at(i - 1) == QLatin1Char('?')
                   && out.at(i - 2) == QLatin1Char('?')) {
            out[i] = QLatin1Char(' ');
            i -= 3;
        } else {
            break;
        }
    }
    return out;
}

} // namespace ZQ
