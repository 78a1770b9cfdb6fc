// Tests of the engine's drawing and text primitives over a recording port.
#include "vl_MEPrimitives.h"

#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A port that records what it is asked to do, with fixed metrics: every character 6
// points wide, ascent 9 and descent 3 points.
class MERecordingPort : public MEPlatform {
public:
    void MoveTo(int32_t h, int32_t v) override { Log("MoveTo", h, v); }
    void Move(int32_t dh, int32_t dv) override { Log("Move", dh, dv); }
    void Line(int32_t dh, int32_t dv) override { Log("Line", dh, dv); }
    void LineTo(int32_t h, int32_t v) override { Log("LineTo", h, v); }
    void PenSize(int32_t w, int32_t h) override { Log("PenSize", w, h); }
    int32_t SetPenMode(int32_t mode) override
    {
        Log("PenMode", mode, 0);
        // Returning the replaced mode lets the caller put it back after painting.
        const int32_t previous = penMode;
        penMode = mode;
        return previous;
    }
    // The text mode is stored but not logged, so it does not show up in the expected call lists
    // and is checked through the field.
    void SetTextMode(int32_t mode) override { textMode = mode; }
    void DrawChar(char32_t c) override { Log("Char", static_cast<int32_t>(c), 0); }
    MEFixed CharWidth(char32_t) override { return 6 * kMEFixedOne; }
    void DrawString(std::string_view text) override { calls.push_back("String " + std::string(text)); }
    // The width goes by bytes: a character that takes two bytes in UTF-8 counts as 12 points here.
    MEFixed StringWidth(std::string_view text) override { return static_cast<MEFixed>(text.size()) * 6 * kMEFixedOne; }
    // Adding half a character width rounds to the nearest boundary: 8 points give (8 + 3) / 6 = 1,
    // and 9 points give 2.
    int32_t OffsetAtPixel(std::string_view, MEFixed x) override { return (x + 3 * kMEFixedOne) / (6 * kMEFixedOne); }
    MEFixed FontAscent() override { return 9 * kMEFixedOne; }
    MEFixed FontDescent() override { return 3 * kMEFixedOne; }
    void SetFont(int16_t font) override { Log("Font", font, 0); }
    void SetTextSize(int32_t points) override { Log("Size", points, 0); }
    void SetFace(bool bold, bool italic) override { Log("Face", bold, italic); }
    MERGB SetForeColor(MERGB colour) override
    {
        const MERGB previous = foreColour;
        foreColour = colour;
        return previous;
    }
    void PaintRoundRect(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t radius) override
    {
        // The pen mode in force is part of the entry, so a test can prove that it was set before
        // the painting and not after.
        calls.push_back("RoundRect " + std::to_string(top) + " " + std::to_string(left) + " " + std::to_string(bottom)
            + " " + std::to_string(right) + " " + std::to_string(radius) + " mode " + std::to_string(penMode));
    }
    void PushClip(int32_t top, int32_t left, int32_t, int32_t) override { Log("PushClip", top, left); }
    void PopClip() override { calls.push_back("PopClip"); }
    void EraseRect(int32_t top, int32_t left, int32_t, int32_t) override { Log("Erase", top, left); }

    // Each entry has two numbers; calls with one argument pad with 0, as in "Char 46 0".
    void Log(const char* what, int32_t a, int32_t b)
    {
        calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
    }

    std::vector<std::string> calls;
    // The starting mode and colour are not zero, so a value that was put back can be told from one
    // that was merely cleared.
    int32_t penMode = 8;
    int32_t textMode = 0;
    MERGB foreColour{1, 2, 3};
};

class MEPrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current font and the origin outlive a test, so both are set afresh here. SetFont may
        // itself log a call, which is why tests clear the list before they compare it.
        SetFont(kMETextFont);
        MESetDrawingOrigin(4, 4);
    }

    MERecordingPort port;
    // Declared after the port, this member is destroyed before it, so the port outlives its
    // installation.
    qel_StInstalled<MEPlatform> installed{&port};
};

