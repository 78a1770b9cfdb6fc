/*
 * Draws a single icon through a shape that the view owns. A shape is made at the origin and then
 * moved to the middle of the local bounds, and the move is repeated on size changes and before
 * each drawing.
 */
#include "vl_CThingAppearanceView.h"

#include "vl_CIconRegistry.h"

#include "qel_CIcon.h"
#include "qel_CIconShape.h"
#include "qel_CViewContext.h"

#include <limits>

namespace {
// The icon centred on its location, drawn normally.
constexpr int32_t kCentred = 0x44;
constexpr int32_t kDrawNormal = 1;

std::unique_ptr<qel_CIconShape> MakeShape(const qel_CIcon& icon)
{
    // NaN compares unequal to every number, so it cannot be mistaken for a real coordinate.
    const double unset = std::numeric_limits<double>::quiet_NaN();
    return std::make_unique<qel_CIconShape>(icon, qel_CPoint(0, 0), qel_CPoint(unset, unset), kCentred, kDrawNormal);
}
}  // namespace

vl_CThingAppearanceView::vl_CThingAppearanceView(qel_CSuperView* superView, const qel_CRect& frame, int32_t iconId,
                                                 qel_FourCC viewId)
    : qel_CView(superView, frame, viewId), mShape(MakeShape(vl_CIconRegistry::Instance().GetIcon(iconId, kIconSizeStandard)))
{
    PlaceShape();
}

vl_CThingAppearanceView::~vl_CThingAppearanceView() = default;

void vl_CThingAppearanceView::SetIcon(const qel_CIcon& icon)
{
    // The new shape sits at (0, 0) until PlaceShape moves it, so the two calls belong together.
    mShape = MakeShape(icon);
    PlaceShape();
    Invalidate();
}

const qel_CIcon& vl_CThingAppearanceView::GetIcon() const { return mShape->GetIcon(); }

void vl_CThingAppearanceView::PlaceShape()
{
    // Bounds from 0 to 34 on both axes give the point (17, 17).
    const qel_CRect bounds = GetLocalBounds();
    mShape->MoveTo((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
}

void vl_CThingAppearanceView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    PlaceShape();
    mShape->Draw(context);
}

void vl_CThingAppearanceView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CView::SizeChanged(oldSize);
    PlaceShape();
}
