#pragma once

// Memory of the syntax tree: the arena a parse takes its nodes from, and the containers of a
// node's children and attributes. A large parse makes hundreds of thousands of nodes; with Qt's
// containers every node's child list and attribute map were heap blocks of their own (a map one
// per entry besides), and freeing a large tree made the C library merge its small free blocks
// again and again, so that freeing grew faster than the tree. These containers keep their
// elements in the arena of the node they belong to when that node comes from a parse, and on the
// heap otherwise. They offer the part of QList's and QMap's interface that readers of the tree
// use, in the same order and with the same results, and convert to and from QList and QMap.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace SyntaxTreeStorage {

// malloc, throwing std::bad_alloc when it fails.
void *allocateHeapElements(std::size_t bytes);

// Bump allocation in large blocks, all given back together when the arena goes. Nodes, all of
// one size, lie one after another in blocks of their own, so that freeing a whole tree can visit
// them in memory order instead of chasing child pointers; container elements take the other
// blocks. Blocks start on a cache line, so that a node slot of 64 bytes is one line. Not shared
// between threads: a parse and its tree are used by one thread at a time.
class Arena
{
public:
    Arena() = default;
    ~Arena();
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;

    // `size` bytes aligned to 8.
    void *allocate(std::size_t size)
    {
        size = (size + 7) & ~std::size_t(7);
        if (size > left)
            return allocateInNewBlock(size);
        void *memory = next;
        next += size;
        left -= size;
        return memory;
    }

    // Grows the block at `memory` of `oldSize` bytes to `newSize` bytes in place when it is the
    // last one handed out and the current block has room; false otherwise.
    bool growInPlace(void *memory, std::size_t oldSize, std::size_t newSize)
    {
        oldSize = (oldSize + 7) & ~std::size_t(7);
        newSize = (newSize + 7) & ~std::size_t(7);
        if (static_cast<char *>(memory) + oldSize != next || newSize - oldSize > left)
            return false;
        next += newSize - oldSize;
        left -= newSize - oldSize;
        return true;
    }

    // Memory for one node slot of `size` bytes (aligned to 8), or null for a size other than
    // the one the first node fixed (the caller then takes heap memory).
    void *allocateNode(std::size_t size)
    {
        size = (size + 7) & ~std::size_t(7);
        if (size == nodeSize && nodeSlotsLeft > 0) {
            void *memory = nextNode;
            nextNode += nodeSize;
            --nodeSlotsLeft;
            return memory;
        }
        return allocateNodeInNewBlock(size);
    }

    // Every node slot handed out, in the order of allocation.
    template<typename Visit> void forEachNode(Visit visit) const
    {
        for (std::size_t b = 0; b < nodeBlocks.size(); ++b) {
            char *slot = static_cast<char *>(nodeBlocks[b].memory);
            const std::size_t slotCount = nodeBlocks[b].size / nodeSize;
            const std::size_t used
                = b + 1 < nodeBlocks.size() ? slotCount : slotCount - nodeSlotsLeft;
            for (std::size_t i = 0; i < used; ++i, slot += nodeSize)
                visit(static_cast<void *>(slot));
        }
    }

    // While the tree of this arena is being freed, its nodes are left to that release: a walk
    // that frees nodes hung into the tree from elsewhere passes over them.
    void startRelease() { releasing = true; }
    bool isReleasing() const { return releasing; }

    // The arena that nodes made on this thread come from while a parse runs, else null.
    static inline thread_local Arena *current = nullptr;

private:
    struct Block
    {
        void *memory;
        std::size_t size;
    };
    Block takeBlock();
    void *allocateInNewBlock(std::size_t size);
    void *allocateNodeInNewBlock(std::size_t size);

    std::vector<Block> blocks;
    std::vector<Block> nodeBlocks;
    std::vector<void *> ownMemory; // requests too large for a block, each alone
    std::size_t heldBytes = 0;
    char *next = nullptr;
    std::size_t left = 0;
    char *nextNode = nullptr;
    std::size_t nodeSize = 0;
    std::size_t nodeSlotsLeft = 0;
    bool releasing = false;
};

