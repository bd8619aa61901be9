#pragma once

#include <cstddef>
#include <utility>

namespace ZQPlatform {

// The size of a huge page where the system offers them (2 MiB on x86-64).
constexpr std::size_t hugePageSize = std::size_t(2) << 20;

// Memory for a large table or block that is reached all over (a syntax tree's arena, a name
// table of a large program): `bytes` aligned to `alignment` (a power of two, at least the size
// of a pointer). From hugePageSize on, the memory is aligned to a huge page and the system is
// asked to back it with huge pages, so that reaching it does not also miss the address
// translation caches on every 4 KiB; that is a hint, the memory works without it. Null when
// there is no memory. Given back with releaseLarge.
void *allocateLarge(std::size_t bytes, std::size_t alignment = alignof(std::max_align_t));

// Gives back `memory` of allocateLarge(bytes, alignment), with the same two values; null does
// nothing. A thread keeps the blocks of at least keptLargeFrom bytes it gave back last, up to
// keptLargeBytes in all, and hands them out again for requests of the same size: the build
// worker parses and checks again and again, and every run would otherwise take fresh memory
// from the system (the C library returns a large free at once) and have each page of it faulted
// in and zeroed anew. Under AddressSanitizer a kept block is poisoned, so that a use after its
// release is reported as it would be on the heap.
void releaseLarge(void *memory, std::size_t bytes,
                  std::size_t alignment = alignof(std::max_align_t));

constexpr std::size_t keptLargeFrom = std::size_t(256) << 10;
constexpr std::size_t keptLargeBytes = std::size_t(128) << 20;

// Memory of allocateLarge, given back with releaseLarge when the holder goes.
class LargeBlock
{
public:
    LargeBlock() = default;
    // Null data() when there is no memory.
    explicit LargeBlock(std::size_t bytes, std::size_t alignment = alignof(std::max_align_t))
        : memory(allocateLarge(bytes, alignment))
        , bytes(memory ? bytes : 0)
        , alignment(alignment)
    {
    }
    LargeBlock(LargeBlock &&other) noexcept { swap(other); }
    LargeBlock &operator=(LargeBlock &&other) noexcept
    {
        LargeBlock(std::move(other)).swap(*this);
        return *this;
    }
    LargeBlock(const LargeBlock &) = delete;
    LargeBlock &operator=(const LargeBlock &) = delete;
    ~LargeBlock() { releaseLarge(memory, bytes, alignment); }

    void *data() const { return memory; }
    void swap(LargeBlock &other) noexcept
    {
        std::swap(memory, other.memory);
        std::swap(bytes, other.bytes);
        std::swap(alignment, other.alignment);
    }

private:
    void *memory = nullptr;
    std::size_t bytes = 0;
    std::size_t alignment = alignof(std::max_align_t);
};

} // namespace ZQPlatform
