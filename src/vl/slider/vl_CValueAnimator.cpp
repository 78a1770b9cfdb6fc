#include "vl_CValueAnimator.h"

#include "vl_COperand.h"

#include <cmath>

vl_CValueAnimator::vl_CValueAnimator(vl_COperand& operand) : qel_CNotifyingTask(0, false), mOperand(operand)
{
    SetMeasureFromStepEnd(true);
    // The base's constructor cannot reach NextInterval; this raises 0 to the floor.
    SetInterval(0);
}

double vl_CValueAnimator::NextInterval(double requested)
{
    return requested > kMinIntervalMs ? requested : kMinIntervalMs;
}

void vl_CValueAnimator::DoStep()
{
    const vl_CAttributeValue current = mOperand.GetValue();
    double next = 0;
    if (!current.IsNumeric() || !std::isfinite(current.GetReal())) {
        next = (mLowerBound + mUpperBound) * 0.5;
    } else {
        const double a = current.GetReal();
        const double stepOnEntry = mStep;
        // Turning before the bound is reached keeps the bounds themselves out of the run
        // (0..10 by 1 from 5 gives 6, 7, 8, 9, 8 ...); a value already outside them is
        // brought back onto the bound by the clamp.
        if ((mStep > 0 && a + mStep >= mUpperBound) || (mStep < 0 && a + mStep <= mLowerBound))
            mStep = -mStep;
        next = a + mStep;
        if (stepOnEntry > 0 && next > mUpperBound)
            next = mUpperBound;
        else if (stepOnEntry < 0 && next < mLowerBound)
            next = mLowerBound;
    }
    mOperand.SetNumericValue(next);
}
