/*
 * Lays out a bar with the source's name at the left and, in the derived classes, a button or a
 * popup at the right. The name view picks its own width, so the bar puts the height back after
 * each step that may have changed it. That height comes from a virtual method, which lets the
 * button bar shorten the name view when the button needs a row of its own. Derived methods call
 * the base version and redo their own layout on size changes and notifications.
 */
#include "vl_CTitleBarView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CPushButtonView.h"
#include "qel_CSpecialViews.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CViewContext.h"
#include "qel_UTextLines.h"
#include "vl_CDataSourceView.h"

#include <algorithm>

namespace {
// The colour scheme's face of panels and separators.
constexpr size_t kBarColourEntry = 9;
}  // namespace

vl_CTitleBarView::vl_CTitleBarView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                   vl_CComponent* holder)
    : qel_CSuperView(superView, frame, viewId), mHolder(holder)
{
    SetBinding(kBindLeft | kBindRight | kBindTop | kBindFixedHeight);
}

vl_CTitleBarView::~vl_CTitleBarView() = default;

double vl_CTitleBarView::GetStdHeight() { return qel_UTextUtilities::GetLineHeight(GetDefaultTextFont()) + 12; }

void vl_CTitleBarView::SetInsetBottom(bool inset)
{
    if (inset == mInsetBottom)
        return;
    // Set before the height is kept, because GetInnerHeight reads the flag: a bar 24 high gives 24
    // without the inset and 23 with it.
    mInsetBottom = inset;
    KeepSourceViewHeight();
    Invalidate();
}

double vl_CTitleBarView::GetInnerHeight() const { return GetSize().y - (mInsetBottom ? 1 : 0); }

void vl_CTitleBarView::KeepSourceViewHeight()
{
    // The width is read back and passed through unchanged. The view is null before CreateSubviews
    // and stays so when it was switched off.
    if (mDataSourceView != nullptr)
        mDataSourceView->SetSize(qel_CPoint(mDataSourceView->GetSize().x, GetSourceViewHeight()));
}

void vl_CTitleBarView::SetSize(const qel_CPoint& size)
{
    // The subviews hear the change after SizeChanged, and the data-source view then fits
    // itself to its text: its height is put back afterwards.
    qel_CSuperView::SetSize(size);
    KeepSourceViewHeight();
}

void vl_CTitleBarView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    qel_CRect bounds = GetLocalBounds();
    if (mInsetBottom)
        bounds.bottom -= 1;
    const qel_CColor& colour = GetColorScheme().GetEntry(kBarColourEntry);
    qel_CPenColors fill;
    InitPenColors(fill, colour, colour, kTransferCopy);
    context.DrawRect(bounds, kDrawFill, fill);
}

void vl_CTitleBarView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    KeepSourceViewHeight();
}

void vl_CTitleBarView::CreateSubviews()
{
    qel_CSuperView::CreateSubviews();
    // A repeated call keeps the existing view and does not subscribe to it twice.
    if (!mHasDataSourceView || mDataSourceView != nullptr)
        return;
    const qel_CPoint size = GetSize();
    // The size given here is only a start: Fit sets the view to its text, and KeepSourceViewHeight
    // then corrects the height.
    mDataSourceView = new vl_CDataSourceView(this, qel_CRect(0, 0, size.x / 3, size.y - 1), kDataSourceViewID, mHolder,
                                             true, 0, qel_CColor::From8Bit(255, 255, 255));
    mDataSourceView->SetBinding(kBindLeft | kBindTop | kBindFixedWidth | kBindFixedHeight);
    mDataSourceView->SetAlignment(qel_CTextAlignment(kAlignLeft, kAlignBottom));
    mDataSourceView->Fit();
    KeepSourceViewHeight();
    // Subscribed last, so a change announced during the set-up above does not reach this bar's
    // handler.
    ListenTo(mDataSourceView, vl_CDataSourceView::kChanged);
}

void vl_CTitleBarView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == vl_CDataSourceView::kChanged) {
        KeepSourceViewHeight();
        Invalidate();
    }
}

// ---- vl_CTitleBarButtonView

vl_CTitleBarButtonView::vl_CTitleBarButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                               vl_CComponent* holder, qel_MReceiver* buttonReceiver)
    : vl_CTitleBarView(superView, frame, viewId, holder), mButtonReceiver(buttonReceiver)
{
}

vl_CTitleBarButtonView::~vl_CTitleBarButtonView() = default;

double vl_CTitleBarButtonView::GetButtonBarHeight() { return qel_CPushButtonView::GetStandardHeight() + 2; }

void vl_CTitleBarButtonView::SetButtonTitle(const qel_CString& title)
{
    // A title given before CreateSubviews is not remembered, so callers set it once the button
    // exists.
    if (mButton == nullptr)
        return;
    mButton->SetTitle(title);
    // Visibility is settled before the layout, because HoldsButtonBesideName counts a hidden
    // button as taking no room.
    mButton->SetShown(!title.empty());
    LayoutButton();
}

