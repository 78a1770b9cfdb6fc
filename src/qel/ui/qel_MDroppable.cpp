/*
 * Carries a drag over a drop target from entry to drop or leaving, and lets a target that is a
 * view turn what is dropped into undoable commands. The base class keeps the state that outlives a
 * call: the acceptance, the point of the feedback on screen and the drop point. A drop runs from
 * ReceiveDrag through ReceiveItem and ReadFormatData to ReadDroppedData, which the view class
 * answers by making and doing a command. BeginReceive and EndReceive bracket that path, so that
 * several commands can share one undo group.
 */
#include "qel_MDroppable.h"

#include "qel_CCanvas.h"
#include "qel_CCommand.h"
#include "qel_CFrameView.h"
#include "qel_CHostWindow.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeStream.h"
#include "qel_CUndoHistory.h"
#include "qel_CView.h"
#include "qel_CViewContext.h"
#include "qel_MDraggable.h"
#include "qel_StandardColors.h"
#include "qel_UInterchangeFormats.h"

#include <algorithm>
#include <stdexcept>

bool qel_MDroppable::DragEnter(qel_CDragClient& drag, const qel_CPoint& point)
{
    // The decision holds until the next DragEnter: ResetDrag leaves it alone, so IsAccepting still
    // gives this drag's answer after the drop.
    mAccepting = CanAcceptDrag(drag);
    if (mAccepting) {
        // The point is recorded first: feedback drawn from GetFeedbackPoint is then drawn
        // where hiding it (the same XOR drawing) will look.
        mFeedbackPoint = point;
        ShowFeedback(drag, point);
    }
    return DragTrackingResult(drag, point);
}

bool qel_MDroppable::DragWithin(qel_CDragClient& drag, const qel_CPoint& point)
{
    if (mAccepting && FeedbackFollowsMouse(point)) {
        if (mFeedbackPoint) {
            // HideFeedback must get the point ShowFeedback was given, so the old drawing goes
            // before the new point is stored.
            HideFeedback(drag, *mFeedbackPoint);
        }
        mFeedbackPoint = point;
        ShowFeedback(drag, point);
    }
    return DragTrackingResult(drag, point);
}

bool qel_MDroppable::ReceiveDrag(qel_CDragClient& drag, const qel_CPoint& point)
{
    // Kept while the items are read, so that an overriding ReceiveItem or ReadDroppedData can ask
    // GetDropPoint where the drop fell.
    mDropPoint = point;
    // Hidden before any item is read: reading may change what the view shows, and inverting a
    // frame again over changed content would not erase it.
    if (mFeedbackPoint) {
        HideFeedback(drag, *mFeedbackPoint);
        mFeedbackPoint.reset();
    }
    bool result = false;
    try {
        BeginReceive(drag);
        for (int32_t item = 0; item < drag.GetItemCount(); ++item) {
            ReceiveItem(drag, item);
        }
        result = drag.GetDropResult();
        // This call stands inside the try, so an EndReceive that throws is called a second time
        // with false; overrides have to bear that.
        EndReceive(drag, result);
    } catch (...) {
        EndReceive(drag, false);
        if (!ContinueAfterReceiveError(drag)) {
            ResetDrag();
            throw;
        }
        result = false;
    }
    ResetDrag();
    return result;
}

void qel_MDroppable::DragLeave(qel_CDragClient& drag)
{
    if (mFeedbackPoint) {
        HideFeedback(drag, *mFeedbackPoint);
        mFeedbackPoint.reset();
    }
    ResetDrag();
}

// Only forgets the points and draws nothing, so a caller with feedback on screen has to hide it
// first, as DragLeave does.
void qel_MDroppable::ResetDrag()
{
    mFeedbackPoint.reset();
    mDropPoint.reset();
}

