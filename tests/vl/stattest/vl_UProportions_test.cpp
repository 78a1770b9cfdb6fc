// The binomial tails and point probabilities of the exact tests, and the P-value of the
// z tests from the two tails.
#include "vl_UProportions.h"

#include "vl_EngineConstants.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rows: a small table, trial counts beyond 32 bits, a far tail that 1 - P(X < m) would
// lose, each end of the support, fractional arguments and the degenerate p 0 and 1.
// R: pbinom(j, n, p), pbinom(m - 1, n, p, lower.tail = FALSE), dbinom(k, n, p);
// tolerance 1e-10 relative.
TEST(VlUProportions, BinomialTailsAgreeWithR)
{
    struct SRow {
        const char* name;
        double j, n, p;
        double lower;     // P(X <= j)
        double upper;     // P(X >= j)
        double point;     // P(X = j)
    };
    const SRow rows[] = {
        // pbinom(3, 10, 0.3); pbinom(2, 10, 0.3, lower.tail = FALSE); dbinom(3, 10, 0.3)
        {"small", 3, 10, 0.3, 0.64961071840000018, 0.61721721360000026, 0.26682793199999993},
        // pbinom(5, 1e10, 1e-9); pbinom(4, 1e10, 1e-9, lower.tail = FALSE); dbinom(5, 1e10, 1e-9)
        {"ten billion trials", 5, 1e10, 1e-9, 0.067085962784448575, 0.97074731197978892, 0.037833274764237444},
        // pbinom(90, 100, 0.5); pbinom(89, 100, 0.5, lower.tail = FALSE); dbinom(90, 100, 0.5)
        {"far upper tail", 90, 100, 0.5, 1.0, 1.5316450877189941e-17, 1.3655426387462991e-17},
        {"below the support", -1, 10, 0.3, 0.0, 1.0, 0.0},
        // pbinom(9, 10, 0.3, lower.tail = FALSE); dbinom(10, 10, 0.3)
        {"top of the support", 10, 10, 0.3, 1.0, 5.9048999999999915e-06, 5.9048999999999949e-06},
        {"above the support", 11, 10, 0.3, 1.0, 0.0, 0.0},
        // pbinom(3.5, 10, 0.3) floors; P(X >= 3.5) = P(X >= 4); no count is 3.5.
        {"fractional", 3.5, 10, 0.3, 0.64961071840000018, 0.35038928159999977, 0.0},
        {"p 0", 0, 10, 0.0, 1.0, 1.0, 1.0},
        {"p 1", 3, 10, 1.0, 0.0, 1.0, 0.0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_ExpectSameValue(row.lower, vl_UProportions::BinomialLowerTail(row.j, row.n, row.p), 1e-10 * row.lower);
        vl_ExpectSameValue(row.upper, vl_UProportions::BinomialUpperTail(row.j, row.n, row.p), 1e-10 * row.upper);
        vl_ExpectSameValue(row.point, vl_UProportions::BinomialProbability(row.j, row.n, row.p), 1e-10 * row.point);
    }
    vl_ExpectSameValue(kMissingReal, vl_UProportions::BinomialLowerTail(kMissingReal, 10, 0.3));
}

TEST(VlUProportions, TailPValueFollowsTheAlternative)
{
    // Rows: each alternative, an unknown one, a NaN tail.
    struct SRow {
        const char* name;
        int32_t alternative;
        double lowerTail, upperTail;
        double p;
    };
    const SRow rows[] = {
        {"less", 0, 0.9, 0.1, 0.9},
        {"not equal", 1, 0.9, 0.1, 0.2},
        {"not equal, lower tail smaller", 1, 1e-40, 1.0, 2e-40},
        {"greater", 2, 0.9, 0.1, 0.1},
        {"unknown alternative", 3, 0.9, 0.1, kMissingReal},
        {"error tail", 1, kNaN7, kNaN7, kNaN7},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_ExpectSameValue(row.p, vl_UProportions::TailPValue(row.alternative, row.lowerTail, row.upperTail),
                           1e-15 * row.p);
    }
}

} // namespace
