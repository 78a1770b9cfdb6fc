// vl_qt_CFormulaEditorService: the formula editor window of the Linux build.
#pragma once

#include "vl_MFormulaEditorService.h"

// Runs the editor in a vl_qt_CFormulaEditWindow: at the top the prompt left of the formula,
// edited laid out (vl_qt_CFormulaEditViewWidget, the whole formula selected at first); in
// the middle the keypad, the browser of names and Cancel, Apply and OK (the default
// button: Return is OK); at the bottom the description of the browser's entry; the three
// are split by draggable dividers that the next editor of the run takes over. Escape is
// Cancel; the close box closes as OK. A version with an empty box where an operand is
// needed, or one the validator refuses, keeps the window open with what was typed: the
// reason shows under the formula and in a stop alert over the window, and the caret goes
// into the empty box. Ctrl+Z, Ctrl+R, Ctrl+X, Ctrl+C, Ctrl+V edit the formula; pasted text
// is only read as a formula. The widgets carry object names for tests: "prompt",
// "formula", "error", "browser", "description", "divider", "key<code>", "cancel",
// "apply", "ok". An exception from a receiver of the window closes it as cancelled and
// passes to the caller once the window is gone. Installed by the application at start-up;
// main thread only.
class vl_qt_CFormulaEditorService : public vl_MFormulaEditorService {
public:
    bool RunFormulaEditor(qel_CHostWindow* owner, vl_CFormula& formula, const qel_CString& title,
                          const qel_CString& prompt, qel_MReceiver* receiver,
                          vl_CFormulaEditWindow::CFormulaValidator* validator, bool applyCloses) override;
};
