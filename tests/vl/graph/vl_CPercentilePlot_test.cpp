/*
 * Tests two plots that set each value against its rank within its cell, one as a percentage and
 * the other as a normal score. Function objects visit or search the points, and further tests
 * cover the position axis, the labels and the stream. Each cell also has a quantile line given by
 * the mean and standard deviation of its values. The last test follows these lines into an
 * expression list, where the plot makes one expression per cell, attaches those already there and
 * passes on its changes.
 */
#include "vl_CPercentilePlot.h"

#include "vl_CAttributePlacement.h"
#include "vl_CCellAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CExpressionList.h"
#include "vl_CPercentAnalysisEngine.h"
#include "vl_CQuantileLineExpression.h"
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

// Stands for a missing value, which takes no rank and does not count towards the size of its cell.
constexpr double kNA = std::numeric_limits<double>::quiet_NaN();

// What the point visits hand over: "value@position/cell/case".
class CPoints : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    void operator()(double x, double y, int32_t cell, int32_t, int32_t caseIndex, bool) override
    {
        values.push_back(x);
        positions.push_back(y);
        cells.push_back(cell);
        caseIndices.push_back(caseIndex);
    }
    // The vectors run in parallel in the order of the visits, so one index gives the same point in
    // each.
    std::vector<double> values, positions;
    std::vector<int32_t> cells, caseIndices;
};

// Search condition on the position alone, met strictly above the limit. The search itself returns
// the index of the case, or -1 if no point meets it.
class CFirstAbove : public vl_UAnalysis::CTestEachPairedValueFunc {
public:
    explicit CFirstAbove(double limit) : mLimit(limit) {}
    bool operator()(double, double y, int32_t, int32_t, bool) override { return y > mLimit; }

private:
    double mLimit;
};

class VlPercentilePlot : public vl_CPlotTest {
protected:
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        percentile.AttachAnalysisEngine();
        quantile.AttachAnalysisEngine();
    }
    static double Low(vl_CPlot& plot, int32_t role)
    {
        // A 7 comes back when the plot leaves the range alone, which the check of role 2 on the
        // quantile plot relies on.
        double low = 7, high = 7;
        plot.GetValueRange(role, low, high);
        return low;
    }
    static double High(vl_CPlot& plot, int32_t role)
    {
        double low = 7, high = 7;
        plot.GetValueRange(role, low, high);
        return high;
    }

    vl_CPercentilePlot percentile{nullptr, nullptr, nullptr};
    vl_CNormalQuantilePlot quantile{nullptr, nullptr, nullptr};
};

