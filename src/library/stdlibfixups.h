#pragma once

// Text repairs for runtime sources and the third-party files they prepend. All runtimes of one
// build end up in a single translation unit; these functions remove what breaks there (quoted
// includes of sibling files, header-only pastes, clashing encoding helpers, functions that the
// generated framework already defines). Pure functions: no files, no state, any thread.

#include <QString>

QString normalizeLineBreaks(const QString &text);
QString ensureTrailingNewline(const QString &text);

// Drops the lines that include `header` in double quotes.
QString removeQuotedIncludeLines(const QString &text, const QString &header);

// Removes the block of pugixml.hpp that pastes the implementation into the header.
QString stripPugixmlHeaderOnlyBlock(const QString &text);

// Drops "#include" lines without a file, puts code glued to "#else" on its own line and ends the
// text with a line feed.
QString fixPreprocessorLineBreaks(const QString &text);

// The regular-expression text that a function declaration or definition starts with, up to its
// name: a line start, at most one storage word, then the words of the return type (never a
// statement word such as "return").
QString cppFunctionHeadPrefix();

// Removes every definition and declaration of the function `name`. Statements that merely call
// it ("return ZQ_MD5(x);", "else f(s);") are left alone.
QString removeFunctionDefinitions(const QString &text, const QString &name);

// Gives the encoding helpers of the "file", "network" and "http" runtimes their own guard macro
// and names; other libraries come back unchanged.
QString isolateEncodingFunctions(const QString &text, const QString &libraryName);

// Removes the five hash and random functions that the generated Win32 framework defines.
QString dedupeFrameworkCryptoFunctions(const QString &text);

// The per-file repairs of a prepended file, chosen by how its "runtimePrepend" entry ends.
QString fixPrependedFile(const QString &text, const QString &entry);
