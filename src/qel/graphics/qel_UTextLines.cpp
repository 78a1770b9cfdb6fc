/*
 * Splits text at carriage returns and passes the lines to a function object that either adds up
 * their extent or draws them one below another. Drawing a block first turns its vertical alignment
 * into the y of its top edge, measuring the text when needed, and then draws downwards from there.
 * Shortening works on one string and uses the context's character lookup to find where to cut.
 */
#include "qel_UTextLines.h"

#include "qel_CCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_CTextStyle.h"

#include <algorithm>
#include <cmath>

namespace qel_UTextUtilities {

namespace {

// The line height of the context's port font with the style applied, in drawing units.
double ContextLineHeight(qel_CGraphicsContext& context, const qel_CTextStyle& style)
{
    // The saver needs a name: an unnamed temporary would be gone before the next line reads the
    // metrics. Dividing by the y scale turns port units into drawing units, so a height of 24 at
    // scale 2 gives 12.
    const qel_CDrawingStateSaver saver(context, style);
    return context.GetPort()->GetFontMetrics().GetLineHeight() / context.GetMapping().yScale;
}

} // namespace

const qel_CString& GetEllipsis()
{
    static const qel_CString ellipsis("\xE2\x80\xA6");
    return ellipsis;
}

double GetLineHeight(const qel_CTextStyle& style)
{
    qel_CGraphicsContext context(qel_CTemporaryCanvas::GetShared());
    return ContextLineHeight(context, style);
}

bool FitsMoreThanOneLine(double height, const qel_CTextStyle& style)
{
    return height >= 1.5 * style.GetSize();
}

void CMeasureExtentFunc::operator()(std::string_view line)
{
    const qel_CPoint size = qel_CGraphicsContext::MeasureStringOffscreen(line, mStyle);
    mExtent.x = std::max(mExtent.x, size.x);
    mExtent.y += size.y;
}

CDrawLineFunc::CDrawLineFunc(qel_CGraphicsContext& context, const qel_CPoint& start, const qel_CTextStyle& style,
                             const qel_CPenColors& paint, const qel_CTextAlignment& alignment, double lineHeight)
    : mContext(context), mPoint(start), mStyle(style), mPaint(paint), mAlignment(alignment), mLineHeight(lineHeight)
{
    // The start point is already the top of the block, so keeping a bottom or middle code here
    // would shift each line a second time.
    mAlignment.SetVertical(kAlignTop);
}

void CDrawLineFunc::operator()(std::string_view line)
{
    mContext.DrawString(line, mPoint, mStyle, mAlignment, 1, mPaint);
    mPoint.y += mLineHeight;
}

// The last line is passed on even when empty: "a\rb\r" gives "a", "b" and "". A line feed is not a
// separator and stays in the line.
void ForEachLine(std::string_view text, CDoToLineStringFunc& func)
{
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\r', start);
        if (end == std::string_view::npos) {
            func(text.substr(start));
            return;
        }
        func(text.substr(start, end - start));
        start = end + 1;
    }
}

qel_CPoint MeasureMultilineText(std::string_view text, const qel_CTextStyle& style)
{
    if (text.empty()) {
        return qel_CPoint();
    }
    CMeasureExtentFunc measure(style);
    ForEachLine(text, measure);
    return measure.GetExtent();
}

void DrawMultilineText(qel_CGraphicsContext& context, std::string_view text, const qel_CPoint& point,
                       const qel_CTextStyle& style, const qel_CTextAlignment& alignment, const qel_CPenColors& paint)
{
    // For a block 36 high at point.y 100, bottom alignment starts drawing at 64 and middle
    // alignment at 82.
    double y = point.y;
    if (alignment.GetVertical() == kAlignBottom) {
        y -= MeasureMultilineText(text, style).y;
    } else if (alignment.GetVertical() == kAlignMiddle) {
        y -= 0.5 * MeasureMultilineText(text, style).y;
    }
    CDrawLineFunc draw(context, qel_CPoint(point.x, y), style, paint, alignment, ContextLineHeight(context, style));
    ForEachLine(text, draw);
}

void TruncateTextToWidth(qel_CGraphicsContext& context, double width, const qel_CTextStyle& style, qel_CString& text)
{
    // NaN fails every ordered comparison, so it is let through by name here and below; otherwise a
    // NaN width would empty the text.
    if (width > 0.0 || std::isnan(width)) {
        if (text.empty() || context.FindCharAtPixel(text, width, style) >= text.size()) {
            return;
        }
        // The ellipsis takes its share of the width first: with a width of 100 and an ellipsis of
        // 12, the kept characters must fit in 88.
        const double room = width - context.MeasureString(GetEllipsis(), style).x;
        if (room >= 0.0 || std::isnan(room)) {
            const size_t fit = context.FindCharAtPixel(text, room, style);
            text.resize(fit);
            text += GetEllipsis();
            return;
        }
    }
    text.clear();
}

} // namespace qel_UTextUtilities
