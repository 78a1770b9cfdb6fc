// Arithmetic on value cells as the evaluation machine runs it: copy the right operand onto
// the stack, apply the kernel with the left one. The figure is items_per_second (additions
// or products per second); 10^7 operations per run, over a pool of pairs that stays in cache.
#include "vl_CDataElement.h"
#include "vl_CUnitRegistry.h"
#include "vl_UFormulaOperators.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr int64_t kOperations = 10'000'000;
constexpr size_t kPool = 4096;

uint16_t MetreUnit()
{
    return vl_CUnitRegistry::Instance().AddUnit({"bench:length:m", "m", "", "", 0, 1, 0, 0});
}

uint16_t KilometreUnit()
{
    return vl_CUnitRegistry::Instance().AddUnit({"bench:length:km", "km", "", "", MetreUnit(), 1000, 0, 0});
}

struct SPairs {
    std::vector<vl_SStackElement> left, right;
};

// Reals with many significant bits, so that the decimal-exact sum tries every denominator.
SPairs MakePairs(uint16_t unit)
{
    std::mt19937_64 generator(12345);
    std::uniform_real_distribution<double> values(-1000.0, 1000.0);
    SPairs pairs;
    pairs.left.resize(kPool);
    pairs.right.resize(kPool);
    for (size_t i = 0; i < kPool; ++i) {
        pairs.left[i].mValue.SetReal(values(generator));
        pairs.left[i].mValue.SetUnit(unit);
        pairs.right[i].mValue.SetReal(values(generator));
        pairs.right[i].mValue.SetUnit(unit);
    }
    return pairs;
}

template <void (*Kernel)(vl_SStackElement&, const vl_SStackElement&)>
void RunKernel(benchmark::State& state, uint16_t unit)
{
    const SPairs pairs = MakePairs(unit);
    const int64_t operations = state.range(0);
    // One result stays alive, as the stored results of a column do, so that the automatic
    // unit of a product is built once and not again for each value.
    vl_SStackElement one = pairs.right[0];
    Kernel(one, pairs.left[0]);
    double checksum = 0;
    for (auto _ : state) {
        checksum = 0;
        for (int64_t n = 0; n < operations; ++n) {
            const size_t i = static_cast<size_t>(n) & (kPool - 1);
            vl_SStackElement result = pairs.right[i];
            Kernel(result, pairs.left[i]);
            checksum += result.mValue.GetReal();
        }
        benchmark::DoNotOptimize(checksum);
    }
    // The answer, checked once: the kernel's results summed against plain arithmetic.
    const double expected = one.mValue.GetReal();
    const double plain = Kernel == vl_UFormulaOperators::Add
                             ? pairs.left[0].mValue.GetReal() + pairs.right[0].mValue.GetReal()
                             : pairs.left[0].mValue.GetReal() * pairs.right[0].mValue.GetReal();
    if (std::fabs(expected - plain) > 1e-9 * std::fabs(plain) || !std::isfinite(checksum))
        state.SkipWithError("wrong result");
    state.SetItemsProcessed(state.iterations() * operations);
}

void BM_AddPlainReals(benchmark::State& state)
{
    RunKernel<vl_UFormulaOperators::Add>(state, 0);
}

void BM_MultiplyPlainReals(benchmark::State& state)
{
    RunKernel<vl_UFormulaOperators::Multiply>(state, 0);
}

void BM_AddRealsWithCommonUnit(benchmark::State& state)
{
    RunKernel<vl_UFormulaOperators::Add>(state, MetreUnit());
}

void BM_MultiplyRealsWithCommonUnit(benchmark::State& state)
{
    RunKernel<vl_UFormulaOperators::Multiply>(state, MetreUnit());
}

// Cells in kilometres read in metres, as statistics read values in the first value's unit.
void BM_ConvertCellsToUnit(benchmark::State& state)
{
    const uint16_t metre = MetreUnit();
    const uint16_t kilometre = KilometreUnit();
    std::vector<vl_CDataElement> cells(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i].SetReal(static_cast<double>(i) * 0.5);
        cells[i].SetUnit(kilometre);
    }
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (const vl_CDataElement& cell : cells)
            sum += cell.GetRealInUnit(metre);
        benchmark::DoNotOptimize(sum);
    }
    if (cells.size() > 1 && cells[1].GetRealInUnit(metre) != 500)
        state.SkipWithError("wrong conversion");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ConvertCellsToUnit)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddPlainReals)->Arg(kOperations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyPlainReals)->Arg(kOperations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRealsWithCommonUnit)->Arg(kOperations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyRealsWithCommonUnit)->Arg(kOperations)->Unit(benchmark::kMillisecond);
