#pragma once

// Writing user-supplied text into generated C++ as wide string literals. Text from project files
// (DLL paths, command texts, names typed by the user, captions of a design) must never be pasted
// between quotes as it stands: a quote, a backslash or a line break in it would end the literal
// and let the text become code. Everything these functions write is well-formed C++ for every
// compiler the build drives, and its value is exactly the input.
//
// Characters outside the basic plane come out as one \U escape per surrogate pair. A lone
// surrogate, which no character name can express (compilers reject \ud83d), becomes a hex
// escape; the literal is split after it (`" L"`) when a hex digit follows, so the escape cannot
// swallow that digit. Both styles share these rules and differ only in the basic plane.

#include <QString>

namespace ZQ {

enum class WideLiteralStyle {
    // Printable ASCII stays readable; quote, backslash and '?' are escaped, line breaks and tabs
    // use their short escapes, other control characters octal escapes, every other unit a
    // universal character name with upper-case digits.
    Strict,
    // The translator's own form: every unit of 128 and above as "\u" with four lower-case
    // digits; backslash, quote, line feed, carriage return and tab escaped, and a '?' that
    // follows a '?' (no trigraph); the other units below 128, control characters included, as
    // they are.
    Translator,
};

enum class WideLiteralTabs { Escaped, Raw };

// Appends the escaped text to `out`, without prefix or quotes. `tabs` Raw keeps a tab as it is
// (only the translator's design texts ask for that; it is the same value either way).
void appendWideLiteralBody(QString &out, const QString &text, WideLiteralStyle style,
                           WideLiteralTabs tabs = WideLiteralTabs::Escaped);

// The text as a complete wide literal, L"..." included.
QString wideStringLiteral(const QString &text, WideLiteralStyle style);

// The text as a wide string literal in the strict style.
QString cppWideStringLiteral(const QString &text);

// The text as it may stand inside a "//" comment or a marker line of generated C++. A line break
// would end the comment and make the rest of the text code, so line breaks and every other
// control character (and the Unicode line and paragraph separators) become blanks; a backslash
// (or the trigraph "??/") at the end would splice the next line into the comment, so it becomes
// a blank too. The length stays the same.
QString cppCommentText(const QString &text);

} // namespace ZQ
