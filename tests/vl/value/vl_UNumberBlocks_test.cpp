#include "vl_UNumberBlocks.h"

#include "vl_EngineConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

// The tests against a plain model: one special value at every position of runs of every
// length from 0 to 9 among ordinary numbers, so that it falls in the vector steps and in
// the tail alike. The copy that tests for NaN copies every value bit for bit; the roots
// that test for negatives refuse exactly where AnyNegative finds one.
TEST(VlNumberBlocks, TestsFindTheValueAtEveryPosition)
{
    const struct {
        const char* name;
        double value;
        bool nan;
        bool negative;
    } rows[] = {
        {"quiet NaN", std::numeric_limits<double>::quiet_NaN(), true, false},
        {"error value", kNaN7, true, false},
        {"negative NaN", -std::numeric_limits<double>::quiet_NaN(), true, false},
        {"-0", -0.0, false, false},
        {"smallest negative", -kTiny, false, true},
        {"minus infinity", -kInf, false, true},
        {"minus one", -1.0, false, true},
        {"infinity", kInf, false, false},
        {"smallest positive", kTiny, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (int32_t length = 0; length <= 9; ++length) {
            std::vector<double> values(static_cast<size_t>(length), 2.5);
            std::vector<double> out(static_cast<size_t>(length) + 1, -7.0);
            EXPECT_FALSE(vl_UNumberBlocks::AnyNaN(values.data(), length));
            EXPECT_FALSE(vl_UNumberBlocks::AnyNegative(values.data(), length));
            EXPECT_FALSE(vl_UNumberBlocks::CopyAndFindNaN(values.data(), out.data(), length));
            EXPECT_TRUE(vl_UNumberBlocks::SquareRootsOfNonNegatives(values.data(), out.data(), length));
            for (int32_t at = 0; at < length; ++at) {
                SCOPED_TRACE(std::to_string(at) + " of " + std::to_string(length));
                values[static_cast<size_t>(at)] = row.value;
                EXPECT_EQ(vl_UNumberBlocks::AnyNaN(values.data(), length), row.nan);
                EXPECT_EQ(vl_UNumberBlocks::AnyNegative(values.data(), length), row.negative);
                std::fill(out.begin(), out.end(), -7.0);
                EXPECT_EQ(vl_UNumberBlocks::CopyAndFindNaN(values.data(), out.data(), length), row.nan);
                for (int32_t k = 0; k < length; ++k)
                    EXPECT_EQ(std::bit_cast<uint64_t>(out[static_cast<size_t>(k)]),
                              std::bit_cast<uint64_t>(values[static_cast<size_t>(k)]));
                EXPECT_EQ(out[static_cast<size_t>(length)], -7.0);
                EXPECT_EQ(vl_UNumberBlocks::SquareRootsOfNonNegatives(values.data(), out.data(), length),
                          !row.negative);
                EXPECT_EQ(out[static_cast<size_t>(length)], -7.0);
                // Past the count nothing is read.
                EXPECT_FALSE(vl_UNumberBlocks::AnyNaN(values.data(), at));
                EXPECT_FALSE(vl_UNumberBlocks::AnyNegative(values.data(), at));
                EXPECT_FALSE(vl_UNumberBlocks::CopyAndFindNaN(values.data(), out.data(), at));
                EXPECT_TRUE(vl_UNumberBlocks::SquareRootsOfNonNegatives(values.data(), out.data(), at));
                values[static_cast<size_t>(at)] = 2.5;
            }
        }
    }
}

// Square roots bit for bit as std::sqrt gives them, in place and into another run, for
// zeros of both signs, denormals, squares, numbers without exact root, the largest double
// and infinity; the value past the count stays as it was.
TEST(VlNumberBlocks, SquareRootsAreThoseOfTheLibrary)
{
    const std::vector<double> pool{0.0, -0.0, kTiny, 4.0, 2.0, 0.1, 1e300, std::numeric_limits<double>::max(), kInf,
                                   1.0 / 3, 977.0};
    for (int32_t length = 0; length <= static_cast<int32_t>(pool.size()); ++length) {
        SCOPED_TRACE(length);
        std::vector<double> out(pool.size() + 1, -7.0);
        vl_UNumberBlocks::SquareRoots(pool.data(), out.data(), length);
        std::vector<double> inPlace(pool);
        vl_UNumberBlocks::SquareRoots(inPlace.data(), inPlace.data(), length);
        std::vector<double> tested(pool.size() + 1, -7.0);
        EXPECT_TRUE(vl_UNumberBlocks::SquareRootsOfNonNegatives(pool.data(), tested.data(), length));
        EXPECT_EQ(tested[static_cast<size_t>(length)], -7.0);
        for (int32_t k = 0; k < length; ++k) {
            const uint64_t expected = std::bit_cast<uint64_t>(std::sqrt(pool[static_cast<size_t>(k)]));
            EXPECT_EQ(std::bit_cast<uint64_t>(out[static_cast<size_t>(k)]), expected) << pool[static_cast<size_t>(k)];
            EXPECT_EQ(std::bit_cast<uint64_t>(inPlace[static_cast<size_t>(k)]), expected);
            EXPECT_EQ(std::bit_cast<uint64_t>(tested[static_cast<size_t>(k)]), expected);
        }
        EXPECT_EQ(out[static_cast<size_t>(length)], -7.0);
    }
}

} // namespace
