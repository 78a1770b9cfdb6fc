/*
 * Feeds a statistics kernel the values of a collection's cases and remembers its answers.
 * EvaluateForCase looks in the cache first; on a miss it makes the case current and runs the
 * kernel, which reads values back through EvaluateArgument or, in blocks, ReadPlainArguments. The
 * answer is then stored for the next call. Columns, filter and cache share one SImpl, and adding
 * an argument or changing the filter leaves cached answers in place, so ClearCachedResults has to
 * come before evaluating over changed inputs.
 */
#include "vl_CCaseValueTable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

struct vl_CCaseValueTable::SImpl {
    // One value argument: AddColumn fills values and AddEvaluator fills evaluator. A set evaluator
    // takes precedence when the argument is read.
    struct SArgument {
        std::vector<vl_SStackElement> values;
        FEvaluator evaluator;
    };

    int32_t caseCount = 0;
    int32_t currentCase = 0;
    std::vector<SArgument> arguments;
    bool filtered = false;
    // mask answers whether a case is included, and included lists the same cases in increasing
    // order for access by position: true, false, true, true gives 0, 2, 3. SetFilter writes both
    // together.
    std::vector<bool> mask;
    std::vector<int32_t> included;
    std::vector<vl_SStackElement> cache;
    std::vector<bool> cached;
    // The number of true entries in cached, kept in step by StoreCachedResult and
    // ClearCachedResults so that no scan is needed.
    int32_t cachedCount = 0;
    // A per-collection answer has its own slot and does not count in CachedResultCount.
    bool collectionResultHeld = false;
    vl_SStackElement collectionResult;
    int32_t plainRunLength = 0;
    int32_t kernelRuns = 0;
    int64_t argumentEvaluations = 0;

    void CheckLength(size_t length, const char* what) const
    {
        if (length != static_cast<size_t>(caseCount))
            throw std::invalid_argument(std::string(what) + " has " + std::to_string(length) + " entries for " +
                                        std::to_string(caseCount) + " cases");
    }
    bool InRange(int32_t caseIndex) const { return caseIndex >= 0 && caseIndex < caseCount; }
};

vl_CCaseValueTable::vl_CCaseValueTable(int32_t caseCount) : mImpl(std::make_unique<SImpl>())
{
    mImpl->caseCount = caseCount < 0 ? 0 : caseCount;
    mImpl->cache.resize(static_cast<size_t>(mImpl->caseCount));
    mImpl->cached.assign(static_cast<size_t>(mImpl->caseCount), false);
}

vl_CCaseValueTable::~vl_CCaseValueTable() = default;

void vl_CCaseValueTable::AddColumn(std::vector<vl_SStackElement> values)
{
    // Checked before anything is appended, so a column of the wrong length throws and leaves the
    // table as it was.
    mImpl->CheckLength(values.size(), "a column");
    mImpl->arguments.push_back({std::move(values), {}});
}

