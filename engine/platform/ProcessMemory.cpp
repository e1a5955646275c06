#include "engine/platform/ProcessMemory.h"

// Any C library header defines __GLIBC__; not every compiler does so before one.
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine::ProcessMemory {

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    // A fixed limit: the C library would otherwise raise it to the largest block freed so far,
    // after which every picture lands in the heap again.
    constexpr int LARGE_BLOCK_BYTES = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
#endif
}

void ReturnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace Engine::ProcessMemory
