/*
 * Draws a small striped image through a shape that cuts it into a left cap, a middle and a right
 * cap, and compares the resulting pixels as text. The fixture supplies a 12 x 4 bitmap with a
 * canvas and context on top of it; SetImage prepares the slices and Draw paints them there. In the
 * pictures '#' is black, 'r' red, 'b' blue and '.' the white left from erasing.
 */
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_CTripleImageShape.h"
#include "qel_MImageSource.h"
#include "qel_StandardColors.h"
#include "qel_UServices.h"
#include "qel_MemoryDrawingTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 6 x 2 image: columns 0-1 red, 2-3 blue, 4-5 red, with its two top corner pixels black.
class CStripes : public qel_MImageSource {
public:
    qel_CPoint GetImageSize() const override { return qel_CPoint(6, 2); }
    void DrawImage(qel_CGraphicsContext& context, const qel_CRect& rect) const override
    {
        ++draws;
        qel_CGraphicsPort& port = *context.GetPort();
        for (int v = 0; v < 2; ++v) {
            for (int h = 0; h < 6; ++h) {
                const bool corner = v == 0 && (h == 0 || h == 5);
                port.SetPixel(static_cast<int>(rect.left) + h, static_cast<int>(rect.top) + v,
                              corner ? BlackColor : (h == 2 || h == 3) ? BlueColor : RedColor);
            }
        }
    }
    // Mutable because DrawImage is const; the count tells rendering the image apart from painting
    // the shape.
    mutable int draws = 0;
};

class QelTripleImageShape : public CDrawingTest {
protected:
    QelTripleImageShape() : mBitmap(qel_CRect(0, 0, 12, 4), 32), mCanvas(mBitmap), mContext(mCanvas) {}

    std::string Rows() const { return Picture(mBitmap.GetPort(), PixelRect(0, 0, 12, 4)); }

    CStripes mImage;
    // The canvas is built from the bitmap and the context from the canvas, so these three must
    // stay declared in this order.
    qel_COffscreenBitmap mBitmap;
    qel_CDeviceBitmapCanvas mCanvas;
    qel_CGraphicsContext mContext;
};

} // namespace

// The caps keep their width, the middle stretches across, and all stretch down (the 2
// rows of the image fill 4); a transparent colour leaves the caps' pixels of that colour
// unpainted.
TEST_F(QelTripleImageShape, SlicesStretchOnlyTheMiddle)
{
    struct SRow {
        const char* name;
        int32_t left;
        int32_t right;
        bool transparent;
        bool middle;
        const char* expected;
    };
    // With caps of 2 the middle columns 2-3 stretch over 12 - 4 = 8 pixels. Without caps every
    // column doubles, and the black corners are painted although a transparent colour is given,
    // since it affects caps alone. Caps of 3 use up all six columns and leave a gap of 6; a left
    // cap of 9 is cut to 6.
    const SRow rows[] = {
        {"caps of 2 and a transparent black", 2, 2, true, true,
         ".rbbbbbbbbr.\n.rbbbbbbbbr.\nrrbbbbbbbbrr\nrrbbbbbbbbrr\n"},
        {"opaque caps without a transparent colour", 2, 2, false, true,
         "#rbbbbbbbbr#\n#rbbbbbbbbr#\nrrbbbbbbbbrr\nrrbbbbbbbbrr\n"},
        {"no caps: the whole image stretched", 0, 0, true, true,
         "##rrbbbbrr##\n##rrbbbbrr##\nrrrrbbbbrrrr\nrrrrbbbbrrrr\n"},
        {"caps filling the image leave no middle", 3, 3, true, false,
         ".rb......br.\n.rb......br.\nrrb......brr\nrrb......brr\n"},
        {"caps wider than the image are cut to it", 9, 0, false, false,
         "#rbbr#......\n#rbbr#......\nrrbbrr......\nrrbbrr......\n"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Erasing first keeps the previous row's pixels from filling the gaps this row should
        // leave.
        mBitmap.GetPort().EraseAll(StdWhiteColor);
        qel_CTripleImageShape shape;
        shape.SetImage(qel_CRect(0, 0, 12, 4), mImage, row.left, row.right,
                       row.transparent ? std::optional<qel_CColor>(BlackColor) : std::nullopt);
        EXPECT_EQ(shape.HasMiddle(), row.middle);
        EXPECT_EQ(shape.HasMasks(), row.transparent && (row.left > 0 || row.right > 0));
        shape.Draw(mContext);
        EXPECT_EQ(Rows(), row.expected);
    }
}

TEST_F(QelTripleImageShape, RendersOnceAndMovesItsBounds)
{
    qel_CTripleImageShape shape;
    shape.SetImage(qel_CRect(0, 0, 8, 2), mImage, 1, 1, std::nullopt);
    shape.Draw(mContext);
    // Moving keeps the size and the prepared slices: the bounds go from (0, 0, 8, 2) to (4, 2, 12,
    // 4) and the image is not asked to draw again.
    shape.MoveTo(4, 2);
    shape.Draw(mContext);
    EXPECT_EQ(mImage.draws, 1);
    EXPECT_TRUE(shape.GetBounds().Equals(qel_CRect(4, 2, 12, 4)));
    // The middle's four columns (r b b r) stretched to six by the nearest column.
    EXPECT_EQ(Rows(), "#rrbbbr#....\n"
                      "rrrbbbrr....\n"
                      "....#rrbbbr#\n"
                      "....rrrbbbrr\n");
    // Back at (0, 0, 8, 2), the corner (8, 2) counts as inside, so the right and bottom edges
    // belong to the shape.
    shape.MoveBy(-4, -2);
    EXPECT_TRUE(shape.HitTest(mContext, {8, 2}, 0));
    EXPECT_FALSE(shape.HitTest(mContext, {8.5, 1}, 5)) << "the tolerance is not used";

    class CEmpty : public qel_MImageSource {
    public:
        qel_CPoint GetImageSize() const override { return qel_CPoint(6, 0); }
        void DrawImage(qel_CGraphicsContext&, const qel_CRect&) const override {}
    };
    // The shape still holds slices of the stripes here, so an image without height must also clear
    // the old ones.
    shape.SetImage(qel_CRect(0, 0, 8, 2), CEmpty(), 1, 1, std::nullopt);
    EXPECT_FALSE(shape.HasMiddle() || shape.HasLeftCap() || shape.HasRightCap()) << "a zero height gives no slices";
}
