/*
 * Makes the in-cell editor for an attribute's formula and turns what was edited back into text.
 * MakeEditor fills a formula from the attribute and builds a vl_CFormulaCellEditView on it;
 * ReadFormulaText later takes the formula out of that view, or hands any other kind of editor to
 * ReadTypedText.
 */
#include "vl_CFormulaCellEditor.h"

#include "qel_CTextResource.h"
#include "qel_CStdFonts.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CFormulaCellEditView.h"
#include "vl_CFormulaEditWindow.h"

#include <memory>

qel_CEditView* vl_CFormulaCellEditor::MakeEditor(qel_CTableView& view, qel_FourCC viewId,
                                                 const vl_CAttributeReference& attribute)
{
    // Names are read over the collection's, as the formula row's commit reads them.
    vl_CCaseDataNode* node = nullptr;
    // A view that is not a case table column header leaves node null, and the formula is then
    // built on a null namespace.
    if (auto* header = dynamic_cast<vl_CCaseTableColHeaderView*>(&view))
        node = header->GetModel().GetSharedLayout().GetCaseDataNode();
    // The root source is preferred as the collection; the header's own node is tried only when
    // there is none.
    vl_CCaseDataNode* root = node != nullptr ? node->NextRootSource(nullptr) : nullptr;
    auto* collection = dynamic_cast<vl_CCollection*>(root != nullptr ? root : node);
    vl_CFormula formula(collection != nullptr ? collection->MakeNamespace() : nullptr);
    if (attribute.IsBound() && attribute.GetAttribute()->HasFormula()) {
        if (const vl_CFormula* own = attribute.GetAttribute()->GetFormulaConst(); own != nullptr && !own->IsEmpty())
            formula.CopyExpression(*own);
    }
    const int32_t textSize = static_cast<int32_t>(GetDefaultTextFont().GetSize());
    auto editor = std::make_unique<vl_CFormulaCellEditView>(&view, qel_CRect(0, 0, 60, 20), viewId, formula, textSize);
    // The editor is returned hidden, so the caller has to show it.
    editor->SetShown(false);
    return editor.release();
}

bool vl_CFormulaCellEditor::ReadFormulaText(qel_CEditView& editor, qel_CString& text, qel_CString& message)
{
    auto* cell = dynamic_cast<vl_CFormulaCellEditView*>(&editor);
    if (cell == nullptr)
        return ReadTypedText(editor, text, message);
    vl_CFormula formula;
    cell->GetFormula(formula);
    // Cleared before either outcome, so a refused formula leaves text empty and only message
    // filled.
    text.clear();
    if (formula.IsEmpty())
        return true;
    // Tested after the empty case, so a cell with no formula at all is accepted as empty text.
    if (formula.HasEmptyOperand()) {
        message = qel_CTextResource(vl_CFormulaEditWindow::kUnreadableText).GetText();
        return false;
    }
    text = formula.GetText();
    return true;
}
