/*
 * Reduces one line to three figures per bracket pair in two passes, forward for the sum and the
 * lowest prefix, backward for the highest suffix. The text is read without context, so brackets
 * inside strings and comments count too.
 */
#include "bracketbalance.h"

int bracketPairIndex(QChar ch)
{
    switch (ch.unicode()) {
    case '(':
    case ')':
        return 0;
    case '[':
    case ']':
        return 1;
    case '{':
    case '}':
        return 2;
    default:
        return -1;
    }
}

BracketBalance *BracketBalance::of(const QString &line)
{
    auto *balance = new BracketBalance;
    int running[3] = {0, 0, 0};
    for (const QChar ch : line) {
        const int pair = bracketPairIndex(ch);
        if (pair < 0)
            continue;
        const bool opening
            = ch == QLatin1Char('(') || ch == QLatin1Char('[') || ch == QLatin1Char('{');
        running[pair] += opening ? 1 : -1;
        balance->minPrefix[pair] = qMin(balance->minPrefix[pair], running[pair]);
    }
    for (int pair = 0; pair < 3; ++pair)
        balance->delta[pair] = running[pair];
    // Suffix sums, walking from the end.
    int suffix[3] = {0, 0, 0};
    // The sum alone would hide unmatched brackets: for ")(" delta is 0, but minPrefix is -1 and
    // this pass gives maxSuffix 1.
    for (int i = line.size() - 1; i >= 0; --i) {
        const QChar ch = line.at(i);
        const int pair = bracketPairIndex(ch);
        if (pair < 0)
            continue;
        const bool opening
            = ch == QLatin1Char('(') || ch == QLatin1Char('[') || ch == QLatin1Char('{');
        suffix[pair] += opening ? 1 : -1;
        balance->maxSuffix[pair] = qMax(balance->maxSuffix[pair], suffix[pair]);
    }
    return balance;
}
