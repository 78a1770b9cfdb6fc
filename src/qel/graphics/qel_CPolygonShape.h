// qel_CPolygonShape: a polygon point symbol (triangles, diamonds, crosses) that moves and
// grows about its anchor.
#pragma once

#include "qel_CPolygon.h"
#include "qel_CShape.h"

#include <span>

// The polygon's points are absolute drawing coordinates; moving the anchor moves them
// with it. Main thread only.
class qel_CPolygonShape : public qel_CShape, public qel_MShapeWithDiameter {
public:
    // With alignment 0x44 the points are offset by minus half their bounds' width and
    // height, so that points given from (0, 0) come out centred on the origin.
    qel_CPolygonShape(std::span<const qel_CPoint> points, int32_t flags, const qel_CPenColors& colours,
                      const qel_CPen& pen, int32_t alignment);

    // The points' bounds (the null rectangle without points).
    qel_CRect GetBounds() const override { return mPolygon.GetBounds(); }
    // Sets the anchor and moves the points by as much as the anchor moved.
    void MoveTo(double x, double y) override;
    void MoveBy(double dx, double dy) override;
    // The closed outline (see qel_CPolygon::GetOutline).
    void Draw(qel_CGraphicsContext& context) override;
    // Inside GetBoundsIn(context) and inside the polygon by the even-odd rule: a ray from
    // the point to the right crosses its edges, the closing edge included, an odd number
    // of times (a crossing at a vertex or an edge's end counts for each edge it touches).
    // The tolerance is not used; polygons of fewer than three points never hit.
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const override;
    // The larger of the bounds' width and height.
    double GetDiameter() const override;
    // Scales the points about the anchor to the new diameter. Nothing when the diameter
    // is unchanged, or when no finite scale reaches it (a polygon of diameter 0: one
    // point, or all points equal).
    void SetDiameter(double diameter) override;

    const qel_CPolygon& GetPolygon() const { return mPolygon; }

private:
    qel_CPolygon mPolygon;
};

// Whether the segments p1-p2 and q1-q2 cross: their intersection parameters both lie in
// [0, 1], ends included. Parallel segments (collinear ones too) never cross.
bool SegmentsCross(const qel_CPoint& p1, const qel_CPoint& p2, const qel_CPoint& q1, const qel_CPoint& q2);
