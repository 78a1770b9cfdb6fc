/*
 * Exchanges the saved and the live table state through one routine, so undo and redo need no
 * separate code.
 */
#include "vl_CPreserveMTStateCmd.h"

#include "qel_CUndoAction.h"
#include "qel_MNotifier.h"
#include "vl_CMTModel.h"

vl_CPreserveMTStateCmd::vl_CPreserveMTStateCmd(qel_MCommandOwner* target, vl_CMTModel& model, int16_t listId,
                                               int32_t undoItem, int32_t redoItem)
    : qel_CStreamedObjectCommand(model, target, kUndoSingleAction, true, true), mModel(model)
{
    if (listId != 0)
        SetUndoRedoNames(listId, undoItem, redoItem);
}

void vl_CPreserveMTStateCmd::Exchange()
{
    // The batch closes when the scope object dies at the end of Exchange, so it covers FinishRead
    // too.
    qel_CChangeBatchScope batch(&mModel);
    Swap();
    mModel.FinishRead();
}

void vl_CPreserveMTStateCmd::AfterSwap() { mModel.AnnounceColumnWidths(); }
