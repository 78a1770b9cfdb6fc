/*
 * Checks the box plot's quartiles, whisker ends and outliers, and how selecting a part of the box
 * maps to selected cases. Use puts one list of values into cell 0 and an empty cell beside it,
 * then places both on the fixture's plot, so a test can change its data midway. The two functors
 * record the values the plot visits, and Selected turns the selection into a string of dots and
 * stars for comparison. The last test covers the stored form, the engine a read plot ends up with
 * and when a plot is ready.
 */
#include "vl_CBoxPlot.h"

#include "vl_CCaseDataNode.h"
#include "vl_CPercentAnalysisEngine.h"
#include "vl_GraphTestSupport.h"
#include "vl_PlotLayerTestSupport.h"
#include "vl_UAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kNA = std::numeric_limits<double>::quiet_NaN();

// The values the box plot hands to a functor.
class CValues : public vl_UAnalysis::CDoToEachValueFunc {
public:
    void operator()(double x, int32_t, int32_t, int32_t, bool) override { values.push_back(x); }
    std::vector<double> values;
};

// The same for a test, which stops at a given case.
class CTestValues : public vl_UAnalysis::CTestEachValueFunc {
public:
    // A true answer ends the visit, and the plot then returns that case's index; it returns -1
    // when no case stopped it.
    bool operator()(double x, int32_t, int32_t, int32_t caseIndex, bool) override
    {
        values.push_back(x);
        return caseIndex == stopAt;
    }
    std::vector<double> values;
    // -2 matches no case index, so by default the visit runs to the end.
    int32_t stopAt = -2;
};

class VlBoxPlot : public vl_CPlotTest {
protected:
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        plot.AttachAnalysisEngine();
    }
    // Cases with the values in cell "a", and one case without a value in cell "b".
    void Use(const std::vector<double>& values)
    {
        std::vector<double> x(values);
        std::vector<std::string> g(values.size(), "a");
        // The extra case makes cell 1 exist although it holds no value, which is what the "empty
        // cell" row below asks for. Being last, it leaves the indices of the given values
        // unchanged.
        x.push_back(kNA);
        g.push_back("b");
        cases = std::make_unique<vl_CPlotCases>(x, g);
        cases->Place(plot);
    }
    std::string Selected() const
    {
        std::string out;
        // Leaves out the extra case that Use appends, so the string has one mark per given value.
        for (int32_t i = 0; i < cases->source.GetCaseCount() - 1; ++i)
            out += cases->source.IsSelected(i) ? '*' : '.';
        return out;
    }
    static void ExpectSame(double actual, double expected)
    {
        // NaN compares unequal even to itself, so an expected NaN needs a check of its own.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(actual)) << actual;
        else
            EXPECT_DOUBLE_EQ(actual, expected);
    }

    vl_CBoxPlot plot{nullptr, nullptr, nullptr};
    std::unique_ptr<vl_CPlotCases> cases;
};