// Element storage of one container. A container of a node made by a parse takes its elements
// from that parse's arena while the parse runs (never given back alone); every other request,
// and every request once the parse has finished, goes to the heap, and `onHeap` says so.
inline void *allocateElements(bool ofArenaNode, std::size_t bytes, bool &onHeap)
{
    Arena *arena = ofArenaNode ? Arena::current : nullptr;
    onHeap = arena == nullptr;
    return arena ? arena->allocate(bytes) : allocateHeapElements(bytes);
}
// Grows element storage of the running parse's arena in place, where it is the arena's last
// allocation (a node's attributes set one after another); false when the storage must move.
inline bool growElementsInPlace(bool ofArenaNode, bool onHeap, void *memory, std::size_t oldBytes,
                                std::size_t newBytes)
{
    Arena *arena = ofArenaNode && !onHeap ? Arena::current : nullptr;
    return arena && memory && arena->growInPlace(memory, oldBytes, newBytes);
}
inline void releaseElements(bool onHeap, void *memory)
{
    if (onHeap)
        std::free(memory);
}

// The child list of a node: pointers in one array. Sixteen bytes: the array, the size, and the
// capacity with three marks beside it.
template<typename T> class NodeList
{
public:
    using value_type = T *;
    using pointer = T **;
    using reference = T *&;
    using const_reference = T *const &;
    using iterator = T *const *;
    using const_iterator = T *const *;
    using size_type = int;
    using difference_type = std::ptrdiff_t;

    NodeList()
        : m_capacity(0)
        , m_onHeap(false)
        , m_ofArenaNode(false)
        , m_addedOutsideParse(false)
    {
    }
    // The list of a node made by a parse (`arenaOfNode` not null), see allocateElements.
    explicit NodeList(Arena *arenaOfNode)
        : NodeList()
    {
        m_ofArenaNode = arenaOfNode != nullptr;
    }
    // Copies live on the heap, whatever the original's storage.
    NodeList(const NodeList &other)
        : NodeList()
    {
        assign(other.cbegin(), other.m_size);
    }
    NodeList(const QList<T *> &list)
        : NodeList()
    {
        assign(list);
    }
    NodeList(std::initializer_list<T *> list)
        : NodeList()
    {
        assign(list.begin(), int(list.size()));
    }
    ~NodeList() { releaseElements(m_onHeap, m_data); } // never on the heap when inline

    NodeList &operator=(const NodeList &other)
    {
        if (this != &other)
            assign(other.cbegin(), other.m_size);
        return *this;
    }
    NodeList &operator=(const QList<T *> &list)
    {
        assign(list);
        return *this;
    }
    NodeList &operator=(std::initializer_list<T *> list)
    {
        assign(list.begin(), int(list.size()));
        return *this;
    }
    operator QList<T *>() const { return toList(); }
    QList<T *> toList() const { return mid(0); }

    int size() const { return m_size; }
    int count() const { return m_size; }
    int length() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }

    T *at(int i) const
    {
        Q_ASSERT_X(i >= 0 && i < m_size, "NodeList::at", "index out of range");
        return items()[i];
    }
    T *operator[](int i) const { return at(i); }
    T *&operator[](int i)
    {
        noteAdding();
        Q_ASSERT_X(i >= 0 && i < m_size, "NodeList::operator[]", "index out of range");
        return items()[i];
    }
    T *value(int i, T *defaultValue = nullptr) const
    {
        return i >= 0 && i < m_size ? items()[i] : defaultValue;
    }
    T *first() const { return at(0); }
    T *last() const { return at(m_size - 1); }
    T *constFirst() const { return at(0); }
    T *constLast() const { return at(m_size - 1); }
    T *front() const { return at(0); }
    T *back() const { return at(m_size - 1); }

    // Read-only iteration also on a non-const list: a node is put in through the functions
    // below, never through an iterator.
    const_iterator begin() const { return items(); }
    const_iterator end() const { return items() + m_size; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using reverse_iterator = const_reverse_iterator;
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const { return rbegin(); }
    const_reverse_iterator crend() const { return rend(); }

    void append(T *node)
    {
        noteAdding();
        if (m_size == int(m_capacity))
            grow(m_size + 1);
        items()[m_size++] = node;
    }
    void append(const QList<T *> &list)
    {
        noteAdding();
        // Grown like one append at a time: reserving the exact size made a list that is
        // appended short lists again and again (a program's top-level declarations) reallocate
        // every time, and the arena keeps each old array: 2 GB for 20,000 globals.
        if (m_size + list.size() > int(m_capacity))
            grow(m_size + list.size());
        for (T *node : list)
            items()[m_size++] = node;
    }
    void push_back(T *node) { append(node); }
    void prepend(T *node) { insert(0, node); }
    void insert(int i, T *node)
    {
        Q_ASSERT_X(i >= 0 && i <= m_size, "NodeList::insert", "index out of range");
        noteAdding();
        if (m_size == int(m_capacity))
            grow(m_size + 1);
        for (int k = m_size; k > i; --k)
            items()[k] = items()[k - 1];
        items()[i] = node;
        ++m_size;
    }
    void replace(int i, T *node) { (*this)[i] = node; }
    T *takeAt(int i)
    {
        T *node = at(i);
        for (int k = i + 1; k < m_size; ++k)
            items()[k - 1] = items()[k];
        --m_size;
        return node;
    }
    void removeAt(int i) { takeAt(i); }
    T *takeFirst() { return takeAt(0); }
    T *takeLast() { return takeAt(m_size - 1); }
    void removeFirst() { takeAt(0); }
    void removeLast() { takeAt(m_size - 1); }
    bool removeOne(const T *node)
    {
        const int i = indexOf(node);
        if (i < 0)
            return false;
        takeAt(i);
        return true;
    }
    void clear()
    {
        // As QList: the memory goes too (arena memory stays for the arena's life).
        releaseElements(m_onHeap, m_data);
        m_data = nullptr;
        m_size = 0;
        m_capacity = 0;
        m_onHeap = false;
        m_addedOutsideParse = false;
    }
    void reserve(int capacity)
    {
        if (capacity > int(m_capacity))
            reallocate(capacity);
    }

    int indexOf(const T *node, int from = 0) const
    {
        for (int i = qMax(from, 0); i < m_size; ++i) {
            if (items()[i] == node)
                return i;
        }
        return -1;
    }
    bool contains(const T *node) const { return indexOf(node) >= 0; }
    QList<T *> mid(int pos, int length = -1) const
    {
        QList<T *> out;
        const int from = qBound(0, pos, m_size);
        const int to = length < 0 ? m_size : qBound(from, from + length, m_size);
        out.reserve(to - from);
        for (int i = from; i < to; ++i)
            out.append(items()[i]);
        return out;
    }

    bool operator==(const NodeList &other) const
    {
        if (m_size != other.m_size)
            return false;
        for (int i = 0; i < m_size; ++i) {
            if (items()[i] != other.items()[i])
                return false;
        }
        return true;
    }
    bool operator!=(const NodeList &other) const { return !(*this == other); }

    // Whether a node may have been put in outside a parse (and so may come from elsewhere than
    // the parse that made this list's node). A parse puts in only nodes it has just made.
    bool addedOutsideParse() const { return m_addedOutsideParse; }

private:
    void noteAdding()
    {
        if (!Arena::current)
            m_addedOutsideParse = true;
    }
    void assign(T *const *from, int count)
    {
        noteAdding();
        m_size = 0;
        reserve(count);
        for (int i = 0; i < count; ++i)
            items()[i] = from[i];
        m_size = count;
    }
    void assign(const QList<T *> &list)
    {
        noteAdding();
        m_size = 0;
        reserve(list.size());
        for (T *node : list)
            items()[m_size++] = node;
    }
    void grow(int minimum)
    {
        // Most nodes have one to three children: start small, then double.
        const int doubled = m_capacity < 2 ? int(m_capacity) + 1 : int(m_capacity) * 2;
        reallocate(minimum > doubled ? minimum : doubled);
    }
    void reallocate(int capacity)
    {
        if (capacity == 1) {
            // From no storage (a list never shrinks its capacity but by clear()).
            m_single = nullptr;
            m_capacity = 1;
            return;
        }
        if (m_capacity > 1
            && growElementsInPlace(m_ofArenaNode, m_onHeap, m_data, m_capacity * sizeof(T *),
                                   std::size_t(capacity) * sizeof(T *))) {
            m_capacity = std::uint32_t(capacity);
            return;
        }
        bool onHeap = false;
        auto *data = static_cast<T **>(
            allocateElements(m_ofArenaNode, std::size_t(capacity) * sizeof(T *), onHeap));
        T *const *from = items();
        for (int i = 0; i < m_size; ++i)
            data[i] = from[i];
        releaseElements(m_onHeap, m_data);
        m_data = data;
        m_capacity = std::uint32_t(capacity);
        m_onHeap = onHeap;
    }
    // A list of one child keeps it in place of the array pointer: nodes with a single child
    // (statements, returns, unary operations, declarations with a value) need no array.
    T **items() { return m_capacity == 1 ? &m_single : m_data; }
    T *const *items() const { return m_capacity == 1 ? &m_single : m_data; }

    union {
        T **m_data = nullptr;
        T *m_single;
    };
    int m_size = 0;
    std::uint32_t m_capacity : 29;
    std::uint32_t m_onHeap : 1; // the array is a heap block of its own
    std::uint32_t m_ofArenaNode : 1;
    std::uint32_t m_addedOutsideParse : 1;
};

