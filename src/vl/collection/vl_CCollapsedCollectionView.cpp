/*
 * Shows a collection's origin icon on its collapsed box and replaces it when the cases or the
 * origin change. Notifications from the filter, the content and the origin all end in one refresh,
 * which asks the content's present origin for the icon id instead of keeping one. The pointers to
 * these three are cleared as their senders die.
 */
#include "vl_CCollapsedCollectionView.h"

#include "qel_CSystemEvent.h"
#include "qel_UDeferredCommands.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CIconRegistry.h"
#include "vl_CThingAppearanceView.h"

// mFilter is initialized from mContent, so mContent must stay declared before it. Without content
// both are null and the view listens to nothing of the collection.
vl_CCollapsedCollectionView::vl_CCollapsedCollectionView(qel_CSuperView* superView, const qel_CRect& frame,
                                                         vl_CCollectionComponent& component)
    : vl_CCollapsedView(superView, frame, 0, vl_CCollectionOrigin::kEmptyCollectionIcon, &component),
      mContent(component.GetCollectionContent()),
      mFilter(mContent != nullptr ? &mContent->GetFilter() : nullptr)
{
    if (mFilter != nullptr)
        for (const uint32_t code : {kNotifyCasesInserted, kNotifyCasesRemoved, kNotifyAllCleared})
            ListenTo(mFilter, code);
    if (mContent != nullptr)
        ListenTo(mContent, vl_CCollectionContent::kOriginChanged);
    ListenToOrigin();
}

// Does nothing when the origin is the one already listened to, so repeated calls add no second
// listening. From the constructor mOrigin is still null, and there is nothing to stop.
void vl_CCollapsedCollectionView::ListenToOrigin()
{
    qel_MNotifier* origin = mContent != nullptr ? &mContent->GetOrigin() : nullptr;
    if (origin == mOrigin)
        return;
    if (mOrigin != nullptr)
        StopListening(mOrigin);
    mOrigin = origin;
    if (mOrigin != nullptr)
        ListenTo(mOrigin, vl_CCollectionOrigin::kIconChanged);
}

vl_CCollapsedCollectionView::~vl_CCollapsedCollectionView() = default;

int32_t vl_CCollapsedCollectionView::GetIconID() const
{
    // Without content, also after the content has died, the empty collection's icon stands in.
    return mContent != nullptr ? mContent->GetOrigin().GetIconID() : vl_CCollectionOrigin::kEmptyCollectionIcon;
}

void vl_CCollapsedCollectionView::RefreshIcon()
{
    if (vl_CThingAppearanceView* icon = GetAppearanceView())
        icon->SetIcon(vl_CIconRegistry::Instance().GetIcon(GetIconID(), 1));
}

void vl_CCollapsedCollectionView::InstallHandlers()
{
    // The base was constructed with the empty collection's icon; without this refresh a collection
    // with cases would show it until the first notification.
    vl_CCollapsedView::InstallHandlers();
    RefreshIcon();
}

void vl_CCollapsedCollectionView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        if (notification.GetSender() == mFilter)
            mFilter = nullptr;
        if (notification.GetSender() == mContent)
            mContent = nullptr;
        if (notification.GetSender() == mOrigin)
            mOrigin = nullptr;
        vl_CCollapsedView::ReceiveNotification(notification);
        return;
    }
    // The content's new origin must be listened to here, or its later icon changes would go
    // unnoticed.
    if (code == vl_CCollectionContent::kOriginChanged)
        ListenToOrigin();
    if (code == kNotifyCasesInserted || code == kNotifyCasesRemoved || code == kNotifyAllCleared ||
        code == vl_CCollectionContent::kOriginChanged || code == vl_CCollectionOrigin::kIconChanged) {
        RefreshIcon();
        return;
    }
    vl_CCollapsedView::ReceiveNotification(notification);
}

bool vl_CCollapsedCollectionView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // A count of 3 or more posts the command as well. The click counts as handled even without a
    // window, so the base class sees single clicks only.
    if (event.GetClickCount() >= 2) {
        if (const qel_CHostWindow* window = GetPlatformWindow())
            qel_UDeferredCommands::PostCommandForWindow(*window, kCmdInspect);
        return true;
    }
    return vl_CCollapsedView::HandleMouseDown(event);
}
