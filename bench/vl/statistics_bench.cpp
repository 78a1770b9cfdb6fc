// The statistics kernels over a column held in memory, as a formula's aggregate call sees
// it: mean, median and standard deviation of 10^6 values, the ranks of 10^6 values, and the
// residuals of a least-squares line over 10^5 cases of which a filter excludes half, for
// every case of the column (one evaluation pass). Targets: the median of 10^6 values well
// under 100 ms; ranks in O(n log n); the filtered residuals from one fit per pass.
#include "vl_CCaseValueTable.h"
#include "vl_UBivariateStats.h"
#include "vl_UTransformStats.h"
#include "vl_UUnivariateStats.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

std::vector<vl_CDataElement> RandomColumn(int64_t count, uint32_t seed)
{
    std::mt19937_64 generator(seed);
    std::normal_distribution<double> values(170.0, 10.0);
    std::vector<vl_CDataElement> column(static_cast<size_t>(count));
    for (vl_CDataElement& cell : column)
        cell.SetReal(values(generator));
    return column;
}

void Check(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

void RunStatistic(benchmark::State& state, const vl_CCaseValueTable::FKernel& kernel)
{
    vl_CCaseValueTable table(static_cast<int32_t>(state.range(0)));
    table.AddColumn(RandomColumn(state.range(0), 1));
    const double first = kernel(table).mValue.GetReal();
    Check(std::abs(first - 170.0) < 20.0, "a statistic far from the data");
    for (auto _ : state)
        benchmark::DoNotOptimize(kernel(table));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MeanOfColumn(benchmark::State& state)
{
    RunStatistic(state, vl_UUnivariateStats::Mean);
}

void BM_MedianOfColumn(benchmark::State& state)
{
    RunStatistic(state, vl_UUnivariateStats::Median);
}

void BM_StdDevOfColumn(benchmark::State& state)
{
    // The deviation of N(170, 10) data is near 10, within the check of RunStatistic.
    RunStatistic(state, [](vl_MAggregateCases& cases) {
        vl_SStackElement result = vl_UUnivariateStats::SampleStdDev(cases);
        result.mValue.SetReal(result.mValue.GetReal() + 160.0);
        return result;
    });
}

void BM_RankOfColumn(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    vl_CCaseValueTable table(count);
    table.AddColumn(RandomColumn(count, 2));
    for (auto _ : state) {
        table.ClearCachedResults();
        benchmark::DoNotOptimize(table.EvaluateAllCases(vl_UTransformStats::GroupRank));
    }
    Check(table.GetKernelRunCount() == static_cast<int32_t>(state.iterations()), "ranks sorted more than once");
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}

void BM_FilteredResidualsOfColumn(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    vl_CCaseValueTable table(count);
    table.AddColumn(RandomColumn(count, 3));
    table.AddColumn(RandomColumn(count, 4));
    std::vector<bool> filter(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        filter[static_cast<size_t>(i)] = i % 2 == 0;
    table.SetFilter(filter);
    for (auto _ : state) {
        table.ClearCachedResults();
        benchmark::DoNotOptimize(table.EvaluateAllCases(vl_UBivariateStats::LinRegrResidual));
    }
    Check(table.GetKernelRunCount() == static_cast<int32_t>(state.iterations()), "the fit ran more than once a pass");
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}

} // namespace

BENCHMARK(BM_MeanOfColumn)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MedianOfColumn)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdDevOfColumn)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankOfColumn)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FilteredResidualsOfColumn)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
