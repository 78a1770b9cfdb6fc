// vl_MEMemory: the formula engine's record pools and its low-memory flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A pool of fixed-size records: a free list threaded through the first word of each free
// record, refilled by one heap block at a time (a first block of one size, later blocks of
// another). A freed record goes back to the head of the list and is handed out first;
// blocks are never returned while the pool lives. Main thread only.
class MERecordPool {
public:
    MERecordPool(size_t recordSize, int32_t firstBlock, int32_t laterBlocks);
    ~MERecordPool();
    MERecordPool(const MERecordPool&) = delete;
    MERecordPool& operator=(const MERecordPool&) = delete;

    // A record of recordSize bytes, uninitialised. Makes a new block when the free list is
    // empty; a new block made while memory is low (MEIsMemoryLow) calls MEMemoryLowNotice
    // first. Throws std::bad_alloc when the heap refuses the block.
    void* Take();
    // Puts a record taken from this pool back; null is ignored.
    void Give(void* record);

    size_t GetBlockCount() const { return mBlocks.size(); }

private:
    void AddBlock(int32_t count);

    size_t mRecordSize;
    int32_t mLaterBlocks;
    void* mFree = nullptr;
    std::vector<void*> mBlocks;
};

// The engine's pools: expression records, child arrays of one, two and three pointers, and
// number payloads. Created on first use; they live until the program ends.
MERecordPool& MEExpressionPool();
MERecordPool& MEChildArrayPool(int32_t pointers); // 1, 2 or 3
MERecordPool& MENumberPool();

// The low-memory flag: set when a growth of engine memory failed, cleared by the client
// (tests set it to exercise the refusals). While it is set, copies of ten or more nodes,
// matrix rows and columns and most edits do nothing.
bool MEIsMemoryLow();
void MESetMemoryLow(bool low);
// Called when the engine meets low memory; counts the notices (the platform layer may show
// an alert from its own hook).
void MEMemoryLowNotice();
int32_t MEGetMemoryLowNoticeCount();
