#include "vl_UUnivariateStats.h"

#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_MAggregateCases.h"
#include "vl_SUnivariateStats.h"
#include "vl_UFormulaOperators.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vl_UUnivariateStats {

namespace {

vl_SStackElement NumberResult(double x)
{
    vl_SStackElement result;
    InitResultNumber(result, x);
    return result;
}

// Too few value arguments: only a call that bypassed the argument-count check gets here.
bool HasArguments(const vl_MAggregateCases& cases, int32_t needed, vl_SStackElement& result)
{
    if (cases.GetArgCount() >= needed)
        return true;
    InitResultNumber(result, kNaN5);
    return false;
}

// Calls visit(value) with argument arg at every included case in increasing order, while
// visit answers true.
template <typename FVisit>
void ForEachValue(vl_MAggregateCases& cases, int32_t arg, FVisit visit)
{
    vl_SStackElement value;
    const int32_t count = cases.GetIncludedCount();
    for (int32_t k = 0; k < count; ++k) {
        cases.EvaluateArgument(arg, cases.GetIncludedCase(k), value);
        if (!visit(value))
            return;
    }
}

// ForEachValue, except that while canTakeRun() allows it, runs of plain numbers the cases
// can hand over as doubles (vl_MAggregateCases::ViewPlainArguments where they hold them,
// else ReadPlainArguments) go to takeRun(numbers, n) instead of visit, one call per run:
// takeRun must do with them what visit does with each of them in turn.
template <typename FCanTakeRun, typename FTakeRun, typename FVisit>
void ForEachValueInRuns(vl_MAggregateCases& cases, int32_t arg, FCanTakeRun canTakeRun, FTakeRun takeRun,
                        FVisit visit)
{
    constexpr int32_t kRun = 256;
    double run[kRun];
    vl_SStackElement value;
    const int32_t count = cases.GetIncludedCount();
    for (int32_t k = 0; k < count;) {
        if (canTakeRun()) {
            const double* held = nullptr;
            if (const int32_t n = cases.ViewPlainArguments(arg, k, held, count - k); n > 0) {
                takeRun(held, n);
                k += n;
                continue;
            }
            if (const int32_t n = cases.ReadPlainArguments(arg, k, run, std::min(kRun, count - k)); n > 0) {
                takeRun(static_cast<const double*>(run), n);
                k += n;
                continue;
            }
        }
        cases.EvaluateArgument(arg, cases.GetIncludedCase(k), value);
        if (!visit(value))
            return;
        ++k;
    }
}

// The buffered family: collect, then a number from the values, then its unit.
enum class EUnitRule { kSame, kSquared };

template <typename FCompute>
vl_SStackElement ComputeBuffered(vl_MAggregateCases& cases, int32_t arg, EUnitRule rule, FCompute compute)
{
    vl_SStackElement result;
    if (!HasArguments(cases, arg + 1, result))
        return result;
    std::vector<double> values;
    uint16_t unit = 0;
    if (!CollectValues(cases, arg, values, unit, result))
        return result;
    if (values.empty()) {
        InitResultNumber(result, kMissingReal);
        return result;
    }
    const double x = compute(values);
    if (rule == EUnitRule::kSquared)
        InitResultNumberWithCompoundUnit(result, x, unit, 1, unit, 1);
    else
        SetResultNumberWithUnit(result, x, unit);
    return result;
}

vl_SUnivariateStats StatsOf(const std::vector<double>& values)
{
    vl_SUnivariateStats stats;
    ComputeStatsOfValues(values, stats);
    return stats;
}

vl_SStackElement OrderStatisticOf(vl_MAggregateCases& cases, double fraction)
{
    return ComputeBuffered(cases, 0, EUnitRule::kSame,
                           [fraction](std::vector<double>& values) { return OrderStatistic(values, fraction); });
}

// The running sum or product: the first non-empty value as it is, then the operator.
template <typename FOperator>
vl_SStackElement Fold(vl_MAggregateCases& cases, double start, FOperator combine)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    InitResultNumber(result, start);
    bool taken = false;
    ForEachValue(cases, 0, [&](vl_SStackElement& value) {
        if (value.mValue.IsEmpty())
            return true;
        // The earlier values stand on the left: result op value.
        if (taken)
            combine(value, result);
        result = value;
        taken = true;
        return true;
    });
    return result;
}

