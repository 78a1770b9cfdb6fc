#include "vl_UFormulaOperators.h"

#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

using namespace vl_FormulaTest;
namespace ops = vl_UFormulaOperators;

namespace {

using FBinary = void (*)(vl_SStackElement&, const vl_SStackElement&);
using FUnary = void (*)(vl_SStackElement&);

constexpr double kPi = std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();

vl_CDataElement Empty()
{
    return vl_CDataElement();
}

using vl_TestSupport::ExpectCell;

struct SBinaryRow {
    const char* name;
    FBinary kernel;
    vl_CDataElement left, right, expected;
};

void RunBinary(const std::vector<SBinaryRow>& rows)
{
    for (const SBinaryRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_SStackElement right = Element(row.right);
        right.mCategories = &row; // computed values drop the category context
        const vl_SStackElement left = Element(row.left);
        row.kernel(right, left);
        ExpectCell(right.mValue, row.expected);
        EXPECT_EQ(right.mCategories, nullptr);
    }
}

struct SUnaryRow {
    const char* name;
    FUnary kernel;
    vl_CDataElement operand, expected;
};

void RunUnary(const std::vector<SUnaryRow>& rows)
{
    for (const SUnaryRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_SStackElement operand = Element(row.operand);
        row.kernel(operand);
        ExpectCell(operand.mValue, row.expected);
    }
}

} // namespace

TEST(VlFormulaOperators, MissingAndErrorOperandsPassOn)
{
    // Empty beats errors on either side; then the right error, then the left one; the rule
    // holds for every two-operand kernel.
    const FBinary kernels[] = {ops::Add, ops::Multiply, ops::Divide, ops::Power, ops::Atan2, ops::Hypot,
                               ops::Equal, ops::NotEqual, ops::Greater, ops::Less, ops::GreaterOrEqual,
                               ops::LessOrEqual, ops::And, ops::Or};
    for (const FBinary kernel : kernels) {
        RunBinary({
            {"empty left", kernel, Empty(), Real(kNaN7), Empty()},
            {"empty right", kernel, Real(kNaN7), Empty(), Empty()},
            {"right error first", kernel, Real(kNaN1), Real(kNaN7), Real(kNaN7)},
            {"left error", kernel, Real(kNaN1), Integer(2), Real(kNaN1)},
            {"missing number", kernel, Boolean(true), Real(kMissingReal), Real(kMissingReal)},
        });
    }
}

TEST(VlFormulaOperators, AddIsDecimalExactAndKeepsTheLeftUnit)
{
    const SUnits& u = Units();
    RunBinary({
        {"0.1 + 0.2", ops::Add, Real(0.1), Real(0.2), Real(0.3)},
        {"1/3 + 1/3", ops::Add, Real(1.0 / 3), Real(1.0 / 3), Real(2.0 / 3)},
        {"integers", ops::Add, Integer(2), Integer(3), Real(5)},
        {"large values add plainly", ops::Add, Real(70368744177664.5), Real(0.25), Real(70368744177664.5 + 0.25)},
        {"no small denominator", ops::Add, Real(0.123456789), Real(kPi), Real(0.123456789 + kPi)},
        {"0 plus unit", ops::Add, Integer(0), Real(3, u.m), Real(3, u.m)},
        {"unit plus 0", ops::Add, Real(3, u.m), Integer(0), Real(3, u.m)},
        {"km plus m in km", ops::Add, Real(1, u.km), Real(500, u.m), Real(1.5, u.km)},
        {"m plus km in m", ops::Add, Real(500, u.m), Real(1, u.km), Real(1500, u.m)},
        {"unit plus plain", ops::Add, Real(1, u.m), Real(2), Real(kNaN10)},
        {"incompatible", ops::Add, Real(1, u.m), Real(2, u.s), Real(kNaN10)},
        {"text", ops::Add, Text("a"), Real(1), Real(kNaN4)},
        {"boolean", ops::Add, Real(1), Boolean(true), Real(kNaN4)},
    });
}

