// Axes changed by hand in a graph frame on a window in memory: Option-clicks zoom a numeric
// axis in and out about the clicked value, drags translate and stretch it, categories are
// dragged to other cells, and each gesture that changed the axis undoes and redoes as one
// step, with the dots redrawn.
#include "vl_CAxisTracker.h"

#include "qel_UClock.h"
#include "qel_UEventServices.h"
#include "vl_CCellAxis.h"
#include "vl_CCellAxisView.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDragAxisCommand.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A graph frame whose dot plot shows x = 4, 7, 8 on a horizontal axis set to 0 ... 10.
class VlAxisGestures : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({4, 7, 8});
        ASSERT_TRUE(DropOn(0, X()));
        mAxisView = dynamic_cast<vl_CCellLinearAxisView*>(Main().GetAxisWrapper(0)->GetAxisView());
        ASSERT_NE(mAxisView, nullptr);
        mAxis = mAxisView->GetLinearAxis();
        ASSERT_NE(mAxis, nullptr);
        SetBounds(0, 10);
    }

    void SetBounds(double lower, double upper)
    {
        mAxis->SetLowerBound(lower);
        mAxis->SetUpperBound(upper);
        ASSERT_DOUBLE_EQ(mAxis->GetLowerBound(), lower);
        ASSERT_DOUBLE_EQ(mAxis->GetUpperBound(), upper);
    }
    // The canvas point, in whole pixels as events carry them, on the middle line of the
    // axis strip where the value lies on the axis as it is now.
    qel_CPoint AxisPointOf(double value) const
    {
        const double along = mAxisView->GetPixelRange().first + mAxisView->ValueToPixelInCell(0, value);
        const qel_CPoint canvas = mAxisView->LocalToCanvas(qel_CPoint(along, 5));
        return qel_CPoint(std::round(canvas.x), std::round(canvas.y));
    }
    // The axis value at a canvas point, as the axis stands now.
    double ValueAt(const qel_CPoint& canvas) const
    {
        const qel_CPoint local = mAxisView->CanvasToLocal(canvas);
        return mAxisView->PixelToValueInCell(0, local.x - mAxisView->GetPixelRange().first);
    }
    // Whether a grey dot is drawn on the plot's column of the value, for an axis of the
    // bounds, by the axis's pixel length alone.
    bool DotDrawnAt(double value, double lower, double upper)
    {
        Draw();
        // The plot's columns count from the start of the axis's pixel range.
        const auto [start, end] = mAxisView->GetPixelRange();
        const double x = (value - lower) / (upper - lower) * (end - start);
        vl_CPlotView& plot = *PlotView();
        // Inside the plot's frame lines.
        for (double y = 2; y < plot.GetSize().y - 2; ++y)
            if (IsColourNear(plot.LocalToCanvas(qel_CPoint(x, y)), kDotGrey))
                return true;
        return false;
    }

    vl_CCellLinearAxisView* mAxisView = nullptr;
    vl_CCellLinearAxis* mAxis = nullptr;
};

} // namespace

