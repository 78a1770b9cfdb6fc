/*
 * Runs the editing functions on small trees written in the encoded notation and compares the
 * re-encoded result with an expected string. Cases that need a selection or a snapshot go through
 * Open, which puts an edit record on the fixture's shared port and environment; the others parse a
 * tree and call the tree functions directly. Where an edit may put another node on top, the owning
 * handle is released before the call and a new one takes the root afterwards. The last case mixes
 * random edits and checks the tree after each step.
 */
#include "qel_UMFSEdit.h"

#include "MFSFakePort.h"
#include "MFSTestTrees.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The environment holds a pointer to the port, so both live in the fixture. The destructor's body
// runs before the members go, so the port still exists while the record is disposed of.
class QelMFSEdit : public testing::Test {
protected:
    QelMFSEdit()
    {
        environment.port = &port;
        environment.style = MFSBaseStyle();
    }
    // DisposeEditRecord hands the tree back here, and FreeTree releases it. Cases that work on
    // bare trees never set record, hence the null test.
    ~QelMFSEdit() override
    {
        if (record != nullptr)
            FreeTree(DisposeEditRecord(record, false));
    }
    // Gives the parsed tree to a new record. Call it once per test, since the destructor disposes
    // of just the record held last.
    qel_SMFSEditRecord& Open(std::string_view encoded, int selection = kMFSSelectStart)
    {
        qel_SMFSNode* tree = MFSParse(encoded).release();
        record = NewEditRecord(tree, environment, qel_SMFSRect{0, 0, 300, 100}, selection);
        return *record;
    }
    std::string Text() const { return EncodeMFS(record->root); }
    // Undo and redo as the commands do: swap the tree with the snapshot, and back.
    void ExpectUndoRedo(const std::string& before, const std::string& after)
    {
        // A fatal assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(record->snapshot.held);
        qel_SMFSNode* other = record->snapshot.tree;
        // Empties the snapshot so that other is the one owner of the old tree during the swaps.
        record->snapshot.tree = nullptr;
        record->snapshot.held = false;
        int32_t start = record->snapshot.start;
        int32_t end = record->snapshot.end;
        SwapTree(*record, other, start, end);
        EXPECT_EQ(Text(), before);
        // The first swap left the edited tree in other, so the same call now redoes. Afterwards
        // other is the old tree again and is freed below.
        SwapTree(*record, other, start, end);
        EXPECT_EQ(Text(), after);
        FreeTree(other);
    }
    // Returns the encoded tree after styling start..end. The string is built before held goes out
    // of scope and frees the tree.
    std::string Apply(std::string_view encoded, int32_t start, int32_t end, const qel_SMFSStyle& style)
    {
        MFSTree tree = MFSParse(encoded);
        qel_SMFSNode* root = tree.release();
        ApplyStyleToRange(root, environment, start, end, style);
        MFSTree held(root);
        return EncodeMFS(root);
    }

    MFSFakePort port;
    qel_SMFSEnvironment environment;
    qel_SMFSEditRecord* record = nullptr;
};

// The three insertions join one run, and the snapshot still holds the tree from before the first,
// so a single undo removes them all.
TEST_F(QelMFSEdit, TypingMakesOneRunAndOneSnapshot)
{
    qel_SMFSEditRecord& r = Open("<0>");
    for (const char* c : {"a", "b", "c"})
        ASSERT_TRUE(InsertPlainText(r, c));
    EXPECT_EQ(Text(), "<T3xabc>");
    EXPECT_EQ(r.start, 3);
    EXPECT_EQ(r.end, 3);
    EXPECT_EQ(EncodeMFS(r.snapshot.tree), "<0>");
    ExpectUndoRedo("<0>", "<T3xabc>");
}

