/*
 * Turns the five formula menu commands into undoable changes of whatever formula a subclass
 * exposes. Menu updating and command dispatch settle the target first and then ask the same
 * questions about it. Paste and Clear, and Cut by way of Clear, end in DoChange, which makes a
 * command and runs it at once. Editing is spread over two methods: EditFormula prepares the
 * working copy and the pending command and runs the editor, while ReceiveNotification puts each
 * applied version on the target and into that command. The two share mEditing, mApplied and
 * mPendingCommand.
 */
#include "vl_CEditFormulaHandler.h"

#include "qel_CCommand.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextResource.h"
#include "qel_UAlerts.h"
#include "qel_UMFSClipboard.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CChangeOperandFormulaCmd.h"
#include "vl_CFormula.h"
#include "vl_CFormulaEditWindow.h"
#include "vl_CNamespace.h"
#include "vl_MFormulaEditorService.h"

#include <iterator>
#include <stdexcept>
#include <string>

// The editor asks this before it lets a version through: the handler's own check, so that
// a refused formula keeps the window open with the reason in front of the user.
class vl_CEditFormulaHandler::CFormulaValidator : public vl_CFormulaEditWindow::CFormulaValidator {
public:
    explicit CFormulaValidator(vl_CEditFormulaHandler& handler) : mHandler(handler) {}
    bool Validate(vl_CFormula& formula, qel_CString& message) override
    {
        return mHandler.CheckFormula(formula, message);
    }

private:
    // Borrowed: the validator is a local of EditFormula and lives only for that call.
    vl_CEditFormulaHandler& mHandler;
};

vl_CEditFormulaHandler::vl_CEditFormulaHandler(int32_t commandBase)
    : mCommandBase(commandBase), mEditedFormula(std::make_unique<vl_CFormula>())
{
    // The working copy must not register as a dependant of the names it uses. Each later
    // assignment to it is followed by the same call.
    mEditedFormula->SetTrackDependencies(false);
}

// Defined here because the header only forward-declares the formula and command types, and their
// unique_ptrs need the complete types to delete them.
vl_CEditFormulaHandler::~vl_CEditFormulaHandler() = default;

void vl_CEditFormulaHandler::AppendFormulaItems(qel_CMenu& menu, int32_t commandBase)
{
    // The list's items follow the menus' order; the command numbers do not.
    const int32_t commands[] = {kEditFormula, kCutFormula, kCopyFormula, kPasteFormula, kClearFormula};
    qel_CString texts[std::size(commands)];
    // All texts are loaded before the first append, so a failed load cannot leave a partial set of
    // items in the menu. Index 3 is Paste: with base 7 it gets text item 3 and command 7166 + 7 =
    // 7173.
    for (size_t i = 0; i < std::size(commands); ++i)
        LoadIndexedString(texts[i], kItemTexts, static_cast<int32_t>(i));
    for (size_t i = 0; i < std::size(commands); ++i)
        menu.AppendItem(texts[i], commandBase + commands[i]);
}

void vl_CEditFormulaHandler::NamedFormulaTitle(qel_CString& title, const qel_CString& name)
{
    LoadIndexedString(title, kTitleTexts, kNamedFormulaTitle);
    // With the name Price, "Formula for ^1" becomes "Formula for Price".
    ReplaceParamToken(title, 1, name);
}

void vl_CEditFormulaHandler::NamedFormulaPrompt(qel_CString& prompt, const qel_CString& name)
{
    prompt = name;
    prompt += " =";
}

bool vl_CEditFormulaHandler::CanPaste()
{
    // The clipboard is not asked when the target takes no formula.
    return CanEditFormula() && qel_UMFSClipboard::CanPasteFormula();
}

bool vl_CEditFormulaHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (!update || menuBar == nullptr)
        return false;
    PrepareTarget();
    const bool has = HasFormula();
    const bool can = CanEditFormula();
    const bool paste = CanPaste();
    // Only enabling: an item another handler of the chain enabled stays enabled.
    const struct {
        int32_t command;
        bool enabled;
    } items[] = {{kEditFormula, can}, {kCutFormula, can && has}, {kCopyFormula, has},
                 {kPasteFormula, paste}, {kClearFormula, can && has}};
    for (const auto& item : items)
        if (item.enabled)
            menuBar->EnableCommand(mCommandBase + item.command, true);
    return false;
}

