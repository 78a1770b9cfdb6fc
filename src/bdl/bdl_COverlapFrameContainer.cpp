/*
 * Manages a page of component frames that may overlap: their stacking order, selection, keyboard
 * target, mouse handling, drawing and placement. The list from Frames() runs back to front, so
 * drawing walks it forwards and hit testing walks it backwards. A press goes through HitTestPart
 * to TrackFrame when it lands on an outline, else to DispatchToFrame, which raises and targets the
 * frame before passing the event on. Selection (mSelection) and target are separate states that
 * SetTarget keeps in step, while SelectAll and SelectInRect leave a selection with no target.
 * mGrid caches the visible outlines for clipping and has to be reset when order, place, visibility
 * or selection changes. Frame rectangles are in canvas coordinates, whereas invalidation takes
 * them relative to the container's top left.
 */
#include "bdl_COverlapFrameContainer.h"

#include "bdl_CContainerInterface.h"
#include "bdl_CComponentFrame.h"

#include "qel_CCanvas.h"
#include "qel_CFeedbackTracker.h"
#include "qel_CFrameTrackers.h"
#include "qel_CFrameView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_CHostWindow.h"
#include "qel_CMoveFrameCommand.h"
#include "qel_CRegion.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_StandardColors.h"
#include "qel_UEventServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

constexpr uint16_t kCommandKey = 0x0100;
constexpr uint16_t kOptionKey = 0x0800;
constexpr double kHandleThickness = 14.0;
constexpr double kHandleLength = 25.0;
// Side of a clip grid cell in canvas units: coordinate 130 falls in cell 2, and -1 in cell -1.
constexpr double kGridCell = 64.0;

bool CommandOptionHeld()
{
    const uint16_t modifiers = qel_MEventServices::Get().GetCurrentModifiers();
    return (modifiers & kCommandKey) != 0 && (modifiers & kOptionKey) != 0;
}

// Halves away from zero.
double Nearest(double v) { return std::round(v); }

// Parts 1 and 3 share cursor 139 with the Command-Option hover in AdjustCursor, because a press
// there starts a move as well.
int32_t CursorForPart(int32_t part)
{
    switch (part) {
    case 1:
    case 3:
        return 139;
    case 2:
    case 8:
        return 132;
    case 4:
    case 10:
        return 133;
    case 7:
    case 9:
        return 131;
    default:
        return 130;
    }
}

}  // namespace

// The outlines of the visible frames by grid cell, so that the frames above a frame are
// found among those near it only. An outline that covers too many cells is kept apart
// ("huge") and looked at by every query.
struct bdl_COverlapFrameContainer::SClipGrid {
    // Limit for one rectangle, not for the whole grid: 4096 cells is a square of 64 by 64 cells,
    // about 4096 units on a side.
    static constexpr int64_t kMaxCells = 4096;

    // Gives a frame's position among the visible frames; a higher position is nearer the front.
    // Hidden frames have no entry.
    std::unordered_map<const bdl_CComponentFrame*, size_t> index;
    // Parallel to frames: entry i is the outline of frames[i], widened by the selection ring if
    // that frame was selected when the grid was built.
    std::vector<qel_CRect> outlines;
    std::vector<bdl_CComponentFrame*> frames;
    std::vector<size_t> huge;
    std::unordered_map<int64_t, std::vector<size_t>> cells;

    // Packs the column into the high half and the row into the low half. The row goes through
    // uint32_t so that a negative one does not spread its sign bits over the column: (1, -1) gives
    // 0x1FFFFFFFF.
    static int64_t Key(int32_t cx, int32_t cy) { return (static_cast<int64_t>(cx) << 32) ^ static_cast<uint32_t>(cy); }
    // The clamp keeps the cast within int32_t, since 1e9 / 64 is about 15.6 million. Floor, not
    // truncation, so that -1 and 1 fall in different cells.
    static int32_t Cell(double v) { return static_cast<int32_t>(std::floor(std::clamp(v, -1e9, 1e9) / kGridCell)); }
    static bool Fits(const qel_CRect& r)
    {
        // Both end cells count, so a rectangle from 0 to 64 covers two columns. The product is
        // taken in 64 bits, because two large spans would overflow 32.
        return static_cast<int64_t>(Cell(r.right) - Cell(r.left) + 1) * (Cell(r.bottom) - Cell(r.top) + 1) <= kMaxCells;
    }

    // Files index i under each cell the rectangle touches. When it returns false nothing was
    // filed, and the caller must put the index in huge or queries will miss the frame.
    bool Spread(const qel_CRect& r, size_t i)
    {
        if (!Fits(r))
            return false;
        for (int32_t cy = Cell(r.top); cy <= Cell(r.bottom); ++cy)
            for (int32_t cx = Cell(r.left); cx <= Cell(r.right); ++cx)
                cells[Key(cx, cy)].push_back(i);
        return true;
    }

    // False when the area covers too many cells to walk (the caller scans instead).
    template <typename Visit>
    bool ForCells(const qel_CRect& r, Visit visit) const
    {
        // The visitor gets a cell's list as it is: an outline spanning several of the cells walked
        // is handed over several times, so the caller must remove duplicates.
        if (!Fits(r))
            return false;
        for (int32_t cy = Cell(r.top); cy <= Cell(r.bottom); ++cy)
            for (int32_t cx = Cell(r.left); cx <= Cell(r.right); ++cx) {
                const auto it = cells.find(Key(cx, cy));
                if (it != cells.end())
                    visit(it->second);
            }
        return true;
    }
};

bdl_COverlapFrameContainer::bdl_COverlapFrameContainer(qel_CHostWindow* window, const qel_CRect& bounds, int32_t mode)
    : bdl_CFrameContainer(window, bounds, mode)
{
}

bdl_COverlapFrameContainer::~bdl_COverlapFrameContainer()
{
    // Must come before the selection is cleared: SetTarget deselects the old target only if it
    // still finds it in mSelection. Other selected frames are dropped without hearing Deselect.
    SetTarget(nullptr);
    mSelection.clear();
    mNudgedFrame = nullptr;
}

qel_CRect bdl_COverlapFrameContainer::GetOutlineRect(const qel_CRect& frame)
{
    // The top margin is wider to hold the drag bar. A frame (100, 100, 300, 200) has the outline
    // (95, 88, 305, 205).
    return qel_CRect(frame.left - 5, frame.top - 12, frame.right + 5, frame.bottom + 5);
}

