#pragma once

// Scanning generated C++ text without a C++ parser: the primitives every scan of the build's
// post-processing steps through, so that braces, parentheses, semicolons and quotes inside
// string, character and raw string literals and comments are never counted.
//
// All of them take a UTF-16 text, a character index and the text's length (a position equal to
// the length is the end), and none changes the text. A scan loop calls skipLiteralOrComment at
// its position: a different result jumps over a literal or comment; the same position means
// ordinary code, which the caller inspects and steps over by one.

#include <QString>

// Just past the raw string literal (LR"d(...)d", u8R, uR, UR, R) that starts at `pos`; `pos`
// when none starts there; `length` when it is not closed. The character before `pos` is not
// looked at, so an identifier ending in R directly before a quote also opens one.
int skipRawStringLiteral(const QString &text, int pos, int length);

// Just past the string or character literal, raw string or comment that starts at `pos`; `pos`
// when none starts there; `length` when it is not closed. A prefixed character literal (L'x')
// is found at its quote, one position on.
int skipLiteralOrComment(const QString &text, int pos, int length);

// From the first character after an opening quote: the index of the `quote` that closes the
// literal, stepping over backslash escapes; -1 when the text ends first.
int findClosingQuote(const QString &text, int start, int length, QChar quote = QLatin1Char('"'));

// From the first character after an opening quote: just past the `quote` that closes the
// literal, stepping over backslash escapes; `length` when there is none. Only a double quote
// closes a string, also one with a prefix.
int skipStringBody(const QString &text, int start, int length, QChar quote = QLatin1Char('"'));

// The first "{" outside literals and comments with balanced parentheses before it; -1 when
// there is none.
int findTopLevelBrace(const QString &text);

// The first "(" at or after `pos` outside literals and comments; -1 when there is none.
int findNextOpenParen(const QString &text, int pos, int length);

// The first index at or after `pos` (below `length`) outside literals and comments for which
// `stop(index)` holds; -1 when there is none. `stop` sees every ordinary character in order and
// may keep counts of its own.
template<typename Stop> int findInCode(const QString &text, int pos, int length, Stop stop)
{
    int i = pos;
    while (i < length) {
        const int next = skipLiteralOrComment(text, i, length);
        if (next != i) {
            i = next;
            continue;
        }
        if (stop(i))
            return i;
        ++i;
    }
    return -1;
}

// Whether only blanks and tabs stand between the start of pos's line and pos.
bool startsLine(const QString &text, int pos);

// Past blanks, tabs, line breaks and comments (and literals, which cannot start a statement)
// from `pos`; `length` at the end.
int skipSpaceAndComments(const QString &text, int pos, int length);

// The index of the bracket (")" or "}") that closes the one at `open`, counting only that kind
// and stepping over literals and comments; -1 when the text ends first.
int findMatchingClose(const QString &text, int open, int length);

// The text without a leading byte-order mark U+FEFF; unchanged when it has none.
QString withoutByteOrderMark(const QString &text);
