// vl_CMultRegressionMenuHdlr: the items of the multiple regression model's menu that show
// and hide its chart, its ANOVA table and the predictors' rows in that table, and the
// undoable commands behind them.
#pragma once

#include "qel_CCommand.h"
#include "qel_CMenuHandler.h"
#include "qel_MNotifier.h"

class vl_CMultipleRegression;

// The commands: each sets one display flag of the model to its value (DoIt, RedoIt) or to
// the opposite (UndoIt). The model is not owned and must outlive the command. Undoable,
// with empty undo texts. Main thread.
class vl_CHideShowRegressionRibbonCommand : public qel_CCommand {
public:
    vl_CHideShowRegressionRibbonCommand(qel_MCommandOwner* target, vl_CMultipleRegression& model, bool hidden);
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    vl_CMultipleRegression& mModel;
    bool mValue;
};

class vl_CHideShowAnovaTableCommand : public qel_CCommand {
public:
    vl_CHideShowAnovaTableCommand(qel_MCommandOwner* target, vl_CMultipleRegression& model, bool hidden);
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    vl_CMultipleRegression& mModel;
    bool mValue;
};

// Sets the flag with the table's shape updated.
class vl_CShowPredictorsInAnovaCommand : public qel_CCommand {
public:
    vl_CShowPredictorsInAnovaCommand(qel_MCommandOwner* target, vl_CMultipleRegression& model, bool shown);
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    vl_CMultipleRegression& mModel;
    bool mValue;
};

// Serves 10990 "Show Predictors In ANOVA Table" itself (enabled while the ANOVA table shows
// and the model has a predictor, checked while the predictors are shown) and owns two
// toggle sub-handlers: 10988 "Hide/Show Sequential Contributions Chart" and 10989
// "Hide/Show ANOVA Table" (list 845 items 9/8 and 11/10), each text saying what choosing it
// does. Every change goes through a command made for the command target, entered in its
// undo history. The model is not owned: the handlers listen for its -102 and then do
// nothing. Main thread only.
class vl_CMultRegressionMenuHdlr : public qel_CMenuHandler, public qel_MReceiver {
public:
    vl_CMultRegressionMenuHdlr(qel_MEventHandler* parent, qel_MCommandOwner* target, vl_CMultipleRegression* model);

    // With update and a model: 10990 enabled and checked as above. Answers false, so
    // that the sub-handlers update their items too.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    // 10990: the predictors' rows shown or hidden by a command; true. Other commands:
    // false.
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    qel_MCommandOwner* mTarget;
    vl_CMultipleRegression* mModel;
};
