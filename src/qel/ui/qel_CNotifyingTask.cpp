/*
 * Lets the base task finish first, then tells the receivers.
 */
#include "qel_CNotifyingTask.h"

void qel_CNotifyingTask::OnFinished()
{
    qel_CTask::OnFinished();
    Notify(kNotifyTaskComplete);
}