// Keeps the number that wins the language's comparison (Greater: value > kept). Runs of
// plain numbers go straight to doubles while the kept value is a plain number too (or none
// is kept yet): between two numbers without unit the comparison is the strict one of
// doubles, so an equal number (+0 after -0) leaves the earlier one, as case by case.
template <typename FCompare>
vl_SStackElement Extreme(vl_MAggregateCases& cases, FCompare compare, bool greatest)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    InitResultNumber(result, kMissingReal);
    bool taken = false;
    double kept = 0;
    const auto canTakeRun = [&] { return !taken || vl_UFormulaOperators::IsPlainNumber(result.mValue, kept); };
    const auto takeRun = [&](const double* numbers, int32_t n) {
        double best = taken ? kept : numbers[0];
        if (greatest) {
            for (int32_t k = 0; k < n; ++k)
                best = numbers[k] > best ? numbers[k] : best;
        } else {
            for (int32_t k = 0; k < n; ++k)
                best = numbers[k] < best ? numbers[k] : best;
        }
        InitResultNumber(result, best);
        taken = true;
    };
    vl_SStackElement test;
    ForEachValueInRuns(cases, 0, canTakeRun, takeRun, [&](const vl_SStackElement& value) {
        if (!value.mValue.IsNumeric() || std::isnan(value.mValue.GetReal()))
            return true;
        if (taken) {
            test = result;
            compare(test, value);
            if (!test.mValue.IsBoolean() || !test.mValue.GetBoolean())
                return true;
        }
        result = value;
        taken = true;
        return true;
    });
    return result;
}

// The value of one included case, or the missing number when none is included.
vl_SStackElement ValueAtCase(vl_MAggregateCases& cases, bool last)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    if (cases.GetIncludedCount() == 0) {
        InitResultNumber(result, kMissingReal);
        return result;
    }
    cases.EvaluateArgument(0, last ? cases.GetLastCase() : cases.GetFirstCase(), result);
    return result;
}

} // namespace

bool CollectValues(vl_MAggregateCases& cases, int32_t arg, std::vector<double>& values, uint16_t& unit,
                   vl_SStackElement& result)
{
    values.reserve(values.size() + static_cast<size_t>(cases.GetIncludedCount()));
    unit = 0;
    bool complete = true;
    // Plain numbers are taken as they are while the values so far have no unit: the first
    // value gives its unit (none), and a number without unit in no unit is itself.
    const auto canTakeRun = [&] { return unit == 0; };
    const auto takeRun = [&](const double* numbers, int32_t n) { values.insert(values.end(), numbers, numbers + n); };
    ForEachValueInRuns(cases, arg, canTakeRun, takeRun, [&](const vl_SStackElement& value) {
        const vl_CDataElement& cell = value.mValue;
        if (cell.IsEmpty())
            return true;
        if (!cell.IsNumeric()) {
            InitResultNumber(result, kNaN4);
            return complete = false;
        }
        double x = cell.GetReal();
        if (std::isnan(x)) {
            result = value;
            return complete = false;
        }
        if (values.empty()) {
            unit = cell.GetUnit();
        } else if (!GetNumberInUnit(cell, unit, x)) {
            InitResultNumber(result, kNaN10);
            return complete = false;
        }
        values.push_back(x);
        return true;
    });
    return complete;
}

namespace {

// The k-th smallest value (0-based) and, when second is set, the (k+1)-th, in place:
// selection instead of a full sort puts the k-th smallest at k with every smaller value
// before it, so the (k+1)-th smallest is the least of what follows.
void SelectInPlace(std::span<double> values, size_t k, bool second, double& a, double& b)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    a = values[k];
    if (second)
        b = *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(k) + 1, values.end());
}

