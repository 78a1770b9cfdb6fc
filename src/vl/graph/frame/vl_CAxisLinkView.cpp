/*
 * Shows one axis's link state as a padlock icon and lets the user select or drag it. The axis
 * itself holds the linked and link-selected flags. A press or a context click sets the selection
 * on the axis, and the axis's notification brings it back into mSelected and repaints the icon. A
 * drag writes a reference made of the frame's component, the graph index and the axis index, which
 * vl_CAxisWrapperView::MakeDropCommand reads back from the stream. Without an axis the view still
 * draws an open lock, but offers nothing to drag.
 */
#include "vl_CAxisLinkView.h"

#include "bdl_CComponentFrame.h"
#include "qel_CCanvas.h"
#include "qel_CMenu.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_CWriteStream.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UEventServices.h"
#include "qel_UStringLists.h"
#include "vl_CAxis.h"
#include "vl_CAxisReference.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CGraphComponent.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kHintList = vl_UResourceIDs::kAxisHintsList;
constexpr int32_t kNotLinkedItem = 0;
constexpr int32_t kLinkedItem = 1;
constexpr int32_t kDraggableCursor = vl_UResourceIDs::kOpenHandCursor;
constexpr int32_t kDraggingCursor = vl_UResourceIDs::kClosedHandCursor;

} // namespace

vl_CAxisLinkView::vl_CAxisLinkView(qel_CSuperView* superView, const qel_CRect& frame, int32_t graphIndex,
                                   int32_t axisIndex, vl_CAxis* axis)
    : qel_CView(superView, frame, kViewID), mGraphIndex(graphIndex), mAxisIndex(axisIndex)
{
    SetAxis(axis);
    // SetAxis returns early for a null axis, since mAxis starts as null, so the tip for the
    // unlinked state has to be loaded here.
    UpdateHelpText();
}

vl_CAxisLinkView::~vl_CAxisLinkView() = default;

void vl_CAxisLinkView::SetAxis(vl_CAxis* axis)
{
    if (axis == mAxis)
        return;
    // The old axis is released before the pointer changes, so that its later notifications do not
    // reach a view that shows another axis.
    if (mAxis != nullptr)
        StopListening(mAxis);
    mAxis = axis;
    if (mAxis != nullptr) {
        ListenTo(mAxis, kNotifyNotifierDying);
        ListenTo(mAxis, kNotifyAxisLinkedChanged);
        ListenTo(mAxis, kNotifyAxisLinkSelectionChanged);
    }
    // Notifications only tell of later changes, so the current selection has to be read once when
    // the axis is taken over.
    mSelected = mAxis != nullptr && mAxis->IsLinkSelected();
    UpdateHelpText();
}

void vl_CAxisLinkView::UpdateHelpText()
{
    qel_CString text;
    LoadIndexedString(text, kHintList, mAxis != nullptr && mAxis->IsLinked() ? kLinkedItem : kNotLinkedItem);
    mHelpText = text;
    SetToolTip(text);
}

vl_CGraphComponent* vl_CAxisLinkView::GetGraphComponent() const
{
    // Null when the view is not inside a component frame or the frame holds another kind of
    // component; callers test for it.
    auto* frame = dynamic_cast<bdl_CComponentFrame*>(GetFrameView());
    return frame != nullptr ? dynamic_cast<vl_CGraphComponent*>(frame->GetComponent()) : nullptr;
}

vl_CAxisReference vl_CAxisLinkView::GetAxisReference() const
{
    vl_CGraphComponent* component = GetGraphComponent();
    return component != nullptr ? vl_CAxisReference(bdl_CComponentReference(component), mGraphIndex, mAxisIndex)
                                : vl_CAxisReference();
}

