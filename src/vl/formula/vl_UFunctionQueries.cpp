// vl_UFunctionQueries: function settings by number and the two call paths.
#include "vl_UFunctionQueries.h"

#include "vl_CAggregateFunction.h"
#include "vl_CFunctionRegistry.h"
#include "vl_CNamespace.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_SEvaluationContext.h"

namespace {

// Answers questions about a function through the registry's shared prototype, and runs calls along
// two paths. A simple call evaluates on the prototype itself. An aggregate call first passes the
// nesting limit and the cache; only a miss makes a new function object, whose result then goes
// into the cache. The nesting count is shared by the whole process, so an aggregate call reached
// while another is being evaluated counts one level deeper.
int32_t gAggregateNesting = 0;

// Raises the nesting count for one aggregate call; restored also when an exception passes.
class StAggregateNesting {
public:
    StAggregateNesting() { ++gAggregateNesting; }
    ~StAggregateNesting() { --gAggregateNesting; }
    // A copy would lower the count when destroyed without ever having raised it.
    StAggregateNesting(const StAggregateNesting&) = delete;
    StAggregateNesting& operator=(const StAggregateNesting&) = delete;
};

vl_SStackElement ErrorResult(double error)
{
    vl_SStackElement result;
    InitResultNumber(result, error);
    return result;
}

} // namespace

namespace vl_UFunctionQueries {

vl_SStackElement EvaluateCall(vl_SSimpleEvalContext& context)
{
    // Nested simple calls with the same number run on this one object, so state kept in it during
    // an evaluation would be shared between them.
    vl_CFormulaFunction* function = vl_CFunctionRegistry::Instance().GetPrototype(context.mFunctionNumber);
    if (!function)
        return ErrorResult(kNaN1);
    return function->EvaluateChecked(context);
}

namespace {

// What an aggregate call answers before any function object is made: error 9 past the
// nesting limit, else the cached value. False when the call must be made.
bool AnswerWithoutCall(const vl_CNamespace* ns, int32_t cacheSlot, int32_t caseIndex, vl_SStackElement& result)
{
    // Tested before the cache, so at the limit even a cached value gives way to the error. With 99
    // calls in progress the test still passes and CallAggregate raises the count to 100; a further
    // call made inside that one is refused.
    if (gAggregateNesting >= kMaxAggregateNesting) {
        result = ErrorResult(kNaN9);
        return true;
    }
    // Without a namespace there is no cache to ask, and the call is made every time.
    return ns && ns->GetAggregateCache(cacheSlot, caseIndex, result);
}

// The call itself, on a cache miss: a new function object's value, stored in the cache.
vl_SStackElement CallAggregate(vl_SAggregateEvalContext& context)
{
    // Raised before the function runs, so that aggregate calls made during its evaluation meet the
    // higher count.
    StAggregateNesting nesting;
    vl_CNamespace* ns = context.mNamespace;
    vl_SStackElement result;
    std::unique_ptr<vl_CFormulaFunction> function =
        vl_CFunctionRegistry::Instance().CreateFunction(context.mFunctionNumber);
    // Leaves before the cache is written, so this error is made anew at each call.
    if (!function)
        return ErrorResult(kNaN1);
    try {
        result = function->EvaluateAggregateChecked(context);
    } catch (const vl_CFormulaFunction::XBadArgumentCount&) {
        // Other exceptions pass through to the caller, and then nothing is cached.
        result = ErrorResult(kNaN5);
    }
    // Error results are stored like values, error 5 included.
    if (ns)
        ns->SetAggregateCache(context.mCacheSlot, context.mCaseIndex, result);
    return result;
}

} // namespace

vl_SStackElement EvaluateAggregateCall(vl_SAggregateEvalContext& context)
{
    vl_SStackElement result;
    if (AnswerWithoutCall(context.mNamespace, context.mCacheSlot, context.mCaseIndex, result))
        return result;
    return CallAggregate(context);
}

vl_SStackElement EvaluateAggregateCall(vl_CNamespace* ns, int32_t caseIndex, int32_t functionNumber,
                                       int32_t cacheSlot, const std::vector<const vl_SCompiledCode*>& argumentPrograms)
{
    vl_SStackElement result;
    if (AnswerWithoutCall(ns, cacheSlot, caseIndex, result))
        return result;
    vl_SAggregateEvalContext context(ns, caseIndex, functionNumber, cacheSlot, argumentPrograms);
    return CallAggregate(context);
}

bool IsAggregate(int32_t functionNumber)
{
    const vl_CFormulaFunction* function = vl_CFunctionRegistry::Instance().GetPrototype(functionNumber);
    return function && function->IsAggregate();
}

bool IsPerCollection(int32_t functionNumber)
{
    const vl_CFormulaFunction* function = vl_CFunctionRegistry::Instance().GetPrototype(functionNumber);
    return function && function->IsPerCollection();
}

int32_t GetMinArgCount(int32_t functionNumber)
{
    const vl_CFormulaFunction* function = vl_CFunctionRegistry::Instance().GetPrototype(functionNumber);
    return function ? function->GetMinArgCount() : 0;
}

int32_t GetMaxArgCount(int32_t functionNumber)
{
    const vl_CFormulaFunction* function = vl_CFunctionRegistry::Instance().GetPrototype(functionNumber);
    return function ? function->GetMaxArgCount() : 0;
}

int32_t GetAggregateNesting() { return gAggregateNesting; }

} // namespace vl_UFunctionQueries
