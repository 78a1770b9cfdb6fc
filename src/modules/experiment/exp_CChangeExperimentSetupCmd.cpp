#include "exp_CChangeExperimentSetupCmd.h"

exp_CChangeExperimentSetupCmd::exp_CChangeExperimentSetupCmd(qel_MCommandOwner* owner, exp_CExperimentModel& model,
                                                             const exp_CExperimentModel::SSetup& before)
    : qel_CCommand(owner, kUndoSingleAction, true, true), mModel(&model), mBefore(before), mAfter(model.GetSetup())
{
    SetUndoRedoTexts("&Undo Experiment Setting", "&Redo Experiment Setting");
    ListenTo(mModel, kNotifyNotifierDying);
}

// The panel made the change before the command was made (the setup after is what the
// model holds now): setting it again would refresh the panel under the user's typing.
void exp_CChangeExperimentSetupCmd::DoIt() {}

void exp_CChangeExperimentSetupCmd::UndoIt()
{
    if (mModel != nullptr)
        mModel->SetSetup(mBefore);
}

void exp_CChangeExperimentSetupCmd::RedoIt()
{
    if (mModel != nullptr)
        mModel->SetSetup(mAfter);
}

void exp_CChangeExperimentSetupCmd::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == mModel)
        mModel = nullptr;
}
