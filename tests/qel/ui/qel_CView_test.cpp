#include "qel_CView.h"

#include "ViewTestSupport.h"

#include "qel_CFrameView.h"
#include "qel_CRegion.h"
#include "qel_CViewContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);
constexpr qel_CColor kBlue = qel_CColor::From8Bit(0, 0, 255);
constexpr qel_CColor kGreen = qel_CColor::From8Bit(0, 255, 0);

void ExpectPoint(const qel_CPoint& actual, double x, double y)
{
    EXPECT_DOUBLE_EQ(actual.x, x);
    EXPECT_DOUBLE_EQ(actual.y, y);
}

void ExpectRect(const qel_CRect& actual, double l, double t, double r, double b)
{
    EXPECT_TRUE(actual.Equals(qel_CRect(l, t, r, b)))
        << actual.left << " " << actual.top << " " << actual.right << " " << actual.bottom;
}

qel_CRegion RegionOf(std::initializer_list<qel_CRect> rects)
{
    qel_CRegion region;
    for (const qel_CRect& rect : rects) {
        region.Unite(qel_CRegion::FromRect(rect));
    }
    return region;
}

// A window of 200 x 120 whose root lies at (10, 5) on the canvas.
class QelView : public ::testing::Test {
protected:
    QelView()
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(10, 5, 190, 115)));
        root = window.GetFrameView();
        window.UpdateNow();
    }

    // The update region collected since the last call, then cleared by drawing.
    qel_CRegion TakeUpdate()
    {
        const qel_CRegion region = window.GetUpdateRegion();
        window.UpdateNow();
        return region;
    }

    CTestWindow window{200, 120};
    qel_CFrameView* root = nullptr;
};

} // namespace

// A scrolled super view inside the root, a view in it, and a zoomed view: every system
// and both directions.
TEST_F(QelView, ConvertsBetweenTheFourCoordinateSystems)
{
    auto* scrolled = new CPaintView(root, qel_CRect(20, 30, 120, 90), qel_FourChar("scrl"), kRed);
    scrolled->GetContentMapping().SetOrigin(0, -50);
    auto* view = new CPaintView(scrolled, qel_CRect(5, 60, 45, 80), qel_FourChar("view"), kBlue);

    ExpectRect(scrolled->GetLocalBounds(), 0, 50, 100, 110);
    ExpectPoint(view->GetLocationInSuper(), 5, 10);
    ExpectRect(view->GetFrameInSuper(), 5, 10, 45, 30);
    ExpectPoint(view->GetLocationInWindow(), 25, 40);
    ExpectPoint(view->GetLocationInCanvas(), 35, 45);
    ExpectRect(view->GetFrameInCanvas(), 35, 45, 75, 65);
    ExpectPoint(view->LocalToWindow(qel_CPoint(1, 2)), 26, 42);
    ExpectPoint(view->WindowToLocal(qel_CPoint(26, 42)), 1, 2);
    ExpectPoint(view->LocalToCanvas(qel_CPoint(1, 2)), 36, 47);
    ExpectPoint(view->CanvasToLocal(qel_CPoint(36, 47)), 1, 2);
    ExpectPoint(scrolled->LocalToSuperFrame(qel_CPoint(5, 60)), 25, 40);
    ExpectRect(scrolled->CanvasToLocal(qel_CRect(30, 35, 40, 45)), 0, 50, 10, 60);

    view->GetContentMapping().xScale = 2;
    view->GetContentMapping().yScale = 2;
    ExpectPoint(view->LocalToWindow(qel_CPoint(3, 4)), 31, 48);
    ExpectRect(view->GetLocalBounds(), 0, 0, 20, 10);
    // The view context maps local points straight to the canvas.
    qel_CWindowCanvas canvas(window);
    const qel_CViewContext context(canvas, *view);
    ExpectPoint(context.MapPoint(qel_CPoint(3, 4)), 41, 53);
    // Its clip is the canvas clip in local coordinates, never past the local bounds.
    ExpectRect(context.GetClipRect(), 0, 0, 20, 10);

    // A view outside any tree converts with its own location only.
    CPaintView loose(nullptr, qel_CRect(7, 8, 17, 18), qel_FourChar("lose"), kRed);
    ExpectPoint(loose.LocalToWindow(qel_CPoint(1, 1)), 8, 9);
    EXPECT_EQ(loose.GetFrameView(), nullptr);
    EXPECT_EQ(loose.GetWindow(), nullptr);
    EXPECT_EQ(loose.GetPlatformWindow(), nullptr);
}

