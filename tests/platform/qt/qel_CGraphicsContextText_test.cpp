/*
 * Draws text into an offscreen bitmap and checks measuring, alignment, exclusive-or drawing,
 * quarter turns, wrapping and fitting by reading the pixels back. The fixture stacks a context on
 * a canvas on a bitmap, rebuilt for every test, so a changed mapping or leftover ink doesn't reach
 * the next one. Tests draw through the context and look at the result through the bitmap's port.
 * Expected places mostly come from MeasureString on the same context, so a measuring error can
 * show up in the drawing tests too.
 */
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CFontFamilyRegistry.h"
#include "qel_CGraphicsContext.h"
#include "qel_CTextStyle.h"
#include "qel_StandardColors.h"
#include "qel_UTextLines.h"
#include "qel_qt_DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const qel_CTextStyle kArial11("Arial", 0, 11);
const qel_CTextStyle kCourier11("Courier New", 0, 11);

class QelGraphicsContextText : public CDrawingTest {
protected:
    // The exclusive-or test repeats 80 and 60 as literals and the quarter-turn test picks an
    // anchor to suit them, so a new size has to be carried over there.
    void SetUp() override { MakeBitmap(80, 60); }

    void MakeBitmap(int width, int height)
    {
        // Torn down from the top: the context was built on the canvas and the canvas on the
        // bitmap. Assigning mBitmap first would destroy the old bitmap while the other two still
        // stood on it.
        mContext.reset();
        mCanvas.reset();
        mBitmap = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, width, height), 32);
        mCanvas = std::make_unique<qel_CDeviceBitmapCanvas>(*mBitmap);
        mContext = std::make_unique<qel_CGraphicsContext>(*mCanvas);
    }

    qel_CGraphicsPort& Port() { return mBitmap->GetPort(); }

    // Declaration order matters: members are destroyed in reverse, so the context goes before the
    // canvas and the canvas before the bitmap.
    std::unique_ptr<qel_COffscreenBitmap> mBitmap;
    std::unique_ptr<qel_CDeviceBitmapCanvas> mCanvas;
    std::unique_ptr<qel_CGraphicsContext> mContext;
};

} // namespace

// The fonts other builds name come out as the bundled families, and these measure with
// the metrics of the fonts they stand in for (Liberation keeps Arial's and Courier New's
// advance widths: "Hello" is 4667/2048 em in Arial, every Courier glyph 1229/2048 em).
TEST_F(QelGraphicsContextText, MeasuresWithTheBundledFonts)
{
    const qel_CFontFamilyRegistry& registry = GetFontFamilyRegistry();
    EXPECT_EQ(registry.GetFontName(registry.FindFont("Arial")), "Liberation Sans");
    EXPECT_EQ(registry.GetFontName(registry.FindFont("Geneva")), "DejaVu Sans");
    EXPECT_EQ(registry.GetFontName(registry.FindFont("Courier New")), "Liberation Mono");

    const qel_CPoint hello = mContext->MeasureString("Hello", kArial11);
    // 4667 * 11 / 2048 is about 25.07 pixels; the slack leaves room for advances rounded to whole
    // pixels.
    EXPECT_NEAR(hello.x, 4667.0 * 11 / 2048, 1.5);
    // Ascent 1854/2048 and descent 434/2048 em, each rounded to whole pixels.
    EXPECT_GE(hello.y, 12);
    // At size 11 the ascent is 9.96, rounded to 10, and the descent 2.33, rounded to 2, which
    // gives 12; a descent rounded up gives 13.
    EXPECT_LE(hello.y, 13);

    const double narrow = mContext->MeasureString("iiii", kCourier11).x;
    EXPECT_EQ(narrow, mContext->MeasureString("WWWW", kCourier11).x);
    // One glyph is about 6.6 pixels, four about 26.4. Rounding each advance to 7 gives 28, which
    // is 1.6 off and still within the tolerance.
    EXPECT_NEAR(narrow, 4 * 1229.0 * 11 / 2048, 2.0);
    EXPECT_LT(mContext->MeasureString("iiii", kArial11).x, mContext->MeasureString("WWWW", kArial11).x);

    EXPECT_GT(mContext->MeasureString("Hello", qel_CTextStyle("Arial", kFaceBold, 11)).x, hello.x);
    const qel_CPoint offscreen = qel_CGraphicsContext::MeasureStringOffscreen("Hello", kArial11);
    EXPECT_EQ(offscreen.x, hello.x);
    EXPECT_EQ(offscreen.y, hello.y);

    // Sizes come back in the context's own units, so two pixels per unit halve them. This stays
    // last because the mapping remains changed for the rest of the test.
    mContext->GetMapping().xScale = 2;
    mContext->GetMapping().yScale = 2;
    const qel_CPoint half = mContext->MeasureString("Hello", kArial11);
    EXPECT_EQ(half.x, hello.x / 2);
    EXPECT_EQ(half.y, hello.y / 2);
}

