/*
 * Checks the geometry of shapes without looking at a drawn pixel: which points hit, what bounds
 * result from moves and resizing, and who deletes the members of a list. Shapes are built with
 * fixed pen and colours, so the flags, the alignment and the tolerance decide the results.
 * Alignment takes effect when a shape is placed on its anchor, so several tests depend on the
 * order of construction, SetDiameter, MoveTo and MoveBy. The hit tests run tables of rows, while
 * the move, polygon and list tests carry one object through successive changes, each expectation
 * starting from the state the last one left.
 */
#include "qel_CBoundedShape.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CPolygonShape.h"
#include "qel_CShapeListShape.h"
#include "qel_ShapeTestSupport.h"
#include "qel_StandardColors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using QelBoundedShape = CShapeGeometryTest;
using QelPolygonShape = CShapeGeometryTest;
using QelShapeListShape = CShapeGeometryTest;

// With the default alignment the rectangle stays exactly where it is given, so hit tests can use
// its coordinates directly.
qel_CRectangleShape Square(const qel_CRect& rect, int32_t flags, int32_t alignment = kShapeAlignNone)
{
    return qel_CRectangleShape(rect, flags, PlainPenColors, StandardPen, alignment);
}

// A hit test of a bounded shape with some flags.
struct SHitRow {
    const char* name;
    // 1 draws the frame only, 2 the fill only and 3 both; rows use the bare numbers because 0,
    // which is neither, is tested too.
    int32_t flags;
    qel_CPoint point;
    double tolerance;
    bool hit;
};

// The right angle is at the origin and the hypotenuse is x + y = 10. The first point is not
// repeated at the end, so closing the outline is left to the polygon.
const std::vector<qel_CPoint> kTriangle = {{0, 0}, {10, 0}, {0, 10}};

} // namespace

// Rectangle hits: grown by the tolerance for filled shapes; a frame-only shape hits only
// inside the rectangle shrunk by the tolerance.
TEST_F(QelBoundedShape, RectangleHitTestFollowsTheFlags)
{
    // For the square 0..10, tolerance 2 grows the hit area to -2..12 and shrinks the frame-only
    // one to 2..8, edges included in both. Tolerance 5 shrinks it to the single point (5, 5),
    // which counts as empty: that row misses although an edge-inclusive test alone would accept
    // the point.
    const SHitRow rows[] = {
        {"filled and framed, left of it within the tolerance", 3, {-1, 5}, 2, true},
        {"filled and framed, beyond the tolerance", 3, {13, 5}, 2, false},
        {"filled, on the grown edge", 2, {12, 12}, 2, true},
        {"filled, just past the grown corner", 2, {12.01, 12}, 2, false},
        {"frame only, centre", 1, {5, 5}, 2, true},
        {"frame only, in the frame band", 1, {1, 5}, 2, false},
        {"frame only, on the shrunk edge", 1, {2, 5}, 2, true},
        {"frame only, tolerance 0 on the edge", 1, {0, 0}, 0, true},
        {"frame only, shrunk rectangle collapsed", 1, {5, 5}, 5, false},
        {"flags 0 count as not frame-only", 0, {11, 5}, 2, true},
    };
    for (const SHitRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CRectangleShape shape = Square(qel_CRect(0, 0, 10, 10), row.flags);
        EXPECT_EQ(shape.HitTest(mContext, row.point, row.tolerance), row.hit);
        // A single shape answers with its own address, so the result is compared by identity and
        // must agree with HitTest.
        EXPECT_EQ(shape.FindShapeAt(mContext, row.point, row.tolerance), row.hit ? &shape : nullptr);
    }
}

