/*
 * Groups shapes so that they move, draw and answer hits as one. The vector owns its members, and
 * its order decides both stacking and hits: drawing runs from the last to the first, while the hit
 * search runs from the first, so the topmost member hit is the one found.
 */
#include "qel_CShapeListShape.h"

#include "qel_CDrawingStateSaver.h"
#include "qel_StandardColors.h"

#include <algorithm>

qel_CShapeVector::~qel_CShapeVector() = default;

void qel_CShapeVector::Prepend(std::unique_ptr<qel_CShape> shape)
{
    mShapes.insert(mShapes.begin(), std::move(shape));
}

void qel_CShapeVector::Insert(size_t position, std::unique_ptr<qel_CShape> shape)
{
    // Without the clamp a position past the end would give an invalid iterator; position 9 in a
    // list of 3 becomes 3 and appends. The pointer must not be null, since At dereferences it.
    mShapes.insert(mShapes.begin() + static_cast<std::ptrdiff_t>(std::min(position, mShapes.size())),
                   std::move(shape));
}

qel_CShapeListShape::qel_CShapeListShape(qel_CShapeVector* shapes, bool owns)
    : qel_CShape(kDrawFill, PlainPenColors, StandardPen, kShapeAlignTopLeft), mShapes(shapes), mOwns(owns)
{
}

qel_CShapeListShape::~qel_CShapeListShape()
{
    if (mOwns) {
        delete mShapes;
    }
}

qel_CRect qel_CShapeListShape::GetBounds() const
{
    qel_CRect bounds = ZeroRect;
    for (size_t i = 0; i < mShapes->Count(); ++i) {
        bounds.Union(mShapes->At(i).GetBounds());
    }
    return bounds;
}

void qel_CShapeListShape::MoveTo(double x, double y)
{
    SetAnchor(x, y);
    for (size_t i = 0; i < mShapes->Count(); ++i) {
        mShapes->At(i).MoveTo(x, y);
    }
}

void qel_CShapeListShape::MoveBy(double dx, double dy)
{
    OffsetAnchor(dx, dy);
    for (size_t i = 0; i < mShapes->Count(); ++i) {
        mShapes->At(i).MoveBy(dx, dy);
    }
}

void qel_CShapeListShape::Draw(qel_CGraphicsContext& context)
{
    for (size_t i = mShapes->Count(); i > 0; --i) {
        mShapes->At(i - 1).Draw(context);
    }
}

bool qel_CShapeListShape::HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const
{
    // The base FindShapeAt calls HitTest, so this call needs the override below; without it the
    // two would call each other without end.
    return FindShapeAt(context, point, tolerance) != nullptr;
}

const qel_CShape* qel_CShapeListShape::FindShapeAt(qel_CGraphicsContext& context, const qel_CPoint& point,
                                                   double tolerance) const
{
    for (size_t i = 0; i < mShapes->Count(); ++i) {
        const qel_CShape& member = mShapes->At(i);
        if (member.HitTest(context, point, tolerance)) {
            return &member;
        }
    }
    return nullptr;
}

void qel_CShapeListShape::SetPenColors(const qel_CPenColors& colours)
{
    for (size_t i = 0; i < mShapes->Count(); ++i) {
        mShapes->At(i).SetPenColors(colours);
    }
}
