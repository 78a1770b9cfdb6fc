// The frequency distribution of a histogram over 10^6 cases held in memory: the grid
// realigned to the data and every value counted into its bin, as after each change of the
// data. The figure is the time per computation (the target is under 20 ms).
#include "vl_CFreqDistAnalysisEngine.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_UEngineRegistration.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

// Cases with one numeric attribute that report themselves connected.
class CBenchSource : public vl_CHomoCaseArray {
public:
    explicit CBenchSource(int32_t count)
    {
        AddAttribute(x, "x", 0);
        InsertCases(0, count, 0);
        std::mt19937_64 generator(7);
        std::normal_distribution<double> values(170.0, 10.0);
        for (int32_t i = 0; i < count; ++i)
            SetNumber(i, x, values(generator));
    }
    vl_CAttributeReference x;
};

// Marks the bins stale as a change of the data does, without changing it.
class CStale : public vl_CFreqDistAnalysisEngine {
public:
    using vl_CFreqDistAnalysisEngine::vl_CFreqDistAnalysisEngine;
    void Touch() { MarkStale(); }
};

void BM_FrequencyDistribution(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    const auto count = static_cast<int32_t>(state.range(0));
    CBenchSource source(count);
    vl_CNominalAnalysisEngine groups(nullptr);
    groups.SetCaseDataNode(&source);
    CStale engine(nullptr);
    engine.SetAttributes({{0, source.x, false}});
    engine.SetCategoryEngine(1, &groups);
    engine.SetCaseDataNode(&source);
    // The answer, checked once: every value counted, in bins of width 5 (a tenth of the
    // spread of about 98, rounded down to 1, 2 or 5 times a power of ten).
    if (engine.GetCellCaseCount(0) != count || engine.GetBinWidth() != 5)
        state.SkipWithError("wrong distribution");
    for (auto _ : state) {
        engine.Touch();
        benchmark::DoNotOptimize(engine.GetBinCount(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_FrequencyDistribution)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
