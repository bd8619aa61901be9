#include "largememory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ZQPlatform {

void *allocateLarge(std::size_t bytes, std::size_t alignment)
{
    const bool huge = bytes >= hugePageSize;
    if (huge)
        alignment = hugePageSize;
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t size = (bytes + alignment - 1) & ~(alignment - 1);
    void *memory = std::aligned_alloc(alignment, size == 0 ? alignment : size);
#ifdef MADV_HUGEPAGE
    if (memory && huge)
        madvise(memory, size, MADV_HUGEPAGE);
#endif
    return memory;
}

} // namespace ZQPlatform
