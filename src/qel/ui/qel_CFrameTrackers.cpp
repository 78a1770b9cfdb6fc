/*
 * Runs the mouse drags that resize or move a frame on its page. OnBegin takes a snapshot of the
 * frame, DrawFeedback turns the current point into a new rectangle or place, and OnEnd repeats
 * that sum for the final point, applies it and records the change for undo. In live mode each
 * feedback step changes the frame itself; otherwise only mOutline changes, and the inverted
 * outline must be drawn again from the same mOutline to vanish. Points arrive in the frame's local
 * coordinates, while limits and snapping work on the canvas or page.
 */
#include "qel_CFrameTrackers.h"

#include "qel_CFrameView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_CMoveFrameCommand.h"
#include "qel_MFrameContainer.h"
#include "qel_StandardColors.h"
#include "qel_UEventServices.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kGrid = 5.0;

// A view that answers no frame view must be one itself; if it is not, the reference cast throws
// std::bad_cast.
qel_CFrameView& RootOf(qel_CView& view)
{
    qel_CFrameView* root = view.GetFrameView();
    return root != nullptr ? *root : dynamic_cast<qel_CFrameView&>(view);
}

// Frames that are not placed frames get limits of zero to infinity, so the later clamping leaves
// any non-negative size as it is.
void GetLimits(const qel_CFrameView& frame, qel_CPoint& minimum, qel_CPoint& maximum)
{
    if (const auto* placed = dynamic_cast<const qel_MPlacedFrame*>(&frame)) {
        placed->GetSizeLimits(minimum, maximum);
        return;
    }
    minimum = qel_CPoint(0, 0);
    maximum = qel_CPoint(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
}

qel_CPoint Snap(const qel_CPoint& point)
{
    return qel_CPoint::SnapToGrid(point, qel_CPoint(kGrid, kGrid), qel_CPoint(0, 0));
}

int32_t CursorForHandle(int32_t handle)
{
    switch (handle) {
    case 1:
    case 3:
    case 7:
    case 9:
        return 131;
    case 2:
    case 8:
        return 132;
    case 4:
    case 10:
        return 133;
    case 5:
    case 6:
    case 11:
    case 12:
        return 130;
    default:
        return kArrowCursor;
    }
}

} // namespace

qel_CFrameOutlineTracker::qel_CFrameOutlineTracker(qel_MFrameContainer& container, qel_CFrameView& frame, bool live,
                                                   bool needsMovement)
    : qel_CFeedbackTracker(frame, needsMovement, true, true),
      mContainer(container),
      mFrame(frame),
      mLive(live),
      mPenColors(XorPenColors)
{
    mPen.width = 1.0;
    mPen.style = kOutlinePenStyle;
}

void qel_CFrameOutlineTracker::NoteFrameBefore()
{
    mOutline = mFrame.GetLocalBounds();
    mFrameBefore = mFrame.GetFrameInCanvas();
    mScrollBefore = mContainer.GetScrollPosition();
    const auto* placed = dynamic_cast<const qel_MPlacedFrame*>(&mFrame);
    // Kept for undo, because applying a new size may collapse or expand the frame.
    mCollapsedBefore = placed != nullptr && placed->IsCollapsed();
}

bool qel_CFrameOutlineTracker::EraseOutline(qel_CGraphicsContext& context, bool erasing)
{
    // Callers come here before they change mOutline: inverting a different rectangle would leave
    // the old outline standing and add a second one.
    if (erasing && !mLive) {
        DrawOutline(context);
    }
    return erasing;
}

void qel_CFrameOutlineTracker::DrawOutline(qel_CGraphicsContext& context)
{
    context.DrawRect(mOutline, 1, mPenColors, mPen);
}

void qel_CFrameOutlineTracker::RecordChange(bool resize)
{
    if (mFrame.GetFrameInCanvas().Equals(mFrameBefore)) {
        return;
    }
    // The frame already has its new rectangle here, so the command is handed the old rectangle,
    // scroll position and collapsed state. Without a command owner the change stays but no command
    // is made.
    if (qel_MCommandOwner* owner = mContainer.GetCommandOwner()) {
        (new qel_CMoveFrameCommand(owner, mContainer, mFrame, mFrameBefore, mScrollBefore, resize, mCollapsedBefore))
            ->Do(true);
    }
}

