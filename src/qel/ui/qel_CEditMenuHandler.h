// qel_CEditMenuHandler: the handler of the Edit menu's Cut, Copy, Paste, Delete and Select
// All for one edit target, and the framework's command numbers of the Edit menu.
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_UCommands.h"
#include "qel_UResourceIDs.h"

#include <cstdint>
#include <memory>

class qel_CCommand;
class qel_MCommandOwner;

// Command numbers of the Edit menu. Undo and Redo are served by the document with its
// undo history, not by Edit-menu handlers.
enum qel_EEditCommand : int32_t {
    kCommandUndo = qel_UCommands::kUndo,
    kCommandCut = qel_UCommands::kCut,
    kCommandCopy = qel_UCommands::kCopy,
    kCommandPaste = qel_UCommands::kPaste,
    kCommandClear = qel_UCommands::kClear,
    kCommandSelectAll = qel_UCommands::kSelectAll,
    kCommandRedo = qel_UCommands::kRedo,
};

// String list 136 holds the Edit menu's item texts, <1> the name of what the command acts
// on: 7 "Cu&t <1>", 8 "&Copy <1>", 9 "&Paste <1>", 11 "D&elete <1>", 12 "Select &All <1>".
inline constexpr int16_t kEditMenuTextsList = qel_UResourceIDs::kEditItemsList;

// Installed by a view or component for its edit target (a command owner, not owned; it
// must outlive the handler). The base decides the enabling rules and the item texts and
// turns Cut, Paste and Delete into undoable commands that subclasses create; subclasses say
// what can be done. An item whose ability is false is left as the menu bar has it: this
// handler never disables an item another handler enabled. Main thread only.
class qel_CEditMenuHandler : public qel_CMenuHandler {
public:
    qel_CEditMenuHandler(qel_MCommandOwner* editTarget, qel_MEventHandler* nextHandler = nullptr,
                         int32_t priority = 0)
        : qel_CMenuHandler(nextHandler, priority), mEditTarget(editTarget)
    {
    }

    // With update set, for Cut, Copy, Paste, Delete and Select All in that order: when the
    // ability holds, the item is enabled and, when the text operation gives a text,
    // retitled. Answers false.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    // Cut, Copy, Paste, Delete and Select All when their ability holds; any other command,
    // or one that cannot be done now, goes on along the chain (false).
    bool ObeyCommand(const qel_CMenuEvent& event) override;

    virtual bool IsReadOnly() { return false; }
    // Not read-only, CanCopy and CanClear.
    virtual bool CanCut();
    virtual bool CanCopy() { return false; }
    // Not read-only and HasPasteData.
    virtual bool CanPaste();
    // Not read-only and CanCopy.
    virtual bool CanClear();
    virtual bool CanSelectAll() { return false; }
    virtual bool HasPasteData() { return false; }
    // The item's text from list 136 with <1> replaced by GetItemName for the command;
    // true when it is not empty.
    virtual bool GetCutText(qel_CString& text);
    virtual bool GetCopyText(qel_CString& text);
    virtual bool GetPasteText(qel_CString& text);
    virtual bool GetClearText(qel_CString& text);
    virtual bool GetSelectAllText(qel_CString& text);
    // The name the item texts show for the command; empty here.
    virtual void GetItemName(int32_t command, qel_CString& name);
    // Copy, then the remove command for Cut, when there is one, is done.
    virtual void Cut();
    virtual void Copy() {}
    // The paste command, when there is one, is done.
    virtual void Paste();
    // The remove command and then the paste command as one undo step with the texts of the
    // paste; when either fails, what was done of the pair is rolled back.
    virtual void ReplaceWithPaste();
    // The remove command for Delete, when there is one, is done.
    virtual void Clear();
    virtual void SelectAll() {}
    // New commands on the edit target, or none; none here.
    virtual std::unique_ptr<qel_CCommand> CreateRemoveCommand(qel_MCommandOwner* editTarget, int32_t command);
    virtual std::unique_ptr<qel_CCommand> CreatePasteCommand(qel_MCommandOwner* editTarget, int32_t command);

    qel_MCommandOwner* GetEditTarget() const { return mEditTarget; }

private:
    bool GetText(int32_t command, int32_t item, qel_CString& text);

    qel_MCommandOwner* mEditTarget;
};
