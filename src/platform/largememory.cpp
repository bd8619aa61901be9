/*
 * Hands out large aligned blocks, preferring one that the same thread released earlier over a
 * fresh allocation. Both allocateLarge and releaseLarge pass their arguments through shapeOf, so
 * equal arguments lead to the same size and alignment, and a kept block is reused only when both
 * match. Each thread has its own list, so no locking is needed.
 */
#include "largememory.h"

#include <cstdlib>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZQ_POISON_BLOCK(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define ZQ_UNPOISON_BLOCK(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define ZQ_POISON_BLOCK(block, size) ((void)(block), (void)(size))
#define ZQ_UNPOISON_BLOCK(block, size) ((void)(block), (void)(size))
#endif

namespace ZQPlatform {

namespace {

struct Shape
{
    std::size_t size; // a multiple of the alignment, as aligned_alloc wants
    std::size_t alignment;
    bool huge;
};

// Rounds up to a multiple of the alignment with a mask, which needs a power of two: 100 bytes at
// 16 become 112, and 3 MiB become 4 MiB at huge-page alignment. Zero bytes become one unit of the
// alignment.
Shape shapeOf(std::size_t bytes, std::size_t alignment)
{
    const bool huge = bytes >= hugePageSize;
    if (huge)
        alignment = hugePageSize;
    const std::size_t size = (bytes + alignment - 1) & ~(alignment - 1);
    return {size == 0 ? alignment : size, alignment, huge};
}

// The blocks a thread gave back, oldest first.
class KeptBlocks
{
public:
    KeptBlocks() = default;
    KeptBlocks(const KeptBlocks &) = delete;
    KeptBlocks &operator=(const KeptBlocks &) = delete;
    ~KeptBlocks()
    {
        for (const Block &block : blocks)
            freeBlock(block);
        keptBlocksGone = true;
    }
    // Set once the thread's blocks are freed at its end: a release made later (by another
    // object of the thread destroyed after them) frees at once.
    static thread_local bool keptBlocksGone;

    void *take(const Shape &shape)
    {
        // Searches from the most recently released block back to the oldest.
        for (std::size_t i = blocks.size(); i-- > 0;) {
            if (blocks[i].size != shape.size || blocks[i].alignment != shape.alignment)
                continue;
            void *memory = blocks[i].memory;
            blocks.erase(blocks.begin() + std::ptrdiff_t(i));
            bytes -= shape.size;
            ZQ_UNPOISON_BLOCK(memory, shape.size);
            return memory;
        }
        return nullptr;
    }

    void give(void *memory, const Shape &shape)
    {
        // Small blocks go straight back to the heap. Refusing those above the whole budget also
        // guarantees that the loop below ends before the list is empty.
        if (shape.size < keptLargeFrom || shape.size > keptLargeBytes) {
            std::free(memory);
            return;
        }
        // Frees the oldest first: with 100 and 20 MiB kept, giving 30 MiB drops the 100 and leaves
        // 50.
        while (bytes + shape.size > keptLargeBytes) {
            bytes -= blocks.front().size;
            freeBlock(blocks.front());
            blocks.erase(blocks.begin());
        }
        ZQ_POISON_BLOCK(memory, shape.size);
        blocks.push_back({memory, shape.size, shape.alignment});
        bytes += shape.size;
    }

private:
    struct Block
    {
        void *memory;
        std::size_t size;
        std::size_t alignment;
    };
    static void freeBlock(const Block &block)
    {
        ZQ_UNPOISON_BLOCK(block.memory, block.size);
        std::free(block.memory);
    }
    std::vector<Block> blocks; // a few dozen at most: a scan finds a size
    std::size_t bytes = 0;
};

thread_local bool KeptBlocks::keptBlocksGone = false;

KeptBlocks &keptBlocks()
{
    // Created at a thread's first use and destroyed when that thread ends.
    static thread_local KeptBlocks kept;
    return kept;
}

} // namespace

void *allocateLarge(std::size_t bytes, std::size_t alignment)
{
    const Shape shape = shapeOf(bytes, alignment);
    if (!KeptBlocks::keptBlocksGone) {
        if (void *kept = keptBlocks().take(shape))
            return kept;
    }
    void *memory = std::aligned_alloc(shape.alignment, shape.size);
#ifdef MADV_HUGEPAGE
    if (memory && shape.huge)
        madvise(memory, shape.size, MADV_HUGEPAGE);
#endif
    return memory;
}

void releaseLarge(void *memory, std::size_t bytes, std::size_t alignment)
{
    if (!memory)
        return;
    // Once the list is destroyed it must not be touched. Otherwise the block joins the list of the
    // releasing thread, whichever thread allocated it.
    if (KeptBlocks::keptBlocksGone)
        std::free(memory);
    else
        keptBlocks().give(memory, shapeOf(bytes, alignment));
}

} // namespace ZQPlatform
