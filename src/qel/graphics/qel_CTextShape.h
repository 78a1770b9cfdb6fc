// Text shapes: a label placed at a point by a text alignment (axis and legend labels,
// captions) and a block of text wrapped inside a rectangle.
#pragma once

#include "qel_CShape.h"
#include "qel_CString.h"
#include "qel_CTextAlignment.h"
#include "qel_CTextStyle.h"

#include <string_view>

// The text (UTF-8, owned), its style and its alignment. The base shape gets alignment
// 0x11. Main thread only.
class qel_CBaseTextShape : public qel_CShape {
public:
    qel_CBaseTextShape(std::string_view text, const qel_CTextStyle& style, const qel_CTextAlignment& alignment,
                       int32_t flags, const qel_CPenColors& colours, const qel_CPen& pen);

    void SetString(std::string_view text) { mText = qel_CString(text); }
    void SetTextStyle(const qel_CTextStyle& style) { mStyle = style; }
    void SetAlignment(const qel_CTextAlignment& alignment) { mTextAlignment = alignment; }
    const qel_CString& GetString() const { return mText; }
    const qel_CTextStyle& GetTextStyle() const { return mStyle; }
    const qel_CTextAlignment& GetTextAlignment() const { return mTextAlignment; }

private:
    qel_CString mText;
    qel_CTextStyle mStyle;
    qel_CTextAlignment mTextAlignment;
};

// A text anchored at its location by the alignment. Its size depends on the font, so its
// bounds are measured: on a given context in that context's units, or on the shared
// temporary canvas (identity mapping) for GetBounds and GetExtent. An empty text measures
// 0 wide.
class qel_CTextShape : public qel_CBaseTextShape {
public:
    qel_CTextShape(std::string_view text, const qel_CPoint& location, const qel_CTextStyle& style,
                   const qel_CTextAlignment& alignment, int32_t flags, const qel_CPenColors& colours,
                   const qel_CPen& pen);

    // The extent's rectangle placed at the location by the alignment (for the baseline
    // code, up by the style's ascent on the context).
    qel_CRect GetBoundsIn(qel_CGraphicsContext& context) const override;
    qel_CRect GetBounds() const override;
    void MoveTo(double x, double y) override;
    void MoveBy(double dx, double dy) override;
    // Nothing for flags 0; otherwise the text in the pen colours' foreground.
    void Draw(qel_CGraphicsContext& context) override;
    // GetBoundsIn(context) grown by the tolerance contains the point.
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const override;
    // (width, ascent + descent) of the text in its style, in the context's drawing units.
    virtual qel_CPoint GetExtentIn(qel_CGraphicsContext& context) const;
    virtual qel_CPoint GetExtent() const;

    const qel_CPoint& GetLocation() const { return mLocation; }

private:
    qel_CPoint mLocation;
};

// A text wrapped inside a rectangle, each line flush left, right or centred by the
// alignment's horizontal code; what does not fit is clipped.
class qel_CTextBoxShape : public qel_CBaseTextShape {
public:
    qel_CTextBoxShape(std::string_view text, const qel_CRect& rect, const qel_CTextStyle& style,
                      const qel_CTextAlignment& alignment, int32_t flags, const qel_CPenColors& colours,
                      const qel_CPen& pen);

    qel_CRect GetBounds() const override { return mRect; }
    // The rectangle's top-left moves to (x, y), its size kept.
    void MoveTo(double x, double y) override;
    void MoveBy(double dx, double dy) override;
    // Nothing for flags 0.
    void Draw(qel_CGraphicsContext& context) override;
    // The rectangle contains the point; the tolerance is not used.
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const override;

    void SetRect(const qel_CRect& rect) { mRect = rect; }

private:
    qel_CRect mRect;
};