void vl_CCaseValueTable::AddColumn(const std::vector<vl_CDataElement>& values)
{
    std::vector<vl_SStackElement> elements(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        elements[i].mValue = values[i];
    AddColumn(std::move(elements));
}

void vl_CCaseValueTable::AddEvaluator(FEvaluator evaluator)
{
    mImpl->arguments.push_back({{}, std::move(evaluator)});
}

void vl_CCaseValueTable::SetFilter(const std::vector<bool>& included)
{
    mImpl->CheckLength(included.size(), "the filter");
    mImpl->filtered = true;
    mImpl->mask = included;
    // A second filter replaces the first; without clearing, its cases would be added to the old
    // list.
    mImpl->included.clear();
    for (int32_t i = 0; i < mImpl->caseCount; ++i)
        if (included[static_cast<size_t>(i)])
            mImpl->included.push_back(i);
}

vl_SStackElement vl_CCaseValueTable::EvaluateForCase(const FKernel& kernel, int32_t caseIndex, bool perCollection)
{
    // The one held answer is returned whatever the case index or kernel. The per-case cache
    // likewise does not tell kernels apart, so results must be cleared before switching to another
    // kernel.
    if (perCollection && mImpl->collectionResultHeld)
        return mImpl->collectionResult;
    vl_SStackElement result;
    if (!perCollection && LookUpCachedResult(caseIndex, result))
        return result;
    // An evaluator may call back into this method for another case; restoring the index lets the
    // outer kernel go on with its own case.
    const int32_t saved = mImpl->currentCase;
    mImpl->currentCase = caseIndex;
    ++mImpl->kernelRuns;
    result = kernel(*this);
    mImpl->currentCase = saved;
    if (perCollection) {
        mImpl->collectionResult = result;
        mImpl->collectionResultHeld = true;
    } else {
        // Ignored for a case index out of range, so such a call runs the kernel each time.
        StoreCachedResult(caseIndex, result);
    }
    return result;
}

std::vector<vl_SStackElement> vl_CCaseValueTable::EvaluateAllCases(const FKernel& kernel, bool perCollection)
{
    std::vector<vl_SStackElement> results(static_cast<size_t>(mImpl->caseCount));
    // A kernel may store answers for further cases during its run; the loop then finds them in the
    // cache and does not run the kernel again for them.
    for (int32_t i = 0; i < mImpl->caseCount; ++i)
        results[static_cast<size_t>(i)] = EvaluateForCase(kernel, i, perCollection);
    return results;
}

void vl_CCaseValueTable::ClearCachedResults()
{
    // The entries are reset in place, keeping one per case. The run and evaluation counters go on
    // counting across passes.
    for (vl_SStackElement& element : mImpl->cache)
        element = vl_SStackElement();
    mImpl->cached.assign(mImpl->cached.size(), false);
    mImpl->cachedCount = 0;
    mImpl->collectionResult = vl_SStackElement();
    mImpl->collectionResultHeld = false;
}

int32_t vl_CCaseValueTable::GetKernelRunCount() const
{
    return mImpl->kernelRuns;
}

int64_t vl_CCaseValueTable::GetArgumentEvaluationCount() const
{
    return mImpl->argumentEvaluations;
}

void vl_CCaseValueTable::SetCurrentCase(int32_t caseIndex)
{
    mImpl->currentCase = caseIndex;
}

int32_t vl_CCaseValueTable::GetArgCount() const
{
    return static_cast<int32_t>(mImpl->arguments.size());
}

int32_t vl_CCaseValueTable::GetCollectionCaseCount() const
{
    return mImpl->caseCount;
}

int32_t vl_CCaseValueTable::GetCurrentCase() const
{
    return mImpl->currentCase;
}

int32_t vl_CCaseValueTable::GetIncludedCount() const
{
    return mImpl->filtered ? static_cast<int32_t>(mImpl->included.size()) : mImpl->caseCount;
}

int32_t vl_CCaseValueTable::GetIncludedCase(int32_t k) const
{
    // With a filter k is not checked: it must lie from 0 to GetIncludedCount() - 1. Without one,
    // position and case index are the same.
    return mImpl->filtered ? mImpl->included[static_cast<size_t>(k)] : k;
}

bool vl_CCaseValueTable::ContainsCase(int32_t caseIndex) const
{
    if (!mImpl->InRange(caseIndex))
        return false;
    return !mImpl->filtered || mImpl->mask[static_cast<size_t>(caseIndex)];
}

void vl_CCaseValueTable::EvaluateArgument(int32_t arg, int32_t caseIndex, vl_SStackElement& result)
{
    // Counts calls, including those with an argument or case out of range, which answer a default
    // element.
    ++mImpl->argumentEvaluations;
    if (arg < 0 || arg >= GetArgCount() || !mImpl->InRange(caseIndex)) {
        result = vl_SStackElement();
        return;
    }
    // Refers into the arguments vector, so an evaluator must not add arguments to the table while
    // it runs: the vector could move its elements.
    const SImpl::SArgument& argument = mImpl->arguments[static_cast<size_t>(arg)];
    if (argument.evaluator)
        argument.evaluator(caseIndex, result);
    else
        result = argument.values[static_cast<size_t>(caseIndex)];
}

void vl_CCaseValueTable::SetPlainRunLength(int32_t length) { mImpl->plainRunLength = length < 0 ? 0 : length; }

int32_t vl_CCaseValueTable::ReadPlainArguments(int32_t arg, int32_t k, double* numbers, int32_t most)
{
    const int32_t length = mImpl->plainRunLength;
    const int32_t included = GetIncludedCount();
    // The test for length 0 must come before the remainder by length below.
    if (length == 0 || arg < 0 || arg >= GetArgCount() || k < 0 || k >= included || most <= 0)
        return 0;
    const SImpl::SArgument& argument = mImpl->arguments[static_cast<size_t>(arg)];
    if (argument.evaluator)
        return 0;
    // Reads to the end of the current run at most. With runs of 8, k = 5, 20 included cases and
    // most = 10, this is min(10, 3, 15) = 3.
    const int32_t n = std::min({most, length - k % length, included - k});
    for (int32_t j = 0; j < n; ++j) {
        const vl_SStackElement& element = argument.values[static_cast<size_t>(GetIncludedCase(k + j))];
        const vl_CDataElement& cell = element.mValue;
        // One value with categories, a unit, another type or NaN refuses the whole block. Some of
        // numbers may be written by then, so on 0 the caller must disregard them and use
        // EvaluateArgument.
        if (element.mCategories != nullptr || cell.GetTypeWord() != vl_CDataElement::kReal || cell.GetUnitField() != 0
            || std::isnan(cell.GetReal()))
            return 0;
        numbers[j] = cell.GetReal();
    }
    // A block counts as much as reading its values one by one; a refused block counts nothing.
    mImpl->argumentEvaluations += n;
    return n;
}

void vl_CCaseValueTable::StoreCachedResult(int32_t caseIndex, const vl_SStackElement& result)
{
    if (!mImpl->InRange(caseIndex))
        return;
    const auto index = static_cast<size_t>(caseIndex);
    mImpl->cache[index] = result;
    // Storing again for the same case replaces the answer without counting it twice.
    if (!mImpl->cached[index]) {
        mImpl->cached[index] = true;
        ++mImpl->cachedCount;
    }
}

bool vl_CCaseValueTable::LookUpCachedResult(int32_t caseIndex, vl_SStackElement& result) const
{
    if (!mImpl->InRange(caseIndex) || !mImpl->cached[static_cast<size_t>(caseIndex)])
        return false;
    result = mImpl->cache[static_cast<size_t>(caseIndex)];
    return true;
}

int32_t vl_CCaseValueTable::CachedResultCount() const
{
    return mImpl->cachedCount;
}
