// qel_CImageShape: a shape that draws a picture at its own size, placed at an anchor.
#pragma once

#include "qel_CPicture.h"
#include "qel_CShape.h"

#include <cstdint>

// Holds a copy of the picture holder (sharing the picture), a location and a
// qel_CRect::Align code; the base's anchor and alignment are not used. Flags 2, the plain
// pen colours and the standard pen. Main thread only.
class qel_CImageShape : public qel_CShape {
public:
    qel_CImageShape(const qel_CPicture& picture, const qel_CPoint& location, uint16_t alignment);

    // The picture's width and height; (0, 0) without a picture.
    qel_CPoint GetPictureSize() const;
    const qel_CPoint& GetLocation() const { return mLocation; }
    uint16_t GetImageAlignment() const { return mAlignment; }

    // The picture at its size placed inside rect by qel_CRect::AlignBestFit with the
    // shape's alignment (for both axes' codes), then drawn.
    void DrawWithin(qel_CGraphicsContext& context, const qel_CRect& rect) const;
    // The same for any picture and alignment.
    static void DrawPictureWithin(qel_CGraphicsContext& context, const qel_CPicture& picture, const qel_CRect& rect,
                                  uint16_t alignment);

    // (0, 0, width, height) placed at the location by qel_CRect::Align.
    qel_CRect GetBounds() const override;
    // Sets the location; MoveBy adds to it.
    void MoveTo(double x, double y) override;
    void MoveBy(double dx, double dy) override;
    // The picture scaled into the bounds (at its size, unless the context scales).
    void Draw(qel_CGraphicsContext& context) override;
    // The bounds contain the point (edges included); the tolerance is not used.
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const override;

private:
    qel_CPicture mPicture;
    qel_CPoint mLocation;
    uint16_t mAlignment;
};
