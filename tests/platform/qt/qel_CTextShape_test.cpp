/*
 * Checks where single-line text labels and wrapping text boxes place their bounds, how they
 * measure, what they draw and which points hit them. A fixture draws into a small offscreen bitmap
 * through a canvas and a graphics context, and the tests compare the reported rectangles with font
 * measurements or with the ink found in the bitmap's pixels. Bounds come in two forms, one without
 * a context and one measured in a given context, which agree while the mapping is unscaled. The
 * drawing tests share one bitmap that is not cleared between draws, so the draw expected to leave
 * nothing has to come first.
 */
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CGraphicsContext.h"
#include "qel_CTextShape.h"
#include "qel_StandardColors.h"
#include "qel_qt_DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const qel_CTextStyle kArial11("Arial", 0, 11);
const qel_CTextStyle kCourier14("Courier New", 0, 14);

class QelTextShape : public CDrawingTest {
protected:
    QelTextShape() : mBitmap(qel_CRect(0, 0, 120, 40), 32), mCanvas(mBitmap), mContext(mCanvas) {}

    qel_CTextShape Label(const char* text, const qel_CPoint& at, int32_t horizontal, int32_t vertical,
                         int32_t flags = 1) const
    {
        return qel_CTextShape(text, at, kArial11, qel_CTextAlignment(horizontal, vertical), flags, PlainPenColors,
                              StandardPen);
    }

    // Declaration order matters: the canvas is built on the bitmap and the context on the canvas,
    // and members are constructed in this order and destroyed in reverse.
    qel_COffscreenBitmap mBitmap;
    qel_CDeviceBitmapCanvas mCanvas;
    qel_CGraphicsContext mContext;
};

double StyleAscent(qel_CGraphicsContext& context, const qel_CTextStyle& style)
{
    // The saver must still be alive when the ascent is read, because the metrics come from the
    // font the port holds at that moment.
    const qel_CDrawingStateSaver saver(context, style);
    return context.GetPort()->GetFontMetrics().GetAscent();
}

} // namespace

