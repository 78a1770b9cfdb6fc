// vl_CMultRegressFormulaHdlr: the formula items of a multiple regression model, which copy
// the fitted equation as a formula.
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_MNotifier.h"

class vl_CMultipleRegression;

// Of the formula items (Edit 7164, Cut 7165, Paste 7166, Clear 7167, Copy 7168) only Copy
// Formula is enabled, while the model has an equation (a response and a fit); it puts the
// full-precision right-hand side of the fit on the clipboard in the formula format, where
// the formula editor and every formula field paste it. The equation is the model's and
// cannot be edited, cut, pasted or cleared here: those items stay disabled and their
// commands are taken without effect. The model is not owned: the handler listens for its
// -102 and then answers nothing. Main thread only.
class vl_CMultRegressFormulaHdlr : public qel_CMenuHandler, public qel_MReceiver {
public:
    static constexpr int32_t kEditFormula = 7164;
    static constexpr int32_t kCutFormula = 7165;
    static constexpr int32_t kPasteFormula = 7166;
    static constexpr int32_t kClearFormula = 7167;
    static constexpr int32_t kCopyFormula = 7168;

    explicit vl_CMultRegressFormulaHdlr(vl_CMultipleRegression* model);

    // With update and a model: Copy Formula enabled exactly while the full equation is not
    // empty, the other four disabled. Answers false.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    // Copy Formula: the full equation's text on the clipboard (nothing when it is empty);
    // clipboard failures pass to the caller. The other four: nothing. Each true with a
    // model; false for other commands or without a model.
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    vl_CMultipleRegression* mModel;
};
