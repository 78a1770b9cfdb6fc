#include "qel_CTextButtonView.h"

#include "qel_CRadioClusterView.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"
#include "qel_UStringLists.h"
#include "qel_UTextLines.h"

#include <algorithm>

namespace {

qel_CString LoadTitle(int16_t listId, int32_t index)
{
    qel_CString title;
    LoadIndexedString(title, listId, static_cast<int16_t>(index));
    return title;
}

// The title of a check box or radio button with room for its mark: 14 wide, a gap of 5.
qel_CPoint MarkedTitleSize(const qel_CPoint& titleSize)
{
    return qel_CPoint(titleSize.x + 19.0, std::max(titleSize.y, 14.0));
}

qel_CPenColors PenOf(const qel_CColor& colour)
{
    qel_CPenColors pen;
    InitPenColors(pen, colour, WhiteColor, kTransferCopy);
    return pen;
}

} // namespace

qel_CTextButtonView::qel_CTextButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                         const qel_CString& title, bool toggles)
    : qel_CButtonView(superView, frame, viewId, toggles), mTitle(title)
{
}

qel_CTextButtonView::qel_CTextButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                         int16_t listId, int32_t index, bool toggles)
    : qel_CTextButtonView(superView, frame, viewId, LoadTitle(listId, index), toggles)
{
}

void qel_CTextButtonView::SetTitle(const qel_CString& title)
{
    mTitle = title;
    Invalidate();
}

void qel_CTextButtonView::SetTitleFromResource(int16_t listId, int32_t index)
{
    SetTitle(LoadTitle(listId, index));
}

qel_CPoint qel_CTextButtonView::GetPreferredSize() const
{
    return GetTitleSize();
}

qel_CPoint qel_CTextButtonView::GetTitleSize() const
{
    return qel_UTextUtilities::MeasureMultilineText(mTitle, GetTitleFont());
}

const qel_CTextStyle& qel_CTextButtonView::GetTitleFont() const
{
    return GetStandardFonts().GetProportionalStyle();
}

void qel_CTextButtonView::DrawTitle(qel_CGraphicsContext& context, const qel_CPoint& anchor,
                                    const qel_CTextAlignment& alignment)
{
    const qel_CStdColors& scheme = GetColorScheme();
    qel_CPenColors pen;
    InitPenColors(pen, IsEnabled() ? scheme.GetEntry(2) : scheme.GetEntry(11), scheme.GetEntry(9), kTransferOr);
    qel_UTextUtilities::DrawMultilineText(context, mTitle, anchor, GetTitleFont(), alignment, pen);
}

qel_CCheckBoxView::qel_CCheckBoxView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                     const qel_CString& title)
    : qel_CTextButtonView(superView, frame, viewId, title, true)
{
}

qel_CCheckBoxView::qel_CCheckBoxView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                     int16_t listId, int32_t index)
    : qel_CTextButtonView(superView, frame, viewId, listId, index, true)
{
}

qel_CPoint qel_CCheckBoxView::GetTitleSize() const
{
    return MarkedTitleSize(qel_CTextButtonView::GetTitleSize());
}

void qel_CCheckBoxView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect r = GetLocalBounds();
    const double margin = ((r.bottom - r.top) - 14.0) / 2.0;
    const qel_CRect box(0.0, margin, 14.0, r.bottom - margin);
    context.DrawRect(box, 2, PenOf(GetColorScheme().GetEntry(1)));
    context.DrawRect(box, 1, PlainPenColors);
    if (GetValue()) {
        context.DrawLine(qel_CPoint(box.left, box.top), qel_CPoint(box.right, box.bottom));
        context.DrawLine(qel_CPoint(box.right - 1.0, box.top), qel_CPoint(box.left - 1.0, box.bottom));
    }
    DrawTitle(context, qel_CPoint(box.right + 5.0, (r.top + r.bottom) / 2.0), qel_CTextAlignment(kAlignLeft, kAlignMiddle));
}

qel_CRadioButtonView::qel_CRadioButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                           const qel_CString& title)
    : qel_CTextButtonView(superView, frame, viewId, title, true)
{
}

void qel_CRadioButtonView::FinishClick()
{
    // In a cluster the cluster says which button is on: whoever heard the click may have
    // put the selection back.
    if (auto* cluster = dynamic_cast<qel_CRadioClusterView*>(GetSuperView())) {
        SetValue(cluster->GetSelectedIndex() == static_cast<int32_t>(GetViewID() - qel_CRadioClusterView::kButtonIdBase));
        return;
    }
    SetValue(true);
}

std::unique_ptr<qel_CTracker> qel_CRadioButtonView::CreateTracker()
{
    return std::make_unique<qel_CRadioButtonTracker>(*this);
}

void qel_CRadioButtonView::SetHighlighted(bool highlighted)
{
    if (highlighted == mHighlighted)
        return;
    mHighlighted = highlighted;
    // Called while the tracker holds the mouse, when no paint event runs.
    InvalidateFrame(true);
}

qel_CRadioButtonTracker::qel_CRadioButtonTracker(qel_CRadioButtonView& button)
    : qel_CInWindowTracker(button, false, true, true), mButton(button)
{
}

qel_CPoint qel_CRadioButtonTracker::OnBegin(const qel_CPoint& start)
{
    mButton.SetHighlighted(true);
    return start;
}

qel_CPoint qel_CRadioButtonTracker::OnMove(const qel_CPoint&, const qel_CPoint&, const qel_CPoint& current)
{
    mButton.SetHighlighted(mButton.GetLocalBounds().Contains(current));
    return current;
}

bool qel_CRadioButtonTracker::OnEnd(const qel_CPoint&, const qel_CPoint& end)
{
    mButton.SetHighlighted(false);
    if (!mButton.GetLocalBounds().Contains(end))
        return false;
    mButton.SetValue(true);
    return true;
}

qel_CPoint qel_CRadioButtonView::GetTitleSize() const
{
    return MarkedTitleSize(qel_CTextButtonView::GetTitleSize());
}

qel_CRect qel_CRadioButtonView::GetMarkRect() const
{
    return LocalToSuperFrame(qel_CRect(0.0, 0.0, 14.0, 14.0));
}

qel_CRect qel_CRadioButtonView::GetTitleRect() const
{
    const qel_CRect bounds = GetLocalBounds();
    return LocalToSuperFrame(qel_CRect(19.0, bounds.top, bounds.right, bounds.bottom));
}

void qel_CRadioButtonView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect r = GetLocalBounds();
    const qel_CRect mark(0.0, 0.0, 14.0, 14.0);
    context.DrawOval(mark, 2, PenOf(mHighlighted ? GetColorScheme().GetFaceColor() : GetColorScheme().GetEntry(1)));
    context.DrawOval(mark, 1, PlainPenColors);
    if (GetValue()) {
        qel_CRect dot = mark;
        dot.Inset(4.0, 4.0, 4.0, 4.0);
        context.DrawOval(dot, 2, PlainPenColors);
    }
    DrawTitle(context, qel_CPoint(19.0, (r.top + r.bottom) / 2.0), qel_CTextAlignment(kAlignLeft, kAlignMiddle));
}