qel_CRect bdl_COverlapFrameContainer::GetDragBarRect(const qel_CRect& frame)
{
    // Eight units high and inside the 12 unit top margin of the outline: for a frame whose top is
    // 100 the bar runs from 89 to 97.
    return qel_CRect(frame.left, frame.top - 11, frame.right, frame.top - 3);
}

qel_CRegion bdl_COverlapFrameContainer::GetSelectionRing(const qel_CRect& frame)
{
    qel_CRegion ring = qel_CRegion::FromRect(GetOutlineRect(frame));
    ring.Subtract(qel_CRegion::FromRect(frame));
    return ring;
}

void bdl_COverlapFrameContainer::AddFrame(std::unique_ptr<bdl_CComponentFrame> frame)
{
    if (!frame)
        return;
    // Taken before the move, which leaves the unique_ptr empty; the raw pointer is still needed to
    // invalidate the frame.
    bdl_CComponentFrame* added = frame.get();
    AppendFrame(std::move(frame));
    mGrid.reset();
    added->Invalidate();
    Notify(kNotifyFramesChanged);
}

// Hands ownership back to the caller, or returns null for a frame that is not on this page.
// Target, selection and nudge state let go of the frame first, so that no pointer to it stays
// behind.
std::unique_ptr<bdl_CComponentFrame> bdl_COverlapFrameContainer::RemoveFrame(bdl_CComponentFrame* frame)
{
    if (!ContainsFrame(frame))
        return nullptr;
    if (IsTarget(frame))
        ClearTarget();
    if (IsSelected(frame)) {
        // Done while the frame is still in place, since the ring is worked out from its current
        // rectangle.
        InvalidateSelectionRing(frame);
        EraseFromSelection(frame);
    }
    if (mNudgedFrame == frame)
        mNudgedFrame = nullptr;
    // Read before the frame is taken out, to repaint the place it leaves.
    qel_CRect r = frame->GetFrameInCanvas();
    std::unique_ptr<bdl_CComponentFrame> removed = TakeFrame(frame);
    mGrid.reset();
    // From canvas to container coordinates: with the container's left at 40, a frame at 100 is
    // invalidated at 60.
    r.Offset(-GetBounds().left, -GetBounds().top);
    InvalidateRect(r);
    Notify(kNotifyFramesChanged);
    return removed;
}

// A frame about to be hidden first gives up the target and its selection, so neither stays on
// something the user cannot see. Showing a frame again does not restore them.
void bdl_COverlapFrameContainer::ShowFrame(bdl_CComponentFrame* frame, bool show)
{
    if (frame == nullptr)
        return;
    if (!show && IsTarget(frame))
        ClearTarget();
    if (!show && IsSelected(frame))
        RemoveFromSelection(frame);
    bdl_CFrameContainer::ShowFrame(frame, show);
    // The grid holds visible frames only, so a change of visibility makes its indices stale.
    mGrid.reset();
}

void bdl_COverlapFrameContainer::BringFrameToFront(bdl_CComponentFrame* frame)
{
    auto& frames = Frames();
    // The test for an empty list must come first, because back() on an empty vector is undefined.
    if (frames.empty() || frames.back() == frame)
        return;
    const auto it = std::find(frames.begin(), frames.end(), frame);
    if (it == frames.end())
        return;
    // The end of the list is the front of the page. The pointer is only compared until it is found
    // in the list, so an unknown frame is ignored without being touched.
    frames.erase(it);
    frames.push_back(frame);
    mGrid.reset();
    frame->Invalidate();
    if (IsSelected(frame))
        InvalidateSelectionRing(frame);
}

void bdl_COverlapFrameContainer::SendFrameToBack(bdl_CComponentFrame* frame)
{
    auto& frames = Frames();
    const auto it = std::find(frames.begin(), frames.end(), frame);
    if (it == frames.end())
        return;
    // Moves the frame to the start and shifts those before it up by one, keeping their order:
    // sending C back in A, B, C, D gives C, A, B, D.
    std::rotate(frames.begin(), it, it + 1);
    mGrid.reset();
}

// Asks for the new size after cutting it back at the container's edges and at neighbours in the
// way. The top left stays fixed, and the outline is invalidated before and after because both
// areas need repainting.
void bdl_COverlapFrameContainer::GrowFrame(bdl_CComponentFrame* frame, const qel_CPoint& size)
{
    if (!ContainsFrame(frame))
        return;
    InvalidateOutline(frame);
    const qel_CRect f = frame->GetFrameInCanvas();
    qel_CRect r(f.left, f.top, f.left + size.x, f.top + size.y);
    const qel_CRect& bounds = GetBounds();
    // Growth stops 5 short of the container's edge: with the edge at 500 and the frame's right at
    // 300, a request reaching 600 ends at 495. A frame already at or past the edge may keep its
    // extent but not grow further. The next line does the same for the height.
    r.right = bounds.right <= f.right ? std::min(r.right, f.right) : std::min(r.right, bounds.right - 5);
    r.bottom = bounds.bottom <= f.bottom ? std::min(r.bottom, f.bottom) : std::min(r.bottom, bounds.bottom - 5);
    for (const bdl_CComponentFrame* other : Frames()) {
        if (other == frame)
            continue;
        qel_CRect e = other->GetFrameInCanvas();
        // The neighbour is widened to the left and upwards, the sides that growth approaches from,
        // so that a gap of 5 beside it and 8 above it stays free.
        e.left -= 5;
        e.top -= 8;
        if (!e.Intersects(r))
            continue;
        // A neighbour that already overlaps the frame offers no edge to stop at, so growth is
        // refused in both directions; shrinking is still allowed.
        if (e.Intersects(f)) {
            r.right = std::min(r.right, f.right);
            r.bottom = std::min(r.bottom, f.bottom);
        } else if (f.right <= e.left && e.left < r.right && e.top < f.bottom) {
            // The neighbour lies to the right and level with the frame. With its left at 400 the
            // widened edge is 395, so a right side asked for at 450 ends at 395.
            r.right = e.left;
        } else if (f.bottom <= e.top && e.top < r.bottom && e.left < f.right) {
            r.bottom = e.top;
        }
    }
    frame->RequestSize(qel_CPoint(r.GetWidth(), r.GetHeight()));
    InvalidateOutline(frame);
}

