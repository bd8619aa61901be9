/*
 * Rewrites string literals in generated C++ text so that declarations can be taken from it. The
 * declaration header passes its pieces through repairLiteralEscapes, then normalizeWideLiterals,
 * then blankStringLiterals. The middle step puts L directly against its quote, the form the
 * blanking step looks for in a wide literal. blankStringLiteralsInLine is a separate variant for
 * one line and carries nothing over from the line before. Both blanking functions keep literals
 * that are assigned with "=".
 */
#include "generatedliterals.h"

#include "generatedscan.h"

#include <QRegularExpression>

namespace {

const QChar dq('"');
const QChar sq('\'');
const QChar backslash('\\');

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Whether the literal that starts at `start` (its L or its quote) follows an assignment "=":
// blanks and tabs before it are passed; "==", "!=", "<=" and ">=" are comparisons.
bool followsAssignment(const QString &text, int start)
{
    // In "s = L"a"" the sign before the literal stands alone and counts; in "s == L"a"" the
    // character before it is another "=", so it does not. "+=" counts as an assignment.
    int i = start - 1;
    while (i >= 0 && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        --i;
    if (i < 0 || text.at(i) != QLatin1Char('='))
        return false;
    if (i == 0)
        return true;
    const QChar before = text.at(i - 1);
    return before != QLatin1Char('=') && before != QLatin1Char('!') && before != QLatin1Char('<')
        && before != QLatin1Char('>');
}

bool opensComment(const QString &text, int pos)
{
    return text.at(pos) == QLatin1Char('/') && pos + 1 < text.size()
        && (text.at(pos + 1) == QLatin1Char('/') || text.at(pos + 1) == QLatin1Char('*'));
}

// The closing quote of the literal whose opening quote is at `quote`, stepping over backslash
// escapes; -1 when the text ends first.
int closingQuote(const QString &text, int quote)
{
    return findClosingQuote(text, quote + 1, text.size());
}

} // namespace

QString normalizeWideLiterals(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString s = text;
    s.replace(QLatin1String("L\n\""), QLatin1String("L\""));
    s.replace(QLatin1String("L\r\n\""), QLatin1String("L\""));
    s.replace(QLatin1String("L\r\""), QLatin1String("L\""));
    static const QRegularExpression spaced(QStringLiteral("L[ \\t\\r\\n]+\""));
    s.replace(spaced, QStringLiteral("L\""));

    // The length can be fixed here because the loop below swaps characters one for one.
    const int n = s.size();
    int from = 0;
    while (true) {
        const int h = s.indexOf(QLatin1String("L\""), from);
        if (h < 0)
            break;
        const int b = h + 2;
        const int close = findClosingQuote(s, b, n);
        // A literal that never closes is left as it is, and the search goes on behind it.
        if (close < 0) {
            from = b + 1;
            continue;
        }
        for (int i = b; i < close; ++i) {
            if (isLineBreak(s.at(i))) {
                s[i] = QLatin1Char(' ');
            } else if (s.at(i) == backslash && i + 1 < close) {
                // A backslash before a line break goes too, since it would otherwise escape the
                // blank put in its place. The extra step passes the escaped character, so the
                // second half of "\\" is not taken for a new escape.
                if (isLineBreak(s.at(i + 1))) {
                    s[i] = QLatin1Char(' ');
                    s[i + 1] = QLatin1Char(' ');
                }
                ++i;
            }
        }
        from = close + 1;
    }
    return s;
}

QString repairLiteralEscapes(const QString &text)
{
    QString s = text;
    s.replace(QLatin1String("= L\\\"\\\""), QLatin1String("= L\"\""));
    s.replace(QLatin1String("L\"\\x28user type\\x29\""), QLatin1String("L\"(user type)\""));
    // A backslash, x and four hexadecimal digits: the x becomes a u.
    const auto isHex = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    };
    for (int i = s.indexOf(QLatin1String("\\x")); i >= 0 && i + 5 < s.size();
         i = s.indexOf(QLatin1String("\\x"), i + 2)) {
        if (isHex(s.at(i + 2)) && isHex(s.at(i + 3)) && isHex(s.at(i + 4)) && isHex(s.at(i + 5)))
            s[i + 1] = QLatin1Char('u');
    }
    return s;
}

QString blankStringLiterals(const QString &text)
{
    QString s = text;
    int p = 0;
    // Stopping before the last character keeps the look at p + 1 in range; the size is read anew
    // because the text shrinks.
    while (p < s.size() - 1) {
        // Raw literals are tested first and kept whole, as a quote inside one does not end it.
        const int raw = skipRawStringLiteral(s, p, s.size());
        if (raw != p) {
            p = raw;
            continue;
        }
        const QChar c = s.at(p);
        // A quote in '"' or in a comment must not open a string, or the pairing of all later
        // quotes would shift.
        if (c == sq || opensComment(s, p)) {
            p = skipLiteralOrComment(s, p, s.size());
            continue;
        }
        // Directive lines are kept, so the file name in an #include survives.
        if (c == QLatin1Char('#') && startsLine(s, p)) {
            const int lf = s.indexOf(QLatin1Char('\n'), p);
            p = lf < 0 ? s.size() : lf + 1;
            continue;
        }
        int q = -1;
        if (c == QLatin1Char('L') && s.at(p + 1) == dq)
            q = p + 1;
        else if (c == dq)
            q = p;
        if (q < 0) {
            ++p;
            continue;
        }
        const int close = closingQuote(s, q);
        if (close < 0)
            break;
        if (followsAssignment(s, p)) {
            p = close + 1;
            continue;
        }
        // In "f(L"abc", 1)" the quotes are at 3 and 7; three characters go, the closing quote
        // moves to 4, and the scan resumes at 5, the comma.
        if (close > q + 1)
            s.remove(q + 1, close - q - 1);
        p = q + 2;
    }
    return s;
}

// Unlike the whole-text variant, this one has no rule for directives or raw literals; the header
// builder leaves directive lines out itself.
QString blankStringLiteralsInLine(const QString &line)
{
    const int n = line.size();
    QString out;
    out.reserve(n);
    int i = 0;
    while (i < n) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('L') && i + 1 < n && line.at(i + 1) == dq) {
            out += c;
            ++i;
            continue;
        }
        if (c == sq || opensComment(line, i)) {
            const int end = skipLiteralOrComment(line, i, n);
            out += line.midRef(i, end - i);
            i = end;
            continue;
        }
        if (c != dq) {
            out += c;
            ++i;
            continue;
        }
        // The L was already written in the turn before, so the assignment test has to step back
        // over it.
        const int start = i > 0 && line.at(i - 1) == QLatin1Char('L') ? i - 1 : i;
        const int close = closingQuote(line, i);
        if (followsAssignment(line, start) && close > 0) {
            out += line.midRef(i, close + 1 - i);
            i = close + 1;
            continue;
        }
        out += dq;
        out += dq;
        // A literal still open at the end of the line becomes an empty pair and the rest of the
        // line is dropped, even after "=".
        i = close < 0 ? n : close + 1;
    }
    return out;
}
