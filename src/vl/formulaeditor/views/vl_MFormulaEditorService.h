// vl_MFormulaEditorService: the modal formula editor window, as the engine asks for it.
#pragma once

#include "vl_CFormulaEditWindow.h"

#include <cstdint>

class qel_CHostWindow;
class qel_MReceiver;
class vl_CFormula;

// Runs the formula editor window modally; a service (qel_UServices.h). The platform layer
// installs its window at start-up; tests install a scripted editor. An implementation
// makes a vl_CFormulaEditWindow on the formula, lets the receiver listen to its 'EDac',
// shows it until it is accepted or cancelled, passing the user's text and buttons to it
// (a refusal keeps it open and shows the message in a stop alert), and ends with Finish.
// Main thread only.
class vl_MFormulaEditorService {
public:
    // The code of qel_XPlatformError when no editor is installed.
    static constexpr int32_t kNoEditorError = -101;

    virtual ~vl_MFormulaEditorService() = default;

    // Edits formula over the owner window (null: none in particular) with the title and
    // the prompt shown left of the formula. receiver (may be null) hears 'EDac' for every
    // version applied; validator (may be null) is asked before each one. With applyCloses,
    // Apply closes the window as OK. True when the user accepted: formula then holds the
    // edited version; false when cancelled, formula unchanged.
    virtual bool RunFormulaEditor(qel_CHostWindow* owner, vl_CFormula& formula, const qel_CString& title,
                                  const qel_CString& prompt, qel_MReceiver* receiver,
                                  vl_CFormulaEditWindow::CFormulaValidator* validator, bool applyCloses) = 0;

    // The installed editor. Throws qel_XPlatformError kNoEditorError, "No formula editor is
    // available.", when none is installed.
    static vl_MFormulaEditorService& Get();
    // Installs the editor (borrowed; null: none) and answers the one it replaces (null when
    // none was installed).
    static vl_MFormulaEditorService* Install(vl_MFormulaEditorService* service);
};

// The installed editor's RunFormulaEditor.
bool RunFormulaEditor(qel_CHostWindow* owner, vl_CFormula& formula, const qel_CString& title,
                      const qel_CString& prompt, qel_MReceiver* receiver,
                      vl_CFormulaEditWindow::CFormulaValidator* validator, bool applyCloses);
