/*
 * Switches a model to the test of a given menu name as an undoable command: DoIt makes the switch,
 * and AfterSwap refreshes the model once its saved state has been exchanged.
 */
#include "vl_CCreateStatTestCommand.h"

#include "qel_CUndoAction.h"
#include "vl_CStatModel.h"
#include "vl_UResourceIDs.h"

namespace {

// The undo and redo texts of the test object's commands.
constexpr int16_t kStatCommandTexts = vl_UResourceIDs::kStatUndoList;

} // namespace

vl_CCreateStatTestCommand::vl_CCreateStatTestCommand(qel_MCommandOwner* target, vl_CStatModel& model,
                                                     const qel_CString& menuName)
    : qel_CStreamedObjectCommand(model, target, kStatCommandTexts, 0, 1, kUndoSingleAction, true, true),
      mModel(model), mMenuName(menuName)
{
}

void vl_CCreateStatTestCommand::DoIt()
{
    // The name is the command's own copy, so the caller's string may be gone by now.
    mModel.SwitchTestByName(mMenuName);
}

void vl_CCreateStatTestCommand::AfterSwap()
{
    mModel.Refresh();
}
