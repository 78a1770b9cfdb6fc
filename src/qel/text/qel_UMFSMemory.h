// qel_UMFSMemory: the styled math-text engine's allocator, with its emergency reserve.
#pragma once

#include <cstddef>
#include <cstdint>

// Every block the engine holds (nodes, text buffers, break tables, choice arrays, encoded
// texts) comes from here. Two reserve blocks (40960 and 10240 bytes) are held unused from
// InitEngineMemory on; when an allocation fails they are given back one at a time, the
// larger first, and the allocation is tried again. Once spent, they are not taken again.
// Main thread only; the reserve pointers are process-wide.
namespace qel_UMFSMemory {

inline constexpr size_t kLargeReserve = 40960;
inline constexpr size_t kSmallReserve = 10240;

// Flags of EngineAlloc.
inline constexpr uint32_t kAllocZero = 4;       // fill the block with zeros
inline constexpr uint32_t kAllocNoReserve = 0x80; // fail without touching the reserves

// Takes the two reserve blocks (a failure to get them is noticed only when they are
// needed) and keeps the context pointer. Always true.
bool InitEngineMemory(void* context);
// Frees whichever reserve blocks remain (at exit).
void ReleaseReserve();
// Which reserves are still held.
bool HoldsLargeReserve();
bool HoldsSmallReserve();
void* GetEngineContext();

// A block of size bytes, or null when memory (and the reserve) is exhausted.
void* EngineAlloc(size_t size, uint32_t flags = 0);
// Resizes the block; on success the caller's pointer is replaced, on failure it is left
// as it was. Without mayUseReserve the reserves are not touched.
bool EngineRealloc(void*& block, size_t size, bool mayUseReserve = true);
void EngineFree(void* block);

// Test support: the system allocator is treated as out of memory for every request after
// the next `allowed` ones (-1: never), and for any request larger than the given size
// while the limit is set (0: no size limit). Reserve blocks freed in the meantime count
// as given back.
void SetFailureAfter(int64_t allowed);
void SetFailureAbove(size_t size);

} // namespace qel_UMFSMemory
