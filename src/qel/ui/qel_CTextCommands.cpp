#include "qel_CTextCommands.h"

#include "qel_CEditView.h"
#include "qel_CUndoAction.h"

qel_CTypingCommand::qel_CTypingCommand(qel_MCommandOwner* owner, qel_CEditView& view, const qel_CString& textBefore)
    : qel_CCommand(owner, kUndoSingleAction, true, true), mView(view), mBefore(textBefore)
{
}

void qel_CTypingCommand::DoIt()
{
}

void qel_CTypingCommand::UndoIt()
{
    mAfter = mView.GetText();
    mView.SetText(mBefore);
}

void qel_CTypingCommand::RedoIt()
{
    mView.SetText(mAfter);
}

qel_CTextEditCommand::qel_CTextEditCommand(qel_MCommandOwner* owner, qel_CEditView& view, bool undoable)
    : qel_CCommand(owner, kUndoSingleAction, undoable, undoable), mView(view)
{
}

void qel_CTextEditCommand::DoIt()
{
    mBefore = mView.GetText();
    mView.GetSelection(mStart, mEnd);
    Perform();
    mAfter = mView.GetText();
    mView.GetSelection(mAfterStart, mAfterEnd);
    mView.NoteTextChanged(false);
}

void qel_CTextEditCommand::UndoIt()
{
    mView.SetText(mBefore);
    mView.SetSelection(mStart, mEnd);
}

void qel_CTextEditCommand::RedoIt()
{
    mView.SetText(mAfter);
    mView.SetSelection(mAfterStart, mAfterEnd);
}

void qel_CCutTextCommand::Perform()
{
    GetView().GetHelper().Cut();
}

void qel_CCopyTextCommand::DoIt()
{
    Perform();
}

void qel_CCopyTextCommand::Perform()
{
    GetView().GetHelper().Copy();
}

void qel_CPasteTextCommand::Perform()
{
    GetView().GetHelper().Paste();
}

void qel_CClearTextCommand::Perform()
{
    GetView().GetHelper().DeleteSelection();
}
