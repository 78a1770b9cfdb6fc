#include "vl_CFormulaEditWindow.h"

#include "qel_CTextResource.h"
#include "vl_CFormula.h"

namespace {

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

vl_CFormulaEditWindow::vl_CFormulaEditWindow(const vl_CFormula& formula, const qel_CString& title,
                                             const qel_CString& prompt, CFormulaValidator* validator, bool applyCloses)
    : mFormula(std::make_unique<vl_CFormula>(formula)), mTitle(title), mPrompt(prompt), mValidator(validator),
      mApplyCloses(applyCloses)
{
    // The edited version is nobody's formula yet: it must not tell the names it uses that
    // they have a new dependant at every key press.
    mFormula->SetTrackDependencies(false);
}

vl_CFormulaEditWindow::~vl_CFormulaEditWindow() = default;

qel_CString vl_CFormulaEditWindow::GetFormulaText() const
{
    // The keystroke form: handed back to SetFormulaText it types into the same formula.
    return mFormula->GetTypedText();
}

bool vl_CFormulaEditWindow::SetFormulaText(std::string_view text, qel_CString& message)
{
    if (IsBlank(text)) {
        mFormula->MakeEmpty();
        return true;
    }
    // Read into a scratch copy first, so that a text that does not read leaves the edited
    // version as it was.
    vl_CFormula scratch(*mFormula);
    scratch.SetTrackDependencies(false);
    scratch.SetText(text);
    if (scratch.HasUnreadText() && scratch.TypeText(text) != 0) {
        message = qel_CTextResource(kUnreadableText).GetText();
        return false;
    }
    *mFormula = scratch;
    mFormula->SetTrackDependencies(false);
    return true;
}

bool vl_CFormulaEditWindow::Validate(qel_CString& message)
{
    message.clear();
    return mValidator == nullptr || mValidator->Validate(*mFormula, message);
}

bool vl_CFormulaEditWindow::DoApply(qel_CString& message)
{
    if (mOutcome != EOutcome::kOpen)
        return true;
    if (mApplyCloses)
        return DoOK(message);
    if (!Validate(message))
        return false;
    Notify(kAppliedCode);
    return true;
}

bool vl_CFormulaEditWindow::DoOK(qel_CString& message)
{
    if (mOutcome != EOutcome::kOpen)
        return true;
    if (!Validate(message))
        return false;
    Notify(kAppliedCode);
    mOutcome = EOutcome::kAccepted;
    return true;
}

void vl_CFormulaEditWindow::DoCancel()
{
    if (mOutcome != EOutcome::kOpen)
        return;
    mOutcome = EOutcome::kCancelled;
    Notify(kCancelledCode);
}

bool vl_CFormulaEditWindow::Finish(vl_CFormula& formula) const
{
    if (mOutcome != EOutcome::kAccepted)
        return false;
    formula = *mFormula;
    return true;
}
