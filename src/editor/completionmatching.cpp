#include "autocompleter.h"

#include "completiontext.h"
#include "pinyininitials.h"

#include <algorithm>

namespace {

const QString functionCategory = QStringLiteral("函数");

// What the typed query says about itself, worked out once per call.
struct QueryShape
{
    QString q; // the word matched against names and initials, lower case
    bool pinyin = false; // the word may stand for pinyin initials
    QString head; // before the "_" of a two-part abbreviation, lower case
    QString tail; // after it, lower case
    QString prefix; // the characters before the first ASCII letter (绘图 of 绘图hx)
    QString letters; // from that letter on, lower case
    QString fixedName; // the one candidate a built-in abbreviation stands for, if any
    bool drawing = false; // "ht" also offers every name beginning with 绘图_
};

QueryShape analyse(const QString &query)
{
    QueryShape shape;
    shape.q = query.toLower();
    shape.pinyin = isAsciiLetterWord(query);

    const QChar underscore = QLatin1Char('_');
    if (query.startsWith(QLatin1Char('#')) && query.size() > 1) {
        const QString rest = query.mid(1);
        const int cut = rest.indexOf(underscore);
        if (cut >= 0) {
            shape.head = rest.left(cut).toLower();
            shape.tail = rest.mid(cut + 1).toLower();
            if (isAsciiLetterWord(shape.head)) {
                shape.pinyin = true;
                shape.q = shape.head;
            }
        } else if (isAsciiLetterWord(rest)) {
            shape.pinyin = true;
            shape.q = rest.toLower();
        }
    } else if (!shape.pinyin && query.contains(underscore)) {
        const int cut = query.indexOf(underscore);
        const QString front = query.left(cut);
        const QString back = query.mid(cut + 1);
        if (isAsciiLetterWord(front)) {
            shape.pinyin = true;
            shape.head = front.toLower();
            shape.tail = isAsciiLetterWord(back) ? back.toLower() : QString();
            shape.q = shape.head;
        }
    }

    // Typed words tied to one fixed candidate each.
    static const struct
    {
        const char *typed;
        const char16_t *name;
    } fixedAbbreviations[] = {{"jx", u"急速插入"}, {"xn", u"虚拟加载"}, {"drcsv", u"导入csv"}};
    for (const auto &fixed : fixedAbbreviations) {
        if (shape.q == QLatin1String(fixed.typed))
            shape.fixedName = QString::fromUtf16(fixed.name);
    }
    shape.drawing = shape.q == QLatin1String("ht");

    for (int i = 0; i < query.size(); ++i) {
        const char16_t c = query.at(i).unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            if (i > 0) {
                shape.prefix = query.left(i);
                shape.letters = query.mid(i).toLower();
            }
            break;
        }
    }
    return shape;
}

// The name without one leading "#", cut at its first "_" (which the caller knows it has).
void splitAtUnderscore(const QString &name, QString &front, QString &back)
{
    const QString bare = name.startsWith(QLatin1Char('#')) ? name.mid(1) : name;
    const int cut = bare.indexOf(QLatin1Char('_'));
    front = cut < 0 ? bare : bare.left(cut);
    back = cut < 0 ? QString() : bare.mid(cut + 1);
}

// The score of one candidate; 0 or less drops it.
int scoreCandidate(const QString &name, const QString &ini, const QString &query,
                   const QueryShape &shape)
{
    if (name.size() == shape.q.size() && startsWithLowered(name, shape.q))
        return 100;
    if (startsWithLowered(name, shape.q))
        return 95 + query.size() - name.size();
    if (!shape.prefix.isEmpty() && !shape.letters.isEmpty() && name.startsWith(shape.prefix)) {
        return matchesPinyinInitials(shape.letters, name.mid(shape.prefix.size()))
            ? 92 + query.size() - name.size()
            : 0;
    }
    if (shape.pinyin && ini == shape.q)
        return 100;
    if (shape.pinyin) {
        if (!shape.fixedName.isEmpty() && name == shape.fixedName)
            return 99;
        if (ini.startsWith(shape.q))
            return 90 + shape.q.size() - ini.size();
    }
    static const QString drawingPrefix = QStringLiteral("绘图_");
    if (shape.drawing && name.startsWith(drawingPrefix))
        return 88;
    const bool underscored = name.contains(QLatin1Char('_'));
    if (!shape.head.isEmpty() && underscored) {
        QString front;
        QString back;
        splitAtUnderscore(name, front, back);
        if (!shape.tail.isEmpty()) {
            return front.toLower() == shape.head && matchesPinyinInitials(shape.tail, back)
                ? 97 + shape.tail.size() - back.size()
                : 0;
        }
        return matchesPinyinInitials(shape.head, front) ? 88 : 0;
    }
    if (!shape.pinyin)
        return 0;
    if (matchesPinyinInitials(shape.q, name, ini))
        return 85;
    // The distance is at least the difference of the lengths: most names end here.
    if (shape.q.size() >= 3 && ini.size() >= 3 && qAbs(shape.q.size() - ini.size()) <= 2) {
        const int distance = levenshteinDistance(shape.q, ini);
        return distance <= 2 ? 78 - 14 * distance : 0;
    }
    return 0;
}

} // namespace

