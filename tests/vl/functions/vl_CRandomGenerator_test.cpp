#include "vl_CRandomGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// The first uniform numbers after Seed(12345, 67890), from an independent model of the
// generator (subtract-with-borrow on 37 words, lags 24 and 37, exclusive or with the
// congruential generator 69069): the 19th takes the last word of the first output table and
// the first of the second.
TEST(VlRandomGenerator, SeededSequenceMatchesModel)
{
    vl_CRandomGenerator g;
    g.Seed(12345, 67890);
    std::vector<double> u;
    for (int32_t i = 0; i < 20; ++i)
        u.push_back(g.NextUniform());
    EXPECT_EQ(u[0], 0.043784264164247855);
    EXPECT_EQ(u[1], 0.68856725421097886);
    EXPECT_EQ(u[2], 0.76327877962764257);
    EXPECT_EQ(u[17], 0.80653983258254969);
    EXPECT_EQ(u[18], 0.98732918882284504);
    EXPECT_EQ(u[19], 0.44492055190016355);
    const std::vector<int32_t> expected = {74, 717, 345, 209, 495, 395, 549, 549};
    for (const int32_t e : expected)
        EXPECT_EQ(g.NextIndex(1000), e);
}

TEST(VlRandomGenerator, SameSeedsGiveSameDrawsAndReseedingRestarts)
{
    vl_CRandomGenerator a;
    vl_CRandomGenerator b;
    a.Seed(7, 9);
    b.Seed(7, 9);
    std::vector<double> first;
    for (int32_t i = 0; i < 100; ++i) {
        const double x = a.NextNormal(0, 1);
        first.push_back(x);
        EXPECT_EQ(x, b.NextNormal(0, 1));
        EXPECT_EQ(a.NextSmallIndex(30), b.NextSmallIndex(30));
    }
    a.Seed(7, 9);
    // A cached deviate of the earlier sequence does not survive the new seed.
    EXPECT_EQ(a.NextNormal(0, 1), first[0]);
}

// The largest words would make the sums and products round up to the bound.
TEST(VlRandomGenerator, DrawsStayBelowTheirBounds)
{
    EXPECT_LT(vl_CRandomGenerator::UniformFromWords(0xFFFFFFFFu, 0xFFFFFFFFu), 1.0);
    EXPECT_EQ(vl_CRandomGenerator::UniformFromWords(0, 0), 0.0);
    EXPECT_EQ(vl_CRandomGenerator::UniformFromWords(0x80000000u, 0), 0.0) << "the top bit of the high word is dropped";
    const double top = vl_CRandomGenerator::UniformFromWords(0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(vl_CRandomGenerator::IndexFromUniform(top, 2147483647), 2147483646);
    EXPECT_EQ(vl_CRandomGenerator::IndexFromUniform(top, 1), 0);
    EXPECT_EQ(vl_CRandomGenerator::IndexFromUniform(0.5, 10), 5);
    EXPECT_LT(vl_CRandomGenerator::SingleFromWord(0x7FFFFFFFu), 1.0f);
    EXPECT_EQ(vl_CRandomGenerator::SingleFromWord(0x40000000u), 0.5f);

    vl_CRandomGenerator g;
    g.Seed(3, 4);
    for (int32_t i = 0; i < 20000; ++i) {
        const double u = g.NextUniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ASSERT_EQ(g.NextIndex(1), 0);
        const int32_t k = g.NextIndex(7);
        ASSERT_TRUE(k >= 0 && k < 7) << k;
        const int16_t s = g.NextSmallIndex(32767);
        ASSERT_TRUE(s >= 0 && s < 32767) << s;
    }
}

// The draws in one go against NextIndex call by call from the same state: the shuffle's
// (NextIndex(count - i) for i below count - 1, nothing for fewer than two entries) and a
// run of indices below 977 (count of them): the same numbers, nothing written past them,
// and the generator left where the calls leave it. Rows start on a fresh table, in the
// middle of one, and after small draws that read single bytes (the read position then off
// a word boundary), and cover counts that end inside, at and past a table.
TEST(VlRandomGenerator, DrawsInOneGoAreTheDrawsOfNextIndexInTurn)
{
    struct SRow {
        const char* name;
        int32_t count;
        int32_t uniformsBefore;
        int32_t smallDrawsBefore;
    };
    const SRow rows[] = {
        {"no entry", 0, 0, 0},        {"one entry", 1, 3, 0},
        {"two entries", 2, 0, 0},     {"half a table", 19, 5, 0},
        {"a table and a half", 29, 0, 0}, {"many, mid-table", 1000, 7, 0},
        {"many, after bytes", 1000, 0, 3000}, {"an odd count, after bytes", 77, 1, 3001},
    };
    struct SKind {
        const char* name;
        // The entries drawn for a count, the bulk call, and the single draw of entry i.
        int32_t (*entries)(int32_t count);
        void (*bulk)(vl_CRandomGenerator& g, int32_t count, int32_t* out);
        int32_t (*single)(vl_CRandomGenerator& g, int32_t count, int32_t i);
    };
    const SKind kinds[] = {
        {"shuffle targets", [](int32_t count) { return std::max(count - 1, 0); },
         [](vl_CRandomGenerator& g, int32_t count, int32_t* out) { g.NextShuffleTargets(count, out); },
         [](vl_CRandomGenerator& g, int32_t count, int32_t i) { return i + g.NextIndex(count - i); }},
        {"indices", [](int32_t count) { return count; },
         [](vl_CRandomGenerator& g, int32_t count, int32_t* out) { g.NextIndices(count, 977, out); },
         [](vl_CRandomGenerator& g, int32_t, int32_t) { return g.NextIndex(977); }},
    };
    constexpr int32_t kSentinel = -7;
    for (const SKind& kind : kinds) {
        for (const SRow& row : rows) {
            SCOPED_TRACE(std::string(kind.name) + ", " + row.name);
            vl_CRandomGenerator bulk;
            vl_CRandomGenerator single;
            for (vl_CRandomGenerator* g : {&bulk, &single}) {
                g->Seed(21, 22);
                for (int32_t k = 0; k < row.uniformsBefore; ++k)
                    g->NextUniform();
                for (int32_t k = 0; k < row.smallDrawsBefore; ++k)
                    g->NextSmallIndex(3);
            }
            const int32_t entries = kind.entries(row.count);
            std::vector<int32_t> drawn(static_cast<size_t>(row.count) + 1, kSentinel);
            kind.bulk(bulk, row.count, drawn.data());
            for (int32_t i = 0; i < entries; ++i)
                ASSERT_EQ(drawn[static_cast<size_t>(i)], kind.single(single, row.count, i)) << i;
            for (size_t i = static_cast<size_t>(entries); i < drawn.size(); ++i)
                EXPECT_EQ(drawn[i], kSentinel) << i;
            for (int32_t k = 0; k < 50; ++k) {
                ASSERT_EQ(bulk.NextUniform(), single.NextUniform()) << "draw " << k << " after the bulk";
                ASSERT_EQ(bulk.NextSmallIndex(5), single.NextSmallIndex(5)) << "draw " << k << " after the bulk";
            }
        }
    }
}

TEST(VlRandomGenerator, IndicesCoverTheirRangeEvenly)
{
    vl_CRandomGenerator g;
    g.Seed(11, 13);
    std::vector<int32_t> counts(6, 0);
    std::vector<int32_t> smallCounts(6, 0);
    for (int32_t i = 0; i < 60000; ++i) {
        ++counts[g.NextIndex(6)];
        ++smallCounts[g.NextSmallIndex(6)];
    }
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(counts[k], 10000, 500) << k;
        EXPECT_NEAR(smallCounts[k], 10000, 500) << k;
    }
}

