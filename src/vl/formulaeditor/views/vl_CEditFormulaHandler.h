// vl_CEditFormulaHandler: Edit, Cut, Copy, Paste and Clear Formula, once for every place
// whose content is a formula.
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_MNotifier.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class qel_CCommand;
class qel_CHostWindow;
class qel_CMenu;
class qel_MCommandOwner;
class vl_CFormula;
class vl_CNamespace;

// The menu handler of a formula's five commands. A subclass says where the formula lives
// (its target), how to read and write it, which namespace resolves its names, which
// undoable command records a change and what the editor's title and prompt are; this class
// enables the items and runs the commands.
//
// Commands (number = command base + the number): 7164 Edit Formula, 7165 Cut Formula, 7166
// Paste Formula, 7167 Clear Formula, 7168 Copy Formula. A handler with base 7 (filters)
// and one with base 0 never take each other's commands.
//
// Edit Formula runs the formula editor (vl_MFormulaEditorService) on a working copy of the
// target's formula. Each version the editor applies (Apply, and OK) is checked with
// CheckFormula and put on the target at once (SetTargetFormula, not final); when the editor
// closes after any version was applied, one change command is done, whose first run leaves
// the target as the editor put it and whose undo restores the formula from before the
// edit. Cancel after Apply therefore keeps the applied formula. Cut, Paste and Clear make
// and do a change command directly; Copy and Cut put the formula on the clipboard ('NuCl').
//
// Owns its working copy and, during an edit, the change command made for it (until it is
// done, and so owned by the undo history, or dropped). Exceptions from subclass operations,
// the editor, the clipboard and the commands pass to the caller (the event guard); an edit
// that ends by an exception drops its pending command. Main thread only.
class vl_CEditFormulaHandler : public qel_CMenuHandler, public qel_MReceiver {
public:
    static constexpr int32_t kEditFormula = vl_UCommands::kEditFormula;
    static constexpr int32_t kCutFormula = vl_UCommands::kCutFormula;
    static constexpr int32_t kPasteFormula = vl_UCommands::kPasteFormula;
    static constexpr int32_t kClearFormula = vl_UCommands::kClearFormula;
    static constexpr int32_t kCopyFormula = vl_UCommands::kCopyFormula;
    // The filter formulas' command base.
    static constexpr int32_t kFilterCommandBase = vl_UCommands::kFilterFormula - vl_UCommands::kEditFormula;
    // The item texts, items 0 to 4: Edit, Cut, Copy, Paste, Clear Formula.
    static constexpr int16_t kItemTexts = vl_UResourceIDs::kFormulaItemsList;
    // The formula editor's titles; item 2 is "Formula for ^1".
    static constexpr int16_t kTitleTexts = vl_UResourceIDs::kFormulaTitlesList;
    static constexpr int32_t kNamedFormulaTitle = 2;
    // "Case attributes here must occur inside functions such as max or mean."
    static constexpr int32_t kCaseFreeText = 21506;

    explicit vl_CEditFormulaHandler(int32_t commandBase = 0);
    ~vl_CEditFormulaHandler() override;

    int32_t GetCommandBase() const { return mCommandBase; }

    // Appends the five items to a context menu that a view builds itself, in the order Edit,
    // Cut, Copy, Paste, Clear Formula, with the texts of string list kItemTexts and the
    // command numbers of the base. A missing text throws qel_XPlatformError -192 before any
    // item is appended.
    static void AppendFormulaItems(qel_CMenu& menu, int32_t commandBase);

    // With update set: PrepareTarget, then enables Edit when CanEditFormula, Cut and Clear
    // when it can and HasFormula, Copy when HasFormula, Paste when it can and the clipboard
    // holds a formula or text. Items it does not enable are left as the bar has them.
    // Answers false. Clipboard failures pass on.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    // Takes the five commands of its base when the test of UpdateMenus for the item passes,
    // answering true; everything else answers false.
    bool ObeyCommand(const qel_CMenuEvent& event) override;

