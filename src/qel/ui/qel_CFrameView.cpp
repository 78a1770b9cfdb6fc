/*
 * Ties a tree of views to a place on a window's canvas and passes mouse and activation events into
 * it. HandleFrameEvent takes mCanvasLocation off the event's point to get the frame's own
 * coordinates, then walks from the deepest view outwards, once for the cursor and once for the
 * status text. An inner frame under the point takes over such a walk completely, with the point
 * converted by ToInnerFrame. The frame view itself stands in as keyboard target when none is
 * given.
 */
#include "qel_CFrameView.h"

#include "qel_CStatusBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CWindow.h"
#include "qel_UEventServices.h"

qel_CFrameView::qel_CFrameView(qel_CHostWindow* window) : qel_CFrameView(window, qel_CRect())
{
}

qel_CFrameView::qel_CFrameView(qel_CHostWindow* window, const qel_CRect& rect)
    : qel_CSuperView(nullptr, qel_CRect(0.0, 0.0, rect.GetWidth(), rect.GetHeight()), qel_FourChar("fram")),
      mPlatformWindow(window),
      mWindow(std::make_unique<qel_CWindow>(window)),
      mCanvasLocation(rect.left, rect.top)
{
    SetTargetOwner(this);
    qel_MTargetOwner::SetTarget(this, false);
}

qel_CFrameView::~qel_CFrameView()
{
    DeleteAllSubviews();
    // The qualified call matters: this class's own SetTarget turns null into the frame view, so
    // the target would not be cleared.
    qel_MTargetOwner::SetTarget(nullptr, false);
    SetTargetOwner(nullptr);
}

qel_CFrameView* qel_CFrameView::GetFrameView() const
{
    return const_cast<qel_CFrameView*>(this);
}

qel_CView* qel_CFrameView::GetRootView() const
{
    return const_cast<qel_CFrameView*>(this);
}

void qel_CFrameView::SetCanvasLocation(const qel_CPoint& location)
{
    if (location.x == mCanvasLocation.x && location.y == mCanvasLocation.y) {
        return;
    }
    // This Invalidate has to run while mCanvasLocation still holds the old place; MovedInCanvas
    // and the second one need the new place.
    if (GetAutoRefresh()) {
        Invalidate();
    }
    const qel_CPoint old = mCanvasLocation;
    mCanvasLocation = location;
    MovedInCanvas(old);
    if (GetAutoRefresh()) {
        Invalidate();
    }
}

void qel_CFrameView::RequestSize(const qel_CPoint& size)
{
    qel_CSuperView::SetSize(size);
}

bool qel_CFrameView::HandleFrameEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window)
{
    if (kind == kEventWindow3) {
        return false;
    }
    qel_CPoint point = GetLocalWhereFromEventRecord(record, window);
    point.x -= mCanvasLocation.x;
    point.y -= mCanvasLocation.y;
    AdjustCursorAt(point);
    UpdateStatusTextAt(point);
    return true;
}

bool qel_CFrameView::Activate(const qel_CActivateEvent&, const qel_SEventRecord&, qel_CHostWindow*)
{
    // Without arguments this picks the view tree's Activate, not this function again.
    Activate();
    return true;
}

bool qel_CFrameView::Deactivate(const qel_CActivateEvent&, const qel_SEventRecord&, qel_CHostWindow*)
{
    Deactivate();
    return true;
}

qel_CPoint qel_CFrameView::ToInnerFrame(const qel_CFrameView& inner, const qel_CPoint& point) const
{
    const qel_CPoint place = inner.GetLocationInCanvas();
    // With this frame at (10, 10), the inner one at (60, 40) and the point (70, 50), the answer is
    // (20, 20).
    return qel_CPoint(point.x + mCanvasLocation.x - place.x, point.y + mCanvasLocation.y - place.y);
}

bool qel_CFrameView::AdjustCursorAt(const qel_CPoint& point)
{
    // The inner frame's answer is final: even when it is false, the views of this frame are not
    // asked.
    if (qel_CFrameView* inner = FindInnerFrameAt(point)) {
        return inner->AdjustCursorAt(ToInnerFrame(*inner, point));
    }
    for (qel_CView* view = FindDeepestSubviewAt(point, true); view != nullptr; view = view->GetSuperView()) {
        if (view->AdjustCursor(point)) {
            return true;
        }
    }
    qel_MEventServices::Get().SetCursor(kArrowCursor);
    return false;
}

bool qel_CFrameView::UpdateStatusTextAt(const qel_CPoint& point)
{
    if (qel_CFrameView* inner = FindInnerFrameAt(point)) {
        return inner->UpdateStatusTextAt(ToInnerFrame(*inner, point));
    }
    for (qel_CView* view = FindDeepestSubviewAt(point, true); view != nullptr; view = view->GetSuperView()) {
        if (view->UpdateStatusText(point)) {
            return true;
        }
    }
    qel_CStatusBar::Get().ShowDefaultText(mPlatformWindow);
    return false;
}

bool qel_CFrameView::ScrollWheelAt(const qel_CPoint& point, const qel_CPoint& lines)
{
    if (qel_CFrameView* inner = FindInnerFrameAt(point)) {
        return inner->ScrollWheelAt(ToInnerFrame(*inner, point), lines);
    }
    for (qel_CView* view = FindDeepestSubviewAt(point, true); view != nullptr; view = view->GetSuperView()) {
        if (view->ScrollWheel(lines)) {
            return true;
        }
    }
    // Unlike the cursor and status text walks, this one has no default action to fall back on.
    return false;
}

qel_MEventHandler* qel_CFrameView::FindHandlerAt(const qel_CPoint& point)
{
    // Only this frame's own subviews are searched; inner frames are not entered here.
    return FindDeepestSubviewAt(point, true);
}

void qel_CFrameView::SetTarget(qel_MTargetableHandler* handler, bool notify)
{
    qel_MTargetOwner::SetTarget(handler != nullptr ? handler : this, notify);
}
