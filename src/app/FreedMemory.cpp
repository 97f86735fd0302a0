#include "app/FreedMemory.h"

#include "app/PictureMemory.h"

// Any C library header says which library it is.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void FreedMemory::giveLargeBlocksBackAtOnce()
{
#if defined(__GLIBC__)
    // A fixed size also ends the library's moving one.
    mallopt(M_MMAP_THRESHOLD, int(PictureMemory::kLargeBytes));
#endif
}

void FreedMemory::returnToSystem()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