// The decimal-exact sum against a plain model of its rule (both whole or either at 2^46 or
// more: the plain sum; else the first denominator of the list under which both scale to
// whole numbers), bit for bit, on random pairs: multiples of 1/m for every denominator and
// for some that are not in the list, short decimals, whole numbers, random doubles of every
// magnitude, short binary fractions, signed values and mixtures of these.
TEST(VlFormulaOperators, DecimalExactSumMatchesItsRule)
{
    const double denominators[] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19};
    const auto isWhole = [](double x) { return std::trunc(x) == x; };
    const auto model = [&](double left, double right) {
        if (left == 0)
            return right;
        if (right == 0)
            return left;
        const double large = 70368744177664.0; // 2^46
        if ((isWhole(left) && isWhole(right)) || std::fabs(left) >= large || std::fabs(right) >= large)
            return left + right;
        for (const double m : denominators) {
            if (isWhole(right * m) && isWhole(left * m))
                return (right * m + left * m) / m;
        }
        return left + right;
    };
    std::mt19937_64 random(31415);
    const auto draw = [&]() -> double {
        const double sign = (random() & 1) != 0 ? -1.0 : 1.0;
        const auto k = static_cast<double>(random() % 2000000);
        switch (random() % 7) {
        case 6: return sign * k / std::ldexp(1.0, static_cast<int>(random() % 12));
        case 0: return sign * k / denominators[random() % 14];
        case 1: return sign * k / static_cast<double>(1 + random() % 40);
        case 2: return sign * k / std::pow(10.0, static_cast<double>(random() % 8));
        case 3: return sign * k;
        case 4: return sign * std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 90));
        default: return sign * static_cast<double>(random() % 1000) * 1e9 / 7;
        }
    };
    // The edges: signed zeros, infinities, both sides of 2^46 and of the largest operand
    // whose scaled value the quick refusal still rounds, a tiny value.
    const double edges[] = {0.0, -0.0, kInf, -kInf, 70368744177664.0, 70368744177663.5, 70368744177663.9,
                            2251799813685248.0 / 58198140, -2251799813685248.0 / 58198140 * 1.0000001, 1e-300};
    std::vector<double> lefts;
    std::vector<double> rights;
    int differences = 0;
    for (int i = 0; i < 200000; ++i) {
        const double left = draw();
        const double right = draw();
        lefts.push_back(left);
        rights.push_back(right);
        const double expected = model(left, right);
        const double got = ops::AddPlainNumbers(left, right);
        if (std::bit_cast<uint64_t>(got) != std::bit_cast<uint64_t>(expected) && differences++ < 5)
            ADD_FAILURE() << std::hexfloat << left << " + " << right << ": " << got << ", the rule gives " << expected;
    }
    EXPECT_EQ(differences, 0);
    // The edges with each other and, on both sides, with some of the random values.
    for (const double edge : edges) {
        for (const double other : edges) {
            lefts.push_back(edge);
            rights.push_back(other);
        }
        for (size_t k = 0; k < 300; ++k) {
            lefts.push_back(edge);
            rights.push_back(rights[k]);
            lefts.push_back(lefts[k]);
            rights.push_back(edge);
        }
    }
    // Long stretches of short binary fractions only (quarters, whole numbers, signed zeros,
    // infinities of both signs), which the block form settles four pairs at a time.
    const double shortOnes[] = {0.25, -3.5, 0.0, -0.0, 1e15, 7.0, kInf, -kInf, 0x1p45 + 0.5};
    for (int i = 0; i < 4096; ++i) {
        lefts.push_back(shortOnes[random() % 9]);
        rights.push_back(shortOnes[random() % 9]);
    }
    // Short binary fractions with one decimal among them (2.3, whose sum with -3.5 is not
    // the plain one), which falls in every place of a step of sixteen in turn.
    for (int i = 0; i < 1024; ++i) {
        lefts.push_back(i % 17 == 16 ? 2.3 : 0.25 * (i % 13));
        rights.push_back(0.5 * (i % 3));
    }
    // The block form gives the rule's sums too: over every pair in blocks of 256, and over
    // blocks of odd and even lengths at odd and even offsets; into the right operand and into
    // a block of its own.
    for (const bool apart : {false, true}) {
        SCOPED_TRACE(apart ? "into a block of its own" : "into the right operand");
        for (const size_t most : {256, 1, 2, 3, 255}) {
            const size_t step = most == 256 ? 256 : 997;
            for (size_t first = 0; first < lefts.size(); first += step) {
                const size_t length = std::min(most, lefts.size() - first);
                std::vector<double> block(rights.begin() + first, rights.begin() + first + length);
                std::vector<double> own(length, 1.5);
                double* const out = apart ? own.data() : block.data();
                const bool nan = ops::AddPlainNumberBlock(lefts.data() + first, block.data(), out, static_cast<int32_t>(length));
                if (apart)
                    block = own;
                bool expectedNaN = false;
                for (size_t k = 0; k < length; ++k) {
                    const double left = lefts[first + k];
                    const double right = rights[first + k];
                    ASSERT_EQ(std::bit_cast<uint64_t>(block[k]), std::bit_cast<uint64_t>(model(left, right)))
                        << std::hexfloat << left << " + " << right << " at " << first + k << " in a block of " << length;
                    expectedNaN |= std::isnan(block[k]);
                }
                // The answer says whether a sum is NaN (infinities of both signs).
                ASSERT_EQ(nan, expectedNaN) << "the block at " << first << " of " << length;
            }
        }
    }
    // With one operand the same number for the whole block, on either side: the edges, short
    // binary fractions, decimals and random values, over every left operand in blocks of 256
    // and of odd lengths, in place and apart.
    std::vector<double> constants(std::begin(edges), std::end(edges));
    constants.insert(constants.end(), {0.25, -3.5, 0.1, 1.0 / 3, 249.75, 1e15, 0x1p45 + 0.5});
    for (size_t k = 0; k < 12; ++k)
        constants.push_back(rights[k]);
    for (const double c : constants) {
        for (const bool onRight : {true, false}) {
            for (const bool apart : {false, true}) {
                for (const size_t most : {256, 7}) {
                    for (size_t first = 0; first < lefts.size(); first += most == 256 ? 256 : 4099) {
                        const size_t length = std::min(most, lefts.size() - first);
                        std::vector<double> block(lefts.begin() + first, lefts.begin() + first + length);
                        std::vector<double> own(length, 1.5);
                        double* const out = apart ? own.data() : block.data();
                        const bool nan = ops::AddPlainNumberToBlock(block.data(), c, onRight, out,
                                                                    static_cast<int32_t>(length));
                        bool expectedNaN = false;
                        for (size_t k = 0; k < length; ++k) {
                            const double x = lefts[first + k];
                            const double expected = onRight ? model(x, c) : model(c, x);
                            ASSERT_EQ(std::bit_cast<uint64_t>(out[k]), std::bit_cast<uint64_t>(expected))
                                << std::hexfloat << (onRight ? x : c) << " + " << (onRight ? c : x) << " at "
                                << first + k << (apart ? " apart" : " in place");
                            expectedNaN |= std::isnan(expected);
                        }
                        ASSERT_EQ(nan, expectedNaN) << std::hexfloat << c << ", the block at " << first;
                    }
                }
            }
        }
    }
}

