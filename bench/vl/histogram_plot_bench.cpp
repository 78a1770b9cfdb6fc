// The histogram model over 10^4 cases held in memory, updated 30 times as the user edits
// values: each update changes one case's value (announced as the data would announce it),
// refits the bins and walks them as the view draws them. The figure is the time per
// update (the target is under 10 ms).
#include "vl_CCaseDataNotification.h"
#include "vl_CDistributionAE.h"
#include "vl_CDistributionPlot.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int32_t kUpdates = 30;

// Cases with one numeric attribute that report themselves connected and announce a value
// change as a collection does.
class CBenchSource : public vl_CHomoCaseArray {
public:
    explicit CBenchSource(int32_t count)
    {
        AddAttribute(x, "x", 0);
        InsertCases(0, count, 0);
        std::mt19937_64 generator(11);
        std::normal_distribution<double> values(170.0, 10.0);
        for (int32_t i = 0; i < count; ++i)
            SetNumber(i, x, values(generator));
    }
    void Edit(int32_t i, double value)
    {
        SetNumber(i, x, value);
        BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
    }
    vl_CAttributeReference x;
};

// Adds up the bin heights the view would draw.
class CDraw : public vl_CDoToEachDistBinFunc {
public:
    void operator()(int32_t, int32_t, double, double, double height, double) override { total += height; }
    double total = 0;
};

void BM_HistogramUpdates(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    vl_RegisterGraphClasses();
    const auto count = static_cast<int32_t>(state.range(0));
    CBenchSource source(count);
    vl_CNominalAnalysisEngine groups(nullptr);
    groups.SetCaseDataNode(&source);
    vl_CHistogram plot(nullptr, nullptr, nullptr);
    plot.AttachAnalysisEngine();
    plot.GetAnalysisEngine()->SetAttributes({{0, source.x, false}});
    plot.GetAnalysisEngine()->SetCategoryEngine(1, &groups);
    plot.GetAnalysisEngine()->SetCaseDataNode(&source);
    // The answer, checked once: every case drawn in some bin after the updates.
    double value = 100;
    for (auto _ : state) {
        for (int32_t update = 0; update < kUpdates; ++update) {
            source.Edit((update * 331) % count, value);
            value += 3.5;
            plot.RescalePlot();
            CDraw draw;
            plot.DoToEachBin(draw);
            benchmark::DoNotOptimize(draw.total);
        }
    }
    CDraw draw;
    plot.DoToEachBin(draw);
    if (draw.total != count)
        state.SkipWithError("cases missing from the bins");
    state.counters["update"] = benchmark::Counter(static_cast<double>(state.iterations() * kUpdates),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_HistogramUpdates)->Arg(10'000)->Unit(benchmark::kMillisecond);
