// qel_CShape: the base of the small drawable objects (point symbols, marks, labels,
// icons and lists of them) that move, draw, report their bounds and answer hits.
#pragma once

#include "qel_CPen.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <cstdint>

class qel_CGraphicsContext;

// Alignment codes of shapes, as qel_CRect::Align takes them.
enum qel_EShapeAlignment : int32_t {
    kShapeAlignNone = 0x00,
    kShapeAlignTopLeft = 0x11,
    kShapeAlignCentered = 0x44,
};

// A shape keeps its drawing flags (1 frame, 2 fill, 3 both; the hit tests read them
// too), pen colours, pen, an anchor ((0, 0) when made) and an alignment code. Whoever
// makes a shape owns it; a shape keeps no reference to a context beyond a call. No
// operation reports errors: empty geometry draws nothing. Main thread only.
class qel_CShape {
public:
    qel_CShape(int32_t flags, const qel_CPenColors& colours, const qel_CPen& pen, int32_t alignment);
    qel_CShape(const qel_CShape&) = delete;
    qel_CShape& operator=(const qel_CShape&) = delete;
    virtual ~qel_CShape();

    // The bounds as drawn on the context; the base answers GetBounds.
    virtual qel_CRect GetBoundsIn(qel_CGraphicsContext& context) const;
    // The bounds in drawing coordinates.
    virtual qel_CRect GetBounds() const = 0;
    virtual void MoveTo(double x, double y) = 0;
    virtual void MoveBy(double dx, double dy) = 0;
    virtual void Draw(qel_CGraphicsContext& context) = 0;
    // Whether the point, within the tolerance (drawing units), hits the shape.
    virtual bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const = 0;
    // The shape hit at the point: this shape when HitTest answers true, else null.
    virtual const qel_CShape* FindShapeAt(qel_CGraphicsContext& context, const qel_CPoint& point,
                                          double tolerance) const;
    // GetBoundsIn(context) and rect overlap with positive area.
    virtual bool IntersectsRect(qel_CGraphicsContext& context, const qel_CRect& rect) const;
    virtual void SetPenColors(const qel_CPenColors& colours);

    void SetAnchor(double x, double y);
    void OffsetAnchor(double dx, double dy);

    int32_t GetFlags() const { return mFlags; }
    void SetFlags(int32_t flags) { mFlags = flags; }
    const qel_CPenColors& GetPenColors() const { return mPenColors; }
    const qel_CPen& GetPen() const { return mPen; }
    void SetPen(const qel_CPen& pen) { mPen = pen; }
    const qel_CPoint& GetAnchor() const { return mAnchor; }
    int32_t GetAlignment() const { return mAlignment; }
    void SetAlignment(int32_t alignment) { mAlignment = alignment; }

private:
    int32_t mFlags;
    qel_CPenColors mPenColors;
    qel_CPen mPen;
    qel_CPoint mAnchor;
    int32_t mAlignment;
};

// Shapes whose size one number sets (point symbols): plots reach it with a dynamic cast
// and size a point by an attribute value.
class qel_MShapeWithDiameter {
public:
    virtual ~qel_MShapeWithDiameter() = default;
    virtual double GetDiameter() const = 0;
    virtual void SetDiameter(double diameter) = 0;
};