// Passes the target from the old frame to the new one; null just clears it, and a frame from
// elsewhere is ignored. The old frame is deactivated and deselected before the new one is stored,
// so the two are not active together. Other selected frames stay selected.
void bdl_COverlapFrameContainer::SetTarget(bdl_CComponentFrame* frame)
{
    bdl_CComponentFrame* old = GetTarget();
    if (frame == old)
        return;
    if (frame != nullptr && !ContainsFrame(frame))
        return;
    // With no old target the new one is activated at once. An old target that was inactive means
    // the page's target is asleep, so the new one is only stored and selected, and ActivateTarget
    // wakes it later.
    bool wasActive = true;
    if (old != nullptr) {
        // Has to be read before Deactivate changes the answer.
        wasActive = old->IsFrameActive();
        if (old->IsFrameActive())
            old->Deactivate();
        if (IsSelected(old))
            RemoveFromSelection(old);
    }
    StoreTarget(frame);
    if (frame == nullptr)
        return;
    if (wasActive) {
        if (bdl_CContainerInterface* interface = bdl_CContainerInterface::Get())
            interface->MakeContainerViewTarget(frame->GetPlatformWindow());
        BringFrameToFront(frame);
        frame->Activate();
    }
    if (!IsSelected(frame))
        AddToSelection(frame);
}

// Wakes the stored target again, the counterpart of DeactivateTarget. Without a target, or with
// one already active, nothing happens.
void bdl_COverlapFrameContainer::ActivateTarget()
{
    bdl_CComponentFrame* target = GetTarget();
    if (target == nullptr || target->IsFrameActive())
        return;
    if (bdl_CContainerInterface* interface = bdl_CContainerInterface::Get())
        interface->MakeContainerViewTarget(target->GetPlatformWindow());
    BringFrameToFront(target);
    target->Activate();
    // The page's list and the frame's own flag are two states: DeactivateTarget clears the flag
    // but leaves the list, and this line brings them back together.
    if (IsSelected(target) && !target->IsSelected())
        target->Select();
}

void bdl_COverlapFrameContainer::DeactivateTarget()
{
    bdl_CComponentFrame* target = GetTarget();
    if (target == nullptr || !target->IsFrameActive())
        return;
    target->Deactivate();
    // Only the frame itself is told; it stays in mSelection, so the ring is still drawn and
    // ActivateTarget can select it again.
    if (IsSelected(target) && target->IsSelected())
        target->Deselect();
}

// Moves a frame to a canvas location. A call with the current location returns early, with no
// repaint and no LocationChanged. With redraw false neither invalidation nor notification happens
// here, as BoundsChanged wants while it rescales many frames.
void bdl_COverlapFrameContainer::MoveFrame(bdl_CComponentFrame* frame, const qel_CPoint& location, bool redraw)
{
    if (frame == nullptr)
        return;
    const qel_CPoint current = frame->GetLocationInCanvas();
    if (location.x == current.x && location.y == current.y)
        return;
    const bool selected = IsSelected(frame);
    // Kept from before the move, so that listeners are notified only if the move changed the
    // page's extent.
    const qel_CPoint extent = GetExtent();
    if (redraw) {
        // Runs once here for the old place and again after the move for the new one. A selected
        // frame needs its outline repainted too, not just its own area.
        if (selected)
            InvalidateOutline(frame);
        else
            frame->Invalidate();
    }
    // The location is set first, because LocationChanged receives the old one and the frame must
    // already stand at the new one.
    frame->SetCanvasLocation(location);
    frame->LocationChanged(current);
    mGrid.reset();
    if (redraw) {
        if (selected)
            InvalidateOutline(frame);
        else
            frame->Invalidate();
        const qel_CPoint now = GetExtent();
        if (now.x != extent.x || now.y != extent.y)
            Notify(kNotifyFramesChanged);
    }
}

// Changes the caller's size as well, so that it can read back what was asked for after clamping.
// With limits 50 and 400, a width of 20 becomes 50 and 900 becomes 400.
void bdl_COverlapFrameContainer::ResizeFrame(bdl_CComponentFrame* frame, qel_CPoint& size)
{
    if (frame == nullptr)
        return;
    qel_CPoint minimum;
    qel_CPoint maximum;
    frame->GetSizeLimits(minimum, maximum);
    size.x = std::min(std::max(size.x, minimum.x), maximum.x);
    size.y = std::min(std::max(size.y, minimum.y), maximum.y);
    const bool selected = IsSelected(frame);
    if (selected)
        InvalidateSelectionRing(frame);
    frame->RequestSize(size);
    mGrid.reset();
    if (selected)
        InvalidateSelectionRing(frame);
    Notify(kNotifyFramesChanged);
}

// Returns the union of the frames with the scroll position added, so it is not in plain canvas
// coordinates. No frames, or none visible when visibleOnly is set, gives an empty rectangle.
qel_CRect bdl_COverlapFrameContainer::GetFramesBounds(bool visibleOnly) const
{
    qel_CRect bounds;
    bool any = false;
    const qel_CPoint scroll = GetScrollPosition();
    for (const bdl_CComponentFrame* frame : Frames()) {
        if (visibleOnly && !frame->IsVisibleInHierarchy())
            continue;
        qel_CRect r = frame->GetFrameInCanvas();
        r.Offset(scroll.x, scroll.y);
        if (!any) {
            bounds = r;
            any = true;
        } else {
            bounds.Union(r);
        }
    }
    return any ? bounds : qel_CRect();
}

// Takes and returns canvas coordinates but clamps and snaps relative to the page, so the grid
// scrolls along with the page.
qel_CPoint bdl_COverlapFrameContainer::ConstrainLocation(const qel_CPoint& location) const
{
    const qel_CRect& bounds = GetBounds();
    const qel_CPoint scroll = GetScrollPosition();
    double x = location.x - bounds.left + scroll.x;
    double y = location.y - bounds.top + scroll.y;
    x = std::max(x, 0.0);
    y = std::max(y, 5.0);
    // Rounds to the nearest multiple of 5, with ties going to the even multiple in the default
    // rounding mode: 13 becomes 15, 12.5 becomes 10 and 17.5 becomes 20. The clamp comes first,
    // and its minimum of 5 for y is itself on the grid, so snapping cannot undo it.
    x = std::nearbyint(x / 5.0) * 5.0;
    y = std::nearbyint(y / 5.0) * 5.0;
    return qel_CPoint(x + bounds.left - scroll.x, y + bounds.top - scroll.y);
}

