#include "vl_CKernelFunction.h"

#include "vl_CNamespace.h"
#include "vl_CRandomGenerator.h"

#include <cstddef>

vl_SStackElement vl_CKernelFunction::EvaluateArgs(vl_SStackElement* arguments, int32_t count)
{
    return mKernel(arguments, count);
}

vl_SStackElement vl_CDistributionFunction::EvaluateArgs(vl_SStackElement* arguments, int32_t count)
{
    vl_SStackElement result;
    vl_UDistributionFunctions::Evaluate(mFamily, mOperation, arguments, count, result);
    return result;
}

vl_SStackElement vl_CStatisticsFunction::ComputeOverCases(const vl_CAggregateContext& context)
{
    vl_CAggregateCases cases(context);
    // Scramble and bootstrap draw their indices from the program's one generator, so a
    // seeded run scrambles the same way every time.
    static const vl_UTransformStats::FDrawIndex draw = [](int32_t n) {
        return vl_CRandomGenerator::Get().NextIndex(n);
    };
    return mKernel(cases, draw);
}

// --- vl_CAggregateCases

int32_t vl_CAggregateCases::GetIncludedCount() const
{
    return mContext.HasCaseList() ? static_cast<int32_t>(mContext.GetCaseList().size())
                                  : GetCollectionCaseCount();
}

int32_t vl_CAggregateCases::GetIncludedCase(int32_t k) const
{
    return mContext.HasCaseList() ? mContext.GetCaseList()[static_cast<size_t>(k)] : k;
}

void vl_CAggregateCases::StoreCachedResult(int32_t caseIndex, const vl_SStackElement& result)
{
    const vl_SAggregateEvalContext& call = mContext.GetEvalContext();
    if (call.mNamespace)
        call.mNamespace->SetAggregateCache(call.mCacheSlot, caseIndex, result);
}

bool vl_CAggregateCases::LookUpCachedResult(int32_t caseIndex, vl_SStackElement& result) const
{
    const vl_SAggregateEvalContext& call = mContext.GetEvalContext();
    return call.mNamespace && call.mNamespace->GetAggregateCache(call.mCacheSlot, caseIndex, result);
}

int32_t vl_CAggregateCases::CachedResultCount() const
{
    const vl_SAggregateEvalContext& call = mContext.GetEvalContext();
    return call.mNamespace ? call.mNamespace->GetAggregateCacheCount(call.mCacheSlot) : 0;
}
