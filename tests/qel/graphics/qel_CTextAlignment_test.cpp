/*
 * Pins how a pair of alignment codes places a text box and its drawing origin around an anchor,
 * and how a quarter turn moves a rectangle. The vertical axis grows downward, so a box above its
 * anchor has the smaller top value. The stream test writes a pair, reads it back from the same
 * bytes, then cuts those bytes short.
 */
#include "qel_CTextAlignment.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Equals only answers yes or no, so the four edges are printed to show which one is off.
void ExpectRect(const qel_CRect& actual, const qel_CRect& expected)
{
    EXPECT_TRUE(actual.Equals(expected)) << "got (" << actual.left << ", " << actual.top << ", " << actual.right
                                         << ", " << actual.bottom << ")";
}

} // namespace

// Anchor (100, 50), size (40, 12), ascent 9, every code pair that places differently.
TEST(QelTextAlignment, PlacesBoxesAndDrawingOrigins)
{
    struct SRow {
        int32_t horizontal;
        int32_t vertical;
        qel_CRect box;
        qel_CPoint origin;
    };
    // Right at baseline: left is 100 - 40 = 60, top is 50 - 9 = 41, and the origin sits on the
    // anchor's 50. The unknown codes 7 and 99 give the box of left at top, yet the origin keeps y
    // = 50 because no ascent is added.
    const SRow rows[] = {
        {kAlignLeft, kAlignTop, {100, 50, 140, 62}, {100, 59}},
        {kAlignRight, kAlignBaseline, {60, 41, 100, 53}, {60, 50}},
        {kAlignCenter, kAlignMiddle, {80, 44, 120, 56}, {80, 53}},
        {kAlignLeft, kAlignBottom, {100, 38, 140, 50}, {100, 47}},
        {7, 99, {100, 50, 140, 62}, {100, 50}},
    };
    const qel_CPoint anchor(100, 50);
    const qel_CPoint size(40, 12);
    for (const SRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.horizontal << "/" << row.vertical);
        const qel_CTextAlignment alignment(row.horizontal, row.vertical);
        qel_CRect box;
        alignment.GetTextBox(box, anchor, size, 9);
        ExpectRect(box, row.box);
        // The origin goes in as the anchor and is moved in place, so it must be set afresh for
        // each row.
        qel_CPoint origin = anchor;
        alignment.GetDrawingOrigin(size, 9, origin);
        EXPECT_EQ(origin.x, row.origin.x);
        EXPECT_EQ(origin.y, row.origin.y);
    }
}

TEST(QelTextAlignment, NeedsTheSizeUnlessLeftAtTopOrBaseline)
{
    for (const int32_t h : {kAlignLeft, kAlignRight, kAlignCenter}) {
        for (const int32_t v : {kAlignTop, kAlignBottom, kAlignBaseline, kAlignMiddle}) {
            SCOPED_TRACE(testing::Message() << h << "/" << v);
            const qel_CTextAlignment alignment(h, v);
            // Right and centre need the width, bottom and middle the height; left at top needs
            // just the ascent.
            EXPECT_EQ(alignment.NeedsTextSize(), !(h == kAlignLeft && (v == kAlignTop || v == kAlignBaseline)));
            EXPECT_EQ(alignment.IsBoxAligned(), v != kAlignBaseline);
        }
    }
}

TEST(QelTextAlignment, AnchorsInsideARectangle)
{
    // The middle is (10 + 30) / 2 = 20 by (20 + 60) / 2 = 40; baseline has no line of its own here
    // and takes the top edge.
    const qel_CRect r(10, 20, 30, 60);
    const struct {
        int32_t h, v;
        double x, y;
    } rows[] = {{kAlignLeft, kAlignTop, 10, 20},   {kAlignRight, kAlignBottom, 30, 60},
                {kAlignCenter, kAlignMiddle, 20, 40}, {kAlignLeft, kAlignBaseline, 10, 20}};
    for (const auto& row : rows) {
        const qel_CPoint p = qel_CTextAlignment(row.h, row.v).GetAnchorIn(r);
        EXPECT_EQ(p.x, row.x);
        EXPECT_EQ(p.y, row.y);
    }
}

TEST(QelTextAlignment, StreamsAsTwoSixteenBitCodes)
{
    std::array<uint8_t, 4> bytes{};
    {
        qel_CMemorySink sink(bytes.data(), bytes.size(), 0);
        qel_CWriteStream stream(sink, true);
        qel_CTextAlignment(kAlignCenter, kAlignMiddle).Write(stream);
    }
    // Horizontal code first, each with its high byte first.
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0, 2, 0, 48}));
    qel_CMemorySink source(bytes.data(), bytes.size(), bytes.size());
    qel_CReadStream in(source, true);
    qel_CTextAlignment read;
    read.Read(in);
    EXPECT_EQ(read.GetHorizontal(), kAlignCenter);
    EXPECT_EQ(read.GetVertical(), kAlignMiddle);

    // Three bytes hold the whole horizontal code but half of the vertical one. Both fields must
    // stay as they were, so Read may store neither until both have arrived.
    qel_CMemorySink shortSource(bytes.data(), bytes.size(), 3);
    qel_CReadStream shortIn(shortSource, true);
    qel_CTextAlignment untouched(kAlignRight, kAlignBottom);
    QEL_EXPECT_THROW_MSG(untouched.Read(shortIn), qel_XUnderflowError, "");
    EXPECT_EQ(untouched.GetHorizontal(), kAlignRight);
    EXPECT_EQ(untouched.GetVertical(), kAlignBottom);
}

TEST(QelTextRotation, TurnsRectanglesAQuarter)
{
    qel_CRect r(0, 0, 10, 20);
    qel_CTextRotation(qel_CTextRotation::kAnticlockwise).RotateRect(r);
    ExpectRect(r, {0, -10, 20, 0});
    r = qel_CRect(0, 0, 10, 20);
    qel_CTextRotation(qel_CTextRotation::kClockwise).RotateRect(r);
    ExpectRect(r, {-20, 0, 0, 10});
    r = qel_CRect(0, 0, 10, 20);
    qel_CTextRotation().RotateRect(r);
    ExpectRect(r, {0, 0, 10, 20});
    // Relative to (5, 5) this is the 10 by 20 rectangle above, turned to (-20, 0, 0, 10) and
    // shifted back by 5.
    r = qel_CRect(5, 5, 15, 25);
    qel_CTextRotation(qel_CTextRotation::kClockwise).RotateRectAbout(qel_CPoint(5, 5), r);
    ExpectRect(r, {-15, 5, 5, 15});
}
