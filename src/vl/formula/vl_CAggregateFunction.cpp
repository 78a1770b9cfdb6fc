// vl_CAggregateFunction: aggregate contexts, the filter rule and the accumulation protocol.
#include "vl_CAggregateFunction.h"

#include "vl_CEvaluationStack.h"
#include "vl_CNamespace.h"
#include "vl_SCompiledCode.h"
#include "vl_UFormulaMachine.h"

#include <algorithm>
#include <utility>

// --- vl_SAggregateEvalContext

vl_SAggregateEvalContext::vl_SAggregateEvalContext(vl_CNamespace* ns, int32_t caseIndex,
                                                   const vl_SStackElement& functionNumber,
                                                   vl_CEvaluationStack& stack, const vl_SCompiledCode& program)
    : vl_SEvaluationContext(ns, caseIndex, vl_GetIntegralOperand(functionNumber), 0), mCacheSlot(0)
{
    // With 4, 7, 2, 5 on the stack and 5 on top, the cache slot is 5, the count is 2 and the
    // arguments are sub-programs 4 and 7, in that order.
    mCacheSlot = vl_GetIntegralOperand(stack.Top());
    stack.Drop();
    const int32_t count = vl_GetIntegralOperand(stack.Top());
    stack.Drop();
    // Slot and count are already popped here; the argument count stays at the 0 given to the base.
    if (count <= 0)
        return;
    // The references are read in place, so they are dropped only after the loop.
    const vl_SStackElement* references = stack.TopElements(static_cast<size_t>(count));
    mArgumentPrograms.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = vl_GetIntegralOperand(references[i]);
        if (index < 0 || index >= static_cast<int32_t>(program.subPrograms.size()))
            throw vl_CDataElement::XIncompatibleTypes();
        mArgumentPrograms.push_back(program.subPrograms[static_cast<size_t>(index)].get());
    }
    stack.Drop(static_cast<size_t>(count));
    mArgCount = count;
}

// The base is initialized before the members, so the argument count is taken from the vector
// before it is moved away.
vl_SAggregateEvalContext::vl_SAggregateEvalContext(vl_CNamespace* ns, int32_t caseIndex, int32_t functionNumber,
                                                   int32_t cacheSlot,
                                                   std::vector<const vl_SCompiledCode*> argumentPrograms)
    : vl_SEvaluationContext(ns, caseIndex, functionNumber, static_cast<int32_t>(argumentPrograms.size())),
      mCacheSlot(cacheSlot), mArgumentPrograms(std::move(argumentPrograms))
{
}

void vl_SAggregateEvalContext::EvaluateArgument(int32_t i, int32_t caseIndex, vl_SStackElement& result) const
{
    // Without a namespace, or with an index outside the programs, the result is a default element
    // and nothing is thrown.
    if (!mNamespace || i < 0 || i >= static_cast<int32_t>(mArgumentPrograms.size())) {
        result = vl_SStackElement();
        return;
    }
    result = vl_UFormulaMachine::Execute(*mArgumentPrograms[static_cast<size_t>(i)], mNamespace->GetLocalSlots(),
                                         *mNamespace, caseIndex);
}

// --- vl_CAggregateContext

vl_CAggregateContext::vl_CAggregateContext(const vl_SAggregateEvalContext& context, int32_t maxArgs)
    : mContext(context)
{
    // With maxArgs 3, a call with 3 arguments uses argument 2 as the filter and leaves the
    // function 2; a call with 2 arguments has no filter and keeps every case.
    if (maxArgs <= 0 || mContext.mArgCount != maxArgs)
        return;
    const int32_t filter = mContext.mArgCount - 1;
    const int32_t caseCount = mContext.mNamespace ? mContext.mNamespace->GetCaseCount() : 0;
    vl_SStackElement condition;
    // Counting upwards keeps mCases ascending, which the binary search in ContainsCase depends on.
    for (int32_t c = 0; c < caseCount; ++c) {
        mContext.EvaluateArgument(filter, c, condition);
        // A condition that is not boolean, such as the number 1, leaves the case out.
        if (condition.mValue.IsBoolean() && condition.mValue.GetBoolean())
            mCases.push_back(c);
    }
    // Set even when no case passed, so that an empty list means no cases instead of all of them.
    mHasList = true;
    // Count and programs shrink together, and only in this object's copy; the caller's context
    // still has the filter.
    mContext.mArgCount = filter;
    mContext.mArgumentPrograms.pop_back();
}

// No filter rule applies here: the last argument remains an ordinary one, whatever the count.
vl_CAggregateContext::vl_CAggregateContext(const vl_SAggregateEvalContext& context, std::vector<int32_t> cases)
    : mContext(context), mCases(std::move(cases)), mHasList(true)
{
}

int32_t vl_CAggregateContext::GetCaseCount() const
{
    if (mHasList)
        return static_cast<int32_t>(mCases.size());
    return mContext.mNamespace ? mContext.mNamespace->GetCaseCount() : 0;
}

int32_t vl_CAggregateContext::GetFirstCase() const
{
    if (mHasList)
        return mCases.empty() ? -1 : mCases.front();
    // Also 0 when the namespace has no cases; GetLastCase then answers -1, so a loop from first to
    // last runs zero times.
    return 0;
}

int32_t vl_CAggregateContext::GetLastCase() const
{
    if (mHasList)
        return mCases.empty() ? -1 : mCases.back();
    return GetCaseCount() - 1;
}

bool vl_CAggregateContext::ContainsCase(int32_t caseIndex) const
{
    if (mHasList)
        return std::binary_search(mCases.begin(), mCases.end(), caseIndex);
    return caseIndex >= 0 && caseIndex < GetCaseCount();
}

// --- vl_CAggregateFunction

vl_SStackElement vl_CAggregateFunction::EvaluateAggregate(vl_SAggregateEvalContext& context)
{
    const vl_CAggregateContext cases(context, GetMaxArgCount());
    return ComputeOverCases(cases);
}

vl_SStackElement vl_CAggregateFunction::ComputeOverCases(const vl_CAggregateContext& context)
{
    AccumulateAll(context);
    return mResult;
}

void vl_CAggregateFunction::AccumulateAll(const vl_CAggregateContext& context)
{
    // Begin and Finish run even when no case is in force, so a function can still give its result
    // for an empty set in Finish.
    Begin(context);
    if (context.HasCaseList()) {
        for (const int32_t c : context.GetCaseList())
            AccumulateCase(context, c);
    } else {
        const int32_t count = context.GetCaseCount();
        for (int32_t c = 0; c < count; ++c)
            AccumulateCase(context, c);
    }
    Finish(context);
}

// Only the flag is reset; mResult keeps its value until something sets it. An override that uses
// SetResultOnce has to call this one or clear no flag at all.
void vl_CAggregateFunction::Begin(const vl_CAggregateContext&) { mResultSet = false; }

bool vl_CAggregateFunction::SetResultOnce(const vl_SStackElement& value)
{
    // The first value wins: after 5 is stored, an offer of 8 answers false and the result stays 5.
    if (mResultSet)
        return false;
    mResult = value;
    mResultSet = true;
    return true;
}
