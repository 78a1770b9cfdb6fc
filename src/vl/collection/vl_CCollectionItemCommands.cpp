/*
 * Each command stores the node's old value on construction beside the new one, and do, undo and
 * redo just write one of the two back through the node. Neither is read again later, so build the
 * command before changing the node.
 */
#include "vl_CCollectionItemCommands.h"

#include "vl_CCaseDataNode.h"
#include "vl_UResourceIDs.h"

namespace {

// Undo texts of the collection item commands.
constexpr int16_t kItemUndoTexts = vl_UResourceIDs::kComponentUndoList;

} // namespace

vl_CRenameDataSourceCommand::vl_CRenameDataSourceCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                         const qel_CString& newName)
    : qel_CCommand(target, kUndoSingleAction, true, true), mNode(node), mNewName(newName)
{
    node.GetName(mOldName);
    SetUndoRedoNames(kItemUndoTexts, 0, 1);
}

void vl_CRenameDataSourceCommand::DoIt()
{
    mNode.SetName(mNewName);
}

void vl_CRenameDataSourceCommand::UndoIt()
{
    mNode.SetName(mOldName);
}

void vl_CRenameDataSourceCommand::RedoIt()
{
    DoIt();
}

vl_CLockDataCommand::vl_CLockDataCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, uint32_t newFlags)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mNode(node),
      mOldFlags(node.GetLockFlags()),
      mNewFlags(newFlags)
{
    // With equal flags the command returns here without undo texts, though DoIt would still write
    // the flags.
    if (mNewFlags == mOldFlags) {
        SetChangesTarget(false);
        return;
    }
    // Only the new value picks the texts: going from 3 to 1 clears a bit yet uses 13 and 14.
    if (mNewFlags != 0)
        SetUndoRedoNames(kItemUndoTexts, 13, 14);
    else
        SetUndoRedoNames(kItemUndoTexts, 15, 16);
}

void vl_CLockDataCommand::DoIt()
{
    mNode.SetLockFlags(mNewFlags);
}

void vl_CLockDataCommand::UndoIt()
{
    mNode.SetLockFlags(mOldFlags);
}

void vl_CLockDataCommand::RedoIt()
{
    DoIt();
}
