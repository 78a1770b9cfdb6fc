/*
 * These tests pin down how a scatter plot stores itself, fits lines, carries movable lines, feeds
 * residual plots and manages display attributes. In most numeric tests, data goes from a test
 * source into the bivariate engine, UpdateExpressions makes the line expressions in the attached
 * list, and those expressions compute their values from the plot. Stream tests write a plot, often
 * overwrite its fixed-length last layer, and read the bytes into a second plot. An engine has to
 * be attached before attributes are set, and several tests detach their local sources, lists,
 * spaces or residual plots before these go out of scope, because the fixture's plot outlives them.
 */
#include "vl_CScatterPlot.h"

#include "qel_ObjectTestSupport.h"
#include "qel_Exceptions.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributePlacement.h"
#include "vl_CBreakdownPlot.h"
#include "vl_CLineScatterPlot.h"
#include "vl_CBivariateAE.h"
#include "vl_CExpressionList.h"
#include "vl_CFittedLineExpression.h"
#include "vl_CFormulaSet.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_GraphTestSupport.h"
#include "vl_UAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Cases with numbers x and y and a text g, a scatter plot over them with an expression
// list, and the nominal engine that splits them by g.
class VlScatterPlot : public vl_CPlotTest {
protected:
    // The engine is attached here because Engine() dereferences the plot's bivariate engine
    // without a null check.
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        plot.AttachAnalysisEngine();
    }
    // Loads the cases and connects them to the plot. Both ys and gs are indexed by case: ys must
    // be at least as long as xs, while a shorter gs leaves g empty in the remaining cases. It adds
    // y and g to the source, so it can run only once per test without duplicating them.
    void Fill(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<std::string>& gs = {})
    {
        source.AddAttribute(y, "y", 0);
        source.AddAttribute(g, "g", 0);
        source.InsertCases(0, static_cast<int32_t>(xs.size()), 0);
        for (size_t i = 0; i < xs.size(); ++i) {
            source.SetNumber(static_cast<int32_t>(i), source.x, xs[i]);
            source.SetNumber(static_cast<int32_t>(i), y, ys[i]);
            if (i < gs.size()) {
                vl_CDataElement value;
                value.SetString(gs[i]);
                source.SetValue(static_cast<int32_t>(i), g, value);
            }
        }
        // The first number in an entry is the place: 0 is the horizontal axis, 1 the vertical axis
        // and 2 the category split. The flag marks an attribute treated as categorical.
        std::vector<vl_CAnalysisEngine::SAttributeEntry> entries{{0, source.x, false}, {1, y, false}};
        if (!gs.empty()) {
            // Without group texts g exists in the source but is not plotted, so the plot has one
            // line of each fitted kind. With them, the category engine is set up and handed over
            // before SetAttributes names g at place 2.
            groups.SetAttribute(g);
            groups.SetCaseDataNode(&source);
            entries.push_back({2, g, true});
            Engine().SetCategoryEngine(2, &groups);
        }
        Engine().SetAttributes(entries);
        Engine().SetCaseDataNode(&source);
        plot.UpdateExpressions();
    }
    vl_CBivariateAE& Engine() { return *plot.GetBivariateEngine(); }
    // Finds the first expression of class T with the given line index. The class must be part of
    // the search because a least-squares and a median-median line share the same index. The list
    // keeps ownership, and nullptr means that no such line was made.
    template <class T>
    T* Expression(int32_t line)
    {
        for (const auto& expression : expressions) {
            auto* found = dynamic_cast<T*>(expression.get());
            if (found != nullptr && found->GetLineIndex() == line)
                return found;
        }
        return nullptr;
    }

    // The order of these members matters: plot takes the address of expressions and its engine is
    // given source and groups, so plot is declared last and is destroyed first.
    vl_CTestSource source;
    vl_CAttributeReference y, g;
    vl_CNominalAnalysisEngine groups{nullptr};
    vl_CExpressionList expressions;
    vl_CScatterPlot plot{nullptr, nullptr, &expressions};
};

// The 'plsc' layer of a plot without movable lines: the flags, a fresh line (slope 1,
// intercept 0, unlocked), requested residual 0 and -1, residual 0 and -1, needs
// placement, line index -2.
const char* const kFreshLayer = "00 00 00 00  3FF0000000000000 0000000000000000 00"
                                "  00000000 FFFFFFFF  00000000 FFFFFFFF  01  FFFFFFFE";

// Copies the last count bytes. The count must not exceed the size, or the start iterator would lie
// before the beginning.
qel_Bytes Tail(const qel_Bytes& bytes, size_t count)
{
    return qel_Bytes(bytes.end() - static_cast<long>(count), bytes.end());
}

TEST_F(VlScatterPlot, LayerIsFortyTwoBytesAfterAnEmptyCaseLayer)
{
    EXPECT_EQ(plot.GetAnalysisEngine()->GetClassID(), qel_FourChar("anbv"));
    const qel_Bytes bytes = qel_WrittenBytes(plot);
    // The stream opens with two zero bytes, a two-byte layer count of 4, and then a table of
    // six-byte entries, each a four-character name and a two-byte length.
    const qel_Bytes head = qel_HexBytes("0000 0004 'Ptop'");
    ASSERT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    // The comparison resumes at byte 10 because bytes 8 and 9 hold the length of 'Ptop', which is
    // not checked here.
    const qel_Bytes entries = qel_HexBytes("'MLPl' 0004 'Pcse' 0000 'plsc' 002A");
    EXPECT_TRUE(std::equal(entries.begin(), entries.end(), bytes.begin() + 10))
        << "no movable line, Pcse is empty, plsc 42 bytes";
    // With 'Pcse' empty, the four-byte body of 'MLPl' lies directly before the 42 bytes of 'plsc',
    // so the last 46 bytes cover both.
    EXPECT_EQ(Tail(bytes, 46), qel_HexBytes(std::string("00000000 ") + kFreshLayer)) << "line count 0";
}

TEST_F(VlScatterPlot, LayerReadsBackWithoutTheRequestedResidual)
{
    // The two toggles set the first and the fourth flag byte. The stored bytes below set the
    // first, second and third instead, so each flag is seen both on and off and a swapped pair
    // would show.
    plot.ToggleSquares();
    plot.ToggleMedianMedian();
    qel_Bytes bytes = qel_WrittenBytes(plot);
    EXPECT_EQ(Tail(bytes, 42), qel_HexBytes("01 00 00 01  3FF0000000000000 0000000000000000 00"
                                            "  00000000 FFFFFFFF  00000000 FFFFFFFF  01  FFFFFFFE"));
    // A stored document: a movable line of slope 2 and intercept -3, locked, placed;
    // requested residual 2 / 5 (never kept), residual of a least-squares line (kind 2),
    // id 7, line index 1.
    const qel_Bytes stored = qel_HexBytes("01 01 01 00  4000000000000000 C008000000000000 01"
                                          "  00000002 00000005  00000002 00000007  00  00000001");
    // The layer has a fixed length, so overwriting its bytes in place leaves the length table
    // valid. The count in 'MLPl' stays 0, which means the movable line can come only from 'plsc'.
    std::copy(stored.begin(), stored.end(), bytes.end() - 42);
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        // This plot gets no engine of its own before the read, so the later check on the engine
        // class also proves that reading supplies one.
        vl_CScatterPlot read(nullptr, nullptr, nullptr);
        qel_ReadObject(read, bytes, variant);
        EXPECT_TRUE(read.AreSquaresShown());
        EXPECT_TRUE(read.IsLeastSquaresShown());
        EXPECT_FALSE(read.IsMedianMedianShown());
        int32_t kind = 0, id = 0;
        read.GetResidualLine(kind, id);
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(id, 7);
        EXPECT_EQ(read.GetResidualLineIndex(), 1);
        EXPECT_EQ(read.GetAnalysisEngine()->GetClassID(), qel_FourChar("anbv"));
        // The movable line travels back unchanged; the requested residual does not.
        EXPECT_EQ(Tail(qel_WrittenBytes(read), 42),
                  qel_HexBytes("01 01 01 00  4000000000000000 C008000000000000 01"
                               "  00000000 FFFFFFFF  00000002 00000007  00  00000001"));
    }
}

