#include "stringconversions.h"

#include "textescape.h"

#include <QByteArray>
#include <QStringMatcher>
#include <QUrl>

namespace ZQ {

namespace {

const char kLowerHex[] = "0123456789abcdef";

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Bytes read as UTF-8 text up to the first zero byte; invalid sequences become replacement
// characters.
QString utf8UpToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}

QString camelCase(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool upperNext = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')) {
            upperNext = true;
            continue;
        }
        out += upperNext ? c.toUpper() : c.toLower();
        upperNext = false;
    }
    return out;
}

// Snake and kebab case: `joiner` before every upper-case letter but the first character, and in
// place of the two other separators.
QString joinedCase(const QString &text, QChar joiner, QChar otherSeparator)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isUpper()) {
            if (i > 0)
                out += joiner;
            out += c.toLower();
        } else if (c == QLatin1Char(' ') || c == otherSeparator) {
            out += joiner;
        } else {
            out += c.toLower();
        }
    }
    return out;
}

QString reversed(const QString &text)
{
    QString out(text.size(), Qt::Uninitialized);
    const QChar *in = text.constData();
    QChar *to = out.data() + text.size();
    for (int i = 0; i < text.size(); ++i)
        *--to = in[i];
    return out;
}

QString withoutBlanksAndTabs(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    return text;
}

QString urlDecoded(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const int size = text.size();
    int plain = 0; // start of the run of characters copied as their own bytes
    auto flush = [&](int end) {
        if (end > plain)
            bytes += text.midRef(plain, end - plain).toUtf8();
    };
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('+')) {
            flush(i);
            bytes += ' ';
            plain = i + 1;
        } else if (c == QLatin1Char('%')) {
            const int high = i + 1 < size ? hexValue(text.at(i + 1)) : -1;
            const int low = i + 2 < size ? hexValue(text.at(i + 2)) : -1;
            if (high < 0 || low < 0)
                continue; // stays a "%"
            flush(i);
            bytes += char(high << 4 | low);
            i += 2;
            plain = i + 1;
        }
    }
    flush(size);
    return utf8UpToZero(bytes);
}

QString htmlEncoded(const QString &text)
{
    return escapedText(
        text,
        {{u'&', "&amp;"}, {u'<', "&lt;"}, {u'>', "&gt;"}, {u'"', "&quot;"}, {u'\'', "&#x27;"}});
}

// Every occurrence of before replaced by after in one walk over the text. QString::replace moves
// the rest of the text again for every batch of matches, which grows with the square of a long
// text full of entities.
QString replacedAll(const QString &text, const QString &before, const QString &after)
{
    const QStringMatcher matcher(before);
    int at = matcher.indexIn(text);
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    int from = 0;
    while (at >= 0) {
        out.append(text.constData() + from, at - from);
        out += after;
        from = at + before.size();
        at = matcher.indexIn(text, from);
    }
    out.append(text.constData() + from, text.size() - from);
    return out;
}

QString htmlDecoded(QString text)
{
    // Each replacement works on the result of the one before, so "&amp;lt;" gives "&lt;".
    static const QString entities[][2] = {
        {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&#x27;"), QStringLiteral("'")},
        {QStringLiteral("&#39;"), QStringLiteral("'")},
    };
    for (const auto &entity : entities)
        text = replacedAll(text, entity[0], entity[1]);
    return text;
}

QString unicodeEncoded(const QString &text)
{
    QString out(text.size() * 6, Qt::Uninitialized);
    QChar *to = out.data();
    for (const QChar c : text) {
        const ushort u = c.unicode();
        *to++ = QLatin1Char('\\');
        *to++ = QLatin1Char('u');
        *to++ = QLatin1Char(kLowerHex[u >> 12]);
        *to++ = QLatin1Char(kLowerHex[(u >> 8) & 0xf]);
        *to++ = QLatin1Char(kLowerHex[(u >> 4) & 0xf]);
        *to++ = QLatin1Char(kLowerHex[u & 0xf]);
    }
    return out;
}

QString unicodeDecoded(const QString &text)
{
    QString out;
    out.reserve(text.size() / 6 + 16);
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 6 <= size && text.at(i + 1) == QLatin1Char('u')) {
            int unit = 0;
            int digit = 0;
            for (int k = 2; k < 6 && (digit = hexValue(text.at(i + k))) >= 0; ++k)
                unit = unit << 4 | digit;
            if (digit >= 0) {
                out += QChar(ushort(unit));
                i += 5;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

QString convertString(StringConversion conversion, const QString &text)
{
    switch (conversion) {
    case StringConversion::Upper:
        return text.toUpper();
    case StringConversion::Lower:
        return text.toLower();
    case StringConversion::Camel:
        return camelCase(text);
    case StringConversion::Snake:
        return joinedCase(text, QLatin1Char('_'), QLatin1Char('-'));
    case StringConversion::Kebab:
        return joinedCase(text, QLatin1Char('-'), QLatin1Char('_'));
    case StringConversion::Reverse:
        return reversed(text);
    case StringConversion::Trim:
        return text.trimmed();
    case StringConversion::RemoveSpaces:
        return withoutBlanksAndTabs(text);
    case StringConversion::Base64Encode:
        return QString::fromLatin1(text.toUtf8().toBase64());
    case StringConversion::Base64Decode:
        return utf8UpToZero(QByteArray::fromBase64(text.toUtf8()));
    case StringConversion::UrlEncode:
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    case StringConversion::UrlDecode:
        return urlDecoded(text);
    case StringConversion::HtmlEncode:
        return htmlEncoded(text);
    case StringConversion::HtmlDecode:
        return htmlDecoded(text);
    case StringConversion::UnicodeEncode:
        return unicodeEncoded(text);
    case StringConversion::UnicodeDecode:
        return unicodeDecoded(text);
    }
    return text;
}

TextStatistics textStatistics(const QString &text)
{
    TextStatistics statistics;
    statistics.characters = text.size();
    if (text.isEmpty())
        return statistics;
    statistics.lines = text.count(QLatin1Char('\n')) + 1;
    bool inWord = false;
    for (const QChar c : text) {
        const bool space = c.isSpace();
        if (!space && !inWord)
            ++statistics.words;
        inWord = !space;
    }
    return statistics;
}

QString statisticsText(const TextStatistics &statistics)
{
    return QStringLiteral("字符数: %1 | 行数: %2 | 单词数: %3")
        .arg(statistics.characters)
        .arg(statistics.lines)
        .arg(statistics.words);
}

} // namespace ZQ
