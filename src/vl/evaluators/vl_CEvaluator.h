// vl_CEvaluator: a curve y = f(x) that plots and engines evaluate point by point;
// vl_CLinearEvaluator, the straight line.
#pragma once

#include <cstdint>

// The modes of Evaluate. 0: x in its unit, the value converted into the y unit. 1 and 2:
// x without unit, the value unconverted. 3: x in its unit, the value unconverted. CheckAt
// answers the mode a walk should use; a curve without units answers 0 and ignores it.
//
// Callers prepare an evaluator once before a walk, ask CheckAt at the walk's first x and
// then evaluate every point in the mode it answered. Main thread only.
class vl_CEvaluator {
public:
    virtual ~vl_CEvaluator() = default;

    // Readies the curve for a walk; nothing here.
    virtual void Prepare() {}
    // The mode to evaluate in: 0 when the value at x is usable in the y unit.
    virtual int32_t CheckAt(double x) = 0;
    // The curve's value at x in the mode.
    virtual double Evaluate(double x, int32_t mode) = 0;
    // Evaluate in mode 0 with units, else in mode 1.
    double EvaluateInUnits(double x, bool withUnits) { return Evaluate(x, withUnits ? 0 : 1); }
};

// y = slope x + intercept: always usable (CheckAt answers 0), the mode is ignored. NaN
// parameters give NaN everywhere.
class vl_CLinearEvaluator : public vl_CEvaluator {
public:
    vl_CLinearEvaluator(double slope, double intercept) : mSlope(slope), mIntercept(intercept) {}

    int32_t CheckAt(double /*x*/) override { return 0; }
    double Evaluate(double x, int32_t /*mode*/) override { return x * mSlope + mIntercept; }

    double GetSlope() const { return mSlope; }
    double GetIntercept() const { return mIntercept; }

private:
    double mSlope;
    double mIntercept;
};
