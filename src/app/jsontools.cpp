#include "jsontools.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

#include <cmath>

namespace ZQ {

namespace {

constexpr int kMaxIndent = 8;

// A string as Qt's writer writes it: UTF-8, the control characters, the double quote and the
// backslash escaped (the five named controls by name, the others as \u00xx), nothing else.
void appendString(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    const char *begin = utf8.constData();
    const char *end = begin + utf8.size();
    const char *plain = begin;
    for (const char *p = begin; p != end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(plain, int(p - plain));
        plain = p + 1;
        out += '\\';
        switch (c) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '\b':
            out += 'b';
            break;
        case '\f':
            out += 'f';
            break;
        case '\n':
            out += 'n';
            break;
        case '\r':
            out += 'r';
            break;
        case '\t':
            out += 't';
            break;
        default:
            out += "u00";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
    out.append(plain, int(end - plain));
    out += '"';
}

// A number as Qt's writer writes it: a whole value that fits 64 bits in plain decimals, any
// other in the shorter of decimal and exponent form; what JSON cannot hold as null.
void appendNumber(QByteArray &out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    const double magnitude = std::abs(value);
    const bool whole = magnitude < 18446744073709551616.0 && std::floor(magnitude) == magnitude;
    out += QByteArray::number(value, whole ? 'f' : 'g', QLocale::FloatingPointShortest);
}

class IndentedWriter
{
public:
    IndentedWriter(QByteArray &out, int indent)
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
            m_out += v.toBool() ? "true" : "false";
            break;
        default:
            m_out += "null";
        }
    }

    void object(const QJsonObject &o, int level)
    {
        m_out += "{\n";
        for (auto it = o.constBegin(), end = o.constEnd(); it != end;) {
            pad(level + 1);
            appendString(m_out, it.key());
            m_out += ": ";
            value(it.value(), level + 1);
            ++it;
            m_out += it == end ? "\n" : ",\n";
        }
        pad(level);
        m_out += '}';
    }

    void array(const QJsonArray &a, int level)
    {
        m_out += "[\n";
        const int count = a.size();
        for (int i = 0; i < count; ++i) {
            pad(level + 1);
            value(a.at(i), level + 1);
            m_out += i + 1 == count ? "\n" : ",\n";
        }
        pad(level);
        m_out += ']';
    }

private:
    void pad(int level) { m_out.append(level * m_indent, ' '); }

    QByteArray &m_out;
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
    if (parseError.error == QJsonParseError::NoError
        && (document->isObject() || document->isArray()))
        return true;
    *document = QJsonDocument();
    if (error)
        *error = invalidJsonMessage();
    return false;
}

QByteArray writeIndentedJson(const QJsonDocument &document, int indent)
{
    QByteArray out;
    IndentedWriter writer(out, qBound(0, indent, kMaxIndent));
    if (document.isArray())
        writer.array(document.array(), 0);
    else
        writer.object(document.object(), 0);
    out += '\n';
    return out;
}

JsonToolResult formatJson(const QString &text, int indent)
{
    JsonToolResult result;
    QJsonDocument document;
    result.ok = parseJsonDocument(text, &document, &result.error);
    if (result.ok)
        result.text = QString::fromUtf8(writeIndentedJson(document, indent));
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
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x08:
            out += QLatin1String("\\b");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case 0x0c:
            out += QLatin1String("\\f");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unescapeJsonText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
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
