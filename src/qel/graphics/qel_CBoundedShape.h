// qel_CBoundedShape and its rectangle and oval shapes: shapes that fill a rectangle, the
// square and circle point symbols of plots and the marks of legends.
#pragma once

#include "qel_CShape.h"

// A shape drawn in its rectangle. Moving sets the anchor and places the rectangle on it
// by the alignment, keeping its size (alignment 0 moves the anchor only). Its diameter is
// the rectangle's larger side. Main thread only.
class qel_CBoundedShape : public qel_CShape, public qel_MShapeWithDiameter {
public:
    qel_CBoundedShape(const qel_CRect& rect, int32_t flags, const qel_CPenColors& colours, const qel_CPen& pen,
                      int32_t alignment);

    qel_CRect GetBounds() const override { return mRect; }
    void MoveTo(double x, double y) override;
    void MoveBy(double dx, double dy) override;
    // GetBoundsIn(context) grown by the tolerance on every side contains the point.
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const override;
    double GetDiameter() const override;
    // The rectangle becomes the d x d square with the same left and top; a later move
    // places it by the alignment.
    void SetDiameter(double diameter) override;

    const qel_CRect& GetRect() const { return mRect; }

private:
    void Place();

    qel_CRect mRect;
};

// Centred (alignment 0x44) shapes draw as a whole number of pixels symmetric about the
// anchor's pixel; others draw their rectangle.
class qel_CRectangleShape : public qel_CBoundedShape {
public:
    using qel_CBoundedShape::qel_CBoundedShape;

    void Draw(qel_CGraphicsContext& context) override;
    // Inside the rectangle grown by the tolerance (edges included). A frame-only shape
    // (flags exactly 1) hits only inside the rectangle shrunk by the tolerance, and
    // nowhere once the shrunk rectangle has collapsed.
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const override;
};

class qel_COvalShape : public qel_CBoundedShape {
public:
    using qel_CBoundedShape::qel_CBoundedShape;

    void Draw(qel_CGraphicsContext& context) override;
    // Inside the rectangle (edges included), then strictly inside the ellipse grown by
    // the tolerance; a frame-only shape (flags exactly 1) must also lie strictly inside
    // the ellipse shrunk by the tolerance (nowhere once that has collapsed).
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const override;
};
