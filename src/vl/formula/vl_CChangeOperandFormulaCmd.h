// vl_CChangeFormulaCommand and vl_CChangeOperandFormulaCmd: the undoable commands that
// give a formula to what holds one, and take it back.
#pragma once

#include "qel_CCommand.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class vl_CDataElement;
class vl_CFormula;
class vl_COperand;

// The base of the formula-changing commands: the new formula (owned; empty at
// construction) and the already-applied flag, set when the formula editor applied the
// formula itself while it was open.
class vl_CChangeFormulaCommand : public qel_CCommand {
public:
    vl_CChangeFormulaCommand(qel_MCommandOwner* target, bool undoable, bool changesTarget);
    ~vl_CChangeFormulaCommand() override;

    // Copies the formula into the new formula and sets the already-applied flag.
    void SetNewFormula(const vl_CFormula& formula);
    vl_CFormula& GetNewFormula() const { return *mNewFormula; }
    bool IsAlreadyApplied() const { return mAlreadyApplied; }

protected:
    std::unique_ptr<vl_CFormula> mNewFormula;
    bool mAlreadyApplied = false;
};

// Installs a new formula on an operand and takes it back. Each run (do, undo, redo)
// applies the formula it holds as new and exchanges it with the one it holds as old, so
// the same routine serves all three. When the formula applied is empty, the operand gets
// back the plain value it had before its formula was set (for a command that clears a
// formula: the value the operand had when the command was made). The concrete commands
// say where the operand is; they must find the same operand at every run. Owned by the
// undo history once done; the operand is not owned.
class vl_CChangeOperandFormulaCmd : public vl_CChangeFormulaCommand {
public:
    // Copies both formulas. The menu command numbers of the formula menu (edit, cut, paste,
    // clear: 7164 to 7167) choose the undo and redo texts of string list 1408.
    vl_CChangeOperandFormulaCmd(qel_MCommandOwner* target, const vl_CFormula& oldFormula,
                                const vl_CFormula& newFormula);
    ~vl_CChangeOperandFormulaCmd() override;

    void DoIt() override;
    void UndoIt() override { DoIt(); }
    void RedoIt() override { DoIt(); }
    // The operand the command changes.
    virtual vl_COperand* GetOperand() = 0;

    static constexpr int32_t kFirstFormulaCommand = vl_UCommands::kFirstFormula;
    static constexpr int16_t kTextList = vl_UResourceIDs::kComponentUndoList;
    static constexpr int32_t kTextBase = 23;
    // The undo and redo texts for the command number.
    void SetTextsFor(int32_t commandNumber);
    // The concrete commands give the operand's value when the command was made: what a
    // command that clears the formula puts back.
    void SetCellA(const vl_CDataElement& value);

private:
    struct SSaved;
    std::unique_ptr<SSaved> mSaved;
};
