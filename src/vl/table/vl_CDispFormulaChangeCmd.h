// vl_CDispFormulaChangeCmd: the undoable change of the formula of a collection's case
// captions.
#pragma once

#include "vl_CChangeOperandFormulaCmd.h"

#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CCollectionAppearances;
class vl_CFormula;

// Gives the collection's caption display attribute (kept by the appearances of the
// collection's content, where every case holder has its own caption column) a new formula;
// an empty formula takes the caption away. Undo puts back the formula the captions had when
// the command was made, or, when they had none, takes the formula away and gives the cases
// back the captions they showed; redo sets the new formula again. The appearances are not owned: they
// live as long as the collection's component, which the delete commands keep while a
// deletion stands. Undo texts by kind as the attribute formula commands: 7165 "Cut
// Formula", 7166 "Paste Formula", 7167 "Clear Formula", any other kind "Formula Change".
// Main thread.
class vl_CDispFormulaChangeCmd : public vl_CChangeFormulaCommand {
public:
    vl_CDispFormulaChangeCmd(qel_MCommandOwner* target, vl_CCollectionAppearances& appearances,
                             const vl_CFormula& formula, int32_t kind);
    ~vl_CDispFormulaChangeCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    vl_CCollectionAppearances& mAppearances;
    std::unique_ptr<vl_CFormula> mOldFormula;
    // The captions shown before, kept when no formula made them.
    std::vector<qel_CString> mOldCaptions;
};
