/*
 * Turns initials typed around a point, such as ab.cd, into the full names of an object and its
 * member. correctMemberNames() gathers the edits of a line first and applies them afterwards. For
 * each pair the object's initials give a type, and the type then gives both the member, through
 * bestMemberForInitials(), and the object, through sampleObjectName(). When one of the three stays
 * empty the pair is left as typed.
 */
#include "autocompleter.h"

#include "completiontext.h"
#include "pinyininitials.h"

#include <QVector>

#include <algorithm>

namespace {

bool isLowerLetterOrDigit(QChar ch)
{
    return (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
        || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'));
}

// An abbreviation next to the point: at least two lower-case letters, no digit.
bool isAbbreviation(const QString &word)
{
    return word.size() >= 2 && isAsciiLetterWord(word);
}

struct LineEdit
{
    int start = 0;
    int end = 0; // exclusive
    QString replacement;
};

} // namespace

QString AutoCompleter::correctMemberNames(const QString &line)
{
    QVector<LineEdit> edits;
    bool inString = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (ch == QLatin1Char('"') && (i == 0 || line.at(i - 1) != QLatin1Char('\\')))
            inString = !inString;
        if (inString)
            continue;
        if (ch == QLatin1Char('/') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('/'))
            break;
        if (ch != QLatin1Char('.') || i == 0 || i == line.size() - 1)
            continue;

        int start = i;
        // Digits are walked over too, so that 1ab.cd yields the word 1ab, which is turned down,
        // and not ab.
        while (start > 0 && isLowerLetterOrDigit(line.at(start - 1)))
            --start;
        int end = i + 1;
        while (end < line.size() && isLowerLetterOrDigit(line.at(end)))
            ++end;
        const QString objectWord = line.mid(start, i - start);
        const QString memberWord = line.mid(i + 1, end - i - 1);
        if (!isAbbreviation(objectWord) || !isAbbreviation(memberWord))
            continue;

        // Both helpers answer an empty type with an empty string, so one test after the three
        // calls is enough.
        const QString type = componentTypeFromInitials(objectWord);
        const QString member = bestMemberForInitials(type, memberWord);
        const QString object = sampleObjectName(type);
        if (!type.isEmpty() && !member.isEmpty() && !object.isEmpty())
            edits.append({start, end, object + QLatin1Char('.') + member});
    }
    if (edits.isEmpty())
        return line;

    // From the right, so that the positions of the edits still to come stay valid.
    std::sort(edits.begin(), edits.end(),
              [](const LineEdit &a, const LineEdit &b) { return a.start > b.start; });
    QString corrected = line;
    for (const LineEdit &edit : qAsConst(edits))
        corrected.replace(edit.start, edit.end - edit.start, edit.replacement);
    return corrected;
}

QString AutoCompleter::bestMemberForInitials(const QString &type, const QString &word)
{
    if (type.isEmpty() || word.isEmpty())
        return QString();
    QList<CompletionItem> items = memberItems(membersOfType(type), word);
    sortByScore(items);
    // Scores of 50 and 47 differ by 3 and give nothing, 50 and 46 give the first; a best score of
    // 39 fails even when it stands alone.
    if (items.isEmpty() || items.first().score < 40)
        return QString();
    // Only a clear winner: two close scores leave the user's text alone.
    if (items.size() >= 2 && items.first().score - items.at(1).score < 4)
        return QString();
    return items.first().name;
}

QString AutoCompleter::sampleObjectName(const QString &type) const
{
    if (type.isEmpty())
        return QString();
    // An entry without a point is taken whole, as lastIndexOf() then gives -1 and the part begins
    // at 0.
    auto namePart
        = [](const QString &entry) { return entry.mid(entry.lastIndexOf(QLatin1Char('.')) + 1); };
    if (type == QLatin1String("Window")) {
        for (const QString &entry : componentNames) {
            const QString name = namePart(entry);
            if (name == QStringLiteral("主窗口") || name.startsWith(QStringLiteral("窗口")))
                return entry;
        }
        return QStringLiteral("主窗口");
    }

    const QString kind = componentKindOfType().value(type);
    if (kind.isEmpty())
        return QString();
    // A digit must follow the kind at once: for a kind 按钮, 按钮2 is taken and 按钮组1 is not. The first
    // fitting entry is returned whole, with what stands before its point.
    for (const QString &entry : componentNames) {
        const QString name = namePart(entry);
        if (name.startsWith(kind) && name.size() > kind.size() && name.at(kind.size()).isDigit())
            return entry;
    }
    // No such component is listed, so number 1 is assumed.
    return kind + QLatin1Char('1');
}
