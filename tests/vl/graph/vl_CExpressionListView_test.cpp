// The stack of expression views under a graph's plot and the background image behind the
// plot, in a graph frame on a window in memory: views come in list order and take their
// height from the graphs, hidden lines leave no gap, a cleared list gives the height back;
// the background fills the plot area, or the data rectangle it is locked to.
#include "vl_CExpressionListView.h"

#include "qel_COffscreenBitmap.h"
#include "qel_CGraphicsPort.h"
#include "vl_CExpressionList.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphLayout.h"
#include "vl_CLineExpressionView.h"
#include "vl_CScatterPlotMenuH.h"
#include "vl_CScatterView.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);

// A scatter plot of y = 10, 30, 20 against x = 1, 2, 3 in the graph frame.
class VlExpressionListView : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3}, {10, 30, 20});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_TRUE(DropOn(1, Cases().y));
        Draw();
    }
    vl_CGraphLayoutView& LayoutView() const { return *dynamic_cast<vl_CGraphLayoutView*>(mFrame->GetLayoutView()); }
    vl_CExpressionListView& List() const { return *LayoutView().GetExpressionListView(); }
    vl_CGraphLayout& Layout() const { return LayoutView().GetLayout(); }
    vl_CScatterPlotMenuH& Menu() const { return *dynamic_cast<vl_CScatterView*>(PlotView())->GetMenuHandler(); }
    // The shown expression views from the top, as their classes' view ids.
    std::vector<qel_FourCC> ShownViews() const
    {
        std::vector<qel_FourCC> ids;
        double bottom = 0.0;
        for (size_t i = 0; i < List().CountSubviews(); ++i) {
            auto* view = dynamic_cast<vl_CExpressionBaseView*>(List().GetSubview(i));
            EXPECT_NE(view, nullptr);
            if (view == nullptr || !view->IsShown())
                continue;
            EXPECT_EQ(view->GetFrameInSuper().top, bottom) << "each view right under the one before";
            bottom = view->GetFrameInSuper().bottom;
            ids.push_back(view->GetExpression().GetViewID());
        }
        EXPECT_EQ(List().GetPreferredSize().y, bottom);
        return ids;
    }
    // The list sits right under the main graph, which takes the height the list leaves.
    void ExpectListUnderTheGraph() const
    {
        const qel_CRect graph = Main().GetFrameInSuper();
        const qel_CRect list = List().GetFrameInSuper();
        EXPECT_EQ(list.top, graph.bottom);
        EXPECT_EQ(list.bottom - list.top, List().GetPreferredSize().y);
        EXPECT_EQ(graph.top, 0.0);
    }
    bool IsRed(const qel_CPoint& canvas) const
    {
        return mWindow->Port().GetPixel(static_cast<int32_t>(canvas.x), static_cast<int32_t>(canvas.y)) == kRed;
    }
    // A red bitmap as the layout's background.
    void SetRedBackground()
    {
        auto image = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, 10, 10), 32);
        image->GetPort().EraseAll(kRed);
        Layout().SwapBackgroundImage(image);
    }
    // The canvas point of the values on the plot as the axes stand now.
    qel_CPoint CanvasOf(double x, double y) const
    {
        double h = NAN;
        double v = NAN;
        PlotView()->GetSpace().ValuesToPoint(x, y, h, v);
        return PlotView()->LocalToCanvas(qel_CPoint(h, v));
    }
};

constexpr qel_FourCC kLeastSquaresView = qel_FourChar("LSRE");
constexpr qel_FourCC kMedianMedianView = qel_FourChar("MdME");

} // namespace

