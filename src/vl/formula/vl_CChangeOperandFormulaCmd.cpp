// vl_CChangeOperandFormulaCmd: exchanging an operand's formulas and plain values.
#include "vl_CChangeOperandFormulaCmd.h"

#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_COperand.h"

#include <utility>

vl_CChangeFormulaCommand::vl_CChangeFormulaCommand(qel_MCommandOwner* target, bool undoable, bool changesTarget)
    : qel_CCommand(target, kUndoSingleAction, undoable, changesTarget), mNewFormula(std::make_unique<vl_CFormula>())
{
}

vl_CChangeFormulaCommand::~vl_CChangeFormulaCommand() = default;

void vl_CChangeFormulaCommand::SetNewFormula(const vl_CFormula& formula)
{
    *mNewFormula = formula;
    // With the flag set, the next DoIt leaves the formula on the operand alone and only records
    // its value and makes the exchange.
    mAlreadyApplied = true;
}

struct vl_CChangeOperandFormulaCmd::SSaved {
    std::unique_ptr<vl_CFormula> oldFormula;
    vl_CDataElement cellA;
    vl_CDataElement cellB;
    bool firstRun = true;
};

vl_CChangeOperandFormulaCmd::vl_CChangeOperandFormulaCmd(qel_MCommandOwner* target, const vl_CFormula& oldFormula,
                                                         const vl_CFormula& newFormula)
    : vl_CChangeFormulaCommand(target, true, true), mSaved(std::make_unique<SSaved>())
{
    mSaved->oldFormula = std::make_unique<vl_CFormula>(oldFormula);
    *mNewFormula = newFormula;
}

vl_CChangeOperandFormulaCmd::~vl_CChangeOperandFormulaCmd() = default;

void vl_CChangeOperandFormulaCmd::SetTextsFor(int32_t commandNumber)
{
    SetUndoRedoTextsByKind(kTextList, kTextBase, kFirstFormulaCommand, commandNumber);
}

void vl_CChangeOperandFormulaCmd::SetCellA(const vl_CDataElement& value) { mSaved->cellA = value; }

// Example: an operand without a formula holds 5 (cellA) and gets a formula. The first run sets it,
// and the exchange moves 5 into cellB. Undo finds the empty formula in mNewFormula, installs it
// and puts 5 back from cellB.
void vl_CChangeOperandFormulaCmd::DoIt()
{
    vl_COperand* operand = GetOperand();
    if (operand == nullptr)
        return;
    if (mAlreadyApplied) {
        mSaved->cellB = operand->GetValue();
    } else {
        const bool removes = mNewFormula->IsEmpty();
        operand->SetFormula(mNewFormula.get());
        // On the first run no exchange has filled cellB yet, so a clearing command takes the value
        // given through SetCellA.
        if (removes && mSaved->firstRun)
            mSaved->cellB = mSaved->cellA;
        if (removes)
            operand->SetValue(mSaved->cellB);
    }
    // Formulas and values must be exchanged together, since the next run reads cellB as the value
    // that belongs to mNewFormula.
    std::swap(mNewFormula, mSaved->oldFormula);
    mSaved->cellA.Swap(mSaved->cellB);
    // Undo and redo must really set their formula, so the flag holds for one run only.
    mAlreadyApplied = false;
    mSaved->firstRun = false;
}
