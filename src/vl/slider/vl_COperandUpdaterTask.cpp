/*
 * Runs the model's own Update at each idle step, holding just a reference to the model.
 */
#include "vl_COperandUpdaterTask.h"

#include "vl_CValueObjectModel.h"

vl_COperandUpdaterTask::vl_COperandUpdaterTask(vl_CValueObjectModel& model, bool cancellable)
    : qel_CNotifyingTask(0, false), mModel(model), mCancellable(cancellable)
{
}

void vl_COperandUpdaterTask::Step()
{
    mModel.Update();
}