// The pair \r\n counts as one line end. The caret lands at 3: one step for a, one for the break,
// one for b.
TEST_F(QelMFSEdit, LineEndsInPlainTextBreakLines)
{
    qel_SMFSEditRecord& r = Open("<0>");
    ASSERT_TRUE(InsertPlainText(r, "a\r\nb"));
    EXPECT_EQ(Text(), "<VL<T1xa><T1xb>>");
    EXPECT_EQ(r.start, 3);
    // A NUL byte ends the insertion.
    ASSERT_TRUE(InsertPlainText(r, std::string_view("c\0d", 3)));
    // The explicit length 3 keeps d in the view, so its absence shows that the insertion itself
    // stopped at the NUL.
    EXPECT_EQ(Text(), "<VL<T1xa><T2xbc>>");
}

// Position 0 is before the fraction and 1 before a, so 2 lies between a and b.
TEST_F(QelMFSEdit, ALineEndInsideAStructureBecomesASpace)
{
    qel_SMFSEditRecord& r = Open("</<T2xab><T1x2>>");
    SetSelection(r, 2, 2);
    ASSERT_TRUE(InsertPlainText(r, "\r"));
    EXPECT_EQ(Text(), "</<T3xa b><T1x2>>");
}

TEST_F(QelMFSEdit, BreakingANumeratorMakesACentredStack)
{
    MFSTree tree = MFSParse("</<T2xab><T1x2>>");
    qel_SMFSNode* root = tree.release();
    // Without the last argument the break is refused inside a structure. The refusal must leave
    // the tree intact, because the next call uses the same root.
    EXPECT_FALSE(BreakLine(root, 2, environment, false));
    ASSERT_TRUE(BreakLine(root, 2, environment, true));
    MFSTree held(root);
    EXPECT_EQ(EncodeMFS(root), "</<VC<T1xa><T1xb>><T1x2>>");
}

// A script has no position of its own before its base, so position 1 is both the end of a and the
// start of x. The break there counts as inside the script.
TEST_F(QelMFSEdit, ABreakAtAScriptsStartIsInsideIt)
{
    MFSTree tree = MFSParse("<H<T1xa><+<T1xx><T1x2>>>");
    qel_SMFSNode* root = tree.release();
    EXPECT_FALSE(BreakLine(root, 1, environment, false));
    EXPECT_EQ(EncodeMFS(root), "<H<T1xa><+<T1xx><T1x2>>>");
    ASSERT_TRUE(BreakLine(root, 0, environment, false)); // before the row's text: a plain break
    MFSTree held(root);
    EXPECT_EQ(EncodeMFS(root), "<VL<0><H<T1xa><+<T1xx><T1x2>>>>");
}

