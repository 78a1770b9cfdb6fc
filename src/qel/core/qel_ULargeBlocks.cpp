/*
 * Asks the system to back the aligned 2 MB stretches inside a large block with huge pages.
 */
#include "qel_ULargeBlocks.h"

#include <cstdint>

#include <sys/mman.h>

namespace qel_ULargeBlocks {

void AdviseLargePages(void* bytes, size_t size)
{
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    if (bytes == nullptr || size < kLargeBlockBytes)
        return;
    const auto start = reinterpret_cast<uintptr_t>(bytes);
    // The start is rounded up and the end down, so the advice never covers memory outside the
    // block.
    const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > first)
        static_cast<void>(::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE));
}

} // namespace qel_ULargeBlocks
