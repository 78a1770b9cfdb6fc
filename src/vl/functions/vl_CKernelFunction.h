// vl_CKernelFunction: the formula function classes that hand a call to a kernel of the
// function library, and the creator that makes them from a catalogue row.
#pragma once

#include "vl_CAggregateFunction.h"
#include "vl_CFormulaFunction.h"
#include "vl_MAggregateCases.h"
#include "vl_UDistributionFunctions.h"
#include "vl_UStatisticsCatalogue.h"

#include <cstdint>
#include <memory>
#include <vector>

// A plain kernel: the evaluated arguments in order and their count.
using vl_FArgumentKernel = vl_SStackElement (*)(const vl_SStackElement* args, int32_t count);

// The catalogue row of a plain function: its kernel and argument bounds. Rows are static
// tables that outlive every function object made from them.
struct vl_SKernelRow {
    vl_FArgumentKernel kernel;
    int32_t minArgs;
    int32_t maxArgs;
};

// A plain function whose value is its kernel's answer on the call's arguments. Holds no
// state, so the shared prototype serves every call.
class vl_CKernelFunction : public vl_CFormulaFunction {
public:
    explicit vl_CKernelFunction(const vl_SKernelRow& row)
        : vl_CFormulaFunction(false, false, row.minArgs, row.maxArgs), mKernel(row.kernel)
    {
    }
    vl_SStackElement EvaluateArgs(vl_SStackElement* arguments, int32_t count) override;
    bool NeedsCallContext() const override { return false; }
    // abs and sqrt (of numbers not below 0) over plain numbers.
    bool EvaluatePlainNumbers(const double* const* arguments, int32_t argumentCount, double* results,
                              int32_t count) const override;

private:
    vl_FArgumentKernel mKernel;
};

// One of the 56 distribution functions (vl_UDistributionFunctions): family and operation
// come from its row of the distribution table.
class vl_CDistributionFunction : public vl_CFormulaFunction {
public:
    explicit vl_CDistributionFunction(const vl_UDistributionFunctions::SFunctionInfo& row)
        : vl_CFormulaFunction(false, false, row.mMinArgs, row.mMaxArgs), mFamily(row.mFamily),
          mOperation(row.mOperation)
    {
    }
    vl_SStackElement EvaluateArgs(vl_SStackElement* arguments, int32_t count) override;
    bool NeedsCallContext() const override { return false; }
    // The standard normal cumulative probability (normalCumulative with its one argument)
    // over plain numbers.
    bool EvaluatePlainNumbers(const double* const* arguments, int32_t argumentCount, double* results,
                              int32_t count) const override;

private:
    vl_UDistributionFunctions::EFamily mFamily;
    vl_UDistributionFunctions::EOperation mOperation;
};

// A statistic or transformation of the statistics catalogue: an aggregate that runs its
// kernel over the cases in force (the filter rule applied by the base) through
// vl_CAggregateCases. A per-case kernel stores every case's value in the call's slot of the
// namespace's aggregate cache, so one evaluation serves the whole column. Scramble and
// bootstrap draw from the shared vl_CRandomGenerator.
class vl_CStatisticsFunction : public vl_CAggregateFunction {
public:
    explicit vl_CStatisticsFunction(const vl_UStatisticsCatalogue::SEntry& row)
        : vl_CAggregateFunction(row.perCollection, row.minArgs, row.maxArgs), mKernel(row.kernel)
    {
    }
    vl_SStackElement ComputeOverCases(const vl_CAggregateContext& context) override;
    // The kernel over cases given another way (the draws of a sample, say): what
    // ComputeOverCases gives for a context whose cases and arguments these are.
    vl_SStackElement ComputeOver(vl_MAggregateCases& cases) const;
    // Whether this is "mean" (vl_UStatisticsCatalogue::IsMeanKernel).
    bool IsMean() const { return vl_UStatisticsCatalogue::IsMeanKernel(mKernel); }

private:
    vl_UStatisticsCatalogue::FKernel mKernel;
};

// The cases of one aggregate evaluation as the statistics kernels read them: the cases in
// force of the context, its value arguments, and the call's slot of the namespace's
// aggregate cache as the per-case result cache. Lives for one evaluation.
class vl_CAggregateCases : public vl_MAggregateCases {
public:
    explicit vl_CAggregateCases(const vl_CAggregateContext& context);
    ~vl_CAggregateCases() override;

    int32_t GetArgCount() const override { return mContext.GetArgCount(); }
    int32_t GetCollectionCaseCount() const override { return mContext.GetEvalContext().GetCaseCount(); }
    int32_t GetCurrentCase() const override { return mContext.GetEvalContext().mCaseIndex; }
    int32_t GetIncludedCount() const override;
    int32_t GetIncludedCase(int32_t k) const override;
    bool ContainsCase(int32_t caseIndex) const override { return mContext.ContainsCase(caseIndex); }
    // The context's EvaluateArgument. Without a filter, an argument read case after case
    // from case 0 on is evaluated for blocks of cases at once where its program allows.
    void EvaluateArgument(int32_t arg, int32_t caseIndex, vl_SStackElement& result) override;
    // From the argument's block when its run gave plain numbers only (no filter).
    int32_t ReadPlainArguments(int32_t arg, int32_t k, double* numbers, int32_t most) override;
    // The block's own doubles.
    int32_t ViewPlainArguments(int32_t arg, int32_t k, const double*& numbers, int32_t most) override;
    // Without a namespace nothing is stored, and nothing is found.
    void StoreCachedResult(int32_t caseIndex, const vl_SStackElement& result) override;
    bool LookUpCachedResult(int32_t caseIndex, vl_SStackElement& result) const override;
    int32_t CachedResultCount() const override;

private:
    // The last block of values evaluated for one argument.
    struct SArgumentBlock;
    // Evaluates the block of the argument that starts at the case; false when it has none
    // (no block form, no namespace, or a failed run), after which the argument goes case by
    // case.
    bool FillBlock(int32_t arg, SArgumentBlock& block, int32_t caseIndex);
    // The block of the argument that holds the case, evaluated now when the case continues
    // the last block; null when the argument goes case by case.
    SArgumentBlock* BlockHolding(int32_t arg, int32_t caseIndex);

    const vl_CAggregateContext& mContext;
    std::vector<std::unique_ptr<SArgumentBlock>> mBlocks;
};

// The creator of function class T built from a catalogue row of type TRow (a static table
// row that outlives the creator): each Create makes T(row); the prototype is one T(row)
// that the creator holds.
template <class T, class TRow>
class vl_CRowFunctionCreator : public vl_CFunctionCreator {
public:
    explicit vl_CRowFunctionCreator(const TRow& row) : mRow(row), mPrototype(row) {}
    std::unique_ptr<vl_CFormulaFunction> Create() const override { return std::make_unique<T>(mRow); }
    vl_CFormulaFunction& GetPrototype() const override { return mPrototype; }

private:
    const TRow& mRow;
    mutable T mPrototype;
};
