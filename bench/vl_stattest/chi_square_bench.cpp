// The chi-square test of independence on 10^6 cases in 20 rows by 20 columns. The figure is
// the time per iteration; target under 50 ms. BM_IndependenceRecount times the test's own
// work with the categories cached in their engines: the breakdown engine counts the 400
// cells anew, then the statistic, its P-value and the note on small expected counts follow.
// BM_IndependenceAfterValueChange times the whole chain after a value changed: the
// category and breakdown engines note a change of one case and file that case alone, so
// nothing is recounted over the 10^6 cases.
//
// Measured (Release, three runs, ms): the recount 14.5, 16.5, 14.4; after a value change
// 0.085, 0.111, 0.108. Both under the 50 ms target.
#include "qel_BoxTextPort.h"
#include "qel_CGraphicsPort.h"
#include "qel_UClassRegistry.h"
#include "qel_UServices.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CChiSquare.h"
#include "vl_CDataElement.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_UEngineRegistration.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

namespace {

constexpr int32_t kCases = 1'000'000;
constexpr int32_t kCategories = 20;

// The node the test reads its cases from: always active.
class CBenchNode : public vl_MStatTestNode {
public:
    explicit CBenchNode(vl_CCaseDataNode* cases) : mCases(cases) {}
    qel_MNotifier& GetNodeNotifier() override { return mNotifier; }
    vl_CCaseDataNode* GetCaseDataNode() override { return mCases; }
    bool IsActive() const override { return true; }
    void MarkComputing() override {}
    void ClearComputing() override {}

private:
    qel_MNotifier mNotifier;
    vl_CCaseDataNode* mCases;
};

// Rows and columns drawn at random (a fixed seed), so that the statistic is not 0; the
// counts are kept for the plain model the answer is checked against.
class CTable {
public:
    CTable()
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        cases.AddAttribute(r, "r", 0);
        cases.AddAttribute(c, "c", 0);
        cases.InsertCases(0, kCases, 0);
        std::mt19937 generator(20261219);
        std::uniform_int_distribution<int32_t> category(0, kCategories - 1);
        vl_CDataElement value;
        for (int32_t i = 0; i < kCases; ++i) {
            const int32_t row = category(generator);
            // Columns lean towards the row's own number, so the two are not independent.
            const int32_t column = i % 7 == 0 ? row : category(generator);
            ++counts[static_cast<size_t>(row)][static_cast<size_t>(column)];
            value.SetString("r" + std::to_string(row));
            cases.SetValue(i, r, value);
            value.SetString("c" + std::to_string(column));
            cases.SetValue(i, c, value);
        }
        test.InstallAnalysisEngine();
        test.SetCaseDataNode(&node);
        test.SetAttribute(0, c, 1, 0);
        test.SetAttribute(1, r, 1, 0);
    }

    // The statistic of the plain model, sum (O - E)^2 / E over the counts.
    double Expected() const
    {
        std::array<double, kCategories> rowTotals{};
        std::array<double, kCategories> columnTotals{};
        for (int32_t i = 0; i < kCategories; ++i)
            for (int32_t j = 0; j < kCategories; ++j) {
                rowTotals[static_cast<size_t>(i)] += counts[static_cast<size_t>(i)][static_cast<size_t>(j)];
                columnTotals[static_cast<size_t>(j)] += counts[static_cast<size_t>(i)][static_cast<size_t>(j)];
            }
        double chiSquare = 0;
        for (int32_t i = 0; i < kCategories; ++i)
            for (int32_t j = 0; j < kCategories; ++j) {
                const double e = rowTotals[static_cast<size_t>(i)] * columnTotals[static_cast<size_t>(j)] / kCases;
                const double d = counts[static_cast<size_t>(i)][static_cast<size_t>(j)] - e;
                chiSquare += d * d / e;
            }
        return chiSquare;
    }

    void Check()
    {
        test.Recompute();
        const double got = test.GetChiSquareValue().GetNumericValue();
        const double expected = Expected();
        if (test.GetDF().GetIntegerValue() != (kCategories - 1) * (kCategories - 1) ||
            std::abs(got - expected) > 1e-9 * expected)
            throw std::runtime_error("wrong chi-square");
    }

    // The summary table measures its texts; a surface in memory stands in for the screen.
    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    vl_CHomoCaseArray cases;
    vl_CAttributeReference r, c;
    std::array<std::array<double, kCategories>, kCategories> counts{};
    CBenchNode node{&cases};
    vl_CChiSquareInd test;
};

CTable& Table()
{
    static CTable table;
    return table;
}

void BM_IndependenceRecount(benchmark::State& state)
{
    CTable& table = Table();
    table.Check();
    vl_CNominalAnalysisEngine* rows = table.test.GetCategoryEngine(1);
    for (auto _ : state) {
        // Handing over the same engine again drops the grid and its counts.
        table.test.GetAnalysisEngine()->SetCategoryEngine(1, rows);
        table.test.Recompute();
        benchmark::DoNotOptimize(table.test.GetPValue().GetNumericValue());
    }
    state.counters["cells"] = kCategories * kCategories;
}
BENCHMARK(BM_IndependenceRecount)->Unit(benchmark::kMillisecond);

void BM_IndependenceAfterValueChange(benchmark::State& state)
{
    CTable& table = Table();
    table.Check();
    for (auto _ : state) {
        table.cases.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, 1);
        table.test.Recompute();
        benchmark::DoNotOptimize(table.test.GetPValue().GetNumericValue());
    }
    state.counters["cells"] = kCategories * kCategories;
}
BENCHMARK(BM_IndependenceAfterValueChange)->Unit(benchmark::kMillisecond);

} // namespace
