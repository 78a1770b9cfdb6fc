// qel_CLocatedShape: the base of shapes placed at a point whose size they measure
// themselves (icons, and text-like marks).
#pragma once

#include "qel_CShape.h"

// A shape at a location, placed by its own alignment code (qel_CRect::Align); the base
// anchor and alignment (0x11) are not used. The base gets the standard pen colours and
// pen. Main thread only.
class qel_CLocatedShape : public qel_CShape {
public:
    qel_CLocatedShape(const qel_CPoint& location, int32_t alignment, int32_t flags);

    // The rectangle (0, 0, size) placed at the location by the alignment.
    qel_CRect GetBounds() const override;
    void MoveTo(double x, double y) override;
    void MoveBy(double dx, double dy) override;
    // GetBoundsIn(context) grown by the tolerance contains the point.
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const override;
    // The size as drawn on the context; the base answers GetSize.
    virtual qel_CPoint GetSizeIn(qel_CGraphicsContext& context) const;
    virtual qel_CPoint GetSize() const = 0;

    const qel_CPoint& GetLocation() const { return mLocation; }
    int32_t GetLocatedAlignment() const { return mLocatedAlignment; }

private:
    qel_CPoint mLocation;
    int32_t mLocatedAlignment;
};
