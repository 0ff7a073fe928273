#include "platform/forms/FreedMemory.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace forms {

void return_freed_memory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}