// Normal deviates come in pairs: the second call returns the cached deviate scaled by its
// own mean and standard deviation.
TEST(VlRandomGenerator, SecondNormalUsesTheCachedDeviate)
{
    vl_CRandomGenerator a;
    vl_CRandomGenerator b;
    a.Seed(21, 22);
    b.Seed(21, 22);
    EXPECT_EQ(a.NextNormal(0, 1), b.NextNormal(0, 1));
    const double z = b.NextNormal(0, 1);
    EXPECT_EQ(a.NextNormal(5, 2), 5 + 2 * z);
    // Both have used up the pair and draw the same new one.
    EXPECT_EQ(a.NextUniform(), b.NextUniform());
}

// Deviates carry double precision: a draw with mean 0.1 is not a single-precision value, and
// the sample moments are those of the normal distribution.
TEST(VlRandomGenerator, NormalDrawsHaveDoublePrecisionAndTheRightMoments)
{
    vl_CRandomGenerator g;
    g.Seed(5, 6);
    int32_t singles = 0;
    double sum = 0;
    double sumSquares = 0;
    const int32_t n = 40000;
    for (int32_t i = 0; i < n; ++i) {
        const double x = g.NextNormal(0.1, 1);
        if (static_cast<double>(static_cast<float>(x)) == x)
            ++singles;
        sum += x;
        sumSquares += (x - 0.1) * (x - 0.1);
    }
    EXPECT_EQ(singles, 0);
    EXPECT_NEAR(sum / n, 0.1, 0.02);
    EXPECT_NEAR(sumSquares / n, 1.0, 0.03);
}

// Seeding from the clock (either seed 0) never gives the all-zero state, whose every draw
// would be 0.
TEST(VlRandomGenerator, ClockSeedGivesVaryingDraws)
{
    vl_CRandomGenerator g;
    g.Seed(0, 0);
    std::set<double> seen;
    for (int32_t i = 0; i < 50; ++i)
        seen.insert(g.NextUniform());
    EXPECT_GT(seen.size(), 45u);
    EXPECT_EQ(&vl_CRandomGenerator::Get(), &vl_CRandomGenerator::Get());
}

} // namespace
