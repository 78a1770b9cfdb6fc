/*
 * Keeps one process-wide pointer to the editor: Install swaps it, Get checks it, and the free
 * function forwards its run through Get.
 */
#include "vl_MFormulaEditorService.h"

#include "qel_Exceptions.h"

namespace {

vl_MFormulaEditorService* gInstalled = nullptr;

} // namespace

vl_MFormulaEditorService& vl_MFormulaEditorService::Get()
{
    if (gInstalled == nullptr)
        throw qel_XPlatformError(kNoEditorError, "No formula editor is available.");
    return *gInstalled;
}

vl_MFormulaEditorService* vl_MFormulaEditorService::Install(vl_MFormulaEditorService* service)
{
    // Nothing is deleted here; a caller that replaces the editor for a while can put the old one
    // back with a second Install.
    vl_MFormulaEditorService* previous = gInstalled;
    gInstalled = service;
    return previous;
}

bool RunFormulaEditor(qel_CHostWindow* owner, vl_CFormula& formula, const qel_CString& title,
                      const qel_CString& prompt, qel_MReceiver* receiver,
                      vl_CFormulaEditWindow::CFormulaValidator* validator, bool applyCloses)
{
    return vl_MFormulaEditorService::Get().RunFormulaEditor(owner, formula, title, prompt, receiver, validator,
                                                            applyCloses);
}
