#pragma once

// The names of one check run, each numbered once, in the order it is first added, with what the
// run knows of it. A name is found again by one probe of a flat table that holds its hash and
// number side by side, and its entry (text and facts) is one record: no allocation per name, and
// a look-up touches one slot of that table and one entry. Qt's node tables cost a scattered node
// per name, which in a program of 200,000 names no longer fits the caches and made every look-up
// slower as the program grew.

#include <QString>
#include <QStringView>
#include <QtAlgorithms>

#include "largememory.h"
#include "textindex.h"

#include <cstring>
#include <memory>
#include <new>

#include <type_traits>
#include <vector>

namespace Semantic {

template<typename Facts> class NameIndex
{
public:
    // The number of `name`, or -1 when it was never added.
    int find(QStringView name) const { return find(name, hashOf(name)); }
    // find with the name's hashOf computed already.
    int find(QStringView name, quint32 hash) const
    {
        if (table.empty())
            return -1;
        const quint64 slot = table[probe(name, hash)];
        return slot == 0 ? -1 : int(quint32(slot) - 1);
    }
    // The number of `text`, added with default facts when new. The index refers to `text` and
    // never copies it: the string must stay alive and unchanged as long as the index is used.
    int add(const QString &text) { return add(text, hashOf(text)); }
    // add with the name's hashOf computed already.
    int add(const QString &text, quint32 hash)
    {
        if ((count + 1) * 2 > table.size())
            rehash(table.empty() ? 64 : table.size() * 2);
        const QStringView name(text);
        quint64 &slot = table[probe(name, hash)];
        if (slot != 0)
            return int(quint32(slot) - 1);
        const int id = int(count);
        slot = (quint64(hash) << 32) | quint64(id + 1);
        if (count == (firstBlock << blocks.size()) - firstBlock) {
            // Raw memory, each entry made as it is added: the pages of a large block are
            // touched only as far as names fill it.
            const size_t entries = firstBlock << blocks.size();
            blocks.push_back(allocateLarge(entries * sizeof(Entry)));
        }
        new (&entry(id)) Entry {name, &text, Facts()};
        ++count;
        return id;
    }
    // add for the texts `textOf(0)` .. `textOf(count - 1)` in order, passing over empty ones;
    // calls `added(i, number)` for the i-th, with -1 for an empty one. A large program's texts
    // and table slots lie all over memory: each is read a few names ahead, `ahead(i)` first
    // (where the caller starts reading what holds the i-th QString), then the text, then the
    // slot for its hash, so that the waits for memory overlap instead of following one another.
    // A text met again by its very characters (the lexer gives every occurrence of a name the
    // same ones) takes the number it had, from a small table of the texts met last, without
    // hashing it or probing the index.
    template<typename TextOf, typename Added, typename Ahead>
    void addAll(size_t count, TextOf &&textOf, Added &&added, Ahead &&ahead)
    {
        constexpr size_t holderAhead = 48;
        constexpr size_t textAhead = 28;
        constexpr size_t slotAhead = 12;
        constexpr size_t ring = 16; // hashes from slotAhead names ahead until their add
        quint32 hashes[ring];
        bool hashed[ring];
        struct Recent
        {
            const QChar *data;
            int size;
            int id;
        };
        constexpr size_t recentSlots = 1024;
        std::unique_ptr<Recent[]> recent(new Recent[recentSlots]());
        const auto recentOf = [&](const QString &text) -> Recent & {
            const quintptr at = quintptr(text.constData());
            return recent[((at >> 3) ^ (at >> 13)) & (recentSlots - 1)];
        };
        const auto isRecent = [&](const QString &text) {
            const Recent &r = recentOf(text);
            return r.data == text.constData() && r.size == text.size();
        };
        // Reads ahead where a text's header lies (its first characters share the line or follow
        // it). The characters' address would itself be read from the header, a wait for memory:
        // the header's address is the QString's one pointer.
        const auto prefetchText = [&](size_t i) {
            const char *header
                = reinterpret_cast<const char *>(const_cast<QString *>(textOf(i))->data_ptr());
            __builtin_prefetch(header);
        };
        const auto hashAhead = [&](size_t i) {
            const QString &text = *textOf(i);
            hashed[i % ring] = !text.isEmpty() && !isRecent(text);
            if (hashed[i % ring]) {
                hashes[i % ring] = hashOf(text);
                prefetch(hashes[i % ring]);
            }
        };
        for (size_t i = 0; i < count && i < holderAhead; ++i)
            ahead(i);
        for (size_t i = 0; i < count && i < textAhead; ++i)
            prefetchText(i);
        for (size_t i = 0; i < count && i < slotAhead; ++i)
            hashAhead(i);
        for (size_t i = 0; i < count; ++i) {
            if (i + holderAhead < count)
                ahead(i + holderAhead);
            if (i + textAhead < count)
                prefetchText(i + textAhead);
            if (i + slotAhead < count)
                hashAhead(i + slotAhead);
            const QString &text = *textOf(i);
            if (text.isEmpty()) {
                added(i, -1);
                continue;
            }
            Recent &r = recentOf(text);
            if (r.data != text.constData() || r.size != text.size()) {
                // A slot read ahead of a growth of the table was read in vain, nothing worse.
                const quint32 hash = hashed[i % ring] ? hashes[i % ring] : hashOf(text);
                r = {text.constData(), text.size(), add(text, hash)};
            }
            added(i, r.id);
        }
    }
    // Starts reading the table slot where a name of this hash is probed for: a caller that
    // knows the names it will add soon hides the wait for memory of a large table.
    void prefetch(quint32 hash) const
    {
        if (!table.empty())
            __builtin_prefetch(table.begin() + (hash & (table.size() - 1)));
    }
    // The lexer's seeded hash: Qt 5's hash of strings is linear, so a project of names made to
    // collide for one seed would collide for every seed and turn each probe into a long one.
    static quint32 hashOf(QStringView name) { return TextHash::of(name.data(), int(name.size())); }
    int size() const { return int(count); }
    const QString &text(int id) const { return *entry(id).text; }
    // The characters of text(id), read from the entry without going through the QString.
    QStringView view(int id) const { return entry(id).view; }
    Facts &facts(int id) { return entry(id).facts; }
    const Facts &facts(int id) const { return entry(id).facts; }
    // Room for `names` names without growing the table.
    void reserve(int names)
    {
        size_t capacity = 64;
        while (capacity < size_t(names) * 2)
            capacity *= 2;
        if (capacity > table.size())
            rehash(capacity);
    }

private:
    struct Entry
    {
        QStringView view; // compared on a probe, without going through the QString
        const QString *text = nullptr;
        Facts facts;
    };
    // Entries live in blocks that never move, each twice the size of the one before: a few
    // allocations per run, and growing copies nothing.
    static constexpr size_t firstBlock = 1024;
    static size_t blockOf(size_t id)
    {
        return size_t(31 - qCountLeadingZeroBits(quint32(id / firstBlock + 1)));
    }
    Entry &entry(int id)
    {
        const size_t block = blockOf(size_t(id));
        return static_cast<Entry *>(
            blocks[block].data())[size_t(id) - firstBlock * ((size_t(1) << block) - 1)];
    }
    const Entry &entry(int id) const
    {
        const size_t block = blockOf(size_t(id));
        return static_cast<const Entry *>(
            blocks[block].data())[size_t(id) - firstBlock * ((size_t(1) << block) - 1)];
    }

    // The slot of `name`, or the empty slot where it would go.
    size_t probe(QStringView name, quint32 hash) const
    {
        const size_t mask = table.size() - 1;
        size_t at = hash & mask;
        for (;;) {
            const quint64 slot = table[at];
            if (slot == 0)
                return at;
            if (quint32(slot >> 32) == hash) {
                const QStringView stored = entry(int(quint32(slot) - 1)).view;
                // Names the lexer interned share their text: the same pointer needs no
                // comparison.
                if (stored.size() == name.size()
                    && (stored.data() == name.data() || stored == name))
                    return at;
            }
            at = (at + 1) & mask;
        }
    }

    void rehash(size_t capacity)
    {
        SlotTable old(capacity);
        old.swap(table);
        const size_t mask = capacity - 1;
        for (const quint64 slot : old) {
            if (slot == 0)
                continue;
            size_t at = quint32(slot >> 32) & mask;
            while (table[at] != 0)
                at = (at + 1) & mask;
            table[at] = slot;
        }
    }

    // Memory for the table or a block of entries. A large program's table and entries span
    // megabytes that the look-ups reach all over: from the size of a huge page on, they ask for
    // huge pages, so that a look-up does not also miss the address translation caches (200,000
    // names: about a tenth less per name). The thread keeps them for its next run's index.
    static ZQPlatform::LargeBlock allocateLarge(size_t bytes)
    {
        ZQPlatform::LargeBlock block(bytes);
        if (!block.data())
            throw std::bad_alloc();
        return block;
    }
    // The slots, zeroed.
    class SlotTable
    {
    public:
        SlotTable() = default;
        explicit SlotTable(size_t count)
            : count(count)
            , cells(allocateLarge(count * sizeof(quint64)))
        {
            std::memset(cells.data(), 0, count * sizeof(quint64));
        }
        bool empty() const { return count == 0; }
        size_t size() const { return count; }
        quint64 &operator[](size_t i) { return begin()[i]; }
        quint64 operator[](size_t i) const { return begin()[i]; }
        void swap(SlotTable &other)
        {
            std::swap(count, other.count);
            cells.swap(other.cells);
        }
        quint64 *begin() { return static_cast<quint64 *>(cells.data()); }
        const quint64 *begin() const { return static_cast<const quint64 *>(cells.data()); }
        const quint64 *end() const { return begin() + count; }

    private:
        size_t count = 0;
        ZQPlatform::LargeBlock cells;
    };
    // (hash << 32) | (number + 1), 0 for an empty slot; linear probing, at most half full.
    SlotTable table;
    static_assert(std::is_trivially_destructible<Entry>::value,
                  "entries are released with their blocks, never destroyed one by one");
    std::vector<ZQPlatform::LargeBlock> blocks;
    size_t count = 0;
};

} // namespace Semantic