TEST_F(VlScatterPlot, LayerWithoutALineForgetsTheStoredLineValues)
{
    qel_Bytes bytes = qel_WrittenBytes(plot);
    // Movable-line byte 0 with other line values: no line is made and a fresh one is
    // written.
    const qel_Bytes stored = qel_HexBytes("00 00 00 00  4000000000000000 C008000000000000 01"
                                          "  00000000 FFFFFFFF  00000000 FFFFFFFF  00  FFFFFFFE");
    // Only the movable-line flag decides whether the line values count. Here slope 2, intercept -3
    // and the lock are present in the bytes but the flag is 0, so the values must be dropped.
    std::copy(stored.begin(), stored.end(), bytes.end() - 42);
    vl_CScatterPlot read(nullptr, nullptr, nullptr);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(Tail(qel_WrittenBytes(read), 42), qel_HexBytes(kFreshLayer));
}

// Every cut of a plot's stream throws the framework's format or underflow error.
void ExpectEveryCutThrows(const qel_Bytes& whole)
{
    // The loop stops one byte short of the full length, since the whole stream is valid. Cut 0
    // checks the empty stream.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE("stream cut to " + std::to_string(cut) + " bytes");
        const qel_Bytes bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        // A new plot for each cut keeps state from a half-finished read out of the next attempt.
        vl_CScatterPlot read(nullptr, nullptr, nullptr);
        // Only the two framework errors set this flag. A read that ends quietly leaves it false,
        // and any other exception leaves the function and fails the test.
        bool thrown = false;
        try {
            qel_ReadObject(read, bytes);
        } catch (const qel_XFormatError&) {
            thrown = true;
        } catch (const qel_XUnderflowError&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown);
    }
}

TEST_F(VlScatterPlot, StreamCutAtAnyLengthThrowsTheFrameworkError)
{
    plot.ToggleLeastSquares();
    ExpectEveryCutThrows(qel_WrittenBytes(plot));
}

// Least-squares values of x = 1..8, y = 3 5 4 8 9 12 11 15, from R:
//   lm(y ~ x): intercept 0.92857142857143116, slope 1.65476190476190421,
//   summary(...)$r.squared 0.92840324828215848, sum(resid(...)^2) 8.869047619047624;
//   lm(y ~ x + 0): slope 1.8186274509803917; sum((y - mean(y))^2) 123.875.
// Tolerance 1e-12.
TEST_F(VlScatterPlot, LeastSquaresLineMatchesR)
{
    Fill({1, 2, 3, 4, 5, 6, 7, 8}, {3, 5, 4, 8, 9, 12, 11, 15});
    // Fill has already run UpdateExpressions, so the expression exists while the line is still
    // hidden. The same object then reports the line as shown after the toggle, without another
    // update.
    auto* line = Expression<vl_CLeastSquaresExpression>(0);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->IsShown());
    plot.ToggleLeastSquares();
    EXPECT_TRUE(line->IsShown());
    double slope = 0, intercept = 0;
    line->GetLine(slope, intercept);
    EXPECT_NEAR(slope, 1.65476190476190421, 1e-12);
    EXPECT_NEAR(intercept, 0.92857142857143116, 1e-12);
    EXPECT_NEAR(line->GetRSquared(), 0.92840324828215848, 1e-12);
    EXPECT_NEAR(line->GetSumOfSquares(), 8.869047619047624, 1e-12);
    // The sum is taken about the mean of y: the mean is 67 / 8 = 8.375 and the squares add up to
    // 685, so 685 - 8 * 8.375 * 8.375 = 123.875. R squared is then 1 - 8.869 / 123.875 = 0.928.
    EXPECT_NEAR(plot.GetTotalSumOfSquares(0), 123.875, 1e-12);
    EXPECT_EQ(line->GetLineCount(), 1);
    qel_CString xName, yName;
    line->GetAxisNames(xName, yName);
    EXPECT_EQ(std::string(xName.c_str()) + "/" + yName.c_str(), "x/y");

    vl_CPlotRecorder recorder(&plot);
    // Locking the intercept must send exactly one message, and the expression must give the new
    // line without UpdateExpressions being called.
    plot.ToggleInterceptLock();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PWvc"}));
    EXPECT_TRUE(line->IsInterceptLocked());
    line->GetLine(slope, intercept);
    // Through the origin the slope is the sum of x * y over the sum of x * x, here 371 / 204. The
    // intercept is compared exactly because the lock sets it to 0 and leaves no rounding.
    EXPECT_NEAR(slope, 1.8186274509803917, 1e-12);
    EXPECT_EQ(intercept, 0.0);
}

// Median-median lines of the first n cases of x = 1..9, y = 3 5 4 8 9 12 11 15 14,
// worked by hand from the group summary points (xL, yL), (xM, yM), (xR, yR).
TEST_F(VlScatterPlot, MedianMedianLineGroupsByThirds)
{
    struct SRow {
        const char* name;
        size_t n;
        double slope;
        double intercept;
    };
    const double nan = std::nan("");
    // When the count does not divide by three, one spare case goes to the middle group and two
    // spare cases go to the outer groups. The slope joins the outer summary points and the
    // intercept is the mean of y minus slope times the mean of x. For 8 pairs the slope is (12 -
    // 4) / (7 - 2) = 1.6 and the intercept is 24.5 / 3 - 1.6 * 4.5 = 2.9 / 3.
    const SRow rows[] = {
        {"2 pairs: no line", 2, nan, nan},
        {"3 pairs: groups 1 1 1, (1,3) (2,5) (3,4)", 3, 0.5, 3.0},
        {"4 pairs: groups 1 2 1, (1,3) (2.5,4.5) (4,8)", 4, 5.0 / 3, 1.0},
        {"5 pairs: groups 2 1 2, (1.5,4) (3,4) (4.5,8.5)", 5, 1.5, 1.0},
        {"7 pairs: groups 2 3 2, (1.5,4) (4,8) (6.5,11.5)", 7, 1.5, 5.5 / 3},
        {"8 pairs: groups 3 2 3, (2,4) (4.5,8.5) (7,12)", 8, 1.6, 2.9 / 3},
        {"9 pairs: groups 3 3 3, (2,4) (5,9) (8,14)", 9, 10.0 / 6, 2.0 / 3},
    };
    const std::vector<double> xs{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<double> ys{3, 5, 4, 8, 9, 12, 11, 15, 14};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row builds its own list, plot and cases, so no expression or case is left over from
        // the row before.
        vl_CExpressionList list;
        vl_CScatterPlot fresh(nullptr, nullptr, &list);
        fresh.AttachAnalysisEngine();
        vl_CTestSource cases;
        vl_CAttributeReference yRef;
        cases.AddAttribute(yRef, "y", 0);
        cases.InsertCases(0, static_cast<int32_t>(row.n), 0);
        // Entered from the last case to the first: the line sorts by x itself.
        for (size_t i = 0; i < row.n; ++i) {
            // Case 0 gets the largest x and the last case gets x = 1. Grouping by case order would
            // therefore put the wrong points into the outer groups.
            const size_t k = row.n - 1 - i;
            cases.SetNumber(static_cast<int32_t>(i), cases.x, xs[k]);
            cases.SetNumber(static_cast<int32_t>(i), yRef, ys[k]);
        }
        fresh.GetBivariateEngine()->SetAttributes({{0, cases.x, false}, {1, yRef, false}});
        fresh.GetBivariateEngine()->SetCaseDataNode(&cases);
        fresh.UpdateExpressions();
        // With no categories the list holds the least-squares line at index 0 and the
        // median-median line at index 1. The lookups below depend on that order.
        ASSERT_EQ(list.GetCount(), 2);
        const auto* line = dynamic_cast<vl_CMedianMedianExpression*>(list.GetAt(1));
        ASSERT_NE(line, nullptr);
        double slope = 0, intercept = 0;
        line->GetLine(slope, intercept);
        // NaN compares unequal to everything, itself included, so this row needs its own checks
        // and skips the tolerance checks below. Three groups need at least three pairs, but (1,3)
        // and (2,5) still give a least-squares slope of 2.
        if (std::isnan(row.slope)) {
            EXPECT_TRUE(std::isnan(slope));
            EXPECT_TRUE(std::isnan(intercept));
            const auto* ls = dynamic_cast<vl_CLeastSquaresExpression*>(list.GetAt(0));
            ls->GetLine(slope, intercept);
            EXPECT_DOUBLE_EQ(slope, 2.0) << "two pairs still have a least-squares line";
            continue;
        }
        EXPECT_NEAR(slope, row.slope, 1e-12);
        EXPECT_NEAR(intercept, row.intercept, 1e-12);
    }
}