// SelectInPlace for many values, with the same results, without reordering them: the
// values at an even stride, a small sample, bound the k-th smallest from below and above
// (a margin of sample ranks either side of where it falls in the sample); one pass counts
// the values under the lower bound and copies those between the bounds, which hold the
// k-th smallest (and the (k+1)-th, when second is set) unless the sample missed, and only
// those few are selected from. The copy is written for every value and kept for those
// between the bounds, without a branch; of its store only the pages written are touched.
// A NaN, a sample that missed, and a zero result (the comparison holds -0 and +0 equal, so
// the zero a selection over all the values puts at the place is the one to give) are left
// to the selection over all the values. False when it left them so.
bool SelectBySample(std::span<const double> values, size_t k, bool second, double& a, double& b)
{
    constexpr size_t kSample = 8192;
    constexpr size_t kMargin = 192;
    const size_t n = values.size();
    const size_t step = n / kSample;
    std::vector<double> sample(kSample);
    for (size_t j = 0; j < kSample; ++j) {
        sample[j] = values[j * step + step / 2];
        if (sample[j] != sample[j])
            return false;
    }
    const size_t rank = k * kSample / n;
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    if (rank >= kMargin) {
        std::nth_element(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(rank - kMargin), sample.end());
        low = sample[rank - kMargin];
    }
    if (rank + kMargin < kSample) {
        std::nth_element(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(rank + kMargin), sample.end());
        high = sample[rank + kMargin];
    }
    std::unique_ptr<double[]> between(new double[n]);
    size_t below = 0;
    size_t above = 0;
    size_t kept = 0;
    for (const double x : values) {
        between[kept] = x;
        below += x < low;
        above += x > high;
        kept += (x >= low) & (x <= high);
    }
    // A NaN is neither under, between nor over the bounds.
    if (below + kept + above != n || k < below || k - below >= kept || (second && k + 1 - below >= kept))
        return false;
    SelectInPlace(std::span<double>(between.get(), kept), k - below, second, a, b);
    return a != 0 && !(second && b == 0);
}

} // namespace

double OrderStatistic(std::span<double> values, double fraction)
{
    const double position = vl_SPercentilePosition(static_cast<int32_t>(values.size())).GetPosition(fraction);
    const double whole = std::floor(position);
    const auto k = static_cast<size_t>(whole) - 1; // 0-based index of the k-th smallest
    const bool second = position - whole >= 0.5;
    double a = 0;
    double b = 0;
    // The sample pays off only over many values.
    constexpr size_t kManyValues = size_t{1} << 17;
    if (values.size() < kManyValues || !SelectBySample(values, k, second, a, b))
        SelectInPlace(values, k, second, a, b);
    return second ? (a + b) * 0.5 : a;
}

