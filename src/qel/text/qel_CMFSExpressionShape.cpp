/*
 * Measures and draws styled math text through a graphics context, wrapping the context's port in
 * an adapter and an environment that live only for the call. The variants that take a text style
 * convert it and end in one measuring and one drawing routine, and the shape hands its own copy of
 * an expression to these. Measuring divides pixel sizes by the context's scale, while drawing maps
 * the anchor first and works in mapped coordinates. The expression remembers its layout between
 * calls, so drawing on print and picture canvases has to mark it stale both before and after.
 */
#include "qel_CMFSExpressionShape.h"

#include "qel_CCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CMFSGraphicsPort.h"
#include "qel_CMFSParamExpression.h"

namespace {

// Lays the expression out on print and picture canvases with wrapping off, and puts the
// switch and the layout marks back on every exit.
class CDrawScope {
public:
    CDrawScope(qel_CCanvas& canvas, qel_CMFSExpression& expression)
        : mExpression(expression), mOutput(canvas.IsPrinting() || canvas.IsPicture())
    {
        if (mOutput) {
            // The switch takes no expression, so it holds for all layout done until the destructor
            // runs. The former value is kept rather than assumed to be on.
            mWrapping = SetWrappingEnabled(false);
            // Without the mark, text already laid out with wrapping could be drawn with its old
            // line breaks.
            mExpression.InvalidateLayout();
        }
    }
    ~CDrawScope()
    {
        // Runs on exceptions too, such as memory running out during layout, so the switch cannot
        // stay off.
        if (mOutput) {
            SetWrappingEnabled(mWrapping);
            mExpression.InvalidateLayout();
        }
    }

private:
    qel_CMFSExpression& mExpression;
    bool mOutput;
    bool mWrapping = true;
};

} // namespace

qel_CPoint MeasureMFSExpressionOn(qel_CGraphicsContext& context, qel_CMFSExpression& expression, const qel_SMFSStyle& style)
{
    qel_CGraphicsPort* port = context.GetPort();
    if (port == nullptr)
        return qel_CPoint(0, 0);
    qel_CMFSGraphicsPort mfsPort(*port);
    qel_SMFSEnvironment environment;
    environment.port = &mfsPort;
    environment.style = style;
    const auto [w, h] = expression.GetSize(environment);
    const qel_CCoordMapping& mapping = context.GetMapping();
    // A width of 90 pixels at a scale of 2 answers 45. An axis whose scale is zero keeps its pixel
    // size instead of dividing by zero.
    return qel_CPoint(mapping.xScale != 0 ? w / mapping.xScale : w, mapping.yScale != 0 ? h / mapping.yScale : h);
}

qel_CPoint MeasureMFSExpressionWithStyle(qel_CMFSExpression& expression, const qel_SMFSStyle& style)
{
    qel_CGraphicsContext context(qel_CTemporaryCanvas::GetShared());
    return MeasureMFSExpressionOn(context, expression, style);
}

qel_CPoint MeasureMFSExpression(qel_CMFSExpression& expression, const qel_CTextStyle& style)
{
    return MeasureMFSExpressionWithStyle(expression, MakeMFSStyleFromFont(style));
}

void DrawMFSExpressionWithStyle(qel_CGraphicsContext& context, qel_CMFSExpression& expression,
                                const qel_CPoint& anchor, const qel_SMFSStyle& style, int16_t code)
{
    qel_CGraphicsPort* port = context.GetPort();
    if (port == nullptr)
        return;
    qel_CMFSGraphicsPort mfsPort(*port);
    qel_SMFSEnvironment environment;
    environment.port = &mfsPort;
    environment.style = style;
    // Has to stand before the origin is computed: the anchor depends on the size of the text, and
    // a size taken with wrapping on would misplace text drawn with it off.
    CDrawScope scope(*context.GetCanvas(), expression);
    const qel_CPoint mapped = context.MapPoint(anchor);
    // Stores the origin in the environment that the next call draws with. With code 0x44, an 80
    // pixel wide text anchored at x 100 spans 60 to 140.
    expression.SetAnchoredOrigin(environment, mapped.x, mapped.y, code);
    expression.DrawInEnvironment(environment);
}

void DrawMFSExpression(qel_CGraphicsContext& context, qel_CMFSExpression& expression, const qel_CPoint& anchor,
                       const qel_CTextStyle& style, int16_t code)
{
    DrawMFSExpressionWithStyle(context, expression, anchor, MakeMFSStyleFromFont(style), code);
}

qel_CMFSExpressionShape::qel_CMFSExpressionShape(const qel_CMFSExpression& expression, const qel_CPoint& location,
                                                 const qel_CTextStyle& style, int32_t alignment)
    : qel_CLocatedShape(location, alignment, 2), mExpression(expression), mStyle(style)
{
}

qel_CPoint qel_CMFSExpressionShape::GetSize() const { return MeasureMFSExpression(mExpression, mStyle); }

qel_CPoint qel_CMFSExpressionShape::GetSizeIn(qel_CGraphicsContext& context) const
{
    return MeasureMFSExpressionOn(context, mExpression, MakeMFSStyleFromFont(mStyle));
}

qel_CRect qel_CMFSExpressionShape::GetBoundsIn(qel_CGraphicsContext& context) const
{
    // Uses the size on this context, not on the shared measuring canvas, and the same location and
    // alignment that Draw passes on, so that the bounds follow the drawn text.
    const qel_CPoint size = GetSizeIn(context);
    qel_CRect rect(0, 0, size.x, size.y);
    qel_CRect::Align(GetLocation(), static_cast<uint16_t>(GetLocatedAlignment()), rect);
    return rect;
}

void qel_CMFSExpressionShape::Draw(qel_CGraphicsContext& context)
{
    DrawMFSExpression(context, mExpression, GetLocation(), mStyle, static_cast<int16_t>(GetLocatedAlignment()));
}
