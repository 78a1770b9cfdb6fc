/*
 * Draws lines, shapes, regions and composite figures through a graphics context onto a small white
 * bitmap and compares the pixels with pictures written as text rows. The context draws on a canvas
 * and the canvas on the bitmap's port, so a test sets mapping or clip higher up and reads the
 * outcome at the port. In the pictures '#' is black, '.' white, 'r' red and 'b' blue. Ink stays
 * until EraseAll, so a test that needs a clean surface for its next picture calls that first.
 */
#include "qel_CClipSaver.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPixelPattern.h"
#include "qel_CRegion.h"
#include "qel_CStdColors.h"
#include "qel_CTextStyle.h"
#include "qel_StandardColors.h"
#include "qel_MemoryDrawingTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A non-finite coordinate, for calls that must then draw or clip nothing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Red foreground on white in copy mode, so a fill with it replaces what lies beneath, as the
// nested clip test needs.
const qel_CPenColors kRedPaint{RedColor, StdWhiteColor, kTransferCopy};

// Only the width differs from a default pen, so style, colour and pattern stay out of the
// comparison.
qel_CPen PenOfWidth(double width)
{
    qel_CPen pen;
    pen.width = width;
    return pen;
}

// A small white bitmap with a canvas and a context on it.
class QelGraphicsContext : public CDrawingTest {
protected:
    void SetUp() override
    {
        // The canvas is built on the bitmap and the context on the canvas, so this order is
        // needed.
        mBitmap = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, 16, 12), 32);
        mCanvas = std::make_unique<qel_CDeviceBitmapCanvas>(*mBitmap);
        mContext = std::make_unique<qel_CGraphicsContext>(*mCanvas);
    }

    qel_CGraphicsPort& Port() { return mBitmap->GetPort(); }
    // Gives one text row per pixel row, each ended by a newline. Right and bottom are exclusive:
    // (0, 0, 12, 5) gives five rows of twelve characters.
    std::string Rows(int left, int top, int right, int bottom) { return Picture(Port(), PixelRect(left, top, right, bottom)); }
    // Fills the port with a few colours so that inverting shows everywhere.
    void PaintBackground()
    {
        // The first component grows by 16 a column and the second by 20 a row, up to 240 and 220.
        // Both fit a byte, and no two pixels share a colour.
        for (int v = 0; v < 12; ++v) {
            for (int h = 0; h < 16; ++h) {
                Port().SetPixel(h, v, qel_CColor::From8Bit(static_cast<uint8_t>(h * 16), static_cast<uint8_t>(v * 20), 77));
            }
        }
    }

    // Declared in the order of dependence: members are destroyed in reverse, so the context goes
    // before the canvas and the canvas before the bitmap.
    std::unique_ptr<qel_COffscreenBitmap> mBitmap;
    std::unique_ptr<qel_CDeviceBitmapCanvas> mCanvas;
    std::unique_ptr<qel_CGraphicsContext> mContext;
};

} // namespace

