/*
 * Checks how multi-line text is split, measured, drawn and shortened to a width. Splitting needs
 * no graphics and is tested alone with a collecting functor. The other tests share a small bitmap,
 * whose context supplies the reference widths and takes the drawing. Expected sizes are measured
 * with the same style at run time, so they don't depend on the metrics of the font in use.
 */
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CTextStyle.h"
#include "qel_StandardColors.h"
#include "qel_UTextLines.h"
#include "qel_qt_DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const qel_CTextStyle kStyle("Arial", 0, 11);

class QelTextUtilities : public CDrawingTest {
protected:
    // The context draws on the canvas and the canvas on the bitmap, so the members must stay
    // declared in this order.
    QelTextUtilities() : mBitmap(qel_CRect(0, 0, 80, 80), 32), mCanvas(mBitmap), mContext(mCanvas) {}

    double Width(std::string_view text) { return mContext.MeasureString(text, kStyle).x; }

    qel_COffscreenBitmap mBitmap;
    qel_CDeviceBitmapCanvas mCanvas;
    qel_CGraphicsContext mContext;
};

class CCollectLines : public qel_UTextUtilities::CDoToLineStringFunc {
public:
    // Copies the view into a string, so the lines can be compared after ForEachLine has returned.
    void operator()(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

} // namespace

TEST(QelTextUtilitiesLines, SplitsAtCarriageReturns)
{
    struct SRow {
        const char* name;
        const char* text;
        std::vector<std::string> lines;
    };
    const SRow rows[] = {
        {"empty is one empty line", "", {""}},
        {"one line", "abc", {"abc"}},
        {"two lines", "a\rbb", {"a", "bb"}},
        {"final return ends in an empty line", "a\r", {"a", ""}},
        {"empty lines between", "\r\rx", {"", "", "x"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CCollectLines collect;
        qel_UTextUtilities::ForEachLine(row.text, collect);
        EXPECT_EQ(collect.lines, row.lines);
    }
}

TEST_F(QelTextUtilities, MeasuresLinesAndFitsMoreThanOne)
{
    // The extent takes the width of the widest line and the height of both.
    const qel_CPoint extent = qel_UTextUtilities::MeasureMultilineText("a\rbb", kStyle);
    const qel_CPoint bb = mContext.MeasureString("bb", kStyle);
    EXPECT_EQ(extent.x, bb.x);
    EXPECT_EQ(extent.y, 2 * bb.y);
    // Empty text measures 0 by 0, although ForEachLine reports one empty line for it.
    const qel_CPoint empty = qel_UTextUtilities::MeasureMultilineText("", kStyle);
    EXPECT_EQ(empty.x, 0);
    EXPECT_EQ(empty.y, 0);
    EXPECT_GE(qel_UTextUtilities::GetLineHeight(kStyle), bb.y);
    // The limit is 1.5 times the 11 in kStyle, 16.5, and a height of exactly that already fits.
    EXPECT_TRUE(qel_UTextUtilities::FitsMoreThanOneLine(16.5, kStyle));
    EXPECT_FALSE(qel_UTextUtilities::FitsMoreThanOneLine(16.49, kStyle));
}

TEST_F(QelTextUtilities, DrawsLinesCentredOnTheAnchor)
{
    const qel_CTextAlignment centred(kAlignCenter, kAlignMiddle);
    qel_UTextUtilities::DrawMultilineText(mContext, "HH\rHHHH\rHH", {40, 40}, kStyle, centred, PlainPenColors);
    const qel_SPixelRect ink = InkBounds(mBitmap.GetPort());
    // Three lines of capitals: the block's middle is on y 40 within the glyphs' inset
    // from their line boxes; each line is centred on x 40.
    const double lineHeight = qel_UTextUtilities::GetLineHeight(kStyle);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 40, 1.0);
    // Two full line steps plus the height of a capital: fewer than three drawn lines could not
    // reach this.
    EXPECT_GT(ink.bottom - ink.top, 2 * lineHeight);
    // The block begins 1.5 line heights above the anchor, so the first line's ink starts more than
    // one line height above it.
    EXPECT_LT(ink.top, 40 - lineHeight);
    EXPECT_GT(ink.bottom, 40 + lineHeight / 2);
    EXPECT_NEAR(ink.right - ink.left, Width("HHHH"), 2.0);
}

// Truncation: what fits stays, the rest ends in the ellipsis, and no room at all (or
// room for less than the ellipsis) gives an empty text.
TEST_F(QelTextUtilities, TruncatesWithAnEllipsis)
{
    const double full = Width("Statistics");
    const double ellipsis = Width(qel_UTextUtilities::GetEllipsis());
    struct SRow {
        const char* name;
        double width;
        std::string expected;
    };
    // The widths sit right on the limits: text exactly as wide as the room stays whole, and one
    // unit less than the ellipsis leaves nothing.
    const SRow rows[] = {
        {"fits", full, "Statistics"},
        {"zero width", 0, ""},
        {"negative width", -3, ""},
        {"narrower than the ellipsis", ellipsis - 1, ""},
        {"room for the ellipsis only", ellipsis, qel_UTextUtilities::GetEllipsis()},
        {"shortened", Width("Stat") + ellipsis, "Stat" + qel_UTextUtilities::GetEllipsis()},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CString text("Statistics");
        qel_UTextUtilities::TruncateTextToWidth(mContext, row.width, kStyle, text);
        EXPECT_EQ(text, row.expected);
        // A negative width counts as zero here, which the empty text meets.
        EXPECT_LE(Width(text), std::max(row.width, 0.0));
    }
}
