/*
 * Shows one string in a text box inside an optional border and margin. The text box shape holds
 * the string, its style and its rectangle, so those are read back from it and not kept twice.
 * Changes of text or style go through Refit, which may resize the view; changes of margin, border
 * or view size only need LayoutText.
 */
#include "qel_CStaticTextView.h"

#include "qel_CGraphicsContext.h"
#include "qel_MStyledTextMeasurer.h"
#include "qel_CPen.h"
#include "qel_CTextShape.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"

qel_CStaticTextView::qel_CStaticTextView(qel_CSuperView* superView, const qel_CRect& frame, const qel_CString& text,
                                         const qel_CTextStyle& style, qel_FourCC viewId,
                                         const qel_CTextAlignment& alignment, const qel_CPenColors& colours)
    : qel_CBorderedView(superView, frame, viewId, 0.0, BlackColor, BlackColor, WhiteColor),
      mTextBox(std::make_unique<qel_CTextBoxShape>(text, GetLocalBounds(), style, alignment, 1, colours, StandardPen))
{
    // The text box was made with the view's full bounds; this brings it inside border and margin.
    LayoutText();
}

qel_CStaticTextView::~qel_CStaticTextView() = default;

const qel_CString& qel_CStaticTextView::GetText() const
{
    return mTextBox->GetString();
}

void qel_CStaticTextView::SetText(const qel_CString& text)
{
    mTextBox->SetString(text);
    Refit();
}

void qel_CStaticTextView::SetTextStyle(const qel_CTextStyle& style)
{
    mTextBox->SetTextStyle(style);
    Refit();
}

qel_CPoint qel_CStaticTextView::GetTextSize() const
{
    const qel_CString& text = GetText();
    if (text.empty())
        return qel_CPoint(0, 0);
    qel_CPoint size = qel_CGraphicsContext::MeasureStringOffscreen(text, mTextBox->GetTextStyle());
    if (text.find('\r') != qel_CString::npos)
        size.y *= 2;
    return size;
}

void qel_CStaticTextView::SetMargin(double margin)
{
    mMargin = margin;
    LayoutText();
}

void qel_CStaticTextView::SetBorderWidth(double width)
{
    // The base setter only stores the width, so the text rectangle, which depends on it, has to be
    // worked out again here.
    qel_CBorderedView::SetBorderWidth(width);
    LayoutText();
}

qel_CRect qel_CStaticTextView::GetTextRect() const
{
    return mTextBox->GetBounds();
}

void qel_CStaticTextView::LayoutText()
{
    const double w = GetBorderWidth();
    // The top is inset by one border width plus the margin, the other sides by two. Border 2 and
    // margin 3 in a 100 by 40 view give side 7 and the text rectangle (7, 5, 93, 33).
    const double side = 2 * w + mMargin;
    const qel_CPoint size = GetSize();
    mTextBox->SetRect(qel_CRect(side, w + mMargin, size.x - side, size.y - side));
}

void qel_CStaticTextView::Refit()
{
    Invalidate();
    if (mFitHeight) {
        // The difference is signed: text 14 high in a view 20 high gives -6 and shrinks it. Empty
        // text measures 0, which takes the height down to 0.
        const double change = GetTextSize().y - GetSize().y;
        if (change != 0.0)
            ResizeBy(qel_CPoint(0, change));
    }
    // Needed even after no resize, since nothing else would have laid the text out in that case.
    LayoutText();
}

void qel_CStaticTextView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CBorderedView::SizeChanged(oldSize);
    LayoutText();
}

qel_CPoint qel_CStaticTextView::MeasureAsStyledText(double width) const
{
    return qel_MStyledTextMeasurer::Get().MeasureStyledText(GetText(), mTextBox->GetTextStyle(), width);
}

qel_CPoint qel_CStaticTextView::GetStyledTextSize() const
{
    return MeasureAsStyledText(GetSize().x);
}

void qel_CStaticTextView::Draw(qel_CCanvas& canvas)
{
    qel_CBorderedView::Draw(canvas);
    qel_CViewContext context(canvas, *this);
    if (mMargin > 0.0) {
        qel_CPenColors background;
        // Uses the text's own background colour, so the margin and the ground behind the text look
        // like one area.
        InitPenColors(background, mTextBox->GetPenColors().background, WhiteColor, kTransferCopy);
        // Inside the border, which stays.
        qel_CRect inside = GetLocalBounds();
        inside.Inset(GetBorderWidth(), GetBorderWidth(), GetBorderWidth(), GetBorderWidth());
        context.DrawRect(inside, 2, background);
    }
    // Inside a border the text sits one unit lower, clear of the top line.
    const qel_CRect rect = GetTextRect();
    if (GetBorderWidth() != 0.0)
        mTextBox->MoveBy(0, 1);
    mTextBox->Draw(context);
    // Puts back the rectangle saved before the move; otherwise each redraw would push the text
    // another unit down and GetTextRect would drift with it.
    if (GetBorderWidth() != 0.0)
        mTextBox->SetRect(rect);
}
