// qel_CNotifyingTask: a task that tells its receivers when it is complete.
#pragma once

#include "qel_CTask.h"
#include "qel_MNotifier.h"

// 'TsCm': a notifying task finished; the task is the sender.
inline constexpr qel_FourCC kNotifyTaskComplete = qel_FourChar("TsCm");

// Its step stays the subclass's; finishing (completed, failed or cancelled) sends 'TsCm'
// once, and receivers read the outcome from GetStatus. Main thread only.
class qel_CNotifyingTask : public qel_CTask, public qel_MNotifier {
public:
    using qel_CTask::qel_CTask;

    void OnFinished() override;
};
