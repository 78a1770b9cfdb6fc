// qel_CTripleImageShape: an image drawn as three slices, a left and a right cap at their
// own width and a middle stretched between them, so that one image serves buttons of any
// width.
#pragma once

#include "qel_CColor.h"
#include "qel_CShape.h"

#include <memory>
#include <optional>

class qel_MImageSource;

// Keeps the slices rendered once by SetImage and only copies them when drawing; the
// caps, when a transparent colour was given, through masks of the pixels that differ
// from it. Flags 2, the plain pen colours and the standard pen. Main thread only.
class qel_CTripleImageShape : public qel_CShape {
public:
    qel_CTripleImageShape();
    ~qel_CTripleImageShape() override;

    // Renders the image at its size W x H (whole pixels) and cuts it: a left cap of the
    // first leftWidth columns and a right cap of the last rightWidth (none for a width
    // not above 0), and a middle of the columns between (none when nothing lies between
    // or H is 0). With a transparent colour, each cap gets a mask of its pixels whose
    // 8-bit components differ from it. Throws what offscreen bitmaps throw, and then
    // keeps the slices it had.
    void SetImage(const qel_CRect& bounds, const qel_MImageSource& image, int32_t leftWidth, int32_t rightWidth,
                  const std::optional<qel_CColor>& transparent);
    void SetBounds(const qel_CRect& bounds);

    qel_CRect GetBounds() const override;
    // The bounds' top-left moves to (x, y), their size kept.
    void MoveTo(double x, double y) override;
    void MoveBy(double dx, double dy) override;
    // The middle scaled between the caps, the caps at their width over the bounds'
    // height; absent slices are skipped.
    void Draw(qel_CGraphicsContext& context) override;
    // The bounds contain the point (edges included); the tolerance is not used.
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const override;

    bool HasMiddle() const;
    bool HasLeftCap() const;
    bool HasRightCap() const;
    bool HasMasks() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