// The running sum of a run of plain numbers (the mean's sum) is the decimal-exact sum taken
// step by step, bit for bit, whichever way a chunk of the run is added. Table: sequences
// of the kinds a chunk is told apart by (short binary fractions that add exactly in any
// order, values with no small denominator that add plainly in order, decimals and thirds
// that need the rule), their borders (sums near 2^46 and 2^48, tiny values, whole numbers),
// zeros of both signs and totals of zero, infinities, kinds mixed within a chunk, later
// chunks that leave the grid of the chunk before, and random doubles with ties on their
// sum's grid, cancelling, of huge and tiny magnitudes and among infinities; each from a
// start of 0, -0, a half, a third and a large sum, over lengths around the chunk.
TEST(VlFormulaOperators, RunningSumMatchesTheStepwiseRule)
{
    std::mt19937_64 random(2718);
    const auto uniform = [&] { return static_cast<double>(random() >> 11) * 0x1p-53; };
    const auto sign = [&] { return (random() & 1) != 0 ? -1.0 : 1.0; };
    double previous = 0; // the number before, for rows of pairs
    struct SRow {
        const char* name;
        std::function<double(int32_t)> value;
    };
    const SRow rows[] = {
        {"halves", [&](int32_t i) { return 0.5 * (i % 1000); }},
        {"signed quarters", [&](int32_t) { return sign() * 0.25 * static_cast<double>(random() % 4000); }},
        {"whole numbers near 2^40", [&](int32_t) { return std::ldexp(1.0, 40) + static_cast<double>(random() % 9); }},
        {"sums past 2^48", [&](int32_t) { return 0x1p42 + 0.5; }},
        {"random doubles", [&](int32_t) { return sign() * uniform() * 1000; }},
        {"decimals", [&](int32_t) { return static_cast<double>(random() % 10000) / 100; }},
        {"thirds", [&](int32_t) { return sign() * static_cast<double>(random() % 300) / 3; }},
        {"tiny values", [&](int32_t) { return std::ldexp(static_cast<double>(random() % 64), -1000); }},
        {"cancelling to -0", [&](int32_t i) { return i % 3 == 0 ? 1.5 : (i % 3 == 1 ? -1.5 : -0.0); }},
        {"negative zeros", [&](int32_t i) { return i % 3 == 0 ? -0.0 : 0.0; }},
        {"zeros then a value", [&](int32_t i) { return i == 700 ? 2.5 : -0.0; }},
        {"an infinity", [&](int32_t i) { return i == 300 ? kInf : 0.5; }},
        {"random doubles and halves", [&](int32_t i) { return i % 16 == 0 ? uniform() : 0.5 * (i % 7); }},
        {"decimals among random doubles", [&](int32_t i) { return i % 100 == 0 ? 0.1 : uniform(); }},
        // A chunk is checked eight numbers a step and then its tail: a number of another
        // kind in any place of a step, or of the tail, keeps the chunk from the exact sum.
        {"a third in the second half of an eight-step", [&](int32_t i) { return i % 256 == 13 ? 1.0 / 3 : 0.5 * (i % 9); }},
        {"0.7 + 0.1 in the tail of a chunk of 255", [&](int32_t i) { return i == 248 ? 0.7 : (i == 250 ? 0.1 : 0.0); }},
        {"halves whose sum passes 2^47 within a chunk", [&](int32_t) { return 0x1p39 + 0.5; }},
        // A later chunk is first tried on the grid of the chunk before: a decimal, or a
        // bound past that grid's, sends it the other ways.
        {"0.7 + 0.1 in the second chunk after halves", [&](int32_t i) {
             return i == 0 ? 0.5 : (i == 300 ? 0.7 : (i == 308 ? 0.1 : 0.0));
         }},
        {"whole numbers past 2^50 after halves", [&](int32_t i) {
             return i < 256 ? 0.5 : ((i % 2 != 0 ? 1.0 : -1.0) * (0x1p50 + 3.0 * i));
         }},
        // A sum that outgrows its numbers adds them block by block on its own grid: the
        // blocks where a step would leave the sum's binade (crossing a power of two, up or
        // down), where a number may have a small denominator (tenths, on a sum that has
        // one too), or where a number lies half-way between two multiples of the grid (odd
        // multiples of 2^-6 on a sum of 2^47, whose grid is 2^-5, which odd multiples of
        // 2^-5 among them leave odd on it), go in order.
        {"positive random doubles", [&](int32_t) { return uniform() * 1000; }},
        {"negative random doubles", [&](int32_t) { return -uniform() * 1000; }},
        {"random doubles climbing past 2^47", [&](int32_t i) { return i == 0 ? 0x1p47 - 3000 : uniform() * 10; }},
        {"random doubles falling below 2^20", [&](int32_t i) { return i == 0 ? 0x1p20 + 2000 : -uniform() * 8; }},
        {"tenths on a sum of a million and a tenth", [&](int32_t i) {
             return i == 0 ? 1e6 + 0.1 : static_cast<double>(random() % 1000) / 10;
         }},
        {"odd multiples of 2^-6 and of 2^-5", [&](int32_t i) {
             return static_cast<double>(2 * (random() % 1000) + 1) / (i % 3 == 0 ? 32 : 64);
         }},
        {"kinds changing chunk by chunk", [&](int32_t i) {
             const int32_t chunk = i / 256;
             return chunk % 3 == 0 ? uniform() : (chunk % 3 == 1 ? 0.5 * (i % 9) : (i % 50 == 0 ? 0.1 : uniform()));
         }},
        // Random doubles on a sum of about 1.5 * 2^30, whose grid is 2^-22, with numbers
        // half-way on it (odd multiples of 2^-23, of random size) in every lane of either
        // vector of a step, or only in the tail of a run's last chunk: each is a tie of the
        // sum in order, which goes up or down by the sum's last bit.
        {"random doubles with ties on their sum's grid", [&](int32_t i) {
             if (i == 0)
                 return 0x1.8p30 + 0.375;
             if (i % 37 == 5)
                 return sign() * static_cast<double>(2 * (random() % (uint64_t{1} << 31)) + 1) * 0x1p-23;
             return sign() * uniform() * 100;
         }},
        {"random doubles with ties in the tail", [&](int32_t i) {
             if (i == 0)
                 return 0x1.8p30 + 0.375;
             if (i == 250 || i == 256 || i == 1020 || i == 1298)
                 return static_cast<double>(2 * (random() % (uint64_t{1} << 31)) + 1) * 0x1p-23;
             return sign() * uniform() * 100;
         }},
        // Cancellation: signed random doubles about a sum of 2^40, which crosses the power
        // of two back and forth, and pairs of opposite numbers that bring the sum back to 0.
        {"random doubles about 2^40", [&](int32_t i) { return i == 0 ? 0x1p40 : sign() * uniform() * 1000; }},
        {"opposite random doubles", [&](int32_t i) {
             previous = i % 2 == 0 ? sign() * uniform() * 1000 : -previous;
             return previous;
         }},
        // Huge and tiny magnitudes: sums about the largest and the smallest binades the grid
        // takes, a sum that overflows to infinity, subnormal numbers.
        {"random doubles about 2^999", [&](int32_t) { return sign() * uniform() * 0x1p990; }},
        {"random doubles overflowing", [&](int32_t i) { return i == 0 ? 0x1.fp1023 : uniform() * 0x1p1010; }},
        {"random doubles about 2^-950", [&](int32_t) { return sign() * uniform() * 0x1p-950; }},
        {"random subnormal numbers", [&](int32_t) { return sign() * uniform() * 0x1p-1030; }},
        // Infinities among random doubles on a large sum: one, and both (whose sum is NaN).
        {"an infinity among random doubles", [&](int32_t i) {
             return i == 0 ? 0x1p30 : (i == 600 ? -kInf : uniform() * 1000);
         }},
        {"both infinities among random doubles", [&](int32_t i) {
             return i == 300 ? kInf : (i == 900 ? -kInf : uniform() * 1000);
         }},
    };
    const double starts[] = {0.0, -0.0, 0.5, 1.0 / 3, 0x1p47};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> numbers;
        for (int32_t i = 0; i < 1300; ++i)
            numbers.push_back(row.value(i));
        for (const double start : starts) {
            for (const int32_t length : {1, 255, 256, 257, 1023, 1024, 1025, 1300}) {
                double expected = start;
                for (int32_t k = 0; k < length; ++k)
                    expected = ops::AddPlainNumbers(expected, numbers[static_cast<size_t>(k)]);
                const double got = ops::AddPlainNumberRun(start, numbers.data(), length);
                ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected))
                    << std::hexfloat << "from " << start << " over " << length << ": " << got << ", the rule gives "
                    << expected;
            }
        }
    }
}

