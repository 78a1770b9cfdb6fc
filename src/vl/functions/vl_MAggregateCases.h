// vl_MAggregateCases: what a statistic or transformation sees of one aggregate call: the
// cases of the collection, which of them the filter includes, its value arguments at each
// case, and the call's per-case result cache.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>

// The aggregate call path gives the kernels of vl_UUnivariateStats, vl_UBivariateStats and
// vl_UTransformStats one of these for each evaluation; vl_CCaseValueTable serves them plain
// columns of values. Case indices count from 0 to GetCollectionCaseCount() - 1. Main
// thread only; an object serves one evaluation at a time.
class vl_MAggregateCases {
public:
    virtual ~vl_MAggregateCases() = default;

    // The value arguments of the call, the filter already taken off.
    virtual int32_t GetArgCount() const = 0;
    // N: the number of cases of the formula's collection.
    virtual int32_t GetCollectionCaseCount() const = 0;
    // The case the formula is being evaluated for.
    virtual int32_t GetCurrentCase() const = 0;

    // The included cases, ascending: all N cases when the call has no filter.
    virtual int32_t GetIncludedCount() const = 0;
    // The k-th included case, k from 0 to GetIncludedCount() - 1.
    virtual int32_t GetIncludedCase(int32_t k) const = 0;
    virtual bool ContainsCase(int32_t caseIndex) const = 0;
    // The first and the last included case; 0 and N - 1 without a filter. With a filter
    // that includes nothing, 0 and -1.
    int32_t GetFirstCase() const;
    int32_t GetLastCase() const;

    // Argument arg (from 0) evaluated at the case into result (value and pointer word).
    virtual void EvaluateArgument(int32_t arg, int32_t caseIndex, vl_SStackElement& result) = 0;
    // Argument arg at the included cases k, k + 1, ... as doubles, at most `most` of them,
    // where the values there are plain numbers (reals without unit that are not NaN, without
    // categories), exactly those EvaluateArgument gives: answers how many were written from
    // k on, 0 where the values at k are not all plain or the source has no such read (here),
    // which leaves the kernel to EvaluateArgument.
    virtual int32_t ReadPlainArguments(int32_t arg, int32_t k, double* numbers, int32_t most);
    // The same values without a copy: points numbers at those ReadPlainArguments would
    // write, where the cases hold them as doubles already, valid until the next call on the
    // cases; 0 where they do not (here), which leaves the read to ReadPlainArguments.
    virtual int32_t ViewPlainArguments(int32_t arg, int32_t k, const double*& numbers, int32_t most);

    // The call's per-case results. A per-collection statistic stores nothing here.
    virtual void StoreCachedResult(int32_t caseIndex, const vl_SStackElement& result) = 0;
    // The stored result of the case; false when it has none.
    virtual bool LookUpCachedResult(int32_t caseIndex, vl_SStackElement& result) const = 0;
    // How many results are held.
    virtual int32_t CachedResultCount() const = 0;
    // Stores the element as the case's result and, when the case is the current case,
    // copies it into answer.
    void StoreCaseResult(int32_t caseIndex, const vl_SStackElement& element, vl_SStackElement& answer);
};
