#include "vl_CStatFrame.h"

#include "bdl_CFrameArchiver.h"
#include "qel_CControlTextView.h"
#include "qel_CStdFonts.h"
#include "qel_CTableControlText.h"
#include "qel_LStreamableClass.h"
#include "qel_UClassRegistry.h"
#include "vl_CControlTextView.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CNewStatTestCommand.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatModel.h"
#include "vl_CStatPlaceholder.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestNode.h"
#include "vl_CTitleBarView.h"

vl_CStatFrame::vl_CStatFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
    : vl_CFilteredFrame(component, window, bounds)
{
    SetRefreshAllOnResize(true);
    SetComponent(component);
}

vl_CStatFrame::vl_CStatFrame(qel_CHostWindow* window) : vl_CFilteredFrame(window)
{
    SetRefreshAllOnResize(true);
}

vl_CStatFrame::~vl_CStatFrame() = default;

std::unique_ptr<bdl_CComponentFrame> vl_CStatTestFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CStatTestFrame>(window);
}

std::unique_ptr<bdl_CComponentFrame> vl_CStatEstimateFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CStatEstimateFrame>(window);
}

const qel_MStreamable::CClassNode& vl_CStatFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CStatFrame, vl_CFilteredFrame>::Instance();
}

const qel_MStreamable::CClassNode& vl_CStatTestFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CStatTestFrame, vl_CStatFrame>::Instance();
}

const qel_MStreamable::CClassNode& vl_CStatEstimateFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CStatEstimateFrame, vl_CStatFrame>::Instance();
}

void vl_CStatFrame::SetComponent(bdl_CComponent* component)
{
    vl_CFilteredFrame::SetComponent(component);
    if (mContent != nullptr)
        StopListening(&mContent->GetModel());
    mComponent = dynamic_cast<vl_CStatComponent*>(component);
    mContent = mComponent == nullptr ? nullptr : mComponent->GetStatContent();
    if (mContent != nullptr) {
        for (const qel_FourCC code :
             {kNotifyStatTestReplaced, kNotifyStatVerboseChanged, kNotifyStatStateChanged, kNotifyTestTextsCleared})
            ListenTo(&mContent->GetModel(), code);
    }
}

bool vl_CStatFrame::DeclinesStoredRecord() const
{
    return GetComponent() != nullptr && mComponent == nullptr;
}

qel_CRect vl_CStatFrame::GetTextRect() const
{
    qel_CRect rect = GetLocalBounds();
    rect.top += vl_CTitleBarView::GetStdHeight();
    rect.left += 1;
    rect.right -= 1;
    rect.bottom -= GetFilterBarHeight() + 1;
    return rect;
}

void vl_CStatFrame::CreateSubviews()
{
    vl_CFilteredFrame::CreateSubviews();
    if (mContent == nullptr || mTextView != nullptr)
        return;
    const qel_CRect bounds = GetLocalBounds();
    mTitleBar = new vl_CTitleBarView(
        this, qel_CRect(bounds.left, bounds.top, bounds.right, bounds.top + vl_CTitleBarView::GetStdHeight()),
        kTitleBarID, mComponent);
    mTitleBar->SetBinding(kBindLeft | kBindRight | kBindTop | kBindFixedHeight);
    mTitleBar->BuildContents();
    mTextView = new vl_CControlTextView(this, GetTextRect(), kTextViewID, GetDefaultTextFont());
    mTextView->SetBinding(kBindLeft | kBindRight | kBindTop | kBindBottom);
    ShowResultText();
}

void vl_CStatFrame::ShowResultText()
{
    if (mTextView == nullptr || mContent == nullptr)
        return;
    mTextView->AttachControlText(&mContent->GetModel().GetResultText(), true);
}

vl_CCaseDataFilter* vl_CStatFrame::GetFilter() const
{
    return mContent == nullptr ? nullptr : &mContent->GetTestNode();
}

vl_CCaseDataFilter* vl_CStatFrame::GetFilterState() const
{
    return GetFilter();
}

void vl_CStatFrame::RelayoutForFilter()
{
    if (mTextView != nullptr)
        mTextView->SetFrame(GetTextRect());
}

void vl_CStatFrame::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (mContent != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(&mContent->GetModel()) &&
        (code == kNotifyStatTestReplaced || code == kNotifyStatVerboseChanged || code == kNotifyStatStateChanged ||
         code == kNotifyTestTextsCleared)) {
        ShowResultText();
        return;
    }
    vl_CFilteredFrame::ReceiveNotification(notification);
}

void vl_RegisterStatFrameClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(vl_CStatFrame::ClassNode());
    RegisterClassNode(vl_CStatTestFrame::ClassNode());
    RegisterClassNode(vl_CStatEstimateFrame::ClassNode());
    RegisterFrameCreator(vl_CStatTestFrame::kClassID,
                         std::make_unique<bdl_CPublicFrameCreator<vl_CStatTestComponent, vl_CStatTestFrame, vl_CStatFrame>>());
    RegisterFrameCreator(vl_CStatEstimateFrame::kClassID,
                         std::make_unique<bdl_CPublicFrameCreator<vl_CStatEstimateComponent, vl_CStatEstimateFrame, vl_CStatFrame>>());
    bdl_CFrameArchiver& archiver = bdl_CFrameArchiver::Get();
    archiver.RegisterMayDecline(vl_CStatTestFrame::kClassID, &vl_CStatTestFrame::Create,
                                &vl_CStatPlaceholderFrame::CreateForTest);
    archiver.RegisterMayDecline(vl_CStatEstimateFrame::kClassID, &vl_CStatEstimateFrame::Create,
                                &vl_CStatPlaceholderFrame::CreateForEstimate);
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CStatTestComponent::kClassID, &vl_CNewStatTestCommand::Make);
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CStatEstimateComponent::kClassID,
                                                           &vl_CNewStatEstimateCommand::Make);
    vl_UNewComponentCommands::RegisterComponentCommandMaker(qel_FourChar("stmd"), &vl_CNewStatModelCommand::Make);
}
