// Commands: the undoable changes a user makes, and the targets they change.
#pragma once

#include "qel_CString.h"
#include "qel_CUndoAction.h"

#include <cstdint>

class qel_CUndoHistory;

// The object a command changes and the owner of the undo history the command records
// into. Forwards the history's requests to the record's command: Undo, Redo, and on
// discard Finish with the record's state followed by deleting the command. Keeps a flag
// that says whether a command has changed it. Components and documents derive from it.
class qel_MCommandOwner : public qel_MUndoActionOwner {
public:
    qel_MCommandOwner() = default;

    // The record's command's Undo; nothing for a record without a command.
    void UndoAction(qel_CUndoAction& record) override;
    void RedoAction(qel_CUndoAction& record) override;
    // The record's command's Finish (done, undone, redone from the record), then the
    // command is deleted, also when Finish throws.
    void DiscardAction(qel_CUndoAction& record) override;
    qel_CUndoHistory& GetUndoHistory() override = 0;

    // Sets the changed flag. Components and documents also mark what they belong to,
    // calling this base.
    virtual void MarkChanged();
    bool IsChanged() const { return mChanged; }

private:
    bool mChanged = false;
};

// One change a user can undo. A command knows its target (not owned; it must outlive the
// command), its own record holding its Undo and Redo menu texts and its undone/redone
// state, and three flags: undoable (it stays in the undo history after Do), changes target
// (Do, Undo and Redo tell the target it changed, and Do records the command or tells the
// history that undo is no longer possible across it) and side effect (set by
// DoAsSideEffect: recorded as a side effect of the next ordinary command).
//
// Lifecycle: a handler makes the command on the heap and hands it to Do (true). When the
// history keeps it, the history owns it from then on and, when it drops the record, calls
// Finish once with the record's state and deletes the command. A command that is not kept
// gets Finish (true, false, false) at once and is deleted by Do (true); with Do (false) the
// caller keeps it. Finish is therefore called exactly once in the life of a command that
// goes through Do.
//
// Failures: a DoIt that throws must leave the models as they were (do the fallible work
// first, then change); Do then records nothing and passes the exception on. UndoIt and
// RedoIt follow the same rule; their exceptions pass through Undo and Redo unchanged.
class qel_CCommand {
public:
    // target must not be null. kind is the kind of the command's record (kUndoSingleAction
    // for every command here). Undoable commands also change their target.
    qel_CCommand(qel_MCommandOwner* target, int32_t kind, bool undoable, bool changesTarget);
    virtual ~qel_CCommand();
    qel_CCommand(const qel_CCommand&) = delete;
    qel_CCommand& operator=(const qel_CCommand&) = delete;

    // Performs the change.
    virtual void DoIt() = 0;
    // Reverse and repeat the change; the base does nothing.
    virtual void UndoIt();
    virtual void RedoIt();
    // Called once when the command leaves the history's care: isDone says whether the
    // change is in effect then. Subclasses release here what they kept for undo. The base
    // does nothing.
    virtual void Finish(bool isDone, bool wasUndone, bool wasRedone);
    // The target's MarkChanged.
    virtual void TouchTarget();
    // Runs DoIt with the target's undo history marked busy (the busy flag is put back
    // afterwards, whatever happens). Then, when the command changes its target: touches
    // it and records the command in the history (undoable) or tells the history of a
    // change that cannot be undone. Returns true when the history holds the command.
    // Otherwise Finish (true, false, false) and, with deleteIfNotKept, the command is
    // deleted. When DoIt throws: Finish (false, false, false), deleted with
    // deleteIfNotKept, and the exception passes on.
    //
    // After DoIt a change is never left in effect unknown to the history and the target:
    // when TouchTarget throws, the target's own changed flag is set all the same. When
    // recording throws, the change is taken back with UndoIt (Finish (false, false,
    // false)); when that throws too, the change stays as one that cannot be undone (Finish
    // (true, false, false)). Either way the command is not kept, it is deleted with
    // deleteIfNotKept, and the recording failure passes on. A command must be on the heap
    // when deleteIfNotKept is set.
    virtual bool Do(bool deleteIfNotKept);
    // Sets the side-effect flag, then Do.
    virtual bool DoAsSideEffect(bool deleteIfNotKept);
    // UndoIt, then the own record is marked undone and, when the command changes its
    // target, the target touched (its own changed flag at least, when TouchTarget throws).
    // An exception from UndoIt passes on with nothing marked.
    virtual void Undo();
    // RedoIt, then marked redone and the target touched.
    virtual void Redo();

    qel_MCommandOwner* GetTarget() const { return mTarget; }
    const qel_CUndoAction& GetUndoRecord() const { return mRecord; }
    const qel_CString& GetUndoText() const;
    const qel_CString& GetRedoText() const;
    void SetUndoRedoTexts(const qel_CString& undoText, const qel_CString& redoText);
    // Both texts from items of one string list (indexes from 0); a missing item gives an
    // empty text.
    void SetUndoRedoNames(int16_t listId, int32_t undoIndex, int32_t redoIndex);
    // SetUndoRedoNames with the undo item base + 2 * (kind - firstKind) and the redo item
    // after it; indexes outside the 32-bit range give empty texts.
    void SetUndoRedoTextsByKind(int16_t listId, int32_t baseIndex, int32_t firstKind, int32_t kind);

    bool IsUndoable() const { return mUndoable; }
    bool ChangesTarget() const { return mChangesTarget; }
    bool IsSideEffect() const { return mSideEffect; }
    // Before Do only.
    void SetUndoable(bool undoable) { mUndoable = undoable; }
    void SetChangesTarget(bool changesTarget) { mChangesTarget = changesTarget; }

private:
    // Called from the handler of a failed AddCommand: takes the change back or leaves it
    // as one that cannot be undone, then rethrows.
    [[noreturn]] void RecordingFailed(qel_CUndoHistory& history, bool deleteIfNotKept);
    void TouchTargetSafely() noexcept;
    static void NoteNonUndoableChangeSafely(qel_CUndoHistory& history) noexcept;

    qel_MCommandOwner* mTarget;
    qel_CUndoAction mRecord;
    bool mUndoable;
    bool mChangesTarget;
    bool mSideEffect = false;
};

// A command on an object named by a 32-bit identifier.
class qel_CIDCommand : public qel_CCommand {
public:
    qel_CIDCommand(qel_MCommandOwner* target, int32_t identifier, int32_t kind, bool undoable,
                   bool changesTarget)
        : qel_CCommand(target, kind, undoable, changesTarget), mIdentifier(identifier)
    {
    }

    int32_t GetIdentifier() const { return mIdentifier; }

private:
    int32_t mIdentifier;
};
