#include "qel_UKindCodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

// Every kind near the known ones and at the ends of the range.
TEST(QelKindCodes, KeepsTheKnownKindsAndFoldsTheRest)
{
    struct SRow {
        int32_t kind;
        uint32_t expected;
    };
    const SRow rows[] = {
        {0, 0},
        {1, 1},
        {2, 2},
        {3, 0x80000000u},
        {-1, 0x80000000u},
        {std::numeric_limits<int32_t>::min(), 0x80000000u},
        {std::numeric_limits<int32_t>::max(), 0x80000000u},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(NormalizeKindCode(row.kind), row.expected);
    }
}