bool qel_MDroppable::CanAcceptAllItems(qel_CDragClient& drag)
{
    if (drag.GetItemCount() == 0) {
        return false;
    }
    std::vector<qel_FourCC> codes;
    GetAcceptableFormats(codes);
    // An empty list lets any drag with items pass, yet the ReceiveItem here then finds no format
    // and reads nothing.
    if (codes.empty()) {
        return true;
    }
    for (int32_t item = 0; item < drag.GetItemCount(); ++item) {
        qel_FourCC code = 0;
        if (!FindAcceptableFormat(drag, item, code)) {
            return false;
        }
    }
    return true;
}

bool qel_MDroppable::FindAcceptableFormat(qel_CDragClient& drag, int32_t item, qel_FourCC& code)
{
    std::vector<qel_FourCC> codes;
    GetAcceptableFormats(codes);
    // The target's order decides, not the item's: with the codes A, B and an item that offers
    // both, the answer is A. When nothing matches, the caller's code keeps its value.
    for (const qel_FourCC candidate : codes) {
        if (drag.HasFormat(candidate, item)) {
            code = candidate;
            return true;
        }
    }
    return false;
}

bool qel_MDroppable::DragTrackingResult(qel_CDragClient&, const qel_CPoint&)
{
    return true;
}

void qel_MDroppable::BeginReceive(qel_CDragClient&)
{
}

void qel_MDroppable::ReceiveItem(qel_CDragClient& drag, int32_t item)
{
    qel_FourCC code = 0;
    // An item without an acceptable format is passed over without an error, and the items after it
    // are still read.
    if (!FindAcceptableFormat(drag, item, code)) {
        return;
    }
    if (const qel_CInterchangeFormatData* holder = drag.GetFormatData(code, item)) {
        ReadFormatData(drag, *holder);
    }
}

void qel_MDroppable::EndReceive(qel_CDragClient&, bool)
{
}

bool qel_MDroppable::ContinueAfterReceiveError(qel_CDragClient&)
{
    return false;
}

void qel_MDroppable::ReadFormatData(qel_CDragClient&, const qel_CInterchangeFormatData& holder)
{
    qel_CInterchangeReadStream stream(holder);
    ReadDroppedData(stream, holder.GetFormatCode());
}

void qel_MDroppable::ReadDroppedData(qel_CReadStream&, qel_FourCC)
{
}

bool qel_MDroppable::CanAcceptDrag(qel_CDragClient&)
{
    return true;
}

bool qel_MDroppable::FeedbackFollowsMouse(const qel_CPoint&)
{
    return false;
}

void qel_MDroppable::ShowFeedback(qel_CDragClient&, const qel_CPoint&)
{
}

void qel_MDroppable::HideFeedback(qel_CDragClient&, const qel_CPoint&)
{
}

qel_CView& qel_MDroppableView::GetDropView() const
{
    return GetMixedView(*this);
}

qel_MCommandOwner* qel_MDroppableView::GetCommandOwner() const
{
    return GetDropView().GetCommandOwner();
}

bool qel_MDroppableView::DragEnter(qel_CDragClient& drag, const qel_CPoint& point)
{
    // A pending redraw that came after the frame was inverted would wipe it out, and the hiding
    // pass would then draw a frame instead of removing one.
    if (qel_CHostWindow* window = GetDropView().GetPlatformWindow()) {
        window->UpdateNow();
    }
    return qel_MDroppable::DragEnter(drag, point);
}

void qel_MDroppableView::BeginReceive(qel_CDragClient& drag)
{
    mGroupDepth = 0;
    qel_MCommandOwner* owner = GetCommandOwner();
    // A single item needs no group, and mGroupDepth stays 0 to tell EndReceive so. The depth is
    // read after BeginGroup, so it counts the new group.
    if (drag.GetItemCount() >= 2 && owner != nullptr) {
        owner->GetUndoHistory().BeginGroup(owner);
        mGroupDepth = owner->GetUndoHistory().GetGroupDepth();
    }
}

