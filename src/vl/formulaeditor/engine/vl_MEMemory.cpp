// vl_MEMemory: record pools and the low-memory flag.
#include "vl_MEMemory.h"

#include <algorithm>
#include <cstdlib>
#include <new>

// A free record stores the link to the next one in its first word, so a record is at least one
// pointer wide. The first block is allocated here, not at the first Take.
MERecordPool::MERecordPool(size_t recordSize, int32_t firstBlock, int32_t laterBlocks)
    : mRecordSize(std::max(recordSize, sizeof(void*))), mLaterBlocks(laterBlocks)
{
    // Keep every record aligned for any of the engine's record types.
    mRecordSize = (mRecordSize + alignof(std::max_align_t) - 1) / alignof(std::max_align_t)
        * alignof(std::max_align_t);
    AddBlock(firstBlock);
}

// Frees the blocks without running destructors for records; any record still in use becomes
// invalid with its block.
MERecordPool::~MERecordPool()
{
    for (void* block : mBlocks)
        ::operator delete(block);
}

void MERecordPool::AddBlock(int32_t count)
{
    if (MEIsMemoryLow())
        MEMemoryLowNotice();
    // A refused allocation throws before the list is touched, so records already free stay
    // available.
    char* block = static_cast<char*>(::operator new(mRecordSize * static_cast<size_t>(count)));
    mBlocks.push_back(block);
    // Thread the new records onto the free list, the block's first record at the head.
    for (int32_t i = count - 1; i >= 0; --i) {
        void* record = block + mRecordSize * static_cast<size_t>(i);
        *static_cast<void**>(record) = mFree;
        mFree = record;
    }
}

void* MERecordPool::Take()
{
    if (!mFree)
        AddBlock(mLaterBlocks);
    void* record = mFree;
    // The link must be read before the caller overwrites the record, whose first word still holds
    // it.
    mFree = *static_cast<void**>(record);
    return record;
}

void MERecordPool::Give(void* record)
{
    if (!record)
        return;
    *static_cast<void**>(record) = mFree;
    mFree = record;
}

namespace {
bool gMemoryLow = false;
int32_t gLowNotices = 0;
} // namespace

MERecordPool& MEChildArrayPool(int32_t pointers)
{
    static MERecordPool one(sizeof(void*), 10, 500);
    static MERecordPool two(2 * sizeof(void*), 10, 500);
    static MERecordPool three(3 * sizeof(void*), 10, 200);
    // Any count other than 1 or 2 lands in the pool for three pointers; AllocArray and
    // ReleaseArray send larger arrays to the heap instead.
    return pointers == 1 ? one : pointers == 2 ? two : three;
}

bool MEIsMemoryLow() { return gMemoryLow; }
void MESetMemoryLow(bool low) { gMemoryLow = low; }
void MEMemoryLowNotice() { ++gLowNotices; }
int32_t MEGetMemoryLowNoticeCount() { return gLowNotices; }
