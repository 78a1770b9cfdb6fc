// vl_qt_CFormulaEditorService: the program's formula editor: the editor window shown as a
// modal dialog over the document window.
#pragma once

#include "vl_MFormulaEditorService.h"

// Runs each edit in a vl_qt_CFormulaEditWindow over the owner's document window (or the
// active window): the prompt, the formula as one line of text to edit, and Apply, OK and
// Cancel (Escape and closing the window cancel). What was typed and the buttons go to a
// vl_CFormulaEditWindow, which decides; a text it cannot read, or a version its validator
// refuses, shows its message in a stop alert and the dialog stays open. An error that a
// receiver throws while a version is applied is reported there too, and the dialog stays
// open. The laid-out formula editing view is not there yet: the formula is edited in its
// text form, or typed as a formula is typed ("x > 2"). Main thread only.
class vl_qt_CFormulaEditorService : public vl_MFormulaEditorService {
public:
    bool RunFormulaEditor(qel_CHostWindow* owner, vl_CFormula& formula, const qel_CString& title,
                          const qel_CString& prompt, qel_MReceiver* receiver,
                          vl_CFormulaEditWindow::CFormulaValidator* validator, bool applyCloses) override;
};