// A block plus one number (x - mean(x) adds the negated mean to each case) gives the
// rule's sum for every number (AddPlainNumbers), bit for bit, and answers whether a sum is NaN, whichever
// way the block is settled: a whole block of short binary fractions at once, apart from its
// numbers, or group by group where one number is of another kind, wherever it stands (the
// first, the last of the vector steps, the tail, the very last), also once the block is
// already written. Table: the blocks' numbers; each with constants short and not (a quarter,
// a half, infinities, a decimal, a third, a large number), on either side, into a block of
// its own and in place, over the lengths 0, 1, 7, 8, 9 and each side of 1024.
TEST(VlFormulaOperators, ConstantSumsOverWholeBlocksMatchTheRule)
{
    // The model: the rule for one pair.
    const auto model = [](double left, double right) { return ops::AddPlainNumbers(left, right); };
    std::mt19937_64 random(1024);
    const auto uniform = [&] { return static_cast<double>(random() >> 11) * 0x1p-53; };
    struct SRow {
        const char* name;
        std::function<double(int32_t, int32_t)> value; // (index, length)
    };
    const SRow rows[] = {
        {"halves", [](int32_t i, int32_t) { return 0.5 * (i % 1000); }},
        {"signed whole numbers and zeros",
         [](int32_t i, int32_t) { return i % 5 == 0 ? (i % 2 == 0 ? 0.0 : -0.0) : (i % 2 == 0 ? 1.0 : -1.0) * i; }},
        {"large whole numbers past 2^46", [](int32_t i, int32_t) { return 0x1p60 + 4096.0 * i; }},
        {"halves with a decimal first", [](int32_t i, int32_t) { return i == 0 ? 0.1 : 0.5 * i; }},
        {"halves with a decimal last", [](int32_t i, int32_t n) { return i == n - 1 ? 2.3 : 0.5 * i; }},
        {"halves with a third in the last whole step",
         [](int32_t i, int32_t n) { return i == (n / 8) * 8 - 1 ? 1.0 / 3 : 0.5 * i; }},
        {"halves with an infinity", [](int32_t i, int32_t n) { return i == n / 2 ? kInf : 0.5 * i; }},
        {"random doubles", [&](int32_t, int32_t) { return uniform() * 1000 - 500; }},
        {"decimals", [&](int32_t, int32_t) { return static_cast<double>(random() % 10000) / 100; }},
    };
    const double constants[] = {-249.75, 0.5, kInf, -kInf, 0.1, 1.0 / 3, 0x1p60};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (const int32_t length : {0, 1, 7, 8, 9, 1023, 1024, 1025}) {
            std::vector<double> numbers;
            for (int32_t i = 0; i < length; ++i)
                numbers.push_back(row.value(i, length));
            for (const double c : constants) {
                for (const bool onRight : {true, false}) {
                    for (const bool apart : {true, false}) {
                        std::vector<double> block = numbers;
                        std::vector<double> own(static_cast<size_t>(length), 1.5);
                        double* const out = apart ? own.data() : block.data();
                        const bool nan = ops::AddPlainNumberToBlock(block.data(), c, onRight, out, length);
                        bool expectedNaN = false;
                        for (int32_t k = 0; k < length; ++k) {
                            const double x = numbers[static_cast<size_t>(k)];
                            const double expected = onRight ? model(x, c) : model(c, x);
                            ASSERT_EQ(std::bit_cast<uint64_t>(out[k]), std::bit_cast<uint64_t>(expected))
                                << std::hexfloat << x << " and " << c << " at " << k << " of " << length
                                << (apart ? " apart" : " in place") << (onRight ? ", c on the right" : "");
                            expectedNaN |= std::isnan(expected);
                        }
                        ASSERT_EQ(nan, expectedNaN) << std::hexfloat << c << " over " << length;
                    }
                }
            }
        }
    }
}

