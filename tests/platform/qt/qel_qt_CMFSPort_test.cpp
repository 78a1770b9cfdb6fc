/*
 * Draws typeset mathematics through the Qt port and judges the result by node metrics, measured
 * widths and dark pixels. The fixture owns a white 300 by 120 image; a port made in a test draws
 * into it, and an environment tells the expression which port, font size and origin to use. The
 * last test goes by another route: a shape draws through a graphics context and canvas into an
 * offscreen bitmap, whose own port then reads the pixels back.
 */
#include "qel_qt_CMFSPort.h"

#include "qel_CMFSExpression.h"
#include "qel_qt_DrawingTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Counts pixels with a grey below 128, so pale antialiased edges are left out. QRect's bottom()
// and right() lie inside the area, hence the <= in both loops: QRect(0, 0, 300, 5) covers rows 0
// to 4.
int Ink(const QImage& image, const QRect& area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

class QelQtMFSPort : public CDrawingTest {
protected:
    QelQtMFSPort() : image(300, 120, QImage::Format_RGB32) { image.fill(Qt::white); }
    // The environment keeps only the port's address, so the port must outlive it.
    qel_SMFSEnvironment Environment(qel_MMFSPort& port)
    {
        qel_SMFSEnvironment environment;
        environment.port = &port;
        environment.style[qel_SMFSStyle::kFont] = 0;
        environment.style[qel_SMFSStyle::kSize] = 20;
        environment.originH = 10;
        environment.originV = 60;
        return environment;
    }
    QImage image;
};

TEST_F(QelQtMFSPort, DrawsMathWithRealFonts)
{
    qel_CMFSExpression squared;
    ASSERT_EQ(squared.SetEncodedText("<H<+<T1xx><T1x2>><T1x+></<T1x1><T1x2>><(</<T1xa><T1xb>>>>", nullptr), 0);
    {
        qel_qt_CMFSPort port(image);
        const qel_SMFSEnvironment environment = Environment(port);
        squared.DrawInEnvironment(environment);
        // The first child of the root is the power; its own first child is the base and the next
        // one the script.
        const qel_SMFSNode* power = squared.GetRoot()->firstChild;
        // The script is drawn smaller and higher than the base.
        EXPECT_LT(power->firstChild->next->ascent, power->firstChild->ascent);
        // Vertical offsets grow downwards, so a negative one raises the script.
        EXPECT_LT(power->firstChild->next->v, 0);
        // Brackets around a fraction stretch: taller than the font.
        const qel_SMFSNode* parens = LastChild(squared.GetRoot());
        EXPECT_EQ(parens->drawMode, 2);
        int32_t ascent = 0;
        int32_t descent = 0;
        port.GetFontInfo(ascent, descent);
        EXPECT_GT(parens->ascent + parens->descent, ascent + descent);
    }
    EXPECT_GT(Ink(image, QRect(10, 20, 280, 80)), 50);
    // Rows 0 to 4 lie far above the origin at 60 and must stay blank.
    EXPECT_EQ(Ink(image, QRect(0, 0, 300, 5)), 0);
}

// Drawing inverts what is there: white 255 becomes 0, and the same line again restores 255 without
// a saved background.
TEST_F(QelQtMFSPort, TheCaretVanishesWhenDrawnTwice)
{
    qel_qt_CMFSPort port(image);
    port.XorLine(qel_SMFSPoint{20, 10}, qel_SMFSPoint{20, 40});
    EXPECT_EQ(qGray(image.pixel(20, 25)), 0);
    port.XorLine(qel_SMFSPoint{20, 10}, qel_SMFSPoint{20, 40});
    EXPECT_EQ(qGray(image.pixel(20, 25)), 255);
}

TEST_F(QelQtMFSPort, MeasuresSymbolsThroughTheUnicodeMapping)
{
    qel_qt_CMFSPort port(image);
    qel_SMFSPortStyle style;
    style.size = 20;
    port.SetStyle(style);
    EXPECT_EQ(port.SymbolWidth(0x61, 15), port.TextWidth("\xCE\xB1")); // alpha
    EXPECT_EQ(port.SymbolWidth(256, 15), 15);
    EXPECT_EQ(port.SymbolWidth(257, 16), 14);
    bool trailing = false;
    const int32_t w = port.TextWidth("ab");
    // One pixel past the width of "ab" falls in the "c", at index 2; a position left of the text
    // gives 0.
    EXPECT_EQ(port.PixelToChar("abc", w + 1, trailing), 2u);
    EXPECT_EQ(port.PixelToChar("abc", -5, trailing), 0u);
}

} // namespace

#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_CMFSExpressionShape.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CStdFonts.h"

namespace {

TEST_F(QelQtMFSPort, AShapeDrawsItsExpressionAtItsAnchor)
{
    // The drawing platform of the fixture has installed Qt's port factory.
    {
        qel_COffscreenBitmap store(qel_CRect(0, 0, 200, 100), 32);
        // White everywhere first, so that a dark pixel can only be ink.
        store.GetPort().EraseAll(qel_CColor(0xFFFF, 0xFFFF, 0xFFFF));
        qel_CDeviceBitmapCanvas canvas(store);
        qel_CGraphicsContext context(canvas);
        qel_CMFSExpression text;
        text.SetPlainText("Mean");
        const qel_CTextStyle& font = GetDefaultTextFont();
        // Anchored by its bottom-right corner at (150, 80): everything drawn lies above-left.
        qel_CMFSExpressionShape shape(text, qel_CPoint(150, 80), font, 0x22);
        const qel_CRect bounds = shape.GetBoundsIn(context);
        EXPECT_NEAR(bounds.right, 150, 0.5);
        EXPECT_NEAR(bounds.bottom, 80, 0.5);
        EXPECT_GT(bounds.right - bounds.left, 10);
        shape.Draw(context);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const bool dark = store.GetPort().GetPixel(x, y).red < 0x8000;
                // The limits 151 and 81 allow one pixel beyond the anchor at (150, 80) for
                // rounding; ink further right or down counts as outside.
                if (dark && x < 151 && y < 81)
                    ++inside;
                else if (dark)
                    ++outside;
            }
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
    }
}

} // namespace