TEST_F(VlBoxPlot, QuartilesWhiskersAndOutliers)
{
    // Quartiles by R: quantile(x, c(.25, .5, .75), type = 2). Covers: an outlier with no
    // upper whisker left, a cell of one value, an empty cell, values without outliers, a
    // lower whisker with an outlier above.
    struct SRow {
        const char* name;
        std::vector<double> values;
        int32_t cell;
        double q1, median, q3, lower, upper;
        std::vector<double> outliers;
        std::vector<double> beyond;
    };
    // The fences lie 1.5 times the quartile distance outside the quartiles. For 1, 2, 3, 4, 100
    // the quartiles are 2 and 4, so the fences are -1 and 7 and 100 is an outlier. The largest
    // value inside is 4, which is Q3 itself, so no upper whisker is left and its end is NaN.
    const SRow rows[] = {
        {"outlier above", {1, 2, 3, 4, 100}, 0, 2, 3, 4, 1, kNA, {100}, {100}},
        {"one value", {5}, 0, 5, 5, 5, kNA, kNA, {}, {}},
        {"empty cell", {1, 2}, 1, kNA, kNA, kNA, kNA, kNA, {}, {}},
        {"1 to 10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 3, 5.5, 8, 1, 10, {}, {}},
        // quantile(c(2,4,4,5,7,9,30), c(.25,.5,.75), type = 2): 4 5 9; fences -3.5, 16.5.
        {"unsorted with ties", {9, 4, 30, 2, 5, 4, 7}, 0, 4, 5, 9, 2, kNA, {30}, {30}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Use(row.values);
        ExpectSame(plot.GetQuantile(row.cell, 0.25), row.q1);
        ExpectSame(plot.GetQuantile(row.cell, 0.5), row.median);
        ExpectSame(plot.GetQuantile(row.cell, 0.75), row.q3);
        ExpectSame(plot.GetLowerWhiskerEnd(row.cell), row.lower);
        ExpectSame(plot.GetUpperWhiskerEnd(row.cell), row.upper);
        CValues outliers;
        plot.DoToEachOutlier(row.cell, outliers);
        EXPECT_EQ(outliers.values, row.outliers);
        CTestValues beyond;
        EXPECT_EQ(plot.DoToEachValueBeyondWhiskers(row.cell, beyond), -1);
        EXPECT_EQ(beyond.values, row.beyond);
    }
    // The visit beyond the whiskers stops at the first true answer.
    Use({-50, 1, 2, 3, 4, 100});
    CTestValues stopping;
    // Case 0 holds -50. The quartiles are 1 and 4, so the fences are -3.5 and 8.5 and both -50 and
    // 100 lie beyond; 100 is not recorded because the visit has ended by then.
    stopping.stopAt = 0;
    EXPECT_EQ(plot.DoToEachValueBeyondWhiskers(0, stopping), 0);
    EXPECT_EQ(stopping.values, (std::vector<double>{-50}));
}

TEST_F(VlBoxPlot, ValuesOnSharedBoundariesCountForNeitherPart)
{
    // Q1 = 2 (case 1), median = 3 (case 2), Q3 = 4 (case 3); whiskers end at 1 and 5.
    Use({1, 2, 3, 4, 5});
    struct SRow {
        const char* name;
        int32_t selectedCase;
        bool parts[4]; // second quartile, third quartile, lower whisker, upper whisker
    };
    const SRow rows[] = {
        {"median", 2, {false, false, false, false}},
        {"first quartile", 1, {false, false, false, false}},
        {"lower whisker end", 0, {false, false, true, false}},
        {"upper whisker end", 4, {false, false, false, true}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        cases->source.ClearSelection();
        cases->source.SelectCases(row.selectedCase, true, 1);
        // The part numbers 1 to 4 follow the order of the parts array, hence the index part - 1.
        // Points are numbered apart and name a case instead of -1.
        for (int32_t part = 1; part <= 4; ++part)
            EXPECT_EQ(plot.IsPartSelected(0, part, -1), row.parts[part - 1]) << "part " << part;
        EXPECT_TRUE(plot.IsPartSelected(0, vl_CBoxPlot::kPoint, row.selectedCase));
        EXPECT_FALSE(plot.IsPartSelected(0, vl_CBoxPlot::kPoint, (row.selectedCase + 1) % 5));
    }
}

TEST_F(VlBoxPlot, SelectingAndTogglingParts)
{
    // Q1 = 2, median = 3, Q3 = 4: the second quartile holds 2, 2.5 and 3.
    Use({1, 2, 2.5, 3, 3.5, 4, 5});
    cases->source.SelectCases(3, true, 1);
    // Case 3 (value 3) is selected beforehand. Of the part's cases 1, 2 and 3, only case 2 (2.5)
    // lies strictly inside and flips; cases 1 and 3 sit on the ends and become or stay selected.
    plot.TogglePartSelection(0, vl_CBoxPlot::kSecondQuartile, -1);
    EXPECT_EQ(Selected(), ".***...") << "inside flipped, ends selected";
    plot.TogglePartSelection(0, vl_CBoxPlot::kSecondQuartile, -1);
    EXPECT_EQ(Selected(), ".*.*...") << "the inside is back; the ends stay";

    // The selection becomes the part's cases that were not selected before.
    cases->source.ClearSelection();
    cases->source.SelectCases(0, true, 1);
    cases->source.SelectCases(4, true, 1);
    // The third quartile holds cases 3, 4 and 5. Case 4 was selected already and drops out, case 0
    // lies outside the part and drops out too, which leaves 3 and 5.
    plot.SelectPart(0, vl_CBoxPlot::kThirdQuartile, -1);
    EXPECT_EQ(Selected(), "...*.*.");

    cases->source.ClearSelection();
    plot.SelectPart(0, vl_CBoxPlot::kPoint, 6);
    EXPECT_EQ(Selected(), "......*") << "exactly the case";
    plot.TogglePartSelection(0, vl_CBoxPlot::kPoint, 6);
    EXPECT_EQ(Selected(), ".......");
}

TEST_F(VlBoxPlot, EmptyLayerEngineAndReadiness)
{
    EXPECT_EQ(plot.GetAnalysisEngine()->GetClassID(), qel_FourChar("anpc"));
    EXPECT_EQ(plot.GetCompanionPlotKind(), qel_FourChar("plds"));
    const qel_Bytes bytes = qel_WrittenBytes(plot);
    const qel_Bytes table = qel_HexBytes("0000 0003 'Ptop'");
    ASSERT_TRUE(std::equal(table.begin(), table.end(), bytes.begin()));
    EXPECT_EQ(vl_FindLayer(bytes, "plbx").length, 0u);
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CBoxPlot read(nullptr, nullptr, nullptr);
        EXPECT_EQ(qel_ReadObject(read, bytes, variant), static_cast<int32_t>(bytes.size()));
        ASSERT_NE(read.GetAnalysisEngine(), nullptr);
        // The new plot had no AttachAnalysisEngine call, so reading has to leave it with a percent
        // engine.
        EXPECT_EQ(read.GetAnalysisEngine()->GetClassID(), qel_FourChar("anpc"));
    }

    vl_CPlotCases none({1}, {"a"});
    plot.GetAnalysisEngine()->SetCategoryEngine(1, &none.groups);
    plot.GetAnalysisEngine()->SetCaseDataNode(&none.source);
    // A category engine and a case source are not enough: the plot becomes ready once Place has
    // given it an attribute as well.
    EXPECT_FALSE(plot.IsReady()) << "no attribute";
    none.Place(plot);
    EXPECT_TRUE(plot.IsReady());
}

} // namespace