// The attributes of a node: key-value texts in one array, in key order (QString's operator<, as
// QMap keeps them). Nodes carry a handful at most, so look-ups are a short scan.
class AttributeMap
{
    struct Entry
    {
        QString key;
        QString value;
    };

public:
    // As QMap's iterators: key(), value(), and the value on dereferencing.
    template<typename EntryType, typename ValueType> class Iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = ValueType *;
        using reference = ValueType &;

        Iterator() = default;
        // An iterator converts to a const_iterator.
        template<typename OtherEntry, typename OtherValue>
        Iterator(const Iterator<OtherEntry, OtherValue> &other)
            : entry(other.entry)
        {
        }
        const QString &key() const { return entry->key; }
        ValueType &value() const { return entry->value; }
        ValueType &operator*() const { return entry->value; }
        ValueType *operator->() const { return &entry->value; }
        Iterator &operator++()
        {
            ++entry;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++entry;
            return before;
        }
        Iterator &operator--()
        {
            --entry;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator before = *this;
            --entry;
            return before;
        }
        bool operator==(const Iterator &other) const { return entry == other.entry; }
        bool operator!=(const Iterator &other) const { return entry != other.entry; }

    private:
        friend class AttributeMap;
        template<typename, typename> friend class Iterator;
        explicit Iterator(EntryType *at)
            : entry(at)
        {
        }
        EntryType *entry = nullptr;
    };
    using iterator = Iterator<Entry, QString>;
    using const_iterator = Iterator<const Entry, const QString>;

    AttributeMap()
        : m_capacity(0)
        , m_onHeap(false)
        , m_ofArenaNode(false)
    {
    }
    // The map of a node made by a parse (`arenaOfNode` not null), see allocateElements.
    explicit AttributeMap(Arena *arenaOfNode)
        : AttributeMap()
    {
        m_ofArenaNode = arenaOfNode != nullptr;
    }
    // Copies live on the heap, whatever the original's storage.
    AttributeMap(const AttributeMap &other);
    AttributeMap(const QMap<QString, QString> &map);
    ~AttributeMap();
    AttributeMap &operator=(const AttributeMap &other);
    AttributeMap &operator=(const QMap<QString, QString> &map);
    operator QMap<QString, QString>() const { return toMap(); }
    QMap<QString, QString> toMap() const;

    int size() const { return m_size; }
    int count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }

    bool contains(const QString &key) const { return entryFor(key) != nullptr; }
    QString value(const QString &key, const QString &defaultValue = QString()) const
    {
        const Entry *entry = entryFor(key);
        return entry ? entry->value : defaultValue;
    }
    // As QMap::insert: a key already present gets the new value.
    iterator insert(const QString &key, const QString &value);
    int remove(const QString &key);
    QString take(const QString &key);
    void clear();
    QString &operator[](const QString &key);
    const QString operator[](const QString &key) const { return value(key); }
    QStringList keys() const { return column(&Entry::key); }
    QStringList values() const { return column(&Entry::value); }

    const_iterator constFind(const QString &key) const
    {
        const Entry *entry = entryFor(key);
        return entry ? const_iterator(entry) : constEnd();
    }
    const_iterator find(const QString &key) const { return constFind(key); }
    iterator find(const QString &key)
    {
        Entry *entry = const_cast<Entry *>(static_cast<const AttributeMap *>(this)->entryFor(key));
        return entry ? iterator(entry) : end();
    }

    iterator begin() { return iterator(m_data); }
    iterator end() { return iterator(m_data + m_size); }
    const_iterator begin() const { return const_iterator(m_data); }
    const_iterator end() const { return const_iterator(m_data + m_size); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

    bool operator==(const AttributeMap &other) const;
    bool operator!=(const AttributeMap &other) const { return !(*this == other); }

private:
    const Entry *entryFor(const QString &key) const
    {
        for (int i = 0; i < m_size; ++i) {
            if (m_data[i].key == key)
                return m_data + i;
        }
        return nullptr;
    }
    void reserve(int capacity);
    void destroyEntries();
    QStringList column(QString Entry::*field) const;

    Entry *m_data = nullptr;
    int m_size = 0;
    std::uint32_t m_capacity : 30;
    std::uint32_t m_onHeap : 1; // the array is a heap block of its own
    std::uint32_t m_ofArenaNode : 1;
};

} // namespace SyntaxTreeStorage
