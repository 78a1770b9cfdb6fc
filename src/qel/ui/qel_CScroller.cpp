/*
 * Scrolls views by moving the origin of their content mapping, reusing pixels already on the
 * surface where it can. Each qel_CScrollInfo handles one axis for several views and measures
 * position, visible extent and content on the first of them. The public scroll calls and keys get
 * a limited distance from the infos, and ApplyScroll passes it to ScrollOneView for each visible
 * view. Pending drawing is finished before and after each move, because CopyScrolledPixels refuses
 * to work while the window has an update region.
 */
#include "qel_CScroller.h"

#include "qel_CGraphicsPort.h"
#include "qel_CHostWindow.h"
#include "qel_CRect.h"
#include "qel_CSystemEvent.h"
#include "qel_CView.h"

#include <algorithm>
#include <cmath>

// The origin is the position negated: a view scrolled by 40 has its origin at -40.
double qel_CScrollInfo::PositionOf(qel_CView& view) const
{
    const qel_CCoordMapping& mapping = view.GetContentMapping();
    return -(IsHorizontal() ? mapping.xOrigin : mapping.yOrigin);
}

double qel_CScrollInfo::GetPosition() const
{
    return mCount > 0 ? PositionOf(*mViews[0]) : 0.0;
}

double qel_CScrollInfo::GetVisibleExtent() const
{
    if (mCount == 0) {
        return 0.0;
    }
    const qel_CPoint size = mViews[0]->GetSize();
    return std::max(0.0, IsHorizontal() ? size.x : size.y);
}

double qel_CScrollInfo::GetContentExtent() const
{
    if (mCount == 0) {
        return 0.0;
    }
    const qel_CPoint size = mViews[0]->GetPreferredSize();
    return IsHorizontal() ? size.x : size.y;
}

// The limits are stretched to take in the current position, so lo never exceeds hi and a view
// already past the end is not pulled back by a small scroll. With content from 0 to 100, 80
// visible and position 50, hi is 50 rather than 20: the view may go back but no further on.
double qel_CScrollInfo::Pin(double value) const
{
    const double position = GetPosition();
    const double lo = std::min(position, GetContentStart());
    const double hi = std::max(position, GetContentEnd() - GetVisibleExtent());
    if (value <= lo) {
        return lo;
    }
    if (value >= hi) {
        return hi;
    }
    return value;
}

// One line less than the visible extent, so a line stays in sight across the page: 200 visible
// with a line of 16 gives 184.
double qel_CScrollInfo::GetPageStep(int32_t direction) const
{
    return GetVisibleExtent() - GetLineStep(direction);
}

// Moves nothing: answers the distance from the current position to the limited target, which is 0
// at an edge. ScrollBy and ScrollToShow answer distances in the same way.
double qel_CScrollInfo::ScrollTo(double position) const
{
    return Pin(position) - GetPosition();
}

double qel_CScrollInfo::ScrollBy(double delta) const
{
    return ScrollTo(GetPosition() + delta);
}

double qel_CScrollInfo::ScrollToShow(double from, double to) const
{
    const double position = GetPosition();
    if (from >= position && to <= position + GetVisibleExtent()) {
        return 0.0;
    }
    // A span that starts before the visible area is brought to its start. Otherwise its end is
    // brought to the far edge: at position 0 with 100 visible, 130 to 150 scrolls to 50.
    if (position > from) {
        return ScrollTo(from);
    }
    return ScrollTo(std::max(0.0, to - GetVisibleExtent()));
}

void qel_CScrollInfo::ScrollViewsBy(double delta)
{
    if (delta == 0.0 || mCount == 0) {
        return;
    }
    const double position = GetPosition();
    // Worked out once before the loop, since moving the first view changes GetPosition. Every view
    // then moves by the same distance, even if their own positions differ.
    const double d = Pin(position + delta) - position;
    for (size_t i = 0; i < mCount; ++i) {
        ScrollView(*mViews[i], d);
    }
}

