// vl_COperandUpdaterTask: the idle task that refreshes a value object's value.
#pragma once

#include "qel_CNotifyingTask.h"

class vl_CValueObjectModel;

// Each run calls the model's Update (a slider evaluates its formula, a meter takes a
// reading). Runs until removed or, when made cancellable, cancelled. The model is not
// owned; it removes and deletes the task before it dies (the idle-task list owns the task
// while it is listed). Sends 'TsCm' when it ends. Main thread only.
class vl_COperandUpdaterTask : public qel_CNotifyingTask {
public:
    // Interval 0 (due at every pass) until the model sets its rate.
    vl_COperandUpdaterTask(vl_CValueObjectModel& model, bool cancellable);

    bool CanCancel() const override { return mCancellable; }
    void Step() override;
    vl_CValueObjectModel& GetModel() const { return mModel; }

private:
    vl_CValueObjectModel& mModel;
    bool mCancellable;
};
