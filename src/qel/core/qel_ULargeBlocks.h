// qel_ULargeBlocks: room for the large arrays of a document's columns.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qel_ULargeBlocks {

// Blocks from this size on are worth the advice below.
inline constexpr size_t kLargeBlockBytes = size_t{4} << 20;

// Asks the system to back the whole 2 MB pages inside [bytes, bytes + size) with huge
// pages when it next touches them: a column of a million values first touched in 4 KB
// pages costs a fault for each, which took about as long as reading its bytes. Only
// advice: nothing happens for a block below kLargeBlockBytes, or where the system has no
// such pages or declines.
void AdviseLargePages(void* bytes, size_t size);

// Makes room for count values in the vector and gives the advice for the new room, before
// anything is written there; the values stay as they are. The room grows at least twofold,
// as the vector's own growth does, so that appends that each make room stay linear.
template <class T>
void Reserve(std::vector<T>& values, size_t count)
{
    if (count <= values.capacity())
        return;
    values.reserve(std::max(count, 2 * values.capacity()));
    if (values.capacity() * sizeof(T) >= kLargeBlockBytes)
        AdviseLargePages(values.data(), values.capacity() * sizeof(T));
}

} // namespace qel_ULargeBlocks
