// vl_CValueAnimator: the idle task that moves a playing slider's value back and forth.
#pragma once

#include "qel_CNotifyingTask.h"

class vl_COperand;

// Adds its step to the operand's value at every due pass of the idle-task list, turning
// before a bound would be reached or passed; a value that holds no number jumps to the
// midpoint of the bounds. Never due more often than every kMinIntervalMs; each next run is
// timed from the end of the last step. The operand is not owned and must outlive the
// animator (the slider model removes and deletes it first). Sends 'TsCm' when it ends
// (only by Cancel: it runs until removed). Main thread only.
class vl_CValueAnimator : public qel_CNotifyingTask {
public:
    static constexpr double kMinIntervalMs = 50;

    // Bounds 0 and 10, step 1, interval kMinIntervalMs.
    explicit vl_CValueAnimator(vl_COperand& operand);

    bool CanCancel() const override { return true; }
    // The request when above kMinIntervalMs, else kMinIntervalMs (also for NaN).
    double NextInterval(double requested) override;
    void Step() override { DoStep(); }
    // One tick: see the class comment. The new value goes through the operand's notifying
    // setter, keeping its unit.
    virtual void DoStep();

    void SetLowerBound(double x) { mLowerBound = x; }
    void SetUpperBound(double x) { mUpperBound = x; }
    // Signed: its sign is the direction.
    void SetStep(double x) { mStep = x; }
    double GetLowerBound() const { return mLowerBound; }
    double GetUpperBound() const { return mUpperBound; }
    double GetStep() const { return mStep; }
    vl_COperand& GetOperand() const { return mOperand; }

private:
    vl_COperand& mOperand;
    double mLowerBound = 0.0;
    double mUpperBound = 10.0;
    double mStep = 1.0;
};
