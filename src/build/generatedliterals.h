#pragma once

// The literal text of generated C++ once declarations move into a header of their own: wide
// literals split across lines or from their L, escape forms that differ there, and literal
// contents the declarations do not need. Each operation takes and returns a whole text and
// knows no C++ beyond the rules written here.

#include <QString>

// L, white space, quote becomes L + quote; line breaks inside a wide literal become blanks (a
// backslash before one too), so the text keeps its length from there on. A wide literal that
// is not closed is left as it is.
QString normalizeWideLiterals(const QString &text);

// Three rewrites, in order: the escaped empty wide default `= L\"\"` becomes `= L""`; the wide
// literal of \x28 "user type" \x29 becomes L"(user type)"; every backslash, x and four
// hexadecimal digits becomes backslash, u and those digits (a fifth digit stays behind as an
// ordinary character, fewer than four are left alone).
QString repairLiteralEscapes(const QString &text);

// The text with the contents of its ordinary and wide string literals removed (the quotes
// stay). Raw strings, character literals, comments and directive lines are stepped over
// unchanged, and so is a literal right after an "=": a default argument, or the value of a
// constant copied whole, means something to every unit that reads it. A literal that is not closed
// ends the walk and is left as it is, with everything after it.
QString blankStringLiterals(const QString &text);

// The same on one line, building a new one: every literal the line opens is closed in the
// result, even when the line ends inside it. Character literals and comments are copied as
// they stand, and a literal right after an "=" stays.
QString blankStringLiteralsInLine(const QString &line);