// Nudges the target by one grid step. False means that there is no target or the key is not an
// arrow; an arrow that cannot move the frame any further still counts as handled.
bool bdl_COverlapFrameContainer::HandleArrowKey(const qel_SEventRecord& record)
{
    bdl_CComponentFrame* target = GetTarget();
    if (target == nullptr)
        return false;
    double dx = 0;
    double dy = 0;
    // The key code sits in the second lowest byte of the message.
    switch ((record.message >> 8) & 0xFF) {
    case kKeyLeftArrow:
        dx = -5;
        break;
    case kKeyRightArrow:
        dx = 5;
        break;
    case kKeyDownArrow:
        dy = 5;
        break;
    case kKeyUpArrow:
        dy = -5;
        break;
    default:
        return false;
    }
    // The step is snapped as well, so a frame off the grid lands on it: from page position 12, a
    // right arrow aims at 17 and arrives at 15.
    const qel_CPoint location = target->GetLocationInCanvas();
    const qel_CPoint to =
        KeepOnPage(ConstrainLocation(qel_CPoint(location.x + dx, location.y + dy)), target->GetSize());
    // At the page's edge the key moves nothing, and records nothing.
    if (to.x == location.x && to.y == location.y)
        return true;
    if (qel_MCommandOwner* owner = target->GetCommandOwner()) {
        qel_CUndoHistory& history = owner->GetUndoHistory();
        // A run of nudges shares one undo step. A command is recorded for the first press, for
        // another target, or when something else has changed the history since. It takes the
        // frame's rectangle, so it must be made before MoveFrame.
        if (target != mNudgedFrame || history.GetChangeCount() != mNudgeStamp) {
            (new qel_CMoveFrameCommand(owner, *this, *target, target->GetFrameInCanvas(), GetScrollPosition(), false))
                ->Do(true);
            mNudgedFrame = target;
            // Read after Do, so that the command's own entry is part of the stamp and the next
            // press does not mistake it for a foreign change.
            mNudgeStamp = history.GetChangeCount();
        }
    }
    MoveFrame(target, to, true);
    if (bdl_CContainerInterface* interface = bdl_CContainerInterface::Get())
        if (!interface->IsViewVisible(*target))
            interface->ScrollToView(*target, (dx != 0 ? 1 : 0) + (dy != 0 ? 2 : 0));
    Notify(kNotifyFramesChanged);
    return true;
}

// Returns the part of the outline under a canvas point, or 0 for none. The frame's own handle
// parts take precedence over those of the outline.
int32_t bdl_COverlapFrameContainer::HitTestPart(const qel_CPoint& point, const bdl_CComponentFrame* frame) const
{
    if (const int32_t own = frame->GetHandlePartAt(point); own != 0)
        return own;
    const qel_CRect r = frame->GetFrameInCanvas();
    // The inner test is strict, so the frame's edge counts as outline: for a frame from 100 to
    // 300, x = 100 can hit a handle while x = 101 belongs to the content.
    if (!GetOutlineRect(r).Contains(point) || (r.left < point.x && point.x < r.right && r.top < point.y && point.y < r.bottom))
        return 0;
    qel_CRect handles = r;
    // Negative insets enlarge the rectangle, by one handle thickness on each side. Reach is still
    // limited by the outline test above: 5 units at the sides and bottom, 12 at the top.
    handles.Inset(-kHandleThickness, -kHandleThickness, -kHandleThickness, -kHandleThickness);
    return qel_CRect::FindHandle(handles, point, kHandleThickness, kHandleLength);
}

bool bdl_COverlapFrameContainer::MoveGesture(const qel_CMouseEvent& event, bdl_CComponentFrame* frame)
{
    qel_CFrameLocationTracker tracker(*this, *frame, true, true);
    return tracker.Track(event);
}

// Raises and targets the frame, then runs the drag for the part: 1 and 3 move it, the others up to
// 12 resize it. A part above 12 returns false, but by then the frame has already come to the
// front.
bool bdl_COverlapFrameContainer::TrackFrame(const qel_CMouseEvent& event, bdl_CComponentFrame* frame, int32_t part)
{
    if (part == 0 || frame == nullptr)
        return false;
    BringFrameToFront(frame);
    if (frame->IsSelected())
        frame->TakeTarget();
    SetTarget(frame);
    if (part == 1 || part == 3)
        return MoveGesture(event, frame);
    if (part > 12)
        return false;
    qel_CFrameResizeTracker tracker(*this, *frame, part, true, true);
    return tracker.Track(event);
}

// Looks for the frontmost visible frame under the point. Its content ends the search even if the
// frame does not handle the event, so a press never falls through to a frame behind.
bool bdl_COverlapFrameContainer::DispatchMouse(uint16_t kind, const qel_SEventRecord& record, const qel_CPoint& point)
{
    const qel_CMouseEvent event(kind, record, GetWindow(), 1);
    // A copy, because handling a press reorders the live list through BringFrameToFront.
    const std::vector<bdl_CComponentFrame*> frames = Frames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        bdl_CComponentFrame* frame = *it;
        if (!ContainsFrame(frame) || !frame->IsVisibleInHierarchy())
            continue;
        // Only a press uses the part. Other events over an outline go on to the frame whose
        // content holds the point.
        const int32_t part = HitTestPart(point, frame);
        if (kind == kEventMouseDown && part != 0) {
            // The frame's outline is the page's: no frame hears the press.
            EndClickSeriesBesides(nullptr);
            return TrackFrame(event, frame, part);
        }
        if (!frame->GetFrameInCanvas().Contains(point))
            continue;
        // With Command and Option held, a press anywhere in the content drags the frame, and the
        // frame does not hear the press.
        if (kind == kEventMouseDown && CommandOptionHeld()) {
            EndClickSeriesBesides(nullptr);
            return MoveGesture(event, frame);
        }
        const bool handled = DispatchToFrame(kind, record, frame);
        // A collapsed frame can be dragged by its content if it left the press unhandled.
        // ContainsFrame is asked again because the frame may have been removed while it handled
        // the event, and it comes before the pointer is used.
        if (kind == kEventMouseDown && !handled && ContainsFrame(frame) && frame->IsCollapsed())
            return MoveGesture(event, frame);
        return handled;
    }
    // No frame was hit: a press on the bare page drops the target and may start a marquee.
    if (kind == kEventMouseDown) {
        EndClickSeriesBesides(nullptr);
        ClearTarget();
        return TrackMarquee(event);
    }
    if (kind == kEventContextClick && GetBackgroundHandler() != nullptr) {
        const qel_CMouseEvent context(kind, record, GetWindow(), 1);
        return GetBackgroundHandler()->HandleContextClick(context);
    }
    return false;
}

