// vl_CFormulaCellEditor: the formula row's cell editor that edits a formula laid out as
// mathematics.
#pragma once

#include "vl_CCaseTableColHeaderView.h"

// Makes a vl_CFormulaCellEditView for a formula cell: over the column's formula (an empty
// formula over the collection's names when it has none) at the size the formula row draws
// formulas, so that the formula is edited where and as the cell shows it. What the editor
// built is handed on in the formula text form; a formula with an operand left empty is
// refused with the unreadable-formula message (text resource 21580). An editor of another
// kind is read as the plain cell editor reads it. The program installs one at start-up.
// Main thread only.
class vl_CFormulaCellEditor : public vl_MFormulaCellEditor {
public:
    qel_CEditView* MakeEditor(qel_CTableView& view, qel_FourCC viewId, const vl_CAttributeReference& attribute) override;
    bool ReadFormulaText(qel_CEditView& editor, qel_CString& text, qel_CString& message) override;
};
