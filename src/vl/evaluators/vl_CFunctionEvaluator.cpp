/*
 * Evaluates a formula as a curve by putting x into the formula's dummy binding and reading the
 * result. Prepare finds that binding and clears cached values, so it must come before Evaluate,
 * which does not call it; CheckAt and GetProblemText do so themselves.
 */
#include "vl_CFunctionEvaluator.h"

#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"

#include <cmath>

namespace {

double NumberOf(const vl_CDataElement& value)
{
    return value.IsNumeric() ? value.GetReal() : kMissingReal;
}

} // namespace

vl_CFunctionEvaluator::vl_CFunctionEvaluator(vl_CFormula* formula, uint16_t xUnit, uint16_t yUnit)
    : mFormula(formula), mXUnit(xUnit), mYUnit(yUnit)
{
}

void vl_CFunctionEvaluator::Prepare()
{
    if (mFormula == nullptr)
        return;
    // Null when the namespace is not a dummy binding; Evaluate then gives kMissingReal.
    mBinding = dynamic_cast<vl_MDummyBinding*>(&mFormula->GetNamespace());
    mFormula->ClearCachedValues();
}

bool vl_CFunctionEvaluator::EvaluateElement(double x, bool withUnit, vl_CDataElement& value)
{
    if (mFormula == nullptr || mBinding == nullptr)
        return false;
    mBinding->SetValue(x, withUnit ? mXUnit : 0);
    mFormula->EvaluateTo(value, -1);
    return true;
}

int32_t vl_CFunctionEvaluator::CheckAt(double x)
{
    Prepare();
    vl_CDataElement value;
    if (!EvaluateElement(x, true, value) || !value.IsNumeric())
        return 0;
    // Tells where the units clash: inside the formula itself (2, so x then goes in without its
    // unit) or just in converting the result to the y unit (3, so x keeps its unit).
    if (vl_CUnitRegistry::IsIncompatibleUnitsNaN(value.GetReal()))
        return 2;
    if (vl_CUnitRegistry::IsIncompatibleUnitsNaN(value.GetRealInUnit(mYUnit)))
        return 3;
    return 0;
}

double vl_CFunctionEvaluator::Evaluate(double x, int32_t mode)
{
    vl_CDataElement value;
    if (!EvaluateElement(x, mode == 0 || mode == 3, value))
        return kMissingReal;
    if (mode == 0 && value.IsNumeric())
        return value.GetRealInUnit(mYUnit);
    return NumberOf(value);
}

// Leaves text untouched when the value converts without trouble or the formula cannot be
// evaluated; a string result is itself taken as the message.
void vl_CFunctionEvaluator::GetProblemText(double x, qel_CString& text)
{
    Prepare();
    vl_CDataElement value;
    if (!EvaluateElement(x, true, value))
        return;
    if (value.IsNumeric()) {
        const double converted = value.GetRealInUnit(mYUnit);
        if (std::isnan(converted))
            vl_CDataElement::GetErrorText(converted, text);
    } else if (value.IsString()) {
        value.GetString(text);
    }
}