// Split by g (a b a b ...): category a holds x 1 3 5 7, y 3 4 9 11; b holds x 2 4 6 8,
// y 5 8 12 15. From R, lm(y ~ x): a intercept 0.95, slope 1.45, r.squared
// 0.9396648044692737; b intercept 1.5, slope 1.7, r.squared 0.99655172413793103,
// sum(resid^2) 0.2. Tolerance 1e-12.
TEST_F(VlScatterPlot, EachCategoryHasItsOwnLines)
{
    Fill({1, 2, 3, 4, 5, 6, 7, 8}, {3, 5, 4, 8, 9, 12, 11, 15}, {"a", "b", "a", "b", "a", "b", "a", "b"});
    EXPECT_EQ(plot.GetLineCount(), 2);
    EXPECT_EQ(expressions.GetCount(), 4) << "a least-squares and a median-median line per category, though hidden";
    struct SRow {
        int32_t line;
        double slope, intercept, rSquared;
    };
    for (const SRow& row : {SRow{0, 1.45, 0.95, 0.9396648044692737}, SRow{1, 1.7, 1.5, 0.99655172413793103}}) {
        SCOPED_TRACE(row.line);
        int32_t h = 0, v = 0, category = 0, pair = 0;
        // A line index is split into a horizontal cell, a vertical cell, a category and a pair.
        // With one attribute on each axis the other three parts are 0, so the line index equals
        // the category index.
        plot.GetLineCells(row.line, h, v, category, pair);
        EXPECT_EQ(category, row.line);
        EXPECT_EQ(h + v + pair, 0);
        auto* line = Expression<vl_CLeastSquaresExpression>(row.line);
        ASSERT_NE(line, nullptr);
        double slope = 0, intercept = 0;
        line->GetLine(slope, intercept);
        // For category b the means are 5 and 10, the sum of cross products is 34 and the sum of
        // squares of x is 20, which gives slope 1.7 and intercept 10 - 1.7 * 5 = 1.5.
        EXPECT_NEAR(slope, row.slope, 1e-12);
        EXPECT_NEAR(intercept, row.intercept, 1e-12);
        EXPECT_NEAR(line->GetRSquared(), row.rSquared, 1e-12);
    }
    EXPECT_NEAR(Expression<vl_CLeastSquaresExpression>(1)->GetSumOfSquares(), 0.2, 1e-12);
    // A second update adds nothing.
    plot.UpdateExpressions();
    // The update matches existing expressions by class and line index, so repeating it must leave
    // two kinds times two categories.
    EXPECT_EQ(expressions.GetCount(), 4);
}

TEST_F(VlScatterPlot, SelectionEchoesThroughThePlot)
{
    Fill({1, 2, 3, 4, 5, 6}, {3, 5, 4, 8, 9, 12}, {"a", "b", "a", "b", "a", "b"});
    auto* ls0 = Expression<vl_CLeastSquaresExpression>(0);
    auto* mm1 = Expression<vl_CMedianMedianExpression>(1);
    ASSERT_NE(ls0, nullptr);
    ASSERT_NE(mm1, nullptr);
    // Selecting an expression has to reach two places: the plot's own state for that kind and
    // line, and the list's record of its selected expression.
    ls0->SetSelected(true);
    EXPECT_TRUE(plot.IsLeastSquaresLineSelected(0));
    EXPECT_EQ(expressions.GetSelected(), ls0);

    vl_CPlotRecorder recorder(&plot);
    // The new selection differs from the old one in both kind and line index. The old line must
    // still lose its selection in the list, in the expression and in the plot, since one line is
    // selected at a time across all of them.
    mm1->SetSelected(true);
    EXPECT_TRUE(plot.IsMedianMedianLineSelected(1));
    EXPECT_FALSE(plot.IsMedianMedianLineSelected(0));
    EXPECT_FALSE(plot.IsLeastSquaresLineSelected(0)) << "the list deselected the least-squares line";
    EXPECT_FALSE(ls0->IsSelected());
    EXPECT_EQ(expressions.GetSelected(), mm1);
    // Selecting on the plot reaches the expression; the same state again sends nothing.
    recorder.log.clear();
    plot.SetLeastSquaresLineSelected(1, true);
    EXPECT_TRUE(Expression<vl_CLeastSquaresExpression>(1)->IsSelected());
    EXPECT_EQ(expressions.GetSelected(), Expression<vl_CLeastSquaresExpression>(1));
    // The call that changed the selection may have logged messages. Clearing the log makes the
    // next check see only what the repeated call sends.
    recorder.log.clear();
    plot.SetLeastSquaresLineSelected(1, true);
    EXPECT_TRUE(recorder.log.empty());

    // The upkeep leaves every line deselected.
    plot.UpdateExpressions();
    for (int32_t line : {0, 1}) {
        EXPECT_FALSE(plot.IsLeastSquaresLineSelected(line));
        EXPECT_FALSE(plot.IsMedianMedianLineSelected(line));
    }
}

TEST_F(VlScatterPlot, ExpressionsReadBackWithoutSourceAndReattach)
{
    Fill({1, 2, 3}, {2, 4, 7});
    const qel_Bytes bytes = qel_WrittenBytes(expressions);
    // One least-squares ('LSEx') and one median-median ('MMEx') line of index 0: each an
    // empty own layer after 'FLEx' holding the index.
    vl_CExpressionList read;
    // The list is read on its own, with no plot behind it. The expressions keep their class and
    // line index but have no source, and asking for the line then gives NaN.
    qel_ReadObject(read, bytes);
    ASSERT_EQ(read.GetCount(), 2);
    auto* ls = dynamic_cast<vl_CLeastSquaresExpression*>(read.GetAt(0));
    auto* mm = dynamic_cast<vl_CMedianMedianExpression*>(read.GetAt(1));
    ASSERT_NE(ls, nullptr);
    ASSERT_NE(mm, nullptr);
    EXPECT_EQ(ls->GetSource(), nullptr);
    EXPECT_EQ(ls->GetLineIndex(), 0);
    EXPECT_EQ(mm->GetLineIndex(), 0);
    double slope = 0, intercept = 0;
    ls->GetLine(slope, intercept);
    EXPECT_TRUE(std::isnan(slope)) << "no source yet";
    EXPECT_EQ(ls->GetLineKind(), 2);
    EXPECT_EQ(mm->GetLineKind(), 3);
    EXPECT_EQ(ls->GetViewID(), qel_FourChar("LSRE"));
    EXPECT_EQ(mm->GetViewID(), qel_FourChar("MdME"));

    // A plot given the read list attaches them instead of making new ones.
    plot.SetExpressionList(&read);
    // Setting the list also attached its contents, with no separate call to UpdateExpressions. The
    // count stays 2 because the plot recognises the read expressions by kind and index.
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_EQ(ls->GetSource(), &plot);
    ls->GetLine(slope, intercept);
    // The means of x and y are 2 and 13 / 3. The cross products add up to 5 and the squares of x
    // to 2, so the slope is 2.5.
    EXPECT_DOUBLE_EQ(slope, 2.5);
    // The read list is local and is destroyed before the fixture's plot, so the plot is given its
    // own list again.
    plot.SetExpressionList(&expressions);
}

