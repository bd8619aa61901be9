#include "substringset.h"

#include <algorithm>

namespace ZQ {

namespace {

// Sorts one state's (unit << 32 | needle) keys. They come in ascending needle order, so a
// stable sort by unit alone gives the ascending order of the keys: for a large group, two
// counting passes over the unit's bytes (the second skipped when all share their high byte)
// instead of a comparison sort, which would grow with the logarithm of the group.
void sortKeys(quint64 *begin, quint64 *end, QVector<quint64> *scratch)
{
    const int n = int(end - begin);
    if (n < 64) {
        std::sort(begin, end);
        return;
    }
    scratch->resize(n);
    quint64 *other = scratch->data();
    int low[257] = {};
    int high[257] = {};
    for (const quint64 *k = begin; k != end; ++k) {
        ++low[((*k >> 32) & 0xFF) + 1];
        ++high[((*k >> 40) & 0xFF) + 1];
    }
    const bool oneHigh = high[((*begin >> 40) & 0xFF) + 1] == n;
    for (int b = 0; b < 256; ++b) {
        low[b + 1] += low[b];
        high[b + 1] += high[b];
    }
    for (const quint64 *k = begin; k != end; ++k)
        other[low[(*k >> 32) & 0xFF]++] = *k;
    if (oneHigh) {
        std::copy(other, other + n, begin);
        return;
    }
    for (const quint64 *k = other; k != other + n; ++k)
        begin[high[(*k >> 40) & 0xFF]++] = *k;
}

} // namespace

SubstringSet::SubstringSet(const QStringList &needles)
{
    const int count = needles.size();
    m_needleNext.fill(-1, count);

    // The needles' units side by side: each level of the trie reads the next unit of every
    // needle still alive, and reading it from one array in needle order touches far less
    // memory than reaching each string through the list.
    QVector<int> start(count + 1);
    for (int index = 0; index < count; ++index)
        start[index + 1] = start.at(index) + needles.at(index).size();
    QVector<ushort> units(start.at(count));
    for (int index = 0; index < count; ++index) {
        const QString &text = needles.at(index);
        std::copy(text.utf16(), text.utf16() + text.size(), units.data() + start.at(index));
    }

    // The trie, made one level at a time: the needles that reach a state are grouped by their
    // next unit, and each group becomes a child. States are thus numbered breadth first, the
    // children of a state consecutive and in ascending unit order, so the edge into state t is
    // edge t - 1 and a state's edges are a sorted range. Every step is a pass over the needles
    // still alive at that depth (the sort is over packed integers of one state's needles), and
    // nothing beyond the states and one level of needles is held: for many needles the memory
    // touched is most of the cost.
    QVector<int> items; // the needles of the current level, grouped by state
    QVector<int> groupStart; // where each state's group begins in items, and the end
    items.reserve(count);
    for (int index = 0; index < count; ++index) {
        if (!needles.at(index).isEmpty())
            items.append(index);
    }
    groupStart = {0, int(items.size())};
    m_needleHead = {-1};
    QVector<quint64> keyed; // (unit << 32) | needle, for one state
    QVector<quint64> scratch;
    QVector<int> nextItems;
    QVector<int> nextStart;
    for (int depth = 0, levelFirst = 0; groupStart.size() > 1; ++depth) {
        nextItems.clear();
        nextItems.reserve(items.size());
        nextStart.clear();
        const int groups = groupStart.size() - 1;
        for (int g = 0; g < groups; ++g) {
            const int state = levelFirst + g;
            m_edgeStart.append(m_edgeUnits.size());
            keyed.clear();
            for (int k = groupStart.at(g); k < groupStart.at(g + 1); ++k) {
                const int needle = items.at(k);
                if (start.at(needle + 1) - start.at(needle) == depth) {
                    m_needleNext[needle] = m_needleHead.at(state);
                    m_needleHead[state] = needle;
                } else {
                    keyed.append((quint64(units.at(start.at(needle) + depth)) << 32)
                                 | quint32(needle));
                }
            }
            sortKeys(keyed.begin(), keyed.end(), &scratch);
            for (int k = 0; k < keyed.size(); ++k) {
                const ushort u = ushort(keyed.at(k) >> 32);
                if (k == 0 || u != m_edgeUnits.last()) {
                    m_edgeUnits.append(u);
                    m_needleHead.append(-1);
                    nextStart.append(nextItems.size());
                }
                nextItems.append(int(quint32(keyed.at(k))));
            }
        }
        levelFirst += groups;
        nextStart.append(nextItems.size());
        items.swap(nextItems);
        groupStart.swap(nextStart);
    }
    const int states = m_needleHead.size();
    m_edgeStart.append(m_edgeUnits.size());
    items = QVector<int>();
    nextItems = QVector<int>();
    keyed = QVector<quint64>();
    scratch = QVector<quint64>();
    units = QVector<ushort>();
    start = QVector<int>();

    // The direct table pays off only for a root with many children; a small set (the fixed rules,
    // a few libraries) searches the root's edges like any other state's.
    if (m_edgeStart.at(1) > 64)
        m_rootTable.fill(-1, 0x10000);
    for (int e = m_edgeStart.at(0); m_rootTable.size() > 0 && e < m_edgeStart.at(1); ++e)
        m_rootTable[m_edgeUnits.at(e)] = e + 1;

    // Failure links: the longest proper suffix of a state that is also a state. In breadth-first
    // order every state's failure is known before its children need it.
    m_failure.fill(0, states);
    m_output.fill(-1, states);
    for (int s = 0; s < states; ++s) {
        for (int e = m_edgeStart.at(s); e < m_edgeStart.at(s + 1); ++e) {
            const int next = e + 1;
            int failure = 0;
            if (s != 0) {
                int fallback = m_failure.at(s);
                int target = child(fallback, m_edgeUnits.at(e));
                while (target < 0 && fallback != 0) {
                    fallback = m_failure.at(fallback);
                    target = child(fallback, m_edgeUnits.at(e));
                }
                failure = target < 0 ? 0 : target;
            }
            m_failure[next] = failure;
            m_output[next] = m_needleHead.at(failure) >= 0 ? failure : m_output.at(failure);
        }
    }
}

int SubstringSet::child(int state, ushort unit) const
{
    if (state == 0 && !m_rootTable.isEmpty())
        return m_rootTable.at(unit);
    const auto begin = m_edgeUnits.cbegin() + m_edgeStart.at(state);
    const auto end = m_edgeUnits.cbegin() + m_edgeStart.at(state + 1);
    const auto it = std::lower_bound(begin, end, unit);
    return it != end && *it == unit ? int(it - m_edgeUnits.cbegin()) + 1 : -1;
}

void SubstringSet::markFound(const QString &text, QVector<bool> *found) const
{
    if (found->size() < size())
        found->resize(size());
    if (m_failure.size() <= 1)
        return;
    // A state whose needles were reported needs no second visit along its output chain.
    QVector<bool> reported(m_failure.size(), false);
    int state = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        int next = child(state, u);
        while (next < 0 && state != 0) {
            state = m_failure.at(state);
            next = child(state, u);
        }
        state = next < 0 ? 0 : next;
        for (int s = m_needleHead.at(state) >= 0 ? state : m_output.at(state);
             s > 0 && !reported.at(s); s = m_output.at(s)) {
            reported[s] = true;
            for (int needle = m_needleHead.at(s); needle >= 0; needle = m_needleNext.at(needle))
                (*found)[needle] = true;
        }
    }
}

QVector<bool> SubstringSet::found(const QString &text) const
{
    QVector<bool> result(size(), false);
    markFound(text, &result);
    return result;
}

} // namespace ZQ