qel_CFrameResizeTracker::qel_CFrameResizeTracker(qel_MFrameContainer& container, qel_CView& view, int32_t handle,
                                                 bool live, bool needsMovement)
    : qel_CFrameOutlineTracker(container, RootOf(view), live, needsMovement), mHandle(handle)
{
}

qel_CPoint qel_CFrameResizeTracker::OnBegin(const qel_CPoint& start)
{
    NoteFrameBefore();
    qel_MEventServices::Get().SetCursor(CursorForHandle(mHandle));
    return start;
}

qel_CRect qel_CFrameResizeTracker::ComputeNewFrame(const qel_CPoint& point, bool& leftOrTopMoved) const
{
    const qel_CRect f = mFrame.GetFrameInCanvas();
    qel_CPoint p = mFrame.LocalToCanvas(point);
    qel_CPoint minimum;
    qel_CPoint maximum;
    GetLimits(mFrame, minimum, maximum);
    const qel_CPoint origin = mContainer.GetBoundsInCanvas().TopLeft();
    const int32_t h = mHandle;
    // The left edge stops 4 units inside the page, then gives way to the minimum width: with the
    // right edge at 300 and a minimum of 50, a mouse at 280 would leave 20, so the edge goes to
    // 250.
    if (h == 2 || h == 10 || h == 11 || h == 12) {
        p.x = std::max(p.x, origin.x + 4);
        if (minimum.x > f.right - p.x) {
            p.x = f.right - minimum.x;
        }
    }
    if (h >= 1 && h <= 4) {
        p.y = std::max(p.y, origin.y + 4);
        if (minimum.y > f.bottom - p.y) {
            p.y = f.bottom - minimum.y;
        }
    }
    qel_CRect r = f;
    switch (h) {
    case 1:
    case 3:
        r.top = p.y;
        break;
    case 2:
        r.left = p.x;
        r.top = p.y;
        break;
    case 4:
        r.top = p.y;
        r.right = p.x;
        break;
    case 5:
    case 6:
        r.right = p.x;
        break;
    case 7:
    case 9:
        r.bottom = p.y;
        break;
    case 8:
        r.right = p.x;
        r.bottom = p.y;
        break;
    case 10:
        r.left = p.x;
        r.bottom = p.y;
        break;
    default:
        r.left = p.x;
        break;
    }
    leftOrTopMoved = h == 1 || h == 2 || h == 3 || h == 4 || h == 10 || h == 11 || h == 12;
    qel_CPoint size(r.GetWidth(), r.GetHeight());
    if (leftOrTopMoved) {
        // The top-left snaps; the bottom-right stays where it is.
        const qel_CPoint snapped = Snap(r.TopLeft());
        // What the snap moves the corner is taken off the size: a left edge going from 103 to 105
        // cuts a width of 197 to 195, which keeps the right edge at 300.
        size.x -= snapped.x - r.left;
        size.y -= snapped.y - r.top;
        r.left = snapped.x;
        r.top = snapped.y;
    } else if (size.x >= 48 && size.y >= 48) {
        // Here the size snaps, not the corner, and only when both sides reach 48; a frame of 48 by
        // 30 is not snapped at all.
        size = Snap(size);
    }
    // For the right and bottom edges only this step enforces the minimum, and it also lifts the
    // negative size of an edge dragged past its opposite. If the limits contradict each other, the
    // maximum wins.
    size.x = std::min(std::max(size.x, minimum.x), maximum.x);
    size.y = std::min(std::max(size.y, minimum.y), maximum.y);
    qel_CPoint a = r.TopLeft();
    qel_CPoint b(r.left + size.x, r.top + size.y);
    qel_CPoint::Normalize(a, b);
    return qel_CRect::FromCorners(a, b);
}

void qel_CFrameResizeTracker::ApplyNewFrame(const qel_CRect& frame, bool leftOrTopMoved)
{
    if (leftOrTopMoved) {
        mContainer.MoveFrame(mFrame, frame.TopLeft());
    }
    const qel_CPoint size = mContainer.ResizeFrame(mFrame, qel_CPoint(frame.GetWidth(), frame.GetHeight()));
    if (auto* placed = dynamic_cast<qel_MPlacedFrame*>(&mFrame)) {
        qel_CPoint minimum;
        qel_CPoint maximum;
        placed->GetSizeLimits(minimum, maximum);
        // The size the container answers is tested, not the one asked for. Both sides must equal
        // the minimum to collapse the frame; a difference in either one expands it again.
        const bool atMinimum = size.x == minimum.x && size.y == minimum.y;
        if (!placed->IsCollapsed() && atMinimum) {
            placed->Collapse();
        } else if (placed->IsCollapsed() && !atMinimum) {
            placed->Expand(size);
        }
    }
    if (qel_CHostWindow* window = mFrame.GetPlatformWindow()) {
        window->UpdateNow();
    }
}

