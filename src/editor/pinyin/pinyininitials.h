#pragma once

// Pinyin initials of Chinese names: a user may reach 取文本长度 by typing qwbcd. Two fixed
// tables (one initial per character, and every initial of the polyphonic characters) are built
// once per process on first use; an ideograph the first table lacks takes the initial of its
// reading from ICU's Han-Latin transliterator, asked once per character and kept. The functions
// may be called from any thread.

#include <QChar>
#include <QString>
#include <QStringList>

// Builds both tables when they are not built yet. Every other function calls it itself; callers
// that classify characters on their own through pinyinInitialOf need not call it first.
void ensurePinyinTables();

// The initial of one character: a lower-case letter for ASCII letters and for the CJK ideographs
// (U+4E00 to U+9FFF) that have a reading, the digit itself for '0' to '9', the null character
// otherwise.
QChar pinyinInitialOf(QChar ch);

// Every initial the character may stand for (one-letter strings; several for a polyphonic
// character), empty when it has none.
QStringList pinyinInitialCandidates(QChar ch);

// The initials of a whole text, one per character that has one, in order and in lower case.
QString pinyinInitials(const QString &text);

// True when the query (case-insensitive) is a prefix of the text's initials, reading each
// polyphonic character with any of its readings. An empty query matches every text; a non-empty
// query matches no empty text.
bool matchesPinyinInitials(const QString &query, const QString &text);
// The same with the text's initials (pinyinInitials(text)) computed once by the caller.
bool matchesPinyinInitials(const QString &query, const QString &text, const QString &textInitials);

// True for a non-empty text made only of the letters a to z in either case.
bool isAsciiLetterWord(const QString &text);

// How well a typed query fits a text: 100 when the text's initials equal the query, lower grades
// for prefixes, polyphonic readings, inner runs, plain text matches and scattered hits, 0 for no
// fit; 1 for an empty query. Values below 1 mean no match.
int pinyinMatchScore(const QString &query, const QString &text);
// The same with the text's initials (pinyinInitials(text)) computed once by the caller.
int pinyinMatchScore(const QString &query, const QString &text, const QString &textInitials);
