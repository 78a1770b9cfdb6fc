/*
 * Builds the ends of the included range and the storing of results on the virtual calls, and gives
 * the plain reads a default that declines.
 */
#include "vl_MAggregateCases.h"

int32_t vl_MAggregateCases::GetFirstCase() const
{
    return GetIncludedCount() > 0 ? GetIncludedCase(0) : 0;
}

int32_t vl_MAggregateCases::GetLastCase() const
{
    // Without included cases the pair is 0 and -1, so a loop from first to last runs zero times.
    const int32_t count = GetIncludedCount();
    return count > 0 ? GetIncludedCase(count - 1) : -1;
}

int32_t vl_MAggregateCases::ReadPlainArguments(int32_t /*arg*/, int32_t /*k*/, double* /*numbers*/, int32_t /*most*/)
{
    return 0;
}

int32_t vl_MAggregateCases::ViewPlainArguments(int32_t /*arg*/, int32_t /*k*/, const double*& /*numbers*/,
                                               int32_t /*most*/)
{
    return 0;
}

void vl_MAggregateCases::StoreCaseResult(int32_t caseIndex, const vl_SStackElement& element, vl_SStackElement& answer)
{
    StoreCachedResult(caseIndex, element);
    if (caseIndex == GetCurrentCase())
        answer = element;
}
