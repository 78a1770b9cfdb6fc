/*
 * Takes the selected attribute out of a summary table and keeps what is needed to put it back.
 * Only DoIt looks at the selection; undo and redo rely on the saved axis and position, and an axis
 * of -1 stops them both.
 */
#include "vl_CRemoveSelAttrCmd.h"

#include "qel_CUndoAction.h"
#include "vl_CCaseDataNode.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"

vl_CRemoveSelAttrCmd::vl_CRemoveSelAttrCmd(qel_MCommandOwner* target, vl_CMTModel& model)
    : qel_CCommand(target, kUndoSingleAction, true, true), mModel(model)
{
    SetUndoRedoNames(kTextsList, kUndoItem, kRedoItem);
}

void vl_CRemoveSelAttrCmd::DoIt()
{
    mModel.GetSelectedAttribute(mAxis, mPosition);
    if (mAxis == -1)
        return;
    // Reference and kind are read before the removal, after which the position no longer stands
    // for this attribute.
    mModel.GetAttributeReference(mAxis, mPosition, mReference);
    mKind = mModel.GetAxisKind(mAxis);
    mModel.RemoveSelectedAttribute();
}

void vl_CRemoveSelAttrCmd::UndoIt()
{
    const vl_CCaseDataNode* node = mModel.GetCaseDataNode();
    if (mAxis == -1 || node == nullptr || !mReference.IsBound() || !node->HasCaseAttribute(mReference))
        return;
    mModel.InsertAttribute(mReference, mAxis, mPosition, mKind == 0 ? 0 : 1);
}

void vl_CRemoveSelAttrCmd::RedoIt()
{
    if (mAxis == -1 || mModel.GetAnalysis() == nullptr || mPosition >= mModel.GetAnalysis()->GetAttributeCount(mAxis))
        return;
    mModel.RemoveAttribute(mAxis, mPosition);
}