    // 'EDac' from the editor window of the edit in progress: the window's version becomes
    // the working copy; when CheckFormula refuses it, a note alert shows the message and
    // nothing is applied; otherwise it goes on the target (not final) and into the pending
    // command. Anything else is ignored.
    void ReceiveNotification(qel_CNotification& notification) override;

    // Whether the formula may be taken; message says why not. True here; subclasses call
    // ValidateFormula.
    virtual bool CheckFormula(vl_CFormula& formula, qel_CString& message);
    // Finds the current target, before every update and command. Nothing here.
    virtual void PrepareTarget();
    // Whether the target takes a new formula. True here.
    virtual bool CanEditFormula();

    // The five commands; each does nothing when its item would be disabled.
    virtual void EditFormula();
    virtual void CutFormula();
    virtual void CopyFormula();
    virtual void PasteFormula();
    // Gives the target an empty formula through a change command of the command number;
    // no check.
    virtual void ClearFormula(int32_t commandNumber);

    // The window the editor opens over (null: none in particular).
    virtual qel_CHostWindow* GetOwnerWindow() = 0;
    // The owner the change commands are made for.
    virtual qel_MCommandOwner* GetCommandTarget() = 0;
    // GetFormula is not null and not empty.
    virtual bool HasFormula();
    // The target's current formula, or null when it has none.
    virtual const vl_CFormula* GetFormula() = 0;
    // Stores a copy of the formula in the target: final is false for a version applied
    // while the editor is open, true for the outcome of an edit.
    virtual void SetTargetFormula(const vl_CFormula& formula, bool final) = 0;
    // A new namespace (owned by the caller) that resolves the target's names.
    virtual std::unique_ptr<vl_CNamespace> GetNamespace() = 0;
    // Gives the working copy GetNamespace when its namespace has no owner; nothing when it
    // has one already.
    virtual void BindFormulaNamespace();
    virtual void GetEditorTitle(qel_CString& title) = 0;
    // The prompt left of the formula; empty here.
    virtual void GetEditorPrompt(qel_CString& prompt);
    // A new command, not yet done, that changes the target's formula from oldFormula to
    // newFormula, with the undo texts of the command number. Normally a
    // vl_CChangeFormulaCommand (see UpdatePendingCommand).
    virtual std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t commandNumber, qel_MCommandOwner* target,
                                                            const vl_CFormula& oldFormula,
                                                            const vl_CFormula& newFormula) = 0;
    // An edit ended without a change (cancelled without Apply, or empty before and after).
    // Nothing here.
    virtual void EditAbandoned(bool wasEmpty);
    // The change command of the edit in progress; null between edits.
    virtual qel_CCommand* GetPendingCommand();
    // Gives the pending command the applied version as its new formula and marks it as
    // applied already (vl_CChangeFormulaCommand::SetNewFormula). A subclass whose commands
    // are not vl_CChangeFormulaCommands overrides it; here such a command throws
    // std::logic_error.
    virtual void UpdatePendingCommand(const vl_CFormula& formula);

protected:
    // The editor's title for a formula of a named value: "Formula for <name>".
    static void NamedFormulaTitle(qel_CString& title, const qel_CString& name);
    // The editor's prompt for an attribute's formula: "<name> =".
    static void NamedFormulaPrompt(qel_CString& prompt, const qel_CString& name);
    // For CheckFormula: vl_CFormula::IsValid (strict). When it is false, message becomes
    // the text of kCaseFreeText and the answer is false; otherwise message is unchanged.
    bool ValidateFormula(vl_CFormula& formula, qel_CString& message, bool strict);
    // The working copy: the formula being edited during an edit, the last one edited after.
    vl_CFormula& GetEditedFormula() const { return *mEditedFormula; }
    // Whether the edit in progress (or the last one) applied a version to the target.
    bool WasApplied() const { return mApplied; }

private:
    class CFormulaValidator;

    bool CanPaste();
    void DoChange(int32_t commandNumber, const vl_CFormula& newFormula);

    int32_t mCommandBase;
    std::unique_ptr<vl_CFormula> mEditedFormula;
    std::unique_ptr<qel_CCommand> mPendingCommand;
    bool mApplied = false;
    bool mEditing = false;
};
