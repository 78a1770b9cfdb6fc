// vl_CFormulaFunction: the argument-count check and the base answers.
#include "vl_CFormulaFunction.h"

#include "vl_CAggregateFunction.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_SEvaluationContext.h"

namespace {
// Shared by the three checked entry points, so that a wrong count gives the same value on each
// path.
vl_SStackElement ArgumentCountError()
{
    vl_SStackElement result;
    InitResultNumber(result, kNaN5);
    return result;
}
} // namespace

vl_SStackElement vl_CFormulaFunction::EvaluateChecked(vl_SSimpleEvalContext& context)
{
    // Tested before the virtual call, so an override of Evaluate can rely on the count: with
    // bounds 1 and 2, counts 0 and 3 end here.
    if (!AcceptsArgCount(context.mArgCount))
        return ArgumentCountError();
    return Evaluate(context);
}

vl_SStackElement vl_CFormulaFunction::EvaluateArguments(vl_SStackElement* arguments, int32_t count)
{
    if (!AcceptsArgCount(count))
        return ArgumentCountError();
    // Goes straight to EvaluateArgs, so an override of Evaluate or EvaluateChecked is bypassed; a
    // function that has one must keep answering true from NeedsCallContext.
    return EvaluateArgs(arguments, count);
}

bool vl_CFormulaFunction::EvaluatePlainNumbers(const double* const*, int32_t, double*, int32_t) const { return false; }

vl_SStackElement vl_CFormulaFunction::Evaluate(vl_SSimpleEvalContext& context)
{
    return EvaluateArgs(context.GetArguments(), context.mArgCount);
}

vl_SStackElement vl_CFormulaFunction::EvaluateArgs(vl_SStackElement*, int32_t) { return vl_SStackElement(); }

vl_SStackElement vl_CFormulaFunction::EvaluateAggregateChecked(vl_SAggregateEvalContext& context)
{
    if (!AcceptsArgCount(context.mArgCount))
        return ArgumentCountError();
    return EvaluateAggregate(context);
}

vl_SStackElement vl_CFormulaFunction::EvaluateAggregate(vl_SAggregateEvalContext&) { return vl_SStackElement(); }
