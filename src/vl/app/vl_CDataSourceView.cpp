/*
 * Shows the name of a case data node as one line of text and keeps it current by listening to that
 * node. Follow changes the node and the subscriptions together, and GetText supplies the same
 * string for measuring and for drawing. Changes of source, placeholder, superview size or node
 * lead to Fit, which resizes the view or redraws it. The holder is kept apart from the node and
 * only answers the source reference.
 */
#include "vl_CDataSourceView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CStdFonts.h"
#include "qel_CViewContext.h"
#include "qel_UEventServices.h"
#include "qel_UStringLists.h"
#include "qel_UTextLines.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CEngineComponent.h"

#include <algorithm>

vl_CDataSourceView::vl_CDataSourceView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                       vl_CComponent* holder, bool autoSize, uint32_t flags,
                                       const qel_CColor& background)
    : qel_CView(superView, frame, viewId),
      mHolder(holder),
      mAutoSize(autoSize),
      mAlignment(kAlignLeft, kAlignMiddle),
      mFlags(flags),
      mBackground(background)
{
    SetBinding(kBindRight | kBindTop | kBindFixedWidth | kBindFixedHeight);
    // Fit is not called here, so the given frame stands until a later change calls it.
    Follow(holder == nullptr ? nullptr : holder->GetOutputNode());
}

vl_CDataSourceView::~vl_CDataSourceView() = default;

// Drops the old node's subscriptions before taking the new one; null leaves the view following
// nothing.
void vl_CDataSourceView::Follow(vl_CCaseDataNode* node)
{
    if (mNode != nullptr)
        StopListening(mNode);
    mNode = node;
    if (node == nullptr)
        return;
    // The dying code must stay in this list: it is what clears mNode before the pointer goes
    // stale.
    for (const uint32_t code : {kNotifyNotifierDying, kNotifySourceAttached, kNotifySourceDetached,
                                kNotifySourcesChanged, kNotifySourceRenamed})
        ListenTo(node, code);
}

void vl_CDataSourceView::GetText(qel_CString& text) const
{
    text.clear();
    if (mNode != nullptr)
        mNode->GetName(text);
    // A node with an empty name gets the placeholder too, just as no node does; index -1 means
    // there is none.
    if (!text.empty() || mPlaceholderIndex == -1)
        return;
    qel_CStringListReader reader = OpenStringListReader(mPlaceholderList);
    TryReadStringListItem(reader, mPlaceholderIndex, text);
}

qel_CPoint vl_CDataSourceView::GetPreferredSize() const
{
    qel_CString text;
    GetText(text);
    qel_CPoint size = qel_CGraphicsContext::MeasureStringOffscreen(text, GetDefaultTextFont());
    // Empty text still gets the height of one line.
    size.y = std::max(size.y, qel_UTextUtilities::GetLineHeight(GetDefaultTextFont()));
    // Room for the margins Draw leaves, 4 on each side: text 50 wide asks for a view 58 wide.
    size.x += 8;
    return size;
}

bool vl_CDataSourceView::GetSourceReference(bdl_CComponentReference& reference) const
{
    if (mHolder == nullptr) {
        reference = bdl_CComponentReference();
        return false;
    }
    return mHolder->GetSourceReference(reference);
}

bool vl_CDataSourceView::SetSource(vl_CComponent* holder, vl_CCaseDataNode* node)
{
    // Answers false when nothing changes, so callers can tell, and the subscriptions are left
    // alone.
    if (holder == mHolder && node == mNode)
        return false;
    mHolder = holder;
    Follow(node);
    Fit();
    return true;
}

void vl_CDataSourceView::SetPlaceholder(int16_t listId, int32_t index)
{
    mPlaceholderList = listId;
    mPlaceholderIndex = index;
    Fit();
}

// With auto size on, the width is the preferred one, cut to the superview's. The minimum is
// applied last, so it wins even over a narrower superview.
void vl_CDataSourceView::Fit()
{
    if (mAutoSize) {
        const qel_CPoint preferred = GetPreferredSize();
        double width = preferred.x;
        if (const qel_CSuperView* super = GetSuperView())
            width = std::min(width, super->GetSize().x);
        width = std::max(width, kMinimumWidth);
        const qel_CPoint size(width, preferred.y);
        if (size.x != GetSize().x || size.y != GetSize().y) {
            SetSize(size);
            return;
        }
    }
    // Reached when the size stays as it was or auto size is off; the text may still differ, so a
    // redraw is needed.
    Invalidate();
}

void vl_CDataSourceView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    if ((mFlags & kNoFill) == 0) {
        qel_CPenColors fill;
        InitPenColors(fill, mBackground, mBackground, kTransferCopy);
        context.DrawRect(bounds, kDrawFill, fill);
    }
    if ((mFlags & kFramed) != 0)
        context.DrawRect(bounds, kDrawFrame);
    qel_CString text;
    GetText(text);
    if (text.empty())
        return;
    // Shortens only the local copy, to the width inside the margins: a view 40 wide leaves 32 for
    // the text.
    qel_UTextUtilities::TruncateTextToWidth(context, bounds.GetWidth() - 8, GetDefaultTextFont(), text);
    const bool centred = mAlignment.GetHorizontal() == kAlignCenter;
    const bool bottom = mAlignment.GetVertical() == kAlignBottom;
    // In bounds of 100 by 20 from the origin, left text is anchored at x 4 and centred text at 50;
    // y is 19 for bottom and 10 otherwise.
    const qel_CPoint anchor(centred ? (bounds.left + bounds.right) / 2 : bounds.left + 4,
                            bottom ? bounds.bottom - 1 : (bounds.top + bounds.bottom) / 2);
    context.DrawString(text, anchor, GetDefaultTextFont(),
                       qel_CTextAlignment(centred ? kAlignCenter : kAlignLeft, bottom ? kAlignBottom : kAlignMiddle));
}

bool vl_CDataSourceView::AdjustCursor(const qel_CPoint&)
{
    bdl_CComponentReference reference;
    qel_MEventServices::Get().SetCursor(GetSourceReference(reference) ? kDraggableCursor : kArrowCursor);
    return true;
}

void vl_CDataSourceView::SuperViewSizeChanged(const qel_CPoint& oldSuperSize, const qel_CPoint& newSuperSize)
{
    // The base class adjusts the view first; Fit then applies the superview's new width as the
    // limit.
    qel_CView::SuperViewSizeChanged(oldSuperSize, newSuperSize);
    Fit();
}

void vl_CDataSourceView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying) {
        // Forgetting the dying node keeps a later Follow from calling StopListening on it.
        if (notification.GetSender() == mNode)
            mNode = nullptr;
        return;
    }
    // Every other code is handled alike. The view is fitted first, so listeners told of kChanged
    // find its new size.
    Fit();
    Notify(kChanged);
}
