/*
 * Drives the standard edit commands for a class that supplies the data behind them. UpdateMenus
 * asks the Can methods which commands to enable, and ObeyCommand asks them again before acting.
 * Actions that change content do not edit directly: they ask CreateRemoveCommand or
 * CreatePasteCommand for a command object and do it, which brings undo into play. A subclass takes
 * part by overriding those factories and the questions about its content.
 */
#include "qel_CEditMenuHandler.h"

#include "qel_CCommand.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"

namespace {

// Does the command, which the history then owns or Do deletes.
void DoNewCommand(std::unique_ptr<qel_CCommand> command)
{
    // A null command is skipped, so a class that keeps the default factories simply does nothing.
    // The pointer is released before Do runs, because the unique_ptr would otherwise delete the
    // command a second time.
    if (command)
        command.release()->Do(true);
}

} // namespace

bool qel_CEditMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (!update || menuBar == nullptr)
        return false;
    // Ties a command to its question and its text source. A further command needs a row in the
    // table below and a case in ObeyCommand.
    struct SEntry {
        int32_t command;
        bool (qel_CEditMenuHandler::*can)();
        bool (qel_CEditMenuHandler::*text)(qel_CString&);
    };
    static constexpr SEntry kEntries[] = {
        {kCommandCut, &qel_CEditMenuHandler::CanCut, &qel_CEditMenuHandler::GetCutText},
        {kCommandCopy, &qel_CEditMenuHandler::CanCopy, &qel_CEditMenuHandler::GetCopyText},
        {kCommandPaste, &qel_CEditMenuHandler::CanPaste, &qel_CEditMenuHandler::GetPasteText},
        {kCommandClear, &qel_CEditMenuHandler::CanClear, &qel_CEditMenuHandler::GetClearText},
        {kCommandSelectAll, &qel_CEditMenuHandler::CanSelectAll, &qel_CEditMenuHandler::GetSelectAllText},
    };
    for (const SEntry& entry : kEntries) {
        // A command that is not possible is merely skipped: this loop enables commands but does
        // not disable them.
        if (!(this->*entry.can)())
            continue;
        menuBar->EnableCommand(entry.command, true);
        qel_CString text;
        // When no text is supplied, the menu keeps the wording it has.
        if ((this->*entry.text)(text))
            menuBar->SetCommandText(entry.command, text);
    }
    return false;
}

bool qel_CEditMenuHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    // The Can questions are asked again because a command may arrive after the state that enabled
    // its menu item has changed. A false answer means that nothing was done.
    switch (event.GetCommand()) {
    case kCommandCut:
        if (!CanCut())
            return false;
        Cut();
        return true;
    case kCommandCopy:
        if (!CanCopy())
            return false;
        Copy();
        return true;
    case kCommandPaste:
        if (!CanPaste())
            return false;
        Paste();
        return true;
    case kCommandClear:
        if (!CanClear())
            return false;
        Clear();
        return true;
    case kCommandSelectAll:
        if (!CanSelectAll())
            return false;
        SelectAll();
        return true;
    default:
        return false;
    }
}

bool qel_CEditMenuHandler::CanCut()
{
    return !IsReadOnly() && CanCopy() && CanClear();
}

bool qel_CEditMenuHandler::CanPaste()
{
    return !IsReadOnly() && HasPasteData();
}

bool qel_CEditMenuHandler::CanClear()
{
    // Clearing is tied to copying: where CanCopy answers false, this does too, and CanCut with it.
    return !IsReadOnly() && CanCopy();
}

bool qel_CEditMenuHandler::GetText(int32_t command, int32_t item, qel_CString& text)
{
    // The list item is a template whose parameter 1 is replaced by the item name. An empty result
    // answers false, which UpdateMenus takes as having no text to set.
    text = qel_CStringListItem(kEditMenuTextsList, item).GetString();
    qel_CString name;
    GetItemName(command, name);
    ReplaceParamToken(text, 1, name);
    return !text.empty();
}

bool qel_CEditMenuHandler::GetCutText(qel_CString& text)
{
    return GetText(kCommandCut, 7, text);
}

bool qel_CEditMenuHandler::GetCopyText(qel_CString& text)
{
    return GetText(kCommandCopy, 8, text);
}

bool qel_CEditMenuHandler::GetPasteText(qel_CString& text)
{
    return GetText(kCommandPaste, 9, text);
}

bool qel_CEditMenuHandler::GetClearText(qel_CString& text)
{
    return GetText(kCommandClear, 11, text);
}

bool qel_CEditMenuHandler::GetSelectAllText(qel_CString& text)
{
    return GetText(kCommandSelectAll, 12, text);
}

void qel_CEditMenuHandler::GetItemName(int32_t, qel_CString& name)
{
    // The default name is empty, so parameter 1 is replaced by nothing unless a subclass names its
    // items.
    name.clear();
}

void qel_CEditMenuHandler::Cut()
{
    // Copies first, while the content is still there; the command that follows removes it.
    Copy();
    DoNewCommand(CreateRemoveCommand(mEditTarget, kCommandCut));
}

void qel_CEditMenuHandler::Paste()
{
    DoNewCommand(CreatePasteCommand(mEditTarget, kCommandPaste));
}

void qel_CEditMenuHandler::ReplaceWithPaste()
{
    // Groups the removal and the paste in the edit target's undo history, so the target must not
    // be null here. The scope is opened before the first command and committed after the second.
    qel_CCompoundCommandScope scope(mEditTarget->GetUndoHistory(), mEditTarget);
    // Created with the paste command's number, not the clear one, since the removal is part of a
    // paste.
    DoNewCommand(CreateRemoveCommand(mEditTarget, kCommandPaste));
    DoNewCommand(CreatePasteCommand(mEditTarget, kCommandPaste));
    scope.CommitUnnamed();
}

void qel_CEditMenuHandler::Clear()
{
    DoNewCommand(CreateRemoveCommand(mEditTarget, kCommandClear));
}

std::unique_ptr<qel_CCommand> qel_CEditMenuHandler::CreateRemoveCommand(qel_MCommandOwner*, int32_t)
{
    // Null tells DoNewCommand that there is nothing to do; with this default, Cut amounts to Copy.
    return nullptr;
}

std::unique_ptr<qel_CCommand> qel_CEditMenuHandler::CreatePasteCommand(qel_MCommandOwner*, int32_t)
{
    return nullptr;
}
