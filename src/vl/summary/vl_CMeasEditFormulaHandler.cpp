/*
 * Connects the formula editor to formula list 0 of a summary table. PrepareTarget records the
 * selected index, and the formula shown, the prompt, the placing, the change command and the
 * clean-up after an abandoned edit all work on that recorded index, even if the selection moves
 * meanwhile. The list itself is fetched anew at each use and may be null. Changes to the list go
 * through vl_CChangeFunctionCommand, either by its static helpers or by a command object made
 * here.
 */
#include "vl_CMeasEditFormulaHandler.h"

#include "qel_UStringLists.h"
#include "vl_CChangeFunctionCommand.h"
#include "vl_CFormula.h"
#include "vl_CMTModel.h"
#include "vl_CMTView.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CNamespace.h"
#include "vl_MFormulaList.h"

#include <string>

vl_CMeasEditFormulaHandler::vl_CMeasEditFormulaHandler(vl_CMTModel& model, vl_CMTView& view)
    : mModel(model), mView(view)
{
}

vl_MFormulaList* vl_CMeasEditFormulaHandler::GetList() const { return mModel.GetFormulaList(0); }

vl_CMeasEditFormulaHandler::~vl_CMeasEditFormulaHandler() = default;

bool vl_CMeasEditFormulaHandler::CheckNamesKnown(vl_CFormula& formula, qel_CString& message)
{
    // The table refuses a formula with a name it does not know; the editor must refuse it
    // too, or the change would be recorded for a formula the table never took.
    if (formula.IsEmpty() || !formula.HasUnboundNames())
        return true;
    message = qel_CStringListItem(vl_CMeasuresAnalysis::kTextsList, vl_CMeasuresAnalysis::kInvalidFormulaItem)
                  .GetString();
    return false;
}

bool vl_CMeasEditFormulaHandler::CheckFormula(vl_CFormula& formula, qel_CString& message)
{
    // The && keeps the order: names are checked only in a formula that passed ValidateFormula, and
    // message holds the text of the check that failed first.
    return ValidateFormula(formula, message, true) && CheckNamesKnown(formula, message);
}

void vl_CMeasEditFormulaHandler::PrepareTarget()
{
    const vl_MFormulaList* list = GetList();
    mIndex = static_cast<int16_t>(list != nullptr ? list->GetSelectedIndex() : vl_MFormulaList::kNotEditable);
}

bool vl_CMeasEditFormulaHandler::CanEditFormula()
{
    const vl_MFormulaList* list = GetList();
    // Asks the live selection, not mIndex, so the answer does not depend on an earlier
    // PrepareTarget. Index -1, a new formula, counts as editable.
    return list != nullptr && list->GetSelectedIndex() != vl_MFormulaList::kNotEditable;
}

qel_CHostWindow* vl_CMeasEditFormulaHandler::GetOwnerWindow() { return mView.GetPlatformWindow(); }

qel_MCommandOwner* vl_CMeasEditFormulaHandler::GetCommandTarget() { return mView.GetCommandOwner(); }

const vl_CFormula* vl_CMeasEditFormulaHandler::GetFormula()
{
    const vl_MFormulaList* list = GetList();
    // Neither -1 nor kNotEditable has a stored formula, so both give null.
    return list != nullptr && mIndex >= 0 ? list->GetFormula(mIndex) : nullptr;
}

void vl_CMeasEditFormulaHandler::SetTargetFormula(const vl_CFormula& formula, bool final)
{
    vl_MFormulaList* list = GetList();
    if (list == nullptr || !vl_CChangeFunctionCommand::PlaceFormula(*list, mIndex, formula, final))
        return;
    // Done after PlaceFormula, because a change made for a new formula was given index -1 and must
    // now take the place the formula has in the list.
    if (auto* change = dynamic_cast<vl_CChangeFunctionCommand*>(GetPendingCommand()))
        change->SetIndex(mIndex);
}

std::unique_ptr<vl_CNamespace> vl_CMeasEditFormulaHandler::GetNamespace() { return mModel.GetFormulaNamespace(); }

void vl_CMeasEditFormulaHandler::GetEditorTitle(qel_CString& title)
{
    title = qel_CStringListItem(kTitleList, kTitleItem).GetString();
}

void vl_CMeasEditFormulaHandler::GetEditorPrompt(qel_CString& prompt)
{
    // A new formula takes the number after the last one.
    const vl_MFormulaList* list = GetList();
    // Numbers shown start at 1: index 2 shows 3, and index -1 in a list of four formulas shows 5.
    const int32_t number = mIndex >= 0 || list == nullptr ? mIndex + 1 : list->GetFormulaCount() + 1;
    prompt = qel_CStringListItem(vl_CMeasuresAnalysis::kTextsList, vl_CMeasuresAnalysis::kFormulaLabelItem).GetString() +
             std::to_string(number) + " =";
}

std::unique_ptr<qel_CCommand> vl_CMeasEditFormulaHandler::MakeChangeCommand(int32_t commandNumber,
                                                                            qel_MCommandOwner* target,
                                                                            const vl_CFormula& /*oldFormula*/,
                                                                            const vl_CFormula& newFormula)
{
    return std::make_unique<vl_CChangeFunctionCommand>(target, mModel, 0, mIndex, newFormula, commandNumber);
}

void vl_CMeasEditFormulaHandler::EditAbandoned(bool wasEmpty)
{
    // Only a formula an Apply placed can be empty; nothing was made for a new formula that
    // was never applied.
    if (vl_MFormulaList* list = GetList(); wasEmpty && list != nullptr)
        vl_CChangeFunctionCommand::RemoveIfEmpty(*list, mIndex);
}