// Text is placed by its alignment against the anchor: the ink of a left/top text starts
// at the anchor and stays within the measured box.
TEST_F(QelGraphicsContextText, DrawsTextInsideItsAlignedBox)
{
    struct SRow {
        const char* name;
        qel_CTextAlignment alignment;
    };
    const SRow rows[] = {
        {"left top", {kAlignLeft, kAlignTop}},
        {"right bottom", {kAlignRight, kAlignBottom}},
        {"centre middle", {kAlignCenter, kAlignMiddle}},
        {"left baseline", {kAlignLeft, kAlignBaseline}},
    };
    const qel_CPoint anchor(40, 30);
    const qel_CPoint size = mContext->MeasureString("Hy", kArial11);
    double ascent = 0;
    {
        // The metrics are read while the saver, which was given kArial11, is alive; the inner
        // block ends it before any drawing.
        const qel_CDrawingStateSaver saver(*mContext, kArial11);
        ascent = Port().GetFontMetrics().GetAscent();
    }
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Without erasing, the ink bounds would also take in the text of the earlier rows.
        Port().EraseAll(StdWhiteColor);
        mContext->DrawString("Hy", anchor, kArial11, row.alignment);
        qel_CRect box;
        row.alignment.GetTextBox(box, anchor, size, ascent);
        const qel_SPixelRect ink = InkBounds(Port());
        // Stops here if nothing was drawn, since the comparisons below mean nothing for an empty
        // rectangle.
        ASSERT_LT(ink.left, ink.right);
        EXPECT_GE(ink.left, box.left - 1);
        EXPECT_LE(ink.right, box.right + 1);
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.bottom, box.bottom);
        // The capital H reaches up near the top of the box and the y below the baseline.
        EXPECT_LE(ink.top, box.top + 3);
        EXPECT_GT(ink.bottom, box.top + ascent);
    }
}

TEST_F(QelGraphicsContextText, TextDrawnTwiceInExclusiveOrLeavesNoTrace)
{
    for (int v = 0; v < 60; ++v) {
        for (int h = 0; h < 80; ++h) {
            // The largest values are 79 * 3 = 237 and 59 * 4 = 236, so neither cast wraps and
            // every pixel has its own colour.
            Port().SetPixel(h, v, qel_CColor::From8Bit(static_cast<uint8_t>(h * 3), 90, static_cast<uint8_t>(v * 4)));
        }
    }
    qel_COffscreenBitmap before(qel_CRect(0, 0, 80, 60), 32);
    before.GetPort().CopyBits(Port(), Port().GetBounds(), before.GetPort().GetBounds(), 0);
    for (const int rotation : {0, 1, 2}) {
        SCOPED_TRACE(rotation);
        mContext->DrawRotatedString("Xor", {40, 30}, kArial11, qel_CTextAlignment(), 1, XorPenColors, StandardPen,
                                    rotation);
        // Shows that the first drawing changed something; otherwise the check after the second
        // would also pass if neither drew.
        EXPECT_FALSE(SamePixels(Port(), before.GetPort()));
        mContext->DrawRotatedString("Xor", {40, 30}, kArial11, qel_CTextAlignment(), 1, XorPenColors, StandardPen,
                                    rotation);
        EXPECT_TRUE(SamePixels(Port(), before.GetPort()));
    }
}

