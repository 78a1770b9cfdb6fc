// vl_CMoveAttributeCommand and vl_AutoFitColumnWidths: reordering attributes by dragging
// their columns, and fitting column widths to their contents, both undoable.
#pragma once

#include "qel_CCommand.h"
#include "qel_CString.h"

#include <memory>

class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CCaseTableModel;

// Moves attributes of an owner (the collection behind a table's node), each before a target
// attribute or, with an unbound target, to the end, in the order added. References are bound
// again by name, so a move whose attribute is gone is skipped, and one whose target is gone
// goes to the end. Undo moves them back, last first, before the attribute that followed each. When no
// move changed the order the command records no undo step and marks nothing changed. The owner
// is not owned and must outlive the command. Undo texts "&Undo Move Attribute" or, when more
// than one move took effect, "&Undo Move Attributes". Main thread.
class vl_CMoveAttributeCommand : public qel_CCommand {
public:
    vl_CMoveAttributeCommand(qel_MCommandOwner* target, vl_CCaseDataNode& owner);
    ~vl_CMoveAttributeCommand() override;

    void AddMove(const vl_CAttributeReference& moved, const vl_CAttributeReference& before);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// Sets the selected columns of the table, or every column when none is selected, to the
// width their header and body cells need, as one undoable column-width change of the column
// header (the body follows it). Columns already at their fitting width are left out; the
// command runs even when no column changes. Measures every cell of each column visited.
void vl_AutoFitColumnWidths(qel_MCommandOwner* target, vl_CCaseTableModel& model);
// The menu item's text: "AutoFit Column Width" with exactly one column selected, else
// "AutoFit Column Widths".
qel_CString vl_GetAutoFitItemText(const vl_CCaseTableModel& model);