// Breaking inside an existing stack adds a line to it and keeps its alignment, while a break at
// either end of the text gives an empty line. In the last row the style wrapper is split too, so
// both halves stay styled.
TEST_F(QelMFSEdit, BreaksLinesOfText)
{
    // Each row: a tree, a position, and the tree after the break.
    struct Row {
        const char* before;
        int32_t position;
        const char* after;
    } rows[] = {
        {"<T2xab>", 1, "<VL<T1xa><T1xb>>"},
        {"<T2xab>", 0, "<VL<0><T2xab>>"},
        {"<T2xab>", 2, "<VL<T2xab><0>>"},
        {"<VC<T2xab><T1xc>>", 4, "<VC<T2xab><T1xc><0>>"},
        {"<VR<T2xab><T1xc>>", 1, "<VR<T1xa><T1xb><T1xc>>"},
        {"<H<SW2<T2xab>><T1xc>>", 1, "<VL<SW2<T1xa>><H<SW2<T1xb>><T1xc>>>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        MFSTree tree = MFSParse(row.before);
        qel_SMFSNode* root = tree.release();
        ASSERT_TRUE(BreakLine(root, row.position, environment, false));
        MFSTree held(root);
        EXPECT_EQ(EncodeMFS(root), row.after);
    }
}

// Line breaks and structure edges take positions too. In the fourth row, 1..4 covers b, the break
// and c, so a and d join in one run. A range that crosses one edge of the parentheses drops them
// from what remains, but 2..3, wholly inside, keeps them.
TEST_F(QelMFSEdit, ReplacesRanges)
{
    // Each row: a tree, the range removed, what remains, and what came out.
    struct Row {
        const char* before;
        int32_t start, end;
        const char* remains;
        const char* extracted;
    } rows[] = {
        {"<T5xabcde>", 1, 3, "<T3xade>", "<T2xbc>"},
        {"<T5xabcde>", 0, 5, "<0>", "<T5xabcde>"},
        {"<H<T2xab><SW2<T2xcd>>>", 1, 3, "<H<T1xa><SW2<T1xd>>>", "<H<T1xb><SW2<T1xc>>>"},
        {"<VL<T2xab><T2xcd>>", 1, 4, "<T2xad>", "<VL<T1xb><T1xc>>"},
        {"<H<T1xa><(<T2xbc>><T1xd>>", 0, 3, "<T2xcd>", "<H<T1xa><(<T1xb>>>"},
        {"<H<T1xa><(<T2xbc>><T1xd>>", 2, 3, "<H<T1xa><(<T1xc>><T1xd>>", "<T1xb>"},
        {"<+<T1xx><T1x2>>", 2, 3, "<T1xx>", "<T1x2>"},
        {"</<T2xab><T2xcd>>", 2, 5, "<T2xad>", "</<T1xb><T1xc>>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.before << " " << row.start << ".." << row.end);
        MFSTree tree = MFSParse(row.before);
        qel_SMFSNode* root = tree.release();
        qel_SMFSNode* extracted = nullptr;
        // The null argument means nothing is put in place of the range. The removed part comes
        // back as a separate tree, which the test must free as well.
        ASSERT_TRUE(ReplaceRange(root, row.start, row.end, environment, nullptr, &extracted));
        MFSTree held(root);
        MFSTree out(extracted);
        EXPECT_EQ(EncodeMFS(root), row.remains);
        EXPECT_EQ(EncodeMFS(extracted), row.extracted);
    }
}

TEST_F(QelMFSEdit, DeletingAScriptLeavesTheBase)
{
    qel_SMFSEditRecord& r = Open("<H<T1xa><+<T1xx><T1x2>>>");
    // After a (1) and x (2), position 3 is before the script's 2 and position 4 after it. Emptying
    // the script removes it, and x joins a.
    DeleteRange(r, 3, 4);
    EXPECT_EQ(Text(), "<T2xax>");
    EXPECT_EQ(r.start, 2); // the end of the base, where the script stood
    ExpectUndoRedo("<H<T1xa><+<T1xx><T1x2>>>", "<T2xax>");
}

TEST_F(QelMFSEdit, PastingAFractionOverARangeSelectsAfterIt)
{
    qel_SMFSEditRecord& r = Open("<T4xabcd>");
    SetSelection(r, 1, 3);
    ASSERT_TRUE(Paste(r, "</<T1x1><T1x2>>", true));
    EXPECT_EQ(Text(), "<H<T1xa></<T1x1><T1x2>><T1xd>>");
    // The fraction takes five positions: its two digits plus the steps in, across the bar and out.
    EXPECT_EQ(r.start, 1 + 5);
    EXPECT_EQ(r.end, 1 + 5);
    ExpectUndoRedo("<T4xabcd>", "<H<T1xa></<T1x1><T1x2>><T1xd>>");

    // Damaged encoded data pastes nothing and beeps.
    const int32_t beeps = port.beeps;
    EXPECT_FALSE(Paste(r, "</<T1x1>", true));
    EXPECT_EQ(port.beeps, beeps + 1);
}

TEST_F(QelMFSEdit, CopyAndCutGiveBothForms)
{
    qel_SMFSEditRecord& r = Open("<H<T2xab></<T1x1><T1x2>>>");
    std::string encoded;
    std::string plain;
    SelectAll(r);
    ASSERT_TRUE(CopySelection(r, encoded, plain));
    EXPECT_EQ(encoded, "<H<T2xab></<T1x1><T1x2>>>");
    EXPECT_EQ(plain, "ab(1/2)");
    EXPECT_EQ(Text(), "<H<T2xab></<T1x1><T1x2>>>");
    SetSelection(r, 0, 1);
    ASSERT_TRUE(CutSelection(r, encoded, plain));
    EXPECT_EQ(encoded, "<T1xa>");
    // The cut took a, so the selection is now a caret.
    EXPECT_EQ(Text(), "<H<T1xb></<T1x1><T1x2>>>");
    // With a caret there is nothing to copy: a beep.
    const int32_t beeps = port.beeps;
    EXPECT_FALSE(CopySelection(r, encoded, plain));
    EXPECT_EQ(port.beeps, beeps + 1);
}

// Styling splits a run at the ends of the range and joins neighbours that end up alike, so a and
// the already bold b become one run.
TEST_F(QelMFSEdit, StylingLeavesThatAlreadyHaveTheStyleChangesNothing)
{
    qel_SMFSStyle bold;
    bold[qel_SMFSStyle::kBold] = 2;
    EXPECT_EQ(Apply("<SW2<T2xab>>", 0, 2, bold), "<SW2<T2xab>>");
    EXPECT_EQ(Apply("<T4xabcd>", 1, 3, bold), "<H<T1xa><SW2<T2xbc>><T1xd>>");
    EXPECT_EQ(Apply("<H<T1xa><SW2<T1xb>>>", 0, 2, bold), "<SW2<T2xab>>");
    // The leaves of structures are reached through them.
    EXPECT_EQ(Apply("</<T1x1><T1x2>>", 0, 5, bold), "<SW2</<T1x1><T1x2>>>");

    MFSTree mixed = MFSParse("<H<T1xa><SW2<T1xb>>>");
    // A range whose leaves disagree reports 0 for that style. A caret at 2 takes the style of b
    // before it, and the size 12 comes from the environment, since no leaf sets one.
    EXPECT_EQ(GetRangeStyle(mixed.get(), environment, 0, 2)[qel_SMFSStyle::kBold], 0);
    EXPECT_EQ(GetRangeStyle(mixed.get(), environment, 2, 2)[qel_SMFSStyle::kBold], 2);
    EXPECT_EQ(GetRangeStyle(mixed.get(), environment, 0, 0)[qel_SMFSStyle::kSize], 12);
}

TEST_F(QelMFSEdit, TypingStyleAppliesToTheNextText)
{
    qel_SMFSEditRecord& r = Open("<T1xa>", kMFSSelectEnd);
    r.typingStyle[qel_SMFSStyle::kItalic] = 2;
    ASSERT_TRUE(InsertPlainText(r, "b"));
    EXPECT_EQ(Text(), "<H<T1xa><SS2<T1xb>>>");
    // The pending style is used up by the insertion, so later typing does not apply it again.
    EXPECT_TRUE(IsMFSStyleEmpty(r.typingStyle));
}

TEST_F(QelMFSEdit, AlignsTheLinesARangeTouches)
{
    MFSTree tree = MFSParse("<VL<T1xa><T1xb>>");
    // The range touches just the first line, yet the whole stack turns right, because alignment
    // belongs to the stack. Text outside a stack has nothing to align, so the call returns false.
    EXPECT_TRUE(SetAlignmentInRange(tree.get(), environment, 0, 1, kMFSAlignRight));
    EXPECT_EQ(EncodeMFS(tree.get()), "<VR<T1xa><T1xb>>");
    MFSTree text = MFSParse("<T1xa>");
    EXPECT_FALSE(SetAlignmentInRange(text.get(), environment, 0, 1, kMFSAlignRight));
}

TEST_F(QelMFSEdit, UnwrapsLinesPuttingWrapCharactersBack)
{
    qel_SMFSNode* lines = MFSParse("<VL<T5xhello><T5xworld><F19xxC8x20x8x>>").release();
    // The old tree passes to the call, and just the returned row is freed. The B in the result is
    // the length 11 in hexadecimal.
    qel_SMFSNode* row = UnwrapLines(lines, environment.style);
    MFSTree held(row);
    EXPECT_EQ(EncodeMFS(row), "<TBxhello world>");
}

TEST_F(QelMFSEdit, TheCaretBlinksAndHidesAroundEdits)
{
    qel_SMFSEditRecord& r = Open("<T2xab>", kMFSSelectEnd);
    // Drops calls recorded while the record was opened, so the sizes below count blinks alone.
    port.calls.clear();
    BlinkCaret(r);
    ASSERT_EQ(port.calls.size(), 1u);
    EXPECT_TRUE(r.caretShown);
    port.ticks += 10;
    BlinkCaret(r);
    EXPECT_EQ(port.calls.size(), 1u); // not yet half a second
    port.ticks += 30;
    BlinkCaret(r);
    EXPECT_FALSE(r.caretShown);
    EXPECT_EQ(port.calls.size(), 2u);
}

} // namespace

namespace {

// Every node's count is what its children give, and the tree survives its stored form.
void ExpectWholeTree(qel_SMFSNode* root)
{
    const std::string encoded = EncodeMFS(root);
    qel_SMFSCodecOptions keep;
    keep.flags = kMFSDecodeKeepWrapWidths;
    qel_SMFSDecodeResult back = DecodeMFS(encoded, &keep);
    ASSERT_EQ(back.code, kMFSDecodeOK) << encoded;
    MFSTree held(back.tree);
    // Compares counts worked out afresh by decoding with those stored in the tree, so the caller
    // must bring the counts up to date first.
    EXPECT_EQ(back.tree->positions, root->positions) << encoded;
    EXPECT_EQ(RootOf(root), root);
}

TEST_F(QelMFSEdit, RandomEditsKeepTreesWhole)
{
    const char* starts[] = {
        "<VL<T5xhello><H<T1xa></<T1x1><T2x23>><+<T1xx><T1x2>>><(</<T1xa><T1xb>>><R<T2xab>>>",
        "<H<SW2<T3xabc>><-<T1xx><T1xi>><|<T1xy>><T2x z>>",
        "<VC<T3xone><T3xtwo><T5xthree>>",
    };
    // The fixed seed gives the same edits on every run, so a failing step can be repeated.
    std::mt19937 rng(424242);
    for (const char* start : starts) {
        SCOPED_TRACE(start);
        qel_SMFSNode* root = MFSParse(start).release();
        for (int step = 0; step < 400; ++step) {
            RecountPositions(root);
            const int32_t n = root->positions;
            // The modulus is n + 1 because n itself, after the last element, is a valid position.
            const int32_t a = static_cast<int32_t>(rng() % static_cast<unsigned>(n + 1));
            const int32_t b = static_cast<int32_t>(rng() % static_cast<unsigned>(n + 1));
            const int32_t lo = std::min(a, b);
            const int32_t hi = std::max(a, b);
            SCOPED_TRACE(testing::Message() << "step " << step << " " << EncodeMFS(root) << " " << lo << ".." << hi);
            switch (rng() % 5) {
            case 0: ASSERT_TRUE(ReplaceRange(root, lo, hi, environment, nullptr, nullptr)); break;
            case 1: {
                qel_SMFSNode* select = nullptr;
                const int32_t kinds[] = {kMFSFraction, kMFSParens, kMFSSuper, kMFSRadical, kMFSSub, kMFSBars};
                qel_SMFSNode* node = NewTemplate(kinds[rng() % 6], &select);
                // The node now belongs to the tree and is not freed here.
                ASSERT_TRUE(ReplaceRange(root, lo, hi, environment, node, nullptr));
                break;
            }
            // The result is ignored, since a break inside a structure may rightly be refused.
            case 2: BreakLine(root, lo, environment, rng() % 2 == 0); break;
            case 3: {
                qel_SMFSStyle style;
                style[qel_SMFSStyle::kBold] = static_cast<int16_t>(1 + rng() % 2);
                ApplyStyleToRange(root, environment, lo, hi, style);
                break;
            }
            default: ASSERT_TRUE(InsertNodeAt(root, lo, environment, CreateTextNode("q r", nullptr))); break;
            }
            UpdateLayout(root, environment);
            ExpectWholeTree(root);
            // Leaves the loop instead of returning, so that the tree is still freed below.
            if (testing::Test::HasFatalFailure())
                break;
            // Starts again from the small tree, which keeps the remaining steps quick.
            if (root->positions > 300) {
                FreeTree(root);
                root = MFSParse(start).release();
            }
        }
        FreeTree(root);
    }
}

} // namespace
