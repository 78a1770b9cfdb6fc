/*
 * Sizes, places, draws and hit-tests an icon as a shape. Drawing and hit testing build their
 * rectangle from the same size, location and alignment and map it through the context, so a hit is
 * judged on the pixels the icon is painted on.
 */
#include "qel_CIconShape.h"

#include "qel_CDrawingStateSaver.h"
#include "qel_CGraphicsContext.h"

#include <cmath>

namespace {

bool IsFiniteSize(const qel_CPoint& size)
{
    return std::isfinite(size.x) && std::isfinite(size.y);
}

qel_CPoint IconShapeSize(const qel_CIcon& icon, const qel_CPoint& size)
{
    // One NaN or infinite component discards both. The fallback is worked out at each call, so
    // such a shape changes size when SetIcon brings in another size class.
    return IsFiniteSize(size) ? size : icon.GetSizePoint();
}

} // namespace

qel_CIconShape::qel_CIconShape(const qel_CIcon& icon, const qel_CPoint& location, const qel_CPoint& size,
                               int32_t alignment, int32_t drawMode)
    : qel_CLocatedShape(location, alignment, kDrawFill), mIcon(icon), mSize(size), mDrawMode(drawMode)
{
}

qel_CPoint qel_CIconShape::GetSize() const
{
    return IconShapeSize(mIcon, mSize);
}

void qel_CIconShape::Draw(qel_CGraphicsContext& context)
{
    DrawIcon(context, mIcon, GetLocation(), GetLocatedAlignment(), mDrawMode, mSize);
}

bool qel_CIconShape::HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double /*tolerance*/) const
{
    const qel_CRect bounds = GetBounds();
    // Rejects misses in shape coordinates before any mapping or rendering.
    if (!bounds.Contains(point)) {
        return false;
    }
    const qel_SPixelPoint pixel = context.MapPoint(point).ToMacPoint();
    return IconPixelIsOpaque(mIcon, context.MapRect(bounds).ToMacRect(), pixel.h, pixel.v);
}

void qel_CIconShape::DrawIcon(qel_CGraphicsContext& context, const qel_CIcon& icon, const qel_CPoint& location,
                              int32_t alignment, int32_t drawMode, const qel_CPoint& size)
{
    if (drawMode == kIconDrawNone) {
        return;
    }
    const qel_CPoint extent = IconShapeSize(icon, size);
    qel_CRect rect(0.0, 0.0, extent.x, extent.y);
    qel_CRect::Align(location, static_cast<uint16_t>(alignment), rect);
    // Finite sizes are taken as given, even zero, so an empty rectangle can arrive here.
    if (!rect.IsEmpty()) {
        PlotIconInRect(context, icon, rect, drawMode);
    }
}
