/*
 * Keeps the undo and redo items in step with the history and runs either command only while the
 * history permits it.
 */
#include "qel_CUndoMenuHandler.h"

#include "qel_CEditMenuHandler.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"

bool qel_CUndoMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (!update || menuBar == nullptr)
        return false;
    qel_CString undo;
    qel_CString redo;
    mHistory.GetUndoRedoTexts(undo, redo);
    menuBar->SetCommandText(kCommandUndo, undo);
    menuBar->SetCommandText(kCommandRedo, redo);
    menuBar->EnableCommand(kCommandUndo, mHistory.CanUndo());
    menuBar->EnableCommand(kCommandRedo, mHistory.CanRedo());
    return false;
}

bool qel_CUndoMenuHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    // Asked again here, as the history may have changed since the last UpdateMenus; a command that
    // cannot run falls through to false.
    if (event.GetCommand() == kCommandUndo && mHistory.CanUndo()) {
        mHistory.Undo();
        return true;
    }
    if (event.GetCommand() == kCommandRedo && mHistory.CanRedo()) {
        mHistory.Redo();
        return true;
    }
    return false;
}
