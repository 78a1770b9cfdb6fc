#include "vl_CCollectionFrame.h"

#include "bdl_CComponent.h"
#include "qel_CCanvas.h"
#include "qel_CPen.h"
#include "qel_CScrollerView.h"
#include "qel_CStatusBar.h"
#include "qel_CViewContext.h"
#include "qel_LStreamableClass.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollapsedCollectionView.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CCorralView.h"
#include "vl_CTitleBarView.h"
#include "vl_MCollectionEditHandlers.h"

#include <algorithm>

namespace {
constexpr qel_FourCC kTitleBarID = qel_FourChar("ctit");
constexpr qel_FourCC kScrollerID = qel_FourChar("ScVw");
constexpr uint32_t kButtonPressed = qel_FourChar("VwCh");
constexpr uint32_t kBatchEnds = qel_FourChar("NSen");
constexpr uint32_t kSelectionChanged = qel_FourChar("Tslc");
} // namespace

vl_CCollectionFrame::vl_CCollectionFrame(qel_CHostWindow* window) : vl_CFilteredFrame(window) {}

vl_CCollectionFrame::vl_CCollectionFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
    : vl_CFilteredFrame(component, window, bounds)
{
    SetComponent(component);
}

vl_CCollectionFrame::~vl_CCollectionFrame() = default;

std::unique_ptr<bdl_CComponentFrame> vl_CCollectionFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CCollectionFrame>(window);
}

const qel_MStreamable::CClassNode& vl_CCollectionFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CCollectionFrame, vl_CFilteredFrame>::Instance();
}

qel_CRect vl_CCollectionFrame::TitleBarRect(const qel_CPoint& size) { return qel_CRect(0, 0, size.x, kTitleBarHeight); }

qel_CRect vl_CCollectionFrame::ScrollerRect(const qel_CPoint& size, double filterBarHeight)
{
    return qel_CRect(1, kTitleBarHeight + 1, size.x - 1, size.y - filterBarHeight - 1);
}

qel_CRect vl_CCollectionFrame::SizeBoxRect(const qel_CPoint& size, double filterBarHeight)
{
    const qel_CRect corral = ScrollerRect(size, filterBarHeight);
    return qel_CRect(corral.right, corral.bottom, corral.right + kSizeBox, corral.bottom + kSizeBox);
}

void vl_CCollectionFrame::ForgetModels()
{
    if (mContent != nullptr)
        StopListening(mContent);
    if (mFilter != nullptr)
        StopListening(mFilter);
    if (mCollection != nullptr)
        StopListening(mCollection);
    mContent = nullptr;
    mCollection = nullptr;
    mFilter = nullptr;
}

void vl_CCollectionFrame::SetComponent(bdl_CComponent* component)
{
    vl_CFilteredFrame::SetComponent(component);
    ForgetModels();
    mComponent = dynamic_cast<vl_CCollectionComponent*>(component);
    if (mComponent == nullptr || mComponent->GetCollectionContent() == nullptr)
        return;
    mContent = mComponent->GetCollectionContent();
    mCollection = &mContent->GetCollection();
    mFilter = &mContent->GetFilter();
    for (const uint32_t code : {kNotifyNotifierDying, vl_CCollectionContent::kOriginChanged,
                                vl_CCollectionContent::kOriginStateChanged})
        ListenTo(mContent, code);
    ListenTo(mFilter, kNotifyNotifierDying);
    for (const uint32_t code : {kNotifyNotifierDying, kBatchEnds, kNotifyCasesInserted, kNotifyCasesRemoved,
                                kNotifyCaseValuesChanged, kNotifyAttributeAdded, kNotifyAttributeRemoved,
                                kNotifyAllCleared, kSelectionChanged, kNotifyAttributeFormula})
        ListenTo(mCollection, code);
}

vl_CCaseDataFilter* vl_CCollectionFrame::GetFilter() const { return mFilter; }

void vl_CCollectionFrame::CreateSubviews()
{
    vl_CFilteredFrame::CreateSubviews();
    const qel_CPoint size = GetSize();
    mTitleBar = new vl_CTitleBarButtonView(this, TitleBarRect(size), kTitleBarID, mComponent, this);
    mScroller = new qel_CCorneredScrollerView(this, ScrollerRect(size, GetFilterBarHeight()), kScrollerID, 3);
    if (mCollection != nullptr) {
        const qel_CRect inside(0, 0, mScroller->GetSize().x, mScroller->GetSize().y);
        mCorral = new vl_CCorralView(mScroller, inside, *mCollection, mFilter);
        if (mComponent->GetOwner() != nullptr)
            mCorral->SetOwnerID(mComponent->GetOwner()->GetOwnerID());
        mScroller->SetScrolledView(mCorral);
    }
}

