#pragma once

// A hash index from texts to small values for the lexer and the parser: open addressing over a
// power-of-two array of buckets (a text's hash and the number of its entry), the entries in order
// of insertion. Clearing keeps the memory, so a table that is filled again on every parse of a
// build allocates nothing once it has grown; a look-up reads one slot line and, on a hash match,
// the text. A node per entry, as QHash keeps, cost a heap block per insertion and a cache miss
// per probe, and Qt 5 hashes strings linearly, so names made to collide for one seed collide
// for every seed.

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace TextHash {

// Drawn once per process (from QHash's seed, so that QT_HASH_SEED makes runs repeatable).
inline std::uint64_t seed()
{
    static const std::uint64_t value
        = (std::uint64_t(uint(qGlobalQHashSeed())) * 0x9E3779B97F4A7C15ull) ^ 0xCBF29CE484222325ull;
    return value;
}

// FNV-1a in 64 bits from the process seed, with a final mix: a source of names made to collide
// under a fixed hash must not turn look-ups into long probes.
inline std::uint32_t of(const QChar *text, int size)
{
    std::uint64_t h = seed() ^ std::uint64_t(size);
    for (int i = 0; i < size; ++i)
        h = (h ^ text[i].unicode()) * 0x100000001B3ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return std::uint32_t(h);
}

inline std::uint32_t of(const QString &text)
{
    return of(text.constData(), text.size());
}

// Names are a few units long: a loop beats a call of memcmp.
inline bool sameUnits(const QChar *a, const QChar *b, int size)
{
    for (int i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

inline bool same(const QString &a, const QString &b)
{
    return a.size() == b.size()
        && (a.constData() == b.constData() || sameUnits(a.constData(), b.constData(), a.size()));
}

} // namespace TextHash

template<typename Value> class TextIndex
{
public:
    // The value of a key, or null when the key is absent (or was removed).
    const Value *find(const QString &key) const
    {
        const std::uint32_t at = lookup(key, TextHash::of(key));
        return at ? &entries[at - 1].value : nullptr;
    }
    Value *find(const QString &key)
    {
        const std::uint32_t at = lookup(key, TextHash::of(key));
        return at ? &entries[at - 1].value : nullptr;
    }
    bool contains(const QString &key) const { return find(key) != nullptr; }
    Value value(const QString &key, const Value &absent = Value()) const
    {
        const Value *hit = find(key);
        return hit ? *hit : absent;
    }

    // Adds the key or overwrites its value.
    void insert(const QString &key, const Value &value)
    {
        const std::uint32_t hash = TextHash::of(key);
        std::uint32_t i = slotOf(hash);
        for (;; i = (i + 1) & mask) {
            const Slot slot = buckets[i];
            if (slot.entry == 0)
                break;
            Entry &known = entries[slot.entry - 1];
            if (slot.hash == hash && TextHash::same(known.key, key)) {
                known.value = value;
                if (!known.live) {
                    known.live = true;
                    ++liveCount;
                }
                return;
            }
        }
        append(key, value, hash, i);
    }

    // For a table of texts met before (the lexer's names): the stored key equal to `key`,
    // whose hash is `hash` (TextHash::of), or null when absent.
    const QString *storedKey(QStringView key, std::uint32_t hash) const
    {
        const std::uint32_t at = lookup(key, hash);
        return at ? &entries[at - 1].key : nullptr;
    }
    // Adds a key known to be absent, whose hash is `hash`, and returns the stored key.
    const QString &insertNew(const QString &key, std::uint32_t hash, const Value &value = Value())
    {
        std::uint32_t i = slotOf(hash);
        while (buckets[i].entry != 0)
            i = (i + 1) & mask;
        append(key, value, hash, i);
        return entries.back().key;
    }

    // The key stays in the table, marked absent, so that the probes through its slot still
    // find what lies beyond it.
    void remove(const QString &key)
    {
        const std::uint32_t at = lookup(key, TextHash::of(key));
        if (!at)
            return;
        Entry &entry = entries[at - 1];
        entry.live = false;
        entry.value = Value();
        --liveCount;
    }

    // Empties the table and keeps its memory, unless it holds far fewer entries than it has
    // room for (one large fill must not keep its memory for every later small one).
    void clear()
    {
        if (entries.empty())
            return;
        if (buckets.size() > 1024 && entries.size() * 8 < buckets.size()) {
            std::vector<Entry>().swap(entries);
            buckets.assign(16, Slot());
            mask = 15;
            shift = 28;
        } else {
            entries.clear();
            std::fill(buckets.begin(), buckets.end(), Slot());
        }
        liveCount = 0;
    }

    void reserve(int count)
    {
        std::size_t wanted = buckets.size();
        while (std::size_t(count) * 2 > wanted)
            wanted *= 2;
        if (wanted != buckets.size())
            grow(wanted);
        entries.reserve(std::size_t(count));
    }

    int size() const { return liveCount; }

private:
    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0; // entry number + 1; 0 marks an empty slot
    };
    struct Entry
    {
        QString key;
        Value value;
        bool live;
    };

    // The top bits of the product are the well mixed ones: take as many as the mask needs.
    std::uint32_t slotOf(std::uint32_t hash) const { return (hash * 2654435761u) >> shift; }

    std::uint32_t lookup(QStringView key, std::uint32_t hash) const
    {
        const int size = int(key.size());
        for (std::uint32_t i = slotOf(hash);; i = (i + 1) & mask) {
            const Slot slot = buckets[i];
            if (slot.entry == 0)
                return 0;
            if (slot.hash != hash)
                continue;
            const Entry &known = entries[slot.entry - 1];
            if (known.key.size() == size
                && (known.key.constData() == key.data()
                    || TextHash::sameUnits(known.key.constData(), key.data(), size)))
                return known.live ? slot.entry : 0;
        }
    }

    // Adds the entry in the empty slot `i` of its probe chain.
    void append(const QString &key, const Value &value, std::uint32_t hash, std::uint32_t i)
    {
        entries.push_back(Entry {key, value, true});
        ++liveCount;
        if (entries.size() * 2 > buckets.size()) {
            grow(buckets.size() * 2);
            place(hash, std::uint32_t(entries.size()));
        } else {
            buckets[i] = Slot {hash, std::uint32_t(entries.size())};
        }
    }

    void place(std::uint32_t hash, std::uint32_t entry)
    {
        std::uint32_t i = slotOf(hash);
        while (buckets[i].entry != 0)
            i = (i + 1) & mask;
        buckets[i] = Slot {hash, entry};
    }

    // The entries already placed move with the hashes their buckets keep.
    void grow(std::size_t size)
    {
        const std::vector<Slot> old = std::move(buckets);
        buckets.assign(size, Slot());
        mask = std::uint32_t(size - 1);
        int bits = 0;
        while ((std::size_t(1) << bits) < size)
            ++bits;
        shift = 32 - bits;
        for (const Slot &slot : old) {
            if (slot.entry != 0)
                place(slot.hash, slot.entry);
        }
    }

    std::vector<Slot> buckets = std::vector<Slot>(16);
    std::uint32_t mask = 15;
    int shift = 28; // 32 - log2(buckets)
    std::vector<Entry> entries;
    int liveCount = 0;
};