// Applies the distance without limits, so callers must have pinned it. The view is told only after
// its origin has changed.
void qel_CScrollInfo::ScrollView(qel_CView& view, double delta)
{
    if (delta == 0.0) {
        return;
    }
    qel_CCoordMapping& mapping = view.GetContentMapping();
    const double origin = -(PositionOf(view) + delta);
    if (IsHorizontal()) {
        mapping.xOrigin = origin;
    } else {
        mapping.yOrigin = origin;
    }
    view.ContentMappingChanged();
}

void qel_CScrollInfo::AddView(qel_CView* view)
{
    // A view beyond kMaxViews is not added. Duplicates are not checked here; AttachView does that.
    if (mCount < kMaxViews) {
        mViews[mCount++] = view;
    }
}

// Keeps the order of the remaining views and clears the freed slots. Removing the first view makes
// the next one the measure of position and extents.
void qel_CScrollInfo::RemoveView(qel_CView* view)
{
    auto end = std::remove(mViews.begin(), mViews.begin() + static_cast<ptrdiff_t>(mCount), view);
    mCount = static_cast<size_t>(end - mViews.begin());
    std::fill(end, mViews.end(), nullptr);
}

qel_CView* qel_CScrollInfo::GetNextView(const qel_CView* view) const
{
    // Comparing i + 1 with the count, rather than i with the count minus one, keeps an empty list
    // from wrapping the unsigned number. The last view and an unknown one give null.
    for (size_t i = 0; i + 1 < mCount; ++i) {
        if (mViews[i] == view) {
            return mViews[i + 1];
        }
    }
    return nullptr;
}

bool qel_CScrollInfo::ContainsView(const qel_CView* view) const
{
    return std::find(mViews.begin(), mViews.begin() + static_cast<ptrdiff_t>(mCount), view) !=
           mViews.begin() + static_cast<ptrdiff_t>(mCount);
}

qel_CScroller::qel_CScroller(std::unique_ptr<qel_CScrollInfo> horizontal, std::unique_ptr<qel_CScrollInfo> vertical)
    : mHorizontal(std::move(horizontal)), mVertical(std::move(vertical))
{
}

// Anything other than kScrollHorizontal means vertical. The result is null when the scroller has
// no info for that axis.
qel_CScrollInfo* qel_CScroller::Info(int32_t orientation) const
{
    return orientation == kScrollHorizontal ? mHorizontal.get() : mVertical.get();
}

void qel_CScroller::AttachView(qel_CView* view, int32_t axes)
{
    // The axes are bits, so 3 attaches to both. A view must not be listed twice: GetNextView finds
    // its place by pointer, so a repeated view would send the loops in ApplyScroll round without
    // end.
    if ((axes & 1) != 0 && mHorizontal && !mHorizontal->ContainsView(view)) {
        mHorizontal->AddView(view);
    }
    if ((axes & 2) != 0 && mVertical && !mVertical->ContainsView(view)) {
        mVertical->AddView(view);
    }
    if (axes != 0) {
        if (auto* scrollable = dynamic_cast<qel_MScrollable*>(view)) {
            scrollable->SetScroller(this);
        }
    }
}

double qel_CScroller::GetPosition(int32_t orientation) const
{
    const qel_CScrollInfo* info = Info(orientation);
    return info != nullptr ? info->GetPosition() : 0.0;
}

qel_CPoint qel_CScroller::GetPositions() const
{
    return qel_CPoint(GetPosition(kScrollHorizontal), GetPosition(kScrollVertical));
}

double qel_CScroller::GetLineStep(int32_t orientation, int32_t direction) const
{
    const qel_CScrollInfo* info = Info(orientation);
    return info != nullptr ? info->GetLineStep(direction) : 0.0;
}

double qel_CScroller::GetPageStep(int32_t orientation, int32_t direction) const
{
    const qel_CScrollInfo* info = Info(orientation);
    return info != nullptr ? info->GetPageStep(direction) : 0.0;
}

