/*
 * Draws icons into a 64 by 64 offscreen bitmap and checks the resulting pixels, so the tests cover
 * the path from icon source through shape, graphics context and canvas down to the port. Compiled
 * art is measured with tolerances, while a synthetic half-opaque icon gives exact colours and
 * edges. Ink bounds are half-open: right and bottom lie one past the last painted pixel. The last
 * test draws into a wider bitmap of its own, using the same installed source.
 */
#include "qel_CClipSaver.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CIconShape.h"
#include "qel_CTripleImageShape.h"
#include "qel_IconTestSupport.h"
#include "qel_MImageSource.h"
#include "qel_StandardColors.h"
#include "qel_UServices.h"
#include "qel_qt_CIconSource.h"
#include "qel_qt_DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so drawings, clips and mappings don't carry over
// between tests. Within one test they do, hence the erases between drawings.
class QelIconDrawing : public CDrawingTest {
protected:
    QelIconDrawing() : mBitmap(qel_CRect(0, 0, 64, 64), 32), mCanvas(mBitmap), mContext(mCanvas) {}

    qel_CGraphicsPort& Port() { return mBitmap.GetPort(); }

    // Declaration order matters here: members are built top to bottom and destroyed in reverse.
    // The source outlives its installation, and the bitmap outlives the canvas and context built
    // on it.
    qel_qt_CIconSource mSource;
    qel_StInstalled<qel_MIconSource> mInstalled{&mSource};
    qel_COffscreenBitmap mBitmap;
    qel_CDeviceBitmapCanvas mCanvas;
    qel_CGraphicsContext mContext;
};

} // namespace

// The compiled art: the gold ball is drawn at each size class's pixel size, centred on
// its location, and leaves its corners transparent.
TEST_F(QelIconDrawing, CompiledIconsDrawAtTheirSizes)
{
    for (const int32_t sizeClass : {kIconSizeSmall, kIconSizeStandard, kIconSizeLarge}) {
        SCOPED_TRACE(sizeClass);
        Port().EraseAll(StdWhiteColor);
        const qel_CIcon icon(381, sizeClass, false);
        // An assert rather than an expect: without art the measurements below would mean nothing,
        // so the test ends here.
        ASSERT_TRUE(icon.HasIcon());
        const int n = icon.GetPixelSize();
        qel_CIconShape shape(icon, {32, 32}, UndefinedPoint, kShapeAlignCentered, kIconDrawNormal);
        shape.Draw(mContext);
        const qel_SPixelRect ink = InkBounds(Port());
        // The ball fills about 88% of the icon's side. For n = 16 that is 14.08 pixels, give or
        // take 2.
        EXPECT_NEAR(ink.right - ink.left, n * 0.88, 2.0);
        EXPECT_NEAR(ink.bottom - ink.top, n * 0.88, 2.0);
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 32, 1.0);
        EXPECT_EQ(Port().GetPixel(32 - n / 2, 32 - n / 2), StdWhiteColor);
        const qel_CColor middle = Port().GetPixel(32, 32);
        EXPECT_GT(middle.GetRed8(), 150);
        EXPECT_LT(middle.GetBlue8(), 100) << "gold";
        EXPECT_TRUE(shape.HitTest(mContext, {32, 32}, 0));
        EXPECT_FALSE(shape.HitTest(mContext, {32.0 - n / 2, 32.0 - n / 2}, 0)) << "a transparent corner";
    }
    EXPECT_EQ(mSource.LoadIcon(999), nullptr);
    EXPECT_NE(mSource.LoadIcon(1793), nullptr);
    EXPECT_NE(mSource.LoadIcon(1794), nullptr);
    // The summary table's drop arrows.
    EXPECT_NE(mSource.LoadIcon(376), nullptr);
    EXPECT_NE(mSource.LoadIcon(377), nullptr);
}

// An art image is scaled to any rectangle, smoothly.
TEST_F(QelIconDrawing, ArtScalesToTheRectangle)
{
    const qel_CIcon icon(381, kIconSizeStandard, false);
    // The explicit 40 by 20 size replaces the icon's own, so width and height scale separately:
    // about 35.2 by 17.6 pixels of ink.
    qel_CIconShape shape(icon, {2, 2}, qel_CPoint(40, 20), kShapeAlignTopLeft, kIconDrawNormal);
    shape.Draw(mContext);
    const qel_SPixelRect ink = InkBounds(Port());
    EXPECT_NEAR(ink.right - ink.left, 40 * 0.88, 2.0);
    EXPECT_NEAR(ink.bottom - ink.top, 20 * 0.88, 2.0);
}

