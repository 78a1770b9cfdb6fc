#include "qel_CUndoHistory.h"

#include "CommandTestSupport.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

class QelUndoHistory : public CCommandFixture {
protected:
    void ExpectState(const char* model, int32_t records, int32_t position, const char* undoText,
                     const char* redoText)
    {
        EXPECT_EQ(target->Model(), model);
        EXPECT_EQ(History().CountRecords(), records);
        EXPECT_EQ(History().GetRedoPosition(), position);
        qel_CString undo;
        qel_CString redo;
        History().GetUndoRedoTexts(undo, redo);
        EXPECT_EQ(undo, undoText);
        EXPECT_EQ(redo, redoText);
    }
};

struct SScriptRow {
    const char* name;
    const char* script;
    const char* model;
    int32_t records;
    int32_t position;
    const char* undoText;
    const char* redoText;
};

// Sequences of do, undo and redo over single records, groups (empty, unnamed, nested,
// rolled back), side effects, marks, changes that cannot be undone and clearing. The
// model lists the commands in effect; the texts are what the Edit menu shows.
const SScriptRow kScriptRows[] = {
    {"empty history", "", "", 0, 0, "Can't &Undo", "Can't &Redo"},
    {"one command", "A", "A", 1, 1, "&Undo A", "Can't &Redo"},
    {"undo", "A u", "", 1, 0, "Can't &Undo", "&Redo A"},
    {"undo and redo", "A u r", "A", 1, 1, "&Undo A", "Can't &Redo"},
    {"undo past the start", "A u u", "", 1, 0, "Can't &Undo", "&Redo A"},
    {"redo past the end", "A r", "A", 1, 1, "&Undo A", "Can't &Redo"},
    {"two undos and a redo", "A B u u r", "A", 2, 1, "&Undo A", "&Redo B"},
    {"a new command cuts off redo", "A B u C", "A C", 2, 2, "&Undo C", "Can't &Redo"},
    {"group undoes as one", "[ A B ]G u", "", 4, 0, "Can't &Undo", "&Redo G"},
    {"group redoes as one", "[ A B ]G u r", "A B", 4, 4, "&Undo G", "Can't &Redo"},
    {"command after a group", "[ A B ]G C u", "A B", 5, 4, "&Undo G", "&Redo C"},
    {"unnamed group shows its last texts", "[ A B ]", "A B", 4, 4, "&Undo B", "Can't &Redo"},
    {"unnamed group after undo", "[ A B ] u", "", 4, 0, "Can't &Undo", "&Redo B"},
    {"empty group leaves nothing", "A [ ]G", "A", 1, 1, "&Undo A", "Can't &Redo"},
    {"nested groups undo as one", "[ A [ B C ]I ]O u", "", 7, 0, "Can't &Undo", "&Redo O"},
    {"nested groups redo as one", "[ A [ B C ]I ]O u r", "A B C", 7, 7, "&Undo O", "Can't &Redo"},
    {"inner group of an unnamed one", "[ A [ B C ]I ]", "A B C", 7, 7, "&Undo I", "Can't &Redo"},
    {"rolled back group", "A [ B C x", "A", 1, 1, "&Undo A", "Can't &Redo"},
    {"rolled back with a nested group", "A [ B [ C ]I D x", "A", 1, 1, "&Undo A", "Can't &Redo"},
    {"undo inside an open group does nothing", "A [ B u", "A B", 3, 3, "Can't &Undo", "Can't &Redo"},
    {"side effect rides with the next record", "s:S A", "S A", 1, 1, "&Undo A", "Can't &Redo"},
    {"side effect undone with its record", "s:S A u", "", 1, 0, "Can't &Undo", "&Redo A"},
    {"side effect is not redone", "s:S A u r", "A", 1, 1, "&Undo A", "Can't &Redo"},
    {"side effect undone only once", "s:S A u r u", "", 1, 0, "Can't &Undo", "&Redo A"},
    {"pending side effect stays", "A s:S u", "S", 1, 0, "Can't &Undo", "&Redo A"},
    {"mark before typing", "A m B", "A B", 3, 3, "&Undo B", "Can't &Redo"},
    {"mark shows the record before it", "A m", "A", 2, 2, "&Undo A", "Can't &Redo"},
    {"mark alone cannot be undone", "m", "", 1, 1, "Can't &Undo", "Can't &Redo"},
    {"undo over a mark removes it", "A m u", "", 1, 0, "Can't &Undo", "&Redo A"},
    {"removing the mark keeps the typing", "A m B M", "A B", 1, 1, "&Undo A", "Can't &Redo"},
    {"cannot undo, no mark: cleared", "A B n:N", "A B N", 0, 0, "Can't &Undo", "Can't &Redo"},
    {"cannot undo after a mark", "A m B n:N", "A B N", 2, 2, "&Undo A", "Can't &Redo"},
    {"cannot undo in a group: cleared at its end", "A [ B n:N C ]G", "A B N C", 0, 0, "Can't &Undo",
     "Can't &Redo"},
    {"cannot undo in an empty group", "A [ n:N ]", "A N", 0, 0, "Can't &Undo", "Can't &Redo"},
    {"cannot undo in a rolled back group", "A [ B n:N x", "A N", 0, 0, "Can't &Undo", "Can't &Redo"},
    {"clear", "A B u c", "A", 0, 0, "Can't &Undo", "Can't &Redo"},
};

