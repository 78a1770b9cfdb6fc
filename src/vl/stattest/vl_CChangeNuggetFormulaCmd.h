// vl_CChangeNuggetFormulaCmd: the undoable change of the formula of the value that one
// nugget of a result text shows.
#pragma once

#include "vl_CChangeOperandFormulaCmd.h"

#include <cstdint>

class qel_CControlText;

// Finds its operand again at every run through the place, in the command owner's current
// control text, of the nugget that was current when the command was made: the command
// stays valid after the text was rebuilt while an operand nugget stands at that place (a
// place holding no operand nugget changes nothing). The owner must be a
// qel_MControlTextOwner. Saves the operand's value when made, so that undoing a formula
// set on a typed value brings the value back. Main thread.
class vl_CChangeNuggetFormulaCmd : public vl_CChangeOperandFormulaCmd {
public:
    // commandNumber: the formula command (7164 edit, 7165 cut, 7166 paste, 7167 clear),
    // which chooses the undo and redo texts.
    vl_CChangeNuggetFormulaCmd(qel_MCommandOwner* owner, const vl_CFormula& formula, const vl_CFormula& newFormula,
                               int32_t commandNumber, qel_CControlText& text);

    vl_COperand* GetOperand() override;
    int32_t GetNuggetIndex() const { return mNuggetIndex; }

private:
    int32_t mNuggetIndex = -1;
};