// Bounds are the measured extent placed at the location by the alignment, whatever the
// flags; the extent is the bundled font's measure of the text.
TEST_F(QelTextShape, BoundsPlaceTheMeasuredExtentByTheAlignment)
{
    const qel_CPoint extent = qel_CGraphicsContext::MeasureStringOffscreen("Mean = 4.5", kArial11);
    // With a zero width the left, right and centre rows would expect the same edges and could not
    // tell the alignments apart.
    ASSERT_GT(extent.x, 40);
    const double ascent = StyleAscent(mContext, kArial11);
    struct SRow {
        const char* name;
        int32_t horizontal;
        int32_t vertical;
        qel_CRect expected;
    };
    const qel_CPoint at(100, 20);
    // For an extent of 60 by 14 and an ascent of 11, centre bottom gives (70, 6, 130, 20) and left
    // baseline gives (100, 9, 160, 23).
    const SRow rows[] = {
        {"left top", kAlignLeft, kAlignTop, {100, 20, 100 + extent.x, 20 + extent.y}},
        {"right: the right edge on the location", kAlignRight, kAlignTop, {100 - extent.x, 20, 100, 20 + extent.y}},
        {"centre bottom", kAlignCenter, kAlignBottom,
         {100 - extent.x / 2, 20 - extent.y, 100 + extent.x / 2, 20}},
        {"left baseline", kAlignLeft, kAlignBaseline, {100, 20 - ascent, 100 + extent.x, 20 - ascent + extent.y}},
        {"left middle", kAlignLeft, kAlignMiddle, {100, 20 - extent.y / 2, 100 + extent.x, 20 + extent.y / 2}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (const int32_t flags : {0, 1}) {
            const qel_CTextShape shape = Label("Mean = 4.5", at, row.horizontal, row.vertical, flags);
            const qel_CRect bounds = shape.GetBounds();
            EXPECT_DOUBLE_EQ(bounds.left, row.expected.left);
            EXPECT_DOUBLE_EQ(bounds.top, row.expected.top);
            EXPECT_DOUBLE_EQ(bounds.right, row.expected.right);
            EXPECT_DOUBLE_EQ(bounds.bottom, row.expected.bottom);
            EXPECT_TRUE(bounds.Equals(shape.GetBoundsIn(mContext)));
        }
    }
    EXPECT_DOUBLE_EQ(Label("", at, kAlignLeft, kAlignTop).GetExtent().x, 0.0);
}

// A baseline label's bounds use its own font's ascent, not that of the font the port
// holds from the drawing before.
TEST_F(QelTextShape, BaselineBoundsDoNotDependOnThePortsFont)
{
    const qel_CTextShape shape = Label("Count", {10, 30}, kAlignLeft, kAlignBaseline);
    const qel_CRect plain = shape.GetBoundsIn(mContext);
    // Written straight into the port's state with no saver, so the large font is still in place
    // when the bounds are asked for again.
    mCanvas.GetPort()->GetState().text = qel_CDrawingStateSaver::TextStateFor(qel_CTextStyle("Courier New", 0, 30), 1);
    EXPECT_TRUE(shape.GetBoundsIn(mContext).Equals(plain));
    EXPECT_NE(StyleAscent(mContext, kArial11), StyleAscent(mContext, kCourier14));
}

TEST_F(QelTextShape, MeasuresInTheContextsUnits)
{
    const qel_CTextShape shape = Label("Median", {0, 0}, kAlignLeft, kAlignTop);
    const qel_CPoint plain = shape.GetExtentIn(mContext);
    qel_CCoordMapping doubled;
    doubled.xScale = 2.0;
    doubled.yScale = 2.0;
    mCanvas.SetMapping(doubled);
    // Built after the mapping is set, so the scaled measurements are taken through a context that
    // starts out with it.
    qel_CGraphicsContext scaled(mCanvas);
    EXPECT_DOUBLE_EQ(shape.GetExtentIn(scaled).x, plain.x / 2);
    // The label sits at 0 with top alignment, so its bottom is the height alone: 14 unscaled
    // becomes 7.
    EXPECT_DOUBLE_EQ(shape.GetBoundsIn(scaled).bottom, plain.y / 2);
    EXPECT_DOUBLE_EQ(shape.GetExtent().x, plain.x) << "GetExtent measures unscaled";
}

TEST_F(QelTextShape, DrawsInsideItsBoundsUnlessItsFlagsAreZero)
{
    qel_CTextShape shape = Label("Sum", {0, 0}, kAlignRight, kAlignBaseline, 0);
    // Right and baseline alignment make x = 60 the text's right edge and y = 25 its baseline.
    shape.MoveTo(60, 25);
    shape.Draw(mContext);
    EXPECT_EQ(InkBounds(mBitmap.GetPort()), qel_SPixelRect{});

    shape.SetFlags(1);
    shape.Draw(mContext);
    const qel_SPixelRect ink = InkBounds(mBitmap.GetPort());
    const qel_CRect bounds = shape.GetBoundsIn(mContext);
    EXPECT_GE(ink.left, std::floor(bounds.left) - 1);
    EXPECT_LE(ink.right, 60 + 1);
    EXPECT_GE(ink.top, std::floor(bounds.top));
    EXPECT_LE(ink.bottom, std::ceil(bounds.bottom));
    EXPECT_LE(ink.top, 25 - 5) << "the text stands on the baseline";
    // With a tolerance of 2, a point 1.5 outside the left edge hits and one 2.5 outside misses.
    EXPECT_TRUE(shape.HitTest(mContext, {bounds.left - 1.5, bounds.top}, 2));
    EXPECT_FALSE(shape.HitTest(mContext, {bounds.left - 2.5, bounds.top}, 2));
}

TEST_F(QelTextShape, TextBoxMovesItsRectangleAndIgnoresTheTolerance)
{
    qel_CTextBoxShape box("Two words", qel_CRect(0, 0, 50, 30), kArial11, qel_CTextAlignment(), 1, PlainPenColors,
                          StandardPen);
    box.MoveTo(10, 20);
    EXPECT_TRUE(box.GetBounds().Equals(qel_CRect(10, 20, 60, 50)));
    box.MoveBy(-10, -20);
    EXPECT_TRUE(box.GetBoundsIn(mContext).Equals(qel_CRect(0, 0, 50, 30)));
    // The bottom right corner itself counts as inside, even with no tolerance.
    EXPECT_TRUE(box.HitTest(mContext, {50, 30}, 0));
    EXPECT_FALSE(box.HitTest(mContext, {51, 10}, 100));
}

// The text box wraps at spaces inside its rectangle, and draws nothing with flags 0.
TEST_F(QelTextShape, TextBoxWrapsInsideItsRectangle)
{
    qel_CTextBoxShape box("alpha beta gamma", qel_CRect(5, 2, 45, 38), kArial11, qel_CTextAlignment(), 0,
                          PlainPenColors, StandardPen);
    box.Draw(mContext);
    EXPECT_EQ(InkBounds(mBitmap.GetPort()), qel_SPixelRect{});
    box.SetFlags(1);
    box.Draw(mContext);
    const qel_SPixelRect ink = InkBounds(mBitmap.GetPort());
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 45);
    // Ink taller than 22, twice the font size, is more than one line of 11 point text would cover.
    EXPECT_GT(ink.bottom - ink.top, 2 * 11) << "three words on more than one line";
}
