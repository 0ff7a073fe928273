#pragma once

#include <cstddef>

namespace forms {

// Hands the memory the program has freed back to the system, after a
// window let go of a large amount at once (the cells of a large report).
// The allocator keeps freed blocks for reuse otherwise, so that every run
// of such a report would leave the program larger than before.
void return_freed_memory();

// Every thread allocates from the one heap that return_freed_memory trims.
// Left to itself the allocator gives each new thread (the picture decoders)
// a heap of its own, and keeps the free top of such a heap, up to twice the
// largest block freed, for good: a wall of large pictures would leave the
// program larger by that much for each thread after its window closed.
void keep_one_heap_for_all_threads();

// Blocks at least this large are worth the walk over the free memory.
constexpr std::size_t kLargeRelease = std::size_t { 8 } << 20;

}
