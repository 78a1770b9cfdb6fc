// vl_CChangeFunctionCommand: an undoable change of one of a summary table's formulas.
#pragma once

#include "qel_CCommand.h"
#include "vl_CFormula.h"

#include <cstdint>

class vl_CMTModel;

// Sets the formula at an index of the model's formula list (index -1: a new formula at
// the end, whose index the command keeps). An empty new formula clears (removes) the one
// there; undo then puts the old one back at its index. The old formula is copied when the
// command is made. Texts by the command number: 7164 "&Undo Formula Change", 7165 Cut,
// 7166 Paste, 7167 Clear (list 1408 from item 23, two per command). The model is borrowed
// and must outlive the command. Undoable, changes its target. Main thread only.
class vl_CChangeFunctionCommand : public qel_CCommand {
public:
    static constexpr int32_t kEditFormulaCommand = 7164;

    vl_CChangeFunctionCommand(qel_MCommandOwner* target, vl_CMTModel& owner, int32_t selector, int16_t index,
                              const vl_CFormula& formula, int32_t command);
    ~vl_CChangeFunctionCommand() override;

    // Set when the editor applied the formula already while it was open.
    void SetAlreadyApplied(bool applied) { mApplied = applied; }
    int16_t GetIndex() const { return mIndex; }

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    // The formula at the index, made at the end first when there is none.
    void Apply(const vl_CFormula& formula);

    vl_CMTModel& mOwner;
    int32_t mSelector;
    int16_t mIndex;
    vl_CFormula mNew;
    vl_CFormula mOld;
    bool mApplied = false;
};
