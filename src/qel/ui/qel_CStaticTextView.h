// qel_CStaticTextView: a bordered view that shows a read-only block of text.
#pragma once

#include "qel_CSpecialViews.h"
#include "qel_CTextAlignment.h"
#include "qel_CTextStyle.h"

#include <memory>

class qel_CPen;
class qel_CTextBoxShape;
struct qel_CPenColors;

// The text wraps inside the bounds less the border (twice its width at the sides and the
// bottom, once at the top) and the margin. With fit height, the view's height follows the
// text (a text with a carriage return counts two lines high). Owned by its super view.
// Main thread only.
class qel_CStaticTextView : public qel_CBorderedView {
public:
    qel_CStaticTextView(qel_CSuperView* superView, const qel_CRect& frame, const qel_CString& text,
                        const qel_CTextStyle& style, qel_FourCC viewId, const qel_CTextAlignment& alignment,
                        const qel_CPenColors& colours);
    ~qel_CStaticTextView() override;

    // Each replaces the value and refits: redraws, follows the text's height with fit
    // height, lays the text out again.
    virtual void SetText(const qel_CString& text);
    void SetTextStyle(const qel_CTextStyle& style);
    const qel_CString& GetText() const;
    // (width, height) of the text in its style; the height doubled when it holds "\r".
    virtual qel_CPoint GetTextSize() const;
    virtual void SetFitHeight(bool fit) { mFitHeight = fit; }
    void SetMargin(double margin);
    // The bordered view's setter, then the layout.
    void SetBorderWidth(double width);
    virtual void LayoutText();
    // Where the text wraps, in local coordinates.
    qel_CRect GetTextRect() const;
    // The size of the text laid out as styled math text in the view's style, wrapped at
    // the width, or at the view's own width (qel_MStyledTextMeasurer, which throws while
    // none is installed).
    qel_CPoint MeasureAsStyledText(double width) const;
    qel_CPoint GetStyledTextSize() const;

    void SizeChanged(const qel_CPoint& oldSize) override;
    void Draw(qel_CCanvas& canvas) override;

private:
    void Refit();

    std::unique_ptr<qel_CTextBoxShape> mTextBox;
    bool mFitHeight = false;
    double mMargin = 0.0;
};
