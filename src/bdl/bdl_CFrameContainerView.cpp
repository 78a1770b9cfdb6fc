/*
 * Stands between a window and the page container it owns: drawing, clicks, keys and cursor
 * questions are handed to the container, which picks the frame that answers. Changes of size or
 * place go through the base view first and then UpdateBounds, so the container's bounds are taken
 * from the view's finished canvas frame. Scrolling starts from the container's own scroll
 * position, as this class stores none.
 */
#include "bdl_CFrameContainerView.h"

#include "bdl_CContainerDropHandler.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_CComponentFrame.h"

#include "qel_CCanvas.h"
#include "qel_CHostWindow.h"
#include "qel_CSystemEvent.h"

#include <algorithm>
#include <cmath>

bdl_CFrameContainerView::bdl_CFrameContainerView(qel_CHostWindow* window, const qel_CRect& rect, EKind kind)
    : qel_CFrameView(window, rect)
{
    if (kind == kOverlap)
        mContainer = std::make_unique<bdl_COverlapFrameContainer>(window, rect, 0);
    else
        mContainer = std::make_unique<bdl_CSingleFrameContainer>(window, rect);
    // Built on the container, so the container has to exist by now.
    mDropHandler = std::make_unique<bdl_CContainerDropHandler>(*this, *mContainer);
}

bdl_CFrameContainerView::~bdl_CFrameContainerView()
{
    // Reverse of the order of construction: the drop handler was built on the container and must
    // not outlive it.
    mDropHandler.reset();
    mContainer.reset();
}

bdl_CFrameContainerView* bdl_CFrameContainerView::Of(const qel_CHostWindow* window)
{
    // The cast also yields null when the root view is of another class.
    return window == nullptr ? nullptr : dynamic_cast<bdl_CFrameContainerView*>(window->GetFrameView());
}

qel_CDropHandler* bdl_CFrameContainerView::GetDropHandler() const { return mDropHandler.get(); }

void bdl_CFrameContainerView::ScrollTo(const qel_CPoint& pagePosition)
{
    // Only the low side is limited. From position (0, 10), a request for (0, -6) becomes (0, 0)
    // and a delta of (0, -10).
    const qel_CPoint target(std::max(0.0, pagePosition.x), std::max(0.0, pagePosition.y));
    const qel_CPoint current = mContainer->GetScrollPosition();
    const qel_CPoint delta(target.x - current.x, target.y - current.y);
    if (delta.x == 0 && delta.y == 0)
        return;
    mContainer->ScrollBy(delta, false);
    mContainer->InvalidateAll();
}

qel_CPoint bdl_CFrameContainerView::GetImageSize() const
{
    // With an extent of 600 by 800, a view of 401 by 300 and neither axis scaled, the slack is 200
    // and 150, which gives 800 by 950.
    qel_CPoint size = mContainer->GetExtent();
    if (!mNoSlack) {
        const qel_CPoint frame = GetSize();
        if (!mContainer->IsScaledHorizontally())
            size.x += static_cast<int32_t>(frame.x) / 2;
        if (!mContainer->IsScaledVertically())
            size.y += static_cast<int32_t>(frame.y) / 2;
    }
    return qel_CPoint(std::trunc(size.x), std::trunc(size.y));
}

void bdl_CFrameContainerView::Draw(qel_CCanvas& canvas) { mContainer->Draw(canvas); }

void bdl_CFrameContainerView::SetSize(const qel_CPoint& size)
{
    qel_CFrameView::SetSize(size);
    UpdateBounds();
}

void bdl_CFrameContainerView::RequestSize(const qel_CPoint& size)
{
    qel_CFrameView::RequestSize(size);
    UpdateBounds();
}

void bdl_CFrameContainerView::SetCanvasLocation(const qel_CPoint& location)
{
    qel_CFrameView::SetCanvasLocation(location);
    UpdateBounds();
}

void bdl_CFrameContainerView::UpdateBounds()
{
    // The container is null until the constructor body makes it and again once the destructor has
    // reset it.
    if (mContainer)
        mContainer->SetBounds(GetFrameInCanvas());
}

