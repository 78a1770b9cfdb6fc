/*
 * Removes the attributes picked in one role of a test model as a single undoable step, collecting
 * the selection before it changes anything and refreshing the model after a state swap.
 */
#include "vl_CRemoveTestAttrCmd.h"

#include "qel_CUndoAction.h"
#include "qel_MNotifier.h"
#include "vl_CAttributeReference.h"
#include "vl_CStatModel.h"
#include "vl_CStatSharedModel.h"
#include "vl_UResourceIDs.h"

#include <vector>

namespace {

// The undo and redo texts of the test object's commands.
constexpr int16_t kStatCommandTexts = vl_UResourceIDs::kStatUndoList;

} // namespace

vl_CRemoveTestAttrCmd::vl_CRemoveTestAttrCmd(qel_MCommandOwner* target, vl_CStatModel& model)
    : qel_CStreamedObjectCommand(model, target, kStatCommandTexts, 4, 5, kUndoSingleAction, true, true), mModel(model)
{
}

void vl_CRemoveTestAttrCmd::DoIt()
{
    // The scope lasts to the end of DoIt, so the removals and the clearing of the selection fall
    // into one change batch.
    qel_CChangeBatchScope batch(&mModel);
    const int32_t role = mModel.GetSelectedRole();
    if (role != -1) {
        if (mModel.GetRoleCapacity(role) < 2)
            mModel.SelectRole(role);
        // Copies first: removing an attribute prunes the selection.
        std::vector<vl_CAttributeReference> selected;
        for (int32_t i = 0; i < mModel.GetSelectionCount(); ++i)
            selected.push_back(mModel.GetSharedModel().GetSelectedReference(i));
        // With no attribute picked, the one at index 0 is removed.
        if (selected.empty()) {
            vl_CAttributeReference first;
            mModel.GetSelectedReference(0, first);
            mModel.RemoveAttribute(role, first);
        } else {
            // Goes from the last picked to the first: A, B, C leave as C, B, A.
            for (auto it = selected.rbegin(); it != selected.rend(); ++it)
                mModel.RemoveAttribute(role, *it);
        }
    }
    mModel.ClearSelection();
}

void vl_CRemoveTestAttrCmd::AfterSwap()
{
    mModel.Refresh();
}
