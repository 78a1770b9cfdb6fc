/*
 * Runs a drag from a view in a fixed order: wait for the mouse to move, ask the source's consent,
 * write its formats and source record into the drag, then track it between DragWillStart and
 * DragEnded. Those two hooks share the undo group depth kept in the source, so whatever the drop
 * records meanwhile can be undone together.
 */
#include "qel_MDraggable.h"

#include "qel_CCommand.h"
#include "qel_CCountingStream.h"
#include "qel_CDragReference.h"
#include "qel_CFrameView.h"
#include "qel_CHostWindow.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CInterchangeStream.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_CView.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UMouseSource.h"

#include <stdexcept>

void qel_MDraggable::GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record)
{
    const qel_CHostWindow* window = event.GetWindow();
    InitDragSourceRecord(record, window != nullptr ? window->GetIdentity() : 0);
    // The record takes the vertical coordinate before the horizontal one.
    const qel_CPoint where = event.GetLocalWhere();
    record.SetMouseState(event.GetModifiers(), where.y, where.x);
}

bool qel_MDraggable::GetTrackResult(const qel_CDragReference&)
{
    return true;
}

bool qel_MDraggable::CanDrag(const qel_CMouseEvent&)
{
    return true;
}

void qel_MDraggable::DragWillStart(qel_CDragReference&)
{
}

void qel_MDraggable::DragEnded(qel_CDragReference&, bool)
{
}

int32_t qel_MDraggable::GetFormatSize(qel_FourCC code)
{
    // Runs the real writer against a stream that only counts, so asking for a size costs a full
    // write of the format.
    qel_CCountingStream counter;
    WriteFormat(counter, code);
    return counter.GetCount();
}

qel_CView& qel_MDraggableView::GetDragView() const
{
    return GetMixedView(*this);
}

qel_MCommandOwner* qel_MDraggableView::GetCommandOwner() const
{
    return GetDragView().GetCommandOwner();
}

void qel_MDraggableView::GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record)
{
    // The base call starts from a blank record, so the identities must be filled in after it.
    qel_MDraggable::GetDragSourceRecord(event, record);
    SetViewIdentities(record, GetDragView());
}

void SetViewIdentities(qel_SDragSourceRecord& record, const qel_CView& view)
{
    const qel_CFrameView* frame = view.GetFrameView();
    record.frame = frame != nullptr ? frame->GetIdentity() : 0;
    record.view = view.GetIdentity();
    // 0 stands for no super view, as it does above for no frame view.
    record.superView = view.GetSuperView() != nullptr ? view.GetSuperView()->GetIdentity() : 0;
}

void qel_MDraggableView::DragWillStart(qel_CDragReference&)
{
    if (qel_MCommandOwner* owner = GetCommandOwner()) {
        owner->GetUndoHistory().BeginGroup(owner);
        mGroupDepth = owner->GetUndoHistory().GetGroupDepth();
    }
}

void qel_MDraggableView::DragEnded(qel_CDragReference&, bool)
{
    qel_MCommandOwner* owner = GetCommandOwner();
    // The owner is looked up again because the drop may have changed where the view sits. The
    // group is ended only at the depth it was opened at: opened at 2 and now found at 1 or 3, the
    // history is left alone.
    if (owner != nullptr && mGroupDepth > 0 && owner->GetUndoHistory().GetGroupDepth() == mGroupDepth) {
        owner->GetUndoHistory().EndGroup(owner, qel_CString(), qel_CString());
    }
    // Reset even when nothing was ended, so a repeated call does not end a group twice.
    mGroupDepth = 0;
}

void qel_MDraggableView::AddDragFormats(qel_MDraggableView& source, qel_CDragReference& drag)
{
    std::vector<qel_FourCC> codes;
    source.GetOfferedFormats(codes);
    for (const qel_FourCC code : codes) {
        // An offered format that writes nothing for this drag is left out instead of travelling
        // empty.
        if (source.GetFormatSize(code) <= 0) {
            continue;
        }
        const std::unique_ptr<qel_CInterchangeFormatData> holder =
            MakeWrittenFormatData(code, [&source, code](qel_CWriteStream& stream) { source.WriteFormat(stream, code); });
        if (holder) {
            drag.AddFlavor(*holder);
        }
    }
}

bool qel_MDraggableView::TrackDrag(qel_MDraggableView& source, const qel_CMouseEvent& event)
{
    qel_MMouseSource& mouse = qel_MMouseSource::Get();
    // The button is tested first, so a click already released does not wait for movement.
    if (!mouse.StillDown() || !mouse.WaitMouseMoved(event.GetGlobalWhere())) {
        return false;
    }
    if (!source.CanDrag(event)) {
        return false;
    }
    qel_CDragReference drag;
    // Done before DragWillStart, so a writer that throws here leaves no undo group open.
    AddDragFormats(source, drag);
    qel_SDragSourceRecord record;
    source.GetDragSourceRecord(event, record);
    drag.AddDragSourceRecord(record);
    source.DragWillStart(drag);
    bool result = false;
    try {
        result = drag.Track(event, source.GetTrackResult(drag));
    } catch (...) {
        // Closes the undo group before the error passes on; otherwise later commands would join
        // it.
        source.DragEnded(drag, false);
        throw;
    }
    source.DragEnded(drag, result);
    return result;
}
