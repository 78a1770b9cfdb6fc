// The bin grid of the frequency distribution: nice widths, bin indices, automatic grids,
// realignment after data changes and boundary drags.

#include "vl_UBinning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace vl_UBinning;

constexpr double kMaxDouble = std::numeric_limits<double>::max();

// Folds the values into the range the grid functions take. With no values the result is inverted,
// the minimum kMaxDouble above the maximum -kMaxDouble and mAllIntegers still true; the tests
// below use that as the range without data.
vl_SValueRange RangeOf(const std::vector<double>& values)
{
    vl_SValueRange range{kMaxDouble, -kMaxDouble, true};
    for (const double x : values) {
        // The running bound has to be the first argument: std::min and std::max return it when the
        // comparison is false, so a NaN leaves both bounds alone and only clears mAllIntegers.
        range.mMinimum = std::min(range.mMinimum, x);
        range.mMaximum = std::max(range.mMaximum, x);
        range.mAllIntegers = range.mAllIntegers && std::trunc(x) == x;
    }
    return range;
}

TEST(VlUBinning, NiceNumberTakesOneTwoOrFiveTimesAPowerOfTen)
{
    // Rows: zero, each mantissa class and its boundaries, exact powers of ten (where log10
    // may round), tiny values under the 2^-52 floor, and values that are not widths.
    const struct {
        // nice is the largest of 1, 2 or 5 times a power of ten that is not above x: 0.775 gives
        // 0.5 and 4.99 gives 2. The rows 0 and 1e-300 are the exceptions.
        double x, nice;
    } rows[] = {
        {0, 1},        {0.775, 0.5},  {0.25, 0.2}, {1, 1},       {1.99, 1},   {2, 2},
        {4.99, 2},     {5, 5},        {9.99, 5},   {10, 10},     {1000, 1000}, {0.001, 0.001},
        {1e-300, 0x1p-52}, {7e23, 5e23},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_DOUBLE_EQ(NiceNumber(row.x), row.nice);
    }
    EXPECT_TRUE(std::isnan(NiceNumber(std::nan(""))));
    EXPECT_TRUE(std::isnan(NiceNumber(-3)));
    // Only the refusal by IsUsableWidth is pinned here, not which value NiceNumber returns for
    // infinity.
    EXPECT_FALSE(IsUsableWidth(NiceNumber(std::numeric_limits<double>::infinity())));
}

TEST(VlUBinning, BinIndexPutsBoundaryValuesInTheUpperBin)
{
    // The bin is the quotient (x - origin) / width rounded down: (9.25 - 1.25) / 0.5 gives 16.
    // Below the origin, rounding down differs from truncation: -0.5 belongs to bin -1, not 0.
    const struct {
        double origin, width, x;
        int32_t bin;
    } rows[] = {
        {0, 1, 0, 0},        {0, 1, 0.999, 0},  {0, 1, 1, 1},    {0, 1, -0.5, -1},
        {1.25, 0.5, 9.25, 16}, {-0.5, 1, 2.5, 3}, {0, 0.1, 0.3, 2}, // 0.3 lies below 3 · 0.1 = 0.30000000000000004
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.x);
        const std::optional<int32_t> bin = GetBinIndex(row.origin, row.width, row.x);
        ASSERT_TRUE(bin.has_value());
        EXPECT_EQ(*bin, row.bin);
    }
    // Quotients that are not finite or do not fit 32 bits lie outside every grid.
    EXPECT_FALSE(GetBinIndex(0, 1, std::nan("")).has_value());
    EXPECT_FALSE(GetBinIndex(0, 0, 1).has_value());
    // 3e9 is above the largest 32-bit number 2147483647, so converting the quotient without a
    // check would be undefined.
    EXPECT_FALSE(GetBinIndex(0, 1, 3e9).has_value());
    EXPECT_FALSE(GetBinIndex(0, 1, -3e9).has_value());
    EXPECT_FALSE(GetBinIndex(0, 1, std::numeric_limits<double>::infinity()).has_value());
}

