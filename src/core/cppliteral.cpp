#include "cppliteral.h"

namespace ZQ {

namespace {

bool isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

QString hex(uint value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString cppWideStringLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size() + 3);
    out += QLatin1String("L\"");
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        switch (u) {
        case '\\':
            out += QLatin1String("\\\\");
            continue;
        case '"':
            out += QLatin1String("\\\"");
            continue;
        case '?': // keeps "??x" from ever reading as a trigraph
            out += QLatin1String("\\?");
            continue;
        case '\n':
            out += QLatin1String("\\n");
            continue;
        case '\r':
            out += QLatin1String("\\r");
            continue;
        case '\t':
            out += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else if (u < 0xA0) {
            // Control characters: octal takes at most three digits, so a following digit is safe.
            out += QLatin1Char('\\') + QStringLiteral("%1").arg(u, 3, 8, QLatin1Char('0'));
        } else if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += QLatin1String("\\U") + hex(QChar::surrogateToUcs4(c, text.at(i + 1)), 8);
            ++i;
        } else if (c.isSurrogate()) {
            out += QLatin1String("\\x") + hex(u, 4);
            if (i + 1 < n && isHexDigit(text.at(i + 1)))
                out += QLatin1String("\" L\"");
        } else {
            out += QLatin1String("\\u") + hex(u, 4);
        }
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace ZQ
