/*
 * Runs an edit session against a fake port and checks each step through two readings: the edited
 * tree encoded as text, and the start and end of the selection in the session's record. The
 * fixture decodes a text into an expression and opens the session over it, so a test states its
 * start and its expected result in the same notation. Edits stay in the session's own copy until a
 * close with true puts them back into the expression. Positions count characters, line breaks and
 * places inside structures, not bytes.
 */
#include "qel_CMFSEditSession.h"

#include "MFSFakePort.h"
#include "MFSTestTrees.h"

#include <gtest/gtest.h>

namespace {

class CCounter : public qel_MReceiver {
public:
    void ReceiveNotification(qel_CNotification& n) override
    {
        if (n.GetCode() == qel_CMFSExpression::kExchanged)
            ++exchanges;
    }
    int exchanges = 0;
};

// The session is declared last, so it is destroyed before the expression, the environment and the
// port it was opened with.
class QelMFSEditSession : public testing::Test {
protected:
    QelMFSEditSession()
    {
        environment.port = &port;
        environment.style = MFSBaseStyle();
    }
    void Open(std::string_view encoded, int mode = 0)
    {
        // A decode result above 1 fails the test, but the assertion leaves only Open; the test
        // body goes on after it.
        ASSERT_LE(expression.SetEncodedText(encoded, nullptr), 1);
        session.Open(expression, environment, qel_SMFSRect{0, 0, 400, 200}, mode);
    }
    // Reads the session's copy. The expression still holds the old text while the session is open.
    std::string Text() const { return EncodeMFS(session.GetEditRoot()); }
    std::pair<int32_t, int32_t> Selection() const
    {
        return {session.GetRecord()->start, session.GetRecord()->end};
    }
    void Select(int32_t s, int32_t e) { SetSelection(*session.GetRecord(), s, e); }

