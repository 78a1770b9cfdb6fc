#include "qel_ULargeBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Room made for a few more values at a time grows as the vector's own growth does: a column
// that takes its cases in many small appends is copied a few dozen times, not once per
// append; the values stay as they were, the small and the large blocks alike.
TEST(QelULargeBlocks, RoomGrowsTwofoldAndKeepsTheValues)
{
    std::vector<int64_t> values;
    int moves = 0;
    for (int64_t k = 0; k < 20000; k += 7) {
        const int64_t* before = values.data();
        qel_ULargeBlocks::Reserve(values, values.size() + 7);
        moves += values.data() != before ? 1 : 0;
        for (int64_t j = 0; j < 7; ++j)
            values.push_back(k + j);
    }
    EXPECT_LT(moves, 30);
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], static_cast<int64_t>(i)) << i;
    // Room the vector has already: nothing moves.
    const int64_t* kept = values.data();
    qel_ULargeBlocks::Reserve(values, values.size() / 2);
    EXPECT_EQ(values.data(), kept);
}
