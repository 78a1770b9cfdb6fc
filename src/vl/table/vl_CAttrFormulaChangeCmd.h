// vl_CAttrFormulaChangeCmd: the undoable change of the formula of a collection's attribute.
#pragma once

#include "vl_CChangeOperandFormulaCmd.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class vl_CAttributeReference;
class vl_CCaseDataNode;

// Gives an attribute of the collection at the root of the node's chain a new formula (an
// empty one removes it). Undo restores the attribute exactly: old formula, unit and format
// properties ('aufm', 'BsFr', '#dig', '(-#)') and, when it had no formula, the values typed
// into it. Redo re-applies the formula and lets an automatic format be worked out again. The
// node is not owned and must outlive the command; undo and redo do nothing once the attribute
// is gone. After SetNewFormula the first run leaves the attribute as the caller set it, while
// undo and redo still exchange the formulas. Undo texts by kind: 7164 "Formula Change" (also
// any kind outside 7164 to 7167), 7165 "Cut Formula", 7166 "Paste Formula", 7167 "Clear
// Formula". Main thread.
class vl_CAttrFormulaChangeCmd : public vl_CChangeFormulaCommand {
public:
    // The undo texts of formula changes by kind, in string list 1408: the pair of kind k
    // (7164 to 7167; any other kind counts as 7164) starts at item 23 + 2 (k - 7164),
    // items counted from 0.
    static constexpr int16_t kFormulaUndoTexts = vl_UResourceIDs::kComponentUndoList;
    static constexpr int32_t kFirstFormulaItem = 23;
    static constexpr int32_t kFirstKind = vl_UCommands::kEditFormula;
    static constexpr int32_t kLastKind = vl_UCommands::kClearFormula;
    static int32_t TextKind(int32_t kind) { return kind < kFirstKind || kind > kLastKind ? kFirstKind : kind; }

    // Throws std::invalid_argument for an unbound reference or a chain without a collection
    // at its root.
    vl_CAttrFormulaChangeCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node, const vl_CAttributeReference& attribute,
                             const vl_CFormula& formula, int32_t kind);
    ~vl_CAttrFormulaChangeCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    // Binds the attribute again among the node's attributes.
    virtual bool ResolveAttribute();

private:
    struct SImpl;
    void Install(const vl_CFormula& formula);
    std::unique_ptr<SImpl> mImpl;
};