TEST_F(VlPercentilePlot, PositionsAreRanksWithinTheCell)
{
    // Two equal values take consecutive ranks; cell b holds one value.
    vl_CPlotCases cases({3, 1, 2, 2, 10, kNA}, {"a", "a", "a", "a", "b", "b"});
    cases.Place(percentile);
    cases.Place(quantile);
    CPoints points;
    percentile.DoToEachPercentilePoint(points);
    EXPECT_EQ(points.values, (std::vector<double>{1, 2, 2, 3, 10}));
    // Each position is 100 * (rank - 0.5) / n. Cell a has n = 4, so rank 1 gives 12.5 and rank 4
    // gives 87.5. Cell b has n = 1 without its NaN and gives 50; had the NaN counted, the 10 would
    // sit at 25.
    EXPECT_EQ(points.positions, (std::vector<double>{12.5, 37.5, 62.5, 87.5, 50}));
    EXPECT_EQ(points.cells, (std::vector<int32_t>{0, 0, 0, 0, 1}));
    // Visits go by cell and then by rising value, so the first point is the 1 of case 1 and the
    // last is the 10 of case 4.
    EXPECT_EQ(points.caseIndices.front(), 1);
    EXPECT_EQ(points.caseIndices.back(), 4);

    // qnorm(c(0.125, 0.375, 0.625, 0.875)) in R; a single value sits at 0.
    const double scores[] = {-1.1503493803760083, -0.31863936396437515, 0.31863936396437515, 1.1503493803760083, 0};
    CPoints normal;
    quantile.DoToEachQuantilePoint(normal);
    // Stops the test on a wrong count, since the loop below indexes five positions.
    ASSERT_EQ(normal.positions.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(normal.positions[i], scores[i], 1e-12) << i;

    CFirstAbove above(60);
    // The search follows rising values and not case order: case 0 at 87.5 is above 60 too, but
    // case 3 at 62.5 is reached first.
    EXPECT_EQ(percentile.FindPercentilePoint(above), 3) << "the second 2 at 62.5";
    CFirstAbove none(100);
    // Half a rank is taken off, so even the largest value of a cell stays below 100 and nothing is
    // found.
    EXPECT_EQ(percentile.FindPercentilePoint(none), -1);
    // The scores of cell a are about -1.15, -0.32, 0.32 and 1.15, and cell b sits at 0, so just
    // one point exceeds 0.5.
    CFirstAbove positive(0.5);
    EXPECT_EQ(quantile.FindQuantilePoint(positive), 0) << "the 3 at 1.15";
}

TEST_F(VlPercentilePlot, RangesOfThePositionAxis)
{
    // Covers: the percentile axis whatever the data; the normal quantile axis for one cell
    // of four (R: qnorm(0.875)), one of a single value, two cells of different sizes, and
    // no values at all.
    const double q875 = 1.1503493803760083;
    // The larger cell sets the range: the top rank of six gives 5.5 / 6 = 0.917, further out than
    // the 3.5 / 4 = 0.875 of a cell of four.
    const double q5of6 = 1.3829941271006392; // qnorm(5.5 / 6)
    struct SRow {
        const char* name;
        std::vector<double> x;
        std::vector<std::string> g;
        double low, high;
    };
    // A single value has the score 0, which would leave the axis without width, so the range is -1
    // to 1, the same as with no values.
    const SRow rows[] = {
        {"four values", {4, 1, 3, 2}, {"a", "a", "a", "a"}, -q875, q875},
        {"one value", {5}, {"a"}, -1, 1},
        {"two cells", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {"a", "a", "a", "a", "b", "b", "b", "b", "b", "b"}, -q5of6, q5of6},
        {"no values", {kNA, kNA}, {"a", "a"}, -1, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CPlotCases cases(row.x, row.g);
        // New plots for each row, so no range can carry over from the cases of the row before.
        vl_CPercentilePlot byPercent(nullptr, nullptr, nullptr);
        vl_CNormalQuantilePlot byQuantile(nullptr, nullptr, nullptr);
        byPercent.AttachAnalysisEngine();
        byQuantile.AttachAnalysisEngine();
        cases.Place(byPercent);
        cases.Place(byQuantile);
        EXPECT_EQ(Low(byPercent, 1), 0);
        EXPECT_EQ(High(byPercent, 1), 100);
        EXPECT_EQ(High(byPercent, 2), 100) << "every role but the values";
        EXPECT_NEAR(Low(byQuantile, 1), row.low, 1e-12);
        EXPECT_NEAR(High(byQuantile, 1), row.high, 1e-12);
        EXPECT_EQ(Low(byQuantile, 2), 7) << "other roles untouched";
    }
    vl_CPlotCases cases({4, 1, 9}, {"a", "a", "b"});
    cases.Place(quantile);
    // Role 0 spans the values of both cells together, from the 1 in a to the 9 in b.
    EXPECT_EQ(Low(quantile, 0), 1);
    EXPECT_EQ(High(quantile, 0), 9);
}

TEST_F(VlPercentilePlot, QuantileLineFollowsTheCell)
{
    // mean and sd in R: x <- 1e9 + c(1, 2, 4); sprintf("%.17g", c(mean(x), sd(x))). Far
    // from 0, the one-pass sums would lose the spread.
    vl_CPlotCases cases({1e9 + 1, 1e9 + 2, 1e9 + 4, 7, 7, 9, 3}, {"a", "a", "a", "b", "b", "c", "b"});
    cases.Place(quantile);
    double mean = 0, sd = 0;
    quantile.GetQuantileLineParameters(0, mean, sd);
    EXPECT_DOUBLE_EQ(mean, 1000000002.3333334);
    // Squares near 1e18 are 128 apart as doubles, while the squared deviations here add up to
    // 4.67. The spread therefore has to come from deviations about the mean: sqrt(4.67 / 2) =
    // 1.5275.
    EXPECT_NEAR(sd, 1.5275252316519474, 1e-9);
    // Cell 1 is b with 7, 7 and the 3 of the last case. Its cases are not adjacent, so they must
    // be gathered by cell and not as one run.
    quantile.GetQuantileLineParameters(1, mean, sd);
    EXPECT_DOUBLE_EQ(mean, 17.0 / 3);
    EXPECT_NEAR(sd, 2.3094010767585029, 1e-12); // sd(c(7, 7, 3))
    quantile.GetQuantileLineParameters(2, mean, sd);
    EXPECT_EQ(mean, 9);
    // The divisor is n - 1, as the values for the other cells show, and with one value that is 0.
    EXPECT_TRUE(std::isnan(sd)) << "one value has no spread";
    // The cells run from 0 to 2. For an index beyond them the mean is set to NaN, so the 9 from
    // the call before does not linger.
    quantile.GetQuantileLineParameters(5, mean, sd);
    EXPECT_TRUE(std::isnan(mean)) << "no such cell";

    // Labels: the position axis names the cell's category; the value axis its attribute.
    vl_CCoordinateSpace space;
    std::unique_ptr<vl_CAxis> values = std::make_unique<vl_CCellLinearAxis>(0);
    std::unique_ptr<vl_CAxis> positions = std::make_unique<vl_CCellLinearAxis>(1);
    space.AdoptAxis(0, values);
    space.AdoptAxis(1, positions);
    quantile.SetCoordinateSpace(&space);
    const char* expected[] = {"Normal Quantile (a)", "Normal Quantile (b)", "Normal Quantile (c)"};
    for (int32_t cell = 0; cell < 3; ++cell) {
        qel_CString text;
        quantile.GetQuantileLineLabel(1, cell, text);
        EXPECT_EQ(std::string(text.c_str()), expected[cell]);
    }
    qel_CString text;
    quantile.GetQuantileLineLabel(0, 0, text);
    EXPECT_EQ(std::string(text.c_str()), "x");
}

TEST_F(VlPercentilePlot, LabelsAxesAndLayers)
{
    vl_CPlotCases cases({1, 2}, {"a", "b"});
    cases.Place(percentile);
    cases.Place(quantile);
    struct SRow {
        const char* name;
        vl_CPercentilePlot* plot;
        const char* position;
        const char* id;
    };
    const SRow rows[] = {
        {"percentile", &percentile, "Percentile", "plpr"},
        {"normal quantile", &quantile, "Normal Quantile", "plnq"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CString text;
        row.plot->GetAxisLabel(1, text);
        EXPECT_EQ(std::string(text.c_str()), row.position);
        vl_SStyledLabel styled;
        row.plot->GetAxisLabelExpression(1, styled);
        EXPECT_EQ(std::string(styled.GetPlainText().c_str()), row.position);
        row.plot->GetAxisLabel(0, text);
        EXPECT_EQ(std::string(text.c_str()), "x");
        EXPECT_EQ(row.plot->GetAnalysisEngine()->GetClassID(), qel_FourChar("anpc"));
        EXPECT_EQ(row.plot->GetCompanionPlotKind(), qel_FourChar("plds"));
        EXPECT_TRUE(row.plot->IsReady());
        qel_CString names;
        row.plot->GetRoleAttributeNames(0, names);
        EXPECT_EQ(std::string(names.c_str()), "x");

        vl_CCoordinateSpaceDescrip description;
        vl_CAttributePlacement placement;
        row.plot->DescribeCoordinateSpace(placement, description);
        EXPECT_EQ(description.GetKind(0), kAxisKindCellLinear);
        EXPECT_EQ(description.GetKind(1), kAxisKindCellLinear) << "the positions are numbers";

        const qel_Bytes bytes = qel_WrittenBytes(*row.plot);
        // The layer under the plot's own code has length 0, so neither class adds data of its own
        // to the stream.
        EXPECT_EQ(vl_FindLayer(bytes, row.id).length, 0u);
        // Create is static and belongs to one class, so the row's plot decides which factory makes
        // the object to read into.
        const std::unique_ptr<vl_CPlot> read =
            row.plot == &percentile ? vl_CPercentilePlot::Create(nullptr) : vl_CNormalQuantilePlot::Create(nullptr);
        EXPECT_EQ(qel_ReadObject(*read, bytes), static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(read->GetClassID(), vl_CNotificationRecorder::CodeOf(row.id));
        ASSERT_NE(read->GetAnalysisEngine(), nullptr);
        EXPECT_EQ(read->GetAnalysisEngine()->GetClassID(), qel_FourChar("anpc"));
    }
}

} // namespace

namespace {

// The plot keeps one quantile-line expression per cell; the expressions read their lines
// from it. mean and sd in R: mean(c(1, 2, 3)) = 2, sd(c(1, 2, 3)) = 1; mean(c(4, 8)) = 6,
// sd(c(4, 8)) = 2.8284271247461903.
TEST_F(VlPercentilePlot, QuantileLinesAreExpressionsOfTheGraph)
{
    // Declared before the plot that is given its address, so the list is still there when the plot
    // is destroyed.
    vl_CExpressionList expressions;
    vl_CNormalQuantilePlot plot(nullptr, nullptr, &expressions);
    plot.AttachAnalysisEngine();

    vl_CPlotCases cases({1, 2, 3, 4, 8}, {"a", "a", "a", "b", "b"});
    cases.Place(plot);
    // The expressions follow the cells of the placed cases, so this call comes after Place.
    plot.UpdateExpressions();
    ASSERT_EQ(expressions.GetCount(), 2);
    struct SRow {
        double mean, sd;
    };
    const SRow rows[] = {{2, 1}, {6, 2.8284271247461903}};
    for (int32_t cell = 0; cell < 2; ++cell) {
        SCOPED_TRACE(cell);
        auto* line = dynamic_cast<vl_CQuantileLineExpression*>(expressions.GetAt(cell));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetLineIndex(), cell);
        // The cast selects the base that GetSource returns, whose address may differ from that of
        // the plot itself.
        EXPECT_EQ(line->GetSource(), static_cast<vl_MQuantileLineSource*>(&plot));
        double mean = 0, sd = 0;
        line->GetLine(mean, sd);
        EXPECT_DOUBLE_EQ(mean, rows[cell].mean);
        EXPECT_NEAR(sd, rows[cell].sd, 1e-12);
    }

    // The next refresh re-attaches the same expressions; an expression read from a
    // stream (no source) is attached to the plot.
    expressions.Clear();
    // Without a source and with line index 1, it is in the state of an expression just read and
    // belongs to cell b.
    std::unique_ptr<vl_CExpression> stored = std::make_unique<vl_CQuantileLineExpression>(nullptr, 1);
    vl_CExpression* kept = stored.get();
    expressions.Add(stored);
    // The order matters: everything is marked unused, the plot then claims or makes its own
    // expressions, and what is still marked goes. The stored expression survives only through the
    // update in between.
    expressions.MarkAllUnused();
    plot.UpdateExpressions();
    expressions.RemoveUnused();
    ASSERT_EQ(expressions.GetCount(), 2);
    // Expressions are matched by line index and not by place in the list: the stored one for cell
    // 1 stays at position 0, and the one made for cell 0 comes after it.
    EXPECT_EQ(expressions.GetAt(0), kept);
    EXPECT_EQ(static_cast<vl_CQuantileLineExpression*>(kept)->GetSource(), static_cast<vl_MQuantileLineSource*>(&plot));
    auto* made = dynamic_cast<vl_CQuantileLineExpression*>(expressions.GetAt(1));
    ASSERT_NE(made, nullptr) << "made anew for cell 0";
    EXPECT_EQ(made->GetLineIndex(), 0);
    EXPECT_EQ(made->GetSource(), static_cast<vl_MQuantileLineSource*>(&plot));

    // A change of the plot's lines reaches the expressions.
    vl_CNotificationRecorder recorder(expressions.GetAt(1), {"PWch"});
    // The notice is raised on the plot while the recorder listens to the new expression, so the
    // entry shows that the refresh also linked the two for notifications.
    plot.Notify(kNotifyPlottedFormulasChanged);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PWch"}));
}

} // namespace
