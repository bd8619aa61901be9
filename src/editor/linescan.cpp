/*
 * Reads single lines character by character for quotes, comments, open calls and words.
 * hasLineComment() feeds a LineQuoteState from left to right, whereas openCallBefore() walks from
 * the end and keeps its own quote state, because there the closing quote of a stretch is met
 * first. The functions keep nothing between calls.
 */
#include "linescan.h"

void LineQuoteState::step(const QString &text, int i)
{
    if (i > 0 && text.at(i - 1) == QLatin1Char('\\'))
        return;
    const QChar ch = text.at(i);
    if (ch == QLatin1Char('"'))
        doubleQuote = !doubleQuote;
    else if (ch == QLatin1Char('\''))
        singleQuote = !singleQuote;
    else if (ch == QChar(0x201C))
        typographicDouble = true;
    else if (ch == QChar(0x201D))
        typographicDouble = false;
    else if (ch == QChar(0x2018))
        typographicSingle = true;
    else if (ch == QChar(0x2019))
        typographicSingle = false;
}

bool isCompletionWordChar(QChar ch)
{
    const ushort code = ch.unicode();
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('#')
        || ch == QLatin1Char('&') || (code >= 0x4E00 && code <= 0x9FFF)
        || (code >= 0x3400 && code <= 0x4DBF);
}

bool hasLineComment(const QString &text)
{
    LineQuoteState quotes;
    for (int i = 0; i < text.size(); ++i) {
        // The step comes first, so that inside() already counts the character at i.
        quotes.step(text, i);
        if (!quotes.inside() && text.at(i) == QLatin1Char('/') && i + 1 < text.size()
            && text.at(i + 1) == QLatin1Char('/'))
            return true;
    }
    return false;
}

// For "f(a, g(b, c), " the walk counts the last comma, passes over the call of g at depth 1,
// counts the comma after a and stops at index 1 with 2 commas. Without an open call the commas met
// at depth 0 in the whole text are still reported.
int openCallBefore(const QString &text, bool fullWidthApostrophe, bool startInQuotes, int *commas)
{
    const auto isQuote = [fullWidthApostrophe](QChar ch) {
        return ch == QLatin1Char('"') || ch == QLatin1Char('\'')
            || (fullWidthApostrophe && ch == QChar(0xFF07));
    };
    bool inQuotes = startInQuotes;
    // A walk begun inside quotes ends that first stretch only at a double quote.
    QChar quote = QLatin1Char('"');
    int depth = 0;
    int count = 0;
    int open = -1;
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar ch = text.at(i);
        if (isQuote(ch) && (i == 0 || text.at(i - 1) != QLatin1Char('\\'))) {
            if (!inQuotes) {
                inQuotes = true;
                quote = ch;
            } else if (ch == quote) {
                inQuotes = false;
            }
            continue;
        }
        if (inQuotes)
            continue;
        if (ch == QLatin1Char(')') || ch == QChar(0xFF09)) {
            ++depth;
        } else if (ch == QLatin1Char('(') || ch == QChar(0xFF08)) {
            if (depth == 0) {
                open = i;
                break;
            }
            --depth;
        } else if ((ch == QLatin1Char(',') || ch == QChar(0xFF0C)) && depth == 0) {
            ++count;
        }
    }
    if (commas)
        *commas = count;
    return open;
}

int patternSpaceIndex(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (isPatternSpace(text.at(i)))
            return i;
    }
    return -1;
}

QStringList patternWords(const QString &text)
{
    QStringList words;
    int i = 0;
    while (i < text.size()) {
        while (i < text.size() && isPatternSpace(text.at(i)))
            ++i;
        const int start = i;
        while (i < text.size() && !isPatternSpace(text.at(i)))
            ++i;
        // White space at the end leaves start at the text's size, which must not add an empty
        // word.
        if (i > start)
            words.append(text.mid(start, i - start));
    }
    return words;
}
