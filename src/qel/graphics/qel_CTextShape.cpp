/*
 * Text as a shape, either hung on a point or set inside a rectangle. The point form stores no
 * size: its bounds and hit test measure the string in a context each time, so they follow the font
 * and scale in force. The rectangle form leaves layout to the context and uses its stored
 * rectangle for moving and hit testing, with no measuring.
 */
#include "qel_CTextShape.h"

#include "qel_CCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"

qel_CBaseTextShape::qel_CBaseTextShape(std::string_view text, const qel_CTextStyle& style,
                                       const qel_CTextAlignment& alignment, int32_t flags,
                                       const qel_CPenColors& colours, const qel_CPen& pen)
    : qel_CShape(flags, colours, pen, kShapeAlignTopLeft), mText(text), mStyle(style), mTextAlignment(alignment)
{
}

qel_CTextShape::qel_CTextShape(std::string_view text, const qel_CPoint& location, const qel_CTextStyle& style,
                               const qel_CTextAlignment& alignment, int32_t flags, const qel_CPenColors& colours,
                               const qel_CPen& pen)
    : qel_CBaseTextShape(text, style, alignment, flags, colours, pen), mLocation(location)
{
}

// The extent is measured in every case, but the ascent only for baseline alignment, the one case
// in which GetTextBox uses it. That case reads the font metrics from the context's port, so it
// needs a context that has one.
qel_CRect qel_CTextShape::GetBoundsIn(qel_CGraphicsContext& context) const
{
    const qel_CPoint extent = GetExtentIn(context);
    double ascent = 0.0;
    if (GetTextAlignment().GetVertical() == kAlignBaseline) {
        // The ascent of the shape's own style, as drawing uses it, not of whatever font
        // the port happens to hold: a baseline label's bounds must not depend on what
        // was drawn before it.
        const qel_CDrawingStateSaver saver(context, GetTextStyle());
        // Port metrics are in scaled units: an ascent of 18 at a yScale of 2 is 9 in the shape's
        // own coordinates. The saver must still be alive here, since it is what selects the style.
        ascent = context.GetPort()->GetFontMetrics().GetAscent() / context.GetMapping().yScale;
    }
    qel_CRect box;
    GetTextAlignment().GetTextBox(box, mLocation, extent, ascent);
    return box;
}

// For callers without a context: measures on the shared temporary canvas, so the result can differ
// from GetBoundsIn on a scaled context.
qel_CRect qel_CTextShape::GetBounds() const
{
    qel_CGraphicsContext context(qel_CTemporaryCanvas::GetShared());
    return GetBoundsIn(context);
}

void qel_CTextShape::MoveTo(double x, double y)
{
    mLocation = qel_CPoint(x, y);
}

void qel_CTextShape::MoveBy(double dx, double dy)
{
    mLocation.x += dx;
    mLocation.y += dy;
}

// Any non-zero flags draw the text the same way, since kDrawFill is passed on in their place. The
// saver has to outlive the draw call, which takes pens and font from the state it set.
void qel_CTextShape::Draw(qel_CGraphicsContext& context)
{
    if (GetFlags() == 0) {
        return;
    }
    const qel_CDrawingStateSaver saver(context, GetPenColors(), GetPen(), GetTextStyle(), kDrawFill);
    context.DrawStringRaw(GetString(), mLocation, GetTextAlignment());
}

bool qel_CTextShape::HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const
{
    qel_CRect bounds = GetBoundsIn(context);
    // Negative insets grow the box: with a tolerance of 3, edges at 10 and 50 become 7 and 53.
    bounds.Inset(-tolerance, -tolerance, -tolerance, -tolerance);
    return bounds.Contains(point);
}

qel_CPoint qel_CTextShape::GetExtentIn(qel_CGraphicsContext& context) const
{
    return context.MeasureString(GetString(), GetTextStyle());
}

qel_CPoint qel_CTextShape::GetExtent() const
{
    qel_CGraphicsContext context(qel_CTemporaryCanvas::GetShared());
    return GetExtentIn(context);
}

qel_CTextBoxShape::qel_CTextBoxShape(std::string_view text, const qel_CRect& rect, const qel_CTextStyle& style,
                                     const qel_CTextAlignment& alignment, int32_t flags,
                                     const qel_CPenColors& colours, const qel_CPen& pen)
    : qel_CBaseTextShape(text, style, alignment, flags, colours, pen), mRect(rect)
{
}

void qel_CTextBoxShape::MoveTo(double x, double y)
{
    mRect.MoveTo(x, y);
}

void qel_CTextBoxShape::MoveBy(double dx, double dy)
{
    mRect.Offset(dx, dy);
}

// Unlike the point form, this hands its flags on unchanged and leaves it to the context what they
// mean for the box.
void qel_CTextBoxShape::Draw(qel_CGraphicsContext& context)
{
    context.DrawStringInBox(GetString(), mRect, GetTextStyle(), GetTextAlignment(), GetFlags(), GetPenColors(),
                            GetPen());
}

// Hits anywhere in the rectangle count, blank space around the text included, and the tolerance
// does not widen it.
bool qel_CTextBoxShape::HitTest(qel_CGraphicsContext& /*context*/, const qel_CPoint& point,
                                double /*tolerance*/) const
{
    return mRect.Contains(point);
}
