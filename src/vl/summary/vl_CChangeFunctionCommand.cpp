#include "vl_CChangeFunctionCommand.h"

#include "qel_CUndoAction.h"
#include "vl_CNamespace.h"
#include "vl_MFormulaList.h"
#include "vl_MFormulaListOwner.h"

namespace {
constexpr int16_t kFormulaTexts = 1408;
constexpr int32_t kFirstFormulaText = 23;
constexpr int32_t kLastTextedCommand = 7167;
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
    if (mIndex < 0 || list->GetFormula(mIndex) == nullptr) {
        list->AddNewFormula(mIndex);
        // A list without room keeps the -1, which SetFormula takes for its last formula:
        // that one must not be overwritten.
        if (mIndex < 0)
            return;
    }
    list->SetFormula(mIndex, formula, true);
}

void vl_CChangeFunctionCommand::DoIt()
{
    if (!mAlreadyApplied)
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
