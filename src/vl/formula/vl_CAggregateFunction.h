// vl_CAggregateFunction: functions that evaluate their arguments over the cases of the
// collection, and the contexts through which they do it.
#pragma once

#include "vl_CFormulaFunction.h"
#include "vl_SEvaluationContext.h"

#include <cstdint>
#include <vector>

class vl_CEvaluationStack;
struct vl_SCompiledCode;

// The context of an aggregate call: the namespace's cache slot of the call and one
// sub-program per argument (owned by the compiled formula, which outlives the call).
struct vl_SAggregateEvalContext : vl_SEvaluationContext {
    // Takes the call from the machine's stack: the function number is the number of
    // functionNumber; then it pops the cache slot, the argument count and one sub-program
    // index per argument (the last on top), each an index into program's sub-programs.
    // Anything not numeric, or an index that program does not hold, throws
    // vl_CDataElement::XIncompatibleTypes.
    vl_SAggregateEvalContext(vl_CNamespace* ns, int32_t caseIndex, const vl_SStackElement& functionNumber,
                             vl_CEvaluationStack& stack, const vl_SCompiledCode& program);
    // A call with the given argument programs.
    vl_SAggregateEvalContext(vl_CNamespace* ns, int32_t caseIndex, int32_t functionNumber, int32_t cacheSlot,
                             std::vector<const vl_SCompiledCode*> argumentPrograms);

    // Runs argument program i for the case on the machine, with the namespace.
    virtual void EvaluateArgument(int32_t i, int32_t caseIndex, vl_SStackElement& result) const;

    int32_t mCacheSlot;
    std::vector<const vl_SCompiledCode*> mArgumentPrograms;
};

// One evaluation of an aggregate: a copy of the call's context and the cases in force
// (all cases, the cases that pass the call's filter, or a list given by an outer context).
class vl_CAggregateContext {
public:
    // Applies the filter rule: when the call has the function's maximum number of
    // arguments (maxArgs above 0), the last argument is a filter evaluated for every case
    // of the namespace; only cases where it is the boolean true stay in force, and the
    // function sees one argument less.
    vl_CAggregateContext(const vl_SAggregateEvalContext& context, int32_t maxArgs);
    // The cases in force are the given ones (ascending case indices).
    vl_CAggregateContext(const vl_SAggregateEvalContext& context, std::vector<int32_t> cases);
    virtual ~vl_CAggregateContext() = default;

    virtual int32_t GetArgCount() const { return mContext.mArgCount; }
    // The number of cases in force.
    virtual int32_t GetCaseCount() const;
    virtual const vl_SAggregateEvalContext& GetEvalContext() const { return mContext; }

    // Whether a list of cases is in force (else every case of the namespace counts).
    bool HasCaseList() const { return mHasList; }
    const std::vector<int32_t>& GetCaseList() const { return mCases; }
    // The first and last case in force (0 and case count - 1 without a list; -1 for an
    // empty list).
    int32_t GetFirstCase() const;
    int32_t GetLastCase() const;
    bool ContainsCase(int32_t caseIndex) const;
    // EvaluateArgument of the call's context.
    void EvaluateArgument(int32_t i, int32_t caseIndex, vl_SStackElement& result) const
    {
        mContext.EvaluateArgument(i, caseIndex, result);
    }

private:
    vl_SAggregateEvalContext mContext;
    std::vector<int32_t> mCases;
    bool mHasList = false;
};

// The base of aggregate functions: EvaluateAggregate builds the case context with the filter
// rule and computes over the cases in force: Begin, AccumulateCase for each case in order,
// Finish. A new object is made for each evaluation that misses the namespace's cache, so the
// running state never outlives one evaluation.
class vl_CAggregateFunction : public vl_CFormulaFunction {
public:
    vl_CAggregateFunction(bool perCollection, int32_t minArgs, int32_t maxArgs)
        : vl_CFormulaFunction(true, perCollection, minArgs, maxArgs)
    {
    }

    vl_SStackElement EvaluateAggregate(vl_SAggregateEvalContext& context) override;
    // AccumulateAll, then a copy of the result.
    virtual vl_SStackElement ComputeOverCases(const vl_CAggregateContext& context);
    virtual void AccumulateAll(const vl_CAggregateContext& context);
    // The base clears the result-set flag.
    virtual void Begin(const vl_CAggregateContext& context);
    virtual void AccumulateCase(const vl_CAggregateContext& /*context*/, int32_t /*caseIndex*/) {}
    virtual void Finish(const vl_CAggregateContext& /*context*/) {}

protected:
    // Stores the value as the result unless one was set since Begin; answers whether it did.
    bool SetResultOnce(const vl_SStackElement& value);
    vl_SStackElement& Result() { return mResult; }

private:
    vl_SStackElement mResult;
    bool mResultSet = false;
};