TEST_F(MEPrimitivesTest, SizeStateAndLineWidth)
{
    struct Row {
        const char* name;
        MEFixed size;
        MEFixed lineWidth;
    };
    // The width is a twentieth of the size, 30 / 20 = 1.5, but no less than one point: just under
    // 20 points still gives a full one.
    const Row rows[] = {
        {"just below 20 points", 20 * kMEFixedOne - 655, kMEFixedOne},
        {"20 points", 20 * kMEFixedOne, kMEFixedOne},
        {"30 points", 30 * kMEFixedOne, kMEFixedOne * 3 / 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetFontSize(row.size);
        EXPECT_EQ(MELineWidth(), row.lineWidth);
        EXPECT_EQ(MEAtomDescent(), row.size / 4);
        EXPECT_EQ(MEUnit(), row.size / 1000);
    }
    // A 1.5-point line is drawn one pixel wide.
    port.calls.clear();
    // The last row above left the size at 30 points, and this check depends on it. Reordering the
    // rows would change the width being tested.
    PenLine(10 * kMEFixedOne, 0);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"PenSize 1 1", "Line 10 0"}));
}

TEST_F(MEPrimitivesTest, PenKeepsFractionsAndAddsTheOrigin)
{
    port.calls.clear();
    // Adding the origin gives 1.5 + 4 = 5.5, which reaches the port as 5. The half-point moves
    // reach it as 0, but the engine's own position adds them up to 2.5, without the origin.
    PenMoveTo(kMEFixedOne * 3 / 2, kMEFixedOne);
    PenMove(kMEFixedOne / 2, 0);
    PenMove(kMEFixedOne / 2, 0);
    EXPECT_EQ(MEPenX(), kMEFixedOne * 5 / 2);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"MoveTo 5 5", "Move 0 0", "Move 0 0"}));
}

TEST_F(MEPrimitivesTest, CentredDotIsARaisedFullStopOutsideTheSymbolFont)
{
    port.calls.clear();
    // The dot is drawn as character 46, lifted by 3 and followed by the opposite move, so the
    // baseline is unchanged for what comes next.
    DrawGlyph(0xE1);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"Move 0 -3", "Char 46 0", "Move 0 3"}));
    SetFont(kMESymbolFont);
    port.calls.clear();
    DrawGlyph(0xE1);
    // In the symbol font the code is the left angle bracket, which reaches the port as
    // Unicode.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"Char 10216 0"}));
    EXPECT_EQ(port.textMode, 1);
}