// Option-click at 7 on 0 ... 10 halves the range about 7, Option-Shift-click doubles it;
// the dots move with the axis, and undo and redo put each range back.
TEST_F(VlAxisGestures, OptionClickZoomsAboutTheClickedValue)
{
    struct SRow {
        const char* name;
        uint16_t modifiers;
        double lower;
        double upper;
        const char* undo;
    };
    const SRow rows[] = {
        {"zoom in", kOptionKey, 3.5, 8.5, "&Undo Zoom In Axis"},
        {"zoom out", kOptionKey | kShiftKey, -7, 13, "&Undo Zoom Out Axis"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetBounds(0, 10);
        const qel_CPoint at = AxisPointOf(7);
        const double clicked = ValueAt(at);
        ASSERT_NEAR(clicked, 7, 0.05) << "the click lands on 7 to the pixel";
        EXPECT_TRUE(mAxisView->HandleMouseDown(Press(at, row.modifiers)));
        // The clicked value stays where it was; the range halves or doubles about it.
        const double factor = (row.upper - row.lower) / 10;
        EXPECT_NEAR(mAxis->GetLowerBound(), clicked + (0 - clicked) * factor, 1e-9);
        EXPECT_NEAR(mAxis->GetUpperBound(), clicked + (10 - clicked) * factor, 1e-9);
        EXPECT_NEAR(mAxis->GetLowerBound(), row.lower, 0.05 * factor);
        EXPECT_NEAR(mAxis->GetUpperBound(), row.upper, 0.05 * factor);
        EXPECT_EQ(UndoText(), row.undo);
        const double lower = mAxis->GetLowerBound();
        const double upper = mAxis->GetUpperBound();
        EXPECT_TRUE(DotDrawnAt(4, lower, upper));

        History().Undo();
        EXPECT_DOUBLE_EQ(mAxis->GetLowerBound(), 0);
        EXPECT_DOUBLE_EQ(mAxis->GetUpperBound(), 10);
        EXPECT_TRUE(DotDrawnAt(4, 0, 10));
        EXPECT_FALSE(DotDrawnAt(4, lower, upper)) << "the zoomed dot is gone";
        History().Redo();
        EXPECT_DOUBLE_EQ(mAxis->GetLowerBound(), lower);
        EXPECT_DOUBLE_EQ(mAxis->GetUpperBound(), upper);
        History().Undo();
    }
}

// Drags on the scale: the middle translates, the ends stretch about the other end, the
// grabbed value stays under the pointer; a press without movement leaves no step.
TEST_F(VlAxisGestures, DragsTranslateAndStretchTheScale)
{
    struct SRow {
        const char* name;
        double from;
        double to;
        bool pinned;
        int32_t mode;
        double lower;
        double upper;
    };
    // Values on 0 ... 10; expected bounds as the pointer's true values give them.
    const SRow rows[] = {
        {"middle by half the length", 5, 10, false, vl_CAxisTracker::kModeTranslate, -5, 5},
        {"middle leftwards", 5, 2, false, vl_CAxisTracker::kModeTranslate, 3, 13},
        {"high end inwards", 8, 4, false, vl_CAxisTracker::kModeStretchHigh, 0, 20},
        {"low end inwards", 2, 6, false, vl_CAxisTracker::kModeStretchLow, -10, 10},
        {"pinned at zero, grabbed in the middle", 5, 2.5, true, vl_CAxisTracker::kModeStretchHigh, 0, 20},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        mAxis->SetPinnedAtZero(row.pinned);
        SetBounds(0, 10);
        const qel_CPoint from = AxisPointOf(row.from);
        const qel_CPoint to = AxisPointOf(row.to);
        const double a = ValueAt(from);
        const double b = ValueAt(to);
        EXPECT_EQ(mAxisView->GetDragZone(mAxisView->CanvasToLocal(from)), row.pinned ? 2 : row.mode);
        {
            CScriptedMouse mouse({qel_CPoint(from.x + 1, from.y), to, to});
            EXPECT_TRUE(mAxisView->HandleMouseDown(Press(from)));
        }
        // The exact bounds for the values under the whole pixels.
        double lower = 0;
        double upper = 10;
        if (row.mode == vl_CAxisTracker::kModeTranslate) {
            lower += a - b;
            upper += a - b;
        } else if (row.mode == vl_CAxisTracker::kModeStretchHigh) {
            upper = 10 * a / b;
        } else {
            lower = 10 - 10 * (10 - a) / (10 - b);
        }
        EXPECT_NEAR(mAxis->GetLowerBound(), lower, 1e-9);
        EXPECT_NEAR(mAxis->GetUpperBound(), upper, 1e-9);
        EXPECT_NEAR(mAxis->GetLowerBound(), row.lower, 0.3);
        EXPECT_NEAR(mAxis->GetUpperBound(), row.upper, 0.3);
        EXPECT_NEAR(ValueAt(to), a, 1e-9) << "the grabbed value is under the pointer";
        EXPECT_EQ(UndoText(), "&Undo Drag Axis");
        History().Undo();
        EXPECT_DOUBLE_EQ(mAxis->GetLowerBound(), 0);
        EXPECT_DOUBLE_EQ(mAxis->GetUpperBound(), 10);
        History().Redo();
        EXPECT_NEAR(mAxis->GetLowerBound(), lower, 1e-9);
        History().Undo();
    }
    mAxis->SetPinnedAtZero(false);
    SetBounds(0, 10);
    const std::string before = UndoText();
    {
        CScriptedMouse mouse({AxisPointOf(5), AxisPointOf(5)});
        EXPECT_TRUE(mAxisView->HandleMouseDown(Press(AxisPointOf(5))));
    }
    EXPECT_DOUBLE_EQ(mAxis->GetLowerBound(), 0);
    EXPECT_EQ(UndoText(), before) << "a press without movement leaves no undo step";
}

namespace {

// A clock that moves on by a fixed step each time it is read (0: it stands still).
class CSteppingClock : public qel_MClock {
public:
    explicit CSteppingClock(double step) : mStep(step) { mPrevious = qel_MClock::Install(this); }
    ~CSteppingClock() override { qel_MClock::Install(mPrevious); }
    double GetMilliseconds() const override { return mNow += mStep; }

private:
    double mStep;
    mutable double mNow = 1000;
    qel_MClock* mPrevious = nullptr;
};

} // namespace

// The pointer held left of the axis's low end while translating keeps the axis moving on
// each step that comes 20 ms or more after the last, by more the longer it is held; with
// the clock standing still, holding it there moves nothing after the first step.
TEST_F(VlAxisGestures, PointerHeldBeyondTheEndKeepsScrolling)
{
    const auto upperAfter = [&](double stepMilliseconds, int steps) {
        SetBounds(0, 10);
        CSteppingClock clock(stepMilliseconds);
        const qel_CPoint press = AxisPointOf(5);
        const qel_CPoint beyond(mAxisView->LocalToCanvas(qel_CPoint(mAxisView->GetPixelRange().first - 60, 5)).x,
                                press.y);
        std::vector<qel_CPoint> path(static_cast<size_t>(steps), qel_CPoint(std::round(beyond.x), beyond.y));
        CScriptedMouse mouse(path);
        EXPECT_TRUE(mAxisView->HandleMouseDown(Press(press)));
        const double upper = mAxis->GetUpperBound();
        History().Undo();
        return upper;
    };
    const double once = upperAfter(25, 1);
    EXPECT_GT(once, 10 + 5) << "the grabbed 5 followed the pointer past the low end";
    double last = once;
    for (const int steps : {2, 4, 8}) {
        SCOPED_TRACE(steps);
        const double held = upperAfter(25, steps);
        EXPECT_GT(held, last);
        last = held;
    }
    EXPECT_DOUBLE_EQ(upperAfter(0, 8), upperAfter(0, 1)) << "a resting pointer waits for the clock";
}

// Drag zones along one cell of a horizontal axis 0 ... 10: the first 3/8 stretch the low
// end, the middle quarter translates, the rest the high end; reversed, the ends swap; a
// double click or a press off the scale is not the axis's.
TEST_F(VlAxisGestures, DragZonesFollowTheOffsetInTheCell)
{
    struct SRow {
        double fraction;
        int32_t zone;
    };
    const SRow rows[] = {{0.01, 1}, {0.37, 1}, {0.38, 2}, {0.62, 2}, {0.63, 3}, {0.99, 3}};
    const auto [start, end] = mAxisView->GetPixelRange();
    for (bool reversed : {false, true}) {
        mAxis->GetReverseScaleOperand().SetBooleanValue(reversed);
        ASSERT_EQ(mAxis->IsReversed(), reversed);
        for (const SRow& row : rows) {
            SCOPED_TRACE(std::to_string(row.fraction) + (reversed ? " reversed" : ""));
            const qel_CPoint point(start + row.fraction * (end - start), 5);
            const int32_t expected = reversed && row.zone != 2 ? 4 - row.zone : row.zone;
            EXPECT_EQ(mAxisView->GetDragZone(point), expected);
        }
    }
    EXPECT_EQ(mAxisView->GetDragZone(qel_CPoint(end + 1, 5)), 0);
    mAxis->GetReverseScaleOperand().SetBooleanValue(false);
    const qel_CPoint on = AxisPointOf(5);
    EXPECT_FALSE(mAxisView->HandleMouseDown(qel_CMouseEvent(
        kEventMouseDown, MouseRecord(static_cast<int16_t>(on.x), static_cast<int16_t>(on.y)), mWindow.get(), 2)));
    const qel_CPoint off = mAxisView->LocalToCanvas(qel_CPoint(end + 3, 5));
    EXPECT_FALSE(mAxisView->HandleMouseDown(Press(qel_CPoint(std::round(off.x), std::round(off.y)))));
}

// A command whose owner has gone leaves undo and redo without effect.
TEST_F(VlAxisGestures, CommandOfAGoneOwnerDoesNothing)
{
    struct COwner : vl_MAxisOwner, qel_MNotifier {
        explicit COwner(vl_CAxis* axis) : axis(axis) {}
        vl_CAxis* GetAxis(int32_t index) override { return index == 0 ? axis : nullptr; }
        vl_CAxis* axis;
    };
    auto owner = std::make_unique<COwner>(mAxis);
    auto command = std::make_unique<vl_CDragAxisCommand>(mGraph, owner.get(), 0);
    EXPECT_EQ(command->FindAxis(), mAxis);
    SetBounds(2, 4);
    command->Undo();
    EXPECT_DOUBLE_EQ(mAxis->GetLowerBound(), 0);
    EXPECT_DOUBLE_EQ(mAxis->GetUpperBound(), 10);
    command->Redo();
    EXPECT_DOUBLE_EQ(mAxis->GetLowerBound(), 2);
    owner.reset();
    EXPECT_EQ(command->GetOwner(), nullptr);
    command->Undo();
    EXPECT_DOUBLE_EQ(mAxis->GetLowerBound(), 2);
    // Without an axis at the index nothing is saved or swapped either.
    COwner empty(nullptr);
    vl_CDragAxisCommand none(mGraph, &empty, 0);
    none.Undo();
    EXPECT_DOUBLE_EQ(mAxis->GetLowerBound(), 2);
}

namespace {

class CCollectNames : public vl_UNominal::CDoToEachCategoryFunc {
public:
    void operator()(int32_t, const vl_SNominalCategory& category, int32_t, int32_t) override
    {
        names.push_back(category.name);
    }
    std::vector<std::string> names;
};

// A bar chart of x = 1, 2, 3 taken as categories, one bar each along the horizontal axis.
class VlCategoryDrag : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3});
        CTestEventServices keys;
        keys.modifiers = kShiftKey;
        ASSERT_TRUE(DropOn(0, X()));
        mView = dynamic_cast<vl_CCellAxisView*>(Main().GetAxisWrapper(0)->GetAxisView());
        ASSERT_NE(mView, nullptr);
        ASSERT_EQ(mView->GetCellCount(), 3);
    }
    std::vector<std::string> Order() const
    {
        CCollectNames names;
        dynamic_cast<vl_CCellAxis&>(*mView->GetAxis()).DoToEachCell(names);
        return names.names;
    }
    // The canvas point, in whole pixels, at the centre of a cell of the axis strip.
    qel_CPoint CellPoint(int32_t cell) const
    {
        const qel_CPoint canvas = mView->LocalToCanvas(
            qel_CPoint(mView->GetPixelRange().first + mView->ValueToPixel(cell), mView->GetSize().y / 2));
        return qel_CPoint(std::round(canvas.x), std::round(canvas.y));
    }

    vl_CCellAxisView* mView = nullptr;
};

} // namespace

