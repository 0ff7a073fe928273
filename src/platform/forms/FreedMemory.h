#pragma once

#include <cstddef>

namespace forms {

// Hands the memory the program has freed back to the system, after a
// window let go of a large amount at once (the cells of a large report).
// The allocator keeps freed blocks for reuse otherwise, so that every run
// of such a report would leave the program larger than before.
void return_freed_memory();

// Blocks at least this large are worth the walk over the free memory.
constexpr std::size_t kLargeRelease = std::size_t { 8 } << 20;

}