bool bdl_CFrameContainerView::HandleMouseDown(const qel_CMouseEvent& event)
{
    mContainer->DispatchMouse(kEventMouseDown, event.GetRecord(), event.GetLocalWhere());
    // Runs after the dispatch, so the hook sees the target as the press left it, whatever the
    // container answered.
    if (mClickHook)
        mClickHook();
    return true;
}

bool bdl_CFrameContainerView::HandleMouseUp(const qel_CMouseEvent& event)
{
    mContainer->DispatchMouse(kEventMouseUp, event.GetRecord(), event.GetLocalWhere());
    return true;
}

bool bdl_CFrameContainerView::HandleContextClick(const qel_CMouseEvent& event)
{
    // Unlike a press or release, the container's answer is passed on, so an unclaimed context
    // click is reported as unhandled.
    return mContainer->DispatchMouse(kEventContextClick, event.GetRecord(), event.GetLocalWhere());
}

bool bdl_CFrameContainerView::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    // The target frame hears the arrow and navigation keys first; arrows then nudge the
    // target, and with no target (or a key the page does not nudge with) the page scrolls.
    constexpr double kLine = 16.0;
    // A page step leaves one line of the old view in sight: a height of 400 scrolls by 384. At a
    // height of 20 the step is still 16, never zero or negative.
    const double page = std::max(kLine, mContainer->GetBounds().GetHeight() - kLine);
    qel_CPoint scroll(0, 0);
    switch (event.GetKeyCode()) {
    case kKeyLeftArrow:
        scroll.x = -kLine;
        break;
    case kKeyRightArrow:
        scroll.x = kLine;
        break;
    case kKeyUpArrow:
        scroll.y = -kLine;
        break;
    case kKeyDownArrow:
        scroll.y = kLine;
        break;
    case kKeyPageUp:
        scroll.y = -page;
        break;
    case kKeyPageDown:
        scroll.y = page;
        break;
    case kKeyHome:
        // The negated position, so that adding it to the position below gives (0, 0).
        scroll = qel_CPoint(-mContainer->GetScrollPosition().x, -mContainer->GetScrollPosition().y);
        break;
    default:
        return mContainer->DispatchToTarget(kEventVirtualKeyDown, event.GetRecord());
    }
    if (mContainer->DispatchToTarget(kEventVirtualKeyDown, event.GetRecord()))
        return true;
    const bool arrow = event.GetKeyCode() == kKeyLeftArrow || event.GetKeyCode() == kKeyRightArrow ||
                       event.GetKeyCode() == kKeyUpArrow || event.GetKeyCode() == kKeyDownArrow;
    if (arrow && mContainer->HandleArrowKey(event.GetRecord()))
        return true;
    // The key counts as handled even if nothing moves: Up at the top asks for -16, which ScrollTo
    // raises to 0 and then drops as no change.
    const qel_CPoint position = mContainer->GetScrollPosition();
    ScrollTo(qel_CPoint(position.x + scroll.x, position.y + scroll.y));
    return true;
}

bool bdl_CFrameContainerView::AdjustCursorAt(const qel_CPoint& point)
{
    if (mContainer->AdjustCursor(point))
        return true;
    return qel_CFrameView::AdjustCursorAt(point);
}

bool bdl_CFrameContainerView::UpdateStatusTextAt(const qel_CPoint& point)
{
    // The outline belongs to the container, not to the frame, so the base walk would show
    // the program's default text while the mouse crosses the box's own border.
    if (FindInnerFrameAt(point) == nullptr) {
        // Reached only where no frame lies under the point. A frame that declines leaves the text
        // to the base walk.
        if (bdl_CComponentFrame* frame = mContainer->FindFrameOutlineAt(point)) {
            if (frame->UpdateStatusText(ToInnerFrame(*frame, point)))
                return true;
        }
    }
    return qel_CFrameView::UpdateStatusTextAt(point);
}

qel_CFrameView* bdl_CFrameContainerView::FindInnerFrameAt(const qel_CPoint& point)
{
    return mContainer->FindFrameAtWindowPoint(point);
}