// Each axis is limited on its own, and an axis without an info gives 0. When both are already at
// their edge ApplyScroll is not called and nothing is redrawn.
void qel_CScroller::ScrollBy(const qel_CPoint& delta)
{
    const double dx = mHorizontal ? mHorizontal->ScrollBy(delta.x) : 0.0;
    const double dy = mVertical ? mVertical->ScrollBy(delta.y) : 0.0;
    if (dx != 0.0 || dy != 0.0) {
        ApplyScroll(qel_CPoint(dx, dy));
    }
}

void qel_CScroller::ScrollTo(const qel_CPoint& position)
{
    const double dx = mHorizontal ? mHorizontal->ScrollTo(position.x) : 0.0;
    const double dy = mVertical ? mVertical->ScrollTo(position.y) : 0.0;
    if (dx != 0.0 || dy != 0.0) {
        ApplyScroll(qel_CPoint(dx, dy));
    }
}

void qel_CScroller::ScrollToShow(const qel_CRect& rect, const qel_CView* view)
{
    double dx = 0.0;
    double dy = 0.0;
    // A null view means the rectangle concerns both axes; a given view leaves alone any axis it is
    // not attached to.
    if (mHorizontal && (view == nullptr || mHorizontal->ContainsView(view))) {
        dx = mHorizontal->ScrollToShow(rect.left, rect.right);
    }
    if (mVertical && (view == nullptr || mVertical->ContainsView(view))) {
        dy = mVertical->ScrollToShow(rect.top, rect.bottom);
    }
    if (dx != 0.0 || dy != 0.0) {
        ApplyScroll(qel_CPoint(dx, dy));
    }
}

void qel_CScroller::ApplyScroll(const qel_CPoint& delta)
{
    if (delta.x == 0.0 && delta.y == 0.0) {
        return;
    }
    // Either info can supply the window, horizontal first. Its pending drawing is finished before
    // an origin changes, so that the pixels to be moved match the old position.
    qel_CView* first = mHorizontal ? mHorizontal->GetFirstView() : nullptr;
    if (first == nullptr && mVertical) {
        first = mVertical->GetFirstView();
    }
    if (first != nullptr) {
        if (qel_CHostWindow* window = first->GetPlatformWindow()) {
            window->UpdateNow();
        }
    }
    if (delta.x != 0.0 && mHorizontal) {
        for (qel_CView* v = mHorizontal->GetFirstView(); v != nullptr; v = mHorizontal->GetNextView(v)) {
            if (v->IsVisibleInHierarchy()) {
                ScrollOneView(*v, delta);
            }
        }
    }
    if (delta.y != 0.0 && mVertical) {
        for (qel_CView* v = mVertical->GetFirstView(); v != nullptr; v = mVertical->GetNextView(v)) {
            // ScrollOneView moves a view on both axes at once. With a distance of (10, 20), a view
            // in both infos has already moved by 20 vertically in the first loop and would move
            // again here.
            const bool done = mHorizontal && delta.x != 0.0 && mHorizontal->ContainsView(v);
            if (!done && v->IsVisibleInHierarchy()) {
                ScrollOneView(*v, delta);
            }
        }
    }
}

