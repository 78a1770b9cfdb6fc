/*
 * Wraps malloc, realloc and free so that a failed request can be tried again after freeing a block
 * set aside beforehand. EngineAlloc and EngineRealloc run the same loop: ask SystemRefuses, try
 * the C library, and on failure call GiveBackOne, so one request makes at most three tries. The
 * simulated failures and the reserves meet in gGivenBack, which GiveBackOne raises and
 * SystemRefuses reads. No state here is locked.
 */
#include "qel_UMFSMemory.h"

#include <cstdlib>
#include <cstring>

namespace qel_UMFSMemory {
namespace {

void* gLarge = nullptr;
void* gSmall = nullptr;
void* gContext = nullptr;
int64_t gAllowed = -1;
size_t gSizeLimit = 0;
// The bytes the reserves gave back since the failure limit was set: a simulated
// exhaustion that a freed reserve block can satisfy lets requests up to that size through.
size_t gGivenBack = 0;

bool SystemRefuses(size_t size)
{
    if (gSizeLimit != 0 && size > gSizeLimit + gGivenBack)
        return true;
    if (gAllowed < 0)
        return false;
    // With the allowance used up, reserve bytes still count: after SetFailureAfter(0), a request
    // for 50000 is refused at 0 and at 40960, then let through at 51200 once both blocks are gone.
    if (gAllowed == 0)
        return size > gGivenBack;
    --gAllowed;
    return false;
}

bool GiveBackOne()
{
    if (gLarge != nullptr) {
        std::free(gLarge);
        gLarge = nullptr;
        gGivenBack += kLargeReserve;
        return true;
    }
    if (gSmall != nullptr) {
        std::free(gSmall);
        gSmall = nullptr;
        gGivenBack += kSmallReserve;
        return true;
    }
    return false;
}

} // namespace

bool InitEngineMemory(void* context)
{
    gContext = context;
    // A repeated call fills only the empty places, so a block still held is not leaked.
    if (gLarge == nullptr)
        gLarge = std::malloc(kLargeReserve);
    if (gSmall == nullptr)
        gSmall = std::malloc(kSmallReserve);
    return true;
}

void ReleaseReserve()
{
    std::free(gLarge);
    std::free(gSmall);
    gLarge = nullptr;
    gSmall = nullptr;
}

bool HoldsLargeReserve() { return gLarge != nullptr; }
bool HoldsSmallReserve() { return gSmall != nullptr; }
void* GetEngineContext() { return gContext; }

void* EngineAlloc(size_t size, uint32_t flags)
{
    const size_t request = size == 0 ? 1 : size;
    for (;;) {
        void* block = SystemRefuses(request) ? nullptr : std::malloc(request);
        if (block != nullptr) {
            if ((flags & kAllocZero) != 0)
                std::memset(block, 0, request);
            return block;
        }
        if ((flags & kAllocNoReserve) != 0 || !GiveBackOne())
            return nullptr;
    }
}

bool EngineRealloc(void*& block, size_t size, bool mayUseReserve)
{
    // realloc with size 0 may free the block and return null, which would look like a failure
    // while the caller keeps a dead pointer, so one byte is requested instead.
    const size_t request = size == 0 ? 1 : size;
    for (;;) {
        void* grown = SystemRefuses(request) ? nullptr : std::realloc(block, request);
        if (grown != nullptr) {
            block = grown;
            return true;
        }
        if (!mayUseReserve || !GiveBackOne())
            return false;
    }
}

void EngineFree(void* block) { std::free(block); }

void SetFailureAfter(int64_t allowed)
{
    gAllowed = allowed;
    gGivenBack = 0;
}

void SetFailureAbove(size_t size)
{
    gSizeLimit = size;
    gGivenBack = 0;
}

} // namespace qel_UMFSMemory
