// The simple dot plot's hit test and marquee answer from an index of the dots' places; in
// a graph frame on a window in memory they must give what placing every case again gives,
// stacked and spread, in cells, after values change and after the selection changes.
#include "vl_CDotPlotView.h"

#include "qel_CCanvas.h"
#include "qel_CIndexSet.h"
#include "qel_CRegion.h"
#include "qel_CViewContext.h"
#include "qel_UEventServices.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellPlot.h"
#include "vl_CDotPlaceIndex.h"
#include "vl_CDotPlot.h"
#include "vl_CGraphSpec.h"
#include "vl_COperand.h"
#include "vl_GraphFrameTestSupport.h"
#include "vl_UAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The dot plot of 60 cases' x split by the categories of y, drawn in a graph frame.
class CDotPlotOfXByY : public vl_CGraphFrameTest {
protected:
    void Show(const std::vector<double>& x, const std::vector<double>& y)
    {
        Cases().source.InsertCases(3, 57, 0);
        MakeFrame(x, y);
        ASSERT_TRUE(DropOn(0, X()));
        CTestEventServices keys;
        keys.modifiers = kShiftKey;
        ASSERT_TRUE(DropOn(1, Cases().y));
        mView = dynamic_cast<vl_CSimpleDotPlotView*>(PlotView());
        ASSERT_NE(mView, nullptr);
        mPlot = dynamic_cast<vl_CSimpleDotPlot*>(mView->GetPlot());
        ASSERT_NE(mPlot, nullptr);
        Draw();
    }

    vl_CSimpleDotPlotView* mView = nullptr;
    vl_CSimpleDotPlot* mPlot = nullptr;
};

class VlDotPlotPlaces : public CDotPlotOfXByY {
protected:
    // 60 cases: x in steps of 0.25 over 0..5 (so dots stack), y one of three categories.
    void SetUp() override
    {
        CDotPlotOfXByY::SetUp();
        std::vector<double> x;
        std::vector<double> y;
        for (int i = 0; i < 60; ++i) {
            x.push_back(0.25 * ((i * 7) % 21));
            y.push_back(1 + i % 3);
        }
        Show(x, y);
    }

    // The case the view's own hit-test functor finds, placing every case.
    int32_t CaseByFunctor(const qel_CPoint& point)
    {
        mView->EnsureOverlap();
        double value = 0.0;
        double second = 0.0;
        int32_t caseIndex = -1;
        auto test = mView->MakeHitTestFunc(point, &value, &second, &caseIndex);
        dynamic_cast<vl_CCellPlot*>(mPlot)->DoToEachValue(*test);
        return caseIndex;
    }
    qel_CIndexSet CasesByFunctor(const qel_CRect& rect)
    {
        mView->EnsureOverlap();
        qel_CIndexSet cases;
        auto select = mView->MakeSelectFunc(rect, cases);
        dynamic_cast<vl_CCellPlot*>(mPlot)->DoToEachValue(*select);
        return cases;
    }
    // Points on and just beside the edges of every dot's hit square (where overlapping
    // dots decide which is first), at the centres, and a few rectangles.
    void ExpectIndexAgrees()
    {
        const qel_CPoint size = mView->GetSize();
        const vl_CDotPlaceIndex& places = mView->GetPlaceIndex();
        const double d = mPlot->GetPointDiameter();
        const double r = vl_CSimpleDotPlotView::GetGeometry(d).radius;
        const double offsets[] = {-r - 0.25, -r, 0.0, -r + d + 1.0, -r + d + 1.25};
        std::vector<qel_CPoint> points;
        for (int32_t i = 0; i < places.GetCount(); ++i)
            for (double dy : offsets)
                for (double dx : offsets)
                    points.emplace_back(places.GetCentre(i).x + dx, places.GetCentre(i).y + dy);
        int hits = 0;
        for (const qel_CPoint& point : points) {
            double value = 0.0;
            double second = 0.0;
            int32_t caseIndex = -1;
            const bool found = mView->FindCaseAt(point, value, second, caseIndex);
            const int32_t expected = CaseByFunctor(point);
            ASSERT_EQ(caseIndex, expected) << point.x << ", " << point.y;
            ASSERT_EQ(found, expected != -1);
            if (found) {
                ++hits;
                EXPECT_DOUBLE_EQ(value, Cases().source.GetNumber(caseIndex, X()));
            }
        }
        EXPECT_GT(hits, 0);
        const qel_CRect rects[] = {qel_CRect(0, 0, size.x, size.y), qel_CRect(10, 10, size.x / 2, size.y / 3),
                                   qel_CRect(size.x / 3, size.y / 2, size.x / 3 + 1, size.y), qel_CRect()};
        for (const qel_CRect& rect : rects) {
            qel_CIndexSet cases;
            mView->CollectCasesInRect(rect, cases);
            const qel_CIndexSet expected = CasesByFunctor(rect);
            EXPECT_EQ(cases.GetCount(), expected.GetCount());
            for (int32_t i = 0; i < 60; ++i)
                EXPECT_EQ(cases.Contains(i), expected.Contains(i)) << "case " << i;
        }
    }
};

} // namespace

