/*
 * Shows the model's comment in a scrolled editor and writes accepted edits back. CreateSubviews
 * builds the scroller and the editor and reads the comment from the model once; from then on text
 * flows only from the editor to the model, through the accept notification. Both pointers are null
 * until CreateSubviews has run, so the other methods check them first.
 */
#include "vl_CCommentsPanelView.h"

#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CScrollerView.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CString.h"
#include "qel_CViewContext.h"
#include "vl_CCommentsPanelModel.h"

#include <algorithm>

namespace {

constexpr double kInset = 4;
constexpr double kBottomBand = 12;
constexpr double kTextMargin = 4;
// Framed, multi-line, scrolling while selecting.
constexpr uint16_t kEditorFlags = kEditFramed | kEditMultiLine | kEditAutoScroll;

} // namespace

vl_CCommentsPanelView::vl_CCommentsPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                             vl_CCommentsPanelModel& model)
    : qel_CSuperView(superView, bounds, 0), mModel(model)
{
}

vl_CCommentsPanelView::~vl_CCommentsPanelView()
{
    // The editor goes after this view stops listening: accept an open edit while its text
    // can still reach the model.
    if (mEditor != nullptr && mEditor->IsTarget())
        mEditor->CommitEdit();
}

void vl_CCommentsPanelView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CColor face = GetColorScheme().GetFaceColor();
    qel_CPenColors fill;
    InitPenColors(fill, face, face, kTransferCopy);
    const qel_CRect bounds = GetLocalBounds();
    const qel_CRect inner = mScroller != nullptr ? mScroller->GetFrameInSuper() : qel_CRect();
    // Without a scroller, or with one squeezed to nothing, there are no bands to work out and the
    // whole view is filled.
    if (inner.IsEmpty()) {
        context.DrawRect(bounds, kDrawFill, fill);
        return;
    }
    // The four bands around the scroller.
    context.DrawRect(qel_CRect(bounds.left, bounds.top, bounds.right, inner.top), kDrawFill, fill);
    context.DrawRect(qel_CRect(bounds.left, inner.bottom, bounds.right, bounds.bottom), kDrawFill, fill);
    // The side bands span only the scroller's height, since the top and bottom bands already cover
    // the corners.
    context.DrawRect(qel_CRect(bounds.left, inner.top, inner.left, inner.bottom), kDrawFill, fill);
    context.DrawRect(qel_CRect(inner.right, inner.top, bounds.right, inner.bottom), kDrawFill, fill);
}

void vl_CCommentsPanelView::OnPreferencesChanged()
{
    qel_CSuperView::OnPreferencesChanged();
    if (mEditor != nullptr)
        mEditor->SetFont(GetDefaultTextFont());
}

void vl_CCommentsPanelView::CreateSubviews()
{
    qel_CSuperView::CreateSubviews();
    // A repeated call must not build a second scroller and editor over the first.
    if (mScroller != nullptr)
        return;
    qel_CRect rect = GetLocalBounds();
    rect.left += kInset;
    rect.top += kInset;
    rect.right -= kInset;
    // The bottom gives up 4 + 12 = 16 units: bounds of 200 by 100 from 0,0 give a scroller from
    // 4,4 to 196,84. In a view only 10 high the bottom would be -6, so it is held at the top, 4,
    // and the rectangle is empty rather than inverted.
    rect.bottom = std::max(rect.bottom - kInset - kBottomBand, rect.top);
    rect.right = std::max(rect.right, rect.left);
    mScroller = new qel_CEditTextScrollerView(this, rect, kScrollerID);
    mScroller->SetBinding(kBindLeft | kBindRight | kBindTop | kBindBottom);
    mScroller->CreateSubviews();
    // The editor lies in the scroller's coordinates, so its rectangle starts at 0,0 and takes only
    // the size, 192 by 80 in that example.
    const qel_CRect editorRect(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    qel_CString comment;
    mModel.GetComment(comment);
    mEditor = new qel_CSimpleEditView(mScroller, editorRect, comment, GetDefaultTextFont(), 0, kEditorID,
                                      kEditMaxLength, kEditorFlags);
    mEditor->SetTextInsets(qel_CRect(kTextMargin, kTextMargin, kTextMargin, kTextMargin));
    ListenTo(mEditor, kNotifyEditAccepted);
    mScroller->SetScrolledView(mEditor);
}

bool vl_CCommentsPanelView::TakeTabFocus()
{
    if (mEditor != nullptr)
        mEditor->BecomeTarget(true);
    // The focus counts as taken even when there is no editor yet.
    return true;
}

void vl_CCommentsPanelView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyEditAccepted && mEditor != nullptr &&
        notification.GetSender() == static_cast<qel_MNotifier*>(mEditor))
        mModel.SetComment(mEditor->GetText());
}