TEST(VlUBinning, BinIndexerAnswersAsTheDivisionDoes)
{
    // Grids where a multiplication by the reciprocal can round differently from the
    // division: boundaries that are not representable, negative alignments, widths near
    // the ends of the doubles (tiny, subnormal, huge), origins many widths from 0 and
    // quotients near the 32-bit limits.
    const double kTiny = std::numeric_limits<double>::denorm_min();
    const double kSmallNormal = std::numeric_limits<double>::min();
    // The last five grids have a width of 0, a negative width or a part that is not finite. The
    // indexer has to agree with GetBinIndex on these too, so it cannot assume a usable width.
    const struct {
        double origin, width;
    } grids[] = {
        {0, 1},           {0, 0.1},          {1.25, 0.5},        {-0.5, 1},         {-3.3, 0.2},
        {0, 1.0 / 3},     {-7.77, 0.7},      {0.1, 0.3},         {1e15, 0.1},       {-1e15, 0.3},
        {1e-300, 1e-300}, {0, 1e-310},       {0, kTiny},         {0, kSmallNormal}, {0, 1e300},
        {-1e308, 1.7e308}, {0, kMaxDouble},  {123456.789, 1e-9}, {0, 0x1p-52},      {-2.5e9, 2.1},
        {0, 0},           {0, -1},           {std::nan(""), 1},  {0, std::nan("")}, {0, std::numeric_limits<double>::infinity()},
    };
    // Bin numbers whose boundaries are probed, up to the 32-bit limits and past them.
    const double ks[] = {0, 1, 2, 3, 7, 10, 16, 999, 1000, -1, -2, -3, -10, -1000, 1e6 + 1, -1e6 - 1,
                         0x1p29 + 3, 0x1p30 - 1, 0x1p30, 0x1p30 + 1, 2147483646, 2147483647, 2147483648.0,
                         -0x1p30 - 1, -2147483647, -2147483648.0, -2147483649.0, 1e12};
    // One list serves all grids: each grid is also asked about the boundaries of the others, which
    // lie far outside it or between its own boundaries. The 25 grids with 28 bin numbers add 8
    // points each, about 5600 in all.
    std::vector<double> xs = {0.0, -0.0, 0.3, -0.3, 1e-320, -1e-320, kMaxDouble, -kMaxDouble,
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::nan("")};
    for (const auto& grid : grids) {
        for (const double k : ks) {
            const double edge = grid.origin + k * grid.width;
            xs.push_back(edge);
            xs.push_back(grid.origin + (k + 0.5) * grid.width);
            double below = edge;
            double above = edge;
            // The computed edge is itself rounded, so the point where the quotient changes bins
            // can lie a few doubles to either side of it. Three steps each way cover that
            // neighbourhood, where a reciprocal would first go wrong.
            for (int32_t step = 0; step < 3; ++step) {
                below = std::nextafter(below, -kMaxDouble);
                above = std::nextafter(above, kMaxDouble);
                xs.push_back(below);
                xs.push_back(above);
            }
        }
    }
    for (const auto& grid : grids) {
        SCOPED_TRACE(::testing::Message() << "origin " << grid.origin << ", width " << grid.width);
        const CBinIndexer indexer(grid.origin, grid.width);
        for (const double x : xs) {
            const std::optional<int32_t> expected = GetBinIndex(grid.origin, grid.width, x);
            const std::optional<int32_t> actual = indexer(x);
            // Comparing has_value first, with an ASSERT, means that both optionals hold a number
            // when they are dereferenced below.
            ASSERT_EQ(actual.has_value(), expected.has_value()) << "x " << x;
            if (expected) {
                ASSERT_EQ(*actual, *expected) << "x " << x;
            }
        }
    }
    // Random grids, with values on and next to their boundaries.
    std::mt19937_64 generator(11);
    // The generator's seed is fixed, so a run repeats its grids with the same standard library.
    // How the distribution turns the generator's numbers into doubles is left to the library,
    // which is why a failure prints the grid and x.
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int32_t g = 0; g < 300; ++g) {
        // Widths run from 1e-12 to 1e12, spread evenly over the powers of ten.
        const double width = std::pow(10.0, 12.0 * unit(generator));
        // The origin lies up to 1e12 widths from 0. Far out, adding a few widths to it loses low
        // digits, so boundaries are rounded.
        const double origin = unit(generator) * std::pow(10.0, 6.0 + 6.0 * unit(generator)) * width;
        const CBinIndexer indexer(origin, width);
        for (int32_t i = 0; i < 300; ++i) {
            // A whole number of widths, up to 3000 either way, puts x on a boundary. One value in
            // three stays there, one moves to the next double below, and one is replaced by any
            // point of the same span.
            double x = origin + std::round(3000.0 * unit(generator)) * width;
            if (i % 3 == 1)
                x = std::nextafter(x, -kMaxDouble);
            else if (i % 3 == 2)
                x = origin + 3000.0 * unit(generator) * width;
            const std::optional<int32_t> expected = GetBinIndex(origin, width, x);
            // Comparing the optionals themselves covers both cases at once: two empty ones are
            // equal, an empty and a filled one are not.
            ASSERT_EQ(indexer(x), expected) << "origin " << origin << ", width " << width << ", x " << x;
        }
    }
    // The rows of the rule itself.
    EXPECT_EQ(CBinIndexer(0, 0.1)(0.3), 2);
    EXPECT_EQ(CBinIndexer(1.25, 0.5)(9.25), 16);
    EXPECT_EQ(CBinIndexer(0, 1)(-0.5), -1);
    EXPECT_FALSE(CBinIndexer(0, 1)(3e9).has_value());
}

