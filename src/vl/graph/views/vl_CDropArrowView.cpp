/*
 * Shows an arrow icon and turns attribute or collection drags released on it into commands built
 * by the drop target. FindAcceptableFormat sifts the dragged items, MakeDropCommand has the target
 * read the stream and notes in mDropped whether a command came of it, and EndReceive uses that
 * note for the sound and clears it for the next drag.
 */
#include "vl_CDropArrowView.h"

#include "qel_CIcon.h"
#include "qel_CInterchangeClient.h"
#include "qel_CViewContext.h"
#include "qel_Exceptions.h"
#include "qel_USound.h"
#include "vl_CGraphDroppableView.h"

namespace {

// A collection's reference, as the collection layer writes it for a drag.
constexpr qel_FourCC kCollectionDragFormat = qel_FourChar("DCrf");

} // namespace

vl_CDropArrowView::vl_CDropArrowView(qel_CSuperView* superView, const qel_CRect& frame, vl_MDropArrowTarget& target,
                                     int32_t iconID, int32_t placement, qel_FourCC viewId)
    : qel_CView(superView, frame, viewId), mTarget(target), mIconID(iconID), mPlacement(placement)
{
}

void vl_CDropArrowView::Draw(qel_CCanvas& canvas)
{
    qel_CIcon icon;
    try {
        icon = qel_CIcon(mIconID, kIconSizeSmall, true);
    } catch (const qel_XPlatformError&) {
        // A program without the icon's art shows an empty arrow; the drops still work.
        return;
    }
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    // The square is as large as the loaded icon, not the frame: a 16 pixel icon in local bounds
    // from 0 to 20 spans 2 to 18.
    const double side = icon.GetPixelSize();
    const qel_CPoint centre = bounds.GetCenter();
    PlotIconInRect(context, icon, qel_CRect(centre.x - side / 2, centre.y - side / 2, centre.x + side / 2,
                                            centre.y + side / 2),
                   kIconDrawNormal);
}

void vl_CDropArrowView::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    codes.push_back(kAttributeDragFormat);
    if (!mTarget.DrawsFromCollection())
        codes.push_back(kCollectionDragFormat);
}

bool vl_CDropArrowView::FindAcceptableFormat(qel_CDragClient& drag, int32_t item, qel_FourCC& code)
{
    if (!qel_MDroppableView::FindAcceptableFormat(drag, item, code)) {
        code = 0;
        return false;
    }
    const bool sameOwner = IsDragFromSameOwner(drag);
    if (code == kCollectionDragFormat) {
        if (sameOwner && !IsDragFromSameSource(drag) && !mTarget.DrawsFromCollection())
            return true;
    } else if (!drag.HasFormat(kAttributeDragFormat, item) || sameOwner) {
        // Reached with any code but the collection's: only an item that carries attributes from
        // another owner is refused here.
        return true;
    }
    code = 0;
    return false;
}

bool vl_CDropArrowView::CanAcceptDrag(qel_CDragClient& drag) { return CanAcceptAllItems(drag); }

qel_CCommand* vl_CDropArrowView::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    qel_MCommandOwner* owner = GetCommandOwner();
    // Without an owner the stream stays unread and mDropped keeps its value.
    if (owner == nullptr)
        return nullptr;
    qel_CCommand* command = nullptr;
    if (code == kAttributeDragFormat)
        command = mTarget.MakeAttributeDropCommand(owner, *this, stream, mPlacement);
    else if (code == kCollectionDragFormat)
        command = mTarget.MakeCollectionDropCommand(owner, stream);
    // Or-ed so that a call that makes no command cannot erase the success of an earlier one in the
    // same drag.
    mDropped = mDropped || command != nullptr;
    return command;
}

void vl_CDropArrowView::EndReceive(qel_CDragClient& drag, bool result)
{
    qel_MDroppableView::EndReceive(drag, result);
    if (result && mDropped)
        qel_USound::PlaySoundResource(kDropSound);
    // Cleared after a failed drop too, or a later drag that made no command could still play the
    // sound.
    mDropped = false;
}

void vl_CDropArrowView::GetTargetRecord(qel_SDragSourceRecord& record) const
{
    qel_MDroppableView::GetTargetRecord(record);
    record.component = mTarget.GetComponentID();
}