void vl_CCollectionFrame::InstallHandlers()
{
    vl_CFilteredFrame::InstallHandlers();
    UpdateTitleButton();
    if (mCollection != nullptr)
        vl_MCollectionEditHandlers::Get().InstallEditHandlers(*this, *mCollection, GetCommandOwner());
}

void vl_CCollectionFrame::RelayoutForFilter()
{
    if (mScroller != nullptr)
        mScroller->SetFrame(ScrollerRect(GetSize(), GetFilterBarHeight()));
}

void vl_CCollectionFrame::Draw(qel_CCanvas& canvas)
{
    if (IsCollapsed())
        return;
    qel_CViewContext context(canvas, *this);
    const qel_CPoint size = GetSize();
    const double bar = GetFilterBarHeight();
    // The size box takes the face colour on screen, white in print and offscreen.
    const qel_CColor face = canvas.IsPrinting() || canvas.IsOffscreen() ? qel_CColor::From8Bit(255, 255, 255)
                                                                         : qel_CColor::From8Bit(221, 221, 221);
    qel_CPenColors faceColours;
    InitPenColors(faceColours, face, face, kTransferCopy);
    context.DrawRect(SizeBoxRect(size, bar), 3, faceColours);
    context.DrawRect(qel_CRect(0, kTitleBarHeight, size.x, size.y - bar), 1);
}

qel_CCollapsedView* vl_CCollectionFrame::MakeCollapsedView()
{
    if (mComponent == nullptr || mContent == nullptr)
        return vl_CFilteredFrame::MakeCollapsedView();
    return new vl_CCollapsedCollectionView(this, GetLocalBounds(), *mComponent);
}

int32_t vl_CCollectionFrame::GetHandlePartAt(const qel_CPoint& point) const
{
    if (IsCollapsed())
        return 0;
    const qel_CRect frame = GetFrameInCanvas();
    const qel_CPoint local(point.x - frame.left, point.y - frame.top);
    const qel_CRect box = SizeBoxRect(GetSize(), GetFilterBarHeight());
    const bool inside = local.x >= box.left && local.x < box.right && local.y >= box.top && local.y < box.bottom;
    return inside ? kResizeCornerPart : 0;
}

bool vl_CCollectionFrame::GetStatusText(qel_CString& text) const
{
    if (mCollection == nullptr || mFilter == nullptr)
        return false;
    int32_t attributes = 0;
    std::unique_ptr<vl_CAttributeIterator> it = mCollection->NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        if (!ref.IsEligibleAttribute())
            ++attributes;
    text = qel_CStringListItem(kStatusTexts, 0).GetString();
    ReplaceParamToken(text, 1, mCollection->GetCaseCount());
    ReplaceParamToken(text, 2, mCollection->CountSelected());
    ReplaceParamToken(text, 3, mFilter->GetCaseCount());
    ReplaceParamToken(text, 4, attributes);
    return true;
}

void vl_CCollectionFrame::ShowStatusText()
{
    qel_CString text;
    if (GetStatusText(text))
        qel_CStatusBar::Get().SetTextString(GetPlatformWindow(), text);
}

bool vl_CCollectionFrame::UpdateStatusText(const qel_CPoint& /*point*/)
{
    if (mCollection == nullptr || mFilter == nullptr)
        return false;
    mShowingStatus = true;
    ShowStatusText();
    return true;
}

void vl_CCollectionFrame::PerformOriginAction()
{
    if (mContent != nullptr)
        mContent->ForwardToSources(GetPlatformWindow(), mComponent, true);
}

bool vl_CCollectionFrame::GetActionTitle(qel_CString& title) const
{
    title.clear();
    if (mContent == nullptr)
        return false;
    mContent->GetOrigin().GetRegenerateCommandText(title);
    return !title.empty();
}

void vl_CCollectionFrame::UpdateTitleButton()
{
    if (mTitleBar == nullptr)
        return;
    qel_CString title;
    GetActionTitle(title);
    mTitleBar->SetButtonTitle(title);
}

void vl_CCollectionFrame::ReceiveNotification(qel_CNotification& notification)
{
    vl_CFilteredFrame::ReceiveNotification(notification);
    const uint32_t code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        qel_MNotifier* sender = notification.GetSender();
        if (sender == mContent || sender == mFilter || sender == mCollection) {
            mContent = nullptr;
            mCollection = nullptr;
            mFilter = nullptr;
        }
        return;
    }
    if (code == vl_CCollectionContent::kOriginStateChanged || code == vl_CCollectionContent::kOriginChanged ||
        code == kNotifyAttributeFormula) {
        UpdateTitleButton();
        return;
    }
    if (code == kButtonPressed) {
        if (mCollection != nullptr && !mCollection->IsLocked(vl_CCollection::kLockValuesFlag))
            PerformOriginAction();
        return;
    }
    qel_MNotifier* sender = notification.GetSender();
    if (mShowingStatus && (sender == nullptr || !sender->IsInChangeBatch()))
        ShowStatusText();
}
