/*
 * Numbers distinct names from 0 upward and finds them again through an open-addressing hash table.
 * Each 64-bit slot packs the hash in its upper half and the number plus one in its lower half, so
 * that 0 can mean empty. Look-ups and additions share one linear probe, which needs a table whose
 * size is a power of two and which has a free slot to stop at.
 */
#include "semanticnames.h"

#include <QHash>

namespace Semantic {

quint32 NameIndex::hashOf(QStringView name)
{
    return quint32(qHash(name));
}

int NameIndex::probe(QStringView name, quint32 hash) const
{
    const size_t mask = table.size() - 1;
    size_t at = hash & mask;
    for (;;) {
        const quint64 slot = table[at];
        if (slot == 0)
            return int(at);
        if (quint32(slot >> 32) == hash) {
            const QStringView stored = views[size_t(quint32(slot) - 1)];
            // Names the lexer interned share their text: the same pointer needs no comparison.
            if (stored.size() == name.size() && (stored.data() == name.data() || stored == name))
                return int(at);
        }
        at = (at + 1) & mask;
    }
}

int NameIndex::find(QStringView name) const
{
    if (table.empty())
        return -1;
    const quint64 slot = table[size_t(probe(name, hashOf(name)))];
    return slot == 0 ? -1 : int(quint32(slot) - 1);
}

int NameIndex::add(const QString &text)
{
    // Growth comes before the probe, since a rehash moves the slots: with 64 slots, the 33rd name
    // gives 66 > 64 and doubles the table.
    if ((texts.size() + 1) * 2 > table.size())
        rehash(table.empty() ? 64 : table.size() * 2);
    const QStringView name(text);
    const quint32 hash = hashOf(name);
    quint64 &slot = table[size_t(probe(name, hash))];
    if (slot != 0)
        return int(quint32(slot) - 1);
    const int id = int(texts.size());
    slot = (quint64(hash) << 32) | quint64(id + 1);
    views.push_back(name);
    texts.push_back(&text);
    return id;
}

void NameIndex::reserve(int count)
{
    views.reserve(size_t(count));
    texts.reserve(size_t(count));
    size_t capacity = 64;
    while (capacity < size_t(count) * 2)
        capacity *= 2;
    if (capacity > table.size())
        rehash(capacity);
}

void NameIndex::rehash(size_t capacity)
{
    std::vector<quint64> old(capacity, 0);
    old.swap(table);
    const size_t mask = capacity - 1;
    // Stored names are distinct, so the first free slot will do without comparing texts.
    for (const quint64 slot : old) {
        if (slot == 0)
            continue;
        size_t at = quint32(slot >> 32) & mask;
        while (table[at] != 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
}

} // namespace Semantic
