#include "vl_CKernelFunction.h"

#include "vl_CContinuousDistribution.h"
#include "vl_CNamespace.h"
#include "vl_UArithmeticFunctions.h"
#include "vl_CRandomGenerator.h"

#include "vl_CEvaluationStack.h"
#include "vl_FormulaResults.h"
#include "vl_SCompiledCode.h"
#include "vl_UFormulaMachine.h"
#include "vl_UNumberBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

vl_SStackElement vl_CKernelFunction::EvaluateArgs(vl_SStackElement* arguments, int32_t count)
{
    return mKernel(arguments, count);
}

bool vl_CKernelFunction::EvaluatePlainNumbers(const double* const* arguments, int32_t argumentCount,
                                              double* results, int32_t count) const
{
    if (argumentCount != 1)
        return false;
    const double* x = arguments[0];
    // What the operator kernels give for a plain number.
    if (mKernel == &vl_UArithmeticFunctions::Abs) {
        for (int32_t k = 0; k < count; ++k)
            results[k] = std::fabs(x[k]);
        return true;
    }
    if (mKernel == &vl_UArithmeticFunctions::Sqrt) {
        // False for the domain error of a negative number, found in the loop of the roots.
        return vl_UNumberBlocks::SquareRootsOfNonNegatives(x, results, count);
    }
    return false;
}

bool vl_CDistributionFunction::EvaluatePlainNumbers(const double* const* arguments, int32_t argumentCount,
                                                    double* results, int32_t count) const
{
    if (mFamily != vl_UDistributionFunctions::kNormal || mOperation != vl_UDistributionFunctions::kCumulative
        || argumentCount != 1)
        return false;
    if (count > 0)
        vl_CNormalDistribution(0, 1).Cumulatives(arguments[0], results, static_cast<size_t>(count));
    return true;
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
    return ComputeOver(cases);
}

vl_SStackElement vl_CStatisticsFunction::ComputeOver(vl_MAggregateCases& cases) const
{
    // Scramble and bootstrap draw their indices from the program's one generator, so a
    // seeded run scrambles the same way every time.
    static const vl_UTransformStats::FDrawIndex draw = [](int32_t n) {
        return vl_CRandomGenerator::Get().NextIndex(n);
    };
    return mKernel(cases, draw);
}

// --- vl_CAggregateCases

// The values of a run as cells, or as doubles when the run gave plain numbers only.
struct vl_CAggregateCases::SArgumentBlock final : vl_MBlockResults {
    void TakeResults(vl_SStackElement* taken, int32_t n) override
    {
        if (values.size() < static_cast<size_t>(n))
            values.resize(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k)
            vl_TransferElement(values[static_cast<size_t>(k)], taken[k]);
        count = n;
        plain = false;
    }
    bool TakeNumbers(const double* taken, int32_t n) override
    {
        if (numbers.size() < static_cast<size_t>(n))
            numbers.resize(static_cast<size_t>(n));
        std::copy_n(taken, n, numbers.begin());
        held = numbers.data();
        count = n;
        plain = true;
        return true;
    }
    // A column's doubles outlive the block: the cases' values do not change while an
    // aggregate reads them.
    bool TakeNumbersInPlace(const double* taken, int32_t n) override
    {
        held = taken;
        count = n;
        plain = true;
        return true;
    }

    std::unique_ptr<vl_SBlockProgram> program;
    bool usable = true;
    bool plain = false;
    int32_t first = 0;
    int32_t count = 0;
    // Grown to the longest run taken: most collections an aggregate reads are shorter than
    // a block.
    std::vector<vl_SStackElement> values;
    std::vector<double> numbers;
    // The doubles of a plain run: numbers, or a column's own.
    const double* held = nullptr;
};

vl_CAggregateCases::vl_CAggregateCases(const vl_CAggregateContext& context) : mContext(context) {}

vl_CAggregateCases::~vl_CAggregateCases() = default;

vl_CAggregateCases::SArgumentBlock* vl_CAggregateCases::BlockHolding(int32_t arg, int32_t caseIndex)
{
    if (arg < 0 || arg >= GetArgCount() || mContext.HasCaseList())
        return nullptr;
    if (mBlocks.size() <= static_cast<size_t>(arg))
        mBlocks.resize(static_cast<size_t>(arg) + 1);
    std::unique_ptr<SArgumentBlock>& block = mBlocks[static_cast<size_t>(arg)];
    if (!block)
        block = std::make_unique<SArgumentBlock>();
    if (!block->usable)
        return nullptr;
    const int32_t offset = caseIndex - block->first;
    if (offset >= 0 && offset < block->count)
        return block.get();
    // Only a read that continues the last block (or starts at case 0) starts a new one:
    // reads in any other order would waste the rest of each block.
    return offset == block->count && FillBlock(arg, *block, caseIndex) ? block.get() : nullptr;
}

void vl_CAggregateCases::EvaluateArgument(int32_t arg, int32_t caseIndex, vl_SStackElement& result)
{
    if (const SArgumentBlock* block = BlockHolding(arg, caseIndex)) {
        const auto offset = static_cast<size_t>(caseIndex - block->first);
        if (block->plain)
            InitResultNumber(result, block->held[offset]);
        else
            result = block->values[offset];
        return;
    }
    mContext.EvaluateArgument(arg, caseIndex, result);
}

int32_t vl_CAggregateCases::ReadPlainArguments(int32_t arg, int32_t k, double* numbers, int32_t most)
{
    const double* held = nullptr;
    const int32_t n = ViewPlainArguments(arg, k, held, most);
    std::copy_n(held, n, numbers);
    return n;
}

int32_t vl_CAggregateCases::ViewPlainArguments(int32_t arg, int32_t k, const double*& numbers, int32_t most)
{
    // Without a filter the k-th included case is case k.
    const SArgumentBlock* block = most > 0 && k >= 0 && k < GetIncludedCount() ? BlockHolding(arg, k) : nullptr;
    if (block == nullptr || !block->plain)
        return 0;
    const int32_t offset = k - block->first;
    numbers = block->held + offset;
    return std::min(most, block->count - offset);
}

bool vl_CAggregateCases::FillBlock(int32_t arg, SArgumentBlock& block, int32_t caseIndex)
{
    const vl_SAggregateEvalContext& call = mContext.GetEvalContext();
    const vl_SCompiledCode* program = call.mArgumentPrograms[static_cast<size_t>(arg)];
    const int32_t cases = GetCollectionCaseCount();
    if (call.mNamespace == nullptr || program == nullptr || caseIndex < 0 || caseIndex >= cases) {
        block.usable = false;
        return false;
    }
    if (!block.program)
        block.program = vl_UFormulaMachine::MakeBlockProgram(*program);
    // An argument that is a column's name is taken whole where the column keeps its
    // doubles: one run of all the cases for the aggregate, no block at a time.
    if (block.program) {
        if (const double* view = vl_UFormulaMachine::ViewLoneName(*block.program, *call.mNamespace, caseIndex,
                                                                  cases - caseIndex)) {
            block.TakeNumbersInPlace(view, cases - caseIndex);
            block.first = caseIndex;
            return true;
        }
    }
    const int32_t count = std::min(cases - caseIndex, vl_UFormulaMachine::kMaxBlockCases);
    if (!block.program
        || !vl_UFormulaMachine::ExecuteBlock(*block.program, *program, *call.mNamespace, caseIndex, count, block)) {
        block.usable = false;
        return false;
    }
    block.first = caseIndex;
    return true;
}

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
