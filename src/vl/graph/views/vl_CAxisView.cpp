/*
 * Ties a view to one axis object, redrawing when the axis changes, and turns a press on its scale
 * into a tracked, undoable drag. The view can be built with its axis or built empty and given one
 * by Install; both ways go through SetAxis, which holds the registrations. A press passes the hit
 * test, then CreateDragCommand and CreateTracker supply the parts of the drag. The pixel range set
 * through SetPixelRange serves both the hit test and the drawing.
 */
#include "vl_CAxisView.h"

#include "qel_CSystemEvent.h"
#include "qel_CTracker.h"
#include "qel_CViewContext.h"
#include "vl_CAxis.h"
#include "vl_CDragAxisCommand.h"

vl_CAxisView::vl_CAxisView() : qel_CView() {}

vl_CAxisView::vl_CAxisView(qel_CSuperView* superView, const qel_CRect& frame, vl_MAxisOwner* owner,
                           int32_t axisIndex, vl_CAxis* axis, int32_t orientation)
    : qel_CView(superView, frame, 0), mOwner(owner), mAxisIndex(axisIndex), mOrientation(orientation)
{
    SetAxis(axis);
}

vl_CAxisView::~vl_CAxisView() = default;

void vl_CAxisView::Install(qel_CSuperView* superView, vl_MAxisOwner* owner, int32_t axisIndex, vl_CAxis* axis,
                           int32_t orientation)
{
    superView->AddSubview(this);
    mOwner = owner;
    mAxisIndex = axisIndex;
    SetAxis(axis);
    SetOrientation(orientation);
}

void vl_CAxisView::ListenToMessage(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    // The pointer is cleared first because the axis is on its way out, and the superview lets go
    // of the view before it is deleted. The view must therefore live on the heap, and an override
    // that calls this one must not touch the view after this message.
    if (code == kNotifyNotifierDying && notification.GetSender() == mAxis) {
        mAxis = nullptr;
        // The axis goes with the plot that made it; so does its view.
        if (qel_CSuperView* super = GetSuperView())
            super->RemoveSubview(this);
        delete this;
        return;
    }
    if (code == kNotifyAxisChanged || code == kNotifyAxisFormatChanged)
        Invalidate();
}

// An empty rectangle means there is no name area, and IsHitOnScale then excludes nothing.
qel_CRect vl_CAxisView::GetCellNameRect() const { return qel_CRect(); }

void vl_CAxisView::SetAxis(vl_CAxis* axis)
{
    // Without this the view would go on redrawing for an axis it no longer shows. Setting the same
    // axis again just renews the registrations.
    if (mAxis != nullptr)
        StopListening(mAxis);
    mAxis = axis;
    if (mAxis != nullptr) {
        ListenTo(mAxis, kNotifyAxisChanged);
        ListenTo(mAxis, kNotifyAxisFormatChanged);
        ListenTo(mAxis, kNotifyNotifierDying);
    }
}

bool vl_CAxisView::IsHitOnScale(const qel_CPoint& windowPoint) const
{
    const qel_CPoint p = WindowToLocal(windowPoint);
    if (!GetLocalBounds().Contains(p))
        return false;
    const qel_CRect name = GetCellNameRect();
    if (!name.IsEmpty() && name.Contains(p))
        return false;
    // Both ends count as hits. Vertical pixels grow downwards and the range starts at the bottom,
    // so the comparison is turned round there.
    if (mOrientation == kHorizontal)
        return mRangeStart <= p.x && p.x <= mRangeEnd;
    if (mOrientation == kVertical)
        return mRangeEnd <= p.y && p.y <= mRangeStart;
    return false;
}

int32_t vl_CAxisView::GetDragZone(const qel_CPoint& point) const
{
    const qel_CPoint size = GetSize();
    double w = 0.0;
    double a = 0.0;
    if (mOrientation == kHorizontal) {
        w = size.x;
        a = point.x;
    } else if (mOrientation == kVertical) {
        w = size.y;
        a = point.y;
    } else {
        return 0;
    }
    // A point at or past the far edge has no zone, while one before the near edge falls into the
    // first third.
    if (a >= w)
        return 0;
    // The thirds are of the whole view, not of the pixel range. At a size of 90, a coordinate of
    // 10 is zone 1 on a horizontal axis but zone 3 on a vertical one, where the top is the high
    // end.
    const int32_t third = a < w / 3.0 ? 0 : (a < 2.0 * w / 3.0 ? 1 : 2);
    static constexpr int32_t kHorizontalZones[] = {1, 2, 3};
    static constexpr int32_t kVerticalZones[] = {3, 2, 1};
    return mOrientation == kHorizontal ? kHorizontalZones[third] : kVerticalZones[third];
}

bool vl_CAxisView::HandleMouseDown(const qel_CMouseEvent& event)
{
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    if (event.GetClickCount() == 2 || !IsHitOnScale(LocalToWindow(point)))
        return false;
    // The press is still taken, so it goes no further, but an axis without cells has nothing to
    // drag.
    if (mAxis == nullptr || !mAxis->HasCells())
        return true;
    // Made before tracking, so anything its constructor reads from the axis predates the drag. If
    // the tracker answers false the command is destroyed unused; otherwise this method gives up
    // ownership as it calls Do.
    std::unique_ptr<vl_CDragAxisCommand> command = CreateDragCommand();
    std::unique_ptr<qel_CTracker> tracker = CreateTracker(point);
    if (tracker != nullptr && tracker->Track(event) && command != nullptr)
        command.release()->Do(true);
    return true;
}

// With no tracker a press on the scale is taken and changes nothing; views that can be dragged
// override this.
std::unique_ptr<qel_CTracker> vl_CAxisView::CreateTracker(const qel_CPoint&) { return nullptr; }

std::unique_ptr<vl_CDragAxisCommand> vl_CAxisView::CreateDragCommand()
{
    qel_MCommandOwner* target = GetCommandOwner();
    // Without a command owner the drag still runs, but no command is done for it.
    if (target == nullptr)
        return nullptr;
    return std::make_unique<vl_CDragAxisCommand>(target, mOwner, mAxisIndex, vl_CDragAxisCommand::kDragUndoItem,
                                                 vl_CDragAxisCommand::kDragRedoItem);
}

void vl_CAxisView::SetPixelRange(double start, double end)
{
    // Setting the same range again costs no redraw.
    if (start == mRangeStart && end == mRangeEnd)
        return;
    mRangeStart = start;
    mRangeEnd = end;
    Invalidate();
}

// Positive for either orientation: a vertical range from 200 to 20 has length 180.
double vl_CAxisView::GetRangeLength() const
{
    if (mOrientation == kHorizontal)
        return mRangeEnd - mRangeStart;
    if (mOrientation == kVertical)
        return mRangeStart - mRangeEnd;
    return 0.0;
}

bool vl_CAxisView::IsNumericAxis() const { return mAxis != nullptr && mAxis->IsNumeric(); }

void vl_CNullAxisView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const auto [start, end] = GetPixelRange();
    const qel_CPoint size = GetSize();
    // A vertical axis is drawn along the right edge, and the 1 taken off keeps the line inside the
    // view: at width 40 it stands at x 39. Otherwise the line runs along the top edge.
    if (GetOrientation() == kVertical)
        context.DrawLine(qel_CPoint(size.x - 1, end), qel_CPoint(size.x - 1, start));
    else
        context.DrawLine(qel_CPoint(start, 0), qel_CPoint(end, 0));
}
