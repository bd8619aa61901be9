#pragma once

// What the string tool computes: sixteen conversions of a text and its statistics. Texts are
// sequences of UTF-16 code units, as the tool's panes hold them; "character" means one unit.
// Pure functions, safe from any thread.

#include <QString>

namespace ZQ {

enum class StringConversion {
    Upper, // Unicode upper-casing
    Lower,
    Camel, // blank, "-" and "_" drop and upper-case the next character; the rest lower-cased
    Snake, // an upper-case letter gets "_" before it (not at the start); blank and "-" give "_"
    Kebab, // the same with "-"; blank and "_" give "-"
    Reverse, // by code unit
    Trim, // leading and trailing white space
    RemoveSpaces, // every blank and tab
    Base64Encode, // of the UTF-8 bytes, standard alphabet with "=" fill
    Base64Decode, // lenient; the bytes as UTF-8 up to the first zero byte
    UrlEncode, // percent-encoding of the UTF-8 bytes (RFC 3986 unreserved characters stay)
    UrlDecode, // "%XX" and "+"; a "%" without two hex digits stays
    HtmlEncode, // & < > " ' as entities
    HtmlDecode, // &lt; &gt; &amp; &quot; &#x27; &#39;, in that order, one pass each
    UnicodeEncode, // every unit as \uxxxx (lower-case hex)
    UnicodeDecode, // \uXXXX of four hex digits; anything else is copied
};

QString convertString(StringConversion conversion, const QString &text);

struct TextStatistics
{
    int characters = 0;
    int lines = 0; // line breaks plus one; 0 for an empty text
    int words = 0; // maximal runs of characters that are not white space
};

TextStatistics textStatistics(const QString &text);

// "字符数: %1 | 行数: %2 | 单词数: %3".
QString statisticsText(const TextStatistics &statistics);

} // namespace ZQ
