// The analysis engines over cases held in memory, each recomputed as after a change of the
// data: the univariate statistics of 10^6 values split into three cells (the slot's count,
// mean and spread, then the range of the values by cell), the categories of 10^6 cases
// over 1000 names, and a multiple regression on 10 predictors over 10^5 cases. Targets:
// under 20 ms, under 100 ms and under 1 s.
#include "vl_CCaseDataNotification.h"
#include "vl_CCellAnalysisEngine.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CMultivariateAE.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_UEngineRegistration.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Cases in memory that report themselves connected; attributes are added on request.
class CBenchSource : public vl_CHomoCaseArray {
public:
    explicit CBenchSource(int32_t count) { InsertCases(0, count, 0); }

    vl_CAttributeReference AddNumbers(const std::string& name, const std::vector<double>& values)
    {
        vl_CAttributeReference ref;
        AddAttribute(ref, name, 0);
        for (size_t i = 0; i < values.size(); ++i)
            SetNumber(static_cast<int32_t>(i), ref, values[i]);
        return ref;
    }
    vl_CAttributeReference AddTexts(const std::string& name, const std::vector<std::string>& texts)
    {
        vl_CAttributeReference ref;
        AddAttribute(ref, name, 0);
        vl_CDataElement value;
        for (size_t i = 0; i < texts.size(); ++i) {
            value.SetString(texts[i]);
            SetValue(static_cast<int32_t>(i), ref, value);
        }
        return ref;
    }
};

std::vector<double> Normal(int32_t count, uint32_t seed)
{
    std::mt19937_64 generator(seed);
    std::normal_distribution<double> values(170.0, 10.0);
    std::vector<double> column(static_cast<size_t>(count));
    for (double& x : column)
        x = values(generator);
    return column;
}

// The texts of count cases drawn from the names g0 ... g(k - 1).
std::vector<std::string> Groups(int32_t count, int32_t k, uint32_t seed)
{
    std::mt19937_64 generator(seed);
    std::uniform_int_distribution<int32_t> pick(0, k - 1);
    std::vector<std::string> texts(static_cast<size_t>(count));
    for (std::string& text : texts)
        text = std::string(1, 'g').append(std::to_string(pick(generator)));
    return texts;
}

// What the node posts when values change, as a collection announces them.
void AnnounceChangedValues(vl_CAnalysisEngine& engine)
{
    qel_CNotification changed(kNotifyCaseValuesChanged);
    engine.ReceiveNotification(changed);
}

void BM_UnivariateStats(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    const auto count = static_cast<int32_t>(state.range(0));
    CBenchSource source(count);
    const vl_CAttributeReference x = source.AddNumbers("x", Normal(count, 7));
    const vl_CAttributeReference g = source.AddTexts("g", Groups(count, 3, 8));
    vl_CNominalAnalysisEngine groups(nullptr);
    groups.SetAttribute(g);
    groups.SetCaseDataNode(&source);
    vl_CUnivariateAE engine(nullptr);
    engine.SetAttributes({{0, x, false}, {1, g, true}});
    engine.SetCategoryEngine(1, &groups);
    engine.SetCaseDataNode(&source);
    const auto compute = [&] {
        vl_SUnivariateStats stats;
        engine.ComputeUnivariateStats(0, 0, stats);
        double minimum, maximum;
        bool integers;
        engine.GetRange(0, minimum, maximum, integers);
        return std::pair(stats, maximum - minimum);
    };
    // The answer, checked once: every value counted, the mean and the spread of N(170, 10).
    const auto [stats, spread] = compute();
    if (stats.mCount != count || std::abs(stats.GetMean() - 170.0) > 1.0 || spread < 60.0 || spread > 120.0 ||
        groups.GetCategoryCount() != 3)
        state.SkipWithError("wrong statistics");
    for (auto _ : state) {
        // Only the engine is told: the three categories stay as they are.
        AnnounceChangedValues(engine);
        benchmark::DoNotOptimize(compute());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NominalCount1000(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    const auto count = static_cast<int32_t>(state.range(0));
    CBenchSource source(count);
    const vl_CAttributeReference g = source.AddTexts("g", Groups(count, 1000, 9));
    vl_CNominalAnalysisEngine engine(nullptr);
    engine.SetAttribute(g);
    engine.SetCaseDataNode(&source);
    // The answer, checked once: 1000 categories holding every case, g0 first.
    qel_CString first;
    engine.GetCategoryName(0, first);
    if (engine.GetCategoryCount() != 1000 || engine.GetTotalCount() != count || first != "g0")
        state.SkipWithError("wrong categories");
    for (auto _ : state) {
        AnnounceChangedValues(engine);
        benchmark::DoNotOptimize(engine.GetMaxCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MultivariateFit10(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    const auto count = static_cast<int32_t>(state.range(0));
    constexpr int32_t kPredictors = 10;
    CBenchSource source(count);
    // y = 1 + x1 + 2 x2 + ... + 10 x10 + noise.
    std::vector<double> y(static_cast<size_t>(count), 1.0);
    std::vector<vl_CAnalysisEngine::SAttributeEntry> entries;
    for (int32_t k = 1; k <= kPredictors; ++k) {
        const std::vector<double> column = Normal(count, 100 + static_cast<uint32_t>(k));
        for (size_t i = 0; i < y.size(); ++i)
            y[i] += k * column[i];
        entries.push_back({0, source.AddNumbers(std::string(1, 'x').append(std::to_string(k)), column), false});
    }
    const std::vector<double> noise = Normal(count, 99);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] += noise[i] - 170.0;
    entries.push_back({1, source.AddNumbers("y", y), false});
    vl_CMultivariateAE engine(nullptr);
    engine.SetAttributes(entries);
    engine.SetCaseDataNode(&source);
    // The answer, checked once: the tenth slope near 10 and every case in the fit.
    vl_CDataElement slope, residualDF;
    engine.GetCoefficientStatistic(slope, kPredictors, vl_CMultivariateAE::kCoefficient);
    engine.GetModelStatistic(residualDF, vl_CMultivariateAE::kResidualDF);
    if (std::abs(slope.GetReal() - 10.0) > 0.05 || residualDF.GetReal() != count - kPredictors - 1)
        state.SkipWithError("wrong fit");
    // One value of x1 changes before each fit, so that every fit decomposes its design (a
    // design handed over unchanged keeps its decomposition).
    const vl_CAttributeReference& x1 = entries.front().reference;
    int32_t at = 0;
    double shift = 0.5;
    for (auto _ : state) {
        source.SetNumber(at, x1, source.GetNumber(at, x1) + shift);
        shift = -shift;
        at = (at + 1) % count;
        AnnounceChangedValues(engine);
        vl_CDataElement r2;
        engine.GetModelStatistic(r2, vl_CMultivariateAE::kRSquared);
        benchmark::DoNotOptimize(r2);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_UnivariateStats)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NominalCount1000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultivariateFit10)->Arg(100'000)->Unit(benchmark::kMillisecond);
