// The bivariate engine over 10^6 cases held in memory: the least-squares line of every
// pair, walked through the engine's paired iteration as a scatter plot asks for it.
// Target: under 20 ms per fit.
#include "qel_CIndexSet.h"
#include "qel_UClassRegistry.h"
#include "vl_CBivariateAE.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CHomoCaseArray.h"
#include "vl_UEngineRegistration.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <stdexcept>

namespace {

// Two numeric attributes, y = 2x + 1 with noise, and an empty selection, as a collection
// holds them.
class CSource final : public vl_CHomoCaseArray {
public:
    explicit CSource(int32_t n)
    {
        AddAttribute(x, "x", 0);
        AddAttribute(y, "y", 0);
        InsertCases(0, n, 0);
        std::mt19937_64 generator(1);
        std::normal_distribution<double> noise(0.0, 1.0);
        for (int32_t i = 0; i < n; ++i) {
            const double xi = 0.001 * i;
            SetNumber(i, x, xi);
            SetNumber(i, y, 2.0 * xi + 1.0 + noise(generator));
        }
        mSelection.SetEndValue(-1);
    }
    bool IsSelected(int32_t i) const override { return mSelection.Contains(i); }
    int32_t CountSelected() const override { return mSelection.GetCount(); }
    const qel_CIndexSet* GetSelection() const override { return &mSelection; }

    vl_CAttributeReference x;
    vl_CAttributeReference y;

private:
    qel_CIndexSet mSelection;
};

void BM_LeastSquaresLineOfPairs(benchmark::State& state)
{
    qel_RegisterCoreClasses();
    vl_RegisterEngineClasses();
    CSource source(static_cast<int32_t>(state.range(0)));
    vl_CBivariateAE engine(nullptr);
    engine.SetAttributes({{0, source.x, false}, {1, source.y, false}});
    engine.SetCaseDataNode(&source);
    double slope = 0, intercept = 0;
    engine.GetLeastSquaresLine(0, slope, intercept);
    if (std::fabs(slope - 2.0) > 1e-3 || std::fabs(intercept - 1.0) > 1e-2)
        throw std::runtime_error("the fitted line is not y = 2x + 1");
    for (auto _ : state) {
        engine.GetLeastSquaresLine(0, slope, intercept);
        benchmark::DoNotOptimize(slope);
        benchmark::DoNotOptimize(intercept);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_LeastSquaresLineOfPairs)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
