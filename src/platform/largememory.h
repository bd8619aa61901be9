#pragma once

#include <cstddef>

namespace ZQPlatform {

// The size of a huge page where the system offers them (2 MiB on x86-64).
constexpr std::size_t hugePageSize = std::size_t(2) << 20;

// Memory for a large table or block that is reached all over (a syntax tree's arena, a name
// table of a large program): `bytes` aligned to `alignment` (a power of two, at least the size
// of a pointer). From hugePageSize on, the memory is aligned to a huge page and the system is
// asked to back it with huge pages, so that reaching it does not also miss the address
// translation caches on every 4 KiB; that is a hint, the memory works without it. Null when
// there is no memory. Released with std::free.
void *allocateLarge(std::size_t bytes, std::size_t alignment = alignof(std::max_align_t));

} // namespace ZQPlatform