// Plain reals take a shorter path through the arithmetic kernels; its results, signed zeros
// and infinities included, are those of the general path, which integers and cells with a
// unit still take.
TEST(VlFormulaOperators, PlainRealsGiveTheGeneralResults)
{
    const SUnits& u = Units();
    RunBinary({
        {"-0 + 0.5", ops::Add, Real(-0.0), Real(0.5), Real(0.5)},
        {"0.5 + -0", ops::Add, Real(0.5), Real(-0.0), Real(0.5)},
        {"0 + -0 is the right zero", ops::Add, Real(0.0), Real(-0.0), Real(-0.0)},
        {"-0 + 0 is the right zero", ops::Add, Real(-0.0), Real(0.0), Real(0.0)},
        {"0.7 + 0.1", ops::Add, Real(0.7), Real(0.1), Real(0.8)},
        {"sum of infinities", ops::Add, Real(kInf), Real(kInf), Real(kInf)},
        {"real plus integer", ops::Add, Real(0.1), Integer(2), Real(2.1)},
        {"real plus metres", ops::Add, Real(0.1), Real(0.2, u.m), Real(kNaN10)},
        {"-0 times 3", ops::Multiply, Real(-0.0), Real(3), Real(-0.0)},
        {"0.1 times 3", ops::Multiply, Real(0.1), Real(3), Real(0.1 * 3)},
        {"inf times 2", ops::Multiply, Real(kInf), Real(2), Real(kInf)},
        {"real times metres", ops::Multiply, Real(0.5), Real(3, u.m), Real(1.5, u.m)},
        {"1 over 3", ops::Divide, Real(1), Real(3), Real(1.0 / 3)},
        {"-1 over 0", ops::Divide, Real(-1), Real(0), Real(-kInf)},
        {"-1 over -0", ops::Divide, Real(-1), Real(-0.0), Real(kInf)},
        {"a NaN on the left", ops::Divide, Real(kNaN9), Real(2), Real(kNaN9)},
    });
    RunUnary({
        {"sqrt of 2", ops::Sqrt, Real(2), Real(std::sqrt(2.0))},
        {"sqrt of -0", ops::Sqrt, Real(-0.0), Real(-0.0)},
        {"sqrt of inf", ops::Sqrt, Real(kInf), Real(kInf)},
        {"sqrt of -inf", ops::Sqrt, Real(-kInf), Real(kNaN7)},
        {"sqrt of an error", ops::Sqrt, Real(kNaN9), Real(kNaN9)},
    });
}

TEST(VlFormulaOperators, DateArithmetic)
{
    const SUnits& u = Units();
    const double day = 2453802; // 7 March 2006
    RunBinary({
        {"date plus days", ops::Add, Real(day, u.date), Real(2, u.day), Real(day + 2, u.date)},
        {"date plus hours", ops::Add, Real(day, u.date), Real(12, u.h), Real(day + 0.5, u.date)},
        {"date minus earlier date", ops::Add, Real(day, u.date), Real(-(day - 10), u.date), Real(10, u.day)},
        {"date plus date", ops::Add, Real(day, u.date), Real(day, u.date), Real(kNaN10)},
        {"date plus plain number", ops::Add, Real(day, u.date), Real(3), Real(kNaN10)},
        {"date plus length", ops::Add, Real(day, u.date), Real(3, u.m), Real(kNaN10)},
        {"date times 2", ops::Multiply, Real(day, u.date), Real(2), Real(kNaN4)},
        {"2 over a date", ops::Divide, Real(2), Real(day, u.date), Real(kNaN4)},
    });
    RunUnary({
        {"negated date keeps its unit", ops::Negate, Real(day, u.date), Real(-day, u.date)},
        {"abs of a date", ops::Abs, Real(day, u.date), Real(kNaN4)},
        {"sine of a date", ops::Sin, Real(day, u.date), Real(kNaN4)},
    });
}

