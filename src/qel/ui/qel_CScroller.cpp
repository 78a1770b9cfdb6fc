#include "qel_CScroller.h"

#include "qel_CHostWindow.h"
#include "qel_CRect.h"
#include "qel_CSystemEvent.h"
#include "qel_CView.h"

#include <algorithm>
#include <cmath>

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

double qel_CScrollInfo::GetPageStep(int32_t direction) const
{
    return GetVisibleExtent() - GetLineStep(direction);
}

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
    const double d = Pin(position + delta) - position;
    for (size_t i = 0; i < mCount; ++i) {
        ScrollView(*mViews[i], d);
    }
}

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
    if (mCount < kMaxViews) {
        mViews[mCount++] = view;
    }
}

void qel_CScrollInfo::RemoveView(qel_CView* view)
{
    auto end = std::remove(mViews.begin(), mViews.begin() + static_cast<ptrdiff_t>(mCount), view);
    mCount = static_cast<size_t>(end - mViews.begin());
    std::fill(end, mViews.end(), nullptr);
}

qel_CView* qel_CScrollInfo::GetNextView(const qel_CView* view) const
{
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

qel_CScrollInfo* qel_CScroller::Info(int32_t orientation) const
{
    return orientation == kScrollHorizontal ? mHorizontal.get() : mVertical.get();
}

void qel_CScroller::AttachView(qel_CView* view, int32_t axes)
{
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
    const double dx = mHorizontal && mHorizontal->ContainsView(&view) ? std::trunc(delta.x) : 0.0;
    const double dy = mVertical && mVertical->ContainsView(&view) ? std::trunc(delta.y) : 0.0;
    auto* scrollable = dynamic_cast<qel_MScrollable*>(&view);
    if (scrollable != nullptr) {
        scrollable->WillScroll();
    }
    if (dx != 0.0) {
        mHorizontal->ScrollView(view, dx);
    }
    if (dy != 0.0) {
        mVertical->ScrollView(view, dy);
    }
    view.Invalidate();
    if (qel_CHostWindow* window = view.GetPlatformWindow()) {
        window->UpdateNow();
    }
    if (scrollable != nullptr) {
        scrollable->DidScroll(view, delta);
    }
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
    return true;
}
