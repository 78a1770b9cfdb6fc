// exp_CChangeExperimentSetupCmd: a setting of an experiment changed in its panel.
#pragma once

#include "exp_CExperimentModel.h"
#include "qel_CCommand.h"
#include "qel_MNotifier.h"

// Records the setup before and after a change the panel has already made: Do leaves the
// setup as it is, Undo puts the setup of before back, Redo the one after (each through
// SetSetup, so the panel follows). Texts "&Undo Experiment Setting" and "&Redo Experiment
// Setting". The model is not owned; when it goes first, Undo and Redo change nothing.
// Main thread only.
class exp_CChangeExperimentSetupCmd : public qel_CCommand, public qel_MReceiver {
public:
    exp_CChangeExperimentSetupCmd(qel_MCommandOwner* owner, exp_CExperimentModel& model,
                                  const exp_CExperimentModel::SSetup& before);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    exp_CExperimentModel* mModel;
    exp_CExperimentModel::SSetup mBefore;
    exp_CExperimentModel::SSetup mAfter;
};