TEST_F(VlScatterPlot, FittedLineLayerHoldsTheIndex)
{
    vl_CLeastSquaresExpression line(nullptr, 3);
    const qel_Bytes bytes = qel_WrittenBytes(line);
    EXPECT_EQ(Tail(bytes, 4), qel_HexBytes("00000003"));
    // The line index is in the shared 'FLEx' layer, and the class's own layer is listed with
    // length 0. Both kinds of fitted line therefore have the same layout and differ in the name
    // alone.
    const qel_Bytes entries = qel_HexBytes("'FLEx' 0004 'LSEx' 0000");
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), entries.begin(), entries.end()), bytes.end());
    vl_CMedianMedianExpression read;
    // A default-made expression has index -1, so finding 3 after the read proves that the value
    // came from the stream.
    EXPECT_EQ(read.GetLineIndex(), -1);
    qel_Bytes asMedian = bytes;
    // The same index under the median-median class.
    const qel_Bytes ls = qel_HexBytes("'LSEx'");
    auto at = std::search(asMedian.begin(), asMedian.end(), ls.begin(), ls.end());
    ASSERT_NE(at, asMedian.end());
    const qel_Bytes mm = qel_HexBytes("'MMEx'");
    // Both names are four bytes long, so the replacement shifts nothing and every length in the
    // stream stays right.
    std::copy(mm.begin(), mm.end(), at);
    // This repeats the cutting check for an expression, since the shared helper reads scatter
    // plots only. Every proper prefix must throw one of the two framework errors.
    for (size_t cut = 0; cut < asMedian.size(); ++cut) {
        SCOPED_TRACE("stream cut to " + std::to_string(cut) + " bytes");
        vl_CMedianMedianExpression shortRead;
        const qel_Bytes part(asMedian.begin(), asMedian.begin() + static_cast<long>(cut));
        bool thrown = false;
        try {
            qel_ReadObject(shortRead, part);
        } catch (const qel_XFormatError&) {
            thrown = true;
        } catch (const qel_XUnderflowError&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown);
    }
    qel_ReadObject(read, asMedian);
    EXPECT_EQ(read.GetLineIndex(), 3);
}

TEST_F(VlScatterPlot, OnlyOneAxisHoldsSeveralAttributes)
{
    vl_CAttributeReference z;
    source.AddAttribute(z, "z", 0);
    Fill({1, 2, 3}, {2, 4, 7});
    vl_CCoordinateSpace space;
    vl_CCoordinateSpaceDescrip description;
    // CanAddAttributeOnAxis is asked with a coordinate space in place. Place 2, the category
    // split, is refused even while both axes have a single attribute.
    plot.SetCoordinateSpace(&space);
    EXPECT_TRUE(plot.CanAddAttributeOnAxis(0));
    EXPECT_TRUE(plot.CanAddAttributeOnAxis(1));
    EXPECT_FALSE(plot.CanAddAttributeOnAxis(2));
    // The arguments are the place, the attribute and its position there, so z becomes the second
    // attribute on the vertical axis.
    Engine().InsertAttribute(1, z, 1);
    EXPECT_FALSE(plot.CanAddAttributeOnAxis(0)) << "the vertical axis holds two";
    // The axis that already holds two accepts more, while the other one must stay at one.
    EXPECT_TRUE(plot.CanAddAttributeOnAxis(1));
    // Each attribute on the vertical axis makes a line of its own: one x with y and z gives two.
    EXPECT_EQ(plot.GetLineCount(), 2);
    // The space is local and would be gone before the plot, so the plot lets go of it here.
    plot.SetCoordinateSpace(nullptr);
}

TEST_F(VlScatterPlot, DroppingAttributesKeepsTheAxesConsistent)
{
    vl_CAttributeReference z, c;
    source.AddAttribute(z, "z", 0);
    source.AddAttribute(c, "c", 0);
    Fill({1, 2, 3}, {2, 4, 7});
    using P = vl_CAttributePlacement;
    // A row gives the place of the drop, whether it adds or replaces, and whether the attribute is
    // numeric. The rest is expected: the return value, then the number of named attributes on the
    // horizontal axis, the vertical axis and the legend.
    struct SRow {
        const char* name;
        int32_t place;
        int32_t add;
        bool numeric;
        bool answer;
        int32_t h, v, legend;
    };
    // Start from x, z on the horizontal axis and y on the vertical one.
    const SRow rows[] = {
        {"the same attribute again", P::kVertical, 0, true, false, 2, 1, 0},
        {"categorical on the legend keeps both axes", P::kLegend, 0, false, true, 2, 1, 1},
        {"numeric on the legend trims the axes", P::kLegend, 0, true, true, 1, 1, 1},
        {"a categorical add replaces", P::kHorizontal, 1, false, true, 1, 1, 0},
        {"a numeric add stacks", P::kHorizontal, 1, true, true, 3, 1, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The placement is rebuilt for every row because the call changes it. The last argument of
        // SetEntry puts z beside x instead of replacing it, which gives the starting counts of 2,
        // 1 and 0.
        P placement;
        placement.SetEntry(P::kHorizontal, source.x, true, false);
        placement.SetEntry(P::kHorizontal, z, true, true);
        placement.SetEntry(P::kVertical, y, true, false);
        // Only the refused row drops y onto the axis that already shows it. The other rows drop c,
        // which is not placed anywhere yet.
        const vl_CAttributeReference& dropped = row.place == P::kVertical && !row.answer ? y : c;
        // A refused drop returns false and leaves the counts as they were. In the fourth row the
        // request to add is overridden: a categorical attribute cannot be stacked, so c replaces
        // both x and z and the count falls from 2 to 1.
        EXPECT_EQ(plot.PlaceDroppedAttribute(row.place, row.add, row.numeric, dropped, placement), row.answer);
        EXPECT_EQ(placement.CountNamed(P::kHorizontal), row.h);
        EXPECT_EQ(placement.CountNamed(P::kVertical), row.v);
        EXPECT_EQ(placement.CountNamed(P::kLegend), row.legend);
    }
}

TEST_F(VlScatterPlot, TakesOverTheOldPlotsLinesAndLock)
{
    Fill({1, 2, 3}, {2, 4, 7});
    plot.ToggleLeastSquares();
    plot.ToggleSquares();
    plot.ToggleInterceptLock();
    vl_CScatterPlot next(nullptr, nullptr, nullptr);
    next.AttachAnalysisEngine();
    // The recorder starts after the engine is attached, so the log holds only what the takeover
    // sends.
    vl_CPlotRecorder recorder(&next);
    next.TakeOverFrom(plot);
    EXPECT_TRUE(next.IsLeastSquaresShown());
    EXPECT_TRUE(next.AreSquaresShown());
    EXPECT_FALSE(next.IsMedianMedianShown());
    EXPECT_TRUE(next.IsInterceptLocked());
    // Three settings change hands but two messages go out, so the count is not one for each
    // setting.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PWch", "PWch"}));
}

TEST_F(VlScatterPlot, MenuOffersTheLinesAndTheResidualPlot)
{
    vl_CMenuItems menu;
    plot.InstallMenuItems(menu);
    // The whole list is compared at once, which fixes the order, the separators and the number at
    // the end of each item. No attribute is plotted here, so the items do not depend on having
    // data.
    EXPECT_EQ(menu.items, (std::vector<std::string>{"Lock Graph Background to Axes 9475", "Add Movable Line 9452",
                                                    "Remove Movable Line 9473", "Least-Squares Line 9448",
                                                    "Median-Median Line 9453", "-",
                                                    "Show Squares 9449", "Make Residual Plot 9462",
                                                    "Lock Intercept At Zero 9460", "-", "Plot Value 9451",
                                                    "Plot Function 9461"}));
}

TEST_F(VlScatterPlot, ReadyWithTwoAttributesOrAFormula)
{
    // Fill is not called, so the plot has an engine but no attributes. A plotted function alone
    // then makes it ready.
    EXPECT_FALSE(plot.IsReady());
    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    int16_t index = 0;
    plot.AddFormula(index);
    EXPECT_TRUE(plot.IsReady());
    vl_CScatterPlot other(nullptr, nullptr, nullptr);
    other.AttachAnalysisEngine();
    vl_CTestSource cases({1, 2});
    other.GetBivariateEngine()->SetAttributes({{0, cases.x, false}});
    other.GetBivariateEngine()->SetCaseDataNode(&cases);
    EXPECT_FALSE(other.IsReady()) << "one attribute";
}

} // namespace