TEST(VlFormulaOperators, ProductsQuotientsAndPowersCarryCompoundUnits)
{
    const SUnits& u = Units();
    double f = 1;
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    const uint16_t m2 = registry.FindCompoundUnit(1, 1, u.m, u.m, f);
    const uint16_t perS = registry.FindCompoundUnit(1, -1, u.m, u.s, f);
    // Automatic units last only while something uses them.
    const vl_CDataElement holdM2 = Real(0, m2);
    const vl_CDataElement holdPerS = Real(0, perS);
    ASSERT_NE(m2, 0);
    ASSERT_NE(perS, 0);
    EXPECT_EQ(registry.GetUnitRecord(m2).GetLabel(1), "m^2");
    RunBinary({
        {"plain product", ops::Multiply, Real(1.5), Integer(4), Real(6)},
        {"length times length", ops::Multiply, Real(3, u.m), Real(2, u.m), Real(6, m2)},
        {"km times m", ops::Multiply, Real(2, u.km), Real(3, u.m), Real(6000, m2)},
        {"unit times number", ops::Multiply, Real(3, u.m), Real(2), Real(6, u.m)},
        {"quotient", ops::Divide, Real(10, u.m), Real(4, u.s), Real(2.5, perS)},
        {"m over m", ops::Divide, Real(10, u.m), Real(4, u.m), Real(2.5)},
        {"division by zero", ops::Divide, Real(1), Real(0), Real(kInf)},
        {"power", ops::Power, Real(2), Integer(10), Real(1024)},
        {"square of a length", ops::Power, Real(3, u.m), Integer(2), Real(9, m2)},
        {"exponent with a unit", ops::Power, Real(2), Real(1, u.m), Real(kNaN10)},
        {"infinite exponent", ops::Power, Real(2, u.m), Real(kInf), Real(kInf)},
        {"atan2 converts the left", ops::Atan2, Real(100, u.cm), Real(1, u.m), Real(std::atan2(1.0, 1.0))},
        {"hypot has the right unit", ops::Hypot, Real(3, u.m), Real(4, u.m), Real(5, u.m)},
    });
    RunUnary({
        {"sqrt of an area", ops::Sqrt, Real(9, m2), Real(3, u.m)},
        {"sqrt of -1", ops::Sqrt, Real(-1), Real(kNaN7)},
        {"negate", ops::Negate, Integer(5, u.m), Real(-5, u.m)},
        {"abs keeps unit", ops::Abs, Real(-5, u.m), Real(5, u.m)},
        {"sign", ops::Sign, Real(-5, u.m), Real(-1)},
        {"sign of zero", ops::Sign, Real(-0.0), Real(-0.0)},
    });
}

TEST(VlFormulaOperators, ElementaryFunctionsAndTheirDomains)
{
    RunUnary({
        {"5!", ops::Factorial, Integer(5), Real(120)},
        {"0!", ops::Factorial, Integer(0), Real(1)},
        {"22!", ops::Factorial, Integer(22), Real(1124000727777607680000.0)},
        {"30! through gamma", ops::Factorial, Integer(30), Real(std::tgamma(31.0))},
        {"0.5!", ops::Factorial, Real(0.5), Real(std::tgamma(1.5))},
        {"(-1)!", ops::Factorial, Integer(-1), Real(kNaN7)},
        {"exp(-inf)", ops::Exp, Real(-kInf), Real(0)},
        {"exp(inf)", ops::Exp, Real(kInf), Real(kInf)},
        {"exp(1)", ops::Exp, Integer(1), Real(std::exp(1.0))},
        {"ln(0)", ops::Ln, Integer(0), Real(kNaN7)},
        {"ln(-1)", ops::Ln, Integer(-1), Real(kNaN7)},
        {"log10(1000)", ops::Log10, Integer(1000), Real(3)},
        {"empty placeholder", ops::Ln, Real(kNaN3), Real(kNaN5)},
        {"other errors stay", ops::Ln, Real(kNaN9), Real(kNaN9)},
        {"text", ops::Exp, Text("x"), Real(kNaN4)},
        {"empty stays", ops::Exp, Empty(), Empty()},
        {"asin(2)", ops::Asin, Integer(2), Real(kNaN7)},
        {"asin(0)", ops::Asin, Real(-0.0), Real(0)},
        {"acos(1)", ops::Acos, Integer(1), Real(0)},
        {"acos(-1.5)", ops::Acos, Real(-1.5), Real(kNaN7)},
        {"atan(0)", ops::Atan, Real(-0.0), Real(0)},
        {"acot(0)", ops::Acot, Integer(0), Real(kPi / 2)},
        {"acot(-1)", ops::Acot, Integer(-1), Real(std::atan(-1.0) + kPi)},
        {"asec(2)", ops::Asec, Integer(2), Real(std::acos(0.5))},
        {"asec(0.5)", ops::Asec, Real(0.5), Real(kNaN7)},
        {"acsc(1)", ops::Acsc, Integer(1), Real(std::asin(1.0))},
        {"sinh(inf)", ops::Sinh, Real(kInf), Real(kNaN7)},
        {"tanh(-1)", ops::Tanh, Integer(-1), Real(-std::tanh(1.0))},
        {"coth(2)", ops::Coth, Integer(2), Real(1 / std::tanh(2.0))},
        {"sech(0)", ops::Sech, Integer(0), Real(1)},
        {"asinh(-2)", ops::Asinh, Integer(-2), Real(-1.4436354751788103)},
        {"acosh(0.5)", ops::Acosh, Real(0.5), Real(kNaN7)},
        {"acosh(inf)", ops::Acosh, Real(kInf), Real(kNaN7)},
        {"atanh(1)", ops::Atanh, Integer(1), Real(kInf)},
        {"atanh(-1)", ops::Atanh, Integer(-1), Real(kNaN7)},
        {"acoth(2)", ops::Acoth, Integer(2), Real(0.5493061443340548)},
        {"asech(1)", ops::Asech, Integer(1), Real(0)},
        {"acsch(1)", ops::Acsch, Integer(1), Real(0.881373587019543)},
    });
}