// Stacked (as the plot is born) and spread, each before and after values move, and with
// cases selected: every answer as placing every case again gives it.
TEST_F(VlDotPlotPlaces, HitTestAndMarqueeAgreeWithPlacingEveryCase)
{
    ASSERT_EQ(mView->GetPlaceIndex().GetCount(), 60);
    for (bool stacked : {true, false}) {
        SCOPED_TRACE(stacked ? "stacked" : "spread");
        if (mPlot->IsStacked() != stacked)
            mPlot->ToggleStacked();
        ExpectIndexAgrees();
        // A dot moves to an empty place: found there, and no longer where it was.
        const vl_CDotPlaceIndex& before = mView->GetPlaceIndex();
        const qel_CPoint old = before.GetCentre(0);
        const int32_t moved = before.GetCaseIndex(0);
        Cases().source.SetNumber(moved, X(), 9.5);
        ExpectIndexAgrees();
        double value = 0.0;
        double second = 0.0;
        int32_t caseIndex = -1;
        EXPECT_FALSE(mView->FindCaseAt(old, value, second, caseIndex) && caseIndex == moved);
        Cases().source.SetNumber(moved, X(), 0.25 * ((moved * 7) % 21));
        qel_CIndexSet some;
        some.AddRange(5, 20);
        Cases().source.SetSelection(some);
        ExpectIndexAgrees();
        Cases().source.SetSelection(qel_CIndexSet());
    }
}

// A new point size moves every dot without a notification to the view.
TEST_F(VlDotPlotPlaces, FollowsThePointSize)
{
    const double size = mPlot->GetPointDiameter();
    const qel_CPoint centre = mView->GetPlaceIndex().GetCentre(59);
    auto* settings = dynamic_cast<vl_CGraphSpec*>(mPlot->GetGraphSpec());
    ASSERT_NE(settings, nullptr);
    settings->GetPointSizeOperand().SetNumericValue(settings->GetPointSizeOperand().GetNumericValue() * 2 + 1);
    ASSERT_NE(mPlot->GetPointDiameter(), size);
    ExpectIndexAgrees();
    const qel_CPoint now = mView->GetPlaceIndex().GetCentre(59);
    EXPECT_FALSE(now.x == centre.x && now.y == centre.y);
}

// Drawing from the places (each dot painted from a stamp of its symbol) gives the pixels
// of the two functor passes (each symbol drawn as itself), stacked and spread, with some
// cases selected (drawn on top) and after a value moved.
TEST_F(VlDotPlotPlaces, DrawsFromThePlacesWhatTheFunctorsDraw)
{
    const qel_SPixelRect area = mView->GetFrameInCanvas().ToMacRect();
    auto picture = [&](bool fromPlaces) {
        qel_CWindowCanvas canvas(*mWindow);
        qel_CViewContext context(canvas, *mView);
        qel_CPenColors white;
        InitPenColors(white, qel_CColor::From8Bit(255, 255, 255), qel_CColor::From8Bit(255, 255, 255), 0);
        context.DrawRect(mView->GetLocalBounds(), kDrawFill, white);
        mView->EnsureOverlap();
        if (fromPlaces)
            mView->DrawPlacedDots(context);
        else
            mView->DrawUnselectedThenSelected(context);
        return Picture(mWindow->Port(), area);
    };
    vl_CCaseDataNode* node = mView->GetCaseDataNode();
    ASSERT_NE(node, nullptr);
    node->ClearSelection();
    node->SelectCases(10, true, 21);
    ASSERT_EQ(node->CountSelected(), 21);
    for (bool stacked : {true, false}) {
        SCOPED_TRACE(stacked ? "stacked" : "spread");
        if (mPlot->IsStacked() != stacked)
            mPlot->ToggleStacked();
        const std::string functors = picture(false);
        EXPECT_NE(functors.find('r'), std::string::npos) << "selected dots drawn";
        if (stacked) {
            EXPECT_NE(functors.find('#'), std::string::npos) << "unselected dots drawn under them";
        }
        EXPECT_EQ(picture(true), functors);
        Cases().source.SetNumber(12, X(), 4.75);
        EXPECT_EQ(picture(true), picture(false));
    }
}

