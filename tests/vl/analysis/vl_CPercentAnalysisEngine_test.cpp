/*
 * Checks an engine that sorts the values of each category's cell and answers from that order:
 * percentiles, nearest values, normal scores and selection by range. Each test first loads x, and
 * where needed the categories, through Use, then queries the engine by cell index. Walks hand the
 * ranks to a CRanks, while searches take a predicate and return the case index of a match or -1.
 * Edits and selections go to the shared source, and later queries must reflect them.
 */
#include "vl_CPercentAnalysisEngine.h"

#include "vl_AnalysisTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A percent engine over the values of x, split by the texts of g; without g the primary
// engine has no attribute, and one cell holds every value.
class VlPercentAnalysisEngine : public vl_LSplitEngineTest<vl_CPercentAnalysisEngine> {};

// (value, score, case, selected) of each rank.
struct CRanks : vl_UAnalysis::CDoToEachPairedValueFunc {
    // Called in ascending order of value within a cell, so index k in all four vectors is the same
    // rank. The score is a percentile or a normal score, depending on the walk. Nothing clears the
    // vectors, so a second walk into the same object would append.
    void operator()(double x, double y, int32_t, int32_t, int32_t caseIndex, bool selected) override
    {
        values.push_back(x);
        scores.push_back(y);
        cases.push_back(caseIndex);
        flags.push_back(selected);
    }
    std::vector<double> values, scores;
    std::vector<int32_t> cases;
    std::vector<bool> flags;
};

} // namespace

// Percentiles by R's quantile type 2: quantile(c(4, 1, 3, 2), p, type = 2) and
// quantile(1:5, p, type = 2).
TEST_F(VlPercentAnalysisEngine, Percentiles)
{
    struct SRow {
        std::vector<double> values;
        double p;
        double expected;
    };
    // With n values, a whole n * p averages two neighbours: 4 * 0.5 = 2 gives (2 + 3) / 2 = 2.5.
    // Otherwise the position is rounded up: 4 * 0.3 = 1.2 takes the 2nd value, 2. The ends p = 0
    // and p = 1 give the smallest and largest value. A missing value doesn't count towards n, so
    // {7, kNA, 5} has the median 6.
    const SRow rows[] = {
        {{4, 1, 3, 2}, 0.5, 2.5}, {{4, 1, 3, 2}, 0.25, 1.5}, {{4, 1, 3, 2}, 0.75, 3.5}, {{4, 1, 3, 2}, 0.0, 1.0},
        {{4, 1, 3, 2}, 1.0, 4.0}, {{4, 1, 3, 2}, 0.3, 2.0},  {{1, 2, 3, 4, 5}, 0.5, 3}, {{1, 2, 3, 4, 5}, 0.25, 2},
        {{7, kNA, 5}, 0.5, 6},    {{2}, 0.9, 2},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(::testing::Message() << "p " << row.p << " of " << row.values.size() << " values");
        Use(row.values);
        EXPECT_EQ(engine->GetPercentile(0, row.p), row.expected);
    }
    Use({1, 2});
    // A missing p, a cell index past the last cell and a cell without values all answer NaN.
    EXPECT_TRUE(std::isnan(engine->GetPercentile(0, kNA)));
    EXPECT_TRUE(std::isnan(engine->GetPercentile(1, 0.5)));
    Use({kNA, kNA});
    EXPECT_TRUE(std::isnan(engine->GetPercentile(0, 0.5)));
}

