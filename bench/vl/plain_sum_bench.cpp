// The two passes of "x - mean(x)" over 10^6 uniform random doubles in [0, 1000), as the
// collection's formula column runs them, each alone: BM_PlainNumberRunOnRandomData adds the
// column in order by the decimal-exact rule (the mean's sum), BM_PlainNumberToBlockOnRandomData
// adds a constant to it a block of 1024 at a time into one kept block (the subtraction).
// Each pass reads the 8 MB column once; BM_PlainVectorSumOnRandomData, a plain sum in four
// chains, is about the floor of either.
//
// Measured (Release, ten interleaved rounds, load 13 on 15 cores, medians per round, us):
//   the mean's sum 511 to 665 (median 550), the constant added 229, the plain sum 337: the
//   exact sum is compute-bound at about 2.8 instructions a cycle (its tests for ties on the
//   sum's grid and for small denominators, per number), the constant's pass memory-bound.
#include "vl_UFormulaOperators.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int32_t kCases = 1'000'000;
constexpr int32_t kBlock = 1024;

const std::vector<double>& RandomColumn()
{
    static const std::vector<double> column = [] {
        std::vector<double> x(kCases);
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> uniform(0.0, 1000.0);
        for (double& v : x)
            v = uniform(random);
        return x;
    }();
    return column;
}

void BM_PlainNumberRunOnRandomData(benchmark::State& state)
{
    const std::vector<double>& x = RandomColumn();
    for (auto _ : state)
        benchmark::DoNotOptimize(vl_UFormulaOperators::AddPlainNumberRun(0.0, x.data(), kCases));
    state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_PlainNumberRunOnRandomData)->Unit(benchmark::kMicrosecond);

void BM_PlainNumberToBlockOnRandomData(benchmark::State& state)
{
    const std::vector<double>& x = RandomColumn();
    std::vector<double> block(kBlock);
    const double c = -499.87654321;
    for (auto _ : state) {
        for (int32_t k = 0; k < kCases; k += kBlock) {
            const int32_t n = std::min(kBlock, kCases - k);
            benchmark::DoNotOptimize(
                vl_UFormulaOperators::AddPlainNumberToBlock(x.data() + k, c, true, block.data(), n));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_PlainNumberToBlockOnRandomData)->Unit(benchmark::kMicrosecond);

void BM_PlainVectorSumOnRandomData(benchmark::State& state)
{
    const std::vector<double>& x = RandomColumn();
    for (auto _ : state) {
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int32_t k = 0; k < kCases; k += 4) {
            s0 += x[static_cast<size_t>(k)];
            s1 += x[static_cast<size_t>(k) + 1];
            s2 += x[static_cast<size_t>(k) + 2];
            s3 += x[static_cast<size_t>(k) + 3];
        }
        benchmark::DoNotOptimize(s0 + s1 + s2 + s3);
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_PlainVectorSumOnRandomData)->Unit(benchmark::kMicrosecond);

} // namespace
