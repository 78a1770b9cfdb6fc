/*
 * Paints a titled box and works out its geometry from the measured title. GetTitleRect builds on
 * GetFrameRect, and Draw uses both to paint in layers: the fill, the etched lines, the tab over
 * the top line, the tab's outline and last the text. The rectangles are not cached, so a new title
 * takes effect at the next drawing.
 */
#include "qel_CGroupBoxView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CTextStyle.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"

namespace {

qel_CPenColors PenOf(const qel_CColor& colour)
{
    qel_CPenColors pen;
    InitPenColors(pen, colour, WhiteColor, kTransferCopy);
    return pen;
}

qel_CPoint TitleSize(const qel_CString& title)
{
    if (title.empty())
        return qel_CPoint(0, 0);
    // Measured without a canvas, so the rectangles can be asked for outside Draw.
    return qel_CGraphicsContext::MeasureStringOffscreen(title, GetStandardFonts().GetProportionalStyle());
}

} // namespace

qel_CGroupBoxView::qel_CGroupBoxView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
    : qel_CSuperView(superView, frame, viewId), mFillColor(GetSchemeColor2(GetColorScheme()))
{
}

void qel_CGroupBoxView::SetTitle(const qel_CString& title)
{
    mTitle = title;
    Invalidate();
}

void qel_CGroupBoxView::SetFrameShown(bool shown)
{
    mFrameShown = shown;
    Invalidate();
}

void qel_CGroupBoxView::SetFillShown(bool shown)
{
    mFillShown = shown;
    Invalidate();
}

void qel_CGroupBoxView::SetFillColor(const qel_CColor& colour)
{
    mFillColor = colour;
    Invalidate();
}

qel_CRect qel_CGroupBoxView::GetFrameRect() const
{
    qel_CRect bounds = GetLocalBounds();
    // A title 16 high moves the top from 0 to 8; without a title it stays at 0.
    bounds.top += TitleSize(mTitle).y / 2;
    return bounds;
}

qel_CRect qel_CGroupBoxView::GetTitleRect() const
{
    if (mTitle.empty())
        return qel_CRect();
    const qel_CPoint size = TitleSize(mTitle);
    const qel_CRect bounds = GetFrameRect();
    const double centre = (bounds.left + bounds.right) / 2;
    // For a title of 60 by 16 in a box 200 wide, the tab runs from 66 to 134 across and, around
    // the frame's top at 8, from -2 to 20 down.
    return qel_CRect(centre - size.x / 2 - 4, bounds.top - size.y / 2 - 2, centre + size.x / 2 + 4,
                     bounds.top + size.y / 2 + 4);
}

void qel_CGroupBoxView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CStdColors& scheme = GetColorScheme();
    const qel_CRect bounds = GetFrameRect();
    if (mFillShown)
        context.DrawRect(bounds, 2, PenOf(mFillColor));
    if (mFrameShown) {
        // Etched: a dark outline, then one unit further in a light top-left and a silver
        // bottom-right edge.
        qel_CRect outer = bounds;
        outer.right -= 1;
        outer.bottom -= 1;
        // The edge masks 9 and 6 used below share no bits and together make the 15 that draws all
        // four edges here.
        context.DrawRectEdges(outer, 15, PenOf(scheme.GetEntry(11)));
        qel_CRect inner = outer;
        inner.Inset(1, 1, 1, 1);
        context.DrawRectEdges(inner, 9, PenOf(scheme.GetEntry(1)));
        context.DrawRectEdges(inner, 6, PenOf(scheme.GetEntry(12)));
    }
    if (mTitle.empty())
        return;
    const qel_CRect tab = GetTitleRect();
    // This covers the frame's top line behind the title; with the fill off, the line is not
    // covered.
    if (mFillShown)
        context.DrawRect(tab, 2, PenOf(mFillColor));
    if (mFrameShown) {
        const double middle = (tab.top + tab.bottom) / 2;
        const qel_CPenColors edge = PenOf(scheme.GetEntry(11));
        // Three lines form a bracket over the title. For a title 16 high the top one lies at -2 +
        // 2 = 0, the upper edge of the view.
        context.DrawLine(qel_CPoint(tab.left, middle), qel_CPoint(tab.left, tab.top + 2), 1, edge);
        context.DrawLine(qel_CPoint(tab.left, tab.top + 2), qel_CPoint(tab.right, tab.top + 2), 1, edge);
        context.DrawLine(qel_CPoint(tab.right, tab.top + 2), qel_CPoint(tab.right, middle), 1, edge);
    }
    qel_CPenColors text;
    InitPenColors(text, GetSchemeColor3(scheme), mFillColor, kTransferOr);
    context.DrawString(mTitle, qel_CPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2),
                       GetStandardFonts().GetProportionalStyle(), qel_CTextAlignment(kAlignCenter, kAlignMiddle), 1,
                       text);
}