TEST_F(QelUndoHistory, ScriptsEndInTheirState)
{
    for (const SScriptRow& row : kScriptRows) {
        SCOPED_TRACE(row.name);
        RestartTarget();
        RunScript(*target, row.script);
        ExpectState(row.model, row.records, row.position, row.undoText, row.redoText);
        EXPECT_EQ(History().CanUndo(), std::string(row.undoText) != "Can't &Undo");
        EXPECT_EQ(History().CanRedo(), std::string(row.redoText) != "Can't &Redo");
    }
}

// The history drops no old record to save room: every step stays undoable.
TEST_F(QelUndoHistory, WithoutLimitKeepsEveryRecord)
{
    History().SetLimit(0);
    std::string script;
    std::string model;
    for (int i = 0; i < 600; ++i) {
        const std::string name = "C" + std::to_string(i);
        script += name + " ";
        model += (i == 0 ? "" : " ") + name;
    }
    RunScript(*target, script);
    EXPECT_EQ(target->Model(), model);
    EXPECT_EQ(History().CountRecords(), 600);
    for (int i = 0; i < 600; ++i)
        History().Undo();
    EXPECT_EQ(target->Model(), "");
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(History().CountRecords(), 600);
}

// The limit counts steps (a record, or a group whole; marks are none) and drops the oldest
// done ones; never a mark or what follows it, never a step that can be redone, nothing
// while a group is open.
TEST_F(QelUndoHistory, LimitDropsTheOldestDoneSteps)
{
    struct Row {
        const char* name;
        const char* script;
        int32_t limit;
        int32_t records;
        // The model after undoing all that can be undone.
        const char* leftAfterUndo;
        const char* discarded;
    };
    const Row rows[] = {
        {"one over", "A B C D", 3, 3, "A", "finish A 1 0 0, delete A"},
        {"a group goes whole", "[ A B ]G C D E", 3, 3, "A B", "finish A 1 0 0, delete A, finish B 1 0 0, delete B"},
        {"a mark in front stays", "m A B C D", 3, 5, "", ""},
        {"up to a mark", "A m B C D", 3, 4, "A", "finish A 1 0 0, delete A"},
        {"a group closing counts once", "X Y [ A B C ]G", 2, 6, "X", "finish X 1 0 0, delete X"},
        {"at the limit", "A B", 2, 2, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RestartTarget();
        History().SetLimit(row.limit);
        RunScript(*target, row.script);
        EXPECT_EQ(History().CountRecords(), row.records);
        const std::string log = target->Log();
        std::string discarded;
        for (const std::string& entry : target->log)
            if (entry.starts_with("finish") || entry.starts_with("delete"))
                discarded += (discarded.empty() ? "" : ", ") + entry;
        EXPECT_EQ(discarded, row.discarded) << log;
        while (History().CanUndo())
            History().Undo();
        EXPECT_EQ(target->Model(), row.leftAfterUndo);
    }
}

TEST_F(QelUndoHistory, LoweringTheLimitKeepsWhatCanBeRedone)
{
    RunScript(*target, "A B C u u");
    History().SetLimit(1);
    EXPECT_EQ(History().CountRecords(), 2);
    EXPECT_EQ(History().GetRedoPosition(), 0);
    EXPECT_FALSE(History().CanUndo());
    RunScript(*target, "r r");
    EXPECT_EQ(target->Model(), "A B C");
    // Redone, they are done steps: the next one trims them to the limit.
    RunScript(*target, "D");
    EXPECT_EQ(History().CountRecords(), 1);

    // Nothing is trimmed inside an open group; closing it trims.
    RestartTarget();
    RunScript(*target, "A B [ C");
    History().SetLimit(1);
    EXPECT_EQ(History().CountRecords(), 4);
    RunScript(*target, "]");
    EXPECT_EQ(History().CountRecords(), 3);
}

TEST_F(QelUndoHistory, NewHistoriesTakeTheDefaultLimit)
{
    EXPECT_EQ(qel_CUndoHistory::GetDefaultLimit(), qel_CUndoHistory::kStandardLimit);
    EXPECT_EQ(History().GetLimit(), 100);
    qel_CUndoHistory::SetDefaultLimit(7);
    qel_CUndoHistory made;
    qel_CUndoHistory::SetDefaultLimit(qel_CUndoHistory::kStandardLimit);
    EXPECT_EQ(made.GetLimit(), 7);
    EXPECT_EQ(History().GetLimit(), 100);
}

TEST_F(QelUndoHistory, GroupUndoesNewestFirstAndRedoesOldestFirst)
{
    RunScript(*target, "[ A B C ]G");
    target->ClearLog();
    RunScript(*target, "u r");
    EXPECT_EQ(target->Log(), "undo C, undo B, undo A, redo A, redo B, redo C");
}

TEST_F(QelUndoHistory, SideEffectsAreUndoneAfterTheirRecordNewestFirst)
{
    RunScript(*target, "s:S s:T A");
    EXPECT_EQ(History().GetRecord(0).CountSideEffects(), 2);
    target->ClearLog();
    RunScript(*target, "u r u");
    // Each side effect is undone once and never again: spent, it waits for its record.
    EXPECT_EQ(target->Log(), "undo A, undo T, undo S, redo A, undo A");
    EXPECT_EQ(History().GetRecord(0).CountSideEffects(), 0);
    target->ClearLog();
    History().Clear();
    EXPECT_EQ(target->Log(), "finish A 0 1 1, delete A, finish T 0 1 0, delete T, finish S 0 1 0, delete S");
}

// What a record or an earlier side effect holds may own a later side effect (a deleted
// component that its command keeps): a record's side effects are discarded newest first,
// then the record.
TEST_F(QelUndoHistory, SideEffectsAreDiscardedBeforeTheirRecordNewestFirst)
{
    RunScript(*target, "s:S s:T A");
    target->ClearLog();
    RunScript(*target, "c");
    EXPECT_EQ(target->Log(), "finish T 1 0 0, delete T, finish S 1 0 0, delete S, finish A 1 0 0, delete A");
}

TEST_F(QelUndoHistory, SideEffectsDoneDuringRedoRideWithTheRedoneRecord)
{
    RunScript(*target, "A u s:S r");
    EXPECT_EQ(History().CountPendingSideEffects(), 0);
    EXPECT_EQ(History().GetRecord(0).CountSideEffects(), 1);
    EXPECT_EQ(target->Model(), "S A");
    RunScript(*target, "u");
    EXPECT_EQ(target->Model(), "");
}

TEST_F(QelUndoHistory, CutOffRecordsAreDiscardedNewestFirst)
{
    RunScript(*target, "A B C u u");
    target->ClearLog();
    RunScript(*target, "D");
    EXPECT_EQ(target->Log(), "new D, do D, finish C 0 1 0, delete C, finish B 0 1 0, delete B");
}

TEST_F(QelUndoHistory, ClearDiscardsRedoableNewestFirstThenDoneOldestFirst)
{
    RunScript(*target, "A B C D u u");
    target->ClearLog();
    History().Clear();
    EXPECT_EQ(target->Log(), "finish D 0 1 0, delete D, finish C 0 1 0, delete C, "
                             "finish A 1 0 0, delete A, finish B 1 0 0, delete B");
}

TEST_F(QelUndoHistory, RollBackUndoesSideEffectsBeforeTheirRecord)
{
    RunScript(*target, "[ A s:S B");
    target->ClearLog();
    History().RollBackGroup();
    EXPECT_EQ(target->Log(), "undo S, undo B, finish B 0 1 0, delete B, finish S 0 1 0, delete S, "
                             "undo A, finish A 0 1 0, delete A");
    EXPECT_EQ(History().GetGroupDepth(), 0);
    EXPECT_FALSE(History().IsBusy());
}

TEST_F(QelUndoHistory, EmptyGroupHandsItsSideEffectsOn)
{
    RunScript(*target, "s:S [ ] A u");
    EXPECT_EQ(History().CountRecords(), 1);
    EXPECT_EQ(target->Model(), "");
}

// The change count moves with every ordinary record and every Undo and Redo, and not with
// side effects; what callers compare to learn whether anything happened in between.
TEST_F(QelUndoHistory, ChangeCount)
{
    struct Row {
        const char* script;
        int32_t count;
    };
    const Row rows[] = {
        {"A", 1}, {"s:S", 1}, {"u", 2}, {"r", 3}, {"r", 4}, {"[", 5}, {"B", 6}, {"]G", 7}, {"m", 8},
    };
    EXPECT_EQ(History().GetChangeCount(), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        RunScript(*target, row.script);
        EXPECT_EQ(History().GetChangeCount(), row.count);
    }
}

TEST_F(QelUndoHistory, MarkCounts)
{
    struct Row {
        const char* script;
        int32_t doneAfterMark;
        int32_t markCount;
    };
    // Each row runs after the previous ones.
    const Row rows[] = {
        {"A", -1, 0},
        {"m", 0, 1},
        {"B C", 2, 1},
        {"u", 1, 1},
        {"u", 0, 1},
        {"M", -1, 0},
        {"m D c", -1, 0}, // cleared: the mark went with the records
        {"E", -1, 0},
        {"n:N", -1, 0},   // with no mark, a change that cannot be undone clears E
        {"M", -1, 0},
        {"m F", 1, 1},
        {"M", -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        RunScript(*target, row.script);
        EXPECT_EQ(History().CountDoneAfterLastMark(), row.doneAfterMark);
        EXPECT_EQ(History().GetMarkCount(), row.markCount);
    }
    EXPECT_EQ(target->Model(), "A D E N F");
    EXPECT_EQ(History().CountRecords(), 0);
}

TEST_F(QelUndoHistory, CountSinceGroupBegin)
{
    struct Row {
        const char* script;
        int32_t count;
    };
    const Row rows[] = {
        {"A", 0}, {"[", 1}, {"B", 2}, {"[ C ]", 5}, {"[", 1}, {"]", 5}, {"c D", 1}, {"]", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        RunScript(*target, row.script);
        EXPECT_EQ(History().CountSinceGroupBegin(), row.count);
    }
}

TEST_F(QelUndoHistory, BusyWhileCommandsRunAndWhileGroupsAreOpen)
{
    EXPECT_FALSE(History().IsBusy());
    RunScript(*target, "A u r");
    EXPECT_EQ(target->busyInside, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(History().IsBusy());
    RunScript(*target, "[ B");
    EXPECT_TRUE(History().IsBusy());
    RunScript(*target, "]G");
    // Commands done inside the group found the history busy; the flag did not stick.
    EXPECT_FALSE(History().IsBusy());
    History().SetBusy(true);
    RunScript(*target, "C");
    EXPECT_TRUE(History().IsBusy());
}

// Undoing only while Undo and a rollback take records back: not while a command is done or
// redone, and not once the undo has ended.
TEST_F(QelUndoHistory, UndoingOnlyWhileRecordsAreTakenBack)
{
    RunScript(*target, "A B u u r");
    EXPECT_EQ(target->undoingInside, (std::vector<bool>{false, false, true, true, false}));
    EXPECT_FALSE(History().IsUndoing());
    target->undoingInside.clear();
    RunScript(*target, "[ C x");
    EXPECT_EQ(target->undoingInside, (std::vector<bool>{false, true}));
    EXPECT_FALSE(History().IsUndoing());
}

TEST_F(QelUndoHistory, EndGroupAndRollBackWithoutGroupDoNothing)
{
    RunScript(*target, "A ]G x");
    EXPECT_EQ(History().GetGroupDepth(), 0);
    ExpectState("A", 1, 1, "&Undo A", "Can't &Redo");
}

TEST_F(QelUndoHistory, GroupWhoseBeginWasClearedKeepsItsRecordsAsSteps)
{
    RunScript(*target, "A [ B c C D ]G");
    EXPECT_EQ(History().GetGroupDepth(), 0);
    ExpectState("A B C D", 2, 2, "&Undo D", "Can't &Redo");
    RunScript(*target, "u");
    EXPECT_EQ(target->Model(), "A B C");
}

TEST_F(QelUndoHistory, GenericTextsComeFromTheStringList)
{
    qel_CString empty;
    History().AddCommand(target.get(), kUndoSingleAction, nullptr, empty, empty, false);
    History().AddCommand(target.get(), kUndoSingleAction, nullptr, empty, empty, false);
    History().Undo();
    qel_CString undo;
    qel_CString redo;
    History().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo");
    EXPECT_EQ(redo, "&Redo");
}

TEST_F(QelUndoHistory, TextsAreEmptyWithoutTheStringList)
{
    const qel_CResourceFile* previous = qel_CResourceFile::Install(nullptr);
    qel_CUndoHistory history;
    qel_CResourceFile::Install(previous);
    qel_CString undo("x");
    qel_CString redo("y");
    history.GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "");
    EXPECT_EQ(redo, "");
}

// A record offered to its owner's UndoAction, RedoAction or DiscardAction that throws:
// the exception reaches the caller, and the history keeps each record in the state its
// position says, putting back what the failed call had already done. Rows run an action
// after a script of setup; the model and menu show the state afterwards.
struct SFailureRow {
    const char* name;
    const char* script;
    const char* action;
    const char* message;
    const char* model;
    int32_t records;
    int32_t position;
    const char* undoText;
    const char* redoText;
};

const SFailureRow kFailureRows[] = {
    {"single undo", "A B!u", "u", "undo B failed", "A B", 2, 2, "&Undo B", "Can't &Redo"},
    {"undo in a group is put back", "[ A!u B ]G", "u", "undo A failed", "A B", 4, 4, "&Undo G",
     "Can't &Redo"},
    {"single redo", "A!r B u u", "r", "redo A failed", "", 2, 0, "Can't &Undo", "&Redo A"},
    {"redo in a group is put back", "[ A B!r ]G u", "r", "redo B failed", "", 4, 0, "Can't &Undo",
     "&Redo G"},
    {"undo of a side effect", "s:S!u A", "u", "undo S failed", "S A", 1, 1, "&Undo A",
     "Can't &Redo"},
    {"rollback keeps what it could not undo", "A [ B C!u D", "x", "undo C failed", "A B C", 3, 3,
     "&Undo C", "Can't &Redo"},
    {"rollback failing in a nested group", "A [ B [ C!u ]I D", "x", "undo C failed", "A B C", 3, 3,
     "&Undo C", "Can't &Redo"},
    {"rollback failing after a nested group keeps it whole", "A [ B [ C ]I D!u E", "x",
     "undo D failed", "A B C D", 6, 6, "&Undo D", "Can't &Redo"},
    {"failed rollback after a change that cannot be undone", "A [ B!u n:N C", "x", "undo B failed",
     "A B N", 0, 0, "Can't &Undo", "Can't &Redo"},
    {"do leaves no record", "A", "B!d", "do B failed", "A", 1, 1, "&Undo A", "Can't &Redo"},
    {"discard still discards the others", "A!f B", "c", "finish A failed", "A B", 0, 0,
     "Can't &Undo", "Can't &Redo"},
};

TEST_F(QelUndoHistory, FailuresLeaveTheHistoryConsistent)
{
    for (const SFailureRow& row : kFailureRows) {
        SCOPED_TRACE(row.name);
        RestartTarget();
        RunScript(*target, row.script);
        const int32_t changes = History().GetChangeCount();
        QEL_EXPECT_THROW_MSG(RunScript(*target, row.action), XTestFailure, row.message);
        ExpectState(row.model, row.records, row.position, row.undoText, row.redoText);
        EXPECT_FALSE(History().IsBusy());
        EXPECT_EQ(History().GetGroupDepth(), 0);
        EXPECT_GE(History().GetChangeCount(), changes);
    }
}

TEST_F(QelUndoHistory, FailedUndoCanBeRetried)
{
    auto* failing = new CTestCommand(*target, "B", true, true, CTestCommand::kUndo);
    RunScript(*target, "A");
    failing->Do(true);
    QEL_EXPECT_THROW_MSG(History().Undo(), XTestFailure, "undo B failed");
    failing->SetFailing(CTestCommand::kNone);
    RunScript(*target, "u u");
    ExpectState("", 2, 0, "Can't &Undo", "&Redo A");
    RunScript(*target, "r r");
    ExpectState("A B", 2, 2, "&Undo B", "Can't &Redo");
}

TEST_F(QelUndoHistory, DestructionDiscardsPendingSideEffects)
{
    RunScript(*target, "A s:S s:T");
    EXPECT_EQ(History().CountPendingSideEffects(), 2);
    target->ClearLog();
    target->DropHistory();
    EXPECT_EQ(target->Log(), "finish A 1 0 0, delete A, finish S 1 0 0, delete S, "
                             "finish T 1 0 0, delete T");
}

// Owners that commands make and delete, as the components of a page are. A part is made by
// a command that keeps it while undone and deletes it when discarded undone, and deleted
// by one that keeps it while done and deletes it when discarded done; edits of a part are
// records the part owns. Everything logs into the target's log ("free 1" when part 1 goes).
class CPart : public qel_MCommandOwner {
public:
    CPart(CTestTarget& home, char name) : mHome(home), mName(name) {}
    ~CPart() override { mHome.log.push_back(std::string("free ") + mName); }
    qel_CUndoHistory& GetUndoHistory() override { return mHome.GetUndoHistory(); }

private:
    CTestTarget& mHome;
    char mName;
};

using CPage = std::map<char, std::unique_ptr<CPart>>;

// A command on the target, or on a part, that logs its calls as CTestCommand does.
class CPartCommand : public qel_CCommand {
public:
    CPartCommand(qel_MCommandOwner* owner, CTestTarget& home, std::string name)
        : qel_CCommand(owner, kUndoSingleAction, true, true), mHome(home), mName(std::move(name))
    {
        mHome.log.push_back("new " + mName);
    }
    ~CPartCommand() override { mHome.log.push_back("delete " + mName); }
    void DoIt() override { mHome.log.push_back("do " + mName); }
    void UndoIt() override { mHome.log.push_back("undo " + mName); }
    void RedoIt() override { mHome.log.push_back("redo " + mName); }
    void Finish(bool isDone, bool wasUndone, bool wasRedone) override
    {
        mHome.log.push_back("finish " + mName + ' ' + std::to_string(isDone) + ' ' + std::to_string(wasUndone) +
                            ' ' + std::to_string(wasRedone));
    }

protected:
    CTestTarget& mHome;
    std::string mName;
};

// Places a new part on the page (undone, keeps it off the page), or takes one off the page
// (done, keeps it); deletes what it keeps when it is finished.
class CPlacePart : public CPartCommand {
public:
    CPlacePart(CTestTarget& home, CPage& page, std::string name, bool makes)
        : CPartCommand(&home, home, name), mPage(page), mPart(name[1]), mMakes(makes)
    {
    }
    void DoIt() override
    {
        CPartCommand::DoIt();
        if (mMakes)
            mPage[mPart] = std::make_unique<CPart>(mHome, mPart);
        else
            TakeOff();
    }
    void UndoIt() override
    {
        CPartCommand::UndoIt();
        mMakes ? TakeOff() : PutBack();
    }
    void RedoIt() override
    {
        CPartCommand::RedoIt();
        mMakes ? PutBack() : TakeOff();
    }
    void Finish(bool isDone, bool wasUndone, bool wasRedone) override
    {
        CPartCommand::Finish(isDone, wasUndone, wasRedone);
        mKept.reset();
    }

private:
    void TakeOff()
    {
        mKept = std::move(mPage.at(mPart));
        mPage.erase(mPart);
    }
    void PutBack() { mPage[mPart] = std::move(mKept); }

    CPage& mPage;
    char mPart;
    bool mMakes;
    std::unique_ptr<CPart> mKept;
};

class QelUndoHistoryOwners : public QelUndoHistory {
protected:
    // The tokens of RunScript, and: P1 makes part 1, D1 deletes it, E1 edits it (a record
    // part 1 owns); "s:" before P1 makes it a side effect.
    void Run(const std::string& script)
    {
        std::istringstream tokens(script);
        std::string token;
        while (tokens >> token) {
            const bool sideEffect = token.rfind("s:P", 0) == 0;
            const std::string name = sideEffect ? token.substr(2) : token;
            qel_CCommand* command = nullptr;
            if (name.size() >= 2 && name[0] == 'P' && std::isdigit(static_cast<unsigned char>(name[1])))
                command = new CPlacePart(*target, page, name, true);
            else if (name.size() >= 2 && name[0] == 'D' && std::isdigit(static_cast<unsigned char>(name[1])))
                command = new CPlacePart(*target, page, name, false);
            else if (name.size() >= 2 && name[0] == 'E' && std::isdigit(static_cast<unsigned char>(name[1])))
                command = new CPartCommand(page.at(name[1]).get(), *target, name);
            if (command == nullptr)
                RunScript(*target, token);
            else if (sideEffect)
                command->DoAsSideEffect(true);
            else
                command->Do(true);
        }
    }

    // The finish, delete and free entries of the log.
    std::string Discards() const
    {
        std::string discards;
        for (const std::string& entry : target->log)
            if (entry.starts_with("finish") || entry.starts_with("delete") || entry.starts_with("free"))
                discards += (discards.empty() ? "" : ", ") + entry;
        return discards;
    }

    // The history goes first, while the parts it may reach are whole, then the parts
    // still on the page, then the target they log into.
    void EndPage()
    {
        target->DropHistory();
        page.clear();
    }
    void TearDown() override
    {
        EndPage();
        QelUndoHistory::TearDown();
    }

    CPage page;
};

// Every way the history discards records, each with a record owned by a part that another
// record made or deleted: the part outlives every record it owns (under the sanitizer, a
// record reaching its freed owner aborts), and goes when the record keeping it is
// discarded. Undone records are discarded newest first, done ones oldest first; side
// effects a record's undo spent go after it.
TEST_F(QelUndoHistoryOwners, EveryOwnerOutlivesItsRecords)
{
    struct Row {
        const char* name;
        const char* script;
        const char* discards;
    };
    const Row rows[] = {
        {"undo over a mark, what follows it undone", "m P1 E1 u u u",
         "finish E1 0 1 0, delete E1, finish P1 0 1 0, free 1, delete P1"},
        {"the mark removed, what follows it undone", "m P1 E1 u u M",
         "finish E1 0 1 0, delete E1, finish P1 0 1 0, free 1, delete P1"},
        {"a change that cannot be undone after a mark, done and undone after it", "m A P1 E1 u u n:N",
         "finish E1 0 1 0, delete E1, finish P1 0 1 0, free 1, delete P1, finish A 1 0 0, delete A, "
         "finish N 1 0 0, delete N"},
        {"undo over a mark, a deletion undone after it", "m P1 E1 D1 u u u u",
         "finish D1 0 1 0, delete D1, finish E1 0 1 0, delete E1, finish P1 0 1 0, free 1, delete P1"},
        {"cleared after a deletion", "P1 E1 D1 c",
         "finish P1 1 0 0, delete P1, finish E1 1 0 0, delete E1, finish D1 1 0 0, free 1, delete D1"},
        {"cut off by a new record", "P1 E1 u u A",
         "finish E1 0 1 0, delete E1, finish P1 0 1 0, free 1, delete P1"},
        {"rolled back", "[ P1 E1 x", "finish E1 0 1 0, delete E1, finish P1 0 1 0, free 1, delete P1"},
        {"the owner made by the record's side effect, undone", "s:P1 E1 u c",
         "finish E1 0 1 0, delete E1, finish P1 0 1 0, free 1, delete P1"},
        {"the owner made by the record's side effect, undone and redone", "s:P1 E1 u r u r c",
         "finish E1 1 1 1, delete E1, finish P1 0 1 0, free 1, delete P1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EndPage();
        RestartTarget();
        Run(row.script);
        EXPECT_EQ(Discards(), row.discards) << target->Log();
    }
}

class QelCompoundCommandScope : public QelUndoHistory {};

TEST_F(QelCompoundCommandScope, CommitGroupsTheCommands)
{
    {
        qel_CCompoundCommandScope scope(History(), target.get());
        RunScript(*target, "A B");
        scope.Commit(qel_CString("&Undo Both"), qel_CString("&Redo Both"));
    }
    ExpectState("A B", 4, 4, "&Undo Both", "Can't &Redo");
    RunScript(*target, "u");
    ExpectState("", 4, 0, "Can't &Undo", "&Redo Both");
}

TEST_F(QelCompoundCommandScope, CommitTakesTextsFromAStringList)
{
    struct Row {
        const char* name;
        const char* command;
        int32_t undoIndex;
        int32_t redoIndex;
        const char* undoText;
        const char* redoText;
    };
    // A missing item gives an empty text, which the menu shows as the generic one.
    const Row rows[] = {
        {"both present", "A", 0, 1, "&Undo Alpha", "Can't &Redo"},
        {"undo missing", "B", 4, 5, "&Undo", "Can't &Redo"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            qel_CCompoundCommandScope scope(History(), target.get());
            RunScript(*target, row.command);
            scope.Commit(900, row.undoIndex, row.redoIndex);
        }
        ExpectState(target->Model().c_str(), History().CountRecords(), History().CountRecords(),
                    row.undoText, row.redoText);
    }
    RunScript(*target, "u");
    qel_CString undo;
    qel_CString redo;
    History().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(redo, "&Redo Only");
}

TEST_F(QelCompoundCommandScope, CommitUnnamedShowsTheLastCommand)
{
    {
        qel_CCompoundCommandScope scope(History(), target.get());
        RunScript(*target, "A B");
        scope.CommitUnnamed();
    }
    ExpectState("A B", 4, 4, "&Undo B", "Can't &Redo");
}

TEST_F(QelCompoundCommandScope, UncommittedScopeRollsBack)
{
    RunScript(*target, "A");
    {
        qel_CCompoundCommandScope scope(History(), target.get());
        RunScript(*target, "B C");
    }
    ExpectState("A", 1, 1, "&Undo A", "Can't &Redo");
    EXPECT_FALSE(History().IsBusy());
}

TEST_F(QelCompoundCommandScope, ExceptionRollsBackAndReachesItsHandler)
{
    RunScript(*target, "A");
    try {
        qel_CCompoundCommandScope scope(History(), target.get());
        RunScript(*target, "B C!d D");
        ADD_FAILURE() << "no exception";
    } catch (const XTestFailure& failure) {
        EXPECT_STREQ(failure.what(), "do C failed");
    }
    ExpectState("A", 1, 1, "&Undo A", "Can't &Redo");
}

TEST_F(QelCompoundCommandScope, FailedRollBackWhileUnwindingKeepsTheFirstException)
{
    try {
        qel_CCompoundCommandScope scope(History(), target.get());
        RunScript(*target, "A!u B!d");
        ADD_FAILURE() << "no exception";
    } catch (const XTestFailure& failure) {
        EXPECT_STREQ(failure.what(), "do B failed");
    }
    EXPECT_EQ(History().GetGroupDepth(), 0);
    ExpectState("A", 1, 1, "&Undo A", "Can't &Redo");
}

TEST_F(QelCompoundCommandScope, FailedRollBackPropagatesWhenNotUnwinding)
{
    bool caught = false;
    try {
        qel_CCompoundCommandScope scope(History(), target.get());
        RunScript(*target, "A!u");
    } catch (const XTestFailure& failure) {
        caught = true;
        EXPECT_STREQ(failure.what(), "undo A failed");
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(History().GetGroupDepth(), 0);
}

TEST_F(QelCompoundCommandScope, ClosedScopeLeavesLaterGroupsAlone)
{
    {
        qel_CCompoundCommandScope scope(History(), target.get());
        RunScript(*target, "A");
        scope.Commit(qel_CString("&Undo First"), qel_CString("&Redo First"));
        scope.CommitUnnamed(); // a second commit does nothing
        RunScript(*target, "[ B");
    }
    // The group opened after the commit is not this scope's to roll back.
    EXPECT_EQ(History().GetGroupDepth(), 1);
    RunScript(*target, "]Second");
    ExpectState("A B", 6, 6, "&Undo Second", "Can't &Redo");
}

TEST_F(QelCompoundCommandScope, NestedScopes)
{
    {
        qel_CCompoundCommandScope outer(History(), target.get());
        RunScript(*target, "A");
        {
            qel_CCompoundCommandScope inner(History(), target.get());
            RunScript(*target, "B");
        }
        RunScript(*target, "C");
        outer.Commit(qel_CString("&Undo Outer"), qel_CString("&Redo Outer"));
    }
    ExpectState("A C", 4, 4, "&Undo Outer", "Can't &Redo");
}

TEST_F(QelCompoundCommandScope, ReportsPendingSideEffects)
{
    qel_CCompoundCommandScope scope(History(), target.get());
    EXPECT_FALSE(scope.HasPendingSideEffects());
    RunScript(*target, "s:S");
    EXPECT_TRUE(scope.HasPendingSideEffects());
    RunScript(*target, "A");
    EXPECT_FALSE(scope.HasPendingSideEffects());
    scope.CommitUnnamed();
}

} // namespace