// A quarter-turned text is the upright text turned about its anchor: clockwise reads top
// to bottom and lies left of the anchor, anticlockwise reads bottom to top above it.
TEST_F(QelGraphicsContextText, QuarterTurnTextIsTheUprightTextTurned)
{
    const char* text = "Wig";
    // Drawn at the origin so that pixel coordinates equal offsets within the text box. Nothing is
    // erased first: the new bitmap is relied on to hold no ink.
    mContext->DrawString(text, {0, 0}, kArial11, qel_CTextAlignment());
    const qel_SPixelRect upright = InkBounds(Port());
    const qel_CPoint size = mContext->MeasureString(text, kArial11);
    const auto w = static_cast<int>(size.x);
    const auto h = static_cast<int>(size.y);
    qel_COffscreenBitmap reference(qel_CRect(0, 0, w, h), 32);
    // Keeps the upright pixels, because the loop below erases the port they were drawn in.
    reference.GetPort().CopyBits(Port(), PixelRect(0, 0, w, h), reference.GetPort().GetBounds(), 0);

    struct SRow {
        const char* name;
        int rotation;
        qel_SPixelRect box;
    };
    const qel_CPoint anchor(40, 25);
    // With w = 20 and h = 12, for example, the clockwise box is (28, 25) to (40, 45) and the
    // anticlockwise one (40, 5) to (52, 25).
    const SRow rows[] = {
        {"clockwise", 1, PixelRect(40 - h, 25, 40, 25 + w)},
        {"anticlockwise", 2, PixelRect(40, 25 - w, 40 + h, 25)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Port().EraseAll(StdWhiteColor);
        mContext->DrawRotatedString(text, anchor, kArial11, qel_CTextAlignment(), 1, PlainPenColors, StandardPen,
                                    row.rotation);
        const qel_SPixelRect ink = InkBounds(Port());
        EXPECT_GE(ink.left, row.box.left);
        EXPECT_LE(ink.right, row.box.right);
        EXPECT_GE(ink.top, row.box.top);
        EXPECT_LE(ink.bottom, row.box.bottom);
        EXPECT_EQ(ink.bottom - ink.top, upright.right - upright.left);
        EXPECT_EQ(ink.right - ink.left, upright.bottom - upright.top);
        // Pixel by pixel: upright (x, y) lands at the turned place.
        int mismatches = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Right and bottom are exclusive, hence the - 1. With w = 20 and h = 12, upright
                // (0, 0) lands at (39, 25) clockwise and (40, 24) anticlockwise; upright (19, 0)
                // lands at (39, 44) and (40, 5).
                const int th = row.rotation == 1 ? row.box.right - 1 - y : row.box.left + y;
                const int tv = row.rotation == 1 ? row.box.top + x : row.box.bottom - 1 - x;
                mismatches += reference.GetPort().GetPixel(x, y) == Port().GetPixel(th, tv) ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }

    Port().EraseAll(StdWhiteColor);
    // An empty text leaves no ink even when turned, and InkBounds then gives the default
    // rectangle.
    mContext->DrawRotatedString("", anchor, kArial11, qel_CTextAlignment(), 1, PlainPenColors, StandardPen, 1);
    EXPECT_EQ(InkBounds(Port()), qel_SPixelRect{});
}

// Boxed text wraps at spaces; right alignment flushes every line right.
TEST_F(QelGraphicsContextText, BoxedTextWrapsAndFlushesRight)
{
    const qel_CRect box(10, 5, 50, 58);
    mContext->DrawStringInBox("alpha beta gamma delta", box, kArial11, qel_CTextAlignment(kAlignRight, kAlignTop));
    const qel_SPixelRect ink = InkBounds(Port());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 50);
    EXPECT_GE(ink.right, 48);
    // Each line has ink up to the right edge.
    const int lineHeight = static_cast<int>(qel_UTextUtilities::GetLineHeight(kArial11));
    int lines = 0;
    for (int top = ink.top; top < ink.bottom; top += lineHeight) {
        int right = 0;
        // The last three rows of each band are skipped, so ink there can't count for this line:
        // with a line height of 13, rows top to top + 9 are read.
        for (int v = top; v < top + lineHeight - 3 && v < ink.bottom; ++v) {
            for (int hh = 10; hh < 50; ++hh) {
                if (!(Port().GetPixel(hh, v) == StdWhiteColor)) {
                    // An exclusive edge, like ink.right. It stays 0 for a band without ink, which
                    // then fails the check below.
                    right = std::max(right, hh + 1);
                }
            }
        }
        SCOPED_TRACE(lines);
        EXPECT_GE(right, 48);
        ++lines;
    }
    EXPECT_GE(lines, 3);
}

TEST_F(QelGraphicsContextText, FindsTheCharactersThatFit)
{
    const std::string text = "Hello, world";
    EXPECT_EQ(mContext->FindCharAtPixel(text, 0, kArial11), 0u);
    EXPECT_EQ(mContext->FindCharAtPixel(text, -5, kArial11), 0u);
    EXPECT_EQ(mContext->FindCharAtPixel(text, 1000, kArial11), text.size());
    const double hello = mContext->MeasureString("Hello", kArial11).x;
    EXPECT_EQ(mContext->FindCharAtPixel(text, hello, kArial11), 5u);
    // One pixel short already drops the "o": only characters that fit whole count, with no
    // rounding to the nearest.
    EXPECT_EQ(mContext->FindCharAtPixel(text, hello - 1, kArial11), 4u);
    // Never inside a character of several bytes.
    EXPECT_EQ(mContext->FindCharAtPixel("\xC3\xA9\xC3\xA9", mContext->MeasureString("\xC3\xA9", kArial11).x, kArial11),
              2u);
}