bool bdl_COverlapFrameContainer::TrackMarquee(const qel_CMouseEvent& event)
{
    qel_CHostWindow* window = GetWindow();
    qel_CFrameView* root = window != nullptr ? window->GetFrameView() : nullptr;
    if (root == nullptr)
        return false;
    // Only a drag draws a marquee; a plain click on the page just cleared the target.
    qel_CMarqueeTracker tracker(*root, true, false, true);
    if (!tracker.Track(event))
        return false;
    // The tracker works in the root view's coordinates, while frames are compared in canvas
    // coordinates.
    const qel_CRect marquee = root->LocalToCanvas(tracker.GetMarquee());
    if (marquee.IsEmpty())
        return false;
    SelectInRect(marquee);
    return true;
}

// Replaces the selection with the visible frames that the rectangle touches; they need not lie
// wholly inside. DeselectAll also clears the target, and none is set afterwards.
void bdl_COverlapFrameContainer::SelectInRect(const qel_CRect& rect)
{
    DeselectAll();
    const std::vector<bdl_CComponentFrame*> frames = Frames();
    for (bdl_CComponentFrame* frame : frames)
        if (frame->IsVisibleInHierarchy() && frame->GetFrameInCanvas().Intersects(rect))
            AddToSelection(frame);
}

// The frame is raised and made target before the base class passes the press or context click on,
// so its handler already finds it in front. Other events leave order and target alone.
bool bdl_COverlapFrameContainer::DispatchToFrame(uint16_t kind, const qel_SEventRecord& record, bdl_CComponentFrame* frame)
{
    if (frame != nullptr && (kind == kEventMouseDown || kind == kEventContextClick)) {
        BringFrameToFront(frame);
        SetTarget(frame);
    }
    return bdl_CFrameContainer::DispatchToFrame(kind, record, frame);
}

// True means that the cursor is settled and the caller should leave it. The walk runs front to
// back like DispatchMouse, so the cursor agrees with what a press would hit.
bool bdl_COverlapFrameContainer::AdjustCursor(const qel_CPoint& point)
{
    const std::vector<bdl_CComponentFrame*>& frames = Frames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        const bdl_CComponentFrame* frame = *it;
        if (!frame->IsVisibleInHierarchy())
            continue;
        const int32_t part = HitTestPart(point, frame);
        // These parts report the cursor as settled without setting one here.
        if (part > 12)
            return true;
        if (part != 0 && frame->CanCollapse(part)) {
            qel_MEventServices::Get().SetCursor(CursorForPart(part));
            return true;
        }
        // This content covers the frames behind, so their handles must not show through; just the
        // Command-Option case is left to test.
        if (frame->GetFrameInCanvas().Contains(point))
            break;
    }
    if (CommandOptionHeld()) {
        qel_MEventServices::Get().SetCursor(139);
        return true;
    }
    return false;
}

// Finds the frontmost frame whose outline, selected or not, holds the point. Content in front
// hides the outlines behind it, so a hit there ends the search with null.
bdl_CComponentFrame* bdl_COverlapFrameContainer::FindFrameOutlineAt(const qel_CPoint& point)
{
    const std::vector<bdl_CComponentFrame*>& frames = Frames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        bdl_CComponentFrame* frame = *it;
        if (!frame->IsVisibleInHierarchy())
            continue;
        const qel_CRect r = frame->GetFrameInCanvas();
        if (r.Contains(point))
            return nullptr;
        if (GetOutlineRect(r).Contains(point))
            return frame;
    }
    return nullptr;
}

// Paints back to front, each frame clipped to what the frames above leave free, with its ring
// right after it. Printing uses neither the overlap clip nor the rings.
void bdl_COverlapFrameContainer::DrawFrames(qel_CCanvas& canvas)
{
    const bool printing = canvas.IsPrinting();
    const qel_CRect clipBounds = canvas.GetClipBounds();
    // One grid for the whole pass: each frame's clip looks only at its neighbours.
    mGrid.reset();
    // BuildGrid keeps a grid that exists, so the reset before it is what guarantees current
    // positions.
    BuildGrid();
    const std::vector<bdl_CComponentFrame*> frames = Frames();
    for (bdl_CComponentFrame* frame : frames) {
        if (!frame->IsVisibleInHierarchy())
            continue;
        const qel_CRect rect = frame->GetFrameInCanvas();
        const qel_CRect outline = GetOutlineRect(rect);
        // Tested with the outline, not the frame: the ring can need repainting when the frame
        // itself lies outside the clip.
        if (!outline.Intersects(clipBounds))
            continue;
        qel_CRegion saved;
        canvas.GetClipRegion(saved);
        if (!printing) {
            qel_CRegion clip;
            GetFrameClipRegion(frame, clip);
            canvas.IntersectClipRegion(clip);
        }
        if (rect.Intersects(canvas.GetClipBounds()))
            frame->DrawTree(canvas);
        // The ring lies outside the frame, so the frame's own clip has to be lifted before the
        // ring can be drawn.
        canvas.SetClipRegion(saved);
        if (IsSelected(frame) && !printing) {
            // The ring, less the frames above it, so that it never covers them.
            qel_CRegion ring = GetSelectionRing(rect);
            ring.Intersect(qel_CRegion::FromRect(GetBounds()));
            ring.Subtract(GetAboveRegion(frame, outline));
            canvas.IntersectClipRegion(ring);
            DrawSelectionOutline(canvas, frame);
            canvas.SetClipRegion(saved);
        }
    }
    mGrid.reset();
}

// Draws the ring first and the drag bar second, since the bar lies within the ring and would be
// painted over. The caller must set the clip, or the outline would cover frames above.
void bdl_COverlapFrameContainer::DrawSelectionOutline(qel_CCanvas& canvas, const bdl_CComponentFrame* frame)
{
    const qel_CRect rect = frame->GetFrameInCanvas();
    qel_CGraphicsContext context(canvas);
    qel_CPenColors selection;
    InitPenColors(selection, GetColorScheme().GetEntry(10), WhiteColor, kTransferCopy);
    context.DrawRegion(GetSelectionRing(rect), 2, selection);
    qel_CPen bar = StandardPen;
    bar.patternIndex = 3;
    qel_CPenColors barColours;
    InitPenColors(barColours, BlackColor, GetColorScheme().GetEntry(10), kTransferCopy);
    context.DrawRect(GetDragBarRect(rect), 2, barColours, bar);
}

