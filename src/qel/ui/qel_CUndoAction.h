// Undo records, the steps an undo history keeps, and the owners it asks to act on them.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <list>
#include <memory>

class qel_CCommand;
class qel_CUndoAction;
class qel_CUndoHistory;

// Kinds of undo record.
inline constexpr int32_t kUndoSingleAction = 1;
inline constexpr int32_t kUndoGroupBegin = 2;
inline constexpr int32_t kUndoGroupEnd = 3;
inline constexpr int32_t kUndoMark = 4;

// What an undo history talks to: the owner of a record undoes, redoes and finally discards
// what the record stands for. The history does not know what that is; command targets
// (qel_MCommandOwner) forward to the record's command.
class qel_MUndoActionOwner {
public:
    virtual ~qel_MUndoActionOwner() = default;

    // May throw; the history then keeps the record in the state it had.
    virtual void UndoAction(qel_CUndoAction& record) = 0;
    virtual void RedoAction(qel_CUndoAction& record) = 0;
    // Called exactly once when the history drops the record; the record is freed after it.
    virtual void DiscardAction(qel_CUndoAction& record) = 0;
    virtual qel_CUndoHistory& GetUndoHistory() = 0;
};

// One undo record: its owner (not owned), kind, action (the command it stands for, not
// owned by the record; none for group and mark records), Undo and Redo menu texts, state
// flags and the side-effect records attached to it (owned, newest first).
//
// A value: copying copies the texts and the side-effect records. Destroying a record frees
// its side-effect records without offering them to their owners; only the undo history
// discards records.
class qel_CUndoAction {
public:
    // Empty texts, no action, not a side effect.
    qel_CUndoAction(qel_MUndoActionOwner* owner, int32_t kind);
    qel_CUndoAction(qel_MUndoActionOwner* owner, int32_t kind, qel_CCommand* action,
                    const qel_CString& undoText, const qel_CString& redoText, bool sideEffect);
    qel_CUndoAction(const qel_CUndoAction& other);
    qel_CUndoAction& operator=(const qel_CUndoAction& other);
    ~qel_CUndoAction();

    qel_MUndoActionOwner* GetOwner() const;
    int32_t GetKind() const;
    qel_CCommand* GetAction() const;
    const qel_CString& GetUndoText() const;
    const qel_CString& GetRedoText() const;
    void SetTexts(const qel_CString& undoText, const qel_CString& redoText);

    // Flag bits: 0 undone now, 1 has been undone, 2 has been redone, 3 side effect.
    uint16_t GetFlags() const;
    bool IsSideEffect() const;
    // Not undone now.
    bool IsDone() const;
    bool WasUndone() const;
    bool WasRedone() const;
    // Undone now and has been undone; the side-effect bit is cleared.
    void MarkUndone();
    // Done now and has been redone; the side-effect bit is cleared.
    void MarkRedone();

    // Side-effect records attached to this one, newest first.
    int32_t CountSideEffects() const;
    // Moves the history's pending side-effect records to the front of this record's list,
    // newest first, and empties the pending list. Nothing is copied; never throws.
    void TakeSideEffects(qel_CUndoHistory& history) noexcept;

private:
    friend class qel_CUndoHistory;
    struct SImpl;
    std::list<qel_CUndoAction>& SideEffects();

    std::unique_ptr<SImpl> mImpl;
};