// Lines: axis-parallel and 45-degree lines stop before their end (like a rectangle's
// edge), other lines reach it; the pen hangs below-right of the path.
TEST_F(QelGraphicsContext, LinesAreEndExclusiveWithThePenBelowRight)
{
    struct SRow {
        const char* name;
        qel_CPoint from;
        qel_CPoint to;
        double width;
        const char* expected; // rows 0 to 4, columns 0 to 11
    };
    const SRow rows[] = {
        {"horizontal covers 0 to 9", {0, 0}, {10, 0}, 1,
         "##########..\n............\n............\n............\n............\n"},
        {"backwards horizontal covers 3 to 10", {10, 1}, {2, 1}, 1,
         "............\n...########.\n............\n............\n............\n"},
        {"vertical, 2-pixel pen hangs right and ends before 5", {1, 0}, {1, 5}, 2,
         ".##.........\n.##.........\n.##.........\n.##.........\n.##.........\n"},
        {"45 degrees stops one short", {0, 0}, {4, 4}, 1,
         "#...........\n.#..........\n..#.........\n...#........\n............\n"},
        {"shallow line reaches its end", {0, 0}, {10, 3}, 1,
         "##..........\n..###.......\n.....####...\n.........##.\n............\n"},
        {"a point is a dot", {5, 2}, {5, 2}, 1,
         "............\n............\n.....#......\n............\n............\n"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts on white, so ink from the line before cannot hide a missing pixel or
        // look like an extra one.
        Port().EraseAll(StdWhiteColor);
        mContext->DrawLine(row.from, row.to, 1, PlainPenColors, PenOfWidth(row.width));
        EXPECT_EQ(Rows(0, 0, 12, 5), row.expected);
    }
}

TEST_F(QelGraphicsContext, LinesAreClippedToThePlaneNotClampedIntoDiagonals)
{
    // Both ends lie past the 16-bit plane of -32768 to 32767. The line must stay at row 10 over
    // the full width; the picture starts at row 9, so it shows in the second text row.
    mContext->DrawLine({-100000, 10}, {100000, 10});
    EXPECT_EQ(Rows(0, 9, 16, 12), "................\n################\n................\n");
    Port().EraseAll(StdWhiteColor);
    // Two points that leave no ink: one beyond the plane, and one on the bitmap whose third
    // argument is 0, where 1 gives a dot in the test above.
    mContext->DrawLine({40000, 3}, {40000, 3});
    mContext->DrawLine({3, 3}, {3, 3}, 0);
    EXPECT_EQ(InkBounds(Port()), qel_SPixelRect{});
}

TEST(QelClipSegment, ClipsToTheClosedRectangle)
{
    struct SRow {
        const char* name;
        qel_CPoint p0, p1;
        bool visible;
        qel_CPoint e0, e1;
    };
    // This rectangle is closed, unlike the half-open ones used for fills: a segment running along
    // x = 10 counts as inside.
    const qel_CRect r(0, 0, 10, 10);
    const SRow rows[] = {
        {"inside", {1, 1}, {5, 5}, true, {1, 1}, {5, 5}},
        {"crossing both sides", {-10, 5}, {20, 5}, true, {0, 5}, {10, 5}},
        {"diagonal cut at both ends", {-5, -5}, {15, 15}, true, {0, 0}, {10, 10}},
        {"on the edge is inside", {10, 0}, {10, 10}, true, {10, 0}, {10, 10}},
        {"parallel outside", {-1, 0}, {-1, 10}, false, {}, {}},
        {"outside entirely", {11, 11}, {20, 30}, false, {}, {}},
        {"point inside", {3, 3}, {3, 3}, true, {3, 3}, {3, 3}},
        {"point outside", {30, 3}, {30, 3}, false, {}, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Copies are needed because ClipSegment moves its arguments to the cut ends, for example
        // (-10, 5) and (20, 5) to (0, 5) and (10, 5).
        qel_CPoint a = row.p0;
        qel_CPoint b = row.p1;
        ASSERT_EQ(ClipSegment(a, b, r), row.visible);
        // The end points are compared only for a visible segment; the table holds mere
        // placeholders for the others.
        if (row.visible) {
            EXPECT_DOUBLE_EQ(a.x, row.e0.x);
            EXPECT_DOUBLE_EQ(a.y, row.e0.y);
            EXPECT_DOUBLE_EQ(b.x, row.e1.x);
            EXPECT_DOUBLE_EQ(b.y, row.e1.y);
        }
    }
}

// Rectangles are half-open and frames lie inside them; fill-and-frame fills in the pen
// colours' foreground and outlines in the pen's colour, except rounded rectangles.
TEST_F(QelGraphicsContext, RectanglesFramesAndFillAndFrame)
{
    // The fill covers columns 1 to 6 and rows 1 to 4. The 2-pixel frame grows inwards from its
    // rectangle, columns 8 to 13 and rows 0 to 5, which leaves a 2 x 2 hole in the middle.
    mContext->DrawRect(qel_CRect(1, 1, 7, 5), kDrawFill);
    mContext->DrawRect(qel_CRect(8, 0, 14, 6), kDrawFrame, PlainPenColors, PenOfWidth(2));
    EXPECT_EQ(Rows(0, 0, 16, 7),
              "........######..\n"
              ".######.######..\n"
              ".######.##..##..\n"
              ".######.##..##..\n"
              ".######.######..\n"
              "........######..\n"
              "................\n");

    // One red pen gives three results below: a red outline round a black interior for
    // fill-and-frame, a black outline for the frame alone, and solid black for the rounded
    // rectangle. The latter's corner size of (0, 0) keeps its corners square, so only the colours
    // differ from the first.
    qel_CPen red;
    red.colour = RedColor;
    Port().EraseAll(StdWhiteColor);
    mContext->DrawRect(qel_CRect(0, 0, 5, 4), kDrawFrameAndFill, PlainPenColors, red);
    mContext->DrawRect(qel_CRect(6, 0, 10, 4), kDrawFrame, PlainPenColors, red);
    mContext->DrawRoundRect(qel_CPoint(0, 0), qel_CRect(11, 0, 15, 4), kDrawFrameAndFill, PlainPenColors, red);
    EXPECT_EQ(Rows(0, 0, 16, 4),
              "rrrrr.####.####.\n"
              "r###r.#..#.####.\n"
              "r###r.#..#.####.\n"
              "rrrrr.####.####.\n");
}

TEST_F(QelGraphicsContext, CentredSymbolsHaveWholePixelSizes)
{
    struct SRow {
        const char* name;
        qel_CPoint centre;
        double size;
        qel_SPixelRect expected;
    };
    // Half the whole size, rounded down, lies before the centre's pixel. About pixel 10, size 5
    // starts at 10 - 2 = 8 and ends at 13, and size 4 runs from 8 to 12. Size 2.6 becomes 3 and
    // runs from 5 - 1 = 4 to 7.
    const SRow rows[] = {
        {"odd size about its pixel", {10.4, 10.4}, 5, PixelRect(8, 8, 13, 13)},
        {"even size", {10.4, 10.4}, 4, PixelRect(8, 8, 12, 12)},
        {"fractional size rounds", {5, 5}, 2.6, PixelRect(4, 4, 7, 7)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CRect r = mContext->MapCenteredRect(row.centre, qel_CPoint(row.size, row.size));
        EXPECT_EQ(r.ToMacRect(), row.expected);
    }
    // Size 5 about pixel 3 covers 1 to 5 on both axes; about column 10 it covers 8 to 12.
    mContext->DrawCenteredRect({3, 3}, {5, 5}, kDrawFill);
    mContext->DrawCenteredOval({10, 3}, {5, 5}, kDrawFill);
    EXPECT_EQ(Rows(0, 0, 14, 7),
              "..............\n"
              ".#####...###..\n"
              ".#####..#####.\n"
              ".#####..#####.\n"
              ".#####..#####.\n"
              ".#####...###..\n"
              "..............\n");
    Port().EraseAll(StdWhiteColor);
    // One side that is zero or NaN is enough to suppress the figure, even though the other is a
    // valid 5.
    mContext->DrawCenteredRect({3, 3}, {0, 5}, kDrawFill);
    mContext->DrawCenteredOval({3, 3}, {kNaN, 5}, kDrawFill);
    EXPECT_EQ(InkBounds(Port()), qel_SPixelRect{});
}

TEST_F(QelGraphicsContext, OvalFramesAndPolygonsFillInside)
{
    mContext->DrawOval(qel_CRect(0, 0, 8, 8), kDrawFrame);
    // The slanted edge runs exactly through pixel centres. In row 1, at centre height 1.5, it lies
    // at x = 10.5: pixel 9 is filled, but pixel 10, with its centre on the edge, is not. Row 0
    // stays empty for the same reason.
    const std::vector<qel_CPoint> triangle = {{9, 0}, {15, 6}, {9, 6}};
    mContext->DrawPolygon(triangle, kDrawFill);
    // The triangle covers the pixels whose centres lie inside it.
    EXPECT_EQ(Rows(0, 0, 16, 8),
              "..####..........\n"
              ".#....#..#......\n"
              "#......#.##.....\n"
              "#......#.###....\n"
              "#......#.####...\n"
              "#......#.#####..\n"
              ".#....#.........\n"
              "..####..........\n");
}

// Exclusive-or and the outline style invert: drawing the same thing twice restores
// every pixel, whatever the shape, even where a thick or self-crossing stroke overlaps.
TEST_F(QelGraphicsContext, ExclusiveOrDrawnTwiceLeavesNoTrace)
{
    qel_CPen outline;
    outline.style = kOutlinePenStyle;
    // The two diagonals cross at (7.5, 5.5), and the last point repeats the first to close the
    // path.
    const std::vector<qel_CPoint> star = {{1, 1}, {14, 10}, {14, 1}, {1, 10}, {1, 1}};
    qel_CRegion region = qel_CRegion::FromRect(qel_CRect(2, 2, 9, 9));
    region.Subtract(qel_CRegion::FromRect(qel_CRect(4, 4, 6, 6)));
    // The closures hold the context, pens and shapes by reference, so they can only be called
    // while this test's locals are alive.
    const std::vector<std::pair<const char*, std::function<void()>>> draws = {
        {"outline frame", [&] { mContext->DrawRect(qel_CRect(1, 1, 15, 11), kDrawFrame, PlainPenColors, outline); }},
        {"outline fill", [&] { mContext->DrawOval(qel_CRect(1, 1, 15, 11), kDrawFill, PlainPenColors, outline); }},
        {"xor fill and frame", [&] { mContext->DrawRect(qel_CRect(2, 2, 12, 9), kDrawFrameAndFill, XorPenColors); }},
        {"thick xor line", [&] { mContext->DrawLine({0, 0}, {15, 7}, 1, XorPenColors, PenOfWidth(3)); }},
        {"self-crossing polygon frame", [&] { mContext->DrawPolygon(star, kDrawFrame, XorPenColors, PenOfWidth(2)); }},
        {"region with a hole", [&] { mContext->DrawRegion(region, kDrawFrameAndFill, XorPenColors); }},
    };
    qel_COffscreenBitmap before(qel_CRect(0, 0, 16, 12), 32);
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        PaintBackground();
        // The snapshot must come after the background is painted and before the first draw, as
        // both comparisons below use it.
        before.GetPort().CopyBits(Port(), Port().GetBounds(), before.GetPort().GetBounds(), 0);
        draw();
        // Without this check a draw that did nothing would pass the comparison after the second
        // draw.
        EXPECT_FALSE(SamePixels(Port(), before.GetPort()));
        draw();
        EXPECT_TRUE(SamePixels(Port(), before.GetPort()));
    }
}

// Fills without a pixel pattern take system pattern (index mod 8) + 1; in copy mode its
// 0 bits paint the background, in or-mode they leave the pixel.
TEST_F(QelGraphicsContext, FillPatternsPaintForegroundAndBackground)
{
    qel_CPen grey;
    // 10 mod 8 is 2, and adding 1 gives 3.
    grey.patternIndex = 10; // entry 3, the checkerboard
    const qel_CPenColors blackOnRed{BlackColor, RedColor, kTransferCopy};
    mContext->DrawRect(qel_CRect(0, 0, 6, 3), kDrawFill, blackOnRed, grey);
    const qel_CPenColors orMode{BlackColor, RedColor, kTransferOr};
    mContext->DrawRect(qel_CRect(8, 0, 14, 3), kDrawFill, orMode, grey);
    qel_CPen lines;
    // 6 mod 8 is 6, so this takes entry 7. In a fill of rows 4 to 11 it inks rows 4 and 8.
    lines.patternIndex = 6; // horizontal lines every fourth row
    mContext->DrawRect(qel_CRect(0, 4, 4, 12), kDrawFill, PlainPenColors, lines);
    EXPECT_EQ(Rows(0, 0, 14, 3),
              "#r#r#r..#.#.#.\n"
              "r#r#r#...#.#.#\n"
              "#r#r#r..#.#.#.\n");
    EXPECT_EQ(Rows(0, 4, 4, 12), "####\n....\n....\n....\n####\n....\n....\n....\n");
}

// A pixel pattern is aligned to the pen's pattern origin; the fill lands where it would
// without a pattern, and the port origin, clip and context mapping come back.
TEST_F(QelGraphicsContext, PixelPatternAlignsToThePenOriginAndRestoresTheState)
{
    const qel_CPixelPattern stripes(2, 1, {RedColor, BlueColor});
    qel_CPen pen;
    // The pen holds only a pointer, so the pattern must outlive every draw that uses this pen.
    pen.pixelPattern = &stripes;
    // With the origin at column 1, the fill's first column is (2 - 1) mod 2 = 1 step into the
    // pattern, so blue comes first. With the origin at 0, as in the second fill, column 2 is at
    // step 0 and red comes first.
    pen.patternOrigin = qel_CPoint(1, 0);
    // Taken before any drawing, to be compared with what the port and the context hold afterwards.
    const qel_CRegion clip = Port().GetClip();
    const qel_CCoordMapping mapping = mContext->GetMapping();
    mContext->DrawRect(qel_CRect(2, 1, 8, 3), kDrawFill, PlainPenColors, pen);
    pen.patternOrigin = qel_CPoint(0, 0);
    mContext->DrawRect(qel_CRect(2, 4, 8, 5), kDrawFill, PlainPenColors, pen);
    EXPECT_EQ(Rows(0, 0, 10, 6),
              "..........\n"
              "..brbrbr..\n"
              "..brbrbr..\n"
              "..........\n"
              "..rbrbrb..\n"
              "..........\n");
    EXPECT_EQ(Port().GetOrigin(), (qel_SPixelPoint{0, 0}));
    EXPECT_TRUE(Port().GetClip().Equals(clip));
    EXPECT_TRUE(mContext->GetMapping().Equals(mapping));
}

TEST_F(QelGraphicsContext, StateSaverRestoresThePortState)
{
    // A reference to the port's live state: the assignments set it directly, and the comparison at
    // the end reads it after both draws. The blue, the width and the text size differ from what
    // the draws ask for, so a value left behind by them would show.
    qel_SPortState& state = Port().GetState();
    state.foreColor = BlueColor;
    state.pen.width = 3;
    state.text.size = 20;
    state.text.mode = 2;
    const qel_SPortState before = state;
    qel_CPen red;
    red.colour = RedColor;
    mContext->DrawRect(qel_CRect(0, 0, 4, 4), kDrawFrameAndFill, kRedPaint, red);
    mContext->DrawString("x", {5, 0}, qel_CTextStyle("Arial", kFaceBold, 11), qel_CTextAlignment(), 1, kRedPaint);
    EXPECT_EQ(state, before);
}

// Nested clip savers (intersect, then exclude) narrow the drawing and each restores the
// clip it found; a saver with a non-finite rectangle does nothing at all.
TEST_F(QelGraphicsContext, NestedClipsRestoreTheOuterClip)
{
    const qel_CRegion original = Port().GetClip();
    {
        // The last argument selects the operation: 0 keeps what lies in the rectangle, 1 cuts the
        // rectangle out.
        const qel_CClipSaver outer(*mCanvas, qel_CRect(2, 1, 12, 9), 0);
        {
            const qel_CClipSaver inner(*mCanvas, qel_CRect(4, 3, 8, 6), 1);
            {
                const qel_CClipSaver ignored(*mCanvas, qel_CRect(0, 0, kNaN, 3), 0);
                EXPECT_FALSE(ignored.IsActive());
                mContext->DrawRect(qel_CRect(0, 0, 16, 12), kDrawFill);
            }
            // Checked once the ignored saver has gone, to show that its end did not bring back a
            // wider clip.
            EXPECT_FALSE(Port().GetClip().Equals(original));
        }
        // The inner saver has ended here, so the red fill also reaches the former hole at columns
        // 4 to 7, rows 3 to 5.
        mContext->DrawRect(qel_CRect(0, 0, 16, 12), kDrawFill, kRedPaint);
        EXPECT_TRUE(Port().GetClip().Equals(qel_CRegion::FromRect(qel_CRect(2, 1, 12, 9))));
    }
    EXPECT_TRUE(Port().GetClip().Equals(original));
    EXPECT_EQ(Rows(0, 0, 14, 10),
              "..............\n"
              "..rrrrrrrrrr..\n"
              "..rrrrrrrrrr..\n"
              "..rrrrrrrrrr..\n"
              "..rrrrrrrrrr..\n"
              "..rrrrrrrrrr..\n"
              "..rrrrrrrrrr..\n"
              "..rrrrrrrrrr..\n"
              "..rrrrrrrrrr..\n"
              "..............\n");
    // The red pass covers the black one; the hole the exclusion made shows the white
    // left of the red pass only where neither drew, so check the black pass alone.
    Port().EraseAll(StdWhiteColor);
    {
        // Savers in one scope are destroyed in reverse order, inner before outer. That order
        // matters, since each puts back the clip it found when it was made.
        const qel_CClipSaver outer(*mCanvas, qel_CRect(2, 1, 12, 9), 0);
        const qel_CClipSaver inner(*mCanvas, qel_CRect(4, 3, 8, 6), 1);
        mContext->DrawRect(qel_CRect(0, 0, 16, 12), kDrawFill);
    }
    EXPECT_EQ(Rows(0, 2, 14, 7),
              "..##########..\n"
              "..##....####..\n"
              "..##....####..\n"
              "..##....####..\n"
              "..##########..\n");
}

TEST_F(QelGraphicsContext, ClipRectanglesBeyondThePlane)
{
    // Edges past the plane are brought to its limits, so -1e9 becomes -32768 and 1e9 becomes
    // 32767, while 3 and 5 stay as they are.
    mCanvas->IntersectClipRect(qel_CRect(-1e9, 3, 1e9, 5));
    EXPECT_TRUE(Port().GetClip().Equals(qel_CRegion::FromRect(qel_CRect(-32768, 3, 32767, 5))));
    // Both 40000 and 50000 lie past 32767, so nothing is left of the clip, and even a fill of the
    // whole bitmap leaves no ink.
    mCanvas->IntersectClipRect(qel_CRect(40000, 0, 50000, 10));
    EXPECT_TRUE(Port().GetClip().IsEmpty());
    mContext->DrawRect(qel_CRect(0, 0, 16, 12), kDrawFill);
    EXPECT_EQ(InkBounds(Port()), qel_SPixelRect{});
    // Intersecting can only narrow the clip, so an empty one has to be cleared before drawing can
    // show again.
    mCanvas->ClearClip();
    EXPECT_TRUE(mContext->GetClipRect().Equals(qel_CCanvas::GetMaxBounds()));
}

TEST_F(QelGraphicsContext, ScaledContextsMapClipsAndMeasureInDrawingUnits)
{
    // A port coordinate is the drawing unit times the scale plus the origin: left 0 becomes 1,
    // right 3 becomes 7, and bottom 2 becomes 4, as y has no origin here.
    qel_CCoordMapping zoom;
    zoom.xScale = 2;
    zoom.yScale = 2;
    zoom.xOrigin = 1;
    mContext->GetMapping() = zoom;
    mContext->IntersectClipRect(qel_CRect(0, 0, 3, 2));
    EXPECT_TRUE(Port().GetClip().Equals(qel_CRegion::FromRect(qel_CRect(1, 0, 7, 4))));
    const qel_CRect drawable = mContext->GetDrawableRect();
    // The way back subtracts the origin first and then divides by the scale: the plane's left edge
    // becomes -16384.5 and its bottom 16383.5.
    EXPECT_DOUBLE_EQ(drawable.left, (-32768.0 - 1) / 2);
    EXPECT_DOUBLE_EQ(drawable.bottom, 32767.0 / 2);
}

TEST_F(QelGraphicsContext, RegionsMoveWithTheContextButAreNotScaled)
{
    qel_CRegion ell = qel_CRegion::FromRect(qel_CRect(0, 0, 2, 3));
    ell.Unite(qel_CRegion::FromRect(qel_CRect(0, 2, 4, 3)));
    // The origin (5, 1) takes the region's column 0 to column 5 and its long row 2 to row 3. That
    // row stays 4 pixels wide; the x scale of 3 set next would make it 12.
    qel_CGraphicsContext moved(*mCanvas, qel_CPoint(5, 1));
    moved.GetMapping().xScale = 3;
    moved.DrawRegion(ell, kDrawFill);
    EXPECT_EQ(Rows(4, 0, 11, 5), ".......\n.##....\n.##....\n.####..\n.......\n");
    // The caller's region must keep its own place, although it was drawn moved.
    EXPECT_TRUE(ell.GetBounds().Equals(qel_CRect(0, 0, 4, 3)));
}

TEST_F(QelGraphicsContext, CompositeFigures)
{
    // Separator: dark edges at rows 0 and 3, the light line at row 1, the face between.
    qel_COffscreenBitmap wide(qel_CRect(0, 0, 100, 4), 32);
    qel_CDeviceBitmapCanvas canvas(wide);
    qel_CGraphicsContext context(canvas);
    context.DrawSeparator(qel_CRect(0, 0, 100, 4));
    const qel_CStdColors& scheme = GetColorScheme();
    // The first, a middle and the last column show that the lines run the full width.
    for (int h : {0, 50, 99}) {
        EXPECT_EQ(wide.GetPort().GetPixel(h, 0), scheme.GetEntry(11));
        EXPECT_EQ(wide.GetPort().GetPixel(h, 1), scheme.GetEntry(12));
        EXPECT_EQ(wide.GetPort().GetPixel(h, 2), scheme.GetEntry(9));
        EXPECT_EQ(wide.GetPort().GetPixel(h, 3), scheme.GetEntry(11));
    }

    // Equal rectangles leave no ring between them, so nothing is filled.
    mContext->FillFrameBetween(qel_CRect(1, 1, 9, 9), qel_CRect(1, 1, 9, 9));
    EXPECT_EQ(InkBounds(Port()), qel_SPixelRect{});
    mContext->FillFrameBetween(qel_CRect(0, 0, 6, 5), qel_CRect(1, 2, 4, 4));
    // Only the second of the four numbers is not 0, and the bevel comes out as a single band, rows
    // 1 and 2 at columns 8 to 13.
    mContext->DrawBevel(qel_CRect(7, 0, 14, 5), {0, 2, 0, 0}, {PlainPenColors, PlainPenColors, PlainPenColors, PlainPenColors});
    EXPECT_EQ(Rows(0, 0, 14, 5),
              "######........\n"
              "######..######\n"
              "#...##..######\n"
              "#...##........\n"
              "######........\n");

    Port().EraseAll(StdWhiteColor);
    // A width of 7 gives rows of 7, 5, 3 and 1 pixels, as each row loses one pixel at either side.
    mContext->DrawDownTriangle(1, 1, 7);
    // Bits 1 and 4 together give the top and bottom edges. The bottom one is drawn at row 5, the
    // rectangle's bottom coordinate, so just below the rows that a fill would cover.
    mContext->DrawRectEdges(qel_CRect(9, 1, 14, 5), 1 | 4);
    EXPECT_EQ(Rows(0, 0, 16, 6),
              "................\n"
              ".#######.#####..\n"
              "..#####.........\n"
              "...###..........\n"
              "....#...........\n"
              ".........#####..\n");
}

TEST_F(QelGraphicsContext, DeviceBitmapCanvasKindsFollowTheirReference)
{
    EXPECT_TRUE(mCanvas->IsOffscreen());
    EXPECT_FALSE(mCanvas->IsWindow());
    EXPECT_FALSE(mCanvas->IsPrinting());
    EXPECT_TRUE(mCanvas->GetSize().x == 16 && mCanvas->GetSize().y == 12);
    CMemoryDrawingPort page(20, 30);
    const qel_CPrintCanvas printer(page);
    EXPECT_TRUE(printer.IsPrinting());
    EXPECT_EQ(printer.GetSize().y, 30);
    // The optional second canvas decides the kind: with a printer as reference, this canvas
    // reports printing although its pixels are in a bitmap.
    const qel_CDeviceBitmapCanvas forPrinting(*mBitmap, &printer);
    EXPECT_TRUE(forPrinting.IsPrinting());
    EXPECT_FALSE(forPrinting.IsPicture());
    const qel_CGraphicsContext context(const_cast<qel_CDeviceBitmapCanvas&>(forPrinting));
    EXPECT_TRUE(context.IsPictureOrPrinting());
}

// Shapes of several sizes in turn (the port keeps the row insets of recent shapes) come
// out as each does on a port of its own.
TEST_F(QelGraphicsContext, ShapesOfChangingSizesDrawAsOnAFreshPort)
{
    // The first rectangle comes back as the fourth, so a shape is also drawn again after other
    // sizes came between.
    const qel_CRect rects[] = {{0, 0, 7, 5}, {1, 1, 12, 10}, {2, 0, 9, 11}, {0, 0, 7, 5}, {3, 2, 15, 12}};
    for (const qel_CRect& rect : rects) {
        SCOPED_TRACE(rect.right);
        Port().EraseAll(StdWhiteColor);
        mContext->DrawRoundRect({4, 6}, rect, kDrawFrame, PlainPenColors, PenOfWidth(2));
        mContext->DrawOval(rect, kDrawFrameAndFill, kRedPaint, PenOfWidth(2));
        // Made anew for each rectangle, so nothing kept from an earlier shape can reach the
        // expected picture.
        qel_COffscreenBitmap fresh(qel_CRect(0, 0, 16, 12), 32);
        {
            qel_CDeviceBitmapCanvas canvas(fresh);
            qel_CGraphicsContext context(canvas);
            context.DrawRoundRect({4, 6}, rect, kDrawFrame, PlainPenColors, PenOfWidth(2));
            context.DrawOval(rect, kDrawFrameAndFill, kRedPaint, PenOfWidth(2));
        }
        // Two blank surfaces would also compare equal, so the expected picture must first be shown
        // to hold ink.
        EXPECT_NE(InkBounds(fresh.GetPort()), qel_SPixelRect{});
        EXPECT_TRUE(SamePixels(Port(), fresh.GetPort()));
    }
}