// The ungrown rectangle is tested first, then the ellipse with its half-axes changed by the
// tolerance. So (20.5, 5) misses even with tolerance 5, while (20, 5) with tolerance 1 hits, as
// (10/11)² is below 1. A frame-only oval shrinks instead: at x = 19.5 the distance 9.5 exceeds the
// half-width 9, and tolerance 6 exceeds the half-height 5, leaving no ellipse to hit.
TEST_F(QelBoundedShape, OvalHitTestUsesTheEllipse)
{
    // The oval (0, 0, 20, 10): centre (10, 5), half-width 10, half-height 5.
    const SHitRow rows[] = {
        {"centre", 2, {10, 5}, 0, true},
        {"corner inside the rectangle, outside the ellipse", 2, {0.5, 0.5}, 0, false},
        {"on the ellipse is not strictly inside", 2, {20, 5}, 0, false},
        {"on the ellipse, inside with a tolerance", 2, {20, 5}, 1, true},
        {"outside the rectangle whatever the tolerance", 2, {20.5, 5}, 5, false},
        {"frame only, centre", 1, {10, 5}, 1, true},
        {"frame only, near the edge outside the shrunk ellipse", 1, {19.5, 5}, 1, false},
        {"frame only, shrunk ellipse collapsed", 1, {10, 5}, 6, false},
    };
    for (const SHitRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_COvalShape shape(qel_CRect(0, 0, 20, 10), row.flags, PlainPenColors, StandardPen, kShapeAlignNone);
        EXPECT_EQ(shape.HitTest(mContext, row.point, row.tolerance), row.hit);
    }
}

TEST_F(QelBoundedShape, MovesPlaceTheRectangleByTheAlignment)
{
    qel_CRectangleShape centred = Square(qel_CRect(0, 0, 4, 4), 3, kShapeAlignCentered);
    // Resizing keeps the top-left corner, even for a centred shape; the rectangle is centred on
    // the anchor again only by the next move, where 50 - 8/2 gives 46.
    centred.SetDiameter(8);
    ExpectRect(centred.GetBounds(), qel_CRect(0, 0, 8, 8));
    centred.MoveTo(50, 50);
    ExpectRect(centred.GetBounds(), qel_CRect(46, 46, 54, 54));
    centred.MoveBy(1, -2);
    ExpectRect(centred.GetBounds(), qel_CRect(47, 44, 55, 52));
    EXPECT_DOUBLE_EQ(centred.GetAnchor().x, 51);
    EXPECT_DOUBLE_EQ(centred.GetAnchor().y, 48);

    // The size 6 x 2 survives the move, and the diameter reported is the width.
    qel_CRectangleShape topLeft = Square(qel_CRect(3, 3, 9, 5), 3, kShapeAlignTopLeft);
    topLeft.MoveTo(10, 20);
    ExpectRect(topLeft.GetBounds(), qel_CRect(10, 20, 16, 22));
    EXPECT_DOUBLE_EQ(topLeft.GetDiameter(), 6);

    // Without an alignment MoveTo records the new anchor but leaves the rectangle alone.
    qel_CRectangleShape unaligned = Square(qel_CRect(3, 3, 9, 5), 3, kShapeAlignNone);
    unaligned.MoveTo(10, 20);
    ExpectRect(unaligned.GetBounds(), qel_CRect(3, 3, 9, 5));
    EXPECT_DOUBLE_EQ(unaligned.GetAnchor().x, 10);
}

TEST_F(QelBoundedShape, DiameterIsReachedThroughTheMixin)
{
    std::unique_ptr<qel_CShape> shape = std::make_unique<qel_COvalShape>(qel_CRect(0, 0, 6, 2), 2, PlainPenColors,
                                                                         StandardPen, kShapeAlignCentered);
    // The diameter is not reached through qel_CShape itself, so a caller holding only the base
    // pointer must cast across to the mixin and be ready for null.
    auto* sized = dynamic_cast<qel_MShapeWithDiameter*>(shape.get());
    ASSERT_NE(sized, nullptr);
    EXPECT_DOUBLE_EQ(sized->GetDiameter(), 6);
    // One diameter sets both sides: the 6 x 2 oval becomes 3 x 3, hence 10 ± 1.5 after the move.
    sized->SetDiameter(3);
    shape->MoveTo(10, 10);
    ExpectRect(shape->GetBounds(), qel_CRect(8.5, 8.5, 11.5, 11.5));
}

