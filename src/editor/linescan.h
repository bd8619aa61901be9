#pragma once

// Scans of one line of Z++ text that several editor features share: the quote state left to
// right, and the open call found walking right to left.

#include <QString>
#include <QStringList>

// The quote state of a line read from its first character: the ASCII double and single quote
// toggle, the typographic pairs “ ” and ‘ ’ open and close; a character that follows a backslash
// changes nothing.
struct LineQuoteState
{
    bool doubleQuote = false;
    bool singleQuote = false;
    bool typographicDouble = false;
    bool typographicSingle = false;

    // Takes the character at `i` into account.
    void step(const QString &text, int i);
    bool inside() const
    {
        return doubleQuote || singleQuote || typographicDouble || typographicSingle;
    }
};

// A character of the word that completion and the inline suggestion work on: a letter or digit
// of any script, "_", "#", "&", or a CJK ideograph (U+3400 to U+4DBF, U+4E00 to U+9FFF).
bool isCompletionWordChar(QChar ch);

// Whether a "//" outside every quote stands in the text.
bool hasLineComment(const QString &text);

// The innermost call still open at the end of `text` (a right-to-left walk with a nesting depth;
// ASCII and full-width parentheses alike): the index of its opening parenthesis, or -1. Quotes
// are the double quote, the apostrophe and, with `fullWidthApostrophe`, ＇; a quote after a
// backslash is an ordinary character, and a stretch closes only at the quote that opened it.
// `startInQuotes` begins the walk inside a quoted stretch. `commas` receives the commas (ASCII
// or full-width) met at depth 0.
int openCallBefore(const QString &text, bool fullWidthApostrophe, bool startInQuotes,
                   int *commas = nullptr);

// The character classes of the editor's patterns, which read ASCII only, as the regular
// expressions' \s and \w do without Unicode properties: white space is the blank, tab, line
// feed, vertical tab, form feed and carriage return; a word character is A to Z, a to z, 0 to 9
// or "_".
inline bool isPatternSpace(QChar ch)
{
    const ushort u = ch.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

inline bool isPatternWordChar(QChar ch)
{
    const ushort u = ch.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

// The index of the first pattern white space in the text, or -1.
int patternSpaceIndex(const QString &text);
// The words between runs of pattern white space (a split at "\s+" without empty parts).
QStringList patternWords(const QString &text);