// Dragging the first category across the second to the third cell moves it cell by cell
// to the end, as one undo step "&Undo Drag Axis"; released in its own cell it leaves no
// step; a press on an axis of one category is taken without effect.
TEST_F(VlCategoryDrag, DraggedCategoryMovesCellByCell)
{
    const std::vector<std::string> natural{"1", "2", "3"};
    ASSERT_EQ(Order(), natural);
    {
        CScriptedMouse mouse({CellPoint(1), CellPoint(2), CellPoint(2)});
        EXPECT_TRUE(mView->HandleMouseDown(Press(CellPoint(0))));
    }
    EXPECT_EQ(Order(), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(UndoText(), "&Undo Drag Axis");
    History().Undo();
    EXPECT_EQ(Order(), natural);
    History().Redo();
    EXPECT_EQ(Order(), (std::vector<std::string>{"2", "3", "1"}));
    History().Undo();

    const std::string before = UndoText();
    {
        const qel_CPoint inside(CellPoint(1).x + 2, CellPoint(1).y);
        CScriptedMouse mouse({inside, CellPoint(1)});
        EXPECT_TRUE(mView->HandleMouseDown(Press(CellPoint(1))));
    }
    EXPECT_EQ(Order(), natural);
    EXPECT_EQ(UndoText(), before) << "no step for a drag that ends where it began";
}
