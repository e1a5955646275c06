#pragma once

#include <cstdint>
// How the process's heap gives memory back. Pictures, meshes and GPU copies of a level come
// and go in blocks of megabytes; held in the heap between levels they would keep the
// resident size at its highest point for the rest of the run.

namespace Engine::ProcessMemory {

/// Large blocks get pages of their own, handed back to the system as soon as they are freed,
/// instead of raising the heap that freed small blocks then pin. Call once, early.
void KeepLargeBlocksApart();
/// Gives the system back the free pages inside the heap (after a level's assets went).
void ReturnFreePages();
/// Bytes of the process resident in memory now (heap, mapped files, driver buffers); 0 where
/// the system does not say.
std::uint64_t ResidentBytes();

}  // namespace Engine::ProcessMemory
