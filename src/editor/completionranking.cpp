/*
 * Puts completion candidates into presentation order, drops repeated names, and turns candidates
 * into items and label markers. Two forms run side by side: lists of whole items, compared with
 * rankedBefore, and vectors of light candidates that point at names held elsewhere, sorted through
 * packed integer keys. The duplicate filters keep the first entry of a name, so after a sort the
 * best-ranked one survives. The adjacent filter depends on that sorted order, while the set-based
 * one accepts any order.
 */
#include "completionranking.h"

#include "textviewset.h"

#include <QMap>
#include <QSet>

#include <algorithm>

void sortByScore(QList<CompletionItem> &items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const CompletionItem &a, const CompletionItem &b) {
                         return rankedBefore(a.score, a.name, b.score, b.name);
                     });
}

namespace {

// Sorts keys whose low 32 bits are their positions: a counting placement by the high part
// when there are few distinct high parts (a list's candidates share few scores and lengths),
// else a comparison sort. Both give the keys in ascending order.
void sortKeys(std::vector<quint64> &keys)
{
    // Distinct high parts are found by linear search, so their number is capped. The cap also
    // keeps every bucket number well inside quint16.
    constexpr size_t fewest = 128;
    std::vector<quint32> distinct;
    std::vector<quint16> bucket(keys.size());
    size_t last = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const quint32 high = quint32(keys[i] >> 32);
        // Neighbouring keys often share their high part, so the bucket of the previous key is
        // tried before searching.
        if (last >= distinct.size() || distinct[last] != high) {
            last = size_t(std::find(distinct.begin(), distinct.end(), high) - distinct.begin());
            if (last == distinct.size()) {
                // The keys have only been read so far, so a 129th distinct high part can still
                // switch to an ordinary sort of the untouched input.
                if (distinct.size() == fewest) {
                    std::sort(keys.begin(), keys.end());
                    return;
                }
                distinct.push_back(high);
            }
        }
        bucket[i] = quint16(last);
    }
    std::vector<size_t> rank(distinct.size());
    for (size_t b = 0; b < distinct.size(); ++b)
        rank[b] = b;
    std::sort(rank.begin(), rank.end(),
              [&distinct](size_t a, size_t b) { return distinct[a] < distinct[b]; });
    std::vector<size_t> start(distinct.size());
    std::vector<size_t> sizes(distinct.size(), 0);
    for (const quint16 b : bucket)
        ++sizes[b];
    // Turns the bucket sizes into start offsets in ascending order of high part. High parts 7, 3,
    // 7 give distinct {7, 3} and sizes {2, 1}, so 3 starts at 0 and 7 at 1.
    size_t at = 0;
    for (const size_t b : rank) {
        start[b] = at;
        at += sizes[b];
    }
    std::vector<quint64> sorted(keys.size());
    // Keys are placed in input order, so the result is ascending within a bucket only because the
    // caller passes them with rising positions.
    for (size_t i = 0; i < keys.size(); ++i)
        sorted[start[bucket[i]]++] = keys[i];
    keys.swap(sorted);
}

} // namespace

// The same order as the item lists': scores and lengths are sorted as one integer key with the
// position as its last part (so the sort is stable), then each run of equal score and length
// by name, merging the runs of names already in order (a candidate list's names mostly are:
// the map keys always, in their key order) instead of comparing every pair of names again.
void sortByScore(std::vector<ScoredCandidate> &items)
{
    const size_t count = items.size();
    std::vector<quint64> keys(count);
    for (size_t i = 0; i < count; ++i) {
        // Subtracting from 0xFFFF makes a higher score a smaller key: score 100 becomes 65435 and
        // sorts before score 90 at 65445. The clamps keep each part in its 16 bits, so the order
        // matches rankedBefore for scores from 0 to 65535 and for lengths up to 65535 that equal
        // the size of the name.
        const quint64 score = quint64(qBound(0, 0xFFFF - items[i].score, 0xFFFF));
        const quint64 length = quint64(qMin(items[i].length, 0xFFFF));
        keys[i] = (score << 48) | (length << 32) | quint64(i);
    }
    sortKeys(keys);
    std::vector<const ScoredCandidate *> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = &items[size_t(keys[i] & 0xFFFFFFFFu)];
    const auto byName
        = [](const ScoredCandidate *a, const ScoredCandidate *b) { return *a->name < *b->name; };
    for (size_t begin = 0; begin < count;) {
        size_t end = begin + 1;
        // The upper 32 bits hold score and length together, so equal upper halves mark the
        // candidates that only the name can still separate.
        while (end < count && (keys[end] >> 32) == (keys[begin] >> 32))
            ++end;
        // Natural merge of the runs of ascending names within [begin, end).
        std::vector<size_t> runs {begin};
        for (size_t i = begin + 1; i < end; ++i) {
            // Only a strictly smaller name starts a new run. Equal names stay in one run and so
            // keep their original order.
            if (byName(order[i], order[i - 1]))
                runs.push_back(i);
        }
        runs.push_back(end);
        // The vector holds run boundaries, so two entries mean one sorted run. Boundaries {0, 2,
        // 5, 9} describe three runs: the first pass merges 0 to 5 and carries the odd last run
        // over, giving {0, 5, 9}, and the second leaves {0, 9}.
        while (runs.size() > 2) {
            std::vector<size_t> merged {runs.front()};
            for (size_t r = 0; r + 2 < runs.size(); r += 2) {
                std::inplace_merge(order.begin() + long(runs[r]), order.begin() + long(runs[r + 1]),
                                   order.begin() + long(runs[r + 2]), byName);
                merged.push_back(runs[r + 2]);
            }
            if ((runs.size() - 1) % 2 == 1)
                merged.push_back(runs.back());
            runs.swap(merged);
        }
        begin = end;
    }
    std::vector<ScoredCandidate> sorted;
    sorted.reserve(count);
    // Each position occurs once in the keys, so no candidate is moved from twice. The pointers
    // refer into items, which must not change size before the swap.
    for (const ScoredCandidate *item : order)
        sorted.push_back(std::move(*const_cast<ScoredCandidate *>(item)));
    items.swap(sorted);
}

