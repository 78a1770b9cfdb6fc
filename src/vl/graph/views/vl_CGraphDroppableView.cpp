/*
 * Lets areas of a graph take dropped attributes and turns each drop into a command on the
 * surrounding graph component. The base class filters the formats, reads the attributes and
 * reports errors, while subclasses supply the placement and say whether a drop adds or replaces.
 * ReceiveDrag wraps the framework's handling, so an exception raised during the drop ends there as
 * an alert.
 */
#include "vl_CGraphDroppableView.h"

#include "bdl_CComponentFrame.h"
#include "qel_CInterchangeClient.h"
#include "qel_CReadStream.h"
#include "qel_CViewContext.h"
#include "qel_UAlerts.h"
#include "qel_USound.h"

#include <algorithm>
#include <exception>
#include "vl_CAttributeFormat.h"
#include "vl_CGraphComponent.h"
#include "vl_CInternAttForGraphCmd.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kDropSound = vl_UResourceIDs::kDropSound;

} // namespace

vl_CGraphDroppableView::vl_CGraphDroppableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
    : qel_CSuperView(superView, frame, viewId)
{
}

vl_CGraphComponent* vl_CGraphDroppableView::GetGraphComponent() const
{
    // Either cast can fail, for a view outside a component frame or in the frame of another kind
    // of component. Callers must expect null: GetCommandOwner then uses the inherited lookup,
    // GetTargetRecord keeps the framework's record and MakeDropCommand makes nothing.
    auto* frame = dynamic_cast<bdl_CComponentFrame*>(GetFrameView());
    return frame != nullptr ? dynamic_cast<vl_CGraphComponent*>(frame->GetComponent()) : nullptr;
}

qel_MCommandOwner* vl_CGraphDroppableView::GetCommandOwner() const
{
    if (vl_CGraphComponent* component = GetGraphComponent())
        return component;
    return qel_CSuperView::GetCommandOwner();
}

void vl_CGraphDroppableView::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    if (AcceptsAttributeDrops())
        codes.push_back(kAttributeDragFormat);
}

bool vl_CGraphDroppableView::FindAcceptableFormat(qel_CDragClient& drag, int32_t item, qel_FourCC& code)
{
    if (!AcceptsAttributeDrops() || !qel_MDroppableView::FindAcceptableFormat(drag, item, code))
        return false;
    // Attributes only travel within their document.
    if (drag.HasFormat(kAttributeDragFormat, item) && !IsDragFromSameOwner(drag)) {
        code = 0;
        return false;
    }
    return true;
}

void vl_CGraphDroppableView::GetTargetRecord(qel_SDragSourceRecord& record) const
{
    qel_MDroppableView::GetTargetRecord(record);
    if (vl_CGraphComponent* component = GetGraphComponent(); component != nullptr && component->GetOwner() != nullptr)
        record.component = component->GetOwner()->GetOwnerID();
}

qel_CCommand* vl_CGraphDroppableView::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    vl_CGraphComponent* component = GetGraphComponent();
    if (code != kAttributeDragFormat || !AcceptsAttributeDrops() || component == nullptr)
        return nullptr;
    vl_CAttributeFormat format;
    format.Read(stream);
    // The count is known only once the stream has been read; an empty list makes no command, so
    // nothing is done for it.
    if (format.GetCount() == 0)
        return nullptr;
    return new vl_CInternAttForGraphCmd(*component, format, GetPlacement(), AddsAttribute());
}

bool vl_CGraphDroppableView::ReceiveDrag(qel_CDragClient& drag, const qel_CPoint& point)
{
    bool result = false;
    try {
        // Only exceptions derived from std::exception are turned into an alert; others pass
        // through to the caller.
        result = qel_MDroppableView::ReceiveDrag(drag, point);
    } catch (const std::exception& error) {
        // The drop is a boundary: the graph was left as it was (the placing undoes itself),
        // and the user learns why nothing changed.
        qel_UAlerts::ShowStopAlert(error.what());
        return false;
    }
    // Reached only without an exception, so a failed drop shows its alert and stays silent.
    if (result)
        qel_USound::PlaySoundResource(kDropSound);
    return result;
}

vl_CAxisPlusView::vl_CAxisPlusView(qel_CSuperView* superView, const qel_CRect& frame, int32_t placement)
    : vl_CGraphDroppableView(superView, frame), mPlacement(placement)
{
    SetBinding(0x35);
}

void vl_CAxisPlusView::Draw(qel_CCanvas& canvas)
{
    // A plus sign centred in the frame, two pixels thick.
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    const qel_CPoint centre = bounds.GetCenter();
    // Each arm ends one pixel inside the shorter side, but is at least 2 long: a 9 x 9 frame gives
    // 3.5, a 4 x 4 frame gives 2 rather than 1.
    const double arm = std::max(2.0, std::min(bounds.GetWidth(), bounds.GetHeight()) / 2.0 - 1.0);
    // Two parallel lines, half a pixel to either side of the centre, make up the thickness.
    for (double offset : {-0.5, 0.5}) {
        context.DrawLine(qel_CPoint(centre.x - arm, centre.y + offset), qel_CPoint(centre.x + arm, centre.y + offset));
        context.DrawLine(qel_CPoint(centre.x + offset, centre.y - arm), qel_CPoint(centre.x + offset, centre.y + arm));
    }
}
