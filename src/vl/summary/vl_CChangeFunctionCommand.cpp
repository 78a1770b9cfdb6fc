#include "vl_CChangeFunctionCommand.h"

#include "qel_CUndoAction.h"
#include "vl_CNamespace.h"
#include "vl_MFormulaList.h"
#include "vl_MFormulaListOwner.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

namespace {
constexpr int16_t kFormulaTexts = vl_UResourceIDs::kComponentUndoList;
constexpr int32_t kFirstFormulaText = 23;
constexpr int32_t kLastTextedCommand = vl_UCommands::kClearFormula;
}  // namespace

vl_CChangeFunctionCommand::vl_CChangeFunctionCommand(qel_MCommandOwner* target, vl_MFormulaListOwner& owner,
                                                     int32_t selector, int16_t index, const vl_CFormula& formula,
                                                     int32_t command)
    : vl_CChangeFormulaCommand(target, true, true), mOwner(owner), mSelector(selector), mIndex(index)
{
    *mNewFormula = formula;
    if (const vl_MFormulaList* list = owner.GetFormulaList(selector); list != nullptr && index >= 0) {
        if (const vl_CFormula* old = list->GetFormula(index); old != nullptr)
            mOld = *old;
    }
    if (command >= kEditFormulaCommand && command <= kLastTextedCommand)
        SetUndoRedoTextsByKind(kFormulaTexts, kFirstFormulaText, kEditFormulaCommand, command);
}

vl_CChangeFunctionCommand::~vl_CChangeFunctionCommand() = default;

void vl_CChangeFunctionCommand::Apply(const vl_CFormula& formula)
{
    vl_MFormulaList* list = mOwner.GetFormulaList(mSelector);
    if (list == nullptr)
        return;
    PlaceFormula(*list, mIndex, formula, true);
}

bool vl_CChangeFunctionCommand::PlaceFormula(vl_MFormulaList& list, int16_t& index, const vl_CFormula& formula,
                                             bool purge)
{
    if (index < 0 || list.GetFormula(index) == nullptr) {
        // Nothing stands there to be cleared.
        if (formula.IsEmpty() && purge)
            return false;
        list.AddNewFormula(index);
        // A list without room keeps the -1, which SetFormula takes for its last formula:
        // that one must not be overwritten.
        if (index < 0)
            return false;
    }
    list.SetFormula(index, formula, purge);
    return true;
}

void vl_CChangeFunctionCommand::RemoveIfEmpty(vl_MFormulaList& list, int16_t index)
{
    if (const vl_CFormula* formula = index >= 0 ? list.GetFormula(index) : nullptr; formula != nullptr && formula->IsEmpty())
        list.SetFormula(index, vl_CFormula(), true);
}

void vl_CChangeFunctionCommand::DoIt()
{
    // The editor applies while it is open without removing an emptied formula; the
    // change does that, so that undo finds the list as a clear leaves it.
    if (!mAlreadyApplied || mNewFormula->IsEmpty())
        Apply(*mNewFormula);
}

void vl_CChangeFunctionCommand::UndoIt()
{
    vl_MFormulaList* list = mOwner.GetFormulaList(mSelector);
    if (list == nullptr)
        return;
    if (mNewFormula->IsEmpty() && !mOld.IsEmpty()) {
        // The change removed the formula: the old one goes back at its place.
        list->InsertFormula(mIndex, mOld);
        return;
    }
    Apply(mOld);
}

void vl_CChangeFunctionCommand::RedoIt() { Apply(*mNewFormula); }