void qel_CScroller::ScrollOneView(qel_CView& view, const qel_CPoint& delta)
{
    if (delta.x == 0.0 && delta.y == 0.0) {
        return;
    }
    // An axis counts only if the view is attached to it. Fractions are dropped towards zero so
    // that pixels can be copied: 70.4 moves by 70, and -0.6 not at all.
    const double dx = mHorizontal && mHorizontal->ContainsView(&view) ? std::trunc(delta.x) : 0.0;
    const double dy = mVertical && mVertical->ContainsView(&view) ? std::trunc(delta.y) : 0.0;
    auto* scrollable = dynamic_cast<qel_MScrollable*>(&view);
    if (scrollable != nullptr) {
        // Told before the origin changes, while the view still has its old position.
        scrollable->WillScroll();
    }
    const bool copies = scrollable != nullptr && scrollable->CopiesScrolledPixels();
    if (copies) {
        // The pixels to be moved must be the view's current drawing: WillScroll may have
        // invalidated some (an editor that closed).
        if (qel_CHostWindow* window = view.GetPlatformWindow()) {
            window->UpdateNow();
        }
    }
    // Where the content's origin lies on the canvas before the move; CopyScrolledPixels measures
    // the real shift against it.
    const qel_CPoint before = view.LocalToCanvas(qel_CPoint(0.0, 0.0));
    if (dx != 0.0) {
        mHorizontal->ScrollView(view, dx);
    }
    if (dy != 0.0) {
        mVertical->ScrollView(view, dy);
    }
    // When the copy is not possible, or the view does not want it, the whole view is redrawn.
    if (!copies || !CopyScrolledPixels(view, before)) {
        view.Invalidate();
    }
    // Draws the newly exposed parts now. Left pending, they would keep the next view in the window
    // from copying its pixels.
    if (qel_CHostWindow* window = view.GetPlatformWindow()) {
        window->UpdateNow();
    }
    if (scrollable != nullptr) {
        scrollable->DidScroll(view, delta);
    }
}