namespace {

// The layers of the line scatter and breakdown plots carry nothing of their own: each
// writes an empty layer after its base's and reads back as its kind.
// A movable line is drawn on the axes alone, as a formula is: a plot with one attribute
// and a line is ready.
TEST_F(VlScatterPlot, ReadyWithAMovableLine)
{
    vl_CTestSource cases({1, 2});
    Engine().SetAttributes({{0, cases.x, false}});
    Engine().SetCaseDataNode(&cases);
    EXPECT_FALSE(plot.IsReady());
    // One attribute is not enough to be ready, so the change to ready can come only from the
    // movable line. Removing the line must undo it.
    const int32_t id = plot.AddMovableLine();
    EXPECT_TRUE(plot.IsReady());
    plot.RemoveLine(id);
    EXPECT_FALSE(plot.IsReady());
    // The cases are local, so the engine lets go of them before they are destroyed.
    Engine().SetCaseDataNode(nullptr);
}

// A line added while the least-squares line is locked through the origin follows that
// lock, with no line there before it to take it from.
TEST_F(VlScatterPlot, NewLineFollowsTheLeastSquaresLock)
{
    plot.ToggleInterceptLock();
    ASSERT_TRUE(plot.IsInterceptLocked());
    const int32_t id = plot.AddMovableLine();
    EXPECT_TRUE(plot.FindLine(id)->IsInterceptLocked());
    // The lock works inside SetParams: the slope 3 is taken and the intercept 5 is dropped, so a
    // caller cannot move a locked line off the origin this way.
    plot.FindLine(id)->SetParams(3, 5);
    double slope = 0, intercept = 0;
    plot.FindLine(id)->GetParams(slope, intercept);
    EXPECT_EQ(slope, 3);
    EXPECT_EQ(intercept, 0) << "a locked line keeps its intercept at 0";
}

TEST_F(VlScatterPlot, LineScatterAndBreakdownWriteEmptyLayers)
{
    struct SRow {
        const char* name;
        std::unique_ptr<vl_CPlot> plot;
        const char* entry;
        qel_FourCC engine;
    };
    // The array owns the plots through unique_ptr, which cannot be copied, so the loop below takes
    // each row by reference.
    SRow rows[] = {
        {"line scatter", vl_CLineScatterPlot::Create(nullptr), "'plsc' 002A 'plls' 0000", qel_FourChar("anbv")},
        {"breakdown", vl_CBreakdownPlot::Create(nullptr), "'Ptop' 0000 'plbd' 0000", qel_FourChar("anbd")},
    };
    for (SRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.plot->AttachAnalysisEngine();
        const qel_Bytes bytes = qel_WrittenBytes(*row.plot);
        const qel_Bytes entry = qel_HexBytes(row.entry);
        // The first six bytes of each entry text are the name and length of the layer before, and
        // the search skips them. What has to be found is the plot's own name followed by a zero
        // length.
        const auto at = std::search(bytes.begin(), bytes.end(), entry.begin() + 6, entry.end());
        EXPECT_NE(at, bytes.end()) << "its own layer is listed, empty";
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        vl_CPlotArchiver::Write(stream, *row.plot);
        // The archiver writes to a sink whose bytes are copied into one contiguous buffer, because
        // the reading side takes a pointer and a length.
        const qel_Bytes archived(sink.GetBytes().begin(), sink.GetBytes().end());
        qel_CInterchangeDataSink source(archived.data(), static_cast<int32_t>(archived.size()));
        qel_CReadStream in(source, true);
        // No class is named here, so the archive itself has to say which plot to build. The checks
        // on the class and the engine show that the right kind came back.
        const std::unique_ptr<vl_CPlot> read = vl_CPlotArchiver::Read(in, nullptr);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetClassID(), row.plot->GetClassID());
        EXPECT_EQ(read->GetAnalysisEngine()->GetClassID(), row.engine);
        // Writing the read plot again must give the same bytes as the original, which also covers
        // the inherited layers.
        EXPECT_EQ(qel_WrittenBytes(*read), bytes);
        EXPECT_FALSE(read->IsReady()) << "no attributes";
    }
}

TEST_F(VlScatterPlot, LineScatterCountsItsSeries)
{
    vl_CLineScatterPlot lines(nullptr, nullptr, nullptr);
    lines.AttachAnalysisEngine();
    // With no attributes there are no pairs, yet the group count is 1: cases that are not split
    // form a single group.
    EXPECT_EQ(lines.GetPairCount(), 0);
    EXPECT_EQ(lines.GetGroupCount(), 1);
    source.AddAttribute(y, "y", 0);
    vl_CAttributeReference z;
    source.AddAttribute(z, "z", 0);
    source.AddAttribute(g, "g", 0);
    source.InsertCases(0, 3, 0);
    const char* names[] = {"p", "q", "r"};
    for (int32_t i = 0; i < 3; ++i) {
        vl_CDataElement value;
        value.SetString(names[i]);
        source.SetValue(i, g, value);
    }
    groups.SetAttribute(g);
    groups.SetCaseDataNode(&source);
    // Fill is not used because it would set up the fixture's plot with y alone. The category
    // engine is again handed over before the attributes that name g.
    lines.GetBivariateEngine()->SetCategoryEngine(2, &groups);
    lines.GetBivariateEngine()->SetAttributes({{0, source.x, false}, {1, y, false}, {1, z, false}, {2, g, true}});
    lines.GetBivariateEngine()->SetCaseDataNode(&source);
    // Two attributes on the vertical axis and three categories: six series.
    EXPECT_EQ(lines.GetPairCount(), 2);
    EXPECT_EQ(lines.GetGroupCount(), 3);
    EXPECT_EQ(lines.GetLineCount(), 6);
    qel_CString name;
    lines.GetResidualSourceName(0, name);
    EXPECT_EQ(std::string(name.c_str()), "Scatter Plot");
}

} // namespace