// Without expressions the list takes no height; each line shown adds its view under the
// one before, the graph giving up the height; hiding the first line closes the gap and
// hiding both gives the graph its whole height back.
TEST_F(VlExpressionListView, StacksTheViewsInListOrderUnderTheGraph)
{
    const double fullHeight = Main().GetFrameInSuper().bottom;
    EXPECT_EQ(List().GetPreferredSize().y, 0.0);
    EXPECT_TRUE(ShownViews().empty());
    ExpectListUnderTheGraph();

    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    EXPECT_EQ(ShownViews(), std::vector<qel_FourCC>{kLeastSquaresView});
    EXPECT_GT(List().GetPreferredSize().y, 10.0);
    ExpectListUnderTheGraph();
    EXPECT_EQ(Main().GetFrameInSuper().bottom, fullHeight - List().GetPreferredSize().y);

    ASSERT_TRUE(Menu().DoCommand(kGraphMedianMedian));
    EXPECT_EQ(ShownViews(), (std::vector<qel_FourCC>{kLeastSquaresView, kMedianMedianView}));
    ExpectListUnderTheGraph();

    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    EXPECT_EQ(ShownViews(), std::vector<qel_FourCC>{kMedianMedianView});
    ExpectListUnderTheGraph();

    ASSERT_TRUE(Menu().DoCommand(kGraphMedianMedian));
    EXPECT_TRUE(ShownViews().empty());
    EXPECT_EQ(Main().GetFrameInSuper().bottom, fullHeight);
}

// Undoing the line's hiding (which puts the graph's state back with new plots) gives a
// stack of the list as it is then; clearing the list takes every view at once.
TEST_F(VlExpressionListView, FollowsUndoAndClearing)
{
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    ASSERT_TRUE(Menu().DoCommand(kGraphLeastSquares));
    EXPECT_TRUE(ShownViews().empty());
    History().Undo();
    Draw();
    EXPECT_EQ(ShownViews(), std::vector<qel_FourCC>{kLeastSquaresView});
    ExpectListUnderTheGraph();
    // Every view belongs to an expression of the list.
    vl_CExpressionList& expressions = Layout().GetExpressionList();
    for (size_t i = 0; i < List().CountSubviews(); ++i) {
        auto* view = dynamic_cast<vl_CExpressionBaseView*>(List().GetSubview(i));
        ASSERT_NE(view, nullptr);
        bool listed = false;
        for (int32_t k = 0; k < expressions.GetCount(); ++k)
            listed = listed || expressions.GetAt(k) == &view->GetExpression();
        EXPECT_TRUE(listed);
    }

    expressions.Clear();
    EXPECT_EQ(List().CountSubviews(), 0u);
    EXPECT_EQ(List().GetPreferredSize().y, 0.0);
    ExpectListUnderTheGraph();
}

// A background bitmap fills the plot area (and only it) while unlocked; locked to the
// axes it covers its data rectangle, here x 1.5 to 2.5 and y 15 to 25.
TEST_F(VlExpressionListView, DrawsTheBackgroundIntoThePlotOrItsDataRectangle)
{
    const qel_CRect plot = Main().GetPlotWrapper()->GetFrameInCanvas();
    const qel_CPoint inside(plot.left + 4, plot.bottom - 4);
    const qel_CPoint strip(plot.left - 4, plot.bottom - 4);
    EXPECT_FALSE(IsRed(inside));
    SetRedBackground();
    Draw();
    EXPECT_TRUE(IsRed(inside));
    EXPECT_TRUE(IsRed(qel_CPoint(plot.right - 2, plot.top + 2)));
    EXPECT_FALSE(IsRed(strip)) << "the axis strip stays clear";

    Layout().SetLockBackground(true);
    Layout().SetBackgroundBounds({1.5, 25.0, 2.5, 15.0});
    Draw();
    struct SRow {
        const char* name;
        double x;
        double y;
        bool red;
    };
    // Inside near each corner, and just outside each side.
    const SRow rows[] = {
        {"inside, lower left", 1.55, 15.5, true}, {"inside, upper right", 2.45, 24.5, true},
        {"left of it", 1.4, 20.0, false},         {"right of it", 2.6, 20.0, false},
        {"below it", 1.7, 14.0, false},           {"above it", 1.7, 26.0, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsRed(CanvasOf(row.x, row.y)), row.red);
    }

    std::unique_ptr<qel_COffscreenBitmap> none;
    Layout().SwapBackgroundImage(none);
    Draw();
    EXPECT_FALSE(IsRed(CanvasOf(2.0, 20.0)));
}
