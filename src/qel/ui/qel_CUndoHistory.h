// qel_CUndoHistory: a document's list of undoable steps, with groups, marks and side effects.
#pragma once

#include "qel_CString.h"
#include "qel_CUndoAction.h"

#include <cstdint>
#include <list>
#include <memory>

// The undo records of one document, oldest first, and a redo position: records before it
// are done, records from it on are undone and can be redone. Undo and Redo step the
// position and ask each record's owner to undo or redo what the record stands for.
//
// Groups (BeginGroup ... EndGroup) undo and redo as one step with one menu text; an
// abandoned group is rolled back. Marks bound the typing inside a text field. Side-effect
// records wait in a pending list until the next ordinary record, are attached to it, and
// are undone right after that record is next undone or redone; undone, they are spent:
// never undone again, and discarded with their record.
//
// Ownership: the history owns its records from AddRecord until it discards them, and
// discarding always asks the record's owner (DiscardAction) first, exactly once per
// record; command targets delete the command there. Its destructor discards every record,
// pending side effects included. Owners must outlive the records they own, and the
// history discards in the order that lets them, whatever it discards at once: an owner
// may be made by an earlier record, which keeps it while undone and deletes it when
// discarded undone, or deleted by a later one, which keeps it while done and deletes it
// when discarded done. So undone records go newest first, then done ones oldest first; a
// record's side effects still waiting to be undone go before it (newest first), those its
// undo spent after it (the last spent first).
//
// Limit: the history keeps at most a number of undo steps (a single record or a whole
// group; marks are no steps). When a step added outside any group goes over it, the
// oldest done steps are discarded, oldest first, but never a mark nor what follows one,
// so that the typing a mark bounds stays whole. New histories take the default limit.
//
// Failures: when an owner's UndoAction or RedoAction throws, Undo and Redo put back the
// records they had already stepped over in that call and pass the exception on; the
// position is never left past a record whose owner failed. When a DiscardAction throws,
// the record is gone all the same, the others are still discarded and the first exception
// is passed on at the end.
//
// The history sends no notifications; callers compare GetChangeCount to learn whether
// anything was recorded, undone or redone in between. Main thread only. Commands done
// while the history is busy (from inside a DoIt, UndoIt or RedoIt) must be side effects.
class qel_CUndoHistory {
public:
    // The default limit of new histories.
    static constexpr int32_t kStandardLimit = 100;

    // Empty, with the default limit; the generic menu texts come from string list 129
    // items 0-3 ("&Undo", "Can't &Undo", "&Redo", "Can't &Redo"), empty where the list
    // lacks them.
    qel_CUndoHistory();
    // Discards every record, pending side effects included; exceptions from owners are
    // dropped here.
    virtual ~qel_CUndoHistory();
    qel_CUndoHistory(const qel_CUndoHistory&) = delete;
    qel_CUndoHistory& operator=(const qel_CUndoHistory&) = delete;

    // AddRecord of a record built from the arguments.
    virtual void AddCommand(qel_MUndoActionOwner* owner, int32_t kind, qel_CCommand* action,
                            const qel_CString& undoText, const qel_CString& redoText,
                            bool sideEffect);
    // Stores a copy of the record (the caller keeps its own). A side effect goes to the
    // front of the pending list. Any other record first discards the records that could be
    // redone (newest first), takes the pending side effects, is appended, and moves the
    // redo position to the end; it counts as a change. When a discard throws, the record
    // is not added.
    virtual void AddRecord(const qel_CUndoAction& record);

    // Opens a group: a group-begin record of the owner.
    void BeginGroup(qel_MUndoActionOwner* owner);
    // Closes the innermost open group. An empty group leaves no record (its pending side
    // effects go back to the pending list). Otherwise a group-end record is added, and it
    // and the group's begin record get the texts; with both texts empty, those of the last
    // record of the group. When this closes the outermost group after a change that could
    // not be undone was made inside it, the whole history is cleared. Nothing without an
    // open group.
    void EndGroup(qel_MUndoActionOwner* owner, const qel_CString& undoText,
                  const qel_CString& redoText);
    // Abandons the innermost open group: undoes its records newest first (each after its
    // side effects), discards them and closes the group. When an undo throws, the records
    // not yet undone stay as ordinary done records, the group is closed all the same and
    // the exception is passed on. Nothing without an open group.
    void RollBackGroup();

    // Adds a mark record and counts it.
    void AddMark();
    // Discards the last mark and every record after it, and uncounts it. When the count
    // says there is a mark but none is left (after Clear), only the count goes down.
    void RemoveLastMark();
    // The number of done records after the last mark; -1 when there is no mark, or when
    // the mark itself is undone.
    int32_t CountDoneAfterLastMark() const;
    // The records from the innermost open group's begin record (included) to the end, the
    // closed groups inside it counted whole; 0 with no open group; the whole history when
    // its begin record is gone. Above 1 when anything was recorded in the group.
    int32_t CountSinceGroupBegin() const;
    // A change that cannot be undone was made: inside a group with content the history is
    // cleared when the outermost group closes; with no mark it is cleared now; with a mark,
    // the records after the last mark are discarded and the mark and what lies before it
    // stay.
    void NoteNonUndoableChange();

