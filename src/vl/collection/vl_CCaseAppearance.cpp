/*
 * Draws one case and keeps the colour of its shape in step with the selected and enabled flags.
 * The colour is pushed into the shape by Recolor whenever the shape or a flag is set, so Draw only
 * has to paint. Since copies share the shape but hold their own flags, recolouring through one
 * copy also changes what the others draw.
 */
#include "vl_CCaseAppearance.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CShape.h"
#include "qel_CStdColors.h"
#include "qel_StandardColors.h"

namespace {

constexpr double kMargin = 2;
// Fill only.
constexpr int32_t kFillRect = 2;

} // namespace

vl_CCaseAppearance::vl_CCaseAppearance(int32_t caseIndex, std::shared_ptr<qel_CShape> shape)
    : mCaseIndex(caseIndex), mShape(std::move(shape))
{
    Recolor();
}

void vl_CCaseAppearance::SetShape(std::shared_ptr<qel_CShape> shape)
{
    mShape = std::move(shape);
    Recolor();
}

qel_CRect vl_CCaseAppearance::GetBounds() const
{
    if (mShape == nullptr)
        return qel_CRect();
    qel_CRect bounds = mShape->GetBounds();
    // Negative insets grow the rectangle: a shape from 10 to 20 gives bounds from 8 to 22.
    bounds.Inset(-kMargin, -kMargin, -kMargin, -kMargin);
    return bounds;
}

// Uses the grown bounds, so a rectangle that touches only the margin counts as a hit, whereas
// HitTest asks the shape itself.
bool vl_CCaseAppearance::IntersectsRect(const qel_CRect& rect) const
{
    qel_CRect bounds = GetBounds();
    bounds.Intersect(rect);
    return !bounds.IsEmpty();
}

bool vl_CCaseAppearance::HitTest(qel_CGraphicsContext& context, const qel_CPoint& point) const
{
    return mShape != nullptr && mShape->HitTest(context, point, 0);
}

const qel_CShape* vl_CCaseAppearance::FindHitShape(qel_CGraphicsContext& context, const qel_CPoint& point) const
{
    return mShape != nullptr ? mShape->FindShapeAt(context, point, 0) : nullptr;
}

void vl_CCaseAppearance::SetSelected(bool selected)
{
    mSelected = selected;
    Recolor();
}

void vl_CCaseAppearance::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    Recolor();
}

qel_CColor vl_CCaseAppearance::GetColor() const
{
    const qel_CStdColors& scheme = GetColorScheme();
    // Selection is tested first, so a selected case that fails the filter shows the contrast
    // colour and not the grey.
    if (mSelected)
        return PickContrastColor(scheme, GetSchemeColor3(scheme));
    if (mEnabled)
        return GetSchemeColor3(scheme);
    return kFilteredOutColor;
}

void vl_CCaseAppearance::Recolor()
{
    if (mShape == nullptr)
        return;
    qel_CPenColors colours = PlainPenColors;
    colours.foreground = GetColor();
    // A shape list passes the colours on to every member.
    mShape->SetPenColors(colours);
}

void vl_CCaseAppearance::DrawHighlight(qel_CGraphicsContext& context) const
{
    qel_CPenColors colours = PlainPenColors;
    colours.foreground = GetColorScheme().GetHiliteColor();
    context.DrawRect(GetBounds(), kFillRect, colours);
}

void vl_CCaseAppearance::Draw(qel_CGraphicsContext& context) const
{
    if (mShape == nullptr)
        return;
    // The highlight is a filled rectangle over the whole bounds, so it has to be painted before
    // the shape or it would cover it.
    if (!context.IsPrinting() && mSelected)
        DrawHighlight(context);
    mShape->Draw(context);
}