void qel_MDroppableView::EndReceive(qel_CDragClient&, bool result)
{
    qel_MCommandOwner* owner = GetCommandOwner();
    // Another depth than the recorded one means that the innermost open group is not the one
    // BeginReceive opened, so it is left alone.
    if (owner == nullptr || mGroupDepth == 0 || owner->GetUndoHistory().GetGroupDepth() != mGroupDepth) {
        mGroupDepth = 0;
        return;
    }
    // Cleared before the history is called: should EndGroup throw, ReceiveDrag calls EndReceive
    // again, and that second call must not touch the group.
    mGroupDepth = 0;
    qel_CUndoHistory& history = owner->GetUndoHistory();
    if (!result || history.CountSinceGroupBegin() <= 1) {
        // Nothing was recorded, or the drop failed part way: the items already done must
        // not stay behind as if the drop had worked.
        history.RollBackGroup();
    } else {
        history.EndGroup(owner, qel_CString(), qel_CString());
    }
}

void qel_MDroppableView::ReadDroppedData(qel_CReadStream& stream, qel_FourCC code)
{
    // A format for which no command is made has no effect and does not count as a failure.
    if (qel_CCommand* command = MakeDropCommand(stream, code)) {
        command->Do(true);
    }
}

void qel_MDroppableView::DrawFeedbackNow()
{
    qel_CView& view = GetDropView();
    qel_CHostWindow* window = view.GetPlatformWindow();
    if (window == nullptr || !view.IsVisibleInHierarchy()) {
        return;
    }
    qel_CWindowCanvas canvas(*window);
    qel_CViewContext context(canvas, view);
    DrawFeedback(context);
    canvas.FlushPortBuffer();
}

void qel_MDroppableView::ShowFeedback(qel_CDragClient&, const qel_CPoint&)
{
    // Showing and hiding are the same inverting pass, so the calls have to alternate over an
    // unchanged rectangle.
    DrawFeedbackNow();
}

void qel_MDroppableView::HideFeedback(qel_CDragClient&, const qel_CPoint&)
{
    DrawFeedbackNow();
}

qel_CRect qel_MDroppableView::GetFeedbackRect() const
{
    return GetDropView().GetLocalBounds();
}

void qel_MDroppableView::DrawFeedback(qel_CGraphicsContext& context)
{
    qel_CPen pen;
    pen.width = 5.0;
    context.DrawRect(GetFeedbackRect(), 1, XorPenColors, pen);
}

void qel_MDroppableView::GetTargetRecord(qel_SDragSourceRecord& record) const
{
    const qel_CView& view = GetDropView();
    const qel_CHostWindow* window = view.GetPlatformWindow();
    InitDragSourceRecord(record, window != nullptr ? window->GetIdentity() : 0);
    SetViewIdentities(record, view);
}

qel_CCommand* qel_MDroppableView::MakeDropCommand(qel_CReadStream&, qel_FourCC)
{
    return nullptr;
}

bool qel_MDroppableView::CompareRecords(qel_CDragClient& drag, SameTest test) const
{
    // The record of item 0 speaks for the whole drag; further items are not looked at.
    const std::optional<qel_SDragSourceRecord> dragged =
        qel_SDragSourceRecord::FromHolder(drag.GetFormatData(qel_UInterchangeFormats::kDragSourceFormat, 0));
    if (!dragged) {
        return false;
    }
    qel_SDragSourceRecord target;
    GetTargetRecord(target);
    // The dragged record is the object and the target its argument. The order matters for
    // IsSameViewOrSubview, which treats the two sides differently.
    return ((*dragged).*test)(target);
}

bool qel_MDroppableView::IsDragFromSameOwner(qel_CDragClient& drag) const
{
    return CompareRecords(drag, &qel_SDragSourceRecord::IsSameOwner);
}

bool qel_MDroppableView::IsDragFromSameSource(qel_CDragClient& drag) const
{
    return CompareRecords(drag, &qel_SDragSourceRecord::IsSameSource);
}

bool qel_MDroppableView::IsDragFromSameView(qel_CDragClient& drag) const
{
    return CompareRecords(drag, &qel_SDragSourceRecord::IsSameView);
}

bool qel_MDroppableView::IsDragFromSameViewOrSubview(qel_CDragClient& drag) const
{
    return CompareRecords(drag, &qel_SDragSourceRecord::IsSameViewOrSubview);
}
