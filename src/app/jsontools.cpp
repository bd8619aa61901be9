/*
 * Parses, lays out and escapes JSON text without touching any window. Formatting and sorting both
 * run parseJsonDocument and then writeIndentedJson, whose IndentedWriter walks the parsed values
 * recursively and appends to one string; the compact form leaves the writing to Qt. The parser's
 * answer decides ok, and text is filled only when it is true. Escaping and unescaping work on bare
 * characters and never parse, so they accept text that is no JSON.
 */
#include "jsontools.h"

#include "textescape.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ZQ {

namespace {

constexpr int kMaxIndent = 8;

// A string as Qt's writer writes it: the control characters, the double quote and the
// backslash escaped (the five named controls by name, the others as \u00xx), nothing else.
void appendString(QString &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    out += QLatin1Char('"');
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    // Marks the start of the run of ordinary characters not yet copied. Runs are appended whole
    // instead of character by character: for a"b the loop writes a, then the escaped quote, and b
    // follows after the loop.
    const QChar *plain = begin;
    for (const QChar *p = begin; p != end; ++p) {
        const ushort c = p->unicode();
        // Everything from 0x20 up passes except the quote and the backslash, so letters outside
        // ASCII are written as they are.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(plain, int(p - plain));
        plain = p + 1;
        out += QLatin1Char('\\');
        switch (c) {
        case '"':
            out += QLatin1Char('"');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        case '\b':
            out += QLatin1Char('b');
            break;
        case '\f':
            out += QLatin1Char('f');
            break;
        case '\n':
            out += QLatin1Char('n');
            break;
        case '\r':
            out += QLatin1Char('r');
            break;
        case '\t':
            out += QLatin1Char('t');
            break;
        default:
            out += QLatin1String("u00");
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0xf]);
        }
    }
    // Copies what follows the last escape, or the whole text when nothing needed one.
    out.append(plain, int(end - plain));
    out += QLatin1Char('"');
}

// A number as Qt's writer writes it: a whole value that fits 64 bits in plain decimals, any
// other in the shorter of decimal and exponent form; what JSON cannot hold as null.
void appendNumber(QString &out, double value)
{
    if (!std::isfinite(value)) {
        out += QLatin1String("null");
        return;
    }
    const double magnitude = std::abs(value);
    // The bound is 2 to the power of 64, and the magnitude is used so that negative values follow
    // the same rule. 3.0 is whole and comes out as 3; 1e20 is whole but beyond the bound and comes
    // out as 1e+20. The shortest precision writes just the digits needed to read the same double
    // back.
    const bool whole = magnitude < 18446744073709551616.0 && std::floor(magnitude) == magnitude;
    out += QLatin1String(
        QByteArray::number(value, whole ? 'f' : 'g', QLocale::FloatingPointShortest));
}

// Writes one value tree into a string it does not own, which must outlive it. value() picks the
// form by type and calls object() or array() for containers, which call value() again one level
// deeper. A level is the depth of the line holding the opening bracket: members are padded one
// level more, and the closing bracket returns to it.
class IndentedWriter
{
public:
    IndentedWriter(QString &out, int indent)
        : m_out(out)
        , m_indent(indent)
    {
    }

    void value(const QJsonValue &v, int level)
    {
        switch (v.type()) {
        case QJsonValue::Object:
            object(v.toObject(), level);
            break;
        case QJsonValue::Array:
            array(v.toArray(), level);
            break;
        case QJsonValue::String:
            appendString(m_out, v.toString());
            break;
        case QJsonValue::Double:
            appendNumber(m_out, v.toDouble());
            break;
        case QJsonValue::Bool:
            m_out += v.toBool() ? QLatin1String("true") : QLatin1String("false");
            break;
        default:
            m_out += QLatin1String("null");
        }
    }

    void object(const QJsonObject &o, int level)
    {
        // With an indent of 2, {"a":[1]} becomes an opening brace, "a": [ after two spaces, 1
        // after four, ] after two and the closing brace at the margin. An empty object still takes
        // two lines.
        m_out += QLatin1String("{\n");
        for (auto it = o.constBegin(), end = o.constEnd(); it != end;) {
            pad(level + 1);
            appendString(m_out, it.key());
            m_out += QLatin1String(": ");
            value(it.value(), level + 1);
            // The iterator moves on before the separator is chosen, so the last member is the one
            // that gets no comma.
            ++it;
            m_out += it == end ? QLatin1String("\n") : QLatin1String(",\n");
        }
        pad(level);
        m_out += QLatin1Char('}');
    }

