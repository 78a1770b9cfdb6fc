/*
 * Connects the formula commands to the value behind the current nugget of a test's result text. No
 * value is kept between calls: the edit check, the formula, the title and the direct setting each
 * look it up again through GetEditableValue, so their answers change as another nugget becomes
 * current. MakeChangeCommand goes another way and hands the whole text to the command.
 */
#include "vl_CStatViewEditFormulaHdlr.h"

#include "qel_CControlText.h"
#include "qel_CControlTextView.h"
#include "vl_CChangeNuggetFormulaCmd.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CFormulaValueNugget.h"
#include "vl_CGlobalNamespace.h"
#include "vl_CNamespace.h"
#include "vl_CStatView.h"

vl_CStatViewEditFormulaHdlr::vl_CStatViewEditFormulaHdlr(qel_CView& frame, qel_MCommandOwner* target,
                                                         vl_CStatView& view)
    : mFrame(frame), mTarget(target), mView(view)
{
}

vl_CStatViewEditFormulaHdlr::~vl_CStatViewEditFormulaHdlr() = default;

qel_CControlText* vl_CStatViewEditFormulaHdlr::GetText() const
{
    const qel_CControlTextView* view = mView.GetTextView();
    return view != nullptr ? view->GetControlText() : nullptr;
}

vl_CFormulaValue* vl_CStatViewEditFormulaHdlr::GetEditableValue() const
{
    const qel_CControlText* text = GetText();
    // dynamic_cast turns a null nugget into null as well, so having no current nugget and having
    // one of another class end in the same test.
    const auto* nugget = text != nullptr ? dynamic_cast<const vl_CFormulaValueNugget*>(text->GetCurrentNugget()) : nullptr;
    if (nugget == nullptr || nugget->IsReadOnly())
        return nullptr;
    vl_CFormulaValue* value = nugget->GetFormulaValue();
    return value != nullptr && value->AllowsFormula() ? value : nullptr;
}

bool vl_CStatViewEditFormulaHdlr::CheckFormula(vl_CFormula& formula, qel_CString& message)
{
    return ValidateFormula(formula, message, false);
}

bool vl_CStatViewEditFormulaHdlr::CanEditFormula() { return GetEditableValue() != nullptr; }

qel_CHostWindow* vl_CStatViewEditFormulaHdlr::GetOwnerWindow() { return mFrame.GetPlatformWindow(); }

const vl_CFormula* vl_CStatViewEditFormulaHdlr::GetFormula()
{
    const vl_CFormulaValue* value = GetEditableValue();
    return value != nullptr ? value->GetFormulaForEditing() : nullptr;
}

void vl_CStatViewEditFormulaHdlr::SetTargetFormula(const vl_CFormula& formula, bool /*final*/)
{
    // The formula goes to the nugget that is current at this moment, and nothing happens if that
    // one cannot be edited. Interim and final calls are treated alike.
    if (vl_CFormulaValue* value = GetEditableValue())
        value->SetFormula(&formula);
}

std::unique_ptr<vl_CNamespace> vl_CStatViewEditFormulaHdlr::GetNamespace()
{
    // A test's values see the document's global values, never the test's cases.
    return std::make_unique<vl_CGlobalNamespace>(mView.GetComponent());
}

void vl_CStatViewEditFormulaHdlr::GetEditorTitle(qel_CString& title)
{
    const vl_CFormulaValue* value = GetEditableValue();
    // Without an editable value the title is built from an empty name.
    NamedFormulaTitle(title, value != nullptr ? value->GetName() : qel_CString());
}

std::unique_ptr<qel_CCommand> vl_CStatViewEditFormulaHdlr::MakeChangeCommand(int32_t commandNumber,
                                                                             qel_MCommandOwner* target,
                                                                             const vl_CFormula& oldFormula,
                                                                             const vl_CFormula& newFormula)
{
    qel_CControlText* text = GetText();
    // Only a missing text view or text gives null here; whether the current nugget can be edited
    // is not tested again.
    if (text == nullptr)
        return nullptr;
    return std::make_unique<vl_CChangeNuggetFormulaCmd>(target, oldFormula, newFormula, commandNumber, *text);
}
