#include "vl_CRandomGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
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

// The generator as it is defined, word by word: the seeding, the subtract-with-borrow
// step (carry out: the subtracted word plus the carry in exceeds the other, in 32 bits),
// the congruential state stepped once per word, and a stream of words that drops the
// bytes of a table too short for a word.
class CPlainModel {
public:
    explicit CPlainModel(uint32_t a, uint32_t b)
    {
        uint32_t c = a;
        uint32_t s = b;
        for (uint32_t& word : mTable) {
            uint32_t w = 0;
            for (int32_t bit = 0; bit < 32; ++bit) {
                c *= 69069u;
                s ^= s >> 15;
                s ^= s << 17;
                w = (w >> 1) | ((s ^ c) & 0x80000000u);
            }
            word = w;
        }
        mCongruential = c;
    }

    static void Step(std::array<uint32_t, 37>& t, uint32_t& carry)
    {
        for (int32_t j = 0; j < 37; ++j) {
            const uint32_t other = j < 24 ? t[static_cast<size_t>(j + 13)] : t[static_cast<size_t>(j - 24)];
            const uint32_t d = t[static_cast<size_t>(j)] + carry;
            carry = other < d ? 1 : 0;
            t[static_cast<size_t>(j)] = other - d;
        }
    }

    uint32_t NextWord()
    {
        if (mNext == 37) {
            Step(mTable, mCarry);
            for (size_t i = 0; i < 37; ++i) {
                mCongruential *= 69069u;
                mOutput[i] = mCongruential ^ mTable[i];
            }
            mNext = 0;
        }
        return mOutput[mNext++];
    }
    double NextUniform()
    {
        const uint32_t high = NextWord();
        return vl_CRandomGenerator::UniformFromWords(high, NextWord());
    }

private:
    std::array<uint32_t, 37> mTable{};
    std::array<uint32_t, 37> mOutput{};
    uint32_t mCarry = 0;
    uint32_t mCongruential = 0;
    size_t mNext = 37;
};

// The table step against the plain one, on tables of random words and on the edge where
// a word of all ones is subtracted under a carry (its sum wraps and carries nothing): at
// every position, in runs, in every word, with either carry in. Each row is stepped
// several times, the result of one step feeding the next.
TEST(VlRandomGenerator, TableStepIsThePlainOne)
{
    std::mt19937 words(20261230);
    struct SRow {
        std::string name;
        std::array<uint32_t, 37> table;
        uint32_t carry;
    };
    std::vector<SRow> rows;
    for (uint32_t carry : {0u, 1u}) {
        for (int32_t k = 0; k < 20; ++k) {
            SRow row{"random " + std::to_string(k), {}, carry};
            for (uint32_t& w : row.table)
                w = static_cast<uint32_t>(words());
            rows.push_back(row);
        }
        for (size_t at = 0; at < 37; ++at) {
            SRow row{"all ones at " + std::to_string(at), {}, carry};
            for (uint32_t& w : row.table)
                w = static_cast<uint32_t>(words());
            row.table[at] = 0xFFFFFFFFu;
            rows.push_back(row);
            // Zeros beside it make the borrow reach the word: 0 less anything borrows.
            SRow zeros{"all ones after zeros at " + std::to_string(at), {}, carry};
            zeros.table.fill(0);
            zeros.table[at] = 0xFFFFFFFFu;
            rows.push_back(zeros);
        }
        rows.push_back({"a run of all ones", {}, carry});
        rows.back().table.fill(0);
        for (size_t at = 20; at < 30; ++at)
            rows.back().table[at] = 0xFFFFFFFFu;
        rows.push_back({"every word all ones", {}, carry});
        rows.back().table.fill(0xFFFFFFFFu);
        rows.push_back({"every word 0", {}, carry});
        rows.back().table.fill(0);
    }
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name + ", carry " + std::to_string(row.carry));
        std::array<uint32_t, 37> table = row.table;
        std::array<uint32_t, 37> plain = row.table;
        uint32_t carry = row.carry;
        uint32_t plainCarry = row.carry;
        for (int32_t step = 0; step < 4; ++step) {
            vl_CRandomGenerator::StepTable(table, carry);
            CPlainModel::Step(plain, plainCarry);
            ASSERT_EQ(table, plain) << "step " << step;
            ASSERT_EQ(carry, plainCarry) << "step " << step;
        }
    }
}

