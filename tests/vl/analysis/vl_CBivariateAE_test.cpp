// The bivariate engine: sums and fitted lines of its cells, ranges, residual walks and hit
// tests, cells of several attributes and legend categories, its layer, and the node of
// its usable cases.
#include "vl_CBivariateAE.h"

#include "vl_AnalysisTestSupport.h"
#include "vl_CAnalysisCursor.h"
#include "vl_CBivariateAnalysisNode.h"
#include "vl_CFormula.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_EngineConstants.h"
#include "vl_ULineFits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// One visit of a walk: (first, second value, pair, category, case).
struct SVisit {
    double a;
    double b;
    int32_t pair;
    int32_t category;
    int32_t caseIndex;
    bool operator==(const SVisit&) const = default;
};
using Visits = std::vector<SVisit>;

class CPairs : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    void operator()(double x, double y, int32_t extra, int32_t cell, int32_t caseIndex, bool) override
    {
        visits.push_back({x, y, extra, cell, caseIndex});
    }
    Visits visits;
};

class CValues : public vl_UAnalysis::CDoToEachValueFunc {
public:
    void operator()(double x, int32_t cell, int32_t secondary, int32_t caseIndex, bool) override
    {
        visits.push_back({x, 0, cell, secondary, caseIndex});
    }
    Visits visits;
};

// Records what it is asked and accepts from the given case on (-1: never).
class CTest : public vl_UAnalysis::CTestEachPairedValueFunc {
public:
    explicit CTest(int32_t acceptFrom = 0) : mAcceptFrom(acceptFrom) {}
    bool operator()(double x, double y, int32_t first, int32_t second, bool) override
    {
        visits.push_back({x, y, second, 0, first});
        return mAcceptFrom >= 0 && first >= mAcceptFrom;
    }
    Visits visits;

private:
    int32_t mAcceptFrom;
};

class VlBivariateAE : public vl_CAnalysisTest {
protected:
    // x and y, the y attribute of a second pair when given, and a legend when given.
    void Use(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& y2 = {},
             const std::vector<std::string>& legend = {})
    {
        node.reset();
        engine.reset();
        groups.reset();
        source = std::make_unique<vl_CAnalysisSource>(x);
        yRef = source->AddNumbers("y", y);
        std::vector<vl_CAnalysisEngine::SAttributeEntry> entries{{0, source->x, false}, {1, yRef, false}};
        if (!y2.empty()) {
            y2Ref = source->AddNumbers("y2", y2);
            entries.push_back({1, y2Ref, false});
        }
        engine = std::make_unique<vl_CBivariateAE>(nullptr);
        if (!legend.empty()) {
            legendRef = source->AddTexts("g", legend);
            entries.push_back({2, legendRef, true});
            groups = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
            groups->SetAttribute(legendRef);
            groups->SetCaseDataNode(source.get());
            engine->SetCategoryEngine(2, groups.get());
        }
        engine->SetAttributes(entries);
        engine->SetCaseDataNode(source.get());
    }

    std::pair<double, double> LeastSquares(int32_t cell = 0)
    {
        double slope = 99, intercept = 99;
        engine->GetLeastSquaresLine(cell, slope, intercept);
        return {slope, intercept};
    }
    // Both ranges of the engine against those of the fresh one, bit for bit.
    void ExpectRangesAsFresh(vl_CBivariateAE& fresh)
    {
        for (const int32_t role : {0, 1}) {
            double low = 1, high = 1, freshLow = 2, freshHigh = 2;
            bool integers = false, freshIntegers = true;
            engine->GetRange(role, low, high, integers);
            fresh.GetRange(role, freshLow, freshHigh, freshIntegers);
            EXPECT_EQ(std::bit_cast<uint64_t>(low), std::bit_cast<uint64_t>(freshLow))
                << "role " << role << ": " << low << " " << freshLow;
            EXPECT_EQ(std::bit_cast<uint64_t>(high), std::bit_cast<uint64_t>(freshHigh))
                << "role " << role << ": " << high << " " << freshHigh;
            EXPECT_EQ(integers, freshIntegers) << "role " << role;
        }
    }
    std::pair<double, double> MedianMedian(int32_t cell = 0)
    {
        double slope = 99, intercept = 99;
        engine->GetMedianMedianLine(cell, slope, intercept);
        return {slope, intercept};
    }

    std::unique_ptr<vl_CAnalysisSource> source;
    vl_CAttributeReference yRef, y2Ref, legendRef;
    std::unique_ptr<vl_CNominalAnalysisEngine> groups;
    std::unique_ptr<vl_CBivariateAE> engine;
    std::unique_ptr<vl_CBivariateAnalysisNode> node;
};

#define EXPECT_MISSING(x) EXPECT_TRUE(std::isnan(x)) << (x)

} // namespace

// Reference numbers from R with x <- c(1, 2, 3); y <- c(1, 1, 4):
//   coef(lm(y ~ x)) gives -1, 1.5; coef(lm(y ~ x + 0)) gives 15/14;
//   sum((y - mean(y))^2) gives 6; sum(resid(lm(y ~ x))^2) gives 1.5.
TEST_F(VlBivariateAE, LeastSquaresLineSumsAndTheLineThroughTheOrigin)
{
    Use({1, 2, 3}, {1, 1, 4});
    vl_SBivariateStats stats;
    engine->ComputeStats(stats);
    EXPECT_EQ(stats.mX.mCount, 3);
    EXPECT_EQ(stats.mY.mSum, 6);
    EXPECT_DOUBLE_EQ(stats.mX.mSumSquaredDeviations, 2);
    EXPECT_DOUBLE_EQ(stats.mSumCrossProducts, 3);
    EXPECT_FALSE(stats.mX.HasRange());

    EXPECT_EQ(LeastSquares(), std::make_pair(1.5, -1.0));
    EXPECT_DOUBLE_EQ(engine->GetTotalSumOfSquares(), 6);
    EXPECT_DOUBLE_EQ(engine->GetCellTotalSumOfSquares(0), 6);
    EXPECT_DOUBLE_EQ(engine->GetSumSquaredResiduals(1.5, -1), 1.5);
    EXPECT_DOUBLE_EQ(engine->GetCellSumSquaredResiduals(0, 1.5, -1), 1.5);
    EXPECT_EQ(engine->CountValidPairs(), 3);

    vl_CEngineRecorder recorder(engine.get());
    engine->ToggleLockedToOrigin();
    EXPECT_TRUE(engine->IsLockedToOrigin());
    const auto [slope, intercept] = LeastSquares();
    EXPECT_DOUBLE_EQ(slope, 15.0 / 14.0);
    EXPECT_EQ(intercept, 0);
    EXPECT_TRUE(recorder.log.empty());
}