// Gathers the area taken up by the visible frames within the container, counting a selected frame
// with its whole outline.
void bdl_COverlapFrameContainer::GetFramesRegion(qel_CRegion& region) const
{
    region.SetEmpty();
    const qel_CRegion bounds = qel_CRegion::FromRect(GetBounds());
    for (const bdl_CComponentFrame* frame : Frames()) {
        if (!frame->IsVisibleInHierarchy())
            continue;
        qel_CRegion part = IsSelected(frame) ? qel_CRegion::FromRect(GetOutlineRect(frame->GetFrameInCanvas()))
                                             : qel_CRegion::FromRect(frame->GetFrameInCanvas());
        part.Intersect(bounds);
        region.Unite(part);
    }
}

// Fills the cache from the visible frames, back to front, so that a higher index means further in
// front. An existing grid is used as it stands, which is why changes have to reset it first.
void bdl_COverlapFrameContainer::BuildGrid() const
{
    if (mGrid)
        return;
    mGrid = std::make_unique<SClipGrid>();
    for (bdl_CComponentFrame* f : Frames()) {
        if (!f->IsVisibleInHierarchy())
            continue;
        const qel_CRect r = f->GetFrameInCanvas();
        const size_t i = mGrid->frames.size();
        mGrid->frames.push_back(f);
        mGrid->outlines.push_back(IsSelected(f) ? GetOutlineRect(r) : r);
        mGrid->index.emplace(f, i);
        // An outline too large for the cells would otherwise be lost; GetAboveRegion looks through
        // huge on each query.
        if (!mGrid->Spread(mGrid->outlines.back(), i))
            mGrid->huge.push_back(i);
    }
}

// Returns the part of the page covered by frames in front of the given one, as far as their
// outlines touch the area. A hidden frame is not in the grid and gets an empty region, as does an
// empty area.
qel_CRegion bdl_COverlapFrameContainer::GetAboveRegion(const bdl_CComponentFrame* frame, const qel_CRect& area) const
{
    BuildGrid();
    qel_CRegion above;
    const auto self = mGrid->index.find(frame);
    if (self == mGrid->index.end() || area.IsEmpty())
        return above;
    std::vector<size_t> found;
    auto collect = [&](const std::vector<size_t>& list) {
        // The index test drops the frame itself and those behind it: with A, B and C at 0, 1 and
        // 2, a query for B keeps only C.
        for (size_t i : list)
            if (i > self->second && mGrid->outlines[i].Intersects(area))
                found.push_back(i);
    };
    collect(mGrid->huge);
    // An area too large for the cells falls back to scanning the outlines in front, which can find
    // the huge ones a second time.
    if (!mGrid->ForCells(area, collect))
        for (size_t i = self->second + 1; i < mGrid->outlines.size(); ++i)
            if (mGrid->outlines[i].Intersects(area))
                found.push_back(i);
    // An outline shared by four of the cells walked was collected four times; sorting brings the
    // copies together for unique.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // A selected frame above takes its whole outline (the frame and its ring) away.
    for (size_t i : found)
        above.Unite(qel_CRegion::FromRect(mGrid->outlines[i]));
    above.Intersect(qel_CRegion::FromRect(GetBounds()));
    return above;
}

// The frame's rectangle within the container, less what lies in front of it. It leaves out the
// selection ring, which DrawFrames clips separately.
void bdl_COverlapFrameContainer::GetFrameClipRegion(const bdl_CComponentFrame* frame, qel_CRegion& region) const
{
    qel_CRect r = frame->GetFrameInCanvas();
    r.Intersect(GetBounds());
    region.SetRect(r);
    if (!r.IsEmpty())
        region.Subtract(GetAboveRegion(frame, r));
}

// In mode 1, rescales the frames along with the container, each axis decided separately. In other
// modes only the grid is dropped.
void bdl_COverlapFrameContainer::BoundsChanged(const qel_CRect& old)
{
    mGrid.reset();
    if (GetMode() != 1)
        return;
    constexpr double kMargin = 8.0;
    const qel_CRect& bounds = GetBounds();
    // Hidden frames count too, so they keep their place relative to the others when shown again.
    qel_CRect u = GetFramesBounds(false);
    if (u.IsEmpty())
        return;
    u.Offset(-bounds.left, -bounds.top);
    // Measures from the container's top left, so that width and height reach from there to the
    // farthest frame edge, not just from the first frame.
    u.left = std::min(u.left, 0.0);
    u.top = std::min(u.top, 0.0);
    const double w = bounds.GetWidth(), h = bounds.GetHeight();
    const double w0 = old.GetWidth(), h0 = old.GetHeight();
    const double uw = u.GetWidth(), uh = u.GetHeight();
    // Chosen so that the farthest edge lands 8 inside the new one: contents 490 wide in a
    // container shrunk from 500 to 400 give 392 / 490 = 0.8.
    double sx = (w - kMargin) / uw;
    double sy = (h - kMargin) / uh;
    // When shrinking, frames that end more than 16 short of the new edge stay as they are. When
    // growing, frames are stretched only if they reached within 16 of the old edge: from width
    // 500, contents of 480 stay and contents of 490 are scaled.
    if (w <= w0) {
        if (!(w - 16 <= uw))
            sx = 1;
    } else if (uw < w0 - 16) {
        sx = 1;
    }
    if (h <= h0) {
        if (!(h - 16 <= uh))
            sy = 1;
    } else if (uh < h0 - 16) {
        sy = 1;
    }
    SetScaled(sx != 1, sy != 1);
    if (sx == 1 && sy == 1)
        return;
    const qel_CPoint offset = GetScrollOffset();
    const std::vector<bdl_CComponentFrame*> frames = Frames();
    for (bdl_CComponentFrame* frame : frames) {
        qel_CRect b = frame->GetFrameInCanvas();
        // Takes out both the container's origin and the scroll offset, so that scaling works from
        // the page's own origin; the offset after scaling puts them back.
        b.Offset(-bounds.left - offset.x, -bounds.top - offset.y);
        if (sx != 1) {
            // Scales the distance from the margin, so a left edge at 8 stays there. With a factor
            // of 0.8, 108 becomes 88 while a right edge at 490 becomes 392.
            b.left = std::max(kMargin, Nearest((b.left - kMargin) * sx) + kMargin);
            b.right = Nearest(b.right * sx);
        }
        if (sy != 1) {
            // The minimum of 12 leaves room for the outline, which reaches 12 above the frame.
            b.top = std::max(1.5 * kMargin, Nearest((b.top - kMargin) * sy) + kMargin);
            b.bottom = Nearest(b.bottom * sy);
        }
        b.Offset(bounds.left + offset.x, bounds.top + offset.y);
        MoveFrame(frame, b.TopLeft(), false);
        // The minimum for left or top can push that edge past the scaled right or bottom, which
        // would give a negative size. ResizeFrame then applies the frame's own limits.
        qel_CPoint size(std::max(0.0, b.GetWidth()), std::max(0.0, b.GetHeight()));
        ResizeFrame(frame, size);
    }
}

