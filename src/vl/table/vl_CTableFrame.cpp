#include "vl_CTableFrame.h"

#include "qel_CGraphicsContext.h"
#include "qel_CScrollerView.h"
#include "qel_CStatusBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_LStreamableClass.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableView.h"
#include "vl_CEditAttributesHandler.h"
#include "vl_CEditCasesHandler.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTitleBarView.h"

namespace {
constexpr uint8_t kTabKey = 48;
}  // namespace

vl_CTableFrame::vl_CTableFrame(qel_CHostWindow* window) : vl_CFilteredFrame(window)
{
    SetRefreshAllOnResize(true);
}

vl_CTableFrame::vl_CTableFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
    : vl_CFilteredFrame(component, window, bounds)
{
    SetRefreshAllOnResize(true);
    SetComponent(component);
}

vl_CTableFrame::~vl_CTableFrame() = default;

std::unique_ptr<bdl_CComponentFrame> vl_CTableFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CTableFrame>(window);
}

const qel_MStreamable::CClassNode& vl_CTableFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CTableFrame, vl_CFilteredFrame>::Instance();
}

void vl_CTableFrame::SetComponent(bdl_CComponent* component)
{
    vl_CFilteredFrame::SetComponent(component);
    mComponent = dynamic_cast<vl_CTableComponent*>(component);
    mContent = mComponent == nullptr ? nullptr : &mComponent->GetTableContent();
}

qel_CRect vl_CTableFrame::GetContentRect() const
{
    qel_CRect rect = GetLocalBounds();
    rect.top += vl_CTitleBarView::GetStdHeight();
    rect.left += 1;
    rect.right -= 1;
    rect.bottom -= GetFilterBarHeight() + 1;
    return rect;
}

void vl_CTableFrame::CreateSubviews()
{
    vl_CFilteredFrame::CreateSubviews();
    if (mContent == nullptr || mTableView != nullptr)
        return;
    const qel_CRect bounds = GetLocalBounds();
    mTitleBar = new vl_CTitleBarView(this, qel_CRect(bounds.left, bounds.top, bounds.right,
                                                     bounds.top + vl_CTitleBarView::GetStdHeight()),
                                     kTitleBarID, mComponent);
    // The frame draws its border line in the bar's last pixel row.
    mTitleBar->SetInsetBottom(true);
    mTitleBar->SetBinding(kBindLeft | kBindRight | kBindTop | kBindFixedHeight);
    mTitleBar->BuildContents();

    const qel_CRect content = GetContentRect();
    mScroller = new qel_CScrollerView(this, content, kScrollerID, kWantHorizontalBar | kWantVerticalBar);
    mScroller->SetBinding(kBindLeft | kBindRight | kBindTop | kBindBottom);
    mScroller->BuildContents();
    mTableView = new vl_CCaseTableView(mScroller, qel_CRect(0, 0, content.right - content.left, content.bottom - content.top), *mContent);
    mTableView->BuildContents();
    mScroller->SetScrolledView(mTableView);
}

void vl_CTableFrame::Draw(qel_CCanvas& canvas)
{
    vl_CFilteredFrame::Draw(canvas);
    if (IsCollapsed())
        return;
    // The border: from the title bar's last pixel row, which the bar leaves free, down to
    // the filter bar, across the frame's full width.
    const qel_CRect bounds = GetLocalBounds();
    qel_CViewContext context(canvas, *this);
    context.DrawRect(qel_CRect(bounds.left, bounds.top + vl_CTitleBarView::GetStdHeight() - 1, bounds.right,
                               bounds.bottom - GetFilterBarHeight()),
                     kDrawFrame);
}

void vl_CTableFrame::InstallHandlers()
{
    vl_CFilteredFrame::InstallHandlers();
    if (mScroller != nullptr && mScroller->GetScroller() != nullptr)
        AdoptHandler(new qel_CScrollKeyHandler(*mScroller->GetScroller()));
    if (mContent != nullptr)
        AdoptHandler(new vl_CCTEditCasesHandler(GetCommandOwner(), mContent->GetModel().GetSharedLayout()));
    if (mContent != nullptr)
        AdoptHandler(new vl_CCTEditAttrsHandler(GetCommandOwner(), mContent->GetModel().GetSharedLayout()));
}

void vl_CTableFrame::RelayoutForFilter()
{
    if (mScroller != nullptr)
        mScroller->SetFrame(GetContentRect());
}

void vl_CTableFrame::Deactivate()
{
    if (mTableView != nullptr)
        mTableView->EndEditing();
    vl_CFilteredFrame::Deactivate();
}

bool vl_CTableFrame::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    if (event.GetKeyCode() != kTabKey || mTableView == nullptr)
        return false;
    mTableView->BeginTyping();
    return true;
}

vl_CCaseDataFilter* vl_CTableFrame::GetFilter() const
{
    return mContent == nullptr ? nullptr : &mContent->GetFilterNode();
}

vl_CCaseDataFilter* vl_CTableFrame::GetFilterState() const { return GetFilter(); }

void vl_CTableFrame::ShowStatusLine()
{
    if (mContent != nullptr)
        qel_CStatusBar::Get().SetTextString(GetPlatformWindow(), mContent->GetStatusLineText());
}