void vl_CAxisLinkView::Draw(qel_CCanvas& canvas)
{
    if (canvas.IsPrinting() || canvas.IsPicture())
        return;
    // A padlock: a body in the lower half and a shackle over it, closed on both sides
    // while linked, open on the right otherwise.
    qel_CViewContext context(canvas, *this);
    // For the 16 x 16 icon the centre is (8, 8): the body spans (3, 7) to (13, 14) and the
    // shackle's top lies at y = 2. Its right side starts at y = 3 and reaches the body at 7 when
    // linked, but stops at 4 when not, which leaves the gap of an open lock.
    const qel_CRect bounds = GetLocalBounds();
    const qel_CPoint c = bounds.GetCenter();
    const qel_CRect body(c.x - 5, c.y - 1, c.x + 5, c.y + 6);
    context.DrawRect(body, kDrawFrameAndFill);
    const bool linked = mAxis != nullptr && mAxis->IsLinked();
    const double top = c.y - 6;
    const double rightFoot = linked ? c.y - 1 : c.y - 4;
    context.DrawLine(qel_CPoint(c.x - 3, c.y - 1), qel_CPoint(c.x - 3, top + 1));
    context.DrawLine(qel_CPoint(c.x - 2, top), qel_CPoint(c.x + 2, top));
    context.DrawLine(qel_CPoint(c.x + 3, top + 1), qel_CPoint(c.x + 3, rightFoot));
    if (mSelected)
        context.DrawRect(bounds, kDrawFrame);
}

bool vl_CAxisLinkView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()))
        return false;
    // The argument is false only for Shift on a link that is already selected; a plain press on a
    // selected link keeps it selected, so it can be dragged.
    if (mAxis != nullptr)
        mAxis->SetLinkSelected(!(event.IsShiftKeyDown() && mAxis->IsLinkSelected()));
    qel_MEventServices::Get().SetCursor(kDraggingCursor);
    qel_MDraggableView::TrackDrag(*this, event);
    qel_MEventServices::Get().SetCursor(kDraggableCursor);
    return true;
}

std::unique_ptr<qel_CPopupMenu> vl_CAxisLinkView::CreateContextMenu(const qel_CMouseEvent&)
{
    if (mAxis != nullptr)
        mAxis->SetLinkSelected(true);
    return nullptr;
}

bool vl_CAxisLinkView::AdjustCursor(const qel_CPoint&)
{
    qel_MEventServices::Get().SetCursor(kDraggableCursor);
    return true;
}

void vl_CAxisLinkView::SetShown(bool shown)
{
    qel_CView::SetShown(shown);
    UpdateHelpText();
    // A hidden icon must not leave its axis selected for the unlink command.
    if (!shown && mAxis != nullptr)
        mAxis->SetLinkSelected(false);
}

void vl_CAxisLinkView::GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record)
{
    qel_MDraggableView::GetDragSourceRecord(event, record);
    if (vl_CGraphComponent* component = GetGraphComponent(); component != nullptr && component->GetOwner() != nullptr)
        record.component = component->GetOwner()->GetOwnerID();
}

void vl_CAxisLinkView::GetOfferedFormats(std::vector<qel_FourCC>& codes)
{
    // A view whose axis is gone has nothing to link.
    if (mAxis != nullptr && GetGraphComponent() != nullptr)
        codes.push_back(kAxisLinkDragFormat);
}

void vl_CAxisLinkView::WriteFormat(qel_CWriteStream& stream, qel_FourCC code)
{
    // The layout written here must stay the one that PrivReadFrom expects in the wrapper view's
    // drop code.
    if (code == kAxisLinkDragFormat && mAxis != nullptr)
        GetAxisReference().PrivWriteTo(stream);
}

qel_MCommandOwner* vl_CAxisLinkView::GetCommandOwner() const
{
    // Commands go to the graph component when there is one, else along the view's usual chain.
    if (vl_CGraphComponent* component = GetGraphComponent())
        return component;
    return qel_CView::GetCommandOwner();
}

void vl_CAxisLinkView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyNotifierDying && notification.GetSender() == mAxis) {
        // The pointer is cleared before the tip is updated, because UpdateHelpText would otherwise
        // ask the dying axis whether it is linked.
        mAxis = nullptr;
        mSelected = false;
        UpdateHelpText();
    } else if (code == kNotifyAxisLinkSelectionChanged && mAxis != nullptr) {
        mSelected = mAxis->IsLinkSelected();
        Invalidate();
    } else if (code == kNotifyAxisLinkedChanged) {
        UpdateHelpText();
        Invalidate();
    }
}