// Adds the frame at the end of mSelection, once; PlaceNewFrame reads that end as the latest
// choice. The target is not changed.
void bdl_COverlapFrameContainer::AddToSelection(bdl_CComponentFrame* frame)
{
    if (frame == nullptr || !ContainsFrame(frame))
        return;
    if (!IsSelected(frame))
        mSelection.push_back(frame);
    // A selected frame's outline in the grid includes its ring, so the cached one no longer holds.
    mGrid.reset();
    InvalidateSelectionRing(frame);
    if (!frame->IsSelected())
        frame->Select();
}

void bdl_COverlapFrameContainer::RemoveFromSelection(bdl_CComponentFrame* frame)
{
    if (frame == nullptr)
        return;
    const bool wasSelected = IsSelected(frame);
    // Taken out of the list before Deselect, so that whatever the frame does in response already
    // sees it as unselected.
    EraseFromSelection(frame);
    if (ContainsFrame(frame))
        InvalidateSelectionRing(frame);
    if (wasSelected && frame->IsSelected())
        frame->Deselect();
}

// Drops the page's selection and nudge pointers by comparing addresses, without using the frame or
// telling it anything.
void bdl_COverlapFrameContainer::ForgetFrame(bdl_CComponentFrame* frame)
{
    EraseFromSelection(frame);
    if (mNudgedFrame == frame)
        mNudgedFrame = nullptr;
}

void bdl_COverlapFrameContainer::EraseFromSelection(bdl_CComponentFrame* frame)
{
    mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), frame), mSelection.end());
    mGrid.reset();
}

// Adds the visible frames to the selection directly, so unlike AddToSelection it does not call
// Select on them.
void bdl_COverlapFrameContainer::SelectAll()
{
    for (bdl_CComponentFrame* frame : Frames())
        if (frame->IsVisibleInHierarchy() && !IsSelected(frame)) {
            mSelection.push_back(frame);
            InvalidateSelectionRing(frame);
        }
    mGrid.reset();
    if (bdl_CComponentFrame* target = GetTarget()) {
        if (target->IsFrameActive())
            target->Deactivate();
        // Stored directly, because SetTarget(nullptr) would take the old target out of the
        // selection just made.
        StoreTarget(nullptr);
    }
}

void bdl_COverlapFrameContainer::DeselectAll()
{
    // The frames hear that they are no longer selected (a frame's menu leaves the menu bar),
    // after the selection is empty, so that what they do then sees it so.
    const std::vector<bdl_CComponentFrame*> selected = mSelection;
    // The rings must be invalidated while mSelection still names the frames.
    for (const bdl_CComponentFrame* frame : mSelection)
        InvalidateSelectionRing(frame);
    mSelection.clear();
    mGrid.reset();
    // Walks the copy and checks ContainsFrame before using each pointer, since a frame's reaction
    // to Deselect could remove another.
    for (bdl_CComponentFrame* frame : selected)
        if (ContainsFrame(frame) && frame->IsSelected())
            frame->Deselect();
    if (bdl_CComponentFrame* target = GetTarget()) {
        if (target->IsFrameActive())
            target->Deactivate();
        StoreTarget(nullptr);
    }
}

// Scrolls by shifting the frames against delta and adding the same shift to the scroll offset. A
// delta of 30 takes a frame from 100 to 70 and the offset from 0 to -30, so location less offset
// is still 100. MoveFrame is bypassed, so frames get no LocationChanged and listeners no
// notification.
void bdl_COverlapFrameContainer::OffsetFrames(const qel_CPoint& delta)
{
    qel_CPoint offset = GetScrollOffset();
    offset.x -= delta.x;
    offset.y -= delta.y;
    SetScrollOffset(offset);
    for (bdl_CComponentFrame* frame : Frames()) {
        const qel_CPoint location = frame->GetLocationInCanvas();
        frame->SetCanvasLocation(qel_CPoint(location.x - delta.x, location.y - delta.y));
    }
    mGrid.reset();
}

bool bdl_COverlapFrameContainer::IsSelected(const bdl_CComponentFrame* frame) const
{
    return frame != nullptr && std::find(mSelection.begin(), mSelection.end(), frame) != mSelection.end();
}

// Shrinks a size in proportion until it fits a little under half of the usable area; it does not
// enlarge. Bounds of 811 by 620 allow 390 by 278, so 500 by 300 becomes 390 by 234.
qel_CPoint bdl_COverlapFrameContainer::FitSize(const qel_CPoint& size, const qel_CRect& bounds)
{
    const double usableWidth = bounds.GetWidth() - 5 - 6;
    const double usableHeight = bounds.GetHeight() - 5 - 15;
    // Bounds with no usable area give no limit to work with, so the size comes back unchanged.
    if (bounds.IsEmpty() || usableWidth <= 0 || usableHeight <= 0)
        return size;
    const double maxWidth = usableWidth * 0.5 - 10;
    const double maxHeight = usableHeight * 0.5 - 22;
    double width = size.x;
    double height = size.y;
    if (width > maxWidth) {
        height = std::nearbyint(maxWidth / width * height);
        width = std::nearbyint(maxWidth);
    }
    // Starts from the values the width step left, so the height limit can only reduce the width
    // further.
    if (height > maxHeight) {
        width = std::nearbyint(width * (maxHeight / height));
        height = std::nearbyint(maxHeight);
    }
    return qel_CPoint(width, height);
}

// The part of the page on view in the window. With no window, or with the page wholly out of view,
// it falls back to the full bounds so that placement still has an area to work in.
qel_CRect bdl_COverlapFrameContainer::GetVisiblePart() const
{
    const qel_CRect& bounds = GetBounds();
    qel_CHostWindow* window = GetWindow();
    if (window == nullptr)
        return bounds;
    qel_CRect visible = window->GetVisibleCanvasRect();
    visible.Intersect(bounds);
    return visible.IsEmpty() ? bounds : visible;
}

