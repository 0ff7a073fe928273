#include "platform/forms/FreedMemory.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace forms {

namespace {

// A thumbnail's picture and a window's widgets stay below it; a picture
// decoded whole, a window's backing store and a report's page lie above.
constexpr int kMappedApart = 1 << 20;

}

void map_large_blocks_apart()
{
#if defined(__GLIBC__)
    // Setting the size fixes it, and the allocator's trimming of a heap's
    // free top with it.
    ::mallopt(M_MMAP_THRESHOLD, kMappedApart);
#endif
}

void return_freed_memory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}
