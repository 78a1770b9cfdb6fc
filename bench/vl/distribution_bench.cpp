// Distribution kernels over 10^6 values: the normal cumulative over the whole column, as a
// formula's block of plain numbers takes it; the binomial quantile with one distribution
// built per value, as a formula evaluates it case by case. The figure to watch is
// items_per_second, which should stay above 1 million for all.
#include "vl_CContinuousDistribution.h"
#include "vl_CLatticeDistribution.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// The standard normal cumulative probability of values over [−6, 6]: spread in order, and
// uniform random in the same range (the peers' lines: pnorm, ndtr).
void RunNormalCumulative(benchmark::State& state, bool random)
{
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<double> in(n);
    std::mt19937_64 generator(5);
    std::uniform_real_distribution<double> uniform(-6.0, 6.0);
    for (size_t i = 0; i < n; ++i)
        in[i] = random ? uniform(generator) : -6 + 12.0 * static_cast<double>(i) / static_cast<double>(n);
    std::vector<double> out(n);
    for (auto _ : state) {
        vl_CNormalDistribution(0, 1).Cumulatives(in.data(), out.data(), n);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // The value at 0 in order; the complement's symmetry for the random values.
    if (!random && std::fabs(out[n / 2] - 0.5) > 1e-15)
        std::abort();
    if (random && std::fabs(out[0] + vl_CNormalDistribution(0, 1).Cumulative(-in[0]) - 1) > 1e-15)
        std::abort();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

void BM_NormalCumulative(benchmark::State& state)
{
    RunNormalCumulative(state, false);
}

void BM_NormalCumulativeOnRandomData(benchmark::State& state)
{
    RunNormalCumulative(state, true);
}

// The quantile of 100 trials with success probability 0.3 at probabilities over (0, 1).
void BM_BinomialQuantile(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<double> in(n);
    for (size_t i = 0; i < n; ++i)
        in[i] = (static_cast<double>(i) + 0.5) / static_cast<double>(n);
    std::vector<double> out(n);
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i)
            out[i] = vl_CBinomialDistribution(100, 0.3).Quantile(in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // The median of binomial(100, 0.3) is 30.
    if (out[n / 2] != 30)
        std::abort();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

} // namespace

BENCHMARK(BM_NormalCumulative)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalCumulativeOnRandomData)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinomialQuantile)->Arg(1000000)->Unit(benchmark::kMillisecond);