TEST_F(VlPercentAnalysisEngine, CellsHoldTheSortedValuesOfTheirCategory)
{
    Use({5, 1, 4, 2, 3, 9}, {"b", "a", "b", "a", "", "a"});
    EXPECT_EQ(engine->GetCellCount(), 2);
    CRanks a;
    engine->DoToEachPercentileInCell(0, a);
    // Cell 0 is "a" although "b" comes first in the data. The value 3 of case 4 is in neither
    // cell, as the full walk below confirms.
    EXPECT_EQ(a.values, (std::vector<double>{1, 2, 9}));
    EXPECT_EQ(a.cases, (std::vector<int32_t>{1, 3, 5}));
    // The percentile of rank i, counted from 0, is 100 * (i + 0.5) / n; with n = 3 that is 100/6,
    // 50 and 500/6, so it never reaches 0 or 100.
    EXPECT_DOUBLE_EQ(a.scores[0], 100.0 / 6);
    EXPECT_DOUBLE_EQ(a.scores[1], 50.0);
    EXPECT_DOUBLE_EQ(a.scores[2], 500.0 / 6);
    EXPECT_EQ(engine->GetPercentile(1, 0.5), 4.5);

    vl_SUnivariateStats stats;
    // The preset range shows that GetCellStats leaves it alone: the minimum is still -1
    // afterwards, though the smallest value is 1. The mean is 12 / 3 = 4, so the squared
    // deviations are 9 + 4 + 25 = 38.
    stats.SetRange(-1, -1);
    engine->GetCellStats(0, stats);
    EXPECT_EQ(stats.mCount, 3);
    EXPECT_EQ(stats.mSum, 12);
    EXPECT_DOUBLE_EQ(stats.mSumSquaredDeviations, 38);
    EXPECT_EQ(stats.mMinimum, -1);

    // Every value in order, cell by cell; the cells follow a changed value.
    CRanks all;
    engine->DoToEachPercentile(all);
    EXPECT_EQ(all.values, (std::vector<double>{1, 2, 9, 4, 5}));
    // Case 0 drops from 5 to 0, so cell 1 now holds 0 and 4, and its largest value is 4.
    source->SetNumber(0, source->x, 0);
    EXPECT_EQ(engine->GetPercentile(1, 1.0), 4);
}

TEST_F(VlPercentAnalysisEngine, OneCellWhenThePrimaryEngineHasNoCategories)
{
    Use({3, 1, 2});
    EXPECT_EQ(engine->GetCellCount(), 1);
    EXPECT_EQ(engine->GetPercentile(0, 0.5), 2);
}

TEST_F(VlPercentAnalysisEngine, ValuesAroundAGivenValue)
{
    Use({3, 1, 2});
    // Both searches include the given value itself, and answer NaN when no value lies on the asked
    // side.
    EXPECT_EQ(engine->GetValueAtOrAbove(0, 2.5), 3);
    EXPECT_EQ(engine->GetValueAtOrBelow(0, 2.5), 2);
    EXPECT_EQ(engine->GetValueAtOrAbove(0, 2), 2);
    EXPECT_EQ(engine->GetValueAtOrBelow(0, 2), 2);
    EXPECT_TRUE(std::isnan(engine->GetValueAtOrAbove(0, 4)));
    EXPECT_TRUE(std::isnan(engine->GetValueAtOrBelow(0, 0.5)));

    struct CAbove : vl_UAnalysis::CTestEachValueFunc {
        bool operator()(double x, int32_t, int32_t, int32_t, bool) override { return x > 1; }
    } above;
    // The result is a case index, not a rank: the first value above 1 is 2, at rank 1 but in case
    // 2. Outside 1 to 2 only the value 3 of case 0 is left, and 0 to 5 leaves nothing to test.
    EXPECT_EQ(engine->FindValueInCell(0, above), 2);
    EXPECT_EQ(engine->FindValueOutsideRange(0, 1, 2, above), 0);
    EXPECT_EQ(engine->FindValueOutsideRange(0, 0, 5, above), -1);
}

// Normal scores: qnorm(c(1, 3, 5) / 6) in R is -0.9674216, 0, 0.9674216.
TEST_F(VlPercentAnalysisEngine, NormalScores)
{
    Use({30, 10, 20});
    CRanks scores;
    engine->DoToEachNormalScore(scores);
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(scores.scores.size(), 3u);
    EXPECT_NEAR(scores.scores[0], -0.9674216, 1e-7);
    EXPECT_NEAR(scores.scores[1], 0.0, 1e-12);
    EXPECT_NEAR(scores.scores[2], 0.9674216, 1e-7);
    double lowest, highest;
    engine->GetNormalScoreRange(0, lowest, highest);
    EXPECT_EQ(lowest, scores.scores[0]);
    EXPECT_EQ(highest, scores.scores[2]);

    struct CScoreAbove : vl_UAnalysis::CTestEachPairedValueFunc {
        bool operator()(double, double score, int32_t, int32_t, bool) override { return score > 0.5; }
    } positive;
    // Only the value 30 scores above 0.5, and it is case 0. For percentiles above 40 the first
    // match is the middle rank at 50, the value 20 of case 2.
    EXPECT_EQ(engine->FindNormalScoreInCell(0, positive), 0);
    EXPECT_EQ(engine->FindNormalScore(positive), 0);
    struct CPercentileAbove : vl_UAnalysis::CTestEachPairedValueFunc {
        bool operator()(double, double percentile, int32_t, int32_t, bool) override { return percentile > 40; }
    } aboveForty;
    EXPECT_EQ(engine->FindPercentile(aboveForty), 2);

    Use({kNA});
    engine->GetNormalScoreRange(0, lowest, highest);
    EXPECT_TRUE(std::isnan(lowest));
    EXPECT_TRUE(std::isnan(highest));
    EXPECT_EQ(engine->FindPercentile(aboveForty), -1);
}

