#include "engine/platform/ProcessMemory.h"

// Any C library header defines __GLIBC__; not every compiler does so before one.
#include <cstddef>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <unistd.h>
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

std::uint64_t ResidentBytes() {
#if defined(__linux__)
    // The second figure of statm is the resident size in pages.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long long total = 0;
    unsigned long long resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &total, &resident);
    std::fclose(statm);
    const long page = sysconf(_SC_PAGESIZE);
    return read == 2 && page > 0 ? resident * static_cast<std::uint64_t>(page) : 0;
#else
    return 0;
#endif
}

}  // namespace Engine::ProcessMemory