// The stream of the generator against the plain model over thousands of tables and
// several seeds: uniforms one by one and indices in runs of every length around a table
// (37 words) and a block of draws, with bounds from 2 to the largest, in turn.
TEST(VlRandomGenerator, DrawsAreThoseOfThePlainModel)
{
    const std::pair<uint32_t, uint32_t> seeds[] = {{1, 2}, {12345, 67890}, {0xFFFFFFFFu, 0xFFFFFFFFu}, {20261219, 4711}};
    const int32_t bounds[] = {2, 3, 100, 977, 10000, 1 << 20, 2147483647};
    const int32_t runs[] = {1, 2, 17, 18, 19, 37, 100, 255, 256, 257, 1000};
    for (const auto& [a, b] : seeds) {
        SCOPED_TRACE("seed " + std::to_string(a) + ", " + std::to_string(b));
        vl_CRandomGenerator g;
        g.Seed(a, b);
        CPlainModel model(a, b);
        std::vector<int32_t> drawn;
        int32_t round = 0;
        for (int32_t words = 0; words < 37 * 4000; ++round) {
            const int32_t run = runs[static_cast<size_t>(round) % std::size(runs)];
            const int32_t bound = bounds[static_cast<size_t>(round) % std::size(bounds)];
            drawn.assign(static_cast<size_t>(run), -1);
            g.NextIndices(run, bound, drawn.data());
            for (int32_t k = 0; k < run; ++k)
                ASSERT_EQ(drawn[static_cast<size_t>(k)], vl_CRandomGenerator::IndexFromUniform(model.NextUniform(), bound))
                    << "round " << round << ", draw " << k;
            ASSERT_EQ(g.NextUniform(), model.NextUniform()) << "round " << round;
            words += 2 * run + 2;
        }
    }
}

// Indices from words several at a time against the scalar steps, on the words that round
// up to 1, the dropped top bit of the high word, the low word on both sides of its top
// bit, and random words; every bound class (none, 1, 2, small, large, the largest); even
// and odd counts (the last index then alone).
TEST(VlRandomGenerator, IndicesFromWordsAreTheScalarOnes)
{
    std::vector<uint32_t> words = {
        0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 0x00000000u, 0x00000000u, 0x80000000u,
        0x7FFFFFFFu, 0x7FFFFFFFu, 0x00000000u, 0x00000000u, 0x40000000u, 0x00000001u, 0x3FFFFFFFu, 0xFFFFFFFEu,
        0xFFFFFFFFu, 0x80000001u, 0x00000001u, 0x7FFFFFFFu,
    };
    std::mt19937 random(4711);
    for (int32_t k = 0; k < 2000; ++k)
        words.push_back(static_cast<uint32_t>(random()));
    const int32_t bounds[] = {-3, 0, 1, 2, 3, 10, 977, 1 << 30, 2147483646, 2147483647};
    for (const int32_t bound : bounds) {
        for (const int32_t count : {0, 1, 9, 10, static_cast<int32_t>(words.size() / 2)}) {
            SCOPED_TRACE("bound " + std::to_string(bound) + ", count " + std::to_string(count));
            std::vector<int32_t> indices(static_cast<size_t>(count) + 1, -7);
            vl_CRandomGenerator::IndicesFromWords(words.data(), count, bound, indices.data());
            for (int32_t k = 0; k < count; ++k) {
                const double u = vl_CRandomGenerator::UniformFromWords(words[2 * static_cast<size_t>(k)],
                                                                      words[2 * static_cast<size_t>(k) + 1]);
                ASSERT_EQ(indices[static_cast<size_t>(k)], vl_CRandomGenerator::IndexFromUniform(u, bound)) << k;
            }
            EXPECT_EQ(indices.back(), -7) << "nothing written past the count";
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
