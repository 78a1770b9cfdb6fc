// Test doubles for commands and undo histories: a target with a small model, commands
// that log what happens to them and fail on request, and installed string lists.
#pragma once

#include "qel_CCommand.h"
#include "qel_CResourceFile.h"
#include "qel_CUndoHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Installs string lists for a test and restores the previous resources: list 129 items
// 0-3 as the program has them, and list 900 with texts of test commands:
//   0 "&Undo Alpha", 1 "&Redo Alpha", 2 "&Undo Move <1>", 3 "&Redo Move <1>", 4 missing,
//   5 "&Redo Only", 27 "&Undo Kind 7166", 28 "&Redo Kind 7166".
class CTestStrings {
public:
    CTestStrings();
    ~CTestStrings();
    CTestStrings(const CTestStrings&) = delete;
    CTestStrings& operator=(const CTestStrings&) = delete;

private:
    qel_CResourceFile mFile;
    const qel_CResourceFile* mPrevious;
};

// The model commands change: names of the commands in effect, in the order applied.
// Logs every call a command receives ("do A", "undo A", "finish A 1 0 0", "delete A").
class CTestTarget : public qel_MCommandOwner {
public:
    qel_CUndoHistory& GetUndoHistory() override { return *mHistory; }
    void MarkChanged() override;
    // Destroys the history, as a closing document does; the log stays.
    void DropHistory() { mHistory.reset(); }
    // Every command made for this target was finished once and deleted once.
    void ExpectEachCommandEndedOnce() const;

    std::string Model() const;
    std::string Log() const;
    void ClearLog() { log.clear(); }

    std::vector<std::string> applied;
    std::vector<std::string> log;
    int touches = 0;
    // Busy states the history showed inside DoIt, UndoIt and RedoIt.
    std::vector<bool> busyInside;
    // Undoing states the history showed there.
    std::vector<bool> undoingInside;

private:
    std::optional<qel_CUndoHistory> mHistory{std::in_place};
};

// What a CTestCommand throws when told to fail.
class XTestFailure : public std::runtime_error {
public:
    explicit XTestFailure(const std::string& what) : std::runtime_error(what) {}
};

// A command that applies its name to the target's model. Each step can be told to fail:
// it then throws XTestFailure("<step> <name> failed") before changing anything. Counts
// live instances, so that tests can check every command is deleted exactly once.
class CTestCommand : public qel_CCommand {
public:
    enum EStep { kNone = 0, kDo = 1, kUndo = 2, kRedo = 4, kFinish = 8 };

    CTestCommand(CTestTarget& target, std::string name, bool undoable = true,
                 bool changesTarget = true, int failing = kNone);
    ~CTestCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;
    void Finish(bool isDone, bool wasUndone, bool wasRedone) override;

    void SetFailing(int steps) { mFailing = steps; }
    static int LiveCount() { return sLive; }

private:
    void Apply(const char* step);
    void Fail(EStep step, const char* what) const;

    CTestTarget& mTarget;
    std::string mName;
    int mFailing;
    static int sLive;
};

// Runs a script on the target's history. Tokens, separated by spaces:
//   a name of capitals   do an undoable command of that name ("A"); a suffix "!" and
//                        some of d, u, r, f makes its DoIt, UndoIt, RedoIt or Finish
//                        fail ("A!ur")
//   s:NAME               do it as a side effect
//   n:NAME               do a command that cannot be undone
//   u / r                Undo / Redo
//   [ / ]                BeginGroup / EndGroup without texts
//   ]NAME                EndGroup with the texts "&Undo NAME" and "&Redo NAME"
//   x                    RollBackGroup
//   m / M                AddMark / RemoveLastMark
//   c                    Clear
// Commands get the texts "&Undo NAME" and "&Redo NAME".
// Names of commands and side effects may carry the failure suffix too. Exceptions pass on.
void RunScript(CTestTarget& target, const std::string& script);

// A target with its history over the test strings. At the end, and at every restart, the
// history is destroyed and every command must have been finished and deleted exactly once.
class CCommandFixture : public ::testing::Test {
protected:
    qel_CUndoHistory& History() { return target->GetUndoHistory(); }
    // Ends the current target and starts a fresh one: the start of one row of a table.
    void RestartTarget();
    void TearDown() override;

    CTestStrings strings;
    std::unique_ptr<CTestTarget> target = std::make_unique<CTestTarget>();
};