namespace {

TEST_F(VlScatterPlot, StoredMovableLineBecomesTheFirstLine)
{
    qel_Bytes bytes = qel_WrittenBytes(plot);
    // Present, slope 2, intercept -3, locked, already placed.
    const qel_Bytes stored = qel_HexBytes("00 00 01 00  4000000000000000 C008000000000000 01"
                                          "  00000000 FFFFFFFF  00000000 FFFFFFFF  00  FFFFFFFE");
    // The line count in 'MLPl' is still 0, so the line has to be taken from 'plsc'.
    std::copy(stored.begin(), stored.end(), bytes.end() - 42);
    vl_CExpressionList list;
    vl_CScatterPlot read(nullptr, nullptr, &list);
    qel_ReadObject(read, bytes);
    // The qualified name counts movable lines. The plot's own GetLineCount is a different number:
    // how many lines the attributes and categories give.
    ASSERT_EQ(read.vl_MMovableLineOwner::GetLineCount(), 1);
    const vl_CMovableLine* line = read.GetFirstLine();
    double slope = 0, intercept = 0;
    line->GetParams(slope, intercept);
    EXPECT_EQ(slope, 2);
    // The intercept stays -3 although the line is locked. Reading restores the stored values as
    // they are, while SetParams on a locked line would force 0.
    EXPECT_EQ(intercept, -3);
    EXPECT_TRUE(line->IsInterceptLocked());
    EXPECT_FALSE(line->NeedsPlacement());
    EXPECT_TRUE(read.HasAnyLine());
    read.UpdateExpressions();
    int32_t movable = 0;
    for (const auto& expression : list)
        movable += expression->GetLineKind() == kLineKindMovable ? 1 : 0;
    EXPECT_EQ(movable, 1) << "the line has its expression";
    // The lock goes to every line.
    read.ToggleInterceptLock();
    // The stored line was locked, so the toggle unlocks it. Slope and intercept must be untouched,
    // which the written bytes below confirm: only the lock byte differs from the stored layer.
    EXPECT_FALSE(read.GetFirstLine()->IsInterceptLocked());
    EXPECT_EQ(Tail(qel_WrittenBytes(read), 42),
              qel_HexBytes("00 00 01 00  4000000000000000 C008000000000000 00"
                           "  00000000 FFFFFFFF  00000000 FFFFFFFF  00  FFFFFFFE"));
}

TEST_F(VlScatterPlot, ResidualPlotOfAMovableLine)
{
    // y = 2x + 1 exactly: the residuals about the line y = 2x are all 1.
    Fill({0, 1, 2, 3}, {1, 3, 5, 7});
    const int32_t id = plot.AddMovableLine();
    plot.FindLine(id)->SetParams(2, 0);
    // The arguments are the slope and the intercept. Each of the four residuals about y = 2x is 1,
    // so their squares add up to 4.
    EXPECT_DOUBLE_EQ(plot.GetSumOfSquares(2, 0), 4);
    int32_t kind = 0, lineID = -1, index = 0;
    // The call picks the line for a new residual plot and returns its kind, id and line index.
    // Both fitted lines are hidden, so the movable line is chosen.
    plot.ChooseResidualLine(kind, lineID, index);
    EXPECT_EQ(kind, kResidualMovableLine);
    EXPECT_EQ(lineID, id);
    vl_CScatterPlot residual(nullptr, nullptr, nullptr);
    residual.AttachAnalysisEngine();
    plot.LinkResidualSource(&residual, static_cast<qel_FourCC>(kind), lineID, index);
    // The range starts inverted, with low at the largest double and high at its negative, so that
    // the first residual replaces both ends.
    double low = std::numeric_limits<double>::max(), high = -low;
    residual.GetValueRange(1, low, high);
    EXPECT_DOUBLE_EQ(low, 1);
    EXPECT_DOUBLE_EQ(high, 1);
    // The link is to the line's id. It holds while the line exists and becomes obsolete as soon as
    // the line is removed.
    EXPECT_FALSE(plot.IsResidualPlotObsolete());
    plot.RemoveLine(id);
    EXPECT_TRUE(plot.IsResidualPlotObsolete()) << "its line is gone";

    // Linking again after reading: a line id that no longer exists switches to the first
    // line, which is made when there is none.
    plot.LinkResidualSource(&residual, kResidualMovableLine, 99, -2);
    // The plot has no movable line at this point and id 99 was never given out. Linking must
    // therefore make a line and point the residual plot at its id.
    plot.LinkResidualPlot(&residual);
    ASSERT_EQ(plot.vl_MMovableLineOwner::GetLineCount(), 1);
    residual.GetResidualLine(kind, lineID);
    EXPECT_EQ(kind, kResidualMovableLine);
    EXPECT_EQ(lineID, plot.GetFirstLine()->GetID());
    EXPECT_EQ(residual.GetResidualLineIndex(), 0) << "an unset index becomes 0";
    plot.UnlinkResidualPlot();
    // Unlinking clears the link from the residual plot as well. It is local, so the tie must be
    // cut before it is destroyed.
    EXPECT_EQ(residual.GetSourcePlot(), nullptr);
    EXPECT_NE(residual.GetAnalysisEngine(), plot.GetAnalysisEngine()) << "it has an engine of its own again";
}

} // namespace

namespace {

// The plot gives its node the three display attributes, uses one the node already has,
// and on a node change removes only those it added: a user's "pointSize" stays.
TEST_F(VlScatterPlot, NodeChangeRemovesOnlyThePlotsOwnDisplayAttributes)
{
    Fill({1, 2, 3}, {2, 4, 6});
    vl_CTestSource other({5, 6});
    vl_CAttributeReference userSize;
    other.AddAttribute(userSize, "pointSize", 0);
    // Only case 1 gets a size. Case 0 stays empty and so shows the fallback size of 1.
    other.SetNumber(1, userSize, 4);

    plot.SetCaseDataNode(&other);
    EXPECT_EQ(vl_AttributeNamesOf(source), (std::vector<std::string>{"x", "y", "g"})) << "the old node's hidden ones went";
    // Only the two error-bar attributes are appended. The user's pointSize keeps its position and
    // no second one is made.
    EXPECT_EQ(vl_AttributeNamesOf(other),
              (std::vector<std::string>{"x", "pointSize", "xErrorBarLength", "yErrorBarLength"}));
    EXPECT_TRUE(plot.GetDisplayAttribute(vl_CScatterPlot::kPointSize) == userSize) << "the node's own is used";
    EXPECT_TRUE(plot.HasPointSizes());
    EXPECT_EQ(plot.GetPointSize(1), 4);
    EXPECT_EQ(plot.GetPointSize(0), 1) << "an empty size without a formula";
    // The error-bar attributes exist but hold no values, so their presence alone does not count as
    // having error bars.
    EXPECT_FALSE(plot.HasErrorBars());
    EXPECT_TRUE(std::isnan(plot.GetXErrorBar(0)));

    // Back to the first node: the user's attribute stays where it was.
    plot.SetCaseDataNode(&source);
    EXPECT_EQ(vl_AttributeNamesOf(other), (std::vector<std::string>{"x", "pointSize"}));
    EXPECT_EQ(vl_AttributeNamesOf(source),
              (std::vector<std::string>{"x", "y", "g", "xErrorBarLength", "yErrorBarLength", "pointSize"}));
    // One value in one case is enough for the plot to report error bars.
    source.SetNumber(2, plot.GetDisplayAttribute(vl_CScatterPlot::kYErrorBar), 0.5);
    EXPECT_TRUE(plot.HasErrorBars());
    EXPECT_EQ(plot.GetYErrorBar(2), 0.5);
    plot.SetCaseDataNode(nullptr);
    EXPECT_EQ(vl_AttributeNamesOf(source), (std::vector<std::string>{"x", "y", "g"}));
}

} // namespace

