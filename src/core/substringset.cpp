#include "substringset.h"

#include <QVarLengthArray>

#include <algorithm>
#include <numeric>

namespace ZQ {

SubstringSet::SubstringSet(const QStringList &needles)
{
    const int count = needles.size();
    m_needleNext.fill(-1, count);

    // The trie, with a flat open-addressing table from (state, unit) to the child state while
    // it is built.
    qint64 totalUnits = 0;
    for (const QString &needle : needles)
        totalUnits += needle.size();
    int capacity = 16;
    while (capacity < 2 * totalUnits + 2)
        capacity *= 2;
    QVector<quint64> keys(capacity, ~quint64(0));
    QVector<int> values(capacity);
    const auto slotOf = [&keys, capacity](quint64 key) {
        quint64 h = key * 0x9E3779B97F4A7C15ULL;
        int slot = int(h >> 40) & (capacity - 1);
        while (keys.at(slot) != key && keys.at(slot) != ~quint64(0))
            slot = (slot + 1) & (capacity - 1);
        return slot;
    };
    QVector<int> parent {-1};
    QVector<ushort> unit {0};
    QVector<int> head {-1};
    parent.reserve(int(totalUnits) + 1);
    unit.reserve(int(totalUnits) + 1);
    head.reserve(int(totalUnits) + 1);
    for (int index = 0; index < count; ++index) {
        const QString &needle = needles.at(index);
        if (needle.isEmpty())
            continue;
        int state = 0;
        for (const QChar c : needle) {
            const quint64 key = (quint64(quint32(state)) << 16) | c.unicode();
            const int slot = slotOf(key);
            if (keys.at(slot) == key) {
                state = values.at(slot);
                continue;
            }
            keys[slot] = key;
            values[slot] = parent.size();
            parent.append(state);
            unit.append(c.unicode());
            head.append(-1);
            state = parent.size() - 1;
        }
        m_needleNext[index] = head.at(state);
        head[state] = index;
    }
    keys = QVector<quint64>();
    values = QVector<int>();

    // Renumber breadth first and lay the edges out per state, sorted by unit for the look-up.
    const int states = parent.size();
    QVector<int> depth(states, 0);
    for (int s = 1; s < states; ++s)
        depth[s] = depth.at(parent.at(s)) + 1;
    int deepest = 0;
    for (int d : qAsConst(depth))
        deepest = qMax(deepest, d);
    QVector<int> levelStart(deepest + 2, 0);
    for (int d : qAsConst(depth))
        ++levelStart[d + 1];
    for (int d = 0; d <= deepest; ++d)
        levelStart[d + 1] += levelStart.at(d);
    QVector<int> byLevel(states);
    for (int s = 0; s < states; ++s)
        byLevel[levelStart[depth.at(s)]++] = s;
    QVector<int> rank(states);
    for (int i = 0; i < states; ++i)
        rank[byLevel.at(i)] = i;
    m_edgeStart.fill(0, states + 1);
    for (int s = 1; s < states; ++s)
        ++m_edgeStart[rank.at(parent.at(s)) + 1];
    for (int s = 0; s < states; ++s)
        m_edgeStart[s + 1] += m_edgeStart.at(s);
    m_edgeUnits.resize(states - 1);
    m_edgeTargets.resize(states - 1);
    QVector<int> fill = m_edgeStart;
    m_needleHead.fill(-1, states);
    for (int i = 0; i < states; ++i) {
        const int s = byLevel.at(i);
        m_needleHead[i] = head.at(s);
        if (s == 0)
            continue;
        const int slot = fill[rank.at(parent.at(s))]++;
        m_edgeUnits[slot] = unit.at(s);
        m_edgeTargets[slot] = i;
    }
    for (int s = 0; s < states; ++s) {
        const int begin = m_edgeStart.at(s);
        const int end = m_edgeStart.at(s + 1);
        if (end - begin < 2)
            continue;
        QVarLengthArray<QPair<ushort, int>, 16> edges;
        for (int e = begin; e < end; ++e)
            edges.append(qMakePair(m_edgeUnits.at(e), m_edgeTargets.at(e)));
        std::sort(edges.begin(), edges.end());
        for (int e = begin; e < end; ++e) {
            m_edgeUnits[e] = edges.at(e - begin).first;
            m_edgeTargets[e] = edges.at(e - begin).second;
        }
    }
    // The direct table pays off only for a root with many children; a small set (the fixed rules,
    // a few libraries) searches the root's edges like any other state's.
    if (m_edgeStart.at(1) > 64)
        m_rootTable.fill(-1, 0x10000);
    for (int e = m_edgeStart.at(0); m_rootTable.size() > 0 && e < m_edgeStart.at(1); ++e)
        m_rootTable[m_edgeUnits.at(e)] = m_edgeTargets.at(e);

    // Failure links: the longest proper suffix of a state that is also a state. In breadth-first
    // order every state's failure is known before its children need it.
    m_failure.fill(0, states);
    m_output.fill(-1, states);
    for (int s = 0; s < states; ++s) {
        for (int e = m_edgeStart.at(s); e < m_edgeStart.at(s + 1); ++e) {
            const int next = m_edgeTargets.at(e);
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
    return it != end && *it == unit ? m_edgeTargets.at(int(it - m_edgeUnits.cbegin())) : -1;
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
