// qel_CShapeListShape: a shape made of other shapes (legend keys, composite symbols), and
// qel_CShapeVector, the owning list it draws.
#pragma once

#include "qel_CShape.h"

#include <cstddef>
#include <memory>
#include <vector>

// An ordered list of shapes it owns: destroying it destroys them. Main thread only.
class qel_CShapeVector {
public:
    qel_CShapeVector() = default;
    qel_CShapeVector(const qel_CShapeVector&) = delete;
    qel_CShapeVector& operator=(const qel_CShapeVector&) = delete;
    ~qel_CShapeVector();

    // Takes the shape over and puts it first.
    void Prepend(std::unique_ptr<qel_CShape> shape);
    // Takes the shape over and puts it at position (clamped to the end).
    void Insert(size_t position, std::unique_ptr<qel_CShape> shape);

    size_t Count() const { return mShapes.size(); }
    qel_CShape& At(size_t index) const { return *mShapes.at(index); }

private:
    std::vector<std::unique_ptr<qel_CShape>> mShapes;
};

// Draws its members last to first, so that the first ends on top, and finds the first
// member hit. The list itself has flags 2, the standard pen colours and pen and alignment
// 0x11; moving it moves every member to the same point. The vector is not copied: when
// the shape owns it, its destructor destroys it with its shapes; otherwise the vector
// must outlive the shape.
class qel_CShapeListShape : public qel_CShape {
public:
    qel_CShapeListShape(qel_CShapeVector* shapes, bool owns);
    ~qel_CShapeListShape() override;

    // The union of the members' bounds; the null rectangle for an empty list.
    qel_CRect GetBounds() const override;
    void MoveTo(double x, double y) override;
    void MoveBy(double dx, double dy) override;
    void Draw(qel_CGraphicsContext& context) override;
    // FindShapeAt finds a member.
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const override;
    // The first member, in list order, whose HitTest answers true (the member itself,
    // never a shape inside it); null when none does.
    const qel_CShape* FindShapeAt(qel_CGraphicsContext& context, const qel_CPoint& point,
                                  double tolerance) const override;
    // Sets every member's pen colours; the list's own stay.
    void SetPenColors(const qel_CPenColors& colours) override;

    qel_CShapeVector& GetShapes() const { return *mShapes; }

private:
    qel_CShapeVector* mShapes;
    bool mOwns;
};
