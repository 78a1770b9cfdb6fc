/*
 * Flips a model's verbose choice as a command whose undo and redo are the same flip.
 */
#include "vl_CStatToggleVerboseCmd.h"

#include "qel_CUndoAction.h"
#include "vl_CStatModel.h"
#include "vl_UResourceIDs.h"

namespace {

// The undo and redo texts of the test object's commands.
constexpr int16_t kStatCommandTexts = vl_UResourceIDs::kStatUndoList;

} // namespace

vl_CStatToggleVerboseCmd::vl_CStatToggleVerboseCmd(qel_MCommandOwner* target, vl_CStatModel& model)
    : qel_CCommand(target, kUndoSingleAction, true, true), mModel(model)
{
    // Read before DoIt changes the state, so the texts name the switch about to be made.
    if (model.IsVerbose())
        SetUndoRedoNames(kStatCommandTexts, 8, 9);
    else
        SetUndoRedoNames(kStatCommandTexts, 6, 7);
}

void vl_CStatToggleVerboseCmd::DoIt()
{
    mModel.ToggleVerbose();
}
