#include "qel_CImageShape.h"

#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPictureCanvas.h"
#include "qel_StandardColors.h"
#include "qel_MemoryDrawingTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "left top right bottom", whole numbers.
std::string Text(const qel_CRect& r)
{
    const auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    return n(r.left) + " " + n(r.top) + " " + n(r.right) + " " + n(r.bottom);
}

// A 4 x 2 picture: the left half red, the right half blue.
qel_CPicture RedBlue()
{
    qel_CPicture picture(qel_CRect(0, 0, 4, 2));
    {
        qel_CPictureCanvas canvas(picture, nullptr);
        qel_CGraphicsPort& port = *canvas.GetPort();
        for (int32_t x = 0; x < 4; ++x) {
            for (int32_t y = 0; y < 2; ++y) {
                port.SetPixel(x, y, x < 2 ? RedColor : BlueColor);
            }
        }
    }
    return picture;
}

class QelImageShape : public CDrawingTest {
protected:
    QelImageShape() : mBitmap(qel_CRect(0, 0, 10, 4), 32), mCanvas(mBitmap), mContext(mCanvas) {}

    std::string Rows() const { return Picture(mBitmap.GetPort(), PixelRect(0, 0, 10, 4)); }

    qel_COffscreenBitmap mBitmap;
    qel_CDeviceBitmapCanvas mCanvas;
    qel_CGraphicsContext mContext;
};

} // namespace

// The picture at its size, placed at the location by the alignment code, drawn there and
// hit there; moving moves the location.
TEST_F(QelImageShape, DrawsThePictureWhereItsAlignmentPlacesIt)
{
    // Classes: top-left on the anchor, centred on it, right-bottom on it.
    struct SRow {
        const char* name;
        uint16_t alignment;
        const char* bounds;
        const char* pixels;
    };
    const SRow rows[] = {
        {"top-left", 0x11, "5 1 9 3", "..........\n"
                                      ".....rrbb.\n"
                                      ".....rrbb.\n"
                                      "..........\n"},
        {"centred", 0x44, "3 0 7 2", "...rrbb...\n"
                                     "...rrbb...\n"
                                     "..........\n"
                                     "..........\n"},
        {"right and bottom", 0x22, "1 -1 5 1", ".rrbb.....\n"
                                               "..........\n"
                                               "..........\n"
                                               "..........\n"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        mContext.DrawRect(qel_CRect(0, 0, 10, 4), 2, ErasePenColors);
        qel_CImageShape shape(RedBlue(), qel_CPoint(5, 1), row.alignment);
        EXPECT_EQ(Text(shape.GetBounds()), row.bounds);
        shape.Draw(mContext);
        EXPECT_EQ(Rows(), row.pixels);
        const qel_CRect b = shape.GetBounds();
        EXPECT_TRUE(shape.HitTest(mContext, qel_CPoint(b.left, b.top), 0));
        EXPECT_TRUE(shape.HitTest(mContext, qel_CPoint(b.right, b.bottom), 0)) << "edges count";
        EXPECT_FALSE(shape.HitTest(mContext, qel_CPoint(b.right + 1, b.bottom), 5)) << "the tolerance does not";
    }

    qel_CImageShape shape(RedBlue(), qel_CPoint(5, 1), 0x11);
    EXPECT_EQ(Text(qel_CRect(0, 0, shape.GetPictureSize().x, shape.GetPictureSize().y)), "0 0 4 2");
    shape.MoveTo(1, 2);
    EXPECT_EQ(Text(shape.GetBounds()), "1 2 5 4");
    shape.MoveBy(2, -1);
    EXPECT_EQ(Text(shape.GetBounds()), "3 1 7 3");
}

// Within a rectangle the picture keeps its size where it fits and is aligned in it; where
// the rectangle is smaller it is placed by the same code (so stretched by 8 or 0x80).
TEST_F(QelImageShape, DrawsWithinARectangle)
{
    qel_CImageShape right(RedBlue(), qel_CPoint(0, 0), 0x12);
    right.DrawWithin(mContext, qel_CRect(0, 0, 10, 4));
    EXPECT_EQ(Rows(), "......rrbb\n"
                      "......rrbb\n"
                      "..........\n"
                      "..........\n");

    mContext.DrawRect(qel_CRect(0, 0, 10, 4), 2, ErasePenColors);
    qel_CImageShape::DrawPictureWithin(mContext, RedBlue(), qel_CRect(1, 0, 9, 4), 0x88);
    EXPECT_EQ(Rows(), ".rrrrbbbb.\n"
                      ".rrrrbbbb.\n"
                      ".rrrrbbbb.\n"
                      ".rrrrbbbb.\n");

    mContext.DrawRect(qel_CRect(0, 0, 10, 4), 2, ErasePenColors);
    qel_CImageShape empty(qel_CPicture(), qel_CPoint(3, 3), 0x11);
    EXPECT_EQ(Text(empty.GetBounds()), "3 3 3 3");
    empty.Draw(mContext);
    empty.DrawWithin(mContext, qel_CRect(0, 0, 10, 4));
    EXPECT_EQ(Rows(), "..........\n..........\n..........\n..........\n") << "no picture draws nothing";
}
