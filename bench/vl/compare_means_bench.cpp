// The Compare Means test (Welch, the default) on two attributes of 10^4 cases, recomputed
// after each of 1000 single-value changes: a value of the first attribute moves, the
// collection broadcasts the change and the test, told by its node, computes its samples,
// statistic, degrees of freedom and P-value anew. One iteration is the 1000 changes.
// Target: under half of R's time for 1000 t.test calls on the same data after the same
// changes (bench/peers/peers.R, "compare_means_recompute").
//
// Measured (Release, three runs, R in the same session, ms, ours / 1000 t.test calls):
// 132 / 510, 104 / 525, 98 / 520: a fifth to a quarter of R's time, target met.
#include "vl_BenchTestNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCompareMeans.h"
#include "vl_CHomoCaseArray.h"
#include "vl_COperand.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kCases = 10'000;
constexpr int32_t kChanges = 1000;

// Welch's t of two samples, computed plainly, to check the test's answer once.
double WelchT(const std::vector<double>& x, const std::vector<double>& y)
{
    const auto meanAndVariance = [](const std::vector<double>& v, double& mean, double& variance) {
        mean = 0;
        for (double value : v)
            mean += value;
        mean /= static_cast<double>(v.size());
        variance = 0;
        for (double value : v)
            variance += (value - mean) * (value - mean);
        variance /= static_cast<double>(v.size() - 1);
    };
    double mx = 0, vx = 0, my = 0, vy = 0;
    meanAndVariance(x, mx, vx);
    meanAndVariance(y, my, vy);
    return (mx - my) / std::sqrt(vx / static_cast<double>(x.size()) + vy / static_cast<double>(y.size()));
}

void BM_CompareMeansRecompute(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    vl_RegisterStatTestClasses();
    // The numbers of the R peer: x_k = (7919 k mod 1000) / 10, y_k = (104729 k mod 1000) / 10
    // + 1, for k = 1 .. 10^4.
    std::vector<double> x(kCases), y(kCases);
    vl_CHomoCaseArray source;
    source.InsertCases(0, kCases, 0);
    vl_CAttributeReference first, second;
    source.AddAttribute(first, "x", 0);
    source.AddAttribute(second, "y", 0);
    for (int32_t i = 0; i < kCases; ++i) {
        const int64_t k = i + 1;
        x[static_cast<size_t>(i)] = static_cast<double>((k * 7919) % 1000) / 10;
        y[static_cast<size_t>(i)] = static_cast<double>((k * 104729) % 1000) / 10 + 1;
        source.SetNumber(i, first, x[static_cast<size_t>(i)]);
        source.SetNumber(i, second, y[static_cast<size_t>(i)]);
    }

    CBenchTestNode node(&source);
    vl_CCompareMeans test;
    test.InstallAnalysisEngine();
    test.SetCaseDataNode(&node);
    test.SetAttribute(0, first, 0, 0);
    test.SetAttribute(1, second, 0, 0);
    test.Recompute();

    // One change made as in the loop, then the answer checked against the plain Welch t:
    // a test that missed the change would keep the old statistic.
    const auto change = [&](int32_t at, double by) {
        x[static_cast<size_t>(at)] += by;
        source.SetNumber(at, first, x[static_cast<size_t>(at)]);
        source.BroadcastCaseDataChange(kNotifyCaseValuesChanged, at, 1);
        qel_CNotification changed(kNotifyCaseValuesChanged);
        test.ReceiveNotification(changed);
    };
    change(0, 25.0);
    const double expected = WelchT(x, y);
    if (std::abs(test.GetTValue().GetNumericValue() - expected) > 1e-9 * std::abs(expected) ||
        test.GetSamples().first.count->GetNumericValue() != kCases)
        state.SkipWithError("wrong statistic");

    int32_t at = 0;
    for (auto _ : state) {
        for (int32_t k = 0; k < kChanges; ++k) {
            change(at, 0.5);
            at = (at + 1) % kCases;
        }
        benchmark::DoNotOptimize(test.GetPValue().GetNumericValue());
    }
    state.SetItemsProcessed(state.iterations() * kChanges);
}

} // namespace

BENCHMARK(BM_CompareMeansRecompute)->Unit(benchmark::kMillisecond);