// The lines are kept between changes; each announced change of the pairs makes them
// again. x <- c(1, 2, 3); y <- c(1, 1, 4): coef(lm(y ~ x)) -1, 1.5; with y[3] <- 7:
// coef(lm(y ~ x)) -3, 3. Median-median with one pair per group: the line through the
// outer points, slope (4 - 1) / 2 = 1.5 (then 3), intercept the mean of y - slope x over
// the three points, (-0.5 - 2 - 0.5) / 3 = -1 (then (-2 - 5 - 2) / 3 = -3).
TEST_F(VlBivariateAE, KeptLinesFollowAnnouncedChanges)
{
    Use({1, 2, 3}, {1, 1, 4});
    EXPECT_EQ(LeastSquares(), std::make_pair(1.5, -1.0));
    EXPECT_EQ(MedianMedian(), std::make_pair(1.5, -1.0));
    source->SetNumber(2, yRef, 7);
    source->BroadcastCaseDataChange(kNotifyCaseValuesChanged, 2, 1);
    EXPECT_EQ(LeastSquares(), std::make_pair(3.0, -3.0));
    EXPECT_EQ(MedianMedian(), std::make_pair(3.0, -3.0));
    // New attributes: the second pair's line.
    const vl_CAttributeReference other = source->AddNumbers("z", {2, 4, 6});
    engine->SetAttributes({{0, source->x, false}, {1, other, false}});
    EXPECT_EQ(LeastSquares(), std::make_pair(2.0, 0.0));
}

// The ranges are kept between changes too, and each announced change makes them again; a
// residual range kept for one line is not the answer for another. x <- c(1, 2, 3);
// y <- c(1, 1, 4): residuals about y = x are 0, -1, 1, about y = 0 they are y; with
// y[3] <- 7, 4 about y = x.
TEST_F(VlBivariateAE, KeptRangesFollowAnnouncedChanges)
{
    Use({1, 2, 3}, {1, 1, 4});
    const auto range = [&](int32_t role) {
        double minimum = 0, maximum = 0;
        bool integers = false;
        engine->GetRange(role, minimum, maximum, integers);
        return std::make_pair(minimum, maximum);
    };
    const auto residuals = [&](double slope, double intercept) {
        double minimum = 0, maximum = 0;
        engine->GetResidualRange(slope, intercept, nullptr, 0, 0, 0, minimum, maximum);
        return std::make_pair(minimum, maximum);
    };
    EXPECT_EQ(range(0), std::make_pair(1.0, 3.0));
    EXPECT_EQ(range(1), std::make_pair(1.0, 4.0));
    EXPECT_EQ(residuals(1, 0), std::make_pair(-1.0, 1.0));
    EXPECT_EQ(residuals(0, 0), std::make_pair(1.0, 4.0)) << "another line";
    EXPECT_EQ(residuals(1, 0), std::make_pair(-1.0, 1.0));
    source->SetNumber(2, yRef, 7);
    source->BroadcastCaseDataChange(kNotifyCaseValuesChanged, 2, 1);
    EXPECT_EQ(range(1), std::make_pair(1.0, 7.0));
    EXPECT_EQ(residuals(1, 0), std::make_pair(-1.0, 4.0));
    const vl_CAttributeReference other = source->AddNumbers("z", {-2, 4, 6});
    engine->SetAttributes({{0, other, false}, {1, yRef, false}});
    EXPECT_EQ(range(0), std::make_pair(-2.0, 6.0)) << "new attributes";
}

