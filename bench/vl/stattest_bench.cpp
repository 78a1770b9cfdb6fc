// The multiple regression model of the test object: 10^5 cases on 10 predictors, recomputed
// after one value of the response changed, as a collection's edit makes it: the engine's
// fit, the coefficient grid and its operand names, the fit operands and both equations.
// Target: at or under R's lm.fit on the same data (bench/peers/peers.R,
// "regression_recompute").
//
// Measured (Release, three runs, R in the same session, ms, ours / lm.fit):
// 22.3 / 21, 24.5 / 22, 22.2 / 28: level with lm.fit, under it in one run of three, so
// the target is not met reliably. Reading plain-number blocks as doubles took the fit
// from about 33 ms; what is left is the decomposition (the QR of the 10^5 x 11 design,
// its row-major copy, the nested models) and the columns' summary statistics.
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

void BM_MultipleRegressionRecompute(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    vl_RegisterStatTestClasses();
    const auto count = static_cast<int32_t>(state.range(0));
    constexpr int32_t kPredictors = 10;
    vl_CHomoCaseArray source;
    source.InsertCases(0, count, 0);
    // y = 1 + x1 + 2 x2 + ... + 10 x10 + noise, the data of the R peer.
    std::vector<double> y(static_cast<size_t>(count), 1.0);
    std::vector<vl_CAttributeReference> predictors(kPredictors);
    for (int32_t k = 0; k < kPredictors; ++k) {
        const std::vector<double> column = Normal(count, 100 + static_cast<uint32_t>(k));
        source.AddAttribute(predictors[static_cast<size_t>(k)], "x" + std::to_string(k + 1), 0);
        for (int32_t i = 0; i < count; ++i) {
            source.SetNumber(i, predictors[static_cast<size_t>(k)], column[static_cast<size_t>(i)]);
            y[static_cast<size_t>(i)] += (k + 1) * column[static_cast<size_t>(i)];
        }
    }
    const std::vector<double> noise = Normal(count, 99);
    vl_CAttributeReference response;
    source.AddAttribute(response, "y", 0);
    for (int32_t i = 0; i < count; ++i)
        source.SetNumber(i, response, y[static_cast<size_t>(i)] + noise[static_cast<size_t>(i)]);

    CBenchTestNode node(&source);
    vl_CMultipleRegression model;
    model.InstallAnalysisEngine();
    model.SetCaseDataNode(&node);
    model.SetAttribute(1, response, 0, 0);
    for (int32_t k = 0; k < kPredictors; ++k)
        model.SetAttribute(0, predictors[static_cast<size_t>(k)], 0, k);
    model.Recompute();
    // The answer, checked once: the tenth slope near 10, every case in the fit, the
    // equation written.
    if (std::abs(model.GetGridOperand(kPredictors, 0).GetNumericValue() - 10.0) > 0.05 ||
        model.FindOperand("df")->GetNumericValue() != count - kPredictors - 1 || model.GetFullEquation().IsEmpty())
        state.SkipWithError("wrong fit");

    int32_t at = 0;
    for (auto _ : state) {
        // One response value changes, as an edit in the case table makes it.
        source.SetNumber(at, response, y[static_cast<size_t>(at)] + 0.5);
        at = (at + 1) % count;
        qel_CNotification changed(kNotifyCaseValuesChanged);
        model.GetEngine()->ReceiveNotification(changed);
        model.Recompute();
        benchmark::DoNotOptimize(model.GetGridOperand(kPredictors, 0).GetNumericValue());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_MultipleRegressionRecompute)->Arg(100'000)->Unit(benchmark::kMillisecond);