// Each draw mode paints the art's opaque half, changed by the mode; mode 0 paints nothing.
TEST_F(QelIconDrawing, DrawModesChangeThePaintedArt)
{
    const qel_CIcon icon = qel_CIcon::FromPlatformIcon(std::make_shared<CHalfIcon>(0xFF0000), 7, kIconSizeSmall);
    struct SRow {
        const char* name;
        int32_t mode;
        qel_CColor expected;
    };
    const SRow rows[] = {
        {"none", kIconDrawNone, StdWhiteColor},
        {"normal", kIconDrawNormal, qel_CColor::From8Bit(255, 0, 0)},
        {"open", kIconDrawOpen, qel_CColor::From8Bit(70, 70, 70)},
        {"selected", kIconDrawSelected, qel_CColor::From8Bit(170, 0, 0)},
        {"disabled: half over white", kIconDrawDisabled, qel_CColor::From8Bit(255, 128, 128)},
        {"off-line: grey, half over white", kIconDrawOffline, qel_CColor::From8Bit(210, 210, 210)},
        {"unknown mode draws normally", 9, qel_CColor::From8Bit(255, 0, 0)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The half-strength modes blend with what lies beneath, and mode 0 leaves it untouched, so
        // a previous row's paint would spoil the result.
        Port().EraseAll(StdWhiteColor);
        qel_CIconShape::DrawIcon(mContext, icon, {10, 10}, kShapeAlignTopLeft, row.mode, UndefinedPoint);
        EXPECT_EQ(Port().GetPixel(10, 10), row.expected);
        // The 16-pixel icon starts at (10, 10) and only its left 8 columns are opaque. Paint
        // therefore covers x 10 to 17 and y 10 to 25, and (17, 25) is its last pixel.
        EXPECT_EQ(Port().GetPixel(17, 25), row.expected);
        EXPECT_EQ(Port().GetPixel(18, 10), StdWhiteColor) << "the transparent half";
        EXPECT_EQ(Port().GetPixel(10, 26), StdWhiteColor);
    }
}

TEST_F(QelIconDrawing, DrawingKeepsToTheClipAndTheMapping)
{
    const qel_CIcon icon = qel_CIcon::FromPlatformIcon(std::make_shared<CHalfIcon>(0xFF0000), 7, kIconSizeSmall);
    {
        qel_CClipSaver clip(mCanvas);
        // The opaque half would span x 8 to 16; the clip cuts it at 12. The enclosing block ends
        // the clip before the scaled drawing, which must reach x 20.
        mCanvas.IntersectClipRect(qel_CRect(0, 0, 12, 64));
        qel_CIconShape::DrawIcon(mContext, icon, {8, 0}, kShapeAlignTopLeft, kIconDrawNormal, UndefinedPoint);
    }
    EXPECT_EQ(InkBounds(Port()), PixelRect(8, 0, 12, 16));

    Port().EraseAll(StdWhiteColor);
    qel_CCoordMapping mapping;
    mapping.xScale = 2.0;
    mapping.yScale = 2.0;
    mapping.SetOrigin(4, 0);
    mCanvas.SetMapping(mapping);
    qel_CGraphicsContext scaled(mCanvas);
    qel_CIconShape shape(icon, {0, 0}, UndefinedPoint, kShapeAlignTopLeft, kIconDrawNormal);
    shape.Draw(scaled);
    // Device x is 2 * x + 4, so the opaque 8 by 16 units land on x 4 to 20 and y 0 to 32. Hit
    // points stay in logical units, which puts the edge at 8, between 7.9 and 8.1.
    EXPECT_EQ(InkBounds(Port()), PixelRect(4, 0, 20, 32));
    EXPECT_TRUE(shape.HitTest(scaled, {7.9, 15}, 0));
    EXPECT_FALSE(shape.HitTest(scaled, {8.1, 15}, 0));
}

// The push button's face: the compiled icon art with caps of 4 pixels and black as the
// transparent colour, drawn across a wide button.
TEST_F(QelIconDrawing, IconImageMakesATripleImageButtonFace)
{
    qel_COffscreenBitmap button(qel_CRect(0, 0, 100, 24), 32);
    qel_CDeviceBitmapCanvas canvas(button);
    qel_CGraphicsContext context(canvas);
    qel_CTripleImageShape face;
    face.SetImage(qel_CRect(0, 0, 100, 24), qel_CIconImageSource(qel_CIcon(1793, kIconSizeStandard, false)), 4, 4,
                  BlackColor);
    face.Draw(context);
    EXPECT_TRUE(face.HasLeftCap() && face.HasRightCap() && face.HasMiddle());
    // The two 4-pixel caps leave 92 pixels for the middle to span. Ink reaching all four sides
    // shows no gap at either end, and (50, 12) samples the middle.
    EXPECT_EQ(InkBounds(button.GetPort()), PixelRect(0, 0, 100, 24));
    const qel_CColor inside = button.GetPort().GetPixel(50, 12);
    EXPECT_GT(inside.GetRed8(), 200) << "the light face";
}