TEST(VlUBinning, AutoBinChoosesTheGridOfTheData)
{
    // Unless clamped to 0, each expected alignment lies half a width below a multiple of the
    // width: 1.25 is 1.5 - 0.25 and 2.1 is 2.2 - 0.1. The counts reach at least the bin of the
    // largest value: 9.25 falls in bin 16 of the second row, so it needs 17 bins.
    const struct {
        const char* name;
        std::vector<double> values;
        double alignment, width;
        int32_t count;
    } rows[] = {
        {"whole numbers of width 1 stay centred on the integers", {0, 1, 1, 2}, -0.5, 1, 4},
        {"fractions", {1.5, 4, 9.25}, 1.25, 0.5, 17},
        {"0 and 10: the last bin stays empty", {0, 10}, -0.5, 1, 12},
        {"non-negative fractions clamp the alignment to 0", {0.01, 5.2}, 0, 0.5, 12},
        {"whole numbers of width 2 clamp too", {0, 25}, 0, 2, 14},
        {"negative data keep a negative alignment", {-3.2, -0.4}, -3.3, 0.2, 16},
        {"a single fraction is widened by 5 %", {2.5, 2.5}, 2.1, 0.2, 4},
        {"a single whole number by a half", {3}, 1.5, 1, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<vl_SBinGrid> grid = AutoBin(RangeOf(row.values));
        ASSERT_TRUE(grid.has_value());
        EXPECT_NEAR(grid->mAlignment, row.alignment, 1e-12);
        EXPECT_DOUBLE_EQ(grid->mWidth, row.width);
        EXPECT_EQ(grid->mBinCount, row.count);
    }
}

TEST(VlUBinning, AutoBinWithoutUsableDataGivesNoGrid)
{
    // This is the inverted range from RangeOf, which has to be recognised as no data rather than
    // as a negative spread.
    EXPECT_FALSE(AutoBin(RangeOf({})).has_value());
    // A spread beyond the doubles has no finite width: no grid, and no second attempt.
    EXPECT_FALSE(AutoBin(RangeOf({-kMaxDouble, kMaxDouble})).has_value());
}

TEST(VlUBinning, AutoBinOfValuesThatDifferInTheirLastDigitsCoversThem)
{
    // Every automatic grid holds every value in 1 ... 1000 bins, also where the spread is
    // a few units in the last place of huge or tiny values.
    for (const double base : {1.0, 4.0, 1e6, 1e15, 0x1p60, 1e20, 1e300, 1e-300, -1e18}) {
        for (int ulps = 1; ulps <= 4; ++ulps) {
            double top = base;
            // Stepping towards kMaxDouble raises a negative base as well, so top is always above
            // base. One step is 2^-52 at 1.0 but 256 at 2^60, where a width much below that would
            // no longer move a boundary.
            for (int k = 0; k < ulps; ++k)
                top = std::nextafter(top, kMaxDouble);
            SCOPED_TRACE(testing::Message() << base << " + " << ulps << " ulp");
            const vl_SValueRange range = RangeOf({base, top});
            const std::optional<vl_SBinGrid> grid = AutoBin(range);
            ASSERT_TRUE(grid.has_value());
            EXPECT_TRUE(IsUsableWidth(grid->mWidth));
            EXPECT_TRUE(IsValidBinCount(grid->mBinCount));
            // Realigned as the engine does before counting, both values fall in a bin.
            const std::optional<SRealignment> moved = Realign(*grid, range);
            ASSERT_TRUE(moved.has_value());
            // The count is a double and may be NaN or too large, so it has to be checked before
            // the cast to int32_t below.
            if (!IsValidBinCount(moved->mBinCount))
                continue; // the engine bins automatically again, which ends here
            for (const double x : {base, top}) {
                const std::optional<int32_t> bin = GetBinIndex(moved->mAlignment, grid->mWidth, x);
                ASSERT_TRUE(bin.has_value());
                EXPECT_GE(*bin, 0);
                EXPECT_LT(*bin, static_cast<int32_t>(moved->mBinCount));
            }
        }
    }
}

TEST(VlUBinning, RealignMovesTheGridByWholeWidths)
{
    // The alignment moves until the minimum 0 lies in the first bin: from 1 with width 3 it goes
    // down one width to -2. There 10 falls in bin 12 / 3 = 4, which makes 5 bins.
    const vl_SValueRange zeroToTen = RangeOf({0, 3, 10});
    const struct {
        const char* name;
        vl_SBinGrid grid;
        vl_SValueRange range;
        double alignment, count;
        bool countOnly;
    } rows[] = {
        {"width 3 from 0", {0, 3, 4}, zeroToTen, 0, 5, false},
        {"width 3 from 1 moves down to -2", {1, 3, 4}, zeroToTen, -2, 5, false},
        {"a grid far above the data comes down", {40, 1, 3}, zeroToTen, 0, 11, false},
        {"a grid exactly spanning the data only recounts", {0, 2, 5}, zeroToTen, 0, 5, true},
        {"one value 2.5 gets one centred bin", {2.3, 0.2, 3}, RangeOf({2.5}), 2.4, 1, false},
        {"one value 3 gets one centred bin", {1.5, 1, 3}, RangeOf({3}), 2.5, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<SRealignment> moved = Realign(row.grid, row.range);
        ASSERT_TRUE(moved.has_value());
        EXPECT_NEAR(moved->mAlignment, row.alignment, 1e-12);
        EXPECT_EQ(moved->mBinCount, row.count);
        EXPECT_EQ(moved->mCountOnly, row.countOnly);
    }
    // Realign has two ways to fail: no result at all without data, and a result whose count is NaN
    // for a width of 0. A caller has to check both.
    EXPECT_FALSE(Realign({0, 1, 3}, RangeOf({})).has_value());
    EXPECT_TRUE(std::isnan(Realign({0, 0, 3}, zeroToTen)->mBinCount));
}

TEST(VlUBinning, DragReshapesTheGridAroundTheAnchor)
{
    // Edge 1 is the lower and edge 2 the upper boundary of the bin; the opposite boundary is the
    // anchor and stays a boundary of the new grid. In the third row the anchor is 2 and the width
    // 3.4 - 2 = 1.4, so the alignment is 2 - 2 · 1.4 = -0.8. In the last row a width of 0.001
    // would need some 9500 bins, so the width becomes 9.5 / 999.
    const vl_SValueRange data = RangeOf({0, 4, 9.5});
    const vl_SBinGrid unit{0, 1, 11};
    const struct {
        const char* name;
        int32_t bin, edge;
        double x;
        double alignment, width;
        int32_t count, resultBin;
    } rows[] = {
        {"upper boundary of bin 0 from 1 to 2", 0, 2, 2, 0, 2, 6, 0},
        {"lower boundary of bin 3 from 3 to 3.5", 3, 1, 3.5, 0, 0.5, 20, 7},
        {"upper boundary of bin 2 to 3.4 keeps 2 as a boundary", 2, 2, 3.4, -0.8, 1.4, 9, 2},
        {"many narrow bins widen to 1000", 0, 2, 0.001, 0, 9.5 / 999, 1000, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<SDragResult> result = DragBoundary(unit, data, row.bin, row.edge, row.x);
        ASSERT_TRUE(result.has_value());
        EXPECT_NEAR(result->mGrid.mAlignment, row.alignment, 1e-12);
        EXPECT_NEAR(result->mGrid.mWidth, row.width, 1e-12);
        EXPECT_EQ(result->mGrid.mBinCount, row.count);
        // The dragged bin gets a new number when the width changes: bin 3 with its lower boundary
        // at 3.5 is bin 3.5 / 0.5 = 7 of the new grid.
        EXPECT_EQ(result->mBin, row.resultBin);
    }
}

TEST(VlUBinning, DragThatChangesNothingIsRefused)
{
    // The spread is 9.5, so the drag to 11 asks for a width above the limit of 10.5.
    const vl_SValueRange data = RangeOf({0, 9.5});
    const vl_SBinGrid unit{0, 1, 11};
    EXPECT_FALSE(DragBoundary(unit, data, 0, 3, 2).has_value());   // no such edge
    EXPECT_FALSE(DragBoundary(unit, data, 0, 2, 0).has_value());   // width 0
    EXPECT_FALSE(DragBoundary(unit, data, 0, 2, -1).has_value());  // width below 0
    EXPECT_FALSE(DragBoundary(unit, data, 0, 2, 1).has_value());   // the same width
    EXPECT_FALSE(DragBoundary(unit, data, 0, 2, 11).has_value());  // beyond the spread + 1
    EXPECT_FALSE(DragBoundary(unit, data, 0, 2, std::nan("")).has_value());
    // An anchor more than 2^31 widths from the data.
    const vl_SBinGrid coarse{0, 1e9, 11};
    // Bin 5 starts at 5e9 and the drag leaves it a width of 0.5, so the minimum 0 is 1e10 widths
    // away from the anchor.
    EXPECT_FALSE(DragBoundary(coarse, RangeOf({0, 1e10}), 5, 2, 5e9 + 0.5).has_value());
}

TEST(VlUBinning, BinCountsOutsideOneToThousandAreInvalid)
{
    // NaN compares false with both limits, so a check written as below 1 or above 1000 would let
    // it through.
    for (const double count : {0.0, -1.0, 1001.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(IsValidBinCount(count)) << count;
    for (const double count : {1.0, 10.0, 1000.0})
        EXPECT_TRUE(IsValidBinCount(count)) << count;
}

} // namespace