void sortNameScorePairs(QList<QPair<QString, int>> &pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const QPair<QString, int> &a, const QPair<QString, int> &b) {
                         // Name length plays no part here: at equal scores "ab" comes before "b",
                         // whereas rankedBefore puts the shorter "b" first.
                         if (a.second != b.second)
                             return a.second > b.second;
                         return a.first < b.first;
                     });
}

QList<CompletionItem> withoutRepeatedNames(const QList<CompletionItem> &items)
{
    QList<CompletionItem> kept;
    kept.reserve(items.size());
    QSet<QString> seen;
    for (const CompletionItem &item : items) {
        if (seen.contains(item.name))
            continue;
        seen.insert(item.name);
        kept.append(item);
    }
    return kept;
}

void removeRepeatedNames(std::vector<ScoredCandidate> &items)
{
    TextViewSet seen(int(items.size()));
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!seen.insert(*items[i].name))
            continue;
        // Survivors are shifted down in place. kept never passes i, so nothing unread is
        // overwritten, and the test avoids moving an item onto itself.
        if (kept != i)
            items[kept] = std::move(items[i]);
        ++kept;
    }
    items.resize(kept);
}

void removeAdjacentRepeatedNames(std::vector<ScoredCandidate> &items)
{
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (kept > 0) {
            const ScoredCandidate &last = items[kept - 1];
            // The two integer tests come first and spare most string comparisons. A name repeated
            // with another score is kept.
            if (last.score == items[i].score && last.length == items[i].length
                && *last.name == *items[i].name)
                continue;
        }
        if (kept != i)
            items[kept] = std::move(items[i]);
        ++kept;
    }
    items.resize(kept);
}

CompletionItem completionItemOf(const ScoredCandidate &candidate)
{
    CompletionItem item;
    // The name and category pointers are followed without a test, so both must be set. The
    // initials come from whichever place the candidate keeps them.
    item.name = *candidate.name;
    item.initials = candidate.initialsText();
    item.score = candidate.score;
    item.category = *candidate.category;
    item.external = candidate.external;
    return item;
}

QString completionKindMarker(const QString &category, bool external)
{
    static const QMap<QString, QString> markers = {
        {QStringLiteral("函数"), QStringLiteral("◆ ")},
        {QStringLiteral("用户函数"), QStringLiteral("◆ ")},
        {QStringLiteral("属性"), QStringLiteral("● ")},
        {QStringLiteral("方法"), QStringLiteral("▸ ")},
        {QStringLiteral("事件"), QStringLiteral("⚡ ")},
        {QStringLiteral("关键字"), QStringLiteral("▶ ")},
        {QStringLiteral("类型"), QStringLiteral("■ ")},
        {QStringLiteral("变量"), QStringLiteral("○ ")},
        {QStringLiteral("组件"), QStringLiteral("□ ")},
        {QStringLiteral("代码片段"), QStringLiteral("✦ ")},
        {QStringLiteral("常量"), QStringLiteral("# ")},
    };
    const auto it = markers.constFind(category);
    if (it == markers.constEnd())
        return QString();
    // The test is on the marker, not the category, so both categories that share this marker
    // change to the external one.
    if (external && it.value() == QStringLiteral("◆ "))
        return QStringLiteral("⧉ ");
    return it.value();
}
