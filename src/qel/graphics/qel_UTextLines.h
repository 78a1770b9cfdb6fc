// qel_UTextUtilities, text lines: measuring, drawing and shortening texts of several lines, as
// labels, cells and legends need them.
#pragma once

#include "qel_CPen.h"
#include "qel_CPoint.h"
#include "qel_CString.h"
#include "qel_CTextAlignment.h"

#include <string_view>

class qel_CGraphicsContext;
class qel_CTextStyle;

// Lines are separated by carriage returns (a final one ends in an empty line). Measuring
// uses the shared temporary canvas; drawing goes through a graphics context. Main thread
// only.
namespace qel_UTextUtilities {

// The ellipsis, "…" (U+2026).
const qel_CString& GetEllipsis();

// Ascent + descent + leading of the style's font.
double GetLineHeight(const qel_CTextStyle& style);
// height >= 1.5 x the style's size: room for a text wrapped over lines rather than one
// shortened line.
bool FitsMoreThanOneLine(double height, const qel_CTextStyle& style);

// Something done to each line of a text.
class CDoToLineStringFunc {
public:
    virtual ~CDoToLineStringFunc() = default;
    virtual void operator()(std::string_view line) = 0;
};

// Running extent: width the widest line, height the sum of the lines' heights.
class CMeasureExtentFunc : public CDoToLineStringFunc {
public:
    explicit CMeasureExtentFunc(const qel_CTextStyle& style) : mStyle(style) {}
    void operator()(std::string_view line) override;
    const qel_CPoint& GetExtent() const { return mExtent; }

private:
    const qel_CTextStyle& mStyle;
    qel_CPoint mExtent;
};

// Draws each line at the current point (the alignment's vertical code set to top) and
// moves the point down by the line height.
class CDrawLineFunc : public CDoToLineStringFunc {
public:
    CDrawLineFunc(qel_CGraphicsContext& context, const qel_CPoint& start, const qel_CTextStyle& style,
                  const qel_CPenColors& paint, const qel_CTextAlignment& alignment, double lineHeight);
    void operator()(std::string_view line) override;

private:
    qel_CGraphicsContext& mContext;
    qel_CPoint mPoint;
    const qel_CTextStyle& mStyle;
    qel_CPenColors mPaint;
    qel_CTextAlignment mAlignment;
    double mLineHeight;
};

// Calls func once per line; an empty text is one empty line.
void ForEachLine(std::string_view text, CDoToLineStringFunc& func);
// (widest line, sum of line heights); (0, 0) for an empty text.
qel_CPoint MeasureMultilineText(std::string_view text, const qel_CTextStyle& style);
// The lines one under another from point: vertical code 16 puts the block's bottom on
// point.y, 48 centres it there, other codes put its top there; every line keeps the
// alignment's horizontal code.
void DrawMultilineText(qel_CGraphicsContext& context, std::string_view text, const qel_CPoint& point,
                       const qel_CTextStyle& style, const qel_CTextAlignment& alignment, const qel_CPenColors& paint);
// Shortens text in place to fit width, ending it with the ellipsis; a text that fits is
// left as it is; with no room (width not above 0, or narrower than the ellipsis) the
// text becomes empty.
void TruncateTextToWidth(qel_CGraphicsContext& context, double width, const qel_CTextStyle& style, qel_CString& text);

} // namespace qel_UTextUtilities