// A shared edge at x = 10 has no width and does not count, nor does an empty rectangle lying
// wholly inside the shape.
TEST_F(QelBoundedShape, IntersectsRectNeedsPositiveOverlap)
{
    const qel_CRectangleShape shape = Square(qel_CRect(0, 0, 10, 10), 3);
    EXPECT_TRUE(shape.IntersectsRect(mContext, qel_CRect(9, 9, 20, 20)));
    EXPECT_FALSE(shape.IntersectsRect(mContext, qel_CRect(10, 0, 20, 10)));
    EXPECT_FALSE(shape.IntersectsRect(mContext, qel_CRect(5, 5, 5, 5)));
}

TEST_F(QelPolygonShape, HitTestCountsCrossingsOfARayToTheRight)
{
    struct SRow {
        const char* name;
        std::vector<qel_CPoint> points;
        qel_CPoint point;
        bool hit;
    };
    // The point (5, 4) cuts a notch from the y = 10 side. At y = 8 the outline is crossed at x =
    // 1.67, 8.33 and 10: from x = 1 that is three crossings, odd and inside; from x = 5 it is two,
    // even and outside.
    const std::vector<qel_CPoint> concave = {{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}};
    const SRow rows[] = {
        {"inside the triangle", kTriangle, {2, 2}, true},
        {"inside the bounds, beyond the hypotenuse", kTriangle, {8, 8}, false},
        {"outside the bounds", kTriangle, {-1, 2}, false},
        {"two points never hit", {{0, 0}, {10, 10}}, {5, 5}, false},
        {"one point never hits", {{3, 3}}, {3, 3}, false},
        {"concave, in the left arm", concave, {1, 8}, true},
        {"concave, in the notch", concave, {5, 8}, false},
        {"concave, below the notch", concave, {5, 2}, true},
        {"already closed outline", {{0, 0}, {10, 0}, {0, 10}, {0, 0}}, {2, 2}, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CPolygonShape shape(row.points, 2, PlainPenColors, StandardPen, kShapeAlignNone);
        // The tolerance of 3 has no effect on polygons: (-1, 2) is only 1 away from the triangle
        // and still misses.
        EXPECT_EQ(shape.HitTest(mContext, row.point, 3.0), row.hit);
    }
}

TEST(QelSegmentsCross, EndsAreIncludedAndParallelsNeverCross)
{
    struct SRow {
        const char* name;
        qel_CPoint p1, p2, q1, q2;
        bool cross;
    };
    // Shared end points count as crossing, but segments on one line do not, even where they
    // overlap. In the "short of each other" row the lines would meet at (5, 5), past the first
    // segment's end at (4, 4).
    const SRow rows[] = {
        {"an X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"the same X reversed", {10, 10}, {0, 0}, {10, 0}, {0, 10}, true},
        {"touching at an end", {0, 0}, {5, 5}, {5, 5}, {10, 0}, true},
        {"a T whose stem ends on the bar", {0, 5}, {10, 5}, {5, 5}, {5, 10}, true},
        {"short of each other", {0, 0}, {4, 4}, {0, 10}, {10, 0}, false},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
        {"collinear and overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SegmentsCross(row.p1, row.p2, row.q1, row.q2), row.cross);
        // Swapping the two segments must not change the answer.
        EXPECT_EQ(SegmentsCross(row.q1, row.q2, row.p1, row.p2), row.cross);
    }
}

TEST_F(QelPolygonShape, CentredPointsMoveAndGrowAboutTheAnchor)
{
    qel_CPolygonShape shape(std::vector<qel_CPoint>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 2, PlainPenColors, StandardPen,
                            kShapeAlignCentered);
    // Construction already centres the points on the initial anchor (0, 0), without a move.
    ExpectRect(shape.GetBounds(), qel_CRect(-2, -2, 2, 2));
    shape.MoveTo(10, 20);
    ExpectRect(shape.GetBounds(), qel_CRect(8, 18, 12, 22));
    shape.MoveBy(-10, 0);
    ExpectRect(shape.GetBounds(), qel_CRect(-2, 18, 2, 22));
    EXPECT_DOUBLE_EQ(shape.GetDiameter(), 4);
    // Unlike a rectangle, a polygon grows about its anchor: the factor 8/4 turns 2 on each side of
    // (0, 20) into 4.
    shape.SetDiameter(8);
    ExpectRect(shape.GetBounds(), qel_CRect(-4, 16, 4, 24));
    EXPECT_DOUBLE_EQ(shape.GetAnchor().x, 0);
    EXPECT_DOUBLE_EQ(shape.GetAnchor().y, 20);
}

TEST_F(QelPolygonShape, SetDiameterLeavesThePointsWhenNothingCanChange)
{
    const std::vector<qel_CPoint> points = {{0.1, 0.3}, {7.7, 1.1}, {3.3, 5.9}};
    qel_CPolygonShape same(points, 2, PlainPenColors, StandardPen, kShapeAlignNone);
    same.MoveTo(0.3, 0.7);
    // Copied before the call, so the comparison does not read points that SetDiameter may have
    // changed.
    const std::vector<qel_CPoint> before(same.GetPolygon().GetPoints().begin(), same.GetPolygon().GetPoints().end());
    same.SetDiameter(same.GetDiameter());
    const auto after = same.GetPolygon().GetPoints();
    ASSERT_EQ(after.size(), before.size());
    // Compared exactly, not with EXPECT_DOUBLE_EQ: coordinates such as 0.1 have no exact binary
    // form, so moving or scaling them and back could alter the last bits.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x);
        EXPECT_EQ(after[i].y, before[i].y);
    }

    // One point has diameter 0, from which no factor can reach 10, so the point must stay as it
    // is.
    qel_CPolygonShape dot(std::vector<qel_CPoint>{{3, 4}}, 2, PlainPenColors, StandardPen, kShapeAlignNone);
    dot.SetDiameter(10);
    ExpectRect(dot.GetBounds(), qel_CRect(3, 4, 3, 4));
}

TEST(QelPolygon, BoundsAndOutlineFollowEveryChange)
{
    qel_CPolygon polygon;
    ExpectRect(polygon.GetBounds(), ZeroRect);
    EXPECT_TRUE(polygon.GetOutline().empty());
    polygon.Append({3, 4});
    ExpectRect(polygon.GetBounds(), qel_CRect(3, 4, 3, 4));
    ASSERT_EQ(polygon.GetOutline().size(), 2U) << "a single point is drawn as a dot";
    polygon.Append({-1, 9});
    polygon.Append({5, 6});
    ExpectRect(polygon.GetBounds(), qel_CRect(-1, 4, 5, 9));
    // Three points plus the first one repeated to close the outline, which is why the last x is 3.
    ASSERT_EQ(polygon.GetOutline().size(), 4U);
    EXPECT_EQ(polygon.GetOutline().back().x, 3);
    // Scaling is about the origin. The negative factor turns y 4..9 into -4..-9, so the bounds
    // must swap top and bottom to stay ordered.
    polygon.Scale(2, -1);
    ExpectRect(polygon.GetBounds(), qel_CRect(-2, -9, 10, -4));
    polygon.Offset(1, 1);
    ExpectRect(polygon.GetBounds(), qel_CRect(-1, -8, 11, -3));
    // The first point (3, 4) has become (6, -4) by the scaling and (7, -3) by the offset, so this
    // fourth point equals it and no closing point is added.
    polygon.Append({7, -3});
    EXPECT_EQ(polygon.GetOutline().size(), 4U) << "ending on the first point closes the outline";

    const std::vector<qel_CPoint> closed = {{0, 0}, {4, 0}, {0, 4}, {0, 0}};
    EXPECT_EQ(qel_CPolygon(closed).GetOutline().size(), 4U) << "a closed outline is not closed twice";
}

TEST_F(QelShapeListShape, FirstMemberIsFoundAndMovesReachEveryMember)
{
    auto* shapes = new qel_CShapeVector;
    auto circle = std::make_unique<qel_COvalShape>(qel_CRect(0, 0, 10, 10), 2, PlainPenColors, StandardPen,
                                                   kShapeAlignCentered);
    const qel_CShape* circlePointer = circle.get();
    auto square = std::make_unique<qel_CRectangleShape>(qel_CRect(0, 0, 20, 20), 2, PlainPenColors, StandardPen,
                                                        kShapeAlignCentered);
    const qel_CShape* squarePointer = square.get();
    // Prepending the square first leaves the circle at the front, which decides the hit at (50,
    // 50) below.
    shapes->Prepend(std::move(square));
    shapes->Prepend(std::move(circle));
    // The list takes over the vector and its members, so the two raw pointers stay usable only
    // while it lives.
    qel_CShapeListShape list(shapes, true);
    list.MoveTo(50, 50);
    ExpectRect(circlePointer->GetBounds(), qel_CRect(45, 45, 55, 55));
    ExpectRect(list.GetBounds(), qel_CRect(40, 40, 60, 60));
    // Both members contain the point and the front one wins; (42, 42) lies in the square 40..60
    // but outside the circle's bounds 45..55, so the search goes on to the square.
    EXPECT_EQ(list.FindShapeAt(mContext, {50, 50}, 0), circlePointer);
    EXPECT_EQ(list.FindShapeAt(mContext, {42, 42}, 0), squarePointer);
    EXPECT_EQ(list.FindShapeAt(mContext, {70, 70}, 0), nullptr);
    EXPECT_TRUE(list.HitTest(mContext, {42, 42}, 0));
    list.MoveBy(-40, -40);
    ExpectRect(squarePointer->GetBounds(), qel_CRect(0, 0, 20, 20));

    // The colours are passed on to the members, while the list's own stay as they were.
    list.SetPenColors(RedPenColors);
    EXPECT_EQ(circlePointer->GetPenColors(), RedPenColors);
    EXPECT_EQ(list.GetPenColors(), PlainPenColors);
}

TEST_F(QelShapeListShape, EmptyListHasNullBoundsAndNoHit)
{
    // This vector is a local object, so the list must be told not to own it; deleting it would be
    // undefined behaviour.
    qel_CShapeVector shapes;
    const qel_CShapeListShape list(&shapes, false);
    ExpectRect(list.GetBounds(), ZeroRect);
    // The null bounds contain (0, 0), so a test of the bounds alone would hit; without a member
    // there is nothing to find.
    EXPECT_FALSE(list.HitTest(mContext, {0, 0}, 5));
}

// A shape that reports its destruction.
class CCountedShape : public qel_CRectangleShape {
public:
    explicit CCountedShape(int& destroyed)
        : qel_CRectangleShape(qel_CRect(0, 0, 1, 1), 2, PlainPenColors, StandardPen, kShapeAlignNone),
          mDestroyed(destroyed)
    {
    }
    ~CCountedShape() override { ++mDestroyed; }

private:
    // Refers to the caller's counter, which must outlive the shape because the destructor writes
    // to it.
    int& mDestroyed;
};

TEST(QelShapeVector, OwnershipFollowsTheOwnsFlag)
{
    // Declared before the vector so that it is destroyed after it: the shape still in kept raises
    // the counter when the test ends.
    int destroyed = 0;
    qel_CShapeVector kept;
    // An index past the end appends, so inserting at 5 into an empty vector gives one member.
    kept.Insert(5, std::make_unique<CCountedShape>(destroyed));
    {
        const qel_CShapeListShape borrowing(&kept, false);
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(kept.Count(), 1U);

    // Allocated with new because the owning list deletes the vector, and with it both shapes, at
    // the end of the block below.
    auto* owned = new qel_CShapeVector;
    owned->Insert(0, std::make_unique<CCountedShape>(destroyed));
    owned->Insert(0, std::make_unique<CCountedShape>(destroyed));
    {
        const qel_CShapeListShape owning(owned, true);
    }
    EXPECT_EQ(destroyed, 2);
}
