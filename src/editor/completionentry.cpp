/*
 * Turns the typed query and the text before it into the completion pop-up's entries. The text
 * decides the path: if it ends in an object name and a point, the object is resolved to a type
 * through a chain of fallbacks and that type's members and events are matched; otherwise the
 * candidates come from plainCandidates, already sorted and without repeats. completionsFor returns
 * finished labels, while constants and the members of a given type come back as bare names. The
 * name tables belong to AutoCompleter and are only read here, but labels of map keys are written
 * back for later calls.
 */
#include "autocompleter.h"

#include "completiontext.h"
#include "pinyininitials.h"

#include <QRegularExpression>

#include <vector>

namespace {

const QString propertyCategory = QStringLiteral("属性");
const QString methodCategory = QStringLiteral("方法");
const QString eventCategory = QStringLiteral("事件");

// An object name, a point and the member typed so far, at the end of the text.
const QRegularExpression &memberAtEnd()
{
    // Without the Unicode option \w covers ASCII only, so the range adds the Chinese characters.
    // The second group may be empty, so a point just typed already matches.
    static const QRegularExpression pattern(
        QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)\\.([\\w\\x{4e00}-\\x{9fff}]*)$"));
    return pattern;
}

// The object name a member context begins with: the word at the end of the text before the
// last point.
QString objectBeforeLastPoint(const QString &text)
{
    static const QRegularExpression wordAtEnd(QStringLiteral("([\\w\\x{4e00}-\\x{9fff}]+)$"));
    // The text must contain a point: with none, left(-1) would hand back the whole text.
    // memberContextObject makes sure of it. Trimming lets "按钮1 ." still yield 按钮1.
    const QString before = text.left(text.lastIndexOf(QLatin1Char('.'))).trimmed();
    const QRegularExpressionMatch match = wordAtEnd.match(before);
    return match.hasMatch() ? match.captured(1) : QString();
}

// A double quote opens or closes a text unless a backslash stands before it.
bool isQuoteToggle(const QString &text, int i)
{
    return text.at(i) == QLatin1Char('"') && (i == 0 || text.at(i - 1) != QLatin1Char('\\'));
}

// The position of the innermost call left open at the end of the text (parentheses inside
// quoted texts do not count), or -1 when every call is closed.
int innermostOpenCall(const QString &text)
{
    int opened = 0;
    int closed = 0;
    bool inString = false;
    for (int i = 0; i < text.size(); ++i) {
        if (isQuoteToggle(text, i))
            inString = !inString;
        else if (!inString && text.at(i) == QLatin1Char('('))
            ++opened;
        else if (!inString && text.at(i) == QLatin1Char(')'))
            ++closed;
    }
    // The counts settle whether a call is open at all; only then is its position looked for.
    if (opened <= closed)
        return -1;
    // Going backwards, depth counts closing parentheses whose partner has not been met yet. In
    // "f(a(1),b" the ")" raises it to 1, the "(" after a lowers it to 0, and the next "(" finds
    // depth 0, so its position 1 is returned.
    int depth = 0;
    inString = false;
    for (int i = text.size() - 1; i >= 0; --i) {
        if (isQuoteToggle(text, i)) {
            inString = !inString;
        } else if (!inString && text.at(i) == QLatin1Char(')')) {
            ++depth;
        } else if (!inString && text.at(i) == QLatin1Char('(')) {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return -1;
}

// The object of the member context the text ends in (按钮1 of 按钮1.文), or empty for a plain
// context.
QString memberContextObject(const QString &text)
{
    // Ending in a point is enough to pass here; if no name stands before that point,
    // objectBeforeLastPoint returns an empty text and the context counts as plain after all.
    if (!text.endsWith(QLatin1Char('.')) && !memberAtEnd().match(text).hasMatch())
        return QString();
    // Inside an open call, only a member written right at the end counts (取文本长度(按钮1.文).
    const int call = innermostOpenCall(text);
    // The pattern needs the name directly before the point, so inside a call "按钮1 ." with a blank
    // is a plain context, although it is a member context outside one.
    if (call >= 0 && !memberAtEnd().match(text.mid(call + 1)).hasMatch())
        return QString();
    return objectBeforeLastPoint(text);
}

// Completion labels (marker, name, "|", initials), each built in one allocation, with the
// marker of each category looked up once.
class CompletionLabeller
{
public:
    QString label(const QString &category, bool external, const QString &name,
                  const QString &initials)
    {
        // The reference points into m_known and holds only until markerOf adds another entry, so
        // it is used up within this call. No blank is put after the marker: one that is needed has
        // to come with it.
        const QString &marker = markerOf(category, external);
        QString text;
        text.reserve(marker.size() + name.size() + 1 + initials.size());
        text.append(marker);
        text.append(name);
        text.append(QLatin1Char('|'));
        text.append(initials);
        return text;
    }

private:
    // A linear search is enough for the few pairs of category and external flag that occur. Both
    // are compared because both go into the choice of the marker.
    const QString &markerOf(const QString &category, bool external)
    {
        for (const Known &known : m_known) {
            if (known.external == external && known.category == category)
                return known.marker;
        }
        m_known.push_back({category, external, completionKindMarker(category, external)});
        return m_known.back().marker;
    }

    struct Known
    {
        QString category;
        bool external;
        QString marker;
    };
    std::vector<Known> m_known;
};

// 按钮12 becomes 按钮; a name made of digits alone becomes empty.
QString removeTrailingDigits(QString name)
{
    while (!name.isEmpty() && name.back().isDigit())
        name.chop(1);
    return name;
}

// The first of equal names stays, so the order of the list is kept.
QStringList withoutRepeats(const QStringList &names)
{
    QStringList kept = names;
    kept.removeDuplicates();
    return kept;
}

QStringList namesOf(const QList<CompletionItem> &items)
{
    QStringList names;
    names.reserve(items.size());
    for (const CompletionItem &item : items)
        names.append(item.name);
    return names;
}

} // namespace

// The items come back grouped by kind, not by score, so collectCandidates and memberCompletions
// sort them afterwards.
QList<CompletionItem> AutoCompleter::memberItems(const QStringList &members, const QString &query)
{
    QStringList properties;
    QStringList methods;
    splitMembersByKind(members, properties, methods);
    QList<CompletionItem> items = matchCandidates(properties, query, propertyCategory);
    items += matchCandidates(methods, query, methodCategory);
    return items;
}

QList<CompletionItem> AutoCompleter::collectCandidates(const QString &query, const QString &text)
{
    const QString object = memberContextObject(text);
    QList<CompletionItem> items;
    if (!object.isEmpty()) {
        QStringList members;
        QStringList objectEvents;
        // Each lookup below runs only while members is still empty. An object 按钮1 with no recorded
        // type is tried as 按钮, then as Button, then under its own full name, and at last gets the
        // generic members. The later steps replace objectEvents together with members, so events
        // of a kind without members do not linger.
        const QString recorded = symbolTypeOf(object);
        if (!recorded.isEmpty())
            members = typeMembers.value(recorded);
        const QString kind = typeNameFromObjectName(object);
        if (members.isEmpty() && !kind.isEmpty()) {
            members = typeMembers.value(kind);
            objectEvents = typeEvents.value(kind);
        }
        if (members.isEmpty()) {
            const QString guessed = guessComponentType(object);
            if (!guessed.isEmpty()) {
                members = typeMembers.value(guessed);
                objectEvents = typeEvents.value(guessed);
            }
        }
        if (members.isEmpty()) {
            members = typeMembers.value(object);
            objectEvents = typeEvents.value(object);
        }
        if (members.isEmpty()) {
            members = genericMembers;
            objectEvents = events;
        }
        items = memberItems(members, query);
        items += matchCandidates(objectEvents, query, eventCategory);
        // Sorting waits until the events are in, so an event that matches well can stand before a
        // weaker property.
        sortByScore(items);
        return items;
    }

    const std::vector<ScoredCandidate> candidates = plainCandidates(query);
    items.reserve(int(candidates.size()));
    for (const ScoredCandidate &candidate : candidates)
        items.append(completionItemOf(candidate));
    return items;
}

QStringList AutoCompleter::completionsFor(const QString &query, const QString &text)
{
    QStringList labels;
    // The plain context labels its candidates straight from where they are: with tens of
    // thousands of the document's names matching, an item of each cost more than its label.
    if (memberContextObject(text).isEmpty()) {
        // The candidates point into the name lists and the kept labels instead of copying them, so
        // they must be used up before any of those change.
        const std::vector<ScoredCandidate> candidates = plainCandidates(query);
        labels.reserve(int(candidates.size()));
        CompletionLabeller labeller;
        for (const ScoredCandidate &candidate : candidates) {
            // Only names from the maps of variables, user functions and snippets have a place to
            // keep a label. The others, and the extra commands found by initials, get theirs built
            // anew each time.
            if (!candidate.label) {
                labels.append(labeller.label(*candidate.category, candidate.external,
                                             *candidate.name, candidate.initialsText()));
                continue;
            }
            // Empty means not built yet. A built label is never empty, since it has at least the
            // "|". Writing through the pointer keeps it for the next key press, until
            // scoreKeyCandidates clears the list because the map or the initials changed.
            if (candidate.label->isEmpty()) {
                *candidate.label = labeller.label(*candidate.category, candidate.external,
                                                  *candidate.name, candidate.initialsText());
            }
            labels.append(*candidate.label);
        }
        return labels;
    }
    const QList<CompletionItem> items = collectCandidates(query, text);
    labels.reserve(items.size());
    CompletionLabeller labeller;
    for (const CompletionItem &item : items)
        labels.append(labeller.label(item.category, item.external, item.name, item.initials));
    return labels;
}

QStringList AutoCompleter::constantCompletions(const QString &query)
{
    // With a leading "#" the general matcher is used, which takes the "#" off before it tries
    // initials: "#hs" is matched as hs. Other queries have the scoring of matchConstants.
    if (!query.startsWith(QLatin1Char('#')))
        return matchConstants(constants, query);
    QList<CompletionItem> items = matchCandidates(constants, query, QStringLiteral("常量"));
    sortByScore(items);
    return namesOf(items);
}

QStringList AutoCompleter::matchConstants(const QStringList &names, const QString &query)
{
    // Nothing typed means no scoring: the full list returns in its own order.
    if (query.isEmpty())
        return names;
    QString lq = query.toLower();
    bool pinyin = isAsciiLetterWord(query);
    QStringList parts;
    const QChar underscore = QLatin1Char('_');
    if (query.contains(underscore)) {
        parts = query.split(underscore, Qt::SkipEmptyParts);
        bool allLetters = !parts.isEmpty();
        for (const QString &part : qAsConst(parts))
            allLetters = allLetters && isAsciiLetterWord(part);
        if (allLetters) {
            pinyin = true;
        } else if (!pinyin) {
            const QString front = query.left(query.indexOf(underscore));
            if (isAsciiLetterWord(front)) {
                pinyin = true;
                lq = front.toLower();
            }
        }
    }

    QList<QPair<QString, int>> scored;
    for (const QString &name : names) {
        int score = 0;
        if (name.toLower().startsWith(lq)) {
            score = 100;
        } else if (pinyin && parts.size() >= 2) {
            // Each typed part must begin the initials of the name's piece at the same place, and
            // the name may have further pieces. "ys_h" fits 颜色_红色 through ys and hs and scores 85
            // + 2 = 87.
            const QStringList pieces = name.split(underscore, Qt::SkipEmptyParts);
            bool fits = pieces.size() >= parts.size();
            for (int i = 0; fits && i < parts.size(); ++i)
                fits = pinyinInitials(pieces.at(i)).toLower().startsWith(parts.at(i).toLower());
            score = fits ? 85 + parts.size() : 0;
        } else if (pinyin) {
            const QString ini = cachedInitials(name);
            if (ini.startsWith(lq))
                score = 90;
            else if (ini.contains(lq))
                score = 70;
            else
                score = pinyinMatchScore(lq, name, ini);
        } else if (name.toLower().contains(lq)) {
            score = 50;
        }
        if (score >= 1)
            scored.append({name, score});
    }
    sortNameScorePairs(scored);
    QStringList result;
    result.reserve(scored.size());
    for (const auto &pair : qAsConst(scored))
        result.append(pair.first);
    return result;
}

QStringList AutoCompleter::memberCompletions(const QString &type, const QString &query)
{
    QStringList members = typeMembers.value(type);
    if (members.isEmpty())
        members = genericMembers;
    // Repeats go before matching, because the matcher makes an item for each entry of the list.
    QList<CompletionItem> items = memberItems(withoutRepeats(members), query);
    sortByScore(items);
    return namesOf(items);
}

// Unlike memberCompletions this also tries the kind recorded for the type before it falls back to
// the generic members, and it neither filters nor sorts.
QStringList AutoCompleter::membersOfType(const QString &type) const
{
    QStringList members = typeMembers.value(type);
    const QString kind = componentKindOfType().value(type);
    if (members.isEmpty() && !kind.isEmpty())
        members = typeMembers.value(kind);
    if (members.isEmpty())
        members = genericMembers;
    return withoutRepeats(members);
}

QString componentTypeByNamePrefix(const QString &objectName)
{
    // Longer kind names that contain a shorter one come first (超级文本框 before 文本框).
    static const struct
    {
        const char16_t *prefix;
        const char *type;
    } prefixes[] = {
        {u"按钮", "Button"},       {u"标签", "Label"},          {u"超级文本框", "VirtualTextBox"},
        {u"富文本框", "RichEdit"}, {u"多行文本框", "TextArea"}, {u"文本框", "TextBox"},
        {u"复选框", "CheckBox"},   {u"单选", "RadioButton"},    {u"下拉", "ComboBox"},
        {u"列表框", "ListBox"},    {u"进度条", "ProgressBar"},  {u"滑块", "Slider"},
        {u"分组框", "GroupBox"},   {u"面板", "Panel"},          {u"图片框", "PictureBox"},
        {u"选项卡", "TabWidget"},  {u"列表视图", "ListView"},   {u"树形视图", "TreeView"},
    };
    // The name need only begin with a prefix, whatever follows: 按钮确定 gives Button. The short
    // entries 单选 and 下拉 take in 单选框 and 单选按钮, 下拉框 and 下拉列表.
    for (const auto &row : prefixes) {
        if (objectName.startsWith(QString::fromUtf16(row.prefix)))
            return QString::fromLatin1(row.type);
    }
    return QString();
}

QString AutoCompleter::guessComponentType(const QString &objectName) const
{
    if (objectName.isEmpty())
        return QString();
    if (objectName == QStringLiteral("主窗口") || objectName.startsWith(QStringLiteral("窗口")))
        return QStringLiteral("Window");
    const QString byPrefix = componentTypeByNamePrefix(objectName);
    if (!byPrefix.isEmpty())
        return byPrefix;
    // Reached by kinds the prefix table does not list, such as 画布1, which becomes 画布 and is then
    // looked up among the aliases.
    const QString kind = typeNameFromObjectName(objectName);
    const QString aliased = componentTypeAliases().value(kind);
    if (!kind.isEmpty() && !aliased.isEmpty())
        return aliased;
    return componentTypeFromInitials(objectName);
}

// Stricter than the prefix table: after the trailing digits are gone the rest must be exactly a
// known kind. 按钮12 gives 按钮, 按钮确定 gives an empty text.
QString AutoCompleter::typeNameFromObjectName(const QString &objectName) const
{
    if (objectName == QStringLiteral("主窗口"))
        return QStringLiteral("窗口");
    // Built once. Nearly every kind maps to itself, so one lookup both tests the name and returns
    // it; 单选按钮 is the exception that leads to another kind.
    static const QMap<QString, QString> kinds = [] {
        QMap<QString, QString> table;
        for (const char16_t *kind :
             {u"按钮",       u"标签",   u"文本框",   u"多行文本框", u"富文本框",
              u"超级文本框", u"复选框", u"单选框",   u"下拉框",     u"下拉列表",
              u"列表框",     u"分组框", u"进度条",   u"滑块",       u"面板",
              u"画布",       u"选项卡", u"树形视图", u"列表视图",   u"窗口"})
            table.insert(QString::fromUtf16(kind), QString::fromUtf16(kind));
        table.insert(QStringLiteral("单选按钮"), QStringLiteral("单选框"));
        return table;
    }();
    return kinds.value(removeTrailingDigits(objectName));
}

QString AutoCompleter::componentTypeFromInitials(const QString &word) const
{
    if (!isAsciiLetterWord(word))
        return QString();
    const QString q = word.toLower();
    const QMap<QString, QString> &aliases = componentTypeAliases();
    QString best;
    int bestScore = 0;
    for (const QString &kind : componentTypes) {
        // The result is the alias of the best kind, so a kind without one could only win an empty
        // answer.
        if (!aliases.contains(kind))
            continue;
        const QString s = pinyinInitials(kind).toLower();
        int score = 0;
        if (s == q) {
            score = 100;
        } else if (s.startsWith(q)) {
            // The fewer letters are missing, the higher the score: "wb" against wbk gives 90 + 2 -
            // 3 = 89.
            score = 90 + q.size() - s.size();
        } else if (!s.isEmpty() && q.startsWith(s)) {
            // Every text begins with the empty one, so without the isEmpty test a kind with no
            // initials would score 58 and pass the limit below.
            score = 58;
        } else if (matchesPinyinInitials(q, kind)) {
            score = 85;
        } else if (q.size() >= 3 && s.size() >= 3) {
            const int distance = levenshteinDistance(q, s);
            score = distance <= 2 ? 70 - 12 * distance : 0;
        }
        // On equal scores the kind that comes first in componentTypes stays.
        if (score > bestScore) {
            bestScore = score;
            best = kind;
        }
    }
    // The limit lets one wrong letter through (70 - 12 = 58) but not two (70 - 24 = 46).
    if (bestScore < 55 || best.isEmpty())
        return QString();
    return aliases.value(best);
}

// Empty when the name is not recorded, which sends collectCandidates on to guessing from the name.
QString AutoCompleter::symbolTypeOf(const QString &name) const
{
    return variables.value(name);
}