namespace {

struct SLineState {
    int32_t id;
    double slope;
    double intercept;
    bool locked;
    bool selected;
};

// Copies the state of the lines in the owner's order, so later changes to the plot do not alter
// the copy.
std::vector<SLineState> LinesOf(const vl_MMovableLineOwner& owner)
{
    std::vector<SLineState> lines;
    for (int32_t i = 0; i < owner.GetLineCount(); ++i) {
        const vl_CMovableLine* line = owner.GetLineAt(i);
        double slope = 0, intercept = 0;
        line->GetParams(slope, intercept);
        lines.push_back({line->GetID(), slope, intercept, line->IsInterceptLocked(), line->IsSelected()});
    }
    return lines;
}

void ExpectSameLines(const std::vector<SLineState>& actual, const std::vector<SLineState>& expected)
{
    // The sizes must match before the loop indexes both vectors. A failed assertion leaves only
    // this helper, not the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(actual[i].id, expected[i].id);
        // Exact comparison is right here, since lines are stored and taken over without
        // arithmetic.
        EXPECT_EQ(actual[i].slope, expected[i].slope);
        EXPECT_EQ(actual[i].intercept, expected[i].intercept);
        EXPECT_EQ(actual[i].locked, expected[i].locked);
        EXPECT_EQ(actual[i].selected, expected[i].selected);
    }
}

// Three lines with ids 0, 1 and 2, the middle one removed: ids 0 and 2, the second one
// selected, each with its own slope and intercept.
void GiveTwoLines(vl_CScatterPlot& plot)
{
    for (int i = 0; i < 3; ++i)
        plot.AddMovableLine();
    // Removing the middle line leaves a gap in the ids. A reader that numbered the lines again
    // from 0 would turn id 2 into 1 and be caught.
    plot.RemoveLine(1);
    plot.FindLine(0)->SetParams(2, -3);
    plot.FindLine(2)->SetParams(-0.5, 7);
    plot.FindLine(2)->SetSelected(true);
}

// The bytes of the plot as a build wrote them whose scatter plot kept its lines to
// itself: no 'MLPl' entry (the chain 'Ptop', 'Pcse', 'plsc'), only the first line in
// 'plsc'.
qel_Bytes WithoutLineLayer(const qel_Bytes& bytes)
{
    // Lengths are big-endian, with the high byte first: 00 2A is 42.
    const auto u16 = [&](size_t at) { return static_cast<size_t>(bytes[at] << 8 | bytes[at + 1]); };
    EXPECT_EQ(u16(2), 4u);
    EXPECT_EQ(qel_Bytes(bytes.begin() + 10, bytes.begin() + 14), qel_HexBytes("'MLPl'"));
    const size_t ptopLength = u16(8);
    const size_t lineLayerLength = u16(14);
    // The bodies start after four header bytes and four entries of six bytes, at offset 28.
    const size_t bodies = 4 + 4 * 6;
    qel_Bytes old(bytes.begin(), bytes.begin() + 10);
    // The count must drop from 4 to 3 together with the removed entry, or the reader would take
    // the first body bytes for a fourth entry.
    old[3] = 3;
    // The first insert starts at 16, behind the six-byte 'MLPl' entry, and runs through the body
    // of 'Ptop'. The second resumes behind the line layer's body. For a plot without lines, whose
    // line layer is four bytes, the result is ten bytes shorter.
    old.insert(old.end(), bytes.begin() + 16, bytes.begin() + static_cast<long>(bodies + ptopLength));
    old.insert(old.end(), bytes.begin() + static_cast<long>(bodies + ptopLength + lineLayerLength), bytes.end());
    return old;
}

} // namespace

TEST_F(VlScatterPlot, EveryMovableLineTravelsAndReadsBack)
{
    GiveTwoLines(plot);
    const qel_Bytes bytes = qel_WrittenBytes(plot);
    vl_CExpressionList list;
    vl_CScatterPlot read(nullptr, nullptr, &list);
    qel_ReadObject(read, bytes);
    // The selection is not stored.
    ExpectSameLines(LinesOf(read), {{0, 2, -3, false, false}, {2, -0.5, 7, false, false}});
    EXPECT_EQ(qel_WrittenBytes(read), bytes) << "written back byte for byte";
    // The gap left by the removed line is filled first. Ids 0, 1 and 2 are then in use, so the
    // next line gets 3.
    EXPECT_EQ(read.AddMovableLine(), 1) << "the first id not in use";
    EXPECT_EQ(read.AddMovableLine(), 3);
    // The first line rides in 'plsc' too: it is the same line, not one more.
    EXPECT_EQ(Tail(bytes, 42), qel_HexBytes("00 00 01 00  4000000000000000 C008000000000000 00"
                                            "  00000000 FFFFFFFF  00000000 FFFFFFFF  00  FFFFFFFE"));

    // A document of a build whose scatter plot stored its first line only.
    vl_CScatterPlot old(nullptr, nullptr, nullptr);
    // The older layout has room for one line, so the line with id 2 cannot come back and only the
    // first is expected.
    qel_ReadObject(old, WithoutLineLayer(bytes));
    ExpectSameLines(LinesOf(old), {{0, 2, -3, false, false}});
}

TEST_F(VlScatterPlot, LinesGetTheirExpressionsAndGoWithThem)
{
    plot.AddMovableLine();
    plot.AddMovableLine();
    // Counts the movable-line expressions in the shared list each time it is called, so it can be
    // used before and after a removal.
    const auto movableCount = [&] {
        int32_t count = 0;
        for (const auto& expression : expressions)
            count += expression->GetLineKind() == kLineKindMovable ? 1 : 0;
        return count;
    };
    EXPECT_EQ(movableCount(), 2) << "each line has its expression at once";
    // Removal acts on the selected line. With two lines and no selection there is nothing to say
    // which one is meant.
    EXPECT_FALSE(plot.CanRemoveMovableLine()) << "two lines, none selected";
    for (const auto& expression : expressions) {
        if (expression->GetLineKind() == kLineKindMovable) {
            // The selection is made on the expression and has to reach the plot, which is then
            // asked for the selected line.
            expression->SetSelected(true);
            break;
        }
    }
    ASSERT_TRUE(plot.CanRemoveMovableLine());
    // The id is read before the removal because the line it belongs to is gone afterwards.
    const int32_t selected = plot.GetSelectedMovableLineID();
    plot.RemoveMovableLine();
    EXPECT_EQ(movableCount(), 1);
    EXPECT_EQ(plot.vl_MMovableLineOwner::GetLineCount(), 1);
    EXPECT_FALSE(plot.HasLineWithID(selected));
    plot.UpdateExpressions();
    EXPECT_EQ(movableCount(), 1) << "the refresh makes no second expression";
}

// Switching between the plots that carry movable lines keeps every line with its id,
// parameters, lock and selection; lines added afterwards get ids no line has.
// The line layer of a plot with two lines, cut at every length, throws the framework's
// errors and never reads past what it holds.
TEST_F(VlScatterPlot, StreamWithLinesCutAtAnyLengthThrowsTheFrameworkError)
{
    // With two lines the line layer holds more than its four-byte count, so the cuts also fall
    // inside the data of a line.
    GiveTwoLines(plot);
    ExpectEveryCutThrows(qel_WrittenBytes(plot));
}

TEST_F(VlScatterPlot, PlotChangesKeepEveryMovableLine)
{
    GiveTwoLines(plot);
    // The second line is expected to be selected: unlike a stream, a takeover carries the
    // selection along.
    const std::vector<SLineState> expected{{0, 2, -3, false, false}, {2, -0.5, 7, false, true}};
    vl_CLineScatterPlot lineScatter(nullptr, nullptr, nullptr);
    lineScatter.AttachAnalysisEngine();
    lineScatter.TakeOverFrom(plot);
    ExpectSameLines(LinesOf(lineScatter), expected);
    const int32_t added = lineScatter.AddMovableLine();
    EXPECT_NE(added, 0);
    EXPECT_NE(added, 2);
    // The extra line is removed again so that the next takeover starts from the same two lines.
    lineScatter.RemoveLine(added);

    vl_CScatterPlot back(nullptr, nullptr, nullptr);
    back.AttachAnalysisEngine();
    back.TakeOverFrom(lineScatter);
    ExpectSameLines(LinesOf(back), expected);
    const int32_t first = back.AddMovableLine();
    const int32_t second = back.AddMovableLine();
    // The snapshot is taken after both lines were added. Each new id must occur exactly once among
    // the four, which rules out a clash with 0, with 2 and between the two new ones.
    const std::vector<SLineState> lines = LinesOf(back);
    for (const int32_t id : {first, second}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [id](const SLineState& line) { return line.id == id; }),
                  1);
    }
}

