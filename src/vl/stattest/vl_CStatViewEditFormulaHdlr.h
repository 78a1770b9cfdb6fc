// vl_CStatViewEditFormulaHdlr: Edit, Cut, Copy, Paste and Clear Formula for the value that
// the current nugget of a test's result text shows.
#pragma once

#include "vl_CEditFormulaHandler.h"

class qel_CControlText;
class qel_CView;
class vl_CFormulaValue;
class vl_CStatView;

// The target is the result text's current nugget, when it is a formula-value nugget that
// is not read-only and whose value takes formulas; any other nugget (or none) leaves Edit,
// Cut, Paste and Clear off. The editor opens over the frame's window, titled "Formula for
// <name>" with the value's name; formulas are checked without the strict flag (text
// 21506). Each change is a vl_CChangeNuggetFormulaCmd for the current nugget's place, made
// for the command target; a formula removed gives the value back the number it had. The
// frame, the view and the target are borrowed; the frame owns the handler. Main thread
// only.
class vl_CStatViewEditFormulaHdlr : public vl_CEditFormulaHandler {
public:
    // target: the owner of the result text (a qel_MControlTextOwner, the test component).
    vl_CStatViewEditFormulaHdlr(qel_CView& frame, qel_MCommandOwner* target, vl_CStatView& view);
    ~vl_CStatViewEditFormulaHdlr() override;

    bool CheckFormula(vl_CFormula& formula, qel_CString& message) override;
    bool CanEditFormula() override;
    qel_CHostWindow* GetOwnerWindow() override;
    qel_MCommandOwner* GetCommandTarget() override { return mTarget; }
    // The value's formula; null when the current nugget cannot be edited.
    const vl_CFormula* GetFormula() override;
    void SetTargetFormula(const vl_CFormula& formula, bool final) override;
    // A global namespace of the test component: the document's global values.
    std::unique_ptr<vl_CNamespace> GetNamespace() override;
    void GetEditorTitle(qel_CString& title) override;
    std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t commandNumber, qel_MCommandOwner* target,
                                                    const vl_CFormula& oldFormula,
                                                    const vl_CFormula& newFormula) override;

private:
    qel_CControlText* GetText() const;
    // The current nugget's value when it may be given a formula; null otherwise.
    vl_CFormulaValue* GetEditableValue() const;

    qel_CView& mFrame;
    qel_MCommandOwner* mTarget;
    vl_CStatView& mView;
};