template<typename Names>
void AutoCompleter::scoreCandidates(const Names &names, const QString &query,
                                    const QString &category, std::vector<ScoredCandidate> &out,
                                    KeyListLabels *kept)
{
    const bool functionList = category == functionCategory;
    const size_t first = out.size();
    // A kept list's initials are pointed at, not copied: its names' labels are kept as well.
    const auto add = [&](const QString &name, QString initials, int score, size_t at) {
        ScoredCandidate made {&name, std::move(initials), score, &category,
                              functionList && externalNames.contains(name)};
        made.length = int(name.size());
        if (kept) {
            made.keptInitials = &kept->initials[at];
            made.label = &kept->labels[at];
        }
        out.push_back(std::move(made));
    };

    if (query.isEmpty()) {
        size_t i = 0;
        for (const QString &name : names) {
            add(name, kept ? QString() : cachedInitials(name), 50, i);
            ++i;
        }
        return;
    }

    const QueryShape shape = analyse(query);
    const bool skipNoPinyin = shape.pinyin && !noPinyinNames.isEmpty();
    size_t i = 0;
    for (const QString &name : names) {
        const size_t at = i++;
        if (skipNoPinyin && noPinyinNames.contains(name))
            continue;
        if (kept) {
            const int score = scoreCandidate(name, kept->initials[at], query, shape);
            if (score > 0)
                add(name, QString(), score, at);
            continue;
        }
        QString ini = cachedInitials(name);
        const int score = scoreCandidate(name, ini, query, shape);
        if (score > 0)
            add(name, std::move(ini), score, at);
    }

    // Short abbreviations of commands: also offer every Chinese command whose initials begin
    // with the word, where the main pass found only a few.
    if (functionList && shape.pinyin && shape.q.size() >= 2 && shape.q.size() <= 4
        && out.size() - first < 24) {
        QSet<QString> taken;
        for (size_t i = first; i < out.size(); ++i)
            taken.insert(*out[i].name);
        for (const QString &name : names) {
            if (!hasCharacterIn(name, 0x4E00, 0x9FFF))
                continue;
            const QString initials = initialsCachingMissing(name);
            if (!startsWithLowered(initials, shape.q) || taken.contains(name))
                continue;
            taken.insert(name);
            add(name, initials, 86 + shape.q.size() - initials.size(), 0);
            out.back().keptInitials = nullptr;
            out.back().label = nullptr;
            out.back().supplementary = true;
        }
    }
}

QList<CompletionItem> AutoCompleter::matchCandidates(const QStringList &names, const QString &query,
                                                     const QString &category)
{
    std::vector<ScoredCandidate> scored;
    scoreCandidates(names, query, category, scored);
    QList<CompletionItem> items;
    items.reserve(int(scored.size()));
    for (const ScoredCandidate &candidate : scored)
        items.append(completionItemOf(candidate));
    return items;
}

namespace {

// A map's keys in key order, for the loops over candidate names.
template<typename Map> struct KeysOf
{
    const Map &map;
    typename Map::key_iterator begin() const { return map.keyBegin(); }
    typename Map::key_iterator end() const { return map.keyEnd(); }
};

template<typename Map> KeysOf<Map> keysOf(const Map &map)
{
    return {map};
}

} // namespace

std::vector<ScoredCandidate> AutoCompleter::plainCandidates(const QString &query)
{
    static const QString keywordCategory = QStringLiteral("关键字");
    static const QString constantCategory = QStringLiteral("常量");
    static const QString typeCategory = QStringLiteral("类型");
    static const QString componentCategory = QStringLiteral("组件");
    static const QString variableCategory = QStringLiteral("变量");
    static const QString userFunctionCategory = QStringLiteral("用户函数");
    static const QString snippetCategory = QStringLiteral("代码片段");
    std::vector<ScoredCandidate> scored;
    scoreCandidates(keywords, query, keywordCategory, scored);
    scoreCandidates(functions, query, functionCategory, scored);
    scoreCandidates(constants, query, constantCategory, scored);
    scoreCandidates(types, query, typeCategory, scored);
    scoreCandidates(componentTypes, query, componentCategory, scored);
    scoreKeyCandidates(variables, m_variableLabels, query, variableCategory, scored);
    scoreKeyCandidates(userFunctions, m_userFunctionLabels, query, userFunctionCategory, scored);
    scoreKeyCandidates(snippets, m_snippetLabels, query, snippetCategory, scored);
    sortByScore(scored);
    // A name scores the same in every list of the main pass, so its items sort next to each
    // other; only the extra pass over the commands can score one apart.
    const bool extra = std::any_of(scored.cbegin(), scored.cend(),
                                   [](const ScoredCandidate &item) { return item.supplementary; });
    if (extra)
        removeRepeatedNames(scored);
    else
        removeAdjacentRepeatedNames(scored);
    return scored;
}

void AutoCompleter::scoreKeyCandidates(const QMap<QString, QString> &map, KeyListLabels &kept,
                                       const QString &query, const QString &category,
                                       std::vector<ScoredCandidate> &out)
{
    if (!kept.keys.isSharedWith(map) || kept.initialsWrites != pinyinCache.writes()) {
        kept.keys = map;
        kept.initials.clear();
        kept.initials.reserve(size_t(map.size()));
        for (auto it = map.keyBegin(); it != map.keyEnd(); ++it)
            kept.initials.push_back(cachedInitials(*it));
        kept.labels.assign(size_t(map.size()), QString());
        kept.initialsWrites = pinyinCache.writes();
    }
    scoreCandidates(keysOf(map), query, category, out, &kept);
}
