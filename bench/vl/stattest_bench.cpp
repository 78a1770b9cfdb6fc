// The multiple regression model of the test object: 10^5 cases on 10 predictors, recomputed
// after one value of the response changed, as a collection's edit makes it: the engine's
// fit, the coefficient grid and its operand names, the fit operands and both equations.
// Target: at or under R's lm.fit on the same data (bench/peers/peers.R,
// "regression_recompute"). Beside it the same model after one predictor value changed,
// which decomposes the new design.
//
// Measured (Release, three runs, R in the same session, on a shared machine, ms, ours /
// lm.fit): 8.7 / 29, 10.6 / 31, 10.7 / 30; after a predictor change 19.6, 26.9, 24.3. The
// fit keeps the decomposition of an unchanged design, so a response change costs the
// reading of the cases, the comparison of the design and one pass of the reflectors over
// the response (before: 22.2 to 24.5 ms against lm.fit's 21 to 28).
#include "vl_BenchTestNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CFormula.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CMultipleRegression.h"
#include "vl_CMultivariateAE.h"
#include "vl_COperand.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<double> Normal(int32_t count, uint32_t seed)
{
    std::mt19937_64 generator(seed);
    std::normal_distribution<double> values(0.0, 1.0);
    std::vector<double> column(static_cast<size_t>(count));
    for (double& x : column)
        x = values(generator);
    return column;
}

// The model of the R peer's data: y = 1 + x1 + 2 x2 + ... + 10 x10 + noise over count
// cases, its predictors and response in the source, fitted once.
struct SRegressionBench {
    static constexpr int32_t kPredictors = 10;

    explicit SRegressionBench(int32_t count) : count(count), y(static_cast<size_t>(count), 1.0), predictors(kPredictors)
    {
        vl_RegisterEngineClasses();
        vl_RegisterStatTestClasses();
        source.InsertCases(0, count, 0);
        for (int32_t k = 0; k < kPredictors; ++k) {
            const std::vector<double> column = Normal(count, 100 + static_cast<uint32_t>(k));
            source.AddAttribute(predictors[static_cast<size_t>(k)], "x" + std::to_string(k + 1), 0);
            for (int32_t i = 0; i < count; ++i) {
                source.SetNumber(i, predictors[static_cast<size_t>(k)], column[static_cast<size_t>(i)]);
                y[static_cast<size_t>(i)] += (k + 1) * column[static_cast<size_t>(i)];
            }
        }
        const std::vector<double> noise = Normal(count, 99);
        source.AddAttribute(response, "y", 0);
        for (int32_t i = 0; i < count; ++i)
            source.SetNumber(i, response, y[static_cast<size_t>(i)] + noise[static_cast<size_t>(i)]);
        model.InstallAnalysisEngine();
        model.SetCaseDataNode(&node);
        model.SetAttribute(1, response, 0, 0);
        for (int32_t k = 0; k < kPredictors; ++k)
            model.SetAttribute(0, predictors[static_cast<size_t>(k)], 0, k);
        model.Recompute();
    }
    // The answer, checked once: the tenth slope near 10, every case in the fit, the
    // equation written.
    bool IsRight()
    {
        return std::abs(model.GetGridOperand(kPredictors, 0).GetNumericValue() - 10.0) <= 0.05 &&
               model.FindOperand("df")->GetNumericValue() == count - kPredictors - 1 &&
               !model.GetFullEquation().IsEmpty();
    }
    // The change has been made: the engine hears of it, as from a collection, and the model
    // recomputes.
    void Recompute()
    {
        qel_CNotification changed(kNotifyCaseValuesChanged);
        model.GetEngine()->ReceiveNotification(changed);
        model.Recompute();
        benchmark::DoNotOptimize(model.GetGridOperand(kPredictors, 0).GetNumericValue());
    }

    int32_t count;
    std::vector<double> y;
    vl_CHomoCaseArray source;
    std::vector<vl_CAttributeReference> predictors;
    vl_CAttributeReference response;
    CBenchTestNode node{&source};
    vl_CMultipleRegression model;
};

void BM_MultipleRegressionRecompute(benchmark::State& state)
{
    SRegressionBench bench(static_cast<int32_t>(state.range(0)));
    if (!bench.IsRight())
        state.SkipWithError("wrong fit");
    int32_t at = 0;
    for (auto _ : state) {
        // One response value changes, as an edit in the case table makes it.
        bench.source.SetNumber(at, bench.response, bench.y[static_cast<size_t>(at)] + 0.5);
        at = (at + 1) % bench.count;
        bench.Recompute();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same after one value of a predictor changes: the design is another one and is
// decomposed anew.
void BM_MultipleRegressionPredictorChange(benchmark::State& state)
{
    SRegressionBench bench(static_cast<int32_t>(state.range(0)));
    if (!bench.IsRight())
        state.SkipWithError("wrong fit");
    int32_t at = 0;
    double shift = 0.5;
    for (auto _ : state) {
        const vl_CAttributeReference& x1 = bench.predictors[0];
        bench.source.SetNumber(at, x1, bench.source.GetNumber(at, x1) + shift);
        shift = -shift;
        at = (at + 1) % bench.count;
        bench.Recompute();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_MultipleRegressionRecompute)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultipleRegressionPredictorChange)->Arg(100'000)->Unit(benchmark::kMillisecond);
