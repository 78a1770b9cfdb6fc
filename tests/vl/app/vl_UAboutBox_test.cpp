#include "vl_UAboutBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The stored hot spot and its edges (inside, on each edge, one past), the empty spot
// stored for the second hot spot, and texts that are not four integers.
TEST(VlAboutBox, HitsHotSpotsOnBothEdges)
{
    struct SRow {
        const char* name;
        std::string text;
        qel_CPoint click;
        bool hit;
    };
    const std::vector<SRow> rows{
        {"top left corner", "325 230 128 20", {325, 230}, true},
        {"bottom right corner", "325 230 128 20", {453, 250}, true},
        {"inside", "325 230 128 20", {400, 240}, true},
        {"left of it", "325 230 128 20", {324, 240}, false},
        {"right of it", "325 230 128 20", {454, 240}, false},
        {"above", "325 230 128 20", {400, 229}, false},
        {"below", "325 230 128 20", {400, 251}, false},
        {"empty spot at its own corner", "0 0 0 0", {0, 0}, false},
        {"no height", "10 10 5 0", {12, 10}, false},
        {"three numbers", "325 230 128", {325, 230}, false},
        {"words", "left top width height", {0, 0}, false},
        {"negative width", "325 230 -128 20", {300, 240}, false},
        {"empty text", "", {0, 0}, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_UAboutBox::HotSpotContains(vl_UAboutBox::ReadHotSpot(row.text), row.click), row.hit);
    }
    const qel_CRect spot = vl_UAboutBox::ReadHotSpot("325 230 128 20");
    EXPECT_EQ(spot.left, 325);
    EXPECT_EQ(spot.top, 230);
    EXPECT_EQ(spot.right, 453);
    EXPECT_EQ(spot.bottom, 250);
}

TEST(VlAboutBox, ReplacesSignMarkers)
{
    EXPECT_EQ(vl_UAboutBox::ReplaceSignMarkers("{(c)} 2026 Harrowfield Press{(R)}, Quarlo{(TM)} {(c)}"),
              "\u00A9 2026 Harrowfield Press\u00AE, Quarlo\u2122 \u00A9");
    EXPECT_EQ(vl_UAboutBox::ReplaceSignMarkers("{(C)} {(c)"), "{(C)} {(c)");
}

TEST(VlAboutBox, FormatsLibraryVersions)
{
    EXPECT_EQ(vl_UAboutBox::FormatLibraryVersion(2, 40, 0, true, true), "version 2.40");
    EXPECT_EQ(vl_UAboutBox::FormatLibraryVersion(2, 40, 3, true, true), "version 2.40.3");
    EXPECT_EQ(vl_UAboutBox::FormatLibraryVersion(1, 2, 0, true, false), "version 1.2 (incompatible)");
    EXPECT_EQ(vl_UAboutBox::FormatLibraryVersion(1, 2, 3, false, false), "unavailable");
}

// The credits scroll a pixel a step: the next line comes once the last is fully in view,
// the first goes once it has left the top, and after the last line the first comes round.
TEST(VlAboutBoxMessage, ScrollsTheCreditsRoundForever)
{
    std::vector<int32_t> asked;
    vl_CAboutBoxMessage message([&asked](int32_t item) {
        asked.push_back(item);
        return "line " + std::to_string(item);
    });
    ASSERT_EQ(message.GetLines().size(), 1U);
    EXPECT_EQ(message.GetLines().front(), "line 5");
    EXPECT_EQ(message.GetFirstLineTop(), 266);
    // 16.5 pixels bring the first line fully in; the 17th step asks for the second.
    for (int i = 0; i < 16; ++i)
        message.Step();
    EXPECT_EQ(message.GetLines().size(), 1U);
    message.Step();
    EXPECT_EQ(message.GetLines().size(), 2U);
    EXPECT_EQ(message.GetLines().back(), "line 6");
    // Enough steps to go round the list twice: lines are asked in order and wrap to 5.
    for (int i = 0; i < 2 * 54 * 17; ++i)
        message.Step();
    for (size_t i = 1; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asked[i], asked[i - 1] == 58 ? 5 : asked[i - 1] + 1);
    }
    EXPECT_GT(asked.size(), 108U);
    // Only what fits the 86-pixel rectangle (and a line each side) stays.
    EXPECT_LE(message.GetLines().size(), 8U);
    EXPECT_GE(message.GetFirstLineTop(), 180 - vl_CAboutBoxMessage::kLineHeight);
}

} // namespace
