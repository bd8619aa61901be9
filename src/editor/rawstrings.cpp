/*
 * Locates raw string literals by scanning indices, with no state kept between calls. The opening
 * test applies the prefix rule, the terminator is derived from the opening, and the end is found
 * by searching for that terminator. The two walks over a whole text go left to right and pass each
 * complete literal in one step, so an R and quote inside one are not taken for a new opening.
 */
#include "rawstrings.h"

namespace {

bool opensRawString(const QString &text, int i)
{
    return i + 1 < text.size() && text.at(i) == QLatin1Char('R')
        && text.at(i + 1) == QLatin1Char('"') && rawStringPrefixAllowed(text, i);
}

} // namespace

bool rawStringPrefixAllowed(const QString &text, int position)
{
    if (position <= 0)
        return true;
    if (position > text.size())
        return false;
    const QChar before = text.at(position - 1);
    if (before == QLatin1Char('L') || before == QLatin1Char('U') || before == QLatin1Char('u'))
        return true;
    // The prefix u8 takes two characters, so an 8 counts only with a u before it; after x8 the
    // last test refuses the R.
    if (before == QLatin1Char('8') && position >= 2 && text.at(position - 2) == QLatin1Char('u'))
        return true;
    return !(before.isLetterOrNumber() || before == QLatin1Char('_'));
}

QString rawStringTerminator(const QString &text, int position)
{
    if (position < 0 || !opensRawString(text, position))
        return QString();
    const int open = text.indexOf(QLatin1Char('('), position + 2);
    if (open < 0)
        return QString();
    const QString delimiter = text.mid(position + 2, open - position - 2);
    for (const QChar ch : delimiter) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char(')') || ch == QLatin1Char('\\')
            || ch == QLatin1Char('"'))
            return QString();
    }
    return QLatin1Char(')') + delimiter + QLatin1Char('"');
}

int rawStringEnd(const QString &text, int position)
{
    const QString closing = rawStringTerminator(text, position);
    if (closing.isEmpty())
        return -1;
    // The "(" stands right after R, the quote and the delimiter: as many characters on as the
    // closing sequence has.
    const int open = position + closing.size();
    // For R"ab(x)ab" at 0 the terminator has 4 characters, so the "(" is at 4, the search starts
    // at 5 and finds 6, and the result is 10.
    const int at = text.indexOf(closing, open + 1);
    return at < 0 ? -1 : at + closing.size();
}

void protectRawStrings(QString &text, QVector<QString> &literals)
{
    literals.clear();
    int i = 0;
    while (i < text.size()) {
        const int end = opensRawString(text, i) ? rawStringEnd(text, i) : -1;
        if (end > i) {
            literals.append(text.mid(i, end - i));
            const QString placeholder
                = QChar(0xE000) + QString::number(literals.size() - 1) + QChar(0xE001);
            text.replace(i, end - i, placeholder);
            // The walk resumes behind the placeholder, whose last character is no letter, digit or
            // underscore, so a raw string directly after it can still open.
            i += placeholder.size();
        } else {
            ++i;
        }
    }
}

bool isInsideRawString(const QString &text, int position)
{
    if (position < 0 || position > text.size() || text.isEmpty())
        return false;
    int b = 0;
    while (b < text.size()) {
        const int end = opensRawString(text, b) ? rawStringEnd(text, b) : -1;
        if (end > b) {
            // For a literal from 0 with an end of 10, position 9 is inside and 10 is not.
            if (b <= position && position < end)
                return true;
            b = end;
        } else {
            ++b;
        }
    }
    return false;
}
