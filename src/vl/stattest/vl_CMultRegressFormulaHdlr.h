// vl_CMultRegressFormulaHdlr: the formula items of a multiple regression model, which copy
// the fitted equation as a formula.
#pragma once

#include "vl_CEditFormulaHandler.h"

class qel_CView;
class vl_CMultipleRegression;

// Of the formula items (Edit 7164, Cut 7165, Paste 7166, Clear 7167, Copy 7168) only Copy
// Formula is enabled, while the model has an equation (a response and a fit); it puts the
// full-precision right-hand side of the fit on the clipboard in the formula format, where
// the formula editor and every formula field paste it. The equation is the model's and
// cannot be edited, cut, pasted or cleared here: this handler neither enables nor takes
// those four, so they stay with the handlers after it. The frame view (whose window and
// command owner it answers) and the model are not owned: the handler listens for the
// model's -102 and then answers nothing. Main thread only.
class vl_CMultRegressFormulaHdlr : public vl_CEditFormulaHandler {
public:
    // frame: the view that encloses the model's view; may be null (then no window and no
    // command owner).
    vl_CMultRegressFormulaHdlr(qel_CView* frame, vl_CMultipleRegression* model);
    ~vl_CMultRegressFormulaHdlr() override;

    void ReceiveNotification(qel_CNotification& notification) override;

    // False: the equation is the fit's.
    bool CanEditFormula() override { return false; }
    qel_CHostWindow* GetOwnerWindow() override;
    qel_MCommandOwner* GetCommandTarget() override;
    // The model's full equation; null without a model.
    const vl_CFormula* GetFormula() override;
    // Nothing: the equation cannot be set.
    void SetTargetFormula(const vl_CFormula&, bool) override {}
    // The equation's names.
    std::unique_ptr<vl_CNamespace> GetNamespace() override;
    // Empty: no editor opens.
    void GetEditorTitle(qel_CString& title) override;
    // None: nothing changes the equation.
    std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t, qel_MCommandOwner*, const vl_CFormula&,
                                                    const vl_CFormula&) override;

private:
    qel_CView* mFrame;
    vl_CMultipleRegression* mModel;
};
