#include "qel_CRotatedTextAlignment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const qel_CPoint& p)
{
    return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
}

std::string Text(const qel_CRect& r)
{
    return std::to_string(int(r.left)) + "," + std::to_string(int(r.top)) + "," + std::to_string(int(r.right)) + "," +
           std::to_string(int(r.bottom));
}

} // namespace

// Anchors in the rectangle (10, 20, 50, 120) for both turns and every code; rotation 0 is
// the plain alignment.
TEST(QelRotatedTextAlignment, AnchorsInTheTurnedTextsDirections)
{
    const qel_CRect rect(10, 20, 50, 120);
    struct SRow {
        const char* name;
        int32_t rotation;
        int32_t horizontal;
        int32_t vertical;
        std::string anchor;
    };
    const SRow rows[] = {
        // Clockwise: the text's left is the top (y 20), its top the right (x 50).
        {"cw left top", 1, kAlignLeft, kAlignTop, "50,20"},
        {"cw right bottom", 1, kAlignRight, kAlignBottom, "10,120"},
        {"cw centre middle", 1, kAlignCenter, kAlignMiddle, "30,70"},
        {"cw baseline as top", 1, kAlignLeft, kAlignBaseline, "50,20"},
        // Anticlockwise: the text's left is the bottom (y 120), its top the left (x 10).
        {"acw left top", 2, kAlignLeft, kAlignTop, "10,120"},
        {"acw right bottom", 2, kAlignRight, kAlignBottom, "50,20"},
        {"acw centre middle", 2, kAlignCenter, kAlignMiddle, "30,70"},
        {"plain", 0, kAlignRight, kAlignBottom, Text(qel_CTextAlignment(kAlignRight, kAlignBottom).GetAnchorIn(rect))},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CRotatedTextAlignment alignment(qel_CTextAlignment(row.horizontal, row.vertical), row.rotation);
        EXPECT_EQ(Text(alignment.GetAnchorIn(rect)), row.anchor);
    }
}

// The text box is the plain box turned about the anchor: a 30 x 10 text at (100, 100),
// left and top, turned clockwise hangs down and to the left of the anchor.
TEST(QelRotatedTextAlignment, TurnsTheTextBoxAboutTheAnchor)
{
    qel_CRect box;
    const qel_CRotatedTextAlignment clockwise(qel_CTextAlignment(kAlignLeft, kAlignTop), 1);
    clockwise.GetTextBox(box, qel_CPoint(100, 100), qel_CPoint(30, 10), 8);
    EXPECT_EQ(Text(box), "90,100,100,130");
    const qel_CRotatedTextAlignment anticlockwise(qel_CTextAlignment(kAlignLeft, kAlignTop), 2);
    anticlockwise.GetTextBox(box, qel_CPoint(100, 100), qel_CPoint(30, 10), 8);
    EXPECT_EQ(Text(box), "100,70,110,100");

    EXPECT_FALSE(qel_CRotatedTextAlignment(qel_CTextAlignment(kAlignLeft, kAlignBottom), 1).NeedsTextSize());
    EXPECT_TRUE(qel_CRotatedTextAlignment(qel_CTextAlignment(kAlignLeft, kAlignMiddle), 1).NeedsTextSize());
    EXPECT_TRUE(qel_CRotatedTextAlignment(qel_CTextAlignment(kAlignCenter, kAlignTop), 2).NeedsTextSize());
    EXPECT_TRUE(qel_CRotatedTextAlignment(qel_CTextAlignment(kAlignLeft, kAlignBottom), 0).NeedsTextSize());
}