// The binding rule, one axis at a time (the other kept with left/top bound and fixed
// extent): both edges bound, one edge with and without a fixed extent, neither, the 0x35
// test that comes first, rounding halves away from zero, and an old extent of 0.
TEST_F(QelView, FollowsTheSuperViewByItsBinding)
{
    struct SRow {
        const char* name;
        uint16_t binding;
        qel_CRect frame;
        qel_CPoint oldSize;
        qel_CPoint newSize;
        qel_CRect expected;
    };
    const SRow rows[] = {
        {"0x37 does not stretch", 0x37, {10, 10, 30, 20}, {100, 50}, {150, 50}, {10, 10, 30, 20}},
        {"left and right bound", 0x27, {10, 10, 30, 20}, {100, 50}, {150, 50}, {10, 10, 80, 20}},
        {"left bound, fixed width", 0x35, {10, 10, 30, 20}, {100, 50}, {150, 50}, {10, 10, 30, 20}},
        {"left bound, free width", 0x25, {10, 10, 30, 20}, {100, 50}, {145, 50}, {10, 10, 40, 20}},
        {"right bound, fixed width", 0x36, {10, 10, 30, 20}, {100, 50}, {150, 50}, {60, 10, 80, 20}},
        {"right bound, free width", 0x26, {10, 10, 30, 20}, {100, 50}, {130, 50}, {20, 10, 60, 20}},
        {"neither, fixed width, half rounds away", 0x34, {10, 10, 30, 20}, {100, 50}, {125, 50}, {13, 10, 33, 20}},
        {"neither, free width", 0x24, {10, 10, 30, 20}, {100, 50}, {150, 50}, {15, 10, 45, 20}},
        {"neither, fractional left", 0x34, {10.4, 10, 30.4, 20}, {100, 50}, {100, 50}, {10, 10, 30, 20}},
        {"top and bottom bound", 0x1D, {10, 10, 30, 20}, {100, 50}, {100, 70}, {10, 10, 30, 40}},
        {"bottom bound, fixed height", 0x39, {10, 10, 30, 20}, {100, 50}, {100, 70}, {10, 30, 30, 40}},
        {"neither vertically, free height", 0x11, {10, 10, 30, 20}, {100, 50}, {100, 100}, {10, 20, 30, 40}},
        {"old extent 0 keeps the place", 0x24, {10, 10, 30, 20}, {0, 50}, {150, 50}, {10, 10, 30, 20}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* super = new CPaintView(root, qel_CRect(0, 0, row.oldSize.x, row.oldSize.y), qel_FourChar("supr"), kRed);
        auto* view = new CPaintView(super, row.frame, qel_FourChar("view"), kBlue);
        view->SetBinding(row.binding);
        super->SetSize(row.newSize);
        ExpectRect(view->GetFrameInSuper(), row.expected.left, row.expected.top, row.expected.right,
                   row.expected.bottom);
        delete super;
    }
}

TEST_F(QelView, InvalidatesTheStripsThatAppearAndDisappear)
{
    auto* view = new CPaintView(root, qel_CRect(0, 0, 100, 50), qel_FourChar("view"), kRed);
    view->SetRefreshAllOnResize(false);
    TakeUpdate();
    // In canvas coordinates: the root lies at (10, 5).
    view->SetSize(qel_CPoint(120, 60));
    EXPECT_TRUE(TakeUpdate().Equals(RegionOf({{109, 5, 130, 65}, {10, 54, 130, 65}})));
    view->SetSize(qel_CPoint(100, 50));
    EXPECT_TRUE(TakeUpdate().Equals(RegionOf({{109, 5, 130, 65}, {10, 54, 130, 65}})));
    view->SetSize(qel_CPoint(100, 50));
    view->SetLocation(qel_CPoint(0, 0));
    view->SetPreferredSize(qel_CPoint(0, 0));
    EXPECT_TRUE(TakeUpdate().IsEmpty());
    // Refresh all: the whole old and new bounds.
    view->SetRefreshAllOnResize(true);
    view->SetSize(qel_CPoint(80, 40));
    EXPECT_TRUE(TakeUpdate().Equals(RegionOf({{10, 5, 110, 55}})));
    // A move invalidates the old and the new place.
    view->SetLocation(qel_CPoint(100, 60));
    EXPECT_TRUE(TakeUpdate().Equals(RegionOf({{10, 5, 90, 45}, {110, 65, 190, 105}})));
    // Only the part inside the root frame is marked; a hidden view marks nothing.
    view->InvalidateRect(qel_CRect(60, 30, 200, 200));
    EXPECT_TRUE(TakeUpdate().Equals(RegionOf({{170, 95, 190, 115}})));
    view->SetShown(false);
    TakeUpdate();
    view->InvalidateRect(qel_CRect(0, 0, 10, 10));
    EXPECT_TRUE(TakeUpdate().IsEmpty());
}

// Drawing: only the update region is repainted; subviews are cut at their super view's
// frame; hidden views and views outside the region do not draw.
TEST_F(QelView, DrawsTheTreeClippedToSuperViewsAndTheUpdateRegion)
{
    window.position = qel_CPoint(0, 0);
    auto* super = new CPaintView(root, qel_CRect(0, 0, 8, 4), qel_FourChar("supr"), kRed);
    auto* inner = new CPaintView(super, qel_CRect(6, 1, 12, 3), qel_FourChar("innr"), kBlue);
    auto* hidden = new CPaintView(root, qel_CRect(2, 5, 4, 6), qel_FourChar("hide"), kGreen);
    hidden->SetShown(false);
    root->Invalidate();
    window.UpdateNow();
    EXPECT_EQ(Picture(window.Port(), 9, 4, 23, 11),
              "..............\n"
              ".rrrrrrrr.....\n"
              ".rrrrrrbb.....\n"
              ".rrrrrrbb.....\n"
              ".rrrrrrrr.....\n"
              "..............\n"
              "..............\n");
    EXPECT_EQ(hidden->draws, 0);

    // Repaint one pixel of the super view in another colour: only that pixel changes, and
    // the inner view, outside the region, is not drawn.
    const int innerDraws = inner->draws;
    super->colour = kGreen;
    super->InvalidateRect(qel_CRect(1, 0, 2, 1));
    window.UpdateNow();
    EXPECT_EQ(Picture(window.Port(), 10, 5, 18, 6), "rgrrrrrr\n");
    EXPECT_EQ(inner->draws, innerDraws);
    EXPECT_TRUE(window.GetUpdateRegion().IsEmpty());
}

TEST_F(QelView, FindsTheViewUnderAPoint)
{
    auto* back = new CPaintView(root, qel_CRect(0, 0, 50, 50), qel_FourChar("back"), kRed);
    auto* front = new CPaintView(root, qel_CRect(40, 40, 80, 80), qel_FourChar("frnt"), kBlue);
    auto* inner = new CPaintView(front, qel_CRect(0, 0, 10, 10), qel_FourChar("innr"), kGreen);
    EXPECT_EQ(root->FindDeepestSubviewAt(qel_CPoint(45, 45), true), inner);
    EXPECT_EQ(root->FindSubviewAt(qel_CPoint(45, 45), true), front);
    EXPECT_EQ(root->FindDeepestSubviewAt(qel_CPoint(55, 55), true), front);
    // Edges are inclusive.
    EXPECT_EQ(root->FindDeepestSubviewAt(qel_CPoint(80, 80), true), front);
    EXPECT_EQ(root->FindDeepestSubviewAt(qel_CPoint(10, 10), true), back);
    EXPECT_EQ(root->FindDeepestSubviewAt(qel_CPoint(100, 10), true), root);
    EXPECT_EQ(root->FindDeepestSubviewAt(qel_CPoint(500, 10), true), nullptr);
    // A hidden view is never the deepest; a hidden direct subview may be the one at a point.
    front->SetShown(false);
    EXPECT_EQ(root->FindDeepestSubviewAt(qel_CPoint(45, 45), true), back);
    EXPECT_EQ(root->FindSubviewAt(qel_CPoint(45, 45), true), front);
    // Asked without the visibility test, a hidden view still asks its subviews with it.
    EXPECT_EQ(front->FindDeepestSubviewAt(qel_CPoint(45, 45), false), front);
    // Look-up by id: depth first in list order.
    auto* twin = new CPaintView(back, qel_CRect(0, 0, 1, 1), qel_FourChar("innr"), kRed);
    EXPECT_EQ(root->FindViewByID(qel_FourChar("innr")), twin);
    EXPECT_EQ(root->FindSubview(qel_FourChar("frnt")), front);
    EXPECT_EQ(root->FindViewByID(qel_FourChar("none")), nullptr);
    EXPECT_TRUE(root->IsAncestorOf(inner));
    EXPECT_FALSE(back->IsAncestorOf(inner));
}

TEST_F(QelView, MovesTheKeyboardTargetAwayFromViewsThatLeaveOrHide)
{
    auto* outer = new CPaintView(root, qel_CRect(0, 0, 50, 50), qel_FourChar("outr"), kRed);
    auto* middle = new CPaintView(outer, qel_CRect(0, 0, 40, 40), qel_FourChar("midl"), kRed);
    auto* leaf = new CPaintView(middle, qel_CRect(0, 0, 10, 10), qel_FourChar("leaf"), kRed);
    outer->canBeTarget = true;
    leaf->canBeTarget = true;
    EXPECT_TRUE(leaf->BecomeTarget(false));
    // Removed: the nearest ancestor that can be the target takes it.
    middle->RemoveSubview(leaf);
    EXPECT_EQ(root->GetTarget(), outer);
    middle->AddSubview(leaf);
    EXPECT_EQ(leaf->GetSuperView(), middle);
    // Removing the super view of the target moves the target out of the subtree too.
    leaf->BecomeTarget(false);
    outer->RemoveSubview(middle);
    EXPECT_EQ(root->GetTarget(), outer);
    // Moving a view to another super view takes it out of the first.
    outer->AddSubview(middle);
    root->AddSubview(leaf);
    EXPECT_EQ(middle->CountSubviews(), 0u);
    EXPECT_EQ(leaf->GetSuperView(), root);
    EXPECT_EQ(leaf->GetNextHandler(), root);
    // Hiding the target, or one of its ancestors, clears it (to the root).
    leaf->BecomeTarget(false);
    leaf->SetShown(false);
    EXPECT_EQ(root->GetTarget(), root);
    middle->AddSubview(leaf);
    leaf->SetShown(true);
    leaf->BecomeTarget(false);
    EXPECT_EQ(root->GetTarget(), leaf);
    outer->SetShown(false);
    EXPECT_EQ(root->GetTarget(), root);
    // Deleting the target hands it on as well.
    outer->SetShown(true);
    leaf->BecomeTarget(false);
    delete leaf;
    EXPECT_EQ(root->GetTarget(), outer);
}

TEST_F(QelView, ActivatesTheTreeAndPreparesClicks)
{
    auto* view = new CPaintView(root, qel_CRect(0, 0, 50, 50), qel_FourChar("view"), kRed);
    view->canBeTarget = true;
    root->Activate();
    EXPECT_TRUE(view->IsActive());
    root->Deactivate();
    EXPECT_FALSE(view->IsActive());

    // A click in a background window brings it forward first, then takes the target.
    window.front = false;
    EXPECT_TRUE(view->PrepareForClick());
    EXPECT_EQ(window.selected, 1);
    EXPECT_EQ(root->GetTarget(), view);
    EXPECT_TRUE(view->PrepareForClick());
    EXPECT_EQ(window.selected, 1);
}