    void array(const QJsonArray &a, int level)
    {
        m_out += QLatin1String("[\n");
        const int count = a.size();
        for (int i = 0; i < count; ++i) {
            pad(level + 1);
            value(a.at(i), level + 1);
            m_out += i + 1 == count ? QLatin1String("\n") : QLatin1String(",\n");
        }
        pad(level);
        m_out += QLatin1Char(']');
    }

private:
    void pad(int level)
    {
        // Level 2 at an indent of 4 gives 8 spaces. An indent of 0 adds none, but the line breaks
        // stay.
        const int width = level * m_indent;
        const int at = m_out.size();
        m_out.resize(at + width);
        // resize() leaves the added characters uninitialised, so they have to be filled.
        std::fill(m_out.begin() + at, m_out.end(), QLatin1Char(' '));
    }

    QString &m_out;
    int m_indent;
};

} // namespace

QString invalidJsonMessage()
{
    return QStringLiteral("无效的JSON格式");
}

bool parseJsonDocument(const QString &text, QJsonDocument *document, QString *error)
{
    QJsonParseError parseError;
    *document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // A parse without error is not enough, as the top level must also be a container. On failure
    // the caller's document is reset to an empty one.
    if (parseError.error == QJsonParseError::NoError
        && (document->isObject() || document->isArray()))
        return true;
    *document = QJsonDocument();
    // error may be null when the caller needs only the answer; document may not.
    if (error)
        *error = invalidJsonMessage();
    return false;
}

QString writeIndentedJson(const QJsonDocument &document, int indent, int sizeHint)
{
    QString out;
    out.reserve(sizeHint);
    // The clamp lets callers pass any number: -1 acts as 0 and 12 as 8.
    IndentedWriter writer(out, qBound(0, indent, kMaxIndent));
    // A document that holds neither array nor object gives an empty object here, so it is written
    // as a pair of braces.
    if (document.isArray())
        writer.array(document.array(), 0);
    else
        writer.object(document.object(), 0);
    out += QLatin1Char('\n');
    return out;
}

JsonToolResult formatJson(const QString &text, int indent)
{
    JsonToolResult result;
    QJsonDocument document;
    result.ok = parseJsonDocument(text, &document, &result.error);
    // Half as much again as the input is a guess at the room for indentation, 1500 characters for
    // 1000. It only reserves memory; a longer result still grows.
    if (result.ok)
        result.text = writeIndentedJson(document, indent, text.size() + text.size() / 2);
    return result;
}

JsonToolResult compactJson(const QString &text)
{
    JsonToolResult result;
    QJsonDocument document;
    result.ok = parseJsonDocument(text, &document, &result.error);
    if (result.ok)
        result.text = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    return result;
}

JsonToolResult sortJsonKeys(const QString &text)
{
    // A JSON object holds its members in ascending key order whatever order they were read in,
    // so the indented layout is already sorted at every level.
    return formatJson(text, 4);
}

QString escapeJsonText(const QString &text)
{
    // These pairs and the switch in unescapeJsonText must stay in step for a text to survive the
    // round trip; the quote and the backslash come back through that switch's default branch.
    return escapedText(text,
                       {{u'\b', "\\b"},
                        {u'\t', "\\t"},
                        {u'\n', "\\n"},
                        {u'\f', "\\f"},
                        {u'\r', "\\r"},
                        {u'"', "\\\""},
                        {u'\\', "\\\\"}});
}

QString unescapeJsonText(const QString &text)
{
    QString out;
    // Each pass of the loop adds at most one character, so the output cannot outgrow the input.
    out.reserve(text.size());
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // Steps onto the escaped character, so both are used up together. Two backslashes followed
        // by n therefore give one backslash and a plain n, not a line feed.
        if (++i == size)
            break; // a trailing backslash has nothing to escape
        switch (text.at(i).unicode()) {
        case 'b':
            out += QChar(0x08);
            break;
        case 'f':
            out += QChar(0x0c);
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        default:
            out += text.at(i); // the quote, the backslash and every other character as itself
        }
    }
    return out;
}

} // namespace ZQ