bool vl_CEditFormulaHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    const int32_t command = event.GetCommand() - mCommandBase;
    // Relies on the five numbers being consecutive, with Edit lowest and Copy highest. With base
    // 7, event 7175 gives 7168 and is Copy, while 7164 gives 7157 and is refused.
    if (command < kEditFormula || command > kCopyFormula)
        return false;
    PrepareTarget();
    switch (command) {
    case kEditFormula:
        if (!CanEditFormula())
            return false;
        EditFormula();
        return true;
    case kCutFormula:
        if (!(CanEditFormula() && HasFormula()))
            return false;
        CutFormula();
        return true;
    case kPasteFormula:
        if (!CanPaste())
            return false;
        PasteFormula();
        return true;
    case kClearFormula:
        if (!(CanEditFormula() && HasFormula()))
            return false;
        ClearFormula(mCommandBase + kClearFormula);
        return true;
    // Only Copy reaches this: the range test lets five numbers through and the other four have
    // their own cases. A number added to the range without a case would copy.
    default:
        if (!HasFormula())
            return false;
        CopyFormula();
        return true;
    }
}

void vl_CEditFormulaHandler::ReceiveNotification(qel_CNotification& notification)
{
    // A cancel notice stops here too, so versions applied before it stay on the target.
    if (notification.GetCode() != vl_CFormulaEditWindow::kAppliedCode || !mEditing)
        return;
    auto* window = dynamic_cast<vl_CFormulaEditWindow*>(notification.GetSender());
    if (window == nullptr)
        return;
    *mEditedFormula = window->GetFormula();
    mEditedFormula->SetTrackDependencies(false);
    qel_CString message;
    if (!CheckFormula(*mEditedFormula, message)) {
        qel_UAlerts::ShowNoteAlert(message);
        return;
    }
    SetTargetFormula(*mEditedFormula, false);
    // Set only after the store has returned, so a first version whose store throws does not count
    // as applied.
    mApplied = true;
    // Only the command's new formula is replaced. Applying B and then C over A still gives one
    // undo step, from A to C.
    UpdatePendingCommand(*mEditedFormula);
}

bool vl_CEditFormulaHandler::CheckFormula(vl_CFormula&, qel_CString&)
{
    return true;
}

void vl_CEditFormulaHandler::PrepareTarget() {}

bool vl_CEditFormulaHandler::CanEditFormula()
{
    return true;
}

void vl_CEditFormulaHandler::EditFormula()
{
    if (!CanEditFormula())
        return;
    // Keeps its value after an edit for WasApplied, so it has to be cleared here.
    mApplied = false;
    const vl_CFormula* current = GetFormula();
    // A copy, not the pointer: applied versions overwrite the target while the editor is open, and
    // undo needs the formula from before. A target without a formula counts as empty.
    const vl_CFormula old = current != nullptr ? *current : vl_CFormula();
    *mEditedFormula = old;
    mEditedFormula->SetTrackDependencies(false);
    BindFormulaNamespace();
    const bool wasEmpty = mEditedFormula->IsEmpty();

    qel_CString title;
    GetEditorTitle(title);
    qel_CString prompt;
    GetEditorPrompt(prompt);

    // Until the editor applies a version, the command's new formula is the old one.
    mPendingCommand = MakeChangeCommand(mCommandBase + kEditFormula, GetCommandTarget(), old, *mEditedFormula);
    CFormulaValidator validator(*this);
    // Must be set before the editor runs, or ReceiveNotification would ignore the applied
    // versions.
    mEditing = true;
    try {
        RunFormulaEditor(GetOwnerWindow(), *mEditedFormula, title, prompt, this, &validator, false);
    } catch (...) {
        // Left set, it would let a later applied notice pass as part of an edit that is over.
        mEditing = false;
        mPendingCommand.reset();
        throw;
    }
    mEditing = false;
    mEditedFormula->SetTrackDependencies(false);
    const bool nowEmpty = mEditedFormula->IsEmpty();

    // Moving the command out ends the pending state before EditAbandoned or Do runs. On the
    // abandoned path the local variable deletes the command without running it.
    std::unique_ptr<qel_CCommand> command = std::move(mPendingCommand);
    // Applying an empty formula over an empty one is no change, even with mApplied set. Applying a
    // non-empty formula unchanged still goes on to the command.
    if (!mApplied || (wasEmpty && nowEmpty)) {
        EditAbandoned(wasEmpty);
        return;
    }
    // A formula edited down to nothing skips this store, so a subclass cannot count on a final
    // call after every applied edit.
    if (!nowEmpty)
        SetTargetFormula(*mEditedFormula, true);
    // The command's first run leaves the target as the editor put it; from then on the
    // undo history owns it.
    command.release()->Do(true);
}

