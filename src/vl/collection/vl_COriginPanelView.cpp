/*
 * Gives origin panels their colours, their background and a lock state that follows the origin's
 * collection. The panel holds plain pointers to the origin and to the collection's notifier, and
 * clears each when that object announces its end. Subclasses call FollowLock once the origin is
 * stored and get LockChanged in return.
 */
#include "vl_COriginPanelView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CStdFonts.h"
#include "qel_CViewContext.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollectionOrigin.h"
#include "vl_UStdColors.h"

#include <cmath>

qel_CColor vl_COriginPanelView::GetPanelBackgroundColor()
{
    return vl_UStdColors::GetPanelBackgroundColor();
}

qel_CPenColors vl_COriginPanelView::GetPanelTextColours()
{
    qel_CPenColors colours;
    InitPenColors(colours, qel_CColor::From8Bit(0, 0, 0), GetPanelBackgroundColor(), kTransferCopy);
    return colours;
}

vl_COriginPanelView::vl_COriginPanelView(qel_CSuperView* superView, const qel_CRect& bounds, qel_CFrameView* owner,
                                         vl_CCollectionOrigin* origin)
    : qel_CSuperView(superView, bounds, 0), mOwner(owner), mOrigin(origin)
{
    if (mOrigin != nullptr)
        ListenTo(mOrigin, kNotifyNotifierDying);
}

vl_COriginPanelView::~vl_COriginPanelView() = default;

void vl_COriginPanelView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CColor background = GetPanelBackgroundColor();
    qel_CPenColors fill;
    // Foreground and background are the same colour, giving a plain fill.
    InitPenColors(fill, background, background, kTransferCopy);
    context.DrawRect(GetLocalBounds(), kDrawFill, fill);
}

void vl_COriginPanelView::OnPreferencesChanged() { Layout(); }

bool vl_COriginPanelView::IsLocked() const
{
    // A missing origin counts as locked, but an origin without a collection does not; callers that
    // need a collection must test for it.
    if (mOrigin == nullptr)
        return true;
    const vl_CCaseDataNode* collection = mOrigin->GetCollection();
    return collection != nullptr && collection->IsLocked(vl_CCaseDataNode::kLockValues);
}

double vl_COriginPanelView::GetStandardControlHeight()
{
    // For example, a font size of 12 gives 21.6, rounded to 22.
    return std::round(1.8 * GetDefaultTextFont().GetSize());
}

void vl_COriginPanelView::FollowLock()
{
    // Without a collection at this moment nothing is followed; one attached later needs another
    // call.
    vl_CCaseDataNode* collection = mOrigin != nullptr ? mOrigin->GetCollection() : nullptr;
    if (collection == nullptr)
        return;
    mCollection = collection->AsNotifier();
    ListenTo(mCollection, kNotifyLockChanged);
    ListenTo(mCollection, kNotifyNotifierDying);
}

void vl_COriginPanelView::ReceiveNotification(qel_CNotification& notification)
{
    qel_MNotifier* sender = notification.GetSender();
    if (notification.GetCode() == kNotifyNotifierDying) {
        // The cast compares the origin's notifier part, whose address may differ from that of the
        // whole object.
        if (mOrigin != nullptr && sender == static_cast<qel_MNotifier*>(mOrigin)) {
            // Cleared before LockChanged, so an override that asks IsLocked already gets true.
            mOrigin = nullptr;
            LockChanged();
        }
        if (sender == mCollection) {
            mCollection = nullptr;
            LockChanged();
        }
    } else if (notification.GetCode() == kNotifyLockChanged && sender == mCollection && mCollection != nullptr) {
        LockChanged();
    }
}
