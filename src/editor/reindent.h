#pragma once

// The re-indent of a whole Z++ text by brace depth, as the editor's format command applies it.

#include <QString>

// Every line of `text` (lines separated by line feeds) trimmed and indented by `tabWidth` blanks
// per level of "{" open where it starts, one level less when it starts with "}"; blank lines
// become empty. Braces in strings (double or single quotes), line and block comments and raw
// string literals do not count. A line that starts inside a raw string literal spanning lines is
// kept exactly as it is, and a line that opens one keeps its trailing white space, which belongs
// to the literal. The result has as many lines as the text; no tab is ever put into indentation.
// A `tabWidth` below 1 counts as 1.
QString reindentText(const QString &text, int tabWidth);
