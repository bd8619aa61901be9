/*
 * Rebuilds the indentation of a text in two passes. The first walks the characters with a scan
 * state that carries over from line to line, counts braces only in the code state and records for
 * each line the depth and raw string state it starts with. The second uses nothing but those
 * records and the lines themselves, so it never has to parse again.
 */
#include "reindent.h"

#include "rawstrings.h"

#include <QStringList>
#include <QVector>

namespace {

enum class Scan { Code, LineComment, BlockComment, String, RawString };

// What the scan knows of one line before it is rebuilt.
struct LineStart
{
    // Braces open before the first character of the line, so a "{" on it indents only the lines
    // that follow.
    int depth = 0;
    bool insideRawString = false; // the line starts inside a raw string literal
    bool opensRawString = false; // the line ends inside one that started on it
};

QString withoutLeadingWhiteSpace(const QString &line)
{
    int start = 0;
    while (start < line.size() && line.at(start).isSpace())
        ++start;
    return line.mid(start);
}

} // namespace

QString reindentText(const QString &text, int tabWidth)
{
    const int unit = qMax(1, tabWidth);
    // Empty parts are kept, so the join at the end gives back the same number of lines.
    const QStringList lines = text.split(QLatin1Char('\n'));
    QVector<LineStart> starts(lines.size());

    int depth = 0;
    Scan scan = Scan::Code;
    // Only the mark that opened a string closes it: an apostrophe inside double quotes is plain
    // text.
    QChar quote;
    QString terminator;
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines.at(n);
        starts[n].depth = depth;
        starts[n].insideRawString = scan == Scan::RawString;
        if (scan == Scan::LineComment) // the line feed ended it
            scan = Scan::Code;
        int i = 0;
        while (i < line.size()) {
            const QChar ch = line.at(i);
            switch (scan) {
            case Scan::LineComment:
                i = line.size();
                break;
            case Scan::BlockComment: {
                const int end = line.indexOf(QLatin1String("*/"), i);
                i = end < 0 ? line.size() : end + 2;
                if (end >= 0)
                    scan = Scan::Code;
                break;
            }
            case Scan::RawString: {
                const int end = line.indexOf(terminator, i);
                i = end < 0 ? line.size() : end + terminator.size();
                if (end >= 0)
                    scan = Scan::Code;
                break;
            }
            case Scan::String:
                // A backslash makes the next character ordinary; at the end of a line it leaves
                // the string open on the next one.
                if (ch == QLatin1Char('\\')) {
                    i += 2;
                    break;
                }
                if (ch == quote)
                    scan = Scan::Code;
                ++i;
                break;
            case Scan::Code: {
                const QChar next = i + 1 < line.size() ? line.at(i + 1) : QChar();
                if (ch == QLatin1Char('/') && next == QLatin1Char('/')) {
                    scan = Scan::LineComment;
                    i = line.size();
                    break;
                }
                if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
                    scan = Scan::BlockComment;
                    i += 2;
                    break;
                }
                if (ch == QLatin1Char('R')) {
                    // This asks for the opening alone, since the closing sequence may come on a
                    // later line. When no raw string opens, the R is ordinary code and a quote
                    // after it starts a normal string.
                    const QString closing = rawStringTerminator(line, i);
                    if (!closing.isEmpty()) {
                        // The contents begin after R, the quote, the delimiter and "(".
                        terminator = closing;
                        scan = Scan::RawString;
                        // R"ab( has 5 characters and its closing sequence 4, hence the one added.
                        i += closing.size() + 1;
                        break;
                    }
                }
                if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
                    scan = Scan::String;
                    quote = ch;
                } else if (ch == QLatin1Char('{')) {
                    ++depth;
                } else if (ch == QLatin1Char('}')) {
                    // A surplus "}" leaves the depth at 0, so the lines after it still indent from
                    // the margin.
                    depth = qMax(0, depth - 1);
                }
                ++i;
                break;
            }
            }
        }
        // A literal that also closes on its line does not set this flag, so that line is trimmed
        // at both ends.
        starts[n].opensRawString = scan == Scan::RawString && !starts[n].insideRawString;
    }

    QStringList result;
    result.reserve(lines.size());
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines.at(n);
        const LineStart &start = starts.at(n);
        // Re-indenting the inside of a raw string would change the program's text.
        if (start.insideRawString) {
            result.append(line);
            continue;
        }
        const QString trimmed
            = start.opensRawString ? withoutLeadingWhiteSpace(line) : line.trimmed();
        if (trimmed.isEmpty()) {
            result.append(QString());
            continue;
        }
        int level = start.depth;
        // With a unit of 4, a line at depth 2 that starts with "}" gets 4 blanks. "} else {" steps
        // back the same way, although it leaves the depth unchanged for the next line.
        if (trimmed.startsWith(QLatin1Char('}')))
            level = qMax(0, level - 1);
        result.append(QString(level * unit, QLatin1Char(' ')) + trimmed);
    }
    return result.join(QLatin1Char('\n'));
}