namespace {

bool Intersects(const qel_CRect& a, const qel_CRect& b)
{
    // Strict comparisons, so rectangles that only share an edge do not count as overlapping.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether a shown view drawn after the view (a later subview of it or of any of its super
// views, which the window draws on top) reaches into the area.
bool IsCovered(const qel_CView& view, const qel_CRect& area)
{
    // Pixels of a subview or of a view on top would be dragged along by the copy, so one that
    // reaches into the area rules it out.
    if (const auto* super = dynamic_cast<const qel_CSuperView*>(&view)) {
        for (size_t i = 0; i < super->CountSubviews(); ++i) {
            const qel_CView* sub = super->GetSubview(i);
            if (sub->IsShown() && Intersects(sub->GetVisibleFrame(), area)) {
                return true;
            }
        }
    }
    // Climbs to the top view. At each level only siblings after the one on the path count, since
    // earlier ones are drawn beneath it.
    for (const qel_CView* child = &view; child->GetSuperView() != nullptr; child = child->GetSuperView()) {
        const qel_CSuperView* parent = child->GetSuperView();
        bool after = false;
        for (size_t i = 0; i < parent->CountSubviews(); ++i) {
            const qel_CView* sibling = parent->GetSubview(i);
            if (sibling == child) {
                after = true;
            } else if (after && sibling->IsShown() && Intersects(sibling->GetVisibleFrame(), area)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Must run after the origins have changed. False means that no pixel was moved and the caller has
// to redraw the whole view; true means that only the uncovered parts were invalidated.
bool qel_CScroller::CopyScrolledPixels(qel_CView& view, const qel_CPoint& before)
{
    qel_CHostWindow* window = view.GetPlatformWindow();
    if (window == nullptr || !view.IsVisibleInHierarchy()) {
        return false;
    }
    const qel_CPoint after = view.LocalToCanvas(qel_CPoint(0.0, 0.0));
    // Old minus new, so scrolling forward by 20 moves the content's origin from 0 to -20 and gives
    // 20.
    const double mx = before.x - after.x;
    const double my = before.y - after.y;
    // A shift that is not whole pixels on the canvas cannot be copied, and the limit keeps the
    // later conversion to int32_t in range.
    if (mx != std::trunc(mx) || my != std::trunc(my) || std::abs(mx) > 30000.0 || std::abs(my) > 30000.0) {
        return false;
    }
    // The part on the window's surface: beyond it there are no pixels to move.
    const qel_SPixelRect surface = window->GetWindowPort().GetBounds();
    qel_CRect visible = view.GetVisibleFrame();
    visible.left = std::max<double>(visible.left, surface.left);
    visible.top = std::max<double>(visible.top, surface.top);
    visible.right = std::min<double>(visible.right, surface.right);
    visible.bottom = std::min<double>(visible.bottom, surface.bottom);
    // Whole pixels only: the copy moves pixels, and a rectangle cut mid-pixel would leave a
    // seam that nothing redraws.
    const qel_CRect area(std::ceil(visible.left), std::ceil(visible.top), std::floor(visible.right),
                         std::floor(visible.bottom));
    // The rectangle must have some area and fit the 16-bit fields of qel_SPixelRect.
    if (area.right <= area.left || area.bottom <= area.top || area.right > 32767.0 || area.bottom > 32767.0 ||
        area.left < -32768.0 || area.top < -32768.0) {
        return false;
    }
    const auto dx = static_cast<int32_t>(mx);
    const auto dy = static_cast<int32_t>(my);
    // A shift as large as the area leaves no old pixel to reuse. An update region that is not
    // empty means some pixels are stale, and copying would carry them to places that nothing
    // redraws.
    if (std::abs(dx) >= area.right - area.left || std::abs(dy) >= area.bottom - area.top ||
        !window->GetUpdateRegion().IsEmpty() || IsCovered(view, area)) {
        return false;
    }
    const qel_SPixelRect pixels{static_cast<int16_t>(area.top), static_cast<int16_t>(area.left),
                                static_cast<int16_t>(area.bottom), static_cast<int16_t>(area.right)};
    window->GetWindowPort().ScrollPixels(pixels, dx, dy);
    // The strips are invalidated through the view, not on the window directly: a frame
    // that draws through a buffer of its own (component frames) must learn that its
    // content changed, or it would paint the strips from its old image.
    const auto invalidate = [&view](const qel_CRect& canvasRect) {
        // Empty strips are dropped here, so the calls below need not check which edges apply.
        if (canvasRect.left < canvasRect.right && canvasRect.top < canvasRect.bottom)
            view.InvalidateRect(view.CanvasToLocal(canvasRect));
    };
    // The strips with no old pixels to show: the far side of the move.
    if (dx > 0) {
        invalidate(qel_CRect(area.right - dx, area.top, area.right, area.bottom));
    } else if (dx < 0) {
        invalidate(qel_CRect(area.left, area.top, area.left - dx, area.bottom));
    }
    if (dy > 0) {
        invalidate(qel_CRect(area.left, area.bottom - dy, area.right, area.bottom));
    } else if (dy < 0) {
        invalidate(qel_CRect(area.left, area.top, area.right, area.top - dy));
    }
    // The frame's partial pixels at the edges were not moved: redraw them too.
    if (area.left != visible.left || area.top != visible.top || area.right != visible.right ||
        area.bottom != visible.bottom) {
        invalidate(qel_CRect(visible.left, visible.top, visible.right, area.top));
        invalidate(qel_CRect(visible.left, area.bottom, visible.right, visible.bottom));
        invalidate(qel_CRect(visible.left, visible.top, area.left, visible.bottom));
        invalidate(qel_CRect(area.right, visible.top, visible.right, visible.bottom));
    }
    return true;
}

bool qel_CScroller::HandleScrollKey(const qel_CKeyEvent& event)
{
    if (!mVertical) {
        return false;
    }
    double dy = 0.0;
    switch (event.GetKeyCode()) {
    case kKeyPageDown:
        dy = mVertical->GetPageStep(kScrollForward);
        break;
    case kKeyPageUp:
        dy = -mVertical->GetPageStep(kScrollBackward);
        break;
    case kKeyEnd:
        // Goes too far on purpose and lets ScrollBy limit it: with 1000 of content, 200 visible
        // and position 300, the target 1300 is pinned to 800.
        dy = mVertical->GetContentExtent();
        break;
    case kKeyHome:
        dy = -mVertical->GetPosition();
        break;
    default:
        return false;
    }
    if (dy != 0.0) {
        ScrollBy(qel_CPoint(0.0, dy));
    }
    // A scroll key counts as handled even when the view is already at its edge and does not move.
    return true;
}
