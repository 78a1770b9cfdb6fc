/*
 * Checks a control text made of labels, a value bound to a notifying number, and free text. The
 * tests select a nugget, type into it and then commit, revert or move on, and compare the whole
 * text, the bound value, the undo history and the codes that the text announced. A typed value
 * stays in its nugget until Return or a move to another nugget commits it; only then does the
 * bound number change.
 */
#include "qel_CControlText.h"

#include "qel_CChangeTextNuggetCmd.h"
#include "qel_CNotifyingValueNugget.h"
#include "qel_NuggetTestSupport.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

namespace {

// "Mean = " [value 2] " and " [free text "note"]
class QelControlText : public ::testing::Test {
protected:
    void SetUp() override
    {
        text.AppendStaticText("Mean = ");
        // The nugget works on the fixture's value through a pointer, which is why value is
        // declared before owner and so destroyed after it.
        auto nugget = std::make_unique<qel_CNotifyingLongNugget>(&value, true);
        // The raw pointer is taken before the move; it stays usable because the nugget itself does
        // not move, only its ownership.
        valueNugget = nugget.get();
        text.AppendNugget(std::move(nugget));
        text.AppendStaticText(" and ");
        auto free = std::make_unique<qel_CEditableTextNugget>();
        free->SetText("note");
        freeNugget = free.get();
        text.AppendNugget(std::move(free));
        // Watching starts after the text is built, so the codes of the appends are not recorded
        // and each test begins with an empty list.
        recorder.Watch(&text, {kControlTextContentsChanged, kControlTextValueChanged, kControlTextSelectionChanged});
    }

