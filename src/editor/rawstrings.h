#pragma once

// Raw string literals of one line of Z++ text: R"(…)" or R"delim(…)delim", optionally after the
// prefixes L, u, U or u8. The editor leaves their contents alone: the highlighter colours them as
// strings, completion stays quiet inside them and the line normaliser does not rewrite them.
// Positions are 0-based indices into the line.

#include <QString>
#include <QVector>

// Whether the R at `position` may open a raw string: it starts the text, follows one of the
// prefixes L, u, U, u8, or follows a character that cannot be part of a name.
bool rawStringPrefixAllowed(const QString &text, int position);

// The closing sequence (")", the delimiter, a double quote) of the raw string that opens at
// `position`: an R and a double quote where a raw string may start, then a delimiter free of
// blanks, ")", backslashes and double quotes up to a "(" on the same line. Empty when none opens
// there. The sequence itself may stand further on, on a later line.
QString rawStringTerminator(const QString &text, int position);

// The index just after the closing quote of the raw string that opens at `position`, or -1 when
// none opens there (no R and quote, a prefix not allowed, a bad delimiter, no closing sequence).
int rawStringEnd(const QString &text, int position);

// Replaces each raw string of `text` by U+E000, its index in `literals` and U+E001, and stores the
// literals in order of appearance (`literals` is emptied first).
void protectRawStrings(QString &text, QVector<QString> &literals);

// Whether `position` lies inside a raw string of `text` (from its R up to its closing quote).
bool isInsideRawString(const QString &text, int position);
