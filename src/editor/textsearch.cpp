/*
 * Walks the document block by block and appends matches to the caller's vector, using indexOf for
 * plain text or a compiled QRegularExpression for a pattern. Both ways append through one lambda,
 * which adds the block's start to a column to get the document position. Each line is searched by
 * itself, so a pattern's ^ and $ stand for the ends of a line.
 */
#include "textsearch.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// An index off either end is a boundary, so callers may pass -1 or line.size() unchecked.
bool isWordBoundary(const QString &line, int index)
{
    return index < 0 || index >= line.size() || !line.at(index).isLetterOrNumber();
}

} // namespace

bool findTextMatches(const QTextDocument *document, const TextSearchOptions &options,
                     QVector<TextMatch> &matches, QString *error)
{
    matches.clear();
    // An empty text must not reach the plain loop: with length 0, `from` would never advance.
    if (!document || options.text.isEmpty())
        return true;

    QRegularExpression pattern;
    if (options.regularExpression) {
        QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
        if (!options.caseSensitive)
            flags |= QRegularExpression::CaseInsensitiveOption;
        pattern = QRegularExpression(options.text, flags);
        if (!pattern.isValid()) {
            if (error)
                *error = pattern.errorString();
            return false;
        }
    }
    const Qt::CaseSensitivity sensitivity
        = options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int length = options.text.size();

    int number = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next(), ++number) {
        const QString line = block.text();
        const int start = block.position();
        const auto add = [&](int column, int matched) {
            matches.append({start + column, matched, number, column});
        };
        if (options.regularExpression) {
            QRegularExpressionMatchIterator it = pattern.globalMatch(line);
            while (it.hasNext()) {
                const QRegularExpressionMatch match = it.next();
                if (match.capturedLength() > 0)
                    add(match.capturedStart(), match.capturedLength());
            }
            continue;
        }
        int from = 0;
        while (true) {
            const int at = line.indexOf(options.text, from, sensitivity);
            if (at < 0)
                break;
            if (options.wholeWord
                && !(isWordBoundary(line, at - 1) && isWordBoundary(line, at + length))) {
                // One step, not a whole length, since a rejected occurrence can overlap a good
                // one: "a a" in "ba a a" fails at 1 and passes at 3.
                from = at + 1;
                continue;
            }
            add(at, length);
            from = at + length;
        }
    }
    return true;
}