TEST_F(VlScatterPlot, LockingTheInterceptPlacesLinesThatLeaveThePlot)
{
    vl_CCoordinateSpace space;
    // The pointers are declared with the base type because AdoptAxis is passed the variables
    // themselves. Afterwards the axes are reached through the space.
    std::unique_ptr<vl_CAxis> x = std::make_unique<vl_CCellLinearAxis>(0);
    std::unique_ptr<vl_CAxis> y = std::make_unique<vl_CCellLinearAxis>(1);
    space.AdoptAxis(0, x);
    space.AdoptAxis(1, y);
    static_cast<vl_CCellLinearAxis&>(*space.GetAxis(0)).SetBoundsSilently(10, 20);
    static_cast<vl_CCellLinearAxis&>(*space.GetAxis(1)).SetBoundsSilently(0, 30);
    plot.SetCoordinateSpace(&space);
    plot.AddMovableLine();
    plot.AddMovableLine();
    // Axes x in [10, 20], y in [0, 30]: y = x still crosses the plot once locked through
    // the origin, y = 5x - 60 becomes y = 5x, which passes above it.
    plot.FindLine(0)->SetParams(1, 0);
    // At the left edge, x = 10, the locked line y = 5x is already at 50 and the top of the axis is
    // 30, so it misses the plot. The line y = x runs from 10 to 20 there and stays visible.
    plot.FindLine(1)->SetParams(5, -60);
    plot.ToggleInterceptLock();
    double slope = 0, intercept = 0;
    plot.FindLine(0)->GetParams(slope, intercept);
    EXPECT_EQ(slope, 1) << "still crosses: stays";
    EXPECT_EQ(intercept, 0);
    plot.FindLine(1)->GetParams(slope, intercept);
    EXPECT_EQ(intercept, 0) << "locked through the origin";
    // The lower left corner is (10, 0) and the middle of the top edge is (15, 30), so the slope is
    // 30 / 5 = 6. Only the slope is taken from that line; the lock holds the intercept at 0.
    EXPECT_DOUBLE_EQ(slope, 6) << "placed again: the slope from the lower left corner to the top edge's middle";
    EXPECT_TRUE(plot.FindLine(1)->IsInterceptLocked());
    // The space is local and is destroyed before the plot, so it is detached.
    plot.SetCoordinateSpace(nullptr);
}

TEST_F(VlScatterPlot, HiddenAttributesCarryTheirSecondNames)
{
    vl_CTestSource cases({1, 2});
    // Setting the node on the plot is what adds the hidden attributes, so nothing else is needed
    // before asking for them.
    plot.SetCaseDataNode(&cases);
    // Each hidden attribute's display name, then its second name.
    const struct {
        int32_t which;
        const char* name;
        const char* second;
    } rows[] = {
        {vl_CScatterPlot::kXErrorBar, "xErrorBarLength", "xErrorBarLength"},
        {vl_CScatterPlot::kYErrorBar, "yErrorBarLength", "yErrorBarLength"},
        {vl_CScatterPlot::kPointSize, "pointSize", "pointSize"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const vl_CAttribute* attribute = plot.GetDisplayAttribute(row.which).GetAttribute();
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->GetName(), row.name);
        EXPECT_EQ(attribute->GetInternalName(), row.second);
        EXPECT_EQ(attribute->GetFlags(), vl_CAttribute::kPlotAttributeFlags);
    }
    // A user's own attribute of that name keeps the names it has.
    vl_CTestSource other({5, 6});
    vl_CAttributeReference userSize;
    other.AddAttribute(userSize, "pointSize", 0);
    plot.SetCaseDataNode(&other);
    EXPECT_EQ(userSize.GetAttribute()->GetInternalName(), "");
    // Both sources are local, so the plot drops the current one before they are destroyed.
    plot.SetCaseDataNode(nullptr);
}

namespace {

// The values of each visited case, as numbers (NaN for an empty value), by slot.
class CCollectSlots : public vl_UAnalysis::CDoToEachCaseFunc {
public:
    // Appends one row and one case index for each visit, so rows and cases stay parallel and keep
    // the order of the walk.
    void operator()(const std::vector<vl_CDataElement>& values, int32_t caseIndex, bool) override
    {
        std::vector<double> row;
        for (const vl_CDataElement& value : values)
            row.push_back(value.IsNumeric() ? value.GetReal() : NAN);
        rows.push_back(row);
        cases.push_back(caseIndex);
    }
    std::vector<std::vector<double>> rows;
    std::vector<int32_t> cases;
};

void ExpectSlots(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        // NaN marks an empty slot. It never equals itself, so empty slots are tested with isnan
        // and the rest by value.
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << actual[i];
        else
            EXPECT_DOUBLE_EQ(actual[i], expected[i]);
    }
}

} // namespace

// The views' walks over the cases: the axes' values in slots 0 and 1, the error-bar
// lengths in 5 and 6 for the second walk only, and in a residual plot the residual about
// the chosen line in slot 1 (y = 2x + 1 about y = 2x: 1 for each case).
TEST_F(VlScatterPlot, CaseWalksFillTheirSlots)
{
    Fill({0, 1, 2}, {1, 3, 5});
    // Fill gives the node to the engine directly. Clearing and setting it again on the plot itself
    // runs the plot's node change, which provides the display attributes used below.
    plot.SetCaseDataNode(nullptr);
    plot.SetCaseDataNode(&source);
    source.SetNumber(1, plot.GetDisplayAttribute(vl_CScatterPlot::kXErrorBar), 0.25);
    source.SetNumber(1, plot.GetDisplayAttribute(vl_CScatterPlot::kYErrorBar), 0.5);
    CCollectSlots points;
    plot.DoToEachCasePoint(points);
    ASSERT_EQ(points.rows.size(), 3u);
    EXPECT_EQ(points.cases, (std::vector<int32_t>{0, 1, 2}));
    // Case 1 has both error-bar lengths by now, yet slots 5 and 6 stay empty in this walk. Only
    // the walk with error bars fills them.
    ExpectSlots(points.rows[1], {1, 3, NAN, NAN, NAN, NAN, NAN});
    CCollectSlots bars;
    plot.DoToEachCaseWithErrorBars(bars);
    ASSERT_EQ(bars.rows.size(), 3u);
    ExpectSlots(bars.rows[1], {1, 3, NAN, NAN, NAN, 0.25, 0.5});

    const int32_t id = plot.AddMovableLine();
    plot.FindLine(id)->SetParams(2, 0);
    vl_CScatterPlot residual(nullptr, nullptr, nullptr);
    residual.AttachAnalysisEngine();
    // The residual plot has no attributes or cases of its own. It gets its cases through the link
    // to the source plot and the line id.
    plot.LinkResidualSource(&residual, kResidualMovableLine, id, 0);
    CCollectSlots residuals;
    residual.DoToEachCasePoint(residuals);
    ASSERT_EQ(residuals.rows.size(), 3u);
    for (size_t i = 0; i < residuals.rows.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Slot 0 still holds the source's x, which equals the case index here, and slot 1 holds
        // the residual instead of y: case 2 gives 5 - 2 * 2 = 1.
        ExpectSlots(residuals.rows[i], {static_cast<double>(i), 1, NAN, NAN, NAN, NAN, NAN});
    }
    // The residual plot is local, so the fixture's plot lets go of it before it is destroyed.
    plot.UnlinkResidualPlot();
}
