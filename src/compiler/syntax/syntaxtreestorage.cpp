// Memory of the syntax tree: arena blocks and the attribute map's out-of-line operations.

#include "syntaxtreestorage.h"

#include "largememory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace SyntaxTreeStorage {

namespace {
// An arena starts with small blocks, so that a small program's tree holds little memory. Once it
// holds hugeBlocksFrom bytes, each further block is one huge page where the system offers them:
// a large tree's nodes then cost a handful of address translations instead of one per 4 KiB,
// and a block is faulted in at once.
constexpr std::size_t smallBlockSize = 256 * 1024;
constexpr std::size_t hugeBlockSize = ZQPlatform::hugePageSize;
constexpr std::size_t hugeBlocksFrom = 2 * 1024 * 1024;
// A request larger than this (the root's child list of a large program) gets memory of its own,
// so that the current block's rest is not thrown away for it.
constexpr std::size_t ownMemoryFrom = smallBlockSize / 4;
// Both sizes of block are of the size a thread keeps when they are given back: the build
// worker's next parse takes them again, faulted in already.
static_assert(smallBlockSize >= ZQPlatform::keptLargeFrom, "arena blocks are kept for reuse");

void *allocateOrThrow(std::size_t bytes)
{
    void *memory = std::malloc(bytes);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

// Node slots of 64 bytes from the start of a block then lie on one cache line each.
constexpr std::size_t blockAlignment = 64;

void *allocateBlock(std::size_t size)
{
    void *block = ZQPlatform::allocateLarge(size, blockAlignment);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

Arena::~Arena()
{
    for (const Block &block : blocks)
        ZQPlatform::releaseLarge(block.memory, block.size, blockAlignment);
    for (const Block &block : nodeBlocks)
        ZQPlatform::releaseLarge(block.memory, block.size, blockAlignment);
    for (void *memory : ownMemory)
        std::free(memory);
}

Arena::Block Arena::takeBlock()
{
    const std::size_t size = heldBytes < hugeBlocksFrom ? smallBlockSize : hugeBlockSize;
    Block block {allocateBlock(size), size};
    heldBytes += size;
    return block;
}

void *Arena::allocateInNewBlock(std::size_t size)
{
    if (size > ownMemoryFrom) {
        ownMemory.reserve(ownMemory.size() + 1);
        void *memory = allocateOrThrow(size);
        ownMemory.push_back(memory);
        return memory;
    }
    blocks.reserve(blocks.size() + 1);
    const Block block = takeBlock();
    blocks.push_back(block);
    next = static_cast<char *>(block.memory) + size;
    left = block.size - size;
    return block.memory;
}

void *Arena::allocateNodeInNewBlock(std::size_t size)
{
    size = (size + 7) & ~std::size_t(7);
    if (nodeSize == 0 && size <= ownMemoryFrom)
        nodeSize = size;
    if (size != nodeSize)
        return nullptr;
    nodeBlocks.reserve(nodeBlocks.size() + 1);
    const Block block = takeBlock();
    nodeBlocks.push_back(block);
    nextNode = static_cast<char *>(block.memory) + nodeSize;
    nodeSlotsLeft = block.size / nodeSize - 1;
    return block.memory;
}

void *allocateHeapElements(std::size_t bytes)
{
    return allocateOrThrow(bytes);
}

// ---- AttributeMap ----

AttributeMap::AttributeMap(const AttributeMap &other)
    : AttributeMap()
{
    *this = other;
}

AttributeMap::AttributeMap(const QMap<QString, QString> &map)
    : AttributeMap()
{
    *this = map;
}

AttributeMap::~AttributeMap()
{
    destroyEntries();
    releaseElements(m_onHeap, m_data);
}

AttributeMap &AttributeMap::operator=(const AttributeMap &other)
{
    if (this == &other)
        return *this;
    clear();
    reserve(other.m_size);
    for (int i = 0; i < other.m_size; ++i)
        new (m_data + i) Entry(other.m_data[i]);
    m_size = other.m_size;
    return *this;
}

AttributeMap &AttributeMap::operator=(const QMap<QString, QString> &map)
{
    clear();
    reserve(map.size());
    // A QMap is already in key order.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        new (m_data + m_size++) Entry {it.key(), it.value()};
    return *this;
}

QMap<QString, QString> AttributeMap::toMap() const
{
    QMap<QString, QString> map;
    for (int i = 0; i < m_size; ++i)
        map.insert(map.cend(), m_data[i].key, m_data[i].value);
    return map;
}

AttributeMap::iterator AttributeMap::insert(const QString &key, const QString &value)
{
    int i = 0;
    while (i < m_size && m_data[i].key < key)
        ++i;
    if (i < m_size && m_data[i].key == key) {
        m_data[i].value = value;
        return iterator(m_data + i);
    }
    // Most nodes carry one attribute: start with one entry, then double.
    if (m_size == int(m_capacity))
        reserve(m_capacity < 2 ? int(m_capacity) + 1 : int(m_capacity) * 2);
    // QString is relocatable: entries move up as bytes.
    std::memmove(static_cast<void *>(m_data + i + 1), static_cast<const void *>(m_data + i),
                 std::size_t(m_size - i) * sizeof(Entry));
    new (m_data + i) Entry {key, value};
    ++m_size;
    return iterator(m_data + i);
}

int AttributeMap::remove(const QString &key)
{
    const Entry *entry = entryFor(key);
    if (!entry)
        return 0;
    const int i = int(entry - m_data);
    m_data[i].~Entry();
    std::memmove(static_cast<void *>(m_data + i), static_cast<const void *>(m_data + i + 1),
                 std::size_t(m_size - i - 1) * sizeof(Entry));
    --m_size;
    return 1;
}

QString AttributeMap::take(const QString &key)
{
    const Entry *entry = entryFor(key);
    if (!entry)
        return QString();
    const QString value = entry->value;
    remove(key);
    return value;
}

void AttributeMap::clear()
{
    destroyEntries();
    releaseElements(m_onHeap, m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
    m_onHeap = false;
}

QString &AttributeMap::operator[](const QString &key)
{
    const Entry *entry = entryFor(key);
    if (entry)
        return const_cast<Entry *>(entry)->value;
    return insert(key, QString()).value();
}

QStringList AttributeMap::column(QString Entry::*field) const
{
    QStringList out;
    out.reserve(m_size);
    for (int i = 0; i < m_size; ++i)
        out.append(m_data[i].*field);
    return out;
}

bool AttributeMap::operator==(const AttributeMap &other) const
{
    if (m_size != other.m_size)
        return false;
    for (int i = 0; i < m_size; ++i) {
        if (m_data[i].key != other.m_data[i].key || m_data[i].value != other.m_data[i].value)
            return false;
    }
    return true;
}

void AttributeMap::reserve(int capacity)
{
    if (capacity <= int(m_capacity))
        return;
    if (growElementsInPlace(m_ofArenaNode, m_onHeap, m_data, m_capacity * sizeof(Entry),
                            std::size_t(capacity) * sizeof(Entry))) {
        m_capacity = std::uint32_t(capacity);
        return;
    }
    bool onHeap = false;
    auto *data = static_cast<Entry *>(
        allocateElements(m_ofArenaNode, std::size_t(capacity) * sizeof(Entry), onHeap));
    if (m_size > 0)
        std::memcpy(static_cast<void *>(data), static_cast<const void *>(m_data),
                    std::size_t(m_size) * sizeof(Entry));
    releaseElements(m_onHeap, m_data);
    m_data = data;
    m_capacity = std::uint32_t(capacity);
    m_onHeap = onHeap;
}

void AttributeMap::destroyEntries()
{
    for (int i = 0; i < m_size; ++i)
        m_data[i].~Entry();
}

} // namespace SyntaxTreeStorage