TEST(VlFormulaOperators, CircularFunctionsAreExactAtQuarterTurns)
{
    const SUnits& u = Units();
    RunUnary({
        {"sin(pi)", ops::Sin, Real(kPi), Real(0)},
        {"sin(-pi/2)", ops::Sin, Real(-kPi / 2), Real(-1)},
        {"sin(pi/4) standard", ops::Sin, Real(kPi / 4), Real(std::sin(kPi / 4))},
        {"sin(16 pi)", ops::Sin, Real(16 * kPi), Real(0)},
        {"sin(17 pi) past the table", ops::Sin, Real(17 * kPi), Real(std::sin(17 * kPi))},
        {"cos(pi/2)", ops::Cos, Real(kPi / 2), Real(0)},
        {"cos(pi)", ops::Cos, Real(kPi), Real(-1)},
        {"cos(3pi/2)", ops::Cos, Real(3 * kPi / 2), Real(0)},
        {"tan(pi/4)", ops::Tan, Real(kPi / 4), Real(1)},
        {"tan(-pi/4)", ops::Tan, Real(-kPi / 4), Real(-1)},
        {"tan(3pi/4)", ops::Tan, Real(3 * kPi / 4), Real(-1)},
        {"tan(pi/2)", ops::Tan, Real(kPi / 2), Real(kInf)},
        {"tan(-pi/2)", ops::Tan, Real(-kPi / 2), Real(-kInf)},
        {"tan(inf) unchecked", ops::Tan, Real(kInf), Real(std::tan(kInf))},
        {"cot(0)", ops::Cot, Integer(0), Real(kInf)},
        {"cot(pi/2)", ops::Cot, Real(kPi / 2), Real(0)},
        {"sec(pi)", ops::Sec, Real(kPi), Real(-1)},
        {"sec(pi/2)", ops::Sec, Real(kPi / 2), Real(kInf)},
        {"csc(pi/2)", ops::Csc, Real(kPi / 2), Real(1)},
        {"csc(0)", ops::Csc, Integer(0), Real(kInf)},
        {"sin(inf)", ops::Sin, Real(kInf), Real(kNaN7)},
        {"cos(-inf)", ops::Cos, Real(-kInf), Real(kNaN7)},
        {"sine of 90 degrees", ops::Sin, Integer(90, u.deg), Real(1)},
        {"cosine of a quarter turn", ops::Cos, Real(0.25, u.turn), Real(0)},
        {"a length is not converted", ops::Sin, Real(kPi, u.m), Real(0)},
    });
    EXPECT_EQ(ops::FindQuarterPiMultiple(kPi), 4);
    EXPECT_EQ(ops::FindQuarterPiMultiple(-3 * kPi / 4), 3);
    EXPECT_EQ(ops::FindQuarterPiMultiple(1.0), -1);
    EXPECT_EQ(ops::FindQuarterPiMultiple(std::nan("")), -1);
}

TEST(VlFormulaOperators, Comparisons)
{
    const SUnits& u = Units();
    vl_CDataElement object;
    object.SetExternalObject(vl_SExternalObjectRef(kTestObjectCode, MakeTestObject(1)));
    RunBinary({
        {"texts equal without case", ops::Equal, Text("Abc"), Text("aBC"), Boolean(true)},
        {"numbers across kinds", ops::Equal, Integer(2), Real(2.0), Boolean(true)},
        {"units converted", ops::Equal, Real(1, u.km), Real(1000, u.m), Boolean(true)},
        {"unit and none", ops::Equal, Real(1, u.m), Real(1), Boolean(false)},
        {"boolean and number", ops::Equal, Boolean(true), Integer(1), Boolean(false)},
        {"not equal", ops::NotEqual, Text("a"), Text("b"), Boolean(true)},
        {"abc < ABD", ops::Less, Text("abc"), Text("ABD"), Boolean(true)},
        {"abc > ABD", ops::Greater, Text("abc"), Text("ABD"), Boolean(false)},
        {"text and number", ops::Less, Text("abc"), Integer(1), Real(kNaN4)},
        {"number and boolean", ops::Greater, Integer(1), Boolean(true), Real(kNaN4)},
        {"number and text", ops::Greater, Integer(1), Text("a"), Real(kNaN4)},
        {"true > false", ops::Greater, Boolean(true), Boolean(false), Boolean(true)},
        {"boolean and number", ops::Less, Boolean(true), Integer(1), Real(kNaN4)},
        {"km > m", ops::Greater, Real(1, u.km), Real(999, u.m), Boolean(true)},
        {"incompatible units", ops::Greater, Real(1, u.km), Real(1, u.s), Real(kNaN10)},
        {"greater or equal", ops::GreaterOrEqual, Integer(2), Real(2), Boolean(true)},
        {"less or equal", ops::LessOrEqual, Integer(3), Real(2), Boolean(false)},
        {"object compares false", ops::Greater, object, Integer(1), Boolean(false)},
        {"object less or equal", ops::LessOrEqual, object, Integer(1), Boolean(true)},
    });
    EXPECT_TRUE(ops::EqualsAsBoolean(Element(Text("x")), Element(Text("X"))));
    EXPECT_FALSE(ops::EqualsAsBoolean(Element(Empty()), Element(Empty())));
    EXPECT_FALSE(ops::EqualsAsBoolean(Element(Integer(1)), Element(Integer(2))));
}