// The symbol font's codes reach the port as the Unicode characters they stand for; codes of
// the text font pass unchanged.
TEST_F(MEPrimitivesTest, SymbolFontCodesReachThePortAsUnicode)
{
    struct Row {
        const char* name;
        int16_t font;
        char32_t code;
        char32_t expected;
    };
    // Code 0x61 appears under both fonts: the font in force decides whether it means alpha or a
    // plain "a".
    const Row rows[] = {
        {"alpha", kMESymbolFont, 0x61, U'\u03B1'},
        {"summation", kMESymbolFont, 0xE5, U'\u2211'},
        {"integral", kMESymbolFont, 0xF2, U'\u222B'},
        {"left parenthesis top piece", kMESymbolFont, 230, U'\u239B'},
        {"right brace bottom piece", kMESymbolFont, 254, U'\u23AD'},
        {"less or equal", kMESymbolFont, 0xA3, U'\u2264'},
        {"nabla", kMESymbolFont, 209, U'\u2207'},
        {"right angle bracket", kMESymbolFont, 0xF1, U'\u27E9'},
        {"minus", kMESymbolFont, 0x2D, U'\u2212'},
        {"plain digit", kMESymbolFont, U'2', U'2'},
        {"letter of the text font", kMETextFont, 0x61, U'a'},
        {"accented letter of the text font", kMETextFont, 0xE9, U'\u00E9'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetFont(row.font);
        // Clearing comes after SetFont so that only the glyph's own call remains, and the size
        // check can demand exactly one.
        port.calls.clear();
        DrawGlyph(row.code);
        ASSERT_EQ(port.calls.size(), 1u);
        // Code points are logged in decimal, so alpha, 0x3B1, is expected as "Char 945 0".
        EXPECT_EQ(port.calls[0], "Char " + std::to_string(static_cast<int32_t>(row.expected)) + " 0");
    }
    SetFont(kMESymbolFont);
    port.calls.clear();
    // Whole strings are converted as well, and arrive at the port as UTF-8.
    DrawCString("ab");
    EXPECT_EQ(port.calls, (std::vector<std::string>{"String \u03B1\u03B2"}));
}

TEST_F(MEPrimitivesTest, LongStringsAreNotDrawn)
{
    port.calls.clear();
    // 255 characters is the longest string that is drawn. One more and the string is dropped
    // whole, not cut short, so only the first call is logged.
    DrawCString(std::string(255, 'a'));
    DrawCString(std::string(256, 'a'));
    ASSERT_EQ(port.calls.size(), 1u);
    EXPECT_EQ(port.calls[0].size(), std::string("String ").size() + 255);
}

TEST_F(MEPrimitivesTest, GlyphMetrics)
{
    SetFontSize(10 * kMEFixedOne);
    // At 10 points a letter with a descender reaches down a quarter of the size, 2.5 points, and
    // one without it 1 point.
    EXPECT_EQ(GlyphDepth(U'g'), 10 * kMEFixedOne / 4);
    EXPECT_EQ(GlyphDepth(U'a'), kMEFixedOne);
    EXPECT_EQ(GlyphTop(U'a'), 9 * kMEFixedOne / 2 + 3 * kMEFixedOne);
    EXPECT_EQ(GlyphTop(U'b'), 10 * kMEFixedOne);
    // This equals the port's ascent and descent together, 9 + 3, and not the font size of 10.
    EXPECT_EQ(GlyphHeight(U'x'), 12 * kMEFixedOne);
    SetFont(kMESymbolFont);
    EXPECT_EQ(GlyphHeight(237), static_cast<MEFixed>(10 * kMEFixedOne * 1.02));
    // In the symbol font this code is xi, which has a descender, so the same code is deeper here
    // than a plain "x" would suggest.
    EXPECT_EQ(GlyphDepth(U'x'), 10 * kMEFixedOne / 4);
    EXPECT_EQ(GlyphDepth(U'a'), kMEFixedOne);
}

TEST_F(MEPrimitivesTest, SelectionIsPaintedInHighlightModeAndRestored)
{
    port.calls.clear();
    // The origin of 4 is added to all four edges: 0, 2, 10 and 20 become 4, 6, 14 and 24.
    PaintSelection(0, 2 * kMEFixedOne, 10 * kMEFixedOne, 20 * kMEFixedOne);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"PenMode 50 0", "RoundRect 4 6 14 24 10 mode 50", "PenMode 8 0"}));
    // Colour changes are not logged, so the field shows that the port's starting colour is in
    // force again.
    EXPECT_EQ(port.foreColour.red, 1);
    // The result is the state being replaced: drawing was on at first, and off by the second call.
    EXPECT_TRUE(SetDrawingPen(false));
    EXPECT_EQ(port.penMode, 9);
    EXPECT_FALSE(SetDrawingPen(true));
}

TEST(MEPrimitives, SizeLevels)
{
    // This first check relies on the initial sizes, where level 2 is 18 points, so it must come
    // before the levels are changed.
    EXPECT_EQ(MESizeOfLevel(2), 18 * kMEFixedOne);
    SetDefaultSizeLevels();
    // Levels outside 1 to 4 take the nearest valid one: 0 gives 11 like level 1, and 5 gives 5
    // like level 4.
    const MEFixed expected[] = {11, 11, 9, 7, 5, 5};
    for (int32_t level = 0; level < 6; ++level)
        EXPECT_EQ(MESizeOfLevel(level), expected[level] * kMEFixedOne);
    EXPECT_EQ(MEBaseSize(), 9 * kMEFixedOne);
    // The levels are shared state, so they are set back to values that again give 18 points at
    // level 2.
    SetSizeLevels(24, 18, 12, 9);
}

TEST(MEPrimitives, Factorial)
{
    EXPECT_EQ(Factorial(0), 1);
    EXPECT_EQ(Factorial(5), 120);
    // R: gamma(31), gamma(3.5)
    EXPECT_NEAR(Factorial(30), 2.652528598121910e32, 1e18);
    // Fractions go through the gamma function: 2.5! = 2.5 * 1.5 * 0.5 * sqrt(pi), about 3.3234.
    EXPECT_NEAR(Factorial(2.5), 3.323350970447843, 1e-14);
}

} // namespace
