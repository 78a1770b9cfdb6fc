/*
 * Wraps a stat content in a streamed-object command, naming the step only when a string list is
 * given and attaching the content to its document again after a swap.
 */
#include "vl_CPreserveStatStateCmd.h"

#include "qel_CUndoAction.h"
#include "vl_CStatContent.h"

vl_CPreserveStatStateCmd::vl_CPreserveStatStateCmd(qel_MCommandOwner* target, vl_CStatContent& content,
                                                   int16_t listId, int32_t undoItem, int32_t redoItem)
    : qel_CStreamedObjectCommand(content, target, kUndoSingleAction, true, true), mContent(content)
{
    if (listId != 0)
        SetUndoRedoNames(listId, undoItem, redoItem);
}

void vl_CPreserveStatStateCmd::AfterSwap()
{
    mContent.AttachToDocument(bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
}
