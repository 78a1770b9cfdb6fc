// qel_CHandleHolder: the owner of one block of bytes passed between the clipboard, the
// pictures and the resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Holds at most one block of bytes, or none. A block is a plain byte vector: memory here
// never moves behind its owner's back, so there is nothing to lock while the bytes are
// used. Allocation is bounded, since block sizes often come from outside the program (a
// clipboard format's declared size, a picture record's length).
class qel_CHandleHolder {
public:
    using Block = std::vector<uint8_t>;
    // The largest block AllocateHandle makes: 256 MB.
    static constexpr size_t kMaxBlockSize = size_t{256} * 1024 * 1024;

    qel_CHandleHolder() = default;
    explicit qel_CHandleHolder(Block block) : mBlock(std::move(block)) {}

    // Keeps the block, dropping the one held before.
    void SetHandle(Block block) { mBlock = std::move(block); }
    bool HasHandle() const { return mBlock.has_value(); }

    // The held block's size, 0 when none is held.
    size_t GetHandleSizeOrZero() const { return mBlock ? mBlock->size() : 0; }

    // The held block, handed over; the holder is then empty. None when it held none.
    std::optional<Block> TakeHandle();

    // Replaces the held block by a zeroed one of the size. Throws qel_XMemoryError when
    // the size exceeds kMaxBlockSize, and std::bad_alloc when the memory cannot be had;
    // either way the block held before stays.
    void AllocateHandle(size_t size);

    // The held block's bytes; null when none is held.
    uint8_t* GetBytes() { return mBlock ? mBlock->data() : nullptr; }
    const uint8_t* GetBytes() const { return mBlock ? mBlock->data() : nullptr; }

private:
    std::optional<Block> mBlock;
};