    qel_LNotifyingValue<int32_t> value{qel_FourChar("Vchg"), 2};
    CTextOwner owner;
    qel_CControlText& text = owner.text;
    qel_CTextNugget* valueNugget = nullptr;
    qel_CTextNugget* freeNugget = nullptr;
    CCodeRecorder recorder;
};

TEST_F(QelControlText, WholeTextOffsetsAndLookups)
{
    EXPECT_EQ(text.GetText(), "Mean = 2  and note");
    EXPECT_EQ(text.GetNuggetOffset(valueNugget), 7);
    // 7 for the first label, 2 for the value with its trailing blank and 5 for " and ".
    EXPECT_EQ(text.GetNuggetOffset(freeNugget), 14);
    EXPECT_EQ(text.GetNuggetIndex(freeNugget), 3);
    EXPECT_EQ(text.GetNuggetAt(4), nullptr);
    EXPECT_EQ(text.GetNextNugget(freeNugget), nullptr);
    EXPECT_EQ(text.GetCurrentNugget(), freeNugget); // the last appended is current
    // Rows: offsets, preferred nugget, the nugget found (index).
    struct Row {
        int32_t a, b;
        int32_t found;
    };
    // The nuggets cover 0 to 7, 7 to 9, 9 to 14 and 14 to 18. The rows at 7, 9 and 14 settle which
    // neighbour owns a shared boundary; a range across two nuggets, 3 to 8, goes to the one
    // holding its start, and 19 lies past the end.
    const Row rows[] = {
        {0, 0, 0},
        {7, 7, 1},   // between a label and an editable value: the value
        {6, 6, 0},
        {8, 8, 1},
        {9, 9, 2},   // after the editable value (its trailing blank ends it): the next nugget
        {14, 14, 3}, // between a label and a free-text nugget: the free text
        {18, 18, 3}, // the end of the last nugget stays in it
        {3, 8, 0},
        {19, 19, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.a);
        qel_CTextNugget* found = text.FindNuggetAt(row.a, row.b, nullptr);
        EXPECT_EQ(text.GetNuggetIndex(found), row.found);
    }
}

TEST_F(QelControlText, TypingGoesOnlyIntoNuggetsThatTakeIt)
{
    // Offset 2 is inside the first label, which refuses typing and leaves the text as it was.
    text.SelectRange(2, 2);
    EXPECT_FALSE(text.ReplaceSelection("x", false));
    EXPECT_EQ(text.GetText(), "Mean = 2  and note");
    text.SelectRange(18, 18);
    EXPECT_EQ(text.GetCurrentNugget(), freeNugget);
    // Leaves only the codes of the typing itself to compare.
    recorder.codes.clear();
    EXPECT_TRUE(text.ReplaceSelection("s", false));
    EXPECT_EQ(text.GetText(), "Mean = 2  and notes");
    EXPECT_EQ(recorder.codes, (std::vector<uint32_t>{kControlTextContentsChanged, kControlTextSelectionChanged}));
    int32_t start = 0, end = 0;
    text.GetSelectionRange(start, end);
    EXPECT_EQ(start, 19);
    EXPECT_EQ(end, 19);
    // Escape puts back the text from before editing.
    text.RevertNuggetEdit();
    EXPECT_EQ(freeNugget->GetText(), "note");
    EXPECT_FALSE(freeNugget->IsModified());
}

TEST_F(QelControlText, CommittedValueEditsUndoAndRedoAsOneStep)
{
    text.SelectNuggetAt(8);
    ASSERT_EQ(text.GetCurrentNugget(), valueNugget);
    EXPECT_TRUE(text.ReplaceSelection("42", true));
    // The typed 42 is so far only in the nugget.
    EXPECT_EQ(value.Get(), 2); // not yet committed
    text.PressReturn();
    EXPECT_EQ(value.Get(), 42);
    EXPECT_FALSE(valueNugget->IsModified());
    EXPECT_EQ(text.GetText(), "Mean = 42  and note");
    ASSERT_TRUE(owner.history.CanUndo());
    qel_CString undoText, redoText;
    owner.history.GetUndoRedoTexts(undoText, redoText);
    owner.history.Undo();
    // One Undo has to bring back both the number and the text shown for it.
    EXPECT_EQ(value.Get(), 2);
    EXPECT_EQ(text.GetText(), "Mean = 2  and note");
    owner.history.Redo();
    EXPECT_EQ(value.Get(), 42);
}

TEST_F(QelControlText, AnInvalidValueIsReportedAndKeptAsTyped)
{
    // Has to exist before Return is pressed in order to catch the alert.
    CAlertRecorder alerts;
    text.SelectNuggetAt(8);
    text.ReplaceSelection("lots", true);
    text.PressReturn();
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_NE(alerts.alerts.front().find("\"lots\" is not a whole number."), std::string::npos);
    EXPECT_EQ(value.Get(), 2);
    EXPECT_TRUE(valueNugget->IsModified());
    EXPECT_EQ(valueNugget->GetText(), "lots");
    // Nothing was committed, so there is no step to undo.
    EXPECT_FALSE(owner.history.CanUndo());
}

TEST_F(QelControlText, TabMovesBetweenTabStopsAndCommitsTheValueLeft)
{
    text.SelectNuggetAt(8);
    text.ReplaceSelection("5", true);
    text.MoveToNextNugget(false);
    EXPECT_EQ(text.GetCurrentNugget(), freeNugget);
    EXPECT_EQ(value.Get(), 5);
    // Without this the codes of the first move and its commit would be compared as well.
    recorder.codes.clear();
    text.MoveToNextNugget(true); // the only tab stop again
    EXPECT_EQ(text.GetCurrentNugget(), freeNugget);
    // Landing on the same nugget still announces a selection change, but no change of contents or
    // value.
    EXPECT_EQ(recorder.codes, (std::vector<uint32_t>{kControlTextSelectionChanged}));

    qel_CControlText labels;
    labels.AppendStaticText("a");
    labels.AppendStaticText("b");
    CCodeRecorder quiet;
    quiet.Watch(&labels, {kControlTextSelectionChanged});
    labels.MoveToNextNugget(false);
    // With no tab stop to go to, the selection stays put and nothing is announced.
    EXPECT_TRUE(quiet.codes.empty());
    qel_CControlText empty;
    empty.MoveToNextNugget(false);
}

TEST_F(QelControlText, SelectionSetClampsAndSelectsWholeNuggets)
{
    qel_CControlText::CSelection selection;
    // Offsets count from the start of the nugget, not of the whole text, so 40 is cut to the 2
    // characters of "2 ".
    selection.Set(valueNugget, 40, 40);
    EXPECT_EQ(selection.start, 2); // "2 ": the caret at the end of the display text
    selection.Set(valueNugget, 3, 1);
    EXPECT_EQ(selection.start, 0);
    EXPECT_EQ(selection.end, 1); // up to the suffix
    EXPECT_TRUE(selection.changed);
    selection.Set(valueNugget, 0, 1);
    // The same range as before, 0 to 1, so this call reports no change.
    EXPECT_FALSE(selection.changed);
}

TEST_F(QelControlText, OutsideValueChangesAnnounceThemselves)
{
    value.Set(9);
    // The order matters: contents first, then value. The selection is not announced.
    EXPECT_EQ(recorder.codes, (std::vector<uint32_t>{kControlTextContentsChanged, kControlTextValueChanged}));
    EXPECT_EQ(text.GetText(), "Mean = 9  and note");
}

TEST_F(QelControlText, ACommandFindsItsNuggetByPosition)
{
    qel_LNotifyingValue<int32_t> other(qel_FourChar("Ochg"), 1);
    qel_CNotifyingLongNugget loose(&other, true);
    // The state is taken while the number is 1 and the nugget belongs to no text. A command that
    // did act would turn the 3 set below back into 1.
    qel_CChangeTextNuggetCmd lost(&owner, &loose, loose.CreateState());
    EXPECT_EQ(lost.GetPosition(), -1);
    other.Set(3);
    lost.UndoIt(); // does nothing
    EXPECT_EQ(other.Get(), 3);
}

} // namespace
