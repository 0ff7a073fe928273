#include "platform/forms/FreedMemory.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace forms {

void keep_one_heap_for_all_threads()
{
#if defined(__GLIBC__)
    ::mallopt(M_ARENA_MAX, 1);
#endif
}

void return_freed_memory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}