void qel_CFrameResizeTracker::DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint&,
                                           const qel_CPoint& current, bool erasing)
{
    if (EraseOutline(context, erasing)) {
        return;
    }
    bool moved = false;
    const qel_CRect frame = ComputeNewFrame(current, moved);
    if (mLive) {
        ApplyNewFrame(frame, moved);
        return;
    }
    mOutline = mFrame.CanvasToLocal(frame);
    DrawOutline(context);
}

bool qel_CFrameResizeTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    // The outline is erased while mOutline and the frame's place still match what was drawn. The
    // base class's answer, whether the mouse moved, is dropped.
    qel_CFeedbackTracker::OnEnd(start, end);
    bool moved = false;
    const qel_CRect frame = ComputeNewFrame(end, moved);
    ApplyNewFrame(frame, moved);
    qel_MEventServices::Get().SetCursor(kArrowCursor);
    RecordChange(true);
    return true;
}

qel_CFrameLocationTracker::qel_CFrameLocationTracker(qel_MFrameContainer& container, qel_CFrameView& frame, bool live,
                                                     bool needsMovement)
    : qel_CFrameOutlineTracker(container, frame, live, needsMovement)
{
}

qel_CPoint qel_CFrameLocationTracker::OnBegin(const qel_CPoint& start)
{
    qel_MEventServices::Get().SetCursor(139);
    // This comes before the grab offset, which is measured from the mOutline it sets.
    NoteFrameBefore();
    mGrabOffset = qel_CPoint(start.x - mOutline.left, start.y - mOutline.top);
    return start;
}

qel_CPoint qel_CFrameLocationTracker::ComputeNewLocation(const qel_CPoint& point) const
{
    qel_CPoint p = mFrame.LocalToCanvas(qel_CPoint(point.x - mGrabOffset.x, point.y - mGrabOffset.y));
    const qel_CPoint origin = mContainer.GetBoundsInCanvas().TopLeft();
    // The grid starts at the page's corner, not the canvas's: with the page at 7, canvas position
    // 102 is 95 on the page, already on the grid, and comes back as 102.
    p = Snap(qel_CPoint(p.x - origin.x, p.y - origin.y));
    const qel_CPoint scroll = mContainer.GetScrollPosition();
    // The limits come after the snap and so win over the grid; with a vertical scroll of 20 the
    // smallest y is 5 - 20 = -15.
    p.x = std::max(p.x, -scroll.x);
    p.y = std::max(p.y, 5 - scroll.y);
    return qel_CPoint(p.x + origin.x, p.y + origin.y);
}

void qel_CFrameLocationTracker::MoveFrame(const qel_CPoint& canvasTopLeft)
{
    mContainer.MoveFrame(mFrame, canvasTopLeft);
    if (qel_CHostWindow* window = mFrame.GetPlatformWindow()) {
        window->UpdateNow();
    }
}

void qel_CFrameLocationTracker::DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint&,
                                             const qel_CPoint& current, bool erasing)
{
    if (EraseOutline(context, erasing)) {
        return;
    }
    const qel_CPoint p = ComputeNewLocation(current);
    if (mLive) {
        MoveFrame(p);
        return;
    }
    const qel_CPoint local = mFrame.CanvasToLocal(p);
    mOutline.MoveTo(local.x, local.y);
    DrawOutline(context);
}

bool qel_CFrameLocationTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    // The outline goes first: when the frame does not move, nothing else would erase it.
    qel_CFeedbackTracker::OnEnd(start, end);
    MoveFrame(ComputeNewLocation(end));
    qel_MEventServices::Get().SetCursor(kArrowCursor);
    // RecordChange compares the frame as it now stands with the snapshot, so it has to follow the
    // move.
    RecordChange(false);
    return true;
}
