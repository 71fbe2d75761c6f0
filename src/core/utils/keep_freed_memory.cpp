#include "core/utils/keep_freed_memory.h"

#include <cstdlib> // defines __GLIBC__ where it is the C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace KeepFreedMemory {
void install()
{
#if defined(__GLIBC__)
    // Large blocks (a long list's records) come from the heap, not from maps
    // of their own that are unmapped when freed; up to 256 MB free at the top
    // of the heap is kept rather than trimmed.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // The history's search texts are built on the pool's threads: with one
    // heap per thread, what each keeps stays apart and the peak grows with the
    // number of cores. Two heaps keep it flat.
    mallopt(M_ARENA_MAX, 2);
#endif
}
} // namespace KeepFreedMemory
