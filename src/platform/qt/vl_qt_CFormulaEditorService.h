// vl_qt_CFormulaEditorService: the formula editor window of the Linux build.
#pragma once

#include "vl_MFormulaEditorService.h"

// Runs the editor in a vl_qt_CFormulaEditWindow: the prompt left of a one-line field with
// the formula's text form, and Cancel, Apply and OK (the default button: Return is OK).
// Escape is Cancel; the close box closes as OK. What the field holds is read as the
// formula's text form or as typed text; a text that does not read, or a version the
// validator refuses, keeps the window open and shows the reason in a stop alert over it.
// Ctrl+Z, Ctrl+R, Ctrl+X, Ctrl+C and Ctrl+V edit the field. The widgets carry object names
// for tests: "prompt", "formula", "cancel", "apply", "ok". An exception from a receiver of
// the window closes it as cancelled and passes to the caller once the window is gone.
// Installed by the application at start-up; main thread only.
class vl_qt_CFormulaEditorService : public vl_MFormulaEditorService {
public:
    bool RunFormulaEditor(qel_CHostWindow* owner, vl_CFormula& formula, const qel_CString& title,
                          const qel_CString& prompt, qel_MReceiver* receiver,
                          vl_CFormulaEditWindow::CFormulaValidator* validator, bool applyCloses) override;
};
