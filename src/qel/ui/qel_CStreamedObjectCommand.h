// qel_CStreamedObjectCommand: an undoable change of a streamable object, undone and redone
// by swapping the object's streamed state.
#pragma once

#include "qel_CCommand.h"

#include <cstdint>
#include <vector>

class qel_MStreamable;

// Saves the object's streamed state when made; the caller then changes the object and
// does the command (DoIt changes nothing). Undo and Redo exchange the saved state with the
// object's current one, so one copy serves both ways; AfterSwap lets subclasses bring
// what depends on the object up to date. The object is not owned and outlives the
// command.
//
// A swap either completes or leaves the object and the saved state as they were: when
// the object cannot read the saved state back, it is restored from its own state saved
// just before, and the failure passes on (the history then keeps the step where it was).
class qel_CStreamedObjectCommand : public qel_CCommand {
public:
    qel_CStreamedObjectCommand(qel_MStreamable& object, qel_MCommandOwner* target, int32_t kind, bool undoable,
                               bool changesTarget);
    // With the Undo and Redo texts from string list items (from 0; missing ones empty).
    qel_CStreamedObjectCommand(qel_MStreamable& object, qel_MCommandOwner* target, int16_t listId,
                               int32_t undoIndex, int32_t redoIndex, int32_t kind, bool undoable,
                               bool changesTarget);

    void DoIt() override {}
    // SwapStateForUndo, then AfterSwap.
    void UndoIt() override;
    // SwapStateForRedo, then AfterSwap.
    void RedoIt() override;

    virtual void SwapStateForUndo() { Swap(); }
    virtual void SwapStateForRedo() { Swap(); }
    virtual void AfterSwap() {}

    const std::vector<uint8_t>& GetSavedState() const { return mSaved; }

protected:
    void Swap();

private:
    qel_MStreamable& mObject;
    std::vector<uint8_t> mSaved;
};
