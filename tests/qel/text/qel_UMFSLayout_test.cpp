#include "qel_UMFSLayout.h"

#include "MFSFakePort.h"
#include "MFSTestTrees.h"
#include "qel_UMFSPositions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The fake port at 12 points: ascent 9, descent 3, 6 pixels a byte.
class QelMFSLayout : public testing::Test {
protected:
    qel_SMFSEnvironment Environment(int16_t size = 12)
    {
        qel_SMFSEnvironment environment;
        environment.port = &port;
        environment.style = MFSBaseStyle(size);
        environment.originH = 10;
        environment.originV = 50;
        return environment;
    }
    MFSTree LaidOut(std::string_view encoded, int16_t size = 12)
    {
        MFSTree tree = MFSParse(encoded);
        UpdateLayout(tree.get(), Environment(size));
        return tree;
    }
    bool Drew(const std::string& call) const
    {
        return std::find(port.calls.begin(), port.calls.end(), call) != port.calls.end();
    }

    MFSFakePort port;
};

TEST_F(QelMFSLayout, MeasuresTextRunsFromThePort)
{
    MFSTree run = LaidOut("<T3xabc>");
    EXPECT_EQ(run->width, 18);
    EXPECT_EQ(run->ascent, 9);
    EXPECT_EQ(run->descent, 3);
    EXPECT_EQ(run->positions, 3);
    EXPECT_EQ(run->dirty, 0);

    // Italic adds an overhang of a/8 + 1; a bar decoration raises the ascent by z/13 + 2.
    MFSTree italic = LaidOut("<SS2O2<T3xabc>>");
    EXPECT_EQ(italic->overhang, 9 / 8 + 1);
    EXPECT_EQ(italic->ascent, 9 + 12 / 13 + 2);
    EXPECT_EQ(italic->caretAscent, 9);
}

TEST_F(QelMFSLayout, AFractionAfterTextRisesByHalfTheTextsAscent)
{
    MFSTree row = LaidOut("<H<T1xa></<T1x1><T1x2>><T1xb>>");
    const qel_SMFSNode* text = row->firstChild;
    const qel_SMFSNode* fraction = text->next;
    const qel_SMFSNode* after = fraction->next;
    EXPECT_EQ(text->v, 0);
    EXPECT_EQ(fraction->v, -4);
    EXPECT_EQ(after->v, 0);
    EXPECT_EQ(fraction->h, 6);
    EXPECT_EQ(after->h, 6 + 14);

    // The fraction's own box: numerator and denominator centred around a bar 1 thick.
    EXPECT_EQ(fraction->width, 14);
    EXPECT_EQ(fraction->ascent, 9 + 3 + 3 + 0);
    EXPECT_EQ(fraction->descent, 3 + 9 + 3 + 1);
    EXPECT_EQ(fraction->firstChild->v, -6);
    EXPECT_EQ(fraction->firstChild->next->v, 13);
    EXPECT_EQ(fraction->firstChild->h, 4);
    EXPECT_EQ(row->positions, 1 + 5 + 1);
}