bool vl_CTitleBarButtonView::HoldsButtonBesideName() const
{
    if (mButton == nullptr || !mButton->IsShown())
        return true;
    // Preferred widths are used, not current frames, so the answer does not depend on the layout
    // it decides. A name 80 wide and a button 60 wide need 80 + 60 + 2 = 142: a bar of 142 holds
    // one row, a bar of 141 does not. Without a name view the name counts as 0.
    const double name = GetDataSourceView() != nullptr ? GetDataSourceView()->GetPreferredSize().x : 0;
    // The button's room: 1 on either side of it.
    return name + mButton->GetPreferredSize().x + 2 <= GetSize().x;
}

double vl_CTitleBarButtonView::GetSourceViewHeight() const
{
    const double inner = GetInnerHeight();
    // In an inner height of 44 with a button bar of 22, the name gets 22 when the button has its
    // own row. At 22 or less the subtraction would leave nothing, so the name keeps the full inner
    // height.
    if (HoldsButtonBesideName() || inner <= GetButtonBarHeight())
        return inner;
    return inner - GetButtonBarHeight();
}

void vl_CTitleBarButtonView::SizeChanged(const qel_CPoint& oldSize)
{
    vl_CTitleBarView::SizeChanged(oldSize);
    LayoutButton();
}

void vl_CTitleBarButtonView::ReceiveNotification(qel_CNotification& notification)
{
    vl_CTitleBarView::ReceiveNotification(notification);
    // A name of another width may leave the button room beside it, or take it.
    if (notification.GetCode() == vl_CDataSourceView::kChanged)
        LayoutButton();
}

void vl_CTitleBarButtonView::CreateSubviews()
{
    vl_CTitleBarView::CreateSubviews();
    if (mButton != nullptr)
        return;
    mButton = new qel_CPushButtonView(this, qel_CRect(0, 1, 0, 1), kButtonID, qel_CString());
    mButton->SetBinding(kBindLeft | kBindTop | kBindFixedWidth | kBindFixedHeight);
    // The title is still empty. While the button is hidden, the name view keeps the whole inner
    // height.
    mButton->SetShown(false);
    // The receiver subscribes to the button directly, so its notifications do not pass through
    // this class.
    if (mButtonReceiver != nullptr)
        mButtonReceiver->ListenTo(mButton, qel_FourChar("VwCh"));
    LayoutButton();
}

void vl_CTitleBarButtonView::LayoutButton()
{
    if (mButton == nullptr)
        return;
    const qel_CPoint size = mButton->GetPreferredSize();
    // In a bar 200 wide, a button 60 wide starts at 139 and ends at 199. In a bar 50 wide the
    // result would be -11, so it is raised to 1.
    const double left = std::max(1.0, GetSize().x - size.x - 1);
    // Beside the name in the bar's one row, else in the row of its own at the bottom.
    const double top = HoldsButtonBesideName() ? 1 : std::max(1.0, GetSize().y - GetButtonBarHeight() + 1);
    mButton->SetFrame(qel_CRect(left, top, left + size.x, top + size.y));
    // Whether the button shares the name's row also decides the name view's height, so it is kept
    // again after each layout.
    KeepSourceViewHeight();
}

// ---- vl_CTitleBarPopupView

vl_CTitleBarPopupView::vl_CTitleBarPopupView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                             vl_CComponent* holder, int16_t menuId)
    : vl_CTitleBarView(superView, frame, viewId, holder), mMenuID(menuId)
{
}

vl_CTitleBarPopupView::~vl_CTitleBarPopupView() = default;

void vl_CTitleBarPopupView::SizeChanged(const qel_CPoint& oldSize)
{
    vl_CTitleBarView::SizeChanged(oldSize);
    LayoutPopup();
}

void vl_CTitleBarPopupView::CreateSubviews()
{
    vl_CTitleBarView::CreateSubviews();
    if (mPopup != nullptr)
        return;
    const double width = GetSize().x;
    // A provisional frame; LayoutPopup below replaces it using the popup's preferred width.
    mPopup = new qel_CPopupMenuView(this, qel_CRect(width - 100, 0, width, qel_CPopupMenuView::GetPopupHeight() - 1),
                                    mMenuID, qel_CString(), kPopupID);
    mPopup->SetBinding(kBindLeft | kBindTop | kBindFixedWidth | kBindFixedHeight);
    ListenTo(mPopup, qel_FourChar("PMtc"));
    LayoutPopup();
}

void vl_CTitleBarPopupView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == qel_FourChar("PMtc"))
        LayoutPopup();
    // Called for each code, because the base class handles the name view's change notification.
    vl_CTitleBarView::ReceiveNotification(notification);
}

void vl_CTitleBarPopupView::LayoutPopup()
{
    if (mPopup == nullptr)
        return;
    const qel_CPoint size = GetSize();
    // Only the size matters at this point, as the alignment moves the rectangle. In a bar 200 wide
    // the area ends at 198, so a popup 90 wide runs from 108 to 198.
    qel_CRect rect(0, 0, mPopup->GetPreferredSize().x, qel_CPopupMenuView::GetPopupHeight());
    // Right aligned; at the bottom when the bar has room, else at the top.
    qel_CRect::AlignBestFit(qel_CRect(0, 0, size.x - 2, size.y - 2), 0x12, 0x22, rect);
    mPopup->SetFrame(rect);
}
