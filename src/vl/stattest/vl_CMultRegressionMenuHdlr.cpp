/*
 * Lets the menu show or hide a regression model's chart, ANOVA table and predictor rows, with
 * undo. A menu choice creates a command, and the command sets the flag on the model, so the
 * handlers themselves never write to it. Chart and table go through two adopted toggle handlers,
 * while the predictor item is served by the menu handler directly. The menu handler and both
 * toggles keep separate model pointers, and each listens for the model's death to clear its own.
 */
#include "vl_CMultRegressionMenuHdlr.h"

#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "vl_CMultipleRegression.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int32_t kCmdHideChart = vl_UCommands::kHideChart;
constexpr int32_t kCmdHideAnova = vl_UCommands::kHideAnova;
constexpr int32_t kCmdShowPredictors = vl_UCommands::kShowPredictors;
constexpr int16_t kMenuTexts = vl_UResourceIDs::kStatObjectMenuList;

// A toggle of one display flag of the model; the model is forgotten when it dies.
class CMultRegressionToggleItemHandler : public qel_CToggleItemHandler, public qel_MReceiver {
public:
    // A null model is accepted: nothing is listened to, and the derived handlers test the pointer
    // before they use it.
    CMultRegressionToggleItemHandler(int32_t command, qel_MCommandOwner* target, vl_CMultipleRegression* model)
        : qel_CToggleItemHandler(command), mTarget(target), mModel(model)
    {
        if (mModel != nullptr)
            ListenTo(mModel, kNotifyNotifierDying);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == mModel)
            mModel = nullptr;
    }

protected:
    qel_MCommandOwner* mTarget;
    vl_CMultipleRegression* mModel;
};

// The state of this toggle is "hidden", not "shown", so true means that the chart is out of sight.
class CHideShowRegressionRibbonHandler : public CMultRegressionToggleItemHandler {
public:
    CHideShowRegressionRibbonHandler(qel_MCommandOwner* target, vl_CMultipleRegression* model)
        : CMultRegressionToggleItemHandler(kCmdHideChart, target, model)
    {
        SetItemTexts(kMenuTexts, 9, 8);
    }
    bool GetState() override { return mModel != nullptr && mModel->IsChartHidden(); }
    void SetState(bool state) override
    {
        // The command is made on the heap and not deleted here, because it has to live on in the
        // undo history after this call returns.
        if (mModel != nullptr)
            (new vl_CHideShowRegressionRibbonCommand(mTarget, *mModel, state))->Do(true);
    }
};

class CHideShowAnovaTableHandler : public CMultRegressionToggleItemHandler {
public:
    CHideShowAnovaTableHandler(qel_MCommandOwner* target, vl_CMultipleRegression* model)
        : CMultRegressionToggleItemHandler(kCmdHideAnova, target, model)
    {
        SetItemTexts(kMenuTexts, 11, 10);
    }
    bool GetState() override { return mModel != nullptr && mModel->IsAnovaHidden(); }
    void SetState(bool state) override
    {
        if (mModel != nullptr)
            (new vl_CHideShowAnovaTableCommand(mTarget, *mModel, state))->Do(true);
    }
};

} // namespace

vl_CHideShowRegressionRibbonCommand::vl_CHideShowRegressionRibbonCommand(qel_MCommandOwner* target,
                                                                         vl_CMultipleRegression& model, bool hidden)
    : qel_CCommand(target, kUndoSingleAction, true, true), mModel(model), mValue(hidden)
{
}

void vl_CHideShowRegressionRibbonCommand::DoIt()
{
    mModel.SetChartHidden(mValue);
}

// The earlier flag is not stored; undo assumes it was the opposite. A command must therefore be
// made for a real change: hiding a chart that is already hidden would make undo show it.
void vl_CHideShowRegressionRibbonCommand::UndoIt()
{
    mModel.SetChartHidden(!mValue);
}

vl_CHideShowAnovaTableCommand::vl_CHideShowAnovaTableCommand(qel_MCommandOwner* target,
                                                             vl_CMultipleRegression& model, bool hidden)
    : qel_CCommand(target, kUndoSingleAction, true, true), mModel(model), mValue(hidden)
{
}

void vl_CHideShowAnovaTableCommand::DoIt()
{
    mModel.SetAnovaHidden(mValue);
}

void vl_CHideShowAnovaTableCommand::UndoIt()
{
    mModel.SetAnovaHidden(!mValue);
}

vl_CShowPredictorsInAnovaCommand::vl_CShowPredictorsInAnovaCommand(qel_MCommandOwner* target,
                                                                   vl_CMultipleRegression& model, bool shown)
    : qel_CCommand(target, kUndoSingleAction, true, true), mModel(model), mValue(shown)
{
}

// The second argument makes the model announce a layout change, since the number of ANOVA rows
// depends on this flag. Undo passes it for the same reason.
void vl_CShowPredictorsInAnovaCommand::DoIt()
{
    mModel.SetShowPredictorsInAnova(mValue, true);
}

void vl_CShowPredictorsInAnovaCommand::UndoIt()
{
    mModel.SetShowPredictorsInAnova(!mValue, true);
}

vl_CMultRegressionMenuHdlr::vl_CMultRegressionMenuHdlr(qel_MEventHandler* parent, qel_MCommandOwner* target,
                                                       vl_CMultipleRegression* model)
    : qel_CMenuHandler(parent, 0), mTarget(target), mModel(model)
{
    if (mModel != nullptr)
        ListenTo(mModel, kNotifyNotifierDying);
    // The sub-handlers are given the model as it was passed in and register with it themselves, so
    // clearing mModel here does not clear theirs.
    AdoptHandler(new CHideShowRegressionRibbonHandler(target, model));
    AdoptHandler(new CHideShowAnovaTableHandler(target, model));
}

bool vl_CMultRegressionMenuHdlr::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (update && mModel != nullptr && menuBar != nullptr) {
        // The rows appear inside the ANOVA table, so the item needs both a visible table and a
        // predictor: with the table shown and 0 predictors it stays disabled.
        menuBar->EnableCommand(kCmdShowPredictors, !mModel->IsAnovaHidden() && mModel->GetPredictorCount() > 0);
        menuBar->SetCommandMark(kCmdShowPredictors, mModel->ShowsPredictorsInAnova());
    }
    return false;
}

bool vl_CMultRegressionMenuHdlr::ObeyCommand(const qel_CMenuEvent& event)
{
    // A command that comes after the model has died is answered with false, like a command that
    // belongs to another handler.
    if (event.GetCommand() != kCmdShowPredictors || mModel == nullptr)
        return false;
    (new vl_CShowPredictorsInAnovaCommand(mTarget, *mModel, !mModel->ShowsPredictorsInAnova()))->Do(true);
    return true;
}

void vl_CMultRegressionMenuHdlr::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == mModel)
        mModel = nullptr;
}