TEST_F(VlPercentAnalysisEngine, SelectingAndTogglingByRange)
{
    Use({2, 3, 4, 9});
    // Only the value 3 is selected, so 2 to 4 finds it and 3.5 to 9 doesn't. Toggling 2 to 4 then
    // flips three values: 2 and 4 become selected, 3 doesn't.
    source->SelectCases(1, true, 1);
    EXPECT_TRUE(engine->IsAnySelectedValueInRange(0, 2, 4));
    EXPECT_FALSE(engine->IsAnySelectedValueInRange(0, 3.5, 9));
    engine->ToggleValuesInRange(0, 2, 4);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, true, false}));

    // Only the unselected values of the range end up selected; the rest is deselected.
    source->SelectCases(3, true, 1);
    // Before this call 2, 4 and 9 are selected. The range holds 2 and 3, of which only 3 was
    // unselected, so it alone remains.
    engine->SelectValuesInRange(0, 2, 3.5);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false}));
    source->SelectCases(0, true, 4);
    // With everything selected the range has no unselected value, so the call clears the whole
    // selection.
    engine->SelectValuesInRange(0, 0, 10);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(VlPercentAnalysisEngine, InactiveGivesMissingAndNothing)
{
    Use({1, 2});
    // Without a data node the queries must still be callable: lookups give NaN, walks visit
    // nothing and range tests are false.
    engine->SetCaseDataNode(nullptr);
    EXPECT_TRUE(std::isnan(engine->GetPercentile(0, 0.5)));
    EXPECT_TRUE(std::isnan(engine->GetValueAtOrAbove(0, 0)));
    CRanks ranks;
    engine->DoToEachPercentile(ranks);
    EXPECT_TRUE(ranks.values.empty());
    EXPECT_FALSE(engine->IsAnySelectedValueInRange(0, 0, 5));
}

TEST_F(VlPercentAnalysisEngine, StreamsFourLayers)
{
    Use({1});
    // The 'anpc' layer has length 0000; a field added to it would change these bytes.
    EXPECT_EQ(qel_WrittenBytes(*engine),
              qel_HexBytes("0000 0004 'anen' 0002 'Acel' 0004 'anuv' 0000 'anpc' 0000  00 00  00000001"));
}

// After one value changes the cell is put in order again from its previous order; every
// edit of every case must give what sorting from scratch gives: ascending values, equal
// values in case order. The plain model sorts (value, case) pairs.
TEST_F(VlPercentAnalysisEngine, OrderAfterEachEditMatchesAFreshSort)
{
    const std::vector<double> start = {5, 1, 4, 2, 3, 3, 9};
    // The edits cover both ends (-1 and 10), a gap (4.5) and ties with existing values (1, 3, 9).
    // Moving case 0 to 3 must put it before cases 4 and 5, which already hold 3, while case 6
    // moved to 3 must come after them.
    const double edits[] = {-1, 1, 3, 4.5, 9, 10};
    for (size_t edited = 0; edited < start.size(); ++edited) {
        for (double value : edits) {
            SCOPED_TRACE("case " + std::to_string(edited) + " to " + std::to_string(value));
            Use(start);
            CRanks before;
            engine->DoToEachPercentile(before); // the first order, sorted from scratch
            std::vector<double> values = start;
            values[edited] = value;
            source->SetNumber(static_cast<int32_t>(edited), source->x, value);
            source->BroadcastCaseDataChange(kNotifyCaseValuesChanged, static_cast<int32_t>(edited), 1);
            std::vector<std::pair<double, int32_t>> model;
            for (size_t i = 0; i < values.size(); ++i)
                model.emplace_back(values[i], static_cast<int32_t>(i));
            // Pairs compare by value first and by case index second, which is exactly the tie rule
            // expected of the engine.
            std::sort(model.begin(), model.end());
            CRanks after;
            engine->DoToEachPercentile(after);
            ASSERT_EQ(after.cases.size(), model.size());
            for (size_t k = 0; k < model.size(); ++k) {
                EXPECT_EQ(after.values[k], model[k].first) << "rank " << k;
                EXPECT_EQ(after.cases[k], model[k].second) << "rank " << k;
            }
        }
    }
}
