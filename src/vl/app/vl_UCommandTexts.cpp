/*
 * Fetches both texts, puts the same name into each and hands them to the command as a pair.
 */
#include "vl_UCommandTexts.h"

#include "qel_CCommand.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"

void vl_UCommandTexts::SetNamedTexts(qel_CCommand& command, int16_t listId, int32_t undoIndex, int32_t redoIndex,
                                     const qel_CString& name)
{
    qel_CString undo = qel_CStringListItem(listId, undoIndex).GetString();
    qel_CString redo = qel_CStringListItem(listId, redoIndex).GetString();
    // The replacement works on local strings, not on the string list.
    ReplaceParamToken(undo, 1, name);
    ReplaceParamToken(redo, 1, name);
    command.SetUndoRedoTexts(undo, redo);
}
