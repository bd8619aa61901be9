/*
 * Walks generated C++ by index and jumps over strings, character literals, raw strings and
 * comments, so that bracket searches see ordinary code. skipLiteralOrComment decides what starts
 * at one position, handing raw strings to skipRawStringLiteral and quoted bodies to
 * skipStringBody. The searches for braces and parentheses run through findInCode with a lambda
 * that picks a character or keeps a count. No state survives a call: getting the same position
 * back means nothing was skipped, and length means the end was reached or a literal was left open.
 */
#include "generatedscan.h"

namespace {

const QChar dq('"');
const QChar sq('\'');

bool at(const QString &text, int pos, int length, QChar c)
{
    return pos < length && text.at(pos) == c;
}

// The index just after the double quote of a raw string prefix at pos; -1 when none starts
// there. The prefixes are tested longest first, each only when enough characters remain.
int rawDelimiterStart(const QString &text, int pos, int length)
{
    const auto is = [&](int offset, char c) { return text.at(pos + offset) == QLatin1Char(c); };
    if (pos + 2 < length && is(0, 'L') && is(1, 'R') && text.at(pos + 2) == dq)
        return pos + 3;
    if (pos + 3 < length && is(0, 'u') && is(1, '8') && is(2, 'R') && text.at(pos + 3) == dq)
        return pos + 4;
    if (pos + 2 < length && (is(0, 'u') || is(0, 'U')) && is(1, 'R') && text.at(pos + 2) == dq)
        return pos + 3;
    if (pos + 1 < length && is(0, 'R') && text.at(pos + 1) == dq)
        return pos + 2;
    return -1;
}

} // namespace

int skipRawStringLiteral(const QString &text, int pos, int length)
{
    if (pos >= length)
        return pos;
    const int d = rawDelimiterStart(text, pos, length);
    if (d < 0)
        return pos;
    int open = d;
    // The delimiter runs from d to the parenthesis: for LR"ab(x)ab" at 0, d is 3, open is 5, the
    // closing text )ab" is found at 7, and the result is 11.
    while (open < length && text.at(open) != QLatin1Char('(')) {
        if (text.at(open) == dq)
            return length;
        ++open;
    }
    if (open >= length)
        return length;
    const QString closing = QLatin1Char(')') + text.mid(d, open - d) + dq;
    const int j = text.indexOf(closing, open + 1);
    // indexOf searches the whole text, so a match that runs past length counts as not closed.
    if (j < 0 || j + closing.size() > length)
        return length;
    return j + closing.size();
}

int skipLiteralOrComment(const QString &text, int pos, int length)
{
    if (pos >= length)
        return pos;
    // Raw strings go first: passed over as plain code, the prefix would leave its quote to open an
    // ordinary string, where backslashes and inner quotes would end it in the wrong place.
    const int raw = skipRawStringLiteral(text, pos, length);
    if (raw != pos)
        return raw;
    const QChar c = text.at(pos);
    if (c == QLatin1Char('L') && at(text, pos + 1, length, dq))
        return skipStringBody(text, pos + 2, length);
    if (c == QLatin1Char('u') && pos + 2 < length && text.at(pos + 1) == QLatin1Char('8')
        && text.at(pos + 2) == dq)
        return skipStringBody(text, pos + 3, length);
    if ((c == QLatin1Char('u') || c == QLatin1Char('U')) && at(text, pos + 1, length, dq))
        return skipStringBody(text, pos + 2, length);
    if (c == dq || c == sq)
        return skipStringBody(text, pos + 1, length, c);
    if (c == QLatin1Char('/') && pos + 1 < length) {
        const QChar next = text.at(pos + 1);
        if (next == QLatin1Char('/')) {
            const int lf = text.indexOf(QLatin1Char('\n'), pos);
            return lf < 0 || lf >= length ? length : lf + 1;
        }
        if (next == QLatin1Char('*')) {
            const int end = text.indexOf(QLatin1String("*/"), pos + 2);
            return end < 0 || end + 2 > length ? length : end + 2;
        }
    }
    return pos;
}

int findClosingQuote(const QString &text, int start, int length, QChar quote)
{
    for (int i = start; i < length; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < length)
            ++i;
        else if (c == quote)
            return i;
    }
    return -1;
}

int skipStringBody(const QString &text, int start, int length, QChar quote)
{
    const int close = findClosingQuote(text, start, length, quote);
    return close < 0 ? length : close + 1;
}

int findTopLevelBrace(const QString &text)
{
    // For void f(int a = g({1})) { the first brace has depth 2 and is refused, the last has depth
    // 0 and is returned.
    return findInCode(text, 0, text.size(), [&text](int i) {
        if (text.at(i) != QLatin1Char('{'))
            return false;
        // The parentheses before this brace, counted again from the start of the text.
        int depth = 0;
        findInCode(text, 0, i, [&](int j) {
            if (text.at(j) == QLatin1Char('('))
                ++depth;
            else if (text.at(j) == QLatin1Char(')'))
                --depth;
            // Returning false keeps the inner walk going up to i; only the count matters, not its
            // result.
            return false;
        });
        return depth == 0;
    });
}

int findNextOpenParen(const QString &text, int pos, int length)
{
    return findInCode(text, pos, length, [&text](int i) { return text.at(i) == QLatin1Char('('); });
}

int findMatchingClose(const QString &text, int open, int length)
{
    if (open < 0 || open >= length)
        return -1;
    const QChar opening = text.at(open);
    const QChar closing = opening == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(')');
    int depth = 0;
    // The walk starts on the bracket itself, so depth is 1 before a close is met; in (a(b)c) it
    // goes 1, 2, 1, 0 and index 6 is returned.
    return findInCode(text, open, length, [&](int i) {
        if (text.at(i) == opening)
            ++depth;
        else if (text.at(i) == closing)
            return --depth == 0;
        return false;
    });
}

int skipSpaceAndComments(const QString &text, int pos, int length)
{
    int i = pos;
    while (i < length) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
            || c == QLatin1Char('\n')) {
            ++i;
            continue;
        }
        const int next = skipLiteralOrComment(text, i, length);
        if (next == i)
            break;
        i = next;
    }
    return i;
}

bool startsLine(const QString &text, int pos)
{
    for (int i = pos - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n'))
            return true;
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}

QString withoutByteOrderMark(const QString &text)
{
    return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
}
