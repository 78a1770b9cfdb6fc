// vl_CChangeFunctionCommand: an undoable change of one of a summary table's formulas.
#pragma once

#include "vl_CChangeOperandFormulaCmd.h"
#include "vl_CFormula.h"
#include "vl_UCommands.h"

#include <cstdint>

class vl_MFormulaList;
class vl_MFormulaListOwner;

// Sets the formula at an index of one of the owner's formula lists (index -1: a new formula
// at the end, whose index the command keeps). An empty new formula clears (removes) the one
// there; undo then puts the old one back at its index. The old formula is copied when the
// command is made. Texts by the command number: 7164 "&Undo Formula Change", 7165 Cut,
// 7166 Paste, 7167 Clear (list 1408 from item 23, two per command); other numbers leave
// the texts empty. The owner is borrowed and must outlive the command; a list the owner no
// longer has makes every run do nothing. When the formula editor applied the formula
// already (SetNewFormula), the first Do leaves the list alone, except that it removes an
// applied empty formula. Undoable, changes its target. Main thread only.
class vl_CChangeFunctionCommand : public vl_CChangeFormulaCommand {
public:
    static constexpr int32_t kEditFormulaCommand = vl_UCommands::kEditFormula;

    vl_CChangeFunctionCommand(qel_MCommandOwner* target, vl_MFormulaListOwner& owner, int32_t selector,
                              int16_t index, const vl_CFormula& formula, int32_t command);
    ~vl_CChangeFunctionCommand() override;

    // Set when the editor applied the formula already while it was open.
    void SetAlreadyApplied(bool applied) { mAlreadyApplied = applied; }
    int16_t GetIndex() const { return mIndex; }
    // The place the editor gave a new formula while it was open (the list's index).
    void SetIndex(int16_t index) { mIndex = index; }
    const vl_CFormula& GetOldFormula() const { return mOld; }

    // The formula at the index of the list; a missing index (or -1) first gets a new
    // formula at the end and the index becomes its place. With purge, empty formulas are
    // removed afterwards, and an empty formula for a missing index changes nothing.
    // Answers whether the list took the formula (false too when it has no room).
    static bool PlaceFormula(vl_MFormulaList& list, int16_t& index, const vl_CFormula& formula, bool purge);
    // Removes the formula at the index when it is empty; nothing for a missing index.
    static void RemoveIfEmpty(vl_MFormulaList& list, int16_t index);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    // The formula at the index, made at the end first when there is none.
    void Apply(const vl_CFormula& formula);

    vl_MFormulaListOwner& mOwner;
    int32_t mSelector;
    int16_t mIndex;
    vl_CFormula mOld;
};