    // A record lies before the redo position (with a mark there, two records) and no group
    // is open.
    bool CanUndo() const;
    bool CanRedo() const;
    // The Undo and Redo menu texts: the texts of the record that Undo and Redo would act
    // on, the generic texts where those are empty, "Can't ..." when there is nothing to do.
    void GetUndoRedoTexts(qel_CString& undoText, qel_CString& redoText) const;

    // Undoes the step before the redo position: one single record, or a group from its end
    // record back to its begin record. A mark there is discarded first, with every record
    // after it, and the record before it is undone. Does nothing while a group is open or
    // when nothing is done.
    void Undo();
    // Redoes the step at the redo position: one single record, or a group from its begin
    // record to its end record; pending side effects are attached to each record redone.
    // Does nothing while a group is open or when nothing is undone.
    void Redo();
    // Discards every record (in the order above). Leaves the group depth and the pending side effects; no mark is left,
    // so the mark count becomes 0.
    void Clear();

    // The most undo steps kept; 0 or less for no limit. Lowering it discards the oldest
    // steps over it at once when no group is open.
    void SetLimit(int32_t steps);
    int32_t GetLimit() const;
    // The limit new histories take (a program setting): kStandardLimit until set.
    static void SetDefaultLimit(int32_t steps);
    static int32_t GetDefaultLimit();

    // True while busy is set or a group is open.
    bool IsBusy() const;
    // True while Undo or RollBackGroup takes records back (their side effects included):
    // what the owners then change returns the document to what it was before those
    // records, and reactions to it (a view that grows to data coming back) must add
    // nothing of their own.
    bool IsUndoing() const;
    void SetBusy(bool busy);
    // Goes up with every ordinary record added and every Undo and Redo made outside a
    // group, also one that finds nothing to do (wrapping around).
    int32_t GetChangeCount() const;

    bool HasPendingSideEffects() const;
    int32_t CountPendingSideEffects() const;
    int32_t CountRecords() const;
    // Record index, oldest first; index must lie in 0 ... CountRecords() - 1.
    const qel_CUndoAction& GetRecord(int32_t index) const;
    // CountRecords() when it is at the end.
    int32_t GetRedoPosition() const;
    int32_t GetGroupDepth() const;
    int32_t GetMarkCount() const;

    // Marks the history busy for its lifetime and then puts back the busy flag it found
    // (the flag itself: an open group does not make it stick). What a running command holds.
    class CBusyMark {
    public:
        explicit CBusyMark(qel_CUndoHistory& history);
        ~CBusyMark();
        CBusyMark(const CBusyMark&) = delete;
        CBusyMark& operator=(const CBusyMark&) = delete;

    private:
        qel_CUndoHistory& mHistory;
        bool mWasBusy;
    };

private:
    friend class qel_CUndoAction;
    struct SImpl;
    // Discards the oldest done steps over the limit; a failing DiscardAction is not
    // reported, as the record is gone all the same and the step that caused it was added.
    void TrimToLimit() noexcept;
    std::list<qel_CUndoAction>& PendingSideEffects();

    std::unique_ptr<SImpl> mImpl;
};

// Groups every record added while it lives into one undo step. The constructor opens a
// group on the history; Commit closes it with texts, CommitUnnamed with the texts of its
// last record. A scope left without a commit, also through an exception, rolls the group
// back: everything recorded since it opened is undone and discarded. The history must
// outlive the scope.
class qel_CCompoundCommandScope {
public:
    qel_CCompoundCommandScope(qel_CUndoHistory& history, qel_MUndoActionOwner* owner);
    // Rolls the group back unless it was committed. When the scope is left by an
    // exception, an exception from the rollback is dropped so that the first one reaches
    // its handler; otherwise it propagates.
    ~qel_CCompoundCommandScope() noexcept(false);
    qel_CCompoundCommandScope(const qel_CCompoundCommandScope&) = delete;
    qel_CCompoundCommandScope& operator=(const qel_CCompoundCommandScope&) = delete;

    // Closes the group with the texts; a second commit does nothing.
    void Commit(const qel_CString& undoText, const qel_CString& redoText);
    // Both texts from the string list (a missing item gives an empty text).
    void Commit(int16_t listId, int32_t undoIndex, int32_t redoIndex);
    void CommitUnnamed();
    bool HasPendingSideEffects() const;

private:
    // True while the group this scope opened is still open.
    bool IsOpen() const;

    qel_CUndoHistory& mHistory;
    qel_MUndoActionOwner* mOwner;
    // The group depth with this scope's group open.
    int32_t mDepth;
    // Set once this scope's group is closed, so that a later group at the same depth is
    // not taken for it.
    bool mClosed = false;
    int mUncaughtAtEnter;
};
