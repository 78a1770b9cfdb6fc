#include "qel_CHandleHolder.h"

#include "qel_Exceptions.h"

#include <string>

std::optional<qel_CHandleHolder::Block> qel_CHandleHolder::TakeHandle()
{
    std::optional<Block> taken = std::move(mBlock);
    mBlock.reset();
    return taken;
}

void qel_CHandleHolder::AllocateHandle(size_t size)
{
    if (size > kMaxBlockSize)
        throw qel_XMemoryError("A block of " + std::to_string(size) + " bytes was asked for; at most "
                               + std::to_string(kMaxBlockSize) + " can be allocated.");
    // Made before the old block goes, so that a failed allocation leaves the holder as it
    // was.
    Block fresh(size, uint8_t{0});
    mBlock = std::move(fresh);
}
