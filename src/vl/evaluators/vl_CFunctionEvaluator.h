// vl_CFunctionEvaluator: a plotted function's formula evaluated at x, with the units of
// the axes.
#pragma once

#include "vl_CEvaluator.h"

#include "qel_CString.h"

#include <cstdint>

class vl_CDataElement;
class vl_CFormula;
class vl_MDummyBinding;

// Evaluates a formula of one free variable (the dummy binding of its function namespace)
// for case index -1. x is given in the x unit and the value is converted into the y unit
// (mode 0); CheckAt tells when units must be left out instead. The formula is not owned
// and must outlive the evaluator. Without a formula, or with a formula whose namespace is
// not a function namespace, every value is the missing value and CheckAt answers 0. The
// operands a function namespace resolves are read at every point, so a curve follows a
// movable parameter without a new evaluator. Evaluating sets the free variable and so
// changes the formula's namespace. Main thread.
class vl_CFunctionEvaluator : public vl_CEvaluator {
public:
    vl_CFunctionEvaluator(vl_CFormula* formula, uint16_t xUnit, uint16_t yUnit);

    // Finds the formula's free variable and drops the formula's cached values (a new
    // evaluation pass); nothing without a formula.
    void Prepare() override;
    // Prepare, then evaluates at x in mode 0: 2 when the formula's own value is the
    // units-incompatible error, 3 when only its conversion into the y unit gives that
    // error, else 0 (also without a formula or variable, and for a value that is not a
    // number).
    int32_t CheckAt(double x) override;
    // The formula's value at x: the variable bound to x in the x unit (modes 0 and 3) or
    // without unit (1, 2); a value that is not a number gives the missing value; mode 0
    // converts it into the y unit (an incompatible pair gives the units-incompatible
    // error). The missing value before Prepare found a variable.
    double Evaluate(double x, int32_t mode) override;
    // Prepare, then evaluates at x in its unit: for a number whose conversion into the y
    // unit is a NaN, that NaN's error text; for a text, the text; otherwise text is left.
    void GetProblemText(double x, qel_CString& text);

private:
    // Binds x and evaluates; false without formula or variable.
    bool EvaluateElement(double x, bool withUnit, vl_CDataElement& value);

    vl_CFormula* mFormula;
    vl_MDummyBinding* mBinding = nullptr;
    uint16_t mXUnit;
    uint16_t mYUnit;
};
