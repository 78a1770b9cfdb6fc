// vl_CCaseValueTable: aggregate cases over plain columns of values, with an optional filter
// mask and a per-case result cache, and the call path that answers a case from the cache.
#pragma once

#include "vl_MAggregateCases.h"

#include <functional>
#include <memory>
#include <vector>

// The cases of a collection as columns: one column of values (or one evaluator) per value
// argument, all of the same length N, and optionally a filter mask of N entries (true: the
// case is included). The table owns its columns and its result cache; evaluators may call
// back into the table (a formula that refers to its own results). Main thread only.
class vl_CCaseValueTable : public vl_MAggregateCases {
public:
    // A kernel of vl_UUnivariateStats, vl_UBivariateStats or vl_UTransformStats.
    using FKernel = std::function<vl_SStackElement(vl_MAggregateCases&)>;
    // Writes the value of an argument at a case.
    using FEvaluator = std::function<void(int32_t caseIndex, vl_SStackElement& result)>;

    // N cases, no argument yet, no filter.
    explicit vl_CCaseValueTable(int32_t caseCount);
    ~vl_CCaseValueTable() override;
    vl_CCaseValueTable(const vl_CCaseValueTable&) = delete;
    vl_CCaseValueTable& operator=(const vl_CCaseValueTable&) = delete;

    // Appends a value argument. A column must hold exactly N values; throws
    // std::invalid_argument otherwise.
    void AddColumn(std::vector<vl_SStackElement> values);
    void AddColumn(const std::vector<vl_CDataElement>& values);
    void AddEvaluator(FEvaluator evaluator);
    // Includes exactly the cases whose entry is true (N entries, else std::invalid_argument).
    void SetFilter(const std::vector<bool>& included);

    // The call path of a per-case function: the cached result of the case when there is
    // one; otherwise the kernel runs with the case as the current case and its answer is
    // stored as the case's result. A per-collection statistic keeps one result for all
    // cases. The current case is restored afterwards, so evaluators may nest calls.
    vl_SStackElement EvaluateForCase(const FKernel& kernel, int32_t caseIndex, bool perCollection = false);
    // EvaluateForCase for every case in increasing order: the column a formula fills.
    std::vector<vl_SStackElement> EvaluateAllCases(const FKernel& kernel, bool perCollection = false);
    // Drops every cached result: the start of a new evaluation pass.
    void ClearCachedResults();
    // How often a kernel ran since the table was made.
    int32_t GetKernelRunCount() const;
    // How often an argument was evaluated since the table was made.
    int64_t GetArgumentEvaluationCount() const;

    void SetCurrentCase(int32_t caseIndex);
    // Serves ReadPlainArguments from the columns (not the evaluators) in runs of the given
    // length, counted over the included cases from the first: a run whose values from k to
    // its end are all plain numbers without categories is handed over from k. 0 (the
    // start) serves none, so that every value goes through EvaluateArgument.
    void SetPlainRunLength(int32_t length);

    int32_t GetArgCount() const override;
    int32_t GetCollectionCaseCount() const override;
    int32_t GetCurrentCase() const override;
    int32_t GetIncludedCount() const override;
    int32_t GetIncludedCase(int32_t k) const override;
    bool ContainsCase(int32_t caseIndex) const override;
    void EvaluateArgument(int32_t arg, int32_t caseIndex, vl_SStackElement& result) override;
    int32_t ReadPlainArguments(int32_t arg, int32_t k, double* numbers, int32_t most) override;
    void StoreCachedResult(int32_t caseIndex, const vl_SStackElement& result) override;
    bool LookUpCachedResult(int32_t caseIndex, vl_SStackElement& result) const override;
    int32_t CachedResultCount() const override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
