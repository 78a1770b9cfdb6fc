/*
 * Checks that a bitmap mask turns its black pixels into a region fitted to the rectangle asked
 * for, and that the special canvases keep their state rules. Masks are drawn through a mask canvas
 * and then queried, with the expected regions built separately from rectangles. The window canvas
 * is tried on an in-memory port that counts flushes, so both what it changes while alive and what
 * it puts back on destruction can be seen.
 */
#include "qel_CBitmapMask.h"
#include "qel_CCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CWindowInitCanvas.h"
#include "qel_CGraphicsPort.h"
#include "qel_StandardColors.h"
#include "qel_MemoryDrawingTestSupport.h"

#include <gtest/gtest.h>

namespace {

class QelBitmapMask : public CDrawingTest {};

// A 4 x 2 mask with the pixels (0, 0), (1, 0) and (3, 1) on.
void SetShape(qel_CBitmapMask& mask)
{
    qel_CBitmapMaskCanvas canvas(mask);
    canvas.SetMaskPixel(0, 0, true);
    canvas.SetMaskPixel(1, 0, true);
    canvas.SetMaskPixel(3, 1, true);
}

// Builds the region SetShape should give at (h, v). The two adjoining pixels of row 0 become one
// rectangle: ShapeAt(5, 5, 2) is (5, 5, 9, 7) joined with (11, 7, 13, 9).
qel_CRegion ShapeAt(int h, int v, int scale)
{
    qel_CRegion region = qel_CRegion::FromRect(qel_CRect(h, v, h + 2 * scale, v + scale));
    region.Unite(qel_CRegion::FromRect(qel_CRect(h + 3 * scale, v + scale, h + 4 * scale, v + 2 * scale)));
    return region;
}

} // namespace

TEST_F(QelBitmapMask, RegionFollowsThePixelsPlacementAndScale)
{
    qel_CBitmapMask mask(qel_CRect(0, 0, 4, 2));
    EXPECT_TRUE(mask.GetRegion(qel_CRect(0, 0, 4, 2)).IsEmpty());
    SetShape(mask);
    EXPECT_TRUE(mask.GetRegion(qel_CRect(0, 0, 4, 2)).Equals(ShapeAt(0, 0, 1)));
    EXPECT_TRUE(mask.GetRegion(qel_CRect(10, 20, 14, 22)).Equals(ShapeAt(10, 20, 1)));
    // Twice the mask's size in both directions, so each pixel covers a 2 x 2 square; the next
    // query keeps that size and the last one goes back to scale 1.
    EXPECT_TRUE(mask.GetRegion(qel_CRect(5, 5, 13, 9)).Equals(ShapeAt(5, 5, 2)));
    EXPECT_TRUE(mask.GetRegion(qel_CRect(0, 0, 8, 4)).Equals(ShapeAt(0, 0, 2)));
    EXPECT_TRUE(mask.GetRegion(qel_CRect(1, 1, 5, 3)).Equals(ShapeAt(1, 1, 1)));
}

// Moving to a rectangle of the same size reuses the region: a pixel changed behind the
// mask's back (not through a mask canvas) does not show until a mask canvas is made.
TEST_F(QelBitmapMask, SameSizeElsewhereMovesWithoutRebuilding)
{
    qel_CBitmapMask mask(qel_CRect(0, 0, 4, 2));
    SetShape(mask);
    ASSERT_TRUE(mask.GetRegion(qel_CRect(0, 0, 8, 4)).Equals(ShapeAt(0, 0, 2)));
    // Written straight to the port, so the mask is not told. A rebuilt region would be three
    // pixels wide in row 0.
    mask.GetBaseBitmap().GetPort().SetPixel(2, 0, BlackColor);
    EXPECT_TRUE(mask.GetRegion(qel_CRect(3, 3, 11, 7)).Equals(ShapeAt(3, 3, 2)));
    {
        qel_CBitmapMaskCanvas canvas(mask);
        canvas.SetMaskPixel(3, 1, false);
    }
    // Now both changes show: row 0 has pixels 0 to 2 on, 6 wide at scale 2, and row 1 is empty.
    qel_CRegion expected = qel_CRegion::FromRect(qel_CRect(3, 3, 9, 5));
    EXPECT_TRUE(mask.GetRegion(qel_CRect(3, 3, 11, 7)).Equals(expected));
}