TEST_F(QelMFSLayout, FractionBarThicknessFollowsTheEffectiveSize)
{
    // Below 25 points the bar is the thin bar (1); from 25 on it is size / 12.
    struct Row {
        int16_t size;
        int32_t thickness;
    } rows[] = {{12, 1}, {24, 1}, {25, 2}, {36, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        MFSTree fraction = LaidOut("</<T1x1><T1x2>>", row.size);
        EXPECT_EQ(fraction->thickness, row.thickness);
    }
}

TEST_F(QelMFSLayout, RadicalAroundContentTwentyHigh)
{
    // Text at 20 points with the fake port: ascent 15, descent 5.
    MFSTree radical = LaidOut("<R<T1xa>>", 20);
    EXPECT_EQ(radical->unit, 1);
    EXPECT_EQ(radical->serif, 1);
    EXPECT_EQ(radical->leftWidth - 2 * radical->unit, 11); // the sign: inner height 22 / 2
    EXPECT_EQ(radical->signHeight, 1 / 2 + 22);
    EXPECT_EQ(radical->ascent, 15 + 2 + 1);
    EXPECT_EQ(radical->descent, 5);
    EXPECT_EQ(radical->width, 10 + 13 + 2);
}

TEST_F(QelMFSLayout, ParenthesesUseFontCharactersUntilTheContentGrows)
{
    MFSTree plain = LaidOut("<(<T1xa>>");
    EXPECT_EQ(plain->drawMode, 1);
    // The fake port's symbols are half their size wide, measured at the font ascent (9).
    EXPECT_EQ(plain->leftWidth, 4);
    EXPECT_EQ(plain->width, 6 + 4 + 4);

    MFSTree grown = LaidOut("<(</<T1x1><T1x2>>>");
    EXPECT_EQ(grown->drawMode, 2);
    const int32_t height = 15 + 16;
    EXPECT_EQ(grown->leftWidth, height / 4 + 1);
    // The glyphs are taller than the content: the excess is shared out above and below.
    const int32_t excess = (height * 3 / 4 + 1) + (height / 4 + 1) - height;
    EXPECT_EQ(grown->ascent, 15 + excess / 2);
    EXPECT_EQ(grown->descent, 16 + excess - excess / 2);
}

TEST_F(QelMFSLayout, ScriptsDrawOneScriptStepSmaller)
{
    MFSTree squared = LaidOut("<+<T1xx><T1x2>>");
    const qel_SMFSNode* script = squared->firstChild->next;
    EXPECT_EQ(script->width, 5);
    EXPECT_EQ(squared->width, 11);
    port.calls.clear();
    DrawTree(squared.get(), Environment());
    EXPECT_TRUE(Drew("text x at (10,50) size 12"));
    EXPECT_TRUE(Drew("text 2 at (16," + std::to_string(50 + script->v) + ") size 10"));

    // A styled group inside a superscript keeps the script step: 24 points becomes 15.
    port.calls.clear();
    MFSTree styled = LaidOut("<+<T1xx><S#18<T1x2>>>");
    DrawTree(styled.get(), Environment());
    EXPECT_TRUE(std::any_of(port.calls.begin(), port.calls.end(),
                            [](const std::string& c) { return c.starts_with("text 2") && c.ends_with("size 15"); }));
}

TEST_F(QelMFSLayout, WrapsAndUnwrapsLinesToTheirWidth)
{
    // At 72 points a byte is 36 wide: "hello" (180) fits in 200, "hello world" does not.
    MFSTree lines = MFSParse("<VL<TBxhello world>>");
    lines->wrapWidth = 200;
    AllocLineBreaks(lines.get());
    UpdateLayout(lines.get(), Environment(72));
    EXPECT_EQ(EncodeMFS(lines.get()), "<VL<T5xhello><T5xworld><F19xxC8x20x8x>>");
    EXPECT_EQ(lines->width, 200);

    lines->wrapWidth = 500;
    MarkSubtreeDirty(lines.get());
    UpdateLayout(lines.get(), Environment(72));
    EXPECT_EQ(EncodeMFS(lines.get()), "<VL<TBxhello world>>");

    // A word wider than the width cannot be broken; with the mode byte the width grows.
    MFSTree word = MFSParse("<VL<T8xabcdefgh>>");
    word->wrapWidth = 100;
    AllocLineBreaks(word.get());
    UpdateLayout(word.get(), Environment(72));
    EXPECT_EQ(word->wrapWidth, 8 * 36 + 1);

    // Wrap width -1 takes the natural width + 1.
    MFSTree natural = MFSParse("<VL<T2xab><T3xcde>>");
    natural->wrapWidth = -1;
    UpdateLayout(natural.get(), Environment());
    EXPECT_EQ(natural->wrapWidth, 18 + 1);
}

TEST_F(QelMFSLayout, StacksLinesByAlignment)
{
    MFSTree lines = LaidOut("<VR<T1xa><T3xabc>>");
    EXPECT_EQ(lines->width, 18);
    EXPECT_EQ(lines->ascent, 9);
    EXPECT_EQ(lines->descent, 3 + 12);
    EXPECT_EQ(lines->firstChild->h, 12);
    EXPECT_EQ(lines->firstChild->next->v, 12);
    EXPECT_EQ(lines->positions, 1 + 3 + 1);
}

TEST_F(QelMFSLayout, CaretPositionsOfXSquared)
{
    MFSTree squared = LaidOut("<+<T1xx><T1x2>>");
    const qel_SMFSEnvironment environment = Environment();
    // Position: 0 before x, 1 after x, 2 before the 2, 3 after it, 4 after the node.
    const int32_t expectedH[] = {10, 16, 16, 21, 21};
    for (int32_t p = 0; p <= 4; ++p) {
        SCOPED_TRACE(p);
        const qel_SMFSCaret caret = CaretPoints(squared.get(), environment, p);
        EXPECT_EQ(caret.bottom.h, expectedH[p]);
        EXPECT_LT(caret.top.v, caret.bottom.v);
    }
    // Inside a text run the caret is shortened by an eighth above and two below.
    const qel_SMFSCaret first = CaretPoints(squared.get(), environment, 0);
    EXPECT_EQ(first.top.v, 50 - 9 + 1);
    EXPECT_EQ(first.bottom.v, 50 + 3 - 2);
}

TEST_F(QelMFSLayout, AnItalicCaretLeansRight)
{
    MFSTree run = LaidOut("<SS2<T2xab>>");
    const qel_SMFSCaret caret = CaretPoints(run.get(), Environment(), 1);
    EXPECT_EQ(caret.top.h - caret.bottom.h, 2 * ((9 + 3) / 8));
}

TEST_F(QelMFSLayout, ClickingOnAFractionBarPicksASide)
{
    MFSTree fraction = LaidOut("</<T1x1><T1x2>>");
    const qel_SMFSEnvironment environment = Environment();
    EXPECT_EQ(PixelToPosition(fraction.get(), environment, qel_SMFSPoint{17, 50}).position, 2);
    EXPECT_EQ(PixelToPosition(fraction.get(), environment, qel_SMFSPoint{17, 51}).position, 3);
    // In the numerator's box the numerator answers.
    EXPECT_EQ(PixelToPosition(fraction.get(), environment, qel_SMFSPoint{14 + 5, 50 - 8}).position, 2);
}

TEST_F(QelMFSLayout, APointRightOfALineGivesThatLinesEnd)
{
    MFSTree lines = LaidOut("<VL<T1xa><T3xabc>>");
    const qel_SMFSHit hit = PixelToPosition(lines.get(), Environment(), qel_SMFSPoint{10 + 17, 49});
    EXPECT_EQ(hit.position, 1);
    EXPECT_TRUE(hit.atEnd);
    EXPECT_EQ(PixelToPosition(lines.get(), Environment(), qel_SMFSPoint{10 + 7, 62}).position, 3);
}

TEST_F(QelMFSLayout, WordRangesStopAtWhiteSpaceAndTakeStructuresWhole)
{
    MFSTree row = LaidOut("<H<T6xab cde><SW2<T2xfg>></<T1x1><T1x2>>>");
    const qel_SMFSEnvironment environment = Environment();
    int32_t start = 0;
    int32_t end = 0;
    WordRange(row.get(), environment, 1, false, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    // The word continues into the styled run that follows.
    WordRange(row.get(), environment, 4, false, start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 8);
    WordRange(row.get(), environment, 8, false, start, end);
    EXPECT_EQ(start, 8);
    EXPECT_EQ(end, 8 + 5);
}

TEST_F(QelMFSLayout, DrawsStructuresThroughThePort)
{
    MFSTree empty = LaidOut("<H<0>>");
    port.calls.clear();
    DrawTree(empty.get(), Environment());
    EXPECT_TRUE(port.calls.empty());

    MFSTree fraction = LaidOut("</<T1x1><T1x2>>");
    port.calls.clear();
    DrawTree(fraction.get(), Environment());
    EXPECT_TRUE(Drew("text 1 at (14,44) size 12"));
    EXPECT_TRUE(Drew("text 2 at (14,63) size 12"));
    EXPECT_TRUE(Drew("fill [12,50,22,51]"));

    // Highlighting all of it paints its box once.
    port.calls.clear();
    HighlightRange(fraction.get(), Environment(), 0, fraction->positions);
    ASSERT_EQ(port.calls.size(), 1u);
    EXPECT_EQ(port.calls[0], "hilite [10,35,24,66]");

    // An italic run with a bar starts the bar A / 9 to the right.
    MFSTree bar = LaidOut("<SS2O2<T2xab>>");
    port.calls.clear();
    DrawTree(bar.get(), Environment());
    const int32_t A = bar->ascent;
    EXPECT_TRUE(Drew("line " + MFSFakePort::Point({10 + A / 9, 50 - A + 1}) + " " +
                     MFSFakePort::Point({10 + A / 9 + 12 - 1, 50 - A + 1})));
}

} // namespace

#include "qel_UMFSEdit.h"

#include <random>

namespace {

TEST_F(QelMFSLayout, RewrapsRandomTextsToEveryWidthAndBack)
{
    // Words of 1 to 7 letters at 12 points (6 pixels a byte); widths from one word to the
    // whole text. Every wrapped line fits (or is one word too long to break), and joining
    // the lines gives the text back.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 40; ++trial) {
        std::string text;
        const int words = 3 + static_cast<int>(rng() % 25);
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                text += ' ';
            text.append(1 + rng() % 7, static_cast<char>('a' + rng() % 26));
        }
        const int32_t width = 20 + static_cast<int32_t>(rng() % 200);
        SCOPED_TRACE(testing::Message() << text << " at " << width);
        qel_SMFSNode* lines = CreateNode(kMFSLines, nullptr, 0);
        CreateTextNode(text, lines);
        lines->mode = 0;
        lines->wrapWidth = width;
        AllocLineBreaks(lines);
        UpdateLayout(lines, Environment());
        for (const qel_SMFSNode* line = lines->firstChild; line; line = line->next) {
            const bool oneWord = WriteMFSPlain(line).find(' ') == std::string::npos;
            EXPECT_TRUE(line->width < width || oneWord) << EncodeMFS(lines);
        }
        EXPECT_EQ(WriteMFSPlain(lines), text);
        // Typing into the wrapped text keeps every line fitting and loses nothing.
        RecountPositions(lines);
        qel_SMFSNode* root = lines;
        ASSERT_TRUE(InsertNodeAt(root, root->positions / 2, Environment(), CreateTextNode("0123", nullptr)));
        ASSERT_EQ(root, lines);
        for (const qel_SMFSNode* line = lines->firstChild; line; line = line->next) {
            const bool oneWord = WriteMFSPlain(line).find(' ') == std::string::npos;
            EXPECT_TRUE(line->width < width || oneWord) << EncodeMFS(lines);
        }
        std::string typed = WriteMFSPlain(lines);
        EXPECT_EQ(typed.size(), text.size() + 4);
        typed.erase(typed.find("0123"), 4);
        EXPECT_EQ(typed, text);
        // Wider again: the lines join back into fewer.
        const int32_t count = CountChildren(lines);
        lines->wrapWidth = 100000;
        MarkSubtreeDirty(lines);
        UpdateLayout(lines, Environment());
        EXPECT_EQ(CountChildren(lines), 1);
        EXPECT_LE(CountChildren(lines), count);
        qel_SMFSNode* row = UnwrapLines(lines, Environment().style);
        EXPECT_EQ(WriteMFSPlain(row).size(), text.size() + 4);
        FreeTree(row);
    }
}

} // namespace