// The ranges of kept pairs follow one changed value without a walk where that can be
// told, and as a fresh engine finds them in every case: a value inside the range moving
// inside it or past an end, an end moving in, a value coming to equal an end (a zero of
// the other sign among them), a pair becoming unusable and usable again, and whether all
// are integers when the one value that was not changes to another that is, or is not.
// Each row: the y values, then the changes, each followed by a look at both ranges.
TEST_F(VlBivariateAE, KeptRangesFollowEachKindOfChangeAsAFreshEngine)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct SRow {
        const char* name;
        std::vector<double> y;
        std::vector<std::pair<int32_t, double>> changes;
    };
    const SRow rows[] = {
        {"inside to inside", {10, 20, 30, 40, 50}, {{2, 35}, {2, 25}}},
        {"inside to a non-integer and back", {10, 20, 30, 40, 50}, {{2, 30.5}, {2, 30}}},
        {"past either end", {10, 20, 30, 40, 50}, {{1, 60}, {3, -1}}},
        {"an end moves in", {10, 20, 30, 40, 50}, {{4, 45}, {0, 15}}},
        {"equal to an end", {10, 20, 30, 40, 50}, {{1, 50}, {4, 20}, {3, 10}}},
        {"zeros of either sign at the ends", {0, 1, 2, -0.0, 3}, {{1, -0.0}, {0, 1}, {3, 0.0}}},
        // The first of equal extremes in case order holds the range.
        {"a zero of the other sign before the smallest", {5, 1, 2, 0.0, 3}, {{1, -0.0}}},
        {"a zero of the other sign before the largest", {-5, -1, -2, 0.0, -3}, {{1, -0.0}}},
        {"unusable and usable again", {10, 20, 30, 40, 50}, {{2, kNaN}, {4, kNaN}, {4, 55}, {2, 5}}},
        {"the one non-integer becomes one", {10, 20, 30.5, 40, 50}, {{2, 31}}},
        {"the one non-integer becomes another", {10, 20, 30.5, 40, 50}, {{2, 31.5}}},
        {"the one non-integer leaves", {10, 20, 30.5, 40, 50}, {{2, kNaN}}},
        {"one of two non-integers becomes one", {10, 20.5, 30.5, 40, 50}, {{2, 31}, {1, 21}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Use({1, 2, 3, 4, 5}, row.y);
        static_cast<void>(LeastSquares(0));
        for (const auto& [i, value] : row.changes) {
            SCOPED_TRACE("y[" + std::to_string(i) + "] = " + std::to_string(value));
            for (const int32_t role : {0, 1}) {
                double low = 0, high = 0;
                bool integers = false;
                engine->GetRange(role, low, high, integers);
            }
            if (std::isnan(value))
                source->SetValue(i, yRef, vl_CDataElement());
            else
                source->SetNumber(i, yRef, value);
            source->BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
            vl_CBivariateAE fresh(nullptr);
            fresh.SetAttributes({{0, source->x, false}, {1, yRef, false}});
            fresh.SetCaseDataNode(source.get());
            ExpectRangesAsFresh(fresh);
        }
    }
}

TEST_F(VlBivariateAE, SkipsUnusablePairs)
{
    // Missing x, missing y, infinite y: only the three pairs above remain.
    const double inf = std::numeric_limits<double>::infinity();
    Use({1, kNA, 2, 7, 3, 8}, {1, 5, 1, kNA, 4, inf});
    EXPECT_EQ(engine->CountValidPairs(), 3);
    EXPECT_EQ(LeastSquares(), std::make_pair(1.5, -1.0));
    EXPECT_DOUBLE_EQ(engine->GetTotalSumOfSquares(), 6);
}

// The groups themselves are the line fit's (vl_ULineFits); here the engine hands it the
// cell's points, whatever their order in the cases.
TEST_F(VlBivariateAE, MedianMedianLineOfTheCellsPoints)
{
    // t = 2; summary points (1.5, 2), (3.5, 3), (5.5, 6): slope 1, intercept 1/6.
    Use({4, 1, 6, 2, 5, 3}, {4, 1, 7, 3, 5, 2});
    const auto [slope, intercept] = MedianMedian();
    EXPECT_DOUBLE_EQ(slope, 1.0);
    EXPECT_NEAR(intercept, 1.0 / 6.0, 1e-15);

    // Rows: the number of points and the size of each outer group. The points lie on
    // y = 2x + 1 except that the middle group is lifted by 3, which moves the intercept
    // by 1 exactly when the groups are as the row says. A case with a missing y is left
    // out of the groups.
    const struct {
        int m;
        int outer;
    } rows[] = {{5, 2}, {7, 2}, {8, 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m);
        std::vector<double> x, y;
        for (int i = 0; i < row.m; ++i) {
            x.push_back(i);
            y.push_back(2.0 * i + 1.0 + (i >= row.outer && i < row.m - row.outer ? 3.0 : 0.0));
        }
        x.push_back(100);
        y.push_back(kNA);
        Use(x, y);
        const auto [s, b] = MedianMedian();
        EXPECT_DOUBLE_EQ(s, 2.0);
        EXPECT_DOUBLE_EQ(b, 2.0);
    }
}

TEST_F(VlBivariateAE, CellsWithOneOrTwoPairs)
{
    // Table: the pairs; whether the least-squares and the median-median lines exist.
    struct SRow {
        const char* name;
        std::vector<double> x, y;
        bool leastSquares, medianMedian;
    };
    const SRow rows[] = {
        {"no pair", {}, {}, false, false},
        {"one pair", {1}, {2}, false, false},
        {"two pairs", {1, 2}, {2, 5}, true, false},
        {"two pairs among three cases", {1, 2, 3}, {2, 5, kNA}, true, false},
        {"three pairs", {1, 2, 3}, {2, 5, 8}, true, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Use(row.x, row.y);
        const auto [slope, intercept] = LeastSquares();
        EXPECT_EQ(std::isnan(slope), !row.leastSquares);
        EXPECT_EQ(std::isnan(intercept), !row.leastSquares);
        if (row.leastSquares) {
            EXPECT_DOUBLE_EQ(slope, 3);
            EXPECT_DOUBLE_EQ(intercept, -1);
        }
        const auto [mSlope, mIntercept] = MedianMedian();
        EXPECT_EQ(std::isnan(mSlope), !row.medianMedian);
        EXPECT_EQ(std::isnan(mIntercept), !row.medianMedian);
    }
}

TEST_F(VlBivariateAE, RangesOfThePairs)
{
    // Table: x and y; the range of role 0 and its integer flag. Only pairs count: the x
    // of a case without y is left out.
    struct SRow {
        const char* name;
        std::vector<double> x, y;
        double minimum, maximum;
        bool integers;
    };
    const SRow rows[] = {
        {"a fraction", {1, 2.5}, {0, 0}, 1, 2.5, false},
        {"integers", {3, 1, 2}, {0, 0, 0}, 1, 3, true},
        {"the x of a case without y", {1, 2, 0.5}, {0, 0, kNA}, 1, 2, true},
        {"no pair", {1, 2}, {kNA, kNA}, kLargest, -kLargest, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Use(row.x, row.y);
        double minimum = 0, maximum = 0;
        bool integers = false;
        engine->GetRange(0, minimum, maximum, integers);
        EXPECT_EQ(minimum, row.minimum);
        EXPECT_EQ(maximum, row.maximum);
        EXPECT_EQ(integers, row.integers);
    }

    Use({1, 2, 3}, {0.5, -4, kNA});
    double minimum = 0, maximum = 0;
    bool integers = true;
    engine->GetRange(1, minimum, maximum, integers);
    EXPECT_EQ(minimum, -4);
    EXPECT_EQ(maximum, 0.5);
    EXPECT_FALSE(integers);
    // A role the engine has no range for leaves the outputs.
    double untouched = 7;
    engine->GetRange(3, untouched, maximum, integers);
    EXPECT_EQ(untouched, 7);
    // The numeric legend's range is the base's: over its slot.
    vl_CAttributeReference z = source->AddNumbers("z", {5, 9, 6});
    engine->SetAttribute(4, z);
    engine->GetRange(4, minimum, maximum, integers);
    EXPECT_EQ(minimum, 5);
    EXPECT_EQ(maximum, 9);
}

TEST_F(VlBivariateAE, TwoYAttributesMakeTwoCells)
{
    Use({1, 2, 3}, {1, 1, 4}, {3, 5, 7});
    EXPECT_EQ(engine->GetCellCount(), 2);
    EXPECT_TRUE(engine->HasSecondarySplit());
    int32_t i, j, g, p;
    engine->DecomposeCell(1, i, j, g, p);
    EXPECT_EQ((std::vector<int32_t>{i, j, g, p}), (std::vector<int32_t>{0, 1, 0, 1}));

    CPairs all;
    engine->DoToEachPairedValue(all);
    EXPECT_EQ(all.visits, (Visits{{1, 1, 0, 0, 0}, {2, 1, 0, 0, 1}, {3, 4, 0, 0, 2},
                                  {1, 3, 1, 0, 0}, {2, 5, 1, 0, 1}, {3, 7, 1, 0, 2}}));
    EXPECT_EQ(LeastSquares(0), std::make_pair(1.5, -1.0));
    EXPECT_EQ(LeastSquares(1), std::make_pair(2.0, 1.0));

    // The residuals about y = x of cell 1: only the points of pair 1.
    CValues residuals;
    engine->PassResiduals(1, 0, nullptr, 0, 0, 1, residuals);
    EXPECT_EQ(residuals.visits, (Visits{{2, 0, 1, 0, 0}, {3, 0, 1, 0, 1}, {4, 0, 1, 0, 2}}));
    CPairs paired;
    engine->PassPairedResiduals(1, 0, nullptr, 0, 0, 0, paired);
    EXPECT_EQ(paired.visits, (Visits{{1, 0, 0, 0, 0}, {2, -1, 0, 0, 1}, {3, 1, 0, 0, 2}}));
    double minimum = 0, maximum = 0;
    engine->GetResidualRange(1, 0, nullptr, 0, 0, 0, minimum, maximum);
    EXPECT_EQ(minimum, -1);
    EXPECT_EQ(maximum, 1);
    // A line of missing parameters has no finite residual.
    engine->GetResidualRange(kNA, kNA, nullptr, 0, 0, 0, minimum, maximum);
    EXPECT_EQ(minimum, kLargest);
    EXPECT_EQ(maximum, -kLargest);
}

TEST_F(VlBivariateAE, LegendCategoriesSplitEveryPair)
{
    // Categories a, b, c (positions 0, 1, 2); two y attributes, so cell 4 is (x 0, y 1,
    // category 1).
    Use({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {10, 20, 30, 40, 50, 60}, {"b", "a", "c", "b", "", "b"});
    EXPECT_EQ(engine->GetSplitCountOrOne(), 3);
    EXPECT_EQ(engine->GetCellCount(), 6);
    EXPECT_EQ(engine->GetSecondaryEngine(), groups.get());
    int32_t i, j, g, p;
    engine->DecomposeCell(4, i, j, g, p);
    EXPECT_EQ((std::vector<int32_t>{i, j, g, p}), (std::vector<int32_t>{0, 1, 1, 1}));
    EXPECT_EQ(engine->GetCellOfCase(2), 2);
    EXPECT_EQ(engine->GetCellOfCase(4), -1);

    // Cell 4: the y2 values of the cases in b; the case without category is in no cell.
    CPairs cell4;
    engine->DoToEachPairedValueInCell(4, cell4);
    EXPECT_EQ(cell4.visits, (Visits{{1, 10, 1, 1, 0}, {4, 40, 1, 1, 3}, {6, 60, 1, 1, 5}}));
    CValues residuals;
    engine->PassResiduals(10, 0, nullptr, 0, 0, 4, residuals);
    EXPECT_EQ(residuals.visits, (Visits{{0, 0, 1, 1, 0}, {0, 0, 1, 1, 3}, {0, 0, 1, 1, 5}}));
    EXPECT_EQ(engine->CountValidPairs(), 10);
    const auto [slope, intercept] = LeastSquares(4);
    EXPECT_DOUBLE_EQ(slope, 10.0);
    EXPECT_NEAR(intercept, 0.0, 1e-12);

    // The first case of the cell's pair and category, in case order.
    CTest everyPoint;
    EXPECT_EQ(engine->FindResidual(10, 0, nullptr, 0, 0, 4, everyPoint), 0);
    EXPECT_EQ(everyPoint.visits, (Visits{{1, 0, 1, 0, 0}}));
    // Cell 2 is (pair 0, c), cell 3 (pair 1, a).
    CTest fromCase;
    EXPECT_EQ(engine->FindResidual(10, 0, nullptr, 0, 0, 2, fromCase), 2);
    EXPECT_EQ(engine->FindResidual(10, 0, nullptr, 0, 0, 3, fromCase), 1);
    CTest none(-1);
    EXPECT_EQ(engine->FindResidual(10, 0, nullptr, 0, 0, 4, none), -1);
    EXPECT_EQ(none.visits.size(), 3u);
}

// A split engine that has no attribute sorts no case: every pair is in cell 0, which the
// walks take without asking case by case; once the engine has an attribute, its categories
// split the pairs again.
TEST_F(VlBivariateAE, ASplitEngineWithoutAnAttributeKeepsEveryPairInCellZero)
{
    Use({1, 2, 3, 4}, {1, 1, 4, 6});
    const vl_CAttributeReference legend = source->AddTexts("g", {"b", "a", "", "b"});
    groups = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
    groups->SetCaseDataNode(source.get());
    engine->SetCategoryEngine(2, groups.get());
    CPairs all;
    engine->DoToEachPairedValue(all);
    EXPECT_EQ(all.visits, (Visits{{1, 1, 0, 0, 0}, {2, 1, 0, 0, 1}, {3, 4, 0, 0, 2}, {4, 6, 0, 0, 3}}));
    CPairs other;
    engine->DoToEachPairedValueInCell(1, other);
    EXPECT_TRUE(other.visits.empty());
    CPairs residuals;
    engine->PassPairedResiduals(1, 0, nullptr, 0, 0, 0, residuals);
    EXPECT_EQ(residuals.visits, (Visits{{1, 0, 0, 0, 0}, {2, -1, 0, 0, 1}, {3, 1, 0, 0, 2}, {4, 2, 0, 0, 3}}));
    const auto [slope, intercept] = LeastSquares(0);
    EXPECT_DOUBLE_EQ(slope, 1.8);
    EXPECT_DOUBLE_EQ(intercept, -1.5);

    // Categories a and b (positions 0 and 1), walked cell by cell; the case without one is
    // in no cell.
    groups->SetAttribute(legend);
    CPairs split;
    engine->DoToEachPairedValue(split);
    EXPECT_EQ(split.visits, (Visits{{2, 1, 0, 0, 1}, {1, 1, 0, 1, 0}, {4, 6, 0, 1, 3}}));
    CPairs inB;
    engine->PassPairedResiduals(1, 0, nullptr, 0, 0, 1, inB);
    EXPECT_EQ(inB.visits, (Visits{{1, 0, 0, 1, 0}, {4, 2, 0, 1, 3}}));
}

// After a few values change, the line comes from sums kept with the pairs. After each of
// a random sequence of announced edits (values moved, made empty and filled again, a
// case's category changed) the line of each cell equals that of a fresh engine over the
// same data to 1e-10 relative; a value far off and back again leaves the sums too little
// of their digits, and the line is then the fresh one exactly.
TEST_F(VlBivariateAE, LinesAfterEditsEqualThoseOfFreshEngines)
{
    std::mt19937 generator(53);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_int_distribution<int32_t> pick(0, 5);
    constexpr int32_t kCases = 300;
    std::vector<double> x, y;
    std::vector<std::string> legend;
    for (int32_t i = 0; i < kCases; ++i) {
        x.push_back(1e6 + 0.1 * i + noise(generator));
        y.push_back(3 * x.back() + 2 + noise(generator));
        legend.push_back(i % 3 == 0 ? "a" : "b");
    }
    Use(x, y, {}, legend);
    std::uniform_int_distribution<int32_t> anyCase(0, kCases - 1);
    const auto fresh = [&](int32_t cell) {
        vl_CNominalAnalysisEngine freshGroups(nullptr);
        freshGroups.SetAttribute(legendRef);
        freshGroups.SetCaseDataNode(source.get());
        vl_CBivariateAE freshEngine(nullptr);
        freshEngine.SetCategoryEngine(2, &freshGroups);
        freshEngine.SetAttributes({{0, source->x, false}, {1, yRef, false}, {2, legendRef, true}});
        freshEngine.SetCaseDataNode(source.get());
        double slope = 99, intercept = 99;
        freshEngine.GetLeastSquaresLine(cell, slope, intercept);
        return std::make_pair(slope, intercept);
    };
    const auto expectNear = [](std::pair<double, double> got, std::pair<double, double> expected) {
        EXPECT_NEAR(got.first, expected.first, 1e-10 * std::fabs(expected.first));
        EXPECT_NEAR(got.second, expected.second, 1e-10 * std::fabs(expected.second));
    };
    std::vector<int32_t> emptied;
    for (int32_t step = 0; step < 400; ++step) {
        SCOPED_TRACE("edit " + std::to_string(step));
        const int32_t i = anyCase(generator);
        switch (pick(generator)) {
        case 0: source->SetNumber(i, source->x, 1e6 + 30 * noise(generator)); break;
        case 1: source->SetNumber(i, yRef, 3e6 + 100 * noise(generator)); break;
        case 2:
            source->SetValue(i, yRef, vl_CDataElement());
            emptied.push_back(i);
            break;
        case 3:
            if (!emptied.empty()) {
                source->SetNumber(emptied.back(), yRef, 3e6 + noise(generator));
                source->BroadcastCaseDataChange(kNotifyCaseValuesChanged, emptied.back(), 1);
                emptied.pop_back();
            }
            continue;
        case 4: source->SetText(i, legendRef, (step & 1) != 0 ? "a" : "b"); continue;
        default: source->SetNumber(i, source->x, x[static_cast<size_t>(i)]); break;
        }
        source->BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
        for (int32_t cell = 0; cell < 2; ++cell)
            expectNear(LeastSquares(cell), fresh(cell));
    }
    // A value of cell 1 a billion times further off and back: the fresh line of that cell,
    // bit for bit, from sums made again.
    source->SetText(5, legendRef, "b");
    source->SetNumber(5, source->x, 1e15);
    source->BroadcastCaseDataChange(kNotifyCaseValuesChanged, 5, 1);
    expectNear(LeastSquares(1), fresh(1));
    source->SetNumber(5, source->x, x[5]);
    source->BroadcastCaseDataChange(kNotifyCaseValuesChanged, 5, 1);
    EXPECT_EQ(LeastSquares(1), fresh(1));
    expectNear(LeastSquares(0), fresh(0));
}

// After value edits an engine that shows a least-squares line answers the ranges, the
// residual range and the residual walks from the pairs it keeps for the line: the same
// answers, bit for bit and visit for visit (selected or not), as a fresh engine gives by
// walking the cases. Each edit is followed by the ranges first (as a graph asks while it
// hears the change), then the line. Rows: without a legend, with two legend categories,
// and with a legend attribute whose every case is empty; x and y hold whole numbers and
// zeros of both signs, so that the integer test and the first of equal extremes count,
// and a residual of -0 or 0 comes where y is x on the line y = x. Some edits aim at the
// y range: the case of the largest y loses its x, the first zero y changes sign.
TEST_F(VlBivariateAE, KeptPairsAnswerAsFreshWalksAfterEdits)
{
    struct SRow {
        const char* name;
        bool legend;
        bool emptyLegend;
    };
    const SRow rows[] = {{"no legend", false, false}, {"two categories", true, false}, {"empty legend", true, true}};
    struct SSeen {
        double a;
        double b;
        int32_t pair;
        int32_t category;
        int32_t caseIndex;
        bool selected;
        bool operator==(const SSeen& other) const
        {
            return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(other.a) &&
                   std::bit_cast<uint64_t>(b) == std::bit_cast<uint64_t>(other.b) && pair == other.pair &&
                   category == other.category && caseIndex == other.caseIndex && selected == other.selected;
        }
    };
    class CPaired : public vl_UAnalysis::CDoToEachPairedValueFunc {
    public:
        void operator()(double x, double r, int32_t pair, int32_t category, int32_t c, bool selected) override
        {
            seen.push_back({x, r, pair, category, c, selected});
        }
        std::vector<SSeen> seen;
    };
    class CSingle : public vl_UAnalysis::CDoToEachValueFunc {
    public:
        void operator()(double r, int32_t pair, int32_t category, int32_t c, bool selected) override
        {
            seen.push_back({r, 0, pair, category, c, selected});
        }
        std::vector<SSeen> seen;
    };
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    // A case's number as the engine reads it (NaN where it has none).
    const auto number = [&](const vl_CAttributeReference& attribute, int32_t i) {
        vl_CAnalysisCursor cursor(*source, attribute);
        double v = 0;
        cursor.ReadNumbers(i, 1, &v);
        return v;
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::mt19937 generator(71);
        std::uniform_int_distribution<int32_t> pick(0, 9);
        constexpr int32_t kCases = 200;
        std::uniform_int_distribution<int32_t> anyCase(0, kCases - 1);
        std::vector<double> x, y;
        std::vector<std::string> legend;
        for (int32_t i = 0; i < kCases; ++i) {
            // The first zero of x is 0 (case 1), the next -0 (case 2): the smallest x is 0.
            const double zero = i == 1 || (i % 5 == 0 && i % 7 != 0) ? 0.0 : -0.0;
            x.push_back(i == 0 ? 17.0 : (i <= 2 || i % 7 == 0 || i % 5 == 0 ? zero : static_cast<double>(i % 40)));
            y.push_back(i % 3 == 0 ? x.back() : 2.5 * x.back() + (i % 11));
            legend.push_back(row.emptyLegend ? "" : (i % 3 == 0 ? "a" : "b"));
        }
        Use(x, y, {}, row.legend ? legend : std::vector<std::string>{});
        source->SelectCases(10, true, 30);
        const int32_t cells = row.legend && !row.emptyLegend ? 2 : 1;
        static_cast<void>(LeastSquares(0));
        for (int32_t step = 0; step < 150; ++step) {
            SCOPED_TRACE("edit " + std::to_string(step));
            int32_t i = anyCase(generator);
            const int32_t kind = pick(generator);
            if (kind >= 8) {
                // The case of the largest usable y (8), or of the first usable y that is a
                // zero (9): its pair leaves, or its zero changes sign, and the y range with it.
                int32_t found = -1;
                for (int32_t c = 0; c < kCases; ++c) {
                    const double xc = number(source->x, c);
                    const double yc = number(yRef, c);
                    if (std::isfinite(xc) && std::isfinite(yc) &&
                        (kind == 8 ? found < 0 || yc > number(yRef, found) : found < 0 && yc == 0))
                        found = c;
                }
                if (found < 0)
                    continue;
                i = found;
            }
            switch (kind) {
            case 0: source->SetNumber(i, source->x, (step & 1) != 0 ? -0.0 : 0.0); break;
            case 1: source->SetNumber(i, yRef, static_cast<double>(step % 13)); break;
            case 2: source->SetNumber(i, yRef, 1e3 + 0.37 * step); break;
            case 3: source->SetValue(i, yRef, vl_CDataElement()); break;
            case 4: source->SetNumber(i, source->x, 0.5 * step - 30); break;
            case 5:
                if (row.legend && !row.emptyLegend) {
                    source->SetText(i, legendRef, (step & 1) != 0 ? "a" : "b");
                    continue;
                }
                source->SetNumber(i, yRef, -0.0);
                break;
            case 8: source->SetValue(i, source->x, vl_CDataElement()); break;
            case 9: source->SetNumber(i, yRef, std::signbit(number(yRef, i)) ? 0.0 : -0.0); break;
            default: source->SetNumber(i, source->x, x[static_cast<size_t>(i)]); break;
            }
            source->BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
            vl_CNominalAnalysisEngine freshGroups(nullptr);
            vl_CBivariateAE fresh(nullptr);
            std::vector<vl_CAnalysisEngine::SAttributeEntry> entries{{0, source->x, false}, {1, yRef, false}};
            if (row.legend) {
                freshGroups.SetAttribute(legendRef);
                freshGroups.SetCaseDataNode(source.get());
                fresh.SetCategoryEngine(2, &freshGroups);
                entries.push_back({2, legendRef, true});
            }
            fresh.SetAttributes(entries);
            fresh.SetCaseDataNode(source.get());
            ExpectRangesAsFresh(fresh);
            // The cell past the last has no pairs: its line is missing.
            for (int32_t cell = 0; cell <= cells; ++cell) {
                SCOPED_TRACE("cell " + std::to_string(cell));
                const auto [slope, intercept] = LeastSquares(cell);
                for (const auto& [s, b] : {std::make_pair(slope, intercept), std::make_pair(1.0, 0.0)}) {
                    double low = 1, high = 1, freshLow = 2, freshHigh = 2;
                    engine->GetResidualRange(s, b, nullptr, 0, 0, cell, low, high);
                    fresh.GetResidualRange(s, b, nullptr, 0, 0, cell, freshLow, freshHigh);
                    EXPECT_EQ(bits(low), bits(freshLow)) << s << " " << b;
                    EXPECT_EQ(bits(high), bits(freshHigh)) << s << " " << b;
                    CPaired paired, freshPaired;
                    engine->PassPairedResiduals(s, b, nullptr, 0, 0, cell, paired);
                    fresh.PassPairedResiduals(s, b, nullptr, 0, 0, cell, freshPaired);
                    EXPECT_TRUE(paired.seen == freshPaired.seen) << paired.seen.size() << " " << freshPaired.seen.size();
                    CSingle single, freshSingle;
                    engine->PassResiduals(s, b, nullptr, 0, 0, cell, single);
                    fresh.PassResiduals(s, b, nullptr, 0, 0, cell, freshSingle);
                    EXPECT_TRUE(single.seen == freshSingle.seen) << single.seen.size() << " " << freshSingle.seen.size();
                }
            }
            if (HasFailure())
                return;
        }
    }
}

// The residuals of the kept pairs (an engine that made a line keeps its pairs) go to a
// walk in blocks of consecutive cases, and their range is found in one pass where every
// pair is in the cell: both as a fresh engine's walk pair by pair gives them, bit for bit.
// Table: every pair usable; missing values that split the runs; residuals that are all
// zeros of both signs (whose extremes depend on the order); infinite residuals, which no
// range holds; NaN residuals. A functor that takes whole blocks sees the pairs, and
// the selection, that one taking pair after pair sees.
TEST_F(VlBivariateAE, ResidualBlocksOfKeptPairsMatchTheWalkPairByPair)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct SRow {
        const char* name;
        std::function<double(int32_t)> x;
        std::function<double(int32_t)> y;
        double slope;
        double intercept;
    };
    const SRow rows[] = {
        {"every pair usable", [](int32_t i) { return 0.1 * i; }, [](int32_t i) { return 0.2 * i + 1 + 0.1 * (i % 7); },
         2, 1},
        {"missing values split the runs", [](int32_t i) { return i % 97 == 3 ? kNaN : 0.1 * i; },
         [](int32_t i) { return i % 41 == 0 ? kNaN : 0.3 * i - (i % 5); }, 3, -1},
        {"zeros of both signs", [](int32_t i) { return static_cast<double>(i % 3); },
         [](int32_t i) { return i % 4 == 1 ? -0.0 : 0.0; }, 0, 0},
        // x times the slope overflows past x = 18.
        {"infinite residuals", [](int32_t i) { return 0.1 * i; }, [](int32_t i) { return 1.0 * i; }, 1e307, 0},
        {"NaN and infinite residuals", [](int32_t i) { return 0.1 * i; }, [](int32_t i) { return 2.0 * i; }, 1e307,
         -kInf},
    };
    struct SSeen {
        uint64_t x;
        uint64_t r;
        int32_t pair;
        int32_t category;
        int32_t caseIndex;
        bool selected;
        bool operator==(const SSeen&) const = default;
    };
    class CPaired : public vl_UAnalysis::CDoToEachPairedValueFunc {
    public:
        void operator()(double x, double r, int32_t pair, int32_t category, int32_t c, bool selected) override
        {
            seen.push_back({std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(r), pair, category, c, selected});
        }
        std::vector<SSeen> seen;
    };
    class CBlocks : public CPaired {
    public:
        void OnBlock(const vl_UAnalysis::SPairedValueBlock& block, vl_UAnalysis::CSelectionWalk& selection) override
        {
            ++blocks;
            for (int32_t k = 0; k < block.count; ++k)
                seen.push_back({std::bit_cast<uint64_t>(block.x[k]), std::bit_cast<uint64_t>(block.y[k]), block.extra,
                                block.cell, block.caseIndices[k], selection.Contains(block.caseIndices[k])});
        }
        int32_t blocks = 0;
    };
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    constexpr int32_t kCases = 9000; // more than one block
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> x;
        std::vector<double> y;
        for (int32_t i = 0; i < kCases; ++i) {
            x.push_back(row.x(i));
            y.push_back(row.y(i));
        }
        Use(x, y);
        source->SelectCases(100, true, 5000);
        static_cast<void>(LeastSquares(0));
        vl_CBivariateAE fresh(nullptr);
        fresh.SetAttributes({{0, source->x, false}, {1, yRef, false}});
        fresh.SetCaseDataNode(source.get());
        double low = 1, high = 1, freshLow = 2, freshHigh = 2;
        engine->GetResidualRange(row.slope, row.intercept, nullptr, 0, 0, 0, low, high);
        fresh.GetResidualRange(row.slope, row.intercept, nullptr, 0, 0, 0, freshLow, freshHigh);
        EXPECT_EQ(bits(low), bits(freshLow));
        EXPECT_EQ(bits(high), bits(freshHigh));
        CBlocks blocks;
        CPaired paired;
        CPaired freshPaired;
        engine->PassPairedResiduals(row.slope, row.intercept, nullptr, 0, 0, 0, blocks);
        engine->PassPairedResiduals(row.slope, row.intercept, nullptr, 0, 0, 0, paired);
        fresh.PassPairedResiduals(row.slope, row.intercept, nullptr, 0, 0, 0, freshPaired);
        EXPECT_GT(blocks.blocks, 1);
        EXPECT_TRUE(blocks.seen == freshPaired.seen) << blocks.seen.size() << " " << freshPaired.seen.size();
        EXPECT_TRUE(paired.seen == freshPaired.seen) << paired.seen.size() << " " << freshPaired.seen.size();
    }
}

TEST_F(VlBivariateAE, FindPairedValueWalksPairByPair)
{
    Use({1, kNA, 3}, {4, 5, 6}, {7, 8, 9});
    // The test sees (x, y, case, pair): case 1 has no x; pair 1 follows pair 0.
    CTest from2(2);
    EXPECT_EQ(engine->FindPairedValue(from2), 2);
    EXPECT_EQ(from2.visits, (Visits{{1, 4, 0, 0, 0}, {3, 6, 0, 0, 2}}));
    CTest none(-1);
    EXPECT_EQ(engine->FindPairedValue(none), -1);
    EXPECT_EQ(none.visits, (Visits{{1, 4, 0, 0, 0}, {3, 6, 0, 0, 2}, {1, 7, 1, 0, 0}, {3, 9, 1, 0, 2}}));
}

TEST_F(VlBivariateAE, ResidualsAboutAPlottedFunction)
{
    Use({1, 2, 3}, {3, 3, 9});
    vl_CFormula formula(std::make_unique<vl_CFunctionNamespace>(nullptr, nullptr));
    formula.TypeTextClassic("2*x+1");
    CPairs residuals;
    engine->PassPairedResiduals(99, 99, &formula, 0, 0, 0, residuals);
    EXPECT_EQ(residuals.visits, (Visits{{1, 0, 0, 0, 0}, {2, -2, 0, 0, 1}, {3, 2, 0, 0, 2}}));
    CTest negative(-1);
    EXPECT_EQ(engine->FindResidual(99, 99, &formula, 0, 0, 0, negative), -1);
    EXPECT_EQ(negative.visits, (Visits{{1, 0, 0, 0, 0}, {2, -2, 0, 0, 1}, {3, 2, 0, 0, 2}}));
}

TEST_F(VlBivariateAE, WithoutAnActiveNodeOrAYAttributeNothingIsVisited)
{
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        Use({1, 2, 3}, {1, 1, 4});
        if (variant == 0)
            engine->SetCaseDataNode(nullptr);
        else if (variant == 1)
            engine->SetAttributes({{0, source->x, false}});
        else
            source->RemoveAnnounced(yRef);
        EXPECT_FALSE(engine->HasActiveNode());
        vl_SBivariateStats stats;
        engine->ComputeStats(stats);
        EXPECT_EQ(stats.mX.mCount, 0);
        EXPECT_MISSING(stats.mSumCrossProducts);
        const auto [slope, intercept] = LeastSquares();
        EXPECT_MISSING(slope);
        EXPECT_MISSING(intercept);
        EXPECT_MISSING(MedianMedian().first);
        EXPECT_MISSING(engine->GetSumSquaredResiduals(1, 0));
        EXPECT_MISSING(engine->GetTotalSumOfSquares());
        double minimum = 0, maximum = 0;
        bool integers = false;
        engine->GetRange(0, minimum, maximum, integers);
        EXPECT_GT(minimum, maximum);
        CTest every;
        EXPECT_EQ(engine->FindPairedValue(every), -1);
        EXPECT_EQ(engine->FindResidual(1, 0, nullptr, 0, 0, 0, every), -1);
        EXPECT_EQ(engine->CountValidPairs(), 0);
    }
}

TEST_F(VlBivariateAE, FollowsItsDataWithoutACacheOfItsOwn)
{
    Use({1, 2, 3}, {1, 1, 4});
    EXPECT_EQ(LeastSquares(), std::make_pair(1.5, -1.0));
    vl_CEngineRecorder recorder(engine.get());
    source->SetNumber(2, yRef, 7);
    EXPECT_EQ(recorder.log, (vl_Log{"Ccvl"}));
    EXPECT_EQ(LeastSquares(), std::make_pair(3.0, -3.0));
}

TEST_F(VlBivariateAE, PassesOnTheSplitEnginesChangesAndLetsGoOfItWhenItIsDestroyed)
{
    Use({1, 2, 3, 4}, {1, 2, 3, 4}, {}, {"a", "b", "a", "b"});
    vl_CEngineRecorder recorder(engine.get());
    groups->Notify(kNotifyNominalCategoriesChanged);
    EXPECT_EQ(recorder.log, (vl_Log{"NMcc"}));
    EXPECT_EQ(LeastSquares(1), std::make_pair(1.0, 0.0));

    recorder.log.clear();
    groups.reset();
    EXPECT_EQ(engine->GetSecondaryEngine(), nullptr);
    EXPECT_EQ(recorder.log, (vl_Log{"Aech"}));
    EXPECT_EQ(engine->GetCellOfCase(1), 0);
    EXPECT_EQ(engine->GetCellCount(), 1);
    EXPECT_EQ(engine->CountValidPairs(), 4);
    EXPECT_FALSE(engine->HasSecondarySplit());
}

TEST_F(VlBivariateAE, ClearingTheSplitEngineStopsListeningToIt)
{
    Use({1, 2}, {1, 2}, {}, {"a", "b"});
    engine->SetCategoryEngine(2, nullptr);
    vl_CEngineRecorder recorder(engine.get());
    groups->Notify(kNotifyNominalCategoriesChanged);
    groups.reset();
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(engine->GetSplitCountOrOne(), 1);
    // Another role stores nothing.
    auto other = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
    engine->SetCategoryEngine(0, other.get());
    EXPECT_EQ(engine->GetSecondaryEngine(), nullptr);
}

TEST_F(VlBivariateAE, StreamsItsLayerThroughTheArchiver)
{
    Use({1, 2, 3}, {1, 1, 4});
    engine->ToggleLockedToOrigin();
    // Layers 'anen' (empty string, flag) and 'anbv' (lockedToOrigin).
    const qel_Bytes object = qel_HexBytes("0000 0002 'anen' 0002 'anbv' 0001  00 00  01");
    EXPECT_EQ(qel_WrittenBytes(*engine), object);

    qel_Bytes archived = qel_HexBytes("'anbv'");
    archived.insert(archived.end(), object.begin(), object.end());
    EXPECT_EQ(vl_ArchivedEngineBytes(*engine), archived);

    std::unique_ptr<vl_CAnalysisEngine> read = vl_ReadArchivedEngine(archived, this);
    auto* bivariate = dynamic_cast<vl_CBivariateAE*>(read.get());
    ASSERT_NE(bivariate, nullptr);
    EXPECT_EQ(bivariate->GetOwner(), this);
    EXPECT_TRUE(bivariate->IsLockedToOrigin());
}

TEST_F(VlBivariateAE, ReadingEndsWithAnEngineChange)
{
    Use({1, 2, 3}, {1, 1, 4});
    vl_CEngineRecorder recorder(engine.get());
    qel_ReadObject(*engine, qel_HexBytes("0000 0002 'anen' 0002 'anbv' 0001  00 01  01"));
    EXPECT_TRUE(engine->IsLockedToOrigin());
    EXPECT_EQ(recorder.log, (vl_Log{"Aech"}));
    // A layer the file lacks leaves the flag as a new engine has it.
    vl_CBivariateAE fresh(nullptr);
    qel_ReadObject(fresh, qel_HexBytes("0000 0001 'anen' 0002  00 00"));
    EXPECT_FALSE(fresh.IsLockedToOrigin());
}

TEST_F(VlBivariateAE, AnalysisNodeListsTheCasesWithUsableValues)
{
    // Case 1 lacks x, case 2 lacks y, case 3 has no legend value, case 4 an infinite y.
    const double inf = std::numeric_limits<double>::infinity();
    Use({1, kNA, 3, 4, 5, 6}, {1, 2, kNA, 4, inf, 6}, {}, {"a", "a", "b", "", "b", "a"});
    node = std::make_unique<vl_CBivariateAnalysisNode>(engine.get());
    const auto cases = [this] {
        std::vector<int32_t> list;
        for (int32_t i = 0; i < node->GetCaseCount(); ++i)
            list.push_back(node->ToUpstreamIndex(i));
        return list;
    };
    EXPECT_EQ(cases(), (std::vector<int32_t>{0, 5}));

    // Without the y attribute: the cases with usable x and a legend value.
    engine->SetAttribute(1, vl_CAttributeReference());
    EXPECT_EQ(cases(), (std::vector<int32_t>{0, 2, 4, 5}));
    // Without any attribute: none, and the list waits for one.
    engine->SetAttributes({});
    engine->Notify(kNotifyEngineChanged);
    EXPECT_EQ(node->GetCaseCount(), 0);
    EXPECT_TRUE(node->IsStale());
    engine->SetAttribute(0, source->x);
    EXPECT_EQ(cases(), (std::vector<int32_t>{0, 2, 3, 4, 5}));
}

TEST_F(VlBivariateAE, SumsOverManyBlocksAgreeWithThePairsOfEachCell)
{
    // Cases enough for several blocks of the walks: x missing at every 13th case, y
    // infinite at every 17th, a numeric legend missing at every 11th, legend categories
    // with cases outside every category; two y attributes. Each cell's sums, lines and
    // counts are checked against the pairs gathered here from the data, first split by the
    // legend and then with every case in one category.
    const int32_t n = 3 * vl_CAnalysisCursor::kBlockSize + 41;
    std::vector<double> xs, ys, y2s, zs;
    std::vector<std::string> gs;
    for (int32_t i = 0; i < n; ++i) {
        xs.push_back(i % 13 == 0 ? kNA : 0.25 * i);
        ys.push_back(i % 17 == 0 ? std::numeric_limits<double>::infinity() : 1.0 + 0.5 * i + (i % 5) * 0.125);
        y2s.push_back(-0.75 * i + (i % 3));
        zs.push_back(i % 11 == 0 ? kNA : 1.0);
        gs.push_back(i % 7 == 0 ? "" : std::string(1, static_cast<char>('a' + i % 3)));
    }
    Use(xs, ys, y2s, gs);
    const vl_CAttributeReference z = source->AddNumbers("z", zs);
    engine->SetAttributes({{0, source->x, false}, {1, yRef, false}, {1, y2Ref, false}, {2, legendRef, true}, {4, z}});
    const std::vector<const std::vector<double>*> yColumns{&ys, &y2s};

    const auto check = [&](const char* state) {
        SCOPED_TRACE(state);
        std::vector<double> allX, allY;
        int32_t pairs = 0;
        for (int32_t cell = 0; cell < engine->GetCellCount(); ++cell) {
            SCOPED_TRACE(cell);
            int32_t i, j, g, p;
            engine->DecomposeCell(cell, i, j, g, p);
            std::vector<double> cx, cy;
            std::vector<vl_ULineFits::SPoint> points;
            for (int32_t c = 0; c < n; ++c) {
                const double x = xs[static_cast<size_t>(c)];
                const double y = (*yColumns[static_cast<size_t>(j)])[static_cast<size_t>(c)];
                if (std::isfinite(x) && std::isfinite(y) && std::isfinite(zs[static_cast<size_t>(c)]) &&
                    engine->GetCellOfCase(c) == g) {
                    cx.push_back(x);
                    cy.push_back(y);
                    points.push_back({x, y});
                }
            }
            ASSERT_GE(cx.size(), 2u);
            pairs += static_cast<int32_t>(cx.size());
            allX.insert(allX.end(), cx.begin(), cx.end());
            allY.insert(allY.end(), cy.begin(), cy.end());
            vl_SBivariateStats stats;
            ComputeBivariateStats(cx, cy, stats);
            double slope, intercept;
            stats.GetLeastSquaresLine(slope, intercept);
            EXPECT_EQ(LeastSquares(cell), std::pair(slope, intercept));
            EXPECT_EQ(engine->GetCellTotalSumOfSquares(cell), stats.mY.mSumSquaredDeviations);
            double residuals = 0;
            for (size_t k = 0; k < cx.size(); ++k)
                residuals += (2.0 * cx[k] + 1.0 - cy[k]) * (2.0 * cx[k] + 1.0 - cy[k]);
            EXPECT_EQ(engine->GetCellSumSquaredResiduals(cell, 2.0, 1.0), residuals);
            vl_ULineFits::MedianMedianLine(points, slope, intercept);
            EXPECT_EQ(MedianMedian(cell), std::pair(slope, intercept));
        }
        EXPECT_EQ(engine->CountValidPairs(), pairs);
        double minimum, maximum;
        bool integers;
        engine->GetRange(1, minimum, maximum, integers);
        EXPECT_EQ(minimum, *std::min_element(allY.begin(), allY.end()));
        EXPECT_EQ(maximum, *std::max_element(allY.begin(), allY.end()));
        EXPECT_FALSE(integers);
        engine->GetRange(0, minimum, maximum, integers);
        EXPECT_EQ(minimum, *std::min_element(allX.begin(), allX.end()));
        EXPECT_EQ(maximum, *std::max_element(allX.begin(), allX.end()));
        vl_SBivariateStats stats;
        ComputeBivariateStats(allX, allY, stats);
        EXPECT_EQ(engine->GetTotalSumOfSquares(), stats.mY.mSumSquaredDeviations);
    };
    check("split by the legend");
    engine->SetCategoryEngine(2, nullptr);
    check("one category");
}
