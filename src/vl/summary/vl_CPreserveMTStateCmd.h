// vl_CPreserveMTStateCmd: keeps a summary table's state around changes other objects cause.
#pragma once

#include "qel_CStreamedObjectCommand.h"

#include <cstdint>

class vl_CMTModel;

// Saves the model's streamed state (its analysis and tables) when made; doing it changes
// nothing. Undo and Redo exchange the saved state with the current one inside a change
// batch of the model, let the model finish reading (its analysis binds its attributes to
// the current node again and the tables are rebuilt) and then announce the column widths.
// The model is borrowed and must outlive the command. Texts only when a list is given.
// Main thread.
class vl_CPreserveMTStateCmd : public qel_CStreamedObjectCommand {
public:
    // With list 0 the command has no texts of its own.
    vl_CPreserveMTStateCmd(qel_MCommandOwner* target, vl_CMTModel& model, int16_t listId = 0, int32_t undoItem = 0,
                           int32_t redoItem = 0);

    void SwapStateForUndo() override { Exchange(); }
    void SwapStateForRedo() override { Exchange(); }
    void AfterSwap() override;

private:
    void Exchange();

    vl_CMTModel& mModel;
};