TEST(VlFormulaOperators, LogicAndSelection)
{
    RunBinary({
        {"and", ops::And, Boolean(true), Boolean(false), Boolean(false)},
        {"or", ops::Or, Boolean(true), Boolean(false), Boolean(true)},
        {"and of a number", ops::And, Boolean(true), Integer(1), Real(kNaN4)},
        {"or of a text", ops::Or, Text("true"), Boolean(true), Real(kNaN4)},
    });
    RunUnary({
        {"not", ops::Not, Boolean(false), Boolean(true)},
        {"not of a number", ops::Not, Integer(0), Real(kNaN4)},
        {"not of empty", ops::Not, Empty(), Empty()},
        {"not of an error", ops::Not, Real(kNaN9), Real(kNaN9)},
    });

    struct SRow {
        const char* name;
        vl_CDataElement condition, expected;
    };
    // True and false choose; an error or empty condition is the result; a number is error 4.
    const SRow rows[] = {
        {"true", Boolean(true), Text("then")},
        {"false", Boolean(false), Text("otherwise")},
        {"error", Real(kNaN7), Real(kNaN7)},
        {"empty", Empty(), Empty()},
        {"number 1", Integer(1), Real(kNaN4)},
    };
    int categories = 0;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_SStackElement condition = Element(row.condition);
        vl_SStackElement thenValue = Element(Text("then"));
        thenValue.mCategories = &categories;
        ops::Select(condition, thenValue, Element(Text("otherwise")));
        ExpectCell(condition.mValue, row.expected);
        EXPECT_EQ(condition.mCategories, std::string_view(row.name) == "true" ? &categories : nullptr)
            << "the chosen value keeps its category context";
    }
}

TEST(VlFormulaOperators, ResultAndOperandHelpers)
{
    const SUnits& u = Units();
    vl_SStackElement e;
    InitResultNumberWithCompoundUnit(e, 2, u.km, 1, u.m, 1);
    double f = 1;
    EXPECT_EQ(e.mValue.GetUnit(), vl_CUnitRegistry::Instance().FindCompoundUnit(1, 1, u.km, u.m, f));
    EXPECT_EQ(e.mValue.GetReal(), 2000);
    SetResultNumberWithUnit(e, kNaN7, u.m);
    EXPECT_EQ(e.mValue.GetUnit(), 0) << "an error carries no unit";

    double x = 0;
    EXPECT_TRUE(GetNumberInUnit(Real(250, u.cm), u.m, x));
    EXPECT_EQ(x, 2.5);
    EXPECT_FALSE(GetNumberInUnit(Real(1, u.s), u.m, x));
    EXPECT_FALSE(GetNumberInUnit(Real(1), u.m, x)) << "no unit has nothing in common with a unit";
    EXPECT_TRUE(GetNumberInUnit(Real(1), 0, x));
    EXPECT_FALSE(GetNumberOrMissing(Text("1"), x));
    EXPECT_EQ(Bits(x), Bits(kMissingReal));

    std::unique_ptr<char[]> text;
    EXPECT_TRUE(GetStringCopy(Text("abcdefghijk"), text));
    EXPECT_STREQ(text.get(), "abcdefghijk");
    EXPECT_FALSE(GetStringCopy(Integer(1), text));
    bool b = false;
    EXPECT_TRUE(GetBooleanIfBoolean(Boolean(true), b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(IsMissingValue(Empty()));
    EXPECT_TRUE(IsMissingValue(Real(kNaN9)));
    EXPECT_FALSE(IsMissingValue(Integer(kMissingInteger)));
    EXPECT_FALSE(IsNaNNumber(Empty()));
}

// Near 0 the inverse hyperbolic functions equal their argument to double precision, and
// large arguments stay finite: asinh(x) and acosh(x) are log(2x) there (R: log(2e200)).
TEST(VlFormulaOperators, InverseHyperbolicFunctionsKeepPrecision)
{
    RunUnary({
        {"asinh(1e-10)", ops::Asinh, Real(1e-10), Real(1e-10)},
        {"asinh(-1e-17)", ops::Asinh, Real(-1e-17), Real(-1e-17)},
        {"asinh(1e-300)", ops::Asinh, Real(1e-300), Real(1e-300)},
        {"atanh(1e-10)", ops::Atanh, Real(1e-10), Real(1e-10)},
        {"atanh(-1e-17)", ops::Atanh, Real(-1e-17), Real(-1e-17)},
        {"acsch(1e17)", ops::Acsch, Real(1e17), Real(1e-17)},
        {"acoth(-1e17)", ops::Acoth, Real(-1e17), Real(-1e-17)},
    });
    for (const auto kernel : {ops::Asinh, ops::Acosh}) {
        vl_SStackElement large = Element(Real(1e200));
        kernel(large);
        EXPECT_NEAR(large.mValue.GetReal(), 461.2101657793691, 1e-12);
    }
}