namespace {

// New frames keep 10 clear of their neighbours left and right and 20 above and below (room
// for their title bars and outlines).
constexpr double kNewFrameGapX = 10;
constexpr double kNewFrameGapY = 20;

bool IsClearOf(const qel_CRect& candidate, const std::vector<qel_CRect>& obstacles, const qel_CRect& view)
{
    // The right edge must stay inside the view while the bottom may touch it: in a view 800 by
    // 600, a right of 800 fails and a bottom of 600 passes.
    if (candidate.left < view.left || candidate.top < view.top || candidate.right >= view.right ||
        candidate.bottom > view.bottom)
        return false;
    // Growing the candidate instead of each obstacle tests the gaps on all four sides at once.
    const qel_CRect cleared(candidate.left - kNewFrameGapX, candidate.top - kNewFrameGapY,
                            candidate.right + kNewFrameGapX, candidate.bottom + kNewFrameGapY);
    for (const qel_CRect& taken : obstacles) {
        qel_CRect overlap = cleared;
        overlap.Intersect(taken);
        if (!overlap.IsNull())
            return false;
    }
    return true;
}

// The frames in the canvas that a new one keeps clear of: every visible one but the one ignored.
std::vector<qel_CRect> VisibleFrameRects(const std::vector<bdl_CComponentFrame*>& frames,
                                         const bdl_CComponentFrame* ignoring)
{
    std::vector<qel_CRect> rects;
    for (const bdl_CComponentFrame* frame : frames)
        if (frame != ignoring && frame->IsVisibleInHierarchy())
            rects.push_back(frame->GetFrameInCanvas());
    return rects;
}

} // namespace

// Takes a canvas rectangle as it is, without fitting or snapping. The ignored frame lets one
// already on the page be tested without blocking itself.
bool bdl_COverlapFrameContainer::HasRoomFor(const qel_CRect& rect, const bdl_CComponentFrame* ignoring) const
{
    return IsClearOf(rect, VisibleFrameRects(Frames(), ignoring), GetVisiblePart());
}

// Chooses a canvas rectangle for a frame without creating it: the location given, else beside the
// last frame, else the first free place, else overlapping the others.
qel_CRect bdl_COverlapFrameContainer::PlaceNewFrame(const qel_CPoint& location, const qel_CPoint& size, bool fit,
                                                    const bdl_CComponentFrame* ignoring) const
{
    const qel_CRect& bounds = GetBounds();
    const qel_CRect view = GetVisiblePart();
    const qel_CPoint fitted = fit ? FitSize(size, view) : size;
    qel_CRect rect(0, 0, fitted.x, fitted.y);
    // A coordinate that is not finite asks for a place to be chosen. A finite location is relative
    // to the container and taken as given, even over other frames or out of view.
    if (std::isfinite(location.x) && std::isfinite(location.y)) {
        rect.MoveTo(location.x + bounds.left, location.y + bounds.top);
        return rect;
    }
    const std::vector<qel_CRect> obstacles = VisibleFrameRects(Frames(), ignoring);
    // The list runs back to front, so the loop leaves the frontmost visible frame here unless a
    // selected one replaces it below.
    const bdl_CComponentFrame* last = nullptr;
    for (const bdl_CComponentFrame* frame : Frames())
        if (frame != ignoring && frame->IsVisibleInHierarchy())
            last = frame;
    // The frame lies wholly in what the user sees, clear of the others.
    const auto fits = [&](const qel_CPoint& at) {
        return IsClearOf(qel_CRect(at.x, at.y, at.x + fitted.x, at.y + fitted.y), obstacles, view);
    };
    // Beside the frame the user works with, the last one selected, else the last one made:
    // to its right, else below it.
    for (auto selected = mSelection.rbegin(); selected != mSelection.rend(); ++selected)
        if (*selected != ignoring && (*selected)->IsVisibleInHierarchy()) {
            last = *selected;
            break;
        }
    if (last != nullptr) {
        // For a frame (100, 100, 300, 200) the places tried are (310, 100) and then (100, 220).
        const qel_CRect beside = last->GetFrameInCanvas();
        for (const qel_CPoint& at : {qel_CPoint(beside.right + kNewFrameGapX, beside.top),
                                     qel_CPoint(beside.left, beside.bottom + kNewFrameGapY)})
            if (fits(at)) {
                rect.MoveTo(at.x, at.y);
                return rect;
            }
    }
    // Else the first free place of the visible part, row by row from its top left.
    const qel_CPoint start(view.left + 6, view.top + 15);
    qel_CPoint place = start;
    // The search is given a right limit but no bottom one, so the bottom is checked here; a place
    // below the view counts as none.
    if (qel_CRect::FindFreePlace(fitted, obstacles, place, view.right, start, kNewFrameGapX, kNewFrameGapY, qel_CPoint(5, 5), start.x) &&
        place.y + fitted.y <= view.bottom) {
        rect.MoveTo(place.x, place.y);
        return rect;
    }
    // A full view: over the others, a step down and right of the last one, but on view.
    qel_CPoint at = last != nullptr ? qel_CPoint(last->GetFrameInCanvas().left + 20, last->GetFrameInCanvas().top + 20)
                                    : start;
    // The outer max decides when both limits cannot hold: in a view from 0 to 800, a frame 390
    // wide wanted at 500 moves to 410, and one 900 wide starts at 0 and overhangs on the right.
    at.x = std::max(view.left, std::min(at.x, view.right - fitted.x));
    at.y = std::max(view.top, std::min(at.y, view.bottom - fitted.y));
    rect.MoveTo(at.x, at.y);
    return rect;
}

// Invalidates the band around the frame but not its content, so a change of selection does not
// redraw what is inside.
void bdl_COverlapFrameContainer::InvalidateSelectionRing(const bdl_CComponentFrame* frame)
{
    qel_CRegion ring = GetSelectionRing(frame->GetFrameInCanvas());
    ring.Offset(qel_CPoint(-GetBounds().left, -GetBounds().top));
    InvalidateRegion(ring);
}

// Covers the ring and the frame together, for moves and growth where the content has to be
// repainted as well.
void bdl_COverlapFrameContainer::InvalidateOutline(const bdl_CComponentFrame* frame)
{
    qel_CRect outline = GetOutlineRect(frame->GetFrameInCanvas());
    outline.Offset(-GetBounds().left, -GetBounds().top);
    InvalidateRect(outline);
}
