#pragma once

// Names quoted in compiler and linker messages, as the diagnostics show them to the user.
//
// The generated C++ spells every non-ASCII character of a Z++ name as "_u" and four hexadecimal
// digits, puts "zu_" before a name that begins otherwise, and gives runtime functions and types
// the prefix "ZQ_", so compiler messages quote names the user never wrote. These helpers pull the
// quoted name out of a message, turn an escaped name back into Chinese, and tell generated names
// and names unfit for the user apart. All are pure and safe to call from any thread.

#include <QString>

// The first quoted name of an error line that can stand for an identifier: tried in turn are
// 'x', ‘x’ (g++ in a UTF-8 locale), `x' (the GNU linker), 「x」, “x” and "x", each match from left
// to right. A candidate (trimmed) qualifies when it is 1 to 400 characters long, holds no
// "error C" and does not begin with "main.cpp" in any letter case. Empty when none qualifies.
QString extractErrorIdentifier(const QString &line);

// The user's name behind an identifier the translator wrote for it ("zu_count" -> "count",
// "_u8ba1_u6570x" -> "计数x"); else the text of a name made only of escapes ("_u4E2D_u6587" ->
// "中文", "u4E2D" -> "中"), after any leading underscores; empty when anything else is part of
// the name.
QString decodeUnicodeEscapedName(const QString &name);

// True for a name of the generated code: it begins with "ZQ_" or "__u", or holds "_u" and four
// hexadecimal digits (in any letter case).
bool isGeneratedIdentifier(const QString &name);

// False for a name the user should not see: empty, qualified ("::"), a runtime name ("ZQ_"), a
// template ("<" and ">"), a C type word (intptr_t, size_t, wchar_t) or a function type.
bool isPresentableIdentifier(const QString &name);
