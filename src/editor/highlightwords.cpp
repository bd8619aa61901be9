/*
 * Finds the listed names in a line by walking its positions once and trying only the lengths that
 * a name beginning with that character can have. update() must run before find(): it rebuilds the
 * tables when a list has changed, and find() only reads them. Names that the length sets cannot
 * serve go to m_alone and are searched one by one, so the hits of a list need not come in order of
 * position.
 */
#include "highlightwords.h"

#include "syntaxhighlighter.h"

namespace {

constexpr int maxIndexedLength = 64; // one bit per length in a quint64

bool atWordStartList(int list)
{
    return list < HighlightWordIndex::Constants;
}

// Whether a second occurrence of the name may begin inside a first one (for a name searched at
// word starts only: right after a character that is no word character, as 1.1 does in 1.1.1).
bool overlapsItself(const QString &name, bool atWordStarts)
{
    // With 1.1 at word starts, shift 1 is skipped because the 1 before it is a word character;
    // shift 2 follows the point, and the tail 1 equals the head 1, so the name overlaps itself.
    for (int shift = 1; shift < name.size(); ++shift) {
        if (atWordStarts && isHighlighterWordChar(name.at(shift - 1)))
            continue;
        if (name.midRef(shift) == name.leftRef(name.size() - shift))
            return true;
    }
    return false;
}

int highestBit(quint64 bits)
{
    // The bits must not be zero, for which the builtin has no defined result; 0b101 has 61 leading
    // zeros and gives 2.
    return 63 - __builtin_clzll(bits);
}

} // namespace

void HighlightWordIndex::update(const Lists &lists)
{
    bool same = m_built;
    // Compares storage, not contents: the copies kept in m_lists make an edited list detach, so an
    // edit shows as other storage.
    for (int i = 0; same && i < ListCount; ++i)
        same = m_lists[size_t(i)].isSharedWith(*lists[size_t(i)]);
    if (!same)
        build(lists);
}

void HighlightWordIndex::build(const Lists &lists)
{
    m_built = true;
    m_names.clear();
    m_slots.assign(0x10000, 0);
    m_lengths.assign(1, Lengths());
    for (int list = 0; list < ListCount; ++list) {
        const QStringList &names = *lists[size_t(list)];
        m_lists[size_t(list)] = names;
        m_alone[size_t(list)].clear();
        const bool wordStarts = atWordStartList(list);
        for (const QString &name : names) {
            if (name.isEmpty())
                continue;
            // Control kinds are matched longest first at each position, never one after the
            // other: overlapping occurrences need no search of their own.
            if (name.size() > maxIndexedLength
                || (list != ControlTypes && overlapsItself(name, wordStarts))) {
                // A repeated name would be searched twice and report its hits twice; in the index
                // a repeat only sets the same bit again.
                if (!m_alone[size_t(list)].contains(name))
                    m_alone[size_t(list)].append(name);
                continue;
            }
            int *lists = m_names.find(name);
            if (lists)
                *lists |= 1 << list;
            else
                m_names.insert(name, 1 << list);
            quint16 &slot = m_slots[name.at(0).unicode()];
            if (slot == 0) {
                slot = quint16(m_lengths.size());
                m_lengths.emplace_back();
            }
            Lengths &lengths = m_lengths[slot];
            (wordStarts ? lengths.atWordStarts : lengths.anywhere) |= quint64(1)
                << (name.size() - 1);
        }
    }
}

void HighlightWordIndex::find(const QString &text, Hits &hits) const
{
    for (QVector<Hit> &list : hits)
        list.clear();
    const int length = text.size();
    const QChar *units = text.constData();
    const auto atWordStart
        = [&](int at) { return at == 0 || !isHighlighterWordChar(units[at - 1]); };
    constexpr int anywhereLists = (1 << Constants) | (1 << ControlTypes);
    const QStringList &longControlTypes = m_alone[ControlTypes];

    for (int at = 0; at < length; ++at) {
        bool controlTypeFound = false;
        // Control kinds too long for the index come first, since a match here must keep the
        // shorter ones at this position out.
        for (const QString &name : longControlTypes) {
            if (text.midRef(at, name.size()) == name) {
                hits[ControlTypes].append({at, name.size()});
                controlTypeFound = true;
                break;
            }
        }
        const quint16 slot = m_slots.empty() ? 0 : m_slots[units[at].unicode()];
        if (slot == 0)
            continue;
        const Lengths &lengths = m_lengths[slot];
        const bool wordStart = atWordStart(at);
        quint64 candidates = lengths.anywhere | (wordStart ? lengths.atWordStarts : 0);
        const int room = length - at;
        // Drops lengths that run past the end: with 3 units left the mask is 7, which keeps
        // lengths 1 to 3. From 64 on every length fits, and a shift by 64 would be undefined.
        if (room < maxIndexedLength)
            candidates &= (quint64(1) << room) - 1;
        // Longest first: the first control kind found at a position is the one matched there.
        while (candidates) {
            const int bit = highestBit(candidates);
            candidates &= ~(quint64(1) << bit);
            const int size = bit + 1;
            const QStringView key(units + at, size);
            const QString *stored = m_names.storedKey(key, TextHash::of(units + at, size));
            if (!stored)
                continue;
            int lists = *m_names.find(*stored);
            // A length from the anywhere set may still lead to a name listed only as a keyword;
            // inside a word its bits are cleared here and it gives no hit.
            if (!wordStart)
                lists &= anywhereLists;
            for (int list = 0; list < ListCount; ++list) {
                if (!(lists & (1 << list)))
                    continue;
                if (list == ControlTypes) {
                    if (controlTypeFound)
                        continue;
                    controlTypeFound = true;
                }
                hits[size_t(list)].append({at, size});
            }
        }
    }

    for (int list = 0; list < ControlTypes; ++list) {
        for (const QString &name : m_alone[size_t(list)]) {
            // Goes on after the whole occurrence: 1.1 in 1.1.1 is found at 0 and not at 2. Empty
            // names were left out by build(), so every round moves ahead.
            for (int at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + name.size())) {
                if (!atWordStartList(list) || atWordStart(at))
                    hits[size_t(list)].append({at, name.size()});
            }
        }
    }
}
