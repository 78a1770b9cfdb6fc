#include "qel_CCommand.h"

#include "CommandTestSupport.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_UParamTokens.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

class QelCommand : public CCommandFixture {};

// The flag combinations: kept in the history, cannot be undone, touches nothing, and the
// unused undoable-without-change, which nothing would own if it were reported kept. A
// command A is in the history before X is done.
TEST_F(QelCommand, DoByFlags)
{
    struct Row {
        const char* name;
        bool undoable;
        bool changesTarget;
        bool kept;
        int32_t records;
        int touches;
        const char* log;
    };
    const Row rows[] = {
        {"undoable", true, true, true, 2, 2, "new X, do X"},
        {"cannot be undone: clears the history", false, true, false, 0, 2,
         "new X, do X, finish A 1 0 0, delete A, finish X 1 0 0, delete X"},
        {"changes nothing", false, false, false, 1, 1, "new X, do X, finish X 1 0 0, delete X"},
        {"undoable but changes nothing", true, false, false, 1, 1,
         "new X, do X, finish X 1 0 0, delete X"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RestartTarget();
        RunScript(*target, "A");
        target->ClearLog();
        auto* command = new CTestCommand(*target, "X", row.undoable, row.changesTarget);
        EXPECT_EQ(command->Do(true), row.kept);
        EXPECT_EQ(target->Log(), row.log);
        EXPECT_EQ(History().CountRecords(), row.records);
        EXPECT_EQ(target->touches, row.touches);
        EXPECT_TRUE(target->IsChanged());
        EXPECT_EQ(target->Model(), "A X");
        EXPECT_FALSE(History().IsBusy());
    }
}

TEST_F(QelCommand, CallerKeepsACommandNotKeptWithoutDeletion)
{
    auto command = std::make_unique<CTestCommand>(*target, "X", false, false);
    EXPECT_FALSE(command->Do(false));
    EXPECT_EQ(target->Log(), "new X, do X, finish X 1 0 0");
    command.reset();
    EXPECT_EQ(target->Log(), "new X, do X, finish X 1 0 0, delete X");
}

// Finish gets the record's state when the history drops the command: whether the change
// is in effect, and whether it was ever undone or redone.
TEST_F(QelCommand, FinishTellsTheStateWhenDropped)
{
    struct Row {
        const char* script;
        const char* finish;
    };
    const Row rows[] = {
        {"X c", "finish X 1 0 0"},
        {"X u c", "finish X 0 1 0"},
        {"X u r c", "finish X 1 1 1"},
        {"X u r u c", "finish X 0 1 1"},
        {"X u A", "finish X 0 1 0"},
        {"m X M", "finish X 1 0 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        RestartTarget();
        RunScript(*target, row.script);
        bool found = false;
        for (const std::string& entry : target->log)
            found = found || entry == row.finish;
        EXPECT_TRUE(found) << target->Log();
    }
}

TEST_F(QelCommand, UndoAndRedoMarkTheOwnRecordAndTouchTheTarget)
{
    auto* command = new CTestCommand(*target, "X");
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(target->touches, 1);
    History().Undo();
    EXPECT_FALSE(command->GetUndoRecord().IsDone());
    EXPECT_TRUE(command->GetUndoRecord().WasUndone());
    EXPECT_EQ(target->touches, 2);
    History().Redo();
    EXPECT_TRUE(command->GetUndoRecord().IsDone());
    EXPECT_TRUE(command->GetUndoRecord().WasRedone());
    EXPECT_EQ(target->touches, 3);
}

TEST_F(QelCommand, FailedDoItLeavesNoTraceAndKeepsTheBusyFlag)
{
    struct Row {
        const char* name;
        bool busyBefore;
        bool deleteIfNotKept;
    };
    const Row rows[] = {
        {"not busy, deleted", false, true},
        {"busy, deleted", true, true},
        {"not busy, kept by the caller", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RestartTarget();
        RunScript(*target, "A");
        target->ClearLog();
        History().SetBusy(row.busyBefore);
        const int32_t changes = History().GetChangeCount();
        auto* command = new CTestCommand(*target, "X", true, true, CTestCommand::kDo);
        QEL_EXPECT_THROW_MSG(command->Do(row.deleteIfNotKept), XTestFailure, "do X failed");
        EXPECT_EQ(History().IsBusy(), row.busyBefore);
        EXPECT_EQ(History().CountRecords(), 1);
        EXPECT_EQ(History().GetChangeCount(), changes);
        EXPECT_EQ(target->touches, 1);
        if (!row.deleteIfNotKept)
            delete command;
        EXPECT_EQ(target->Log(), "new X, finish X 0 0 0, delete X");
    }
}

// A history that cannot record: the command's change is taken back, or, when that fails
// too, stays in effect as one that cannot be undone, so the records before it are dropped
// rather than undone across it. Either way the failure is reported and the target counts
// as changed.
class CRefusingHistory : public qel_CUndoHistory {
public:
    void AddCommand(qel_MUndoActionOwner*, int32_t, qel_CCommand*, const qel_CString&,
                    const qel_CString&, bool) override
    {
        throw qel_XMemoryError("no room for the record");
    }
};

class CRefusingTarget : public CTestTarget {
public:
    qel_CUndoHistory& GetUndoHistory() override { return mRefusing; }

private:
    CRefusingHistory mRefusing;
};

// A target whose MarkChanged fails after the change: its own flag must still be set.
class CFailingTouchTarget : public CTestTarget {
public:
    void MarkChanged() override { throw qel_XMemoryError("no room to mark the document"); }
};

TEST_F(QelCommand, FailedRecordingTakesTheChangeBackOrLeavesItNotUndoable)
{
    struct Row {
        const char* name;
        int failing;
        const char* log;
        const char* model;
        int32_t recordsLeft;
    };
    const Row rows[] = {
        {"taken back", CTestCommand::kNone, "new X, do X, undo X, finish X 0 0 0, delete X", "", 1},
        {"cannot be taken back", CTestCommand::kUndo, "new X, do X, finish X 1 0 0, delete X", "X", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRefusingTarget refusing;
        refusing.GetUndoHistory().AddRecord(qel_CUndoAction(nullptr, kUndoSingleAction));
        auto* command = new CTestCommand(refusing, "X", true, true, row.failing);
        QEL_EXPECT_THROW_MSG(command->Do(true), qel_XMemoryError, "no room for the record");
        EXPECT_EQ(refusing.Log(), row.log);
        EXPECT_EQ(refusing.Model(), row.model);
        EXPECT_EQ(refusing.GetUndoHistory().CountRecords(), row.recordsLeft);
        EXPECT_FALSE(refusing.GetUndoHistory().IsBusy());
        EXPECT_TRUE(refusing.IsChanged());
    }
}

TEST_F(QelCommand, FailedTouchStillMarksTheTargetAndKeepsTheStep)
{
    CFailingTouchTarget failing;
    auto* command = new CTestCommand(failing, "X");
    EXPECT_TRUE(command->Do(true));
    EXPECT_TRUE(failing.IsChanged());
    EXPECT_EQ(failing.GetUndoHistory().CountRecords(), 1);
    // Undo and redo complete as well: the history's state follows the model.
    failing.GetUndoHistory().Undo();
    EXPECT_EQ(failing.Model(), "");
    EXPECT_EQ(failing.GetUndoHistory().GetRedoPosition(), 0);
    failing.GetUndoHistory().Redo();
    EXPECT_EQ(failing.Model(), "X");
    EXPECT_EQ(failing.GetUndoHistory().GetRedoPosition(), 1);
}

TEST_F(QelCommand, SideEffectIsNoStepOfItsOwn)
{
    auto* command = new CTestCommand(*target, "S");
    EXPECT_TRUE(command->DoAsSideEffect(true));
    EXPECT_TRUE(command->IsSideEffect());
    EXPECT_EQ(History().CountRecords(), 0);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(History().CountPendingSideEffects(), 1);
}

// Texts from string list 900 of the test strings, by item, by kind, and with the
// placeholder a command fills with the name of what it changed.
TEST_F(QelCommand, TextsFromStringLists)
{
    struct Row {
        const char* name;
        int32_t undoIndex;
        int32_t redoIndex;
        const char* undoText;
        const char* redoText;
    };
    const Row rows[] = {
        {"both present", 0, 1, "&Undo Alpha", "&Redo Alpha"},
        {"undo missing", 4, 5, "", "&Redo Only"},
        {"past the end", 40, 41, "", ""},
        {"negative", -2, -1, "", ""},
    };
    CTestCommand command(*target, "X", false, false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        command.SetUndoRedoNames(900, row.undoIndex, row.redoIndex);
        EXPECT_EQ(command.GetUndoText(), row.undoText);
        EXPECT_EQ(command.GetRedoText(), row.redoText);
    }
    command.SetUndoRedoTextsByKind(900, 23, 7164, 7166);
    EXPECT_EQ(command.GetUndoText(), "&Undo Kind 7166");
    EXPECT_EQ(command.GetRedoText(), "&Redo Kind 7166");
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    command.SetUndoRedoTextsByKind(900, max, min, max);
    EXPECT_EQ(command.GetUndoText(), "");
    EXPECT_EQ(command.GetRedoText(), "");
    command.Do(false);
}

TEST_F(QelCommand, PlaceholderTextsReachTheEditMenu)
{
    auto* command = new CTestCommand(*target, "X");
    command->SetUndoRedoNames(900, 2, 3);
    qel_CString undo = command->GetUndoText();
    qel_CString redo = command->GetRedoText();
    EXPECT_EQ(ReplaceParamToken(undo, 1, "Graph 1"), 1);
    EXPECT_EQ(ReplaceParamToken(redo, 1, "Graph 1"), 1);
    command->SetUndoRedoTexts(undo, redo);
    ASSERT_TRUE(command->Do(true));
    qel_CString shownUndo;
    qel_CString shownRedo;
    History().GetUndoRedoTexts(shownUndo, shownRedo);
    EXPECT_EQ(shownUndo, "&Undo Move Graph 1");
    History().Undo();
    History().GetUndoRedoTexts(shownUndo, shownRedo);
    EXPECT_EQ(shownRedo, "&Redo Move Graph 1");
}

TEST_F(QelCommand, IDCommandKeepsItsIdentifier)
{
    class CNamed : public qel_CIDCommand {
    public:
        explicit CNamed(qel_MCommandOwner* target) : qel_CIDCommand(target, 2541, kUndoSingleAction, false, false) {}
        void DoIt() override {}
    };
    CNamed command(target.get());
    EXPECT_EQ(command.GetIdentifier(), 2541);
    EXPECT_EQ(command.GetTarget(), target.get());
    EXPECT_FALSE(command.Do(false));
}

} // namespace