TEST_F(QelBitmapMask, MasksAreBlackAndWhite)
{
    qel_CBitmapMask mask(qel_CRect(0, 0, 2, 1));
    qel_CBitmapMaskCanvas canvas(mask);
    EXPECT_TRUE(canvas.IsOffscreen());
    // Greys are forced to the nearer end: 100 reads back as black, 200 as white.
    canvas.SetPixel(0, 0, qel_CColor::From8Bit(100, 100, 100));
    canvas.SetPixel(1, 0, qel_CColor::From8Bit(200, 200, 200));
    EXPECT_EQ(canvas.GetPixel(0, 0), BlackColor);
    EXPECT_EQ(canvas.GetPixel(1, 0), StdWhiteColor);
}

namespace {

// A window whose port counts the flushes.
class CCountingPort : public CMemoryDrawingPort {
public:
    CCountingPort() : CMemoryDrawingPort(30, 20) {}
    void Flush() override { ++flushes; }
    int flushes = 0;
};

class CTestWindow : public qel_MPlatformWindow {
public:
    qel_CGraphicsPort& GetWindowPort() override { return port; }
    CCountingPort port;
};

} // namespace

TEST_F(QelBitmapMask, WindowInitCanvasDrawsUnclippedAtTheOriginAndRestores)
{
    CTestWindow window;
    window.port.SetOrigin(5, 7);
    // One pixel that the drawing below does not touch, so anything drawn proves that the canvas
    // lifted the clip.
    const qel_CRegion narrow = qel_CRegion::FromRect(qel_CRect(6, 8, 7, 9));
    window.port.SetClip(narrow);
    {
        qel_CWindowInitCanvas canvas(window);
        EXPECT_TRUE(canvas.IsWindow());
        EXPECT_EQ(canvas.GetPortOrigin().x, 0);
        EXPECT_TRUE(window.port.GetClip().Equals(qel_CRegion::FromRect(qel_CCanvas::GetMaxBounds())));
        qel_CGraphicsContext context(canvas);
        context.DrawRect(qel_CRect(0, 0, 2, 1), kDrawFill);
        EXPECT_EQ(window.port.flushes, 0);
    }
    // The flush comes from the canvas's destructor; inside the block the count was still 0.
    EXPECT_EQ(window.port.flushes, 1);
    // qel_SPixelPoint lists the vertical value first, so {7, 5} is the origin set by SetOrigin(5,
    // 7).
    EXPECT_EQ(window.port.GetOrigin(), (qel_SPixelPoint{7, 5}));
    EXPECT_TRUE(window.port.GetClip().Equals(narrow));
    // With the origin back at (5, 7), the pixels drawn at (0, 0) and (1, 0) are addressed as (5,
    // 7) and (6, 7).
    EXPECT_EQ(Picture(window.port, PixelRect(5, 7, 8, 8)), "##.\n");
}

TEST_F(QelBitmapMask, TemporaryCanvasMeasuresWithoutAWindow)
{
    qel_CTemporaryCanvas& shared = qel_CTemporaryCanvas::GetShared();
    EXPECT_EQ(&shared, &qel_CTemporaryCanvas::GetShared());
    EXPECT_EQ(shared.GetSize().x, 1024);
    EXPECT_EQ(shared.GetSize().y, 1024);
    EXPECT_FALSE(shared.IsWindow() || shared.IsOffscreen() || shared.IsPicture() || shared.IsPrinting());
    EXPECT_TRUE(shared.IsValid());
}
