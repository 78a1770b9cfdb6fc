/*
 * Measures a formula or draws it laid out as mathematics, working on a duplicate of its expression
 * tree. Both entry points first reject formulas that can't be drawn, then make a port, then build
 * the laid-out copy, whose constructor sizes the tree, makes it current and lays it out. Drawing
 * and measuring rely on that current expression and installed port, so the copy must stay alive
 * until they finish.
 */
#include "vl_UFormulaDrawing.h"

#include "vl_CFormula.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MELayout.h"
#include "vl_MEPrimitives.h"

#include "qel_CGraphicsContext.h"
#include "qel_UServices.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A laid-out copy of a formula's tree, current while it lives (inside the formula's
// context, so that names resolve in its namespace), on the given port.
class StLaidOutCopy {
public:
    StLaidOutCopy(const vl_CFormula& formula, MEPlatform& port, int32_t textSize)
        : mContext(formula), mInstalled(&port), mCopy(MEDuplicateExpression(formula.GetExpression()))
    {
        vl_UFormulaDrawing::SetSizesForText(mCopy, textSize);
        MESetCurrentExpression(mCopy);
        MELayoutExpression();
    }
    ~StLaidOutCopy() { MEFreeExpression(mCopy); }
    StLaidOutCopy(const StLaidOutCopy&) = delete;
    StLaidOutCopy& operator=(const StLaidOutCopy&) = delete;

    MEExpression* Get() const { return mCopy; }
    qel_CPoint GetSize() const
    {
        // Extents are in 65536ths of a pixel and round up, so 98304 (1.5 pixels) gives 2.
        return qel_CPoint(std::ceil(MEExpressionWidth(mCopy) / 65536.0), std::ceil(MEExpressionHeight(mCopy) / 65536.0));
    }

private:
    // Declaration order matters: the context and port are in place before the tree is duplicated,
    // and the destructor frees the tree before either is released.
    vl_StFormulaContext mContext;
    qel_StInstalled<MEPlatform> mInstalled;
    MEExpression* mCopy;
};

bool IsDrawable(const vl_CFormula& formula) { return !formula.IsEmpty() && !formula.HasUnreadText(); }

// Clamps before rounding, so 40000.0 becomes 32767 and the cast can't overflow.
int32_t ToPixel(double v) { return static_cast<int32_t>(std::lround(std::clamp(v, -32768.0, 32767.0))); }

// Puts the drawing origin back when the drawing is done.
class StDrawingOrigin {
public:
    // The old origin is read in the initialisers, before the body replaces it.
    StDrawingOrigin(int32_t h, int32_t v) : mH(MEDrawingOriginH()), mV(MEDrawingOriginV()) { MESetDrawingOrigin(h, v); }
    ~StDrawingOrigin() { MESetDrawingOrigin(mH, mV); }
    StDrawingOrigin(const StDrawingOrigin&) = delete;
    StDrawingOrigin& operator=(const StDrawingOrigin&) = delete;

private:
    int32_t mH, mV;
};

} // namespace

namespace vl_UFormulaDrawing {

void SetSizesForText(MEExpression* expr, int32_t textSize)
{
    const int32_t size = std::clamp(textSize, 1, kMEMaxTextSize);
    // Size 12 gives 16, 12, 8 and 7: half of 12 is 6, which the minimum raises to 7.
    MESetExpressionSizes(expr, size * 4 / 3, size, std::max(8, size * 2 / 3), std::max(7, size / 2));
}

std::optional<qel_CPoint> MeasureFormula(const vl_CFormula& formula, int32_t textSize)
{
    if (!IsDrawable(formula))
        return std::nullopt;
    const std::unique_ptr<MEPlatform> port = MEPortFactory::Get().MakePort(nullptr);
    if (!port)
        return std::nullopt;
    const StLaidOutCopy copy(formula, *port, textSize);
    return copy.GetSize();
}

bool DrawFormulaInRect(qel_CGraphicsContext& context, const vl_CFormula& formula, const qel_CRect& rect,
    const SPlacement& placement)
{
    qel_CGraphicsPort* target = context.GetPort();
    if (!IsDrawable(formula) || target == nullptr)
        return false;
    const std::unique_ptr<MEPlatform> port = MEPortFactory::Get().MakePort(target);
    if (!port)
        return false;
    const StLaidOutCopy copy(formula, *port, placement.textSize);
    const qel_CRect box = context.MapRect(rect);
    // Min and max accept a mapped rectangle whose edges come out in reverse order.
    const int32_t top = ToPixel(std::min(box.top, box.bottom)), bottom = ToPixel(std::max(box.top, box.bottom));
    const int32_t left = ToPixel(std::min(box.left, box.right)), right = ToPixel(std::max(box.left, box.right));
    // An empty rectangle counts as drawn, so the caller doesn't fall back to text.
    if (right <= left || bottom <= top)
        return true;
    const qel_CPoint size = copy.GetSize();
    const auto offset = [](int32_t space, double extent, int32_t alignment) {
        // With 100 pixels of space and an extent of 40, the offsets are 0, 30 or 60; an extent of
        // 140 gives a negative room, which the callers raise to 0.
        const int32_t room = space - static_cast<int32_t>(extent);
        return alignment == 1 ? room / 2 : alignment == 2 ? room : 0;
    };
    // What is taller or wider than the rectangle shows its start: top and left stay.
    const int32_t h = left + std::max(0, offset(right - left, size.x, placement.horizontal));
    const int32_t v = top + std::max(0, offset(bottom - top, size.y, placement.vertical));
    port->PushClip(top, left, bottom, right);
    if (placement.fillWhite)
        port->EraseRect(top, left, bottom, right);
    {
        const StDrawingOrigin origin(h, v);
        MEDrawExpression();
    }
    port->PopClip();
    return true;
}

} // namespace vl_UFormulaDrawing