vl_SStackElement Mean(vl_MAggregateCases& cases)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    const uint16_t dateUnit = vl_CUnitRegistry::Instance().GetDateTimeUnitID();
    InitResultNumber(result, 0.0);
    bool dateMode = false;
    int32_t valueCount = 0;
    // A run of plain numbers continues a plain sum, added in order as the visit below does.
    double sum = 0;
    const auto canTakeRun = [&] {
        return valueCount > 0 && !dateMode && vl_UFormulaOperators::IsPlainNumber(result.mValue, sum);
    };
    const auto takeRun = [&](const double* numbers, int32_t n) {
        sum = vl_UFormulaOperators::AddPlainNumberRun(sum, numbers, n);
        InitResultNumber(result, sum);
        valueCount += n;
    };
    ForEachValueInRuns(cases, 0, canTakeRun, takeRun, [&](vl_SStackElement& value) {
        // Plain numbers added to a plain sum: what Add gives them, without the copies.
        if (double sum = 0, x = 0; valueCount > 0 && !dateMode && vl_UFormulaOperators::IsPlainNumber(result.mValue, sum)
                                   && vl_UFormulaOperators::IsPlainNumber(value.mValue, x)) [[likely]] {
            InitResultNumber(result, vl_UFormulaOperators::AddPlainNumbers(sum, x));
            ++valueCount;
            return true;
        }
        if (value.mValue.IsEmpty())
            return true;
        const bool isDate = dateUnit != 0 && value.mValue.GetUnit() == dateUnit;
        if (valueCount > 0 && isDate != dateMode)
            InitResultNumber(result, kNaN4);
        else if (valueCount == 0 && isDate)
            dateMode = true;
        if (dateMode) {
            // Dates are averaged as plain day numbers and get their unit back at the end.
            double x = 0;
            GetNumberOrMissing(value.mValue, x);
            InitResultNumber(value, x);
        }
        if (valueCount++ > 0)
            vl_UFormulaOperators::Add(value, result);
        result = value;
        return true;
    });
    if (valueCount == 0) {
        InitResultNumber(result, kMissingReal);
        return result;
    }
    if (result.mValue.IsNumeric() && !std::isnan(result.mValue.GetReal()))
        SetResultNumber(result, result.mValue.GetReal() / static_cast<double>(valueCount));
    if (dateMode && result.mValue.IsNumeric())
        SetResultNumberWithUnit(result, result.mValue.GetReal(), dateUnit);
    return result;
}

void MeansOfInterleavedRuns(const double* numbers, int32_t length, int32_t runs, int32_t stride,
                            vl_SStackElement* means)
{
    // Sixteen runs at a time: enough chains to keep the adders busy, few enough to stay in
    // registers; the runs past the last sixteen one at a time.
    constexpr int32_t kChains = 16;
    const auto column = [&](int32_t k, int32_t j) { return numbers[static_cast<ptrdiff_t>(j) * stride + k]; };
    const auto record = [&](int32_t j, double sum) {
        // As Mean leaves it: the sum of the values, then its quotient by their count.
        InitResultNumber(means[j], sum);
        SetResultNumber(means[j], sum / static_cast<double>(length));
    };
    int32_t first = 0;
    for (; first + kChains <= runs; first += kChains) {
        double sums[kChains];
        for (int32_t j = 0; j < kChains; ++j)
            sums[j] = column(0, first + j);
        for (int32_t k = 1; k < length; ++k) {
            for (int32_t j = 0; j < kChains; ++j)
                sums[j] += column(k, first + j);
        }
        for (int32_t j = 0; j < kChains; ++j)
            record(first + j, sums[j]);
    }
    for (; first < runs; ++first) {
        double sum = column(0, first);
        for (int32_t k = 1; k < length; ++k)
            sum += column(k, first);
        record(first, sum);
    }
}

vl_SStackElement Sum(vl_MAggregateCases& cases)
{
    return Fold(cases, 0.0, vl_UFormulaOperators::Add);
}

vl_SStackElement Product(vl_MAggregateCases& cases)
{
    return Fold(cases, 1.0, vl_UFormulaOperators::Multiply);
}

vl_SStackElement Max(vl_MAggregateCases& cases)
{
    return Extreme(cases, vl_UFormulaOperators::Greater, true);
}

vl_SStackElement Min(vl_MAggregateCases& cases)
{
    return Extreme(cases, vl_UFormulaOperators::Less, false);
}

vl_SStackElement Count(vl_MAggregateCases& cases)
{
    if (cases.GetArgCount() == 0)
        return NumberResult(cases.GetIncludedCount());
    double total = 0;
    ForEachValue(cases, 0, [&](const vl_SStackElement& value) {
        const vl_CDataElement& cell = value.mValue;
        if (cell.IsBoolean())
            total += cell.GetBoolean() ? 1 : 0;
        else if (!IsMissingValue(cell))
            total += 1;
        return true;
    });
    return NumberResult(total);
}

vl_SStackElement Proportion(vl_MAggregateCases& cases)
{
    vl_SStackElement result = Count(cases);
    const double counted = result.mValue.GetReal();
    if (!std::isnan(counted))
        InitResultNumber(result, counted / static_cast<double>(cases.GetIncludedCount()));
    return result;
}