void vl_CEditFormulaHandler::CopyFormula()
{
    const vl_CFormula* formula = GetFormula();
    if (formula == nullptr || formula->IsEmpty())
        return;
    // The whole formula goes as its text form, which is what the engine's copy of a whole
    // expression gives.
    qel_UMFSClipboard::CopyFormulaToClipboard(formula->GetText());
}

void vl_CEditFormulaHandler::CutFormula()
{
    // Copying comes first because after the clear there would be nothing left to copy, and a
    // clipboard failure that throws leaves the target untouched.
    CopyFormula();
    // Passes Cut's number, not Clear's, so the change command gets the undo texts for Cut.
    ClearFormula(mCommandBase + kCutFormula);
}

void vl_CEditFormulaHandler::PasteFormula()
{
    // Pasting into an empty formula gives the clipboard's formula as it stands, so its text
    // form is read directly; a text form that does not read pastes nothing.
    vl_CFormula pasted;
    pasted.SetTrackDependencies(false);
    std::string text;
    if (qel_UMFSClipboard::ReadFormulaClipboard(text)) {
        pasted.SetText(text);
        if (pasted.HasUnreadText())
            pasted.MakeEmpty();
    } else {
        // No formula on the clipboard: its text is taken as typed, as the editor takes it.
        std::string encoded;
        // Having no text at all ends quietly; the alert below is for content that was there but
        // gave no formula.
        if (!qel_UMFSClipboard::ReadMFSClipboard(encoded, text) || text.empty())
            return;
        if (pasted.TypeText(text) != 0)
            pasted.MakeEmpty();
    }
    // Both routes empty the formula when reading fails, so this one test catches either failure as
    // well as text that read as nothing.
    if (pasted.IsEmpty()) {
        qel_UAlerts::ShowNoteAlert(qel_CTextResource(vl_CFormulaEditWindow::kUnreadableText).GetText());
        return;
    }
    // Set before the check, so that CheckFormula sees the formula with the target's namespace.
    pasted.SetNamespace(GetNamespace());
    qel_CString message;
    if (!CheckFormula(pasted, message)) {
        qel_UAlerts::ShowNoteAlert(message);
        return;
    }
    DoChange(mCommandBase + kPasteFormula, pasted);
}

void vl_CEditFormulaHandler::ClearFormula(int32_t commandNumber)
{
    const vl_CFormula empty(GetNamespace());
    DoChange(commandNumber, empty);
}

void vl_CEditFormulaHandler::DoChange(int32_t commandNumber, const vl_CFormula& newFormula)
{
    const vl_CFormula* current = GetFormula();
    // Serves as the old formula when the target has none, so the command gets an empty formula
    // instead of a null.
    const vl_CFormula none;
    std::unique_ptr<qel_CCommand> command =
        MakeChangeCommand(commandNumber, GetCommandTarget(), current != nullptr ? *current : none, newFormula);
    command.release()->Do(true);
}

bool vl_CEditFormulaHandler::HasFormula()
{
    const vl_CFormula* formula = GetFormula();
    return formula != nullptr && !formula->IsEmpty();
}

void vl_CEditFormulaHandler::BindFormulaNamespace()
{
    if (mEditedFormula->GetNamespaceOwner() == nullptr)
        mEditedFormula->SetNamespace(GetNamespace());
}

void vl_CEditFormulaHandler::GetEditorPrompt(qel_CString& prompt)
{
    prompt.clear();
}

void vl_CEditFormulaHandler::EditAbandoned(bool) {}

qel_CCommand* vl_CEditFormulaHandler::GetPendingCommand()
{
    return mPendingCommand.get();
}

void vl_CEditFormulaHandler::UpdatePendingCommand(const vl_CFormula& formula)
{
    // Asked through the virtual getter, so a subclass that overrides it decides which command is
    // updated.
    qel_CCommand* pending = GetPendingCommand();
    if (pending == nullptr)
        return;
    auto* change = dynamic_cast<vl_CChangeFormulaCommand*>(pending);
    // The command was made with the old formula as its new one; passing over an unknown type
    // silently would record a change that leads nowhere.
    if (change == nullptr)
        throw std::logic_error("The pending formula command cannot take an applied formula.");
    change->SetNewFormula(formula);
}

bool vl_CEditFormulaHandler::ValidateFormula(vl_CFormula& formula, qel_CString& message, bool strict)
{
    if (formula.IsValid(strict))
        return true;
    // The user sees this same text whatever made IsValid refuse.
    message = qel_CTextResource(kCaseFreeText).GetText();
    return false;
}