namespace {

// The 60 cases of x alone: a dot plot and the descriptive plot laid over it, which shows
// no plotted value.
class VlDotPlotSelection : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        Cases().source.InsertCases(3, 57, 0);
        std::vector<double> x;
        for (int i = 0; i < 60; ++i)
            x.push_back(0.25 * ((i * 7) % 21));
        MakeFrame(x);
        ASSERT_TRUE(DropOn(0, X()));
        mView = dynamic_cast<vl_CSimpleDotPlotView*>(PlotView());
        ASSERT_NE(mView, nullptr);
        Draw();
    }
    vl_CSimpleDotPlotView* mView = nullptr;
};

} // namespace

// A change of the selection redraws only the squares of the dots it changes, and what
// that leaves on the window is what redrawing the whole frame gives: selecting and
// deselecting runs of cases, a new selection replacing the old, all and none.
TEST_F(VlDotPlotSelection, SelectionChangeRedrawsOnlyTheChangedDots)
{
    const qel_SPixelRect area = mView->GetFrameInCanvas().ToMacRect();
    const qel_CRect plot = mView->GetFrameInCanvas();
    vl_CCaseDataNode* node = mView->GetCaseDataNode();
    ASSERT_NE(node, nullptr);
    node->ClearSelection();
    Draw();
    struct SRow {
        const char* name;
        void (*change)(vl_CCaseDataNode&);
        bool partial;
    };
    // The rows run in turn, each from the selection the row before left; those changing a few
// neighbouring dots must redraw less than half the plot.
    const SRow rows[] = {
        {"select one case", [](vl_CCaseDataNode& n) { n.SelectCases(4, true, 1); }, true},
        {"select a run", [](vl_CCaseDataNode& n) { n.SelectCases(20, true, 6); }, true},
        {"deselect part of it", [](vl_CCaseDataNode& n) { n.SelectCases(22, false, 2); }, true},
        {"replace the selection", [](vl_CCaseDataNode& n) {
             qel_CIndexSet cases;
             cases.AddRange(30, 35);
             cases.Add(59);
             n.SetSelection(cases);
         }, false},
        {"select all", [](vl_CCaseDataNode& n) { n.SelectCases(0, true, 60); }, false},
        {"select nothing", [](vl_CCaseDataNode& n) { n.ClearSelection(); }, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.change(*node);
        const qel_CRect update = mWindow->GetUpdateRegion().GetBounds();
        EXPECT_FALSE(update.IsEmpty());
        EXPECT_TRUE(update.left >= plot.left - 4 && update.top >= plot.top - 4 && update.right <= plot.right + 4 &&
                    update.bottom <= plot.bottom + 4)
            << "the change stays in the plot";
        if (row.partial) {
            EXPECT_LT((update.right - update.left) * (update.bottom - update.top),
                      (plot.right - plot.left) * (plot.bottom - plot.top) / 2)
                << "a few dots change";
        }
        mWindow->UpdateNow();
        const std::string partial = Picture(mWindow->Port(), area);
        Draw();
        EXPECT_EQ(partial, Picture(mWindow->Port(), area));
    }
}

// A marquee dragged over dots, whose frame is inverted on the window while the dots it
// selects are redrawn under it, leaves the pixels a whole redraw gives, and no piece of
// its frame, when the button goes up anywhere along the way.
TEST_F(VlDotPlotSelection, MarqueeLeavesNoTrace)
{
    const qel_SPixelRect area = mView->GetFrameInCanvas().ToMacRect();
    const qel_CRect plot = mView->GetFrameInCanvas();
    vl_CCaseDataNode* node = mView->GetCaseDataNode();
    ASSERT_NE(node, nullptr);
    const qel_CPoint start(plot.left + 2, plot.top + 2);
    for (int steps : {1, 3, 8}) {
        SCOPED_TRACE(steps);
        node->ClearSelection();
        Draw();
        std::vector<qel_CPoint> path;
        for (int i = 1; i <= steps; ++i)
            path.emplace_back(start.x + (plot.right - 3 - start.x) * i / 8.0,
                              start.y + (plot.bottom - 3 - start.y) * i / 8.0);
        CScriptedMouse mouse(path);
        EXPECT_TRUE(mView->HandleMouseDown(Press(start)));
        mWindow->UpdateNow();
        if (steps == 8) {
            EXPECT_GT(node->CountSelected(), 0) << "the whole way selects dots";
        }
        const std::string left = Picture(mWindow->Port(), area);
        Draw();
        EXPECT_EQ(left, Picture(mWindow->Port(), area));
    }
}

namespace {

// 60 cases in three cells of y (1, 2, 3 in turn) with x in tall stacks of different
// heights: 24 cases at 1, 16 at 2, 12 at 3 and 8 at 4, so that each cell's tallest stack
// is the one at 1 and a dot moving between the others leaves every other dot in place.
class VlDotPlotValueEdits : public CDotPlotOfXByY {
protected:
    void SetUp() override
    {
        CDotPlotOfXByY::SetUp();
        for (int i = 0; i < 60; ++i) {
            mX.push_back(i < 24 ? 1.0 : i < 40 ? 2.0 : i < 52 ? 3.0 : 4.0);
            mY.push_back(1 + i % 3);
        }
        // Room on the axis beyond the values, so that moved values stay within its bounds.
        mX[59] = 0.0;
        mX[58] = 5.0;
        Show(mX, mY);
    }

    struct SDot {
        int32_t caseIndex;
        double value;
        int32_t category;
        double x;
        double y;
        bool operator==(const SDot&) const = default;
    };
    std::vector<SDot> Dots()
    {
        const vl_CDotPlaceIndex& places = mView->GetPlaceIndex();
        std::vector<SDot> dots;
        for (int32_t dot = 0; dot < places.GetCount(); ++dot)
            dots.push_back({places.GetCaseIndex(dot), places.GetValue(dot), places.GetCategory(dot),
                            places.GetCentre(dot).x, places.GetCentre(dot).y});
        return dots;
    }
    // The pixels of the plot's frame that the window must repaint.
    int64_t PixelsToRepaint()
    {
        const qel_CRect plot = mView->GetFrameInCanvas();
        const qel_CRegion& update = mWindow->GetUpdateRegion();
        int64_t pixels = 0;
        for (int32_t v = static_cast<int32_t>(plot.top); v < static_cast<int32_t>(plot.bottom); ++v)
            for (int32_t h = static_cast<int32_t>(plot.left); h < static_cast<int32_t>(plot.right); ++h)
                pixels += update.ContainsPixel(h, v) ? 1 : 0;
        return pixels;
    }

    std::vector<double> mX;
    std::vector<double> mY;
};

} // namespace

// Typed values, each from the state the edit before left: after every one the places the
// view kept equal those of placing every case again, and the window repainted where the
// view said equals a whole redraw. The edits that only move dots between stacks below the
// tallest (or, spread, any dot that keeps its case) place no case again and repaint a small
// part of the plot; those that change the tallest stack or which cases have dots place all.
TEST_F(VlDotPlotValueEdits, PlacingTheChangedStacksEqualsPlacingEveryCase)
{
    enum EAttribute { kX, kY };
    struct SRow {
        const char* name;
        int32_t caseIndex;
        EAttribute attribute;
        double value;
        bool followedStacked;
        bool followedSpread;
    };
    const SRow rows[] = {
        {"within its stack", 45, kX, 3.0 + 1e-9, true, true},
        {"to a shorter stack", 44, kX, 4.0, true, true},
        {"to another cell", 44, kY, 1.0, true, true},
        {"to a place of its own", 50, kX, 2.5, true, true},
        {"from the middle of a stack", 30, kX, 3.0, true, true},
        {"onto the tallest stack", 41, kX, 1.0, false, true},
        {"off the tallest stack", 3, kX, 4.0, false, true},
        {"losing its value", 10, kX, NAN, false, false},
        {"getting it back", 10, kX, 1.0, false, false},
    };
    const qel_CRect plot = mView->GetFrameInCanvas();
    const int64_t plotPixels = static_cast<int64_t>((plot.right - plot.left) * (plot.bottom - plot.top));
    const qel_SPixelRect area = plot.ToMacRect();
    for (bool stacked : {true, false}) {
        SCOPED_TRACE(stacked ? "stacked" : "spread");
        if (mPlot->IsStacked() != stacked)
            mPlot->ToggleStacked();
        for (int32_t i = 0; i < 60; ++i) {
            Cases().source.SetNumber(i, X(), mX[static_cast<size_t>(i)]);
            Cases().source.SetNumber(i, Cases().y, mY[static_cast<size_t>(i)]);
        }
        Draw();
        for (const SRow& row : rows) {
            SCOPED_TRACE(row.name);
            const int64_t placements = mView->CountFullPlacements();
            Cases().source.SetNumber(row.caseIndex, row.attribute == kX ? X() : Cases().y, row.value);
            const bool followed = stacked ? row.followedStacked : row.followedSpread;
            if (followed) {
                EXPECT_LT(PixelsToRepaint(), plotPixels / 4) << "a few stacks repainted";
            }
            mWindow->UpdateNow();
            EXPECT_EQ(mView->CountFullPlacements() == placements, followed);
            const std::string partial = Picture(mWindow->Port(), area);
            const std::vector<SDot> kept = Dots();
            mView->ForgetPlaces();
            EXPECT_EQ(kept, Dots());
            Draw();
            EXPECT_EQ(partial, Picture(mWindow->Port(), area));
        }
    }
}