vl_SStackElement First(vl_MAggregateCases& cases)
{
    return ValueAtCase(cases, false);
}

vl_SStackElement Last(vl_MAggregateCases& cases)
{
    return ValueAtCase(cases, true);
}

vl_SStackElement UniqueValues(vl_MAggregateCases& cases)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 1, result))
        return result;
    std::set<double> numbers;
    std::set<bool> booleans;
    // std::string orders byte by byte, a shorter text first on a common prefix.
    std::set<std::string> texts;
    ForEachValue(cases, 0, [&](const vl_SStackElement& value) {
        const vl_CDataElement& cell = value.mValue;
        if (IsMissingValue(cell))
            return true;
        if (cell.IsNumeric())
            numbers.insert(cell.GetReal());
        else if (cell.IsBoolean())
            booleans.insert(cell.GetBoolean());
        else if (cell.IsString())
            texts.insert(cell.GetString());
        return true;
    });
    return NumberResult(static_cast<double>(numbers.size() + booleans.size() + texts.size()));
}

vl_SStackElement SampleVariance(vl_MAggregateCases& cases)
{
    return ComputeBuffered(cases, 0, EUnitRule::kSquared,
                           [](const std::vector<double>& values) { return StatsOf(values).GetSampleVariance(); });
}

vl_SStackElement PopulationVariance(vl_MAggregateCases& cases)
{
    return ComputeBuffered(cases, 0, EUnitRule::kSquared, [](const std::vector<double>& values) {
        return StatsOf(values).GetPopulationVariance();
    });
}

vl_SStackElement SampleStdDev(vl_MAggregateCases& cases)
{
    return ComputeBuffered(cases, 0, EUnitRule::kSame,
                           [](const std::vector<double>& values) { return StatsOf(values).GetSampleStdDev(); });
}

vl_SStackElement PopulationStdDev(vl_MAggregateCases& cases)
{
    return ComputeBuffered(cases, 0, EUnitRule::kSame,
                           [](const std::vector<double>& values) { return StatsOf(values).GetPopulationStdDev(); });
}

vl_SStackElement StdError(vl_MAggregateCases& cases)
{
    return ComputeBuffered(cases, 0, EUnitRule::kSame,
                           [](const std::vector<double>& values) { return StatsOf(values).GetStandardError(); });
}

vl_SStackElement Median(vl_MAggregateCases& cases)
{
    return OrderStatisticOf(cases, 0.5);
}

vl_SStackElement Q1(vl_MAggregateCases& cases)
{
    return OrderStatisticOf(cases, 0.25);
}

vl_SStackElement Q3(vl_MAggregateCases& cases)
{
    return OrderStatisticOf(cases, 0.75);
}

vl_SStackElement InterQuartileRange(vl_MAggregateCases& cases)
{
    return ComputeBuffered(cases, 0, EUnitRule::kSame, [](std::vector<double>& values) {
        if (values.size() == 1)
            return 0.0;
        const double q3 = OrderStatistic(values, 0.75);
        return q3 - OrderStatistic(values, 0.25);
    });
}

vl_SStackElement Percentile(vl_MAggregateCases& cases)
{
    vl_SStackElement result;
    if (!HasArguments(cases, 2, result))
        return result;
    if (cases.GetIncludedCount() == 0)
        return NumberResult(kMissingReal);
    vl_SStackElement percent;
    cases.EvaluateArgument(0, cases.GetFirstCase(), percent);
    double p = 0;
    if (!GetNumberOrMissing(percent.mValue, p) || std::isnan(p))
        return NumberResult(kMissingReal);
    if (p < 0 || p > 100)
        return NumberResult(kNaN7);
    const double fraction = p / 100;
    return ComputeBuffered(cases, 1, EUnitRule::kSame,
                           [fraction](std::vector<double>& values) { return OrderStatistic(values, fraction); });
}

} // namespace vl_UUnivariateStats
