#pragma once

// Writing user-supplied text into generated C++ as string literals. Text from project files
// (DLL paths, command texts, names typed by the user) must never be pasted between quotes as it
// stands: a quote, a backslash or a line break in it would end the literal and let the text
// become code. Everything that leaves these functions is one well-formed literal whose value is
// exactly the input.

#include <QString>

namespace ZQ {

// The text as a wide string literal, L"..." included. Printable ASCII stays readable; quote,
// backslash and '?' are escaped, line breaks and tabs use their short escapes, other control
// characters octal escapes, every other character a universal character name (a surrogate pair
// becomes one \U escape). A lone surrogate, which no character name can express, becomes a hex
// escape; the literal is split after it when a hex digit follows, so the escape cannot swallow
// that digit.
QString cppWideStringLiteral(const QString &text);

} // namespace ZQ