    MFSFakePort port;
    qel_SMFSEnvironment environment;
    qel_CMFSExpression expression;
    qel_CMFSEditSession session;
};

TEST_F(QelMFSEditSession, EditsACopyAndPutsItBackOnClose)
{
    Open("<T2xab>");
    CCounter counter;
    counter.ListenTo(&expression, qel_CMFSExpression::kExchanged);
    session.DoKey(kMFSKeyEnd, false);
    ASSERT_TRUE(session.TypeText("c"));
    EXPECT_EQ(EncodeMFS(expression.GetRoot()), "<T2xab>");
    session.Close(true);
    EXPECT_EQ(EncodeMFS(expression.GetRoot()), "<T3xabc>");
    // The counter has listened since before the typing, so a single exchange covers the typing and
    // the close together.
    EXPECT_EQ(counter.exchanges, 1);
    EXPECT_FALSE(session.IsOpen());
}

TEST_F(QelMFSEditSession, ArrowsStopAtTheEnds)
{
    // Left at 0 and right at n stay; delete at the ends does nothing.
    Open("<T2xab>");
    session.DoKey(kMFSKeyLeft, false);
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    session.DoKey(kMFSKeyDeleteBackward, false);
    EXPECT_EQ(Text(), "<T2xab>");
    session.DoKey(kMFSKeyEnd, false);
    session.DoKey(kMFSKeyRight, false);
    EXPECT_EQ(Selection(), std::make_pair(2, 2));
    session.DoKey(kMFSKeyDeleteForward, false);
    EXPECT_EQ(Text(), "<T2xab>");
    // Shift-left selects the position before the caret; shift-right shrinks it back.
    session.DoKey(kMFSKeyLeft, true);
    // The end at 2 stays fixed while the other end moves to 1 and back.
    EXPECT_EQ(Selection(), std::make_pair(1, 2));
    session.DoKey(kMFSKeyRight, true);
    EXPECT_EQ(Selection(), std::make_pair(2, 2));
    session.DoKey(kMFSKeyDeleteBackward, false);
    EXPECT_EQ(Text(), "<T1xa>");
}

TEST_F(QelMFSEditSession, SymbolKeysInsertASymbolNode)
{
    Open("<0>");
    session.DoKey(0x0841, false);
    // The low byte of the key, 41, shows up in the node. The caret ends behind the symbol, at
    // position 1.
    EXPECT_EQ(Text(), "<!41>");
    EXPECT_EQ(Selection(), std::make_pair(1, 1));
}

TEST_F(QelMFSEditSession, StructureKeysInsertTemplates)
{
    // Each row: a key and the template it inserts into an empty text.
    struct Row {
        int32_t key;
        const char* text;
        // What must be selected after the key: a range, not a caret, from 1 to 2 in six rows and
        // from 2 to 3 for superscript and subscript.
        std::pair<int32_t, int32_t> selection;
    } rows[] = {
        {kMFSKeyFraction, "</<T1x?><T1x?>>", {1, 2}},
        {kMFSKeyBrackets, "<[<T1x?>>", {1, 2}},
        {kMFSKeyParentheses, "<(<T1x?>>", {1, 2}},
        {kMFSKeyBraces, "<{<T1x?>>", {1, 2}},
        {kMFSKeySuperscript, "<+<T1x?><T1x?>>", {2, 3}},
        {kMFSKeyRadical, "<R<T1x?>>", {1, 2}},
        {kMFSKeyBars, "<|<T1x?>>", {1, 2}},
        {kMFSKeySubscript, "<-<T1x?><T1x?>>", {2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        Open("<0>");
        session.DoKey(row.key, false);
        EXPECT_EQ(Text(), row.text);
        EXPECT_EQ(Selection(), row.selection);
        // Closing with false drops the template; the next row decodes its empty text again in
        // Open.
        session.Close(false);
    }
}

TEST_F(QelMFSEditSession, VerticalMovesKeepTheirColumn)
{
    Open("<VL<T3xabc><T3xdef><T3xghi>>");
    // A line break takes one position, so the lines start at 0, 4 and 8 and the text ends at 11.
    // Position 5 is column 1 of the second line, and up leads to 0 + 1 = 1.
    Select(5, 5); // between d and e
    session.DoKey(kMFSKeyUp, false);
    EXPECT_EQ(Selection(), std::make_pair(1, 1));
    session.DoKey(kMFSKeyUp, false);
    EXPECT_EQ(Selection(), std::make_pair(0, 0)); // up on the first line goes to 0
    session.DoKey(kMFSKeyDown, false);
    // The caret stood at 0, yet down leads to 4 + 1 = 5 and not to 4: column 1 is remembered
    // across the stop at the start. The next down gives 8 + 1 = 9.
    EXPECT_EQ(Selection().first, 5);
    session.DoKey(kMFSKeyDown, false);
    EXPECT_EQ(Selection().first, 9);
    session.DoKey(kMFSKeyDown, false);
    EXPECT_EQ(Selection().first, 11); // down on the last line goes to n
}

TEST_F(QelMFSEditSession, NewLineBreaksAndBeepsInsideStructures)
{
    Open("<T2xab>");
    Select(1, 1);
    session.DoKey(kMFSKeyNewLine, false);
    EXPECT_EQ(Text(), "<VL<T1xa><T1xb>>");
    // Position 1 is behind a, and the break itself takes the step to 2, the start of the second
    // line.
    EXPECT_EQ(Selection(), std::make_pair(2, 2));
    session.Close(false);

    Open("</<T2xab><T1x2>>");
    // Inside the numerator 1 lies before a and 2 between a and b, since entering the fraction
    // takes a position.
    Select(2, 2);
    session.DoKey(kMFSKeyNewLine, false);
    EXPECT_EQ(port.beeps, 1);
    EXPECT_EQ(Text(), "</<T2xab><T1x2>>");
    // With the second argument true the same key splits the numerator into a stack (VC) at the
    // caret.
    session.DoKey(kMFSKeyNewLine, true);
    EXPECT_EQ(Text(), "</<VC<T1xa><T1xb>><T1x2>>");
}

TEST_F(QelMFSEditSession, ADoubleClickSelectsAWord)
{
    Open("<T7xab cdef>"); // 6 pixels a byte, drawn from the view's left edge
    // 25 / 6 is a little over 4, so the caret goes to 4.
    session.TrackMouse(qel_SMFSPoint{25, 5}, false);
    EXPECT_EQ(Selection(), std::make_pair(4, 4));
    port.ticks += 10;
    // Ten ticks later, 2 pixels to the right and 1 down, the click counts as the second of a pair
    // and takes cdef, positions 3 to 7.
    session.TrackMouse(qel_SMFSPoint{27, 6}, false);
    EXPECT_EQ(Selection(), std::make_pair(3, 7));

    // The same second click 5 pixels away places a caret.
    session.TrackMouse(qel_SMFSPoint{7, 5}, false);
    port.ticks += 10;
    // 12 / 6 = 2. The pause is again 10 ticks, so the distance alone keeps this from being a
    // double click.
    session.TrackMouse(qel_SMFSPoint{12, 5}, false);
    EXPECT_EQ(Selection(), std::make_pair(2, 2));

    // Dragging selects from the first point.
    port.ticks += 100;
    // The list holds the further points of the drag. The first point, 1, gives position 0, and the
    // last, 37, gives 6 and sets the other end.
    session.TrackMouse(qel_SMFSPoint{1, 5}, false, {qel_SMFSPoint{13, 5}, qel_SMFSPoint{37, 5}});
    EXPECT_EQ(Selection(), std::make_pair(0, 6));
}

TEST_F(QelMFSEditSession, StylesWithACaretWaitForTyping)
{
    Open("<T2xab>");
    Select(2, 2);
    qel_SMFSStyle bold;
    bold[qel_SMFSStyle::kBold] = 2;
    // With nothing selected there is no text to change. The session holds the style, reports it as
    // the selection's style and puts it on the next typed text.
    session.ApplyStyleToSelection(bold);
    EXPECT_EQ(Text(), "<T2xab>");
    EXPECT_EQ(session.GetSelectionStyle()[qel_SMFSStyle::kBold], 2);
    session.TypeText("c");
    EXPECT_EQ(Text(), "<H<T2xab><SW2<T1xc>>>");
    Select(0, 1);
    // With a range the style applies at once and splits the run: a takes the style, b stays plain.
    session.ApplyStyleToSelection(bold);
    EXPECT_EQ(Text(), "<H<SW2<T1xa>><T1xb><SW2<T1xc>>>");
}

TEST_F(QelMFSEditSession, UndoStateSwapsWithTheExpression)
{
    Open("<T2xab>");
    // State and snapshot are both taken before the edit; together they describe the session as it
    // was.
    qel_SMFSUndoState state = session.GetUndoState();
    qel_CMFSExpression snapshot(session.GetEditRoot(), qel_CMFSExpression::kCopy);
    session.DoKey(kMFSKeyEnd, false);
    session.TypeText("c");
    // The command holds the snapshot in its own expression and swaps it in.
    session.SwapUndoState(snapshot, state);
    EXPECT_EQ(Text(), "<T2xab>");
    EXPECT_EQ(EncodeMFS(snapshot.GetRoot()), "<T3xabc>");
    // The first swap left the edited text in snapshot and its selection in state, so the same call
    // a second time brings the edit back, with the caret at 3.
    session.SwapUndoState(snapshot, state);
    EXPECT_EQ(Text(), "<T3xabc>");
    EXPECT_EQ(Selection(), std::make_pair(3, 3));
}

TEST_F(QelMFSEditSession, ClipboardFormsRoundTrip)
{
    // Mode 2 opens with everything selected: the copy and the cut below take the whole text
    // without a call of Select.
    Open("<H<T2xab></<T1x1><T1x2>>>", 2);
    std::string encoded;
    std::string plain;
    ASSERT_TRUE(session.CopyText(encoded, plain));
    EXPECT_EQ(plain, "ab(1/2)");
    ASSERT_TRUE(session.CutText(encoded, plain));
    EXPECT_EQ(Text(), "<0>");
    // Both forms are offered and the encoded one wins, since the fraction comes back as a
    // structure and not as the characters (1/2).
    ASSERT_TRUE(session.PasteText(encoded, plain));
    EXPECT_EQ(Text(), "<H<T2xab></<T1x1><T1x2>>>");
    // Without an encoded form the plain text is used, and its carriage return starts a new line.
    ASSERT_TRUE(session.PasteText("", "x\ry"));
    EXPECT_EQ(Text(), "<VL<H<T2xab></<T1x1><T1x2>><T1xx>><T1xy>>");
    EXPECT_FALSE(session.PasteText("", ""));
}

} // namespace

namespace {

TEST_F(QelMFSEditSession, PositionsCountCharactersNotBytes)
{
    // "café" is five bytes and four characters.
    Open("<T5xcaf\xC3\xA9>");
    // The 5 in T5 counts bytes, while the positions go from 0 to 4.
    EXPECT_EQ(session.GetEditPositionCount(), 4);
    session.DoKey(kMFSKeyEnd, false);
    EXPECT_EQ(Selection(), std::make_pair(4, 4));
    session.DoKey(kMFSKeyLeft, false);
    session.TypeText("x");
    EXPECT_EQ(Text(), "<T6xcafx\xC3\xA9>");
    session.DoKey(kMFSKeyEnd, false);
    session.DoKey(kMFSKeyDeleteBackward, false);
    // One backward delete removes both bytes of the last character, so six bytes become four.
    EXPECT_EQ(Text(), "<T4xcafx>");
    // A cut in the middle of multi-byte text keeps whole characters.
    session.TypeText("\xE2\x88\x9E\xE2\x88\x9E");
    // Each typed sign takes three bytes but one position. The range 4 to 5 is the first of them,
    // and cutting it leaves 4 + 3 = 7 bytes.
    Select(4, 5);
    std::string encoded;
    std::string plain;
    ASSERT_TRUE(session.CutText(encoded, plain));
    EXPECT_EQ(plain, "\xE2\x88\x9E");
    EXPECT_EQ(Text(), "<T7xcafx\xE2\x88\x9E>");
}

} // namespace
