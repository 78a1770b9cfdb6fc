// A breakdown of 10^6 cases into 20 rows by 20 columns with the formula mean(x) in every
// cell. BM_BreakdownMeanRecount times one recount of the grid with the 400 cell means
// (the categories stay cached in their nominal engines): the figure is the time per
// iteration, under 100 ms. BM_BreakdownMeanAfterValueChange times the whole chain after a
// value changed: the nominal engines categorize anew, then the grid and the means follow.
// BM_BreakdownCount times the recount alone, without formulas, to tell the engine's own
// share from the formulas'.
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CNamespace.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_UEngineRegistration.h"

#include "qel_UClassRegistry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int32_t kCases = 1'000'000;
constexpr int32_t kCategories = 20;

// x = i mod 1000, rows by (i mod 20), columns by (i / 20) mod 20, as texts, in a
// collection as the summary table's breakdowns see them: x a numeric column, the
// categories text columns of its holder.
class CTable {
public:
    CTable()
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        auto array = std::make_unique<vl_CHomoCaseArray>();
        const struct {
            const char* name;
            vl_CHomoCaseAttribute::EStorage storage;
        } kinds[] = {{"x", vl_CHomoCaseAttribute::EStorage::kNumeric},
                     {"r", vl_CHomoCaseAttribute::EStorage::kGeneric},
                     {"c", vl_CHomoCaseAttribute::EStorage::kGeneric}};
        vl_CAttributeReference refs[3];
        for (int k = 0; k < 3; ++k) {
            std::unique_ptr<vl_CAttribute> column =
                std::make_unique<vl_CHomoCaseAttribute>(array.get(), 0, kinds[k].storage);
            column->SetName(kinds[k].name);
            array->GetAttributeList()->AdoptAppend(column, refs[k]);
        }
        array->InsertCases(0, kCases, 0);
        vl_CDataElement value;
        for (int32_t i = 0; i < kCases; ++i) {
            array->SetNumber(i, refs[0], i % 1000);
            value.SetString("r" + std::to_string(i % kCategories));
            array->SetValue(i, refs[1], value);
            value.SetString("c" + std::to_string((i / kCategories) % kCategories));
            array->SetValue(i, refs[2], value);
        }
        std::unique_ptr<vl_CCaseDataNode> cases = std::move(array);
        node.AdoptCases(cases, 0);
        node.FindAttribute("x", x, false);
        node.FindAttribute("r", r, false);
        node.FindAttribute("c", c, false);
        for (auto* nominal : {&rows, &columns})
            nominal->SetCaseDataNode(&node);
        rows.SetAttribute(r);
        columns.SetAttribute(c);
        engine.SetCaseDataNode(&node);
        engine.SetAttributes({{0, c, true}, {1, r, true}});
        engine.SetCategoryEngine(0, &columns);
        engine.SetCategoryEngine(1, &rows);
        counts.SetCaseDataNode(&node);
        counts.SetAttributes({{0, c, true}, {1, r, true}});
        counts.SetCategoryEngine(0, &columns);
        counts.SetCategoryEngine(1, &rows);
        vl_CFormula mean;
        mean.TypeTextClassic("mean(x)");
        int16_t index = -1;
        engine.AddNewFormula(index);
        engine.SetFormula(index, mean, false);
    }

    // The mean of the last cell, checked once against the plain model.
    void Check()
    {
        double sum = 0;
        int32_t n = 0;
        for (int32_t i = 0; i < kCases; ++i) {
            if (i % kCategories == kCategories - 1 && (i / kCategories) % kCategories == kCategories - 1) {
                sum += i % 1000;
                ++n;
            }
        }
        // Categories sort as texts: r19 comes after r1 and before r2, so find it by name.
        const int32_t row = rows.FindCategory("r19");
        const int32_t column = columns.FindCategory("c19");
        const double got = engine.GetCellFormulaNumber(0, row, column, 0);
        if (engine.GetRowCount() != kCategories || engine.GetColumnCount() != kCategories ||
            std::abs(got - sum / n) > 1e-9 * sum / n)
            throw std::runtime_error("wrong breakdown mean");
    }

    vl_CCollection node;
    vl_CAttributeReference x, r, c;
    vl_CNominalAnalysisEngine rows{nullptr};
    vl_CNominalAnalysisEngine columns{nullptr};
    vl_CBreakdownAnalysisEngine engine{nullptr};
    vl_CBreakdownAnalysisEngine counts{nullptr};
};

CTable& Table()
{
    static CTable table;
    return table;
}

void BM_BreakdownMeanRecount(benchmark::State& state)
{
    CTable& table = Table();
    table.Check();
    for (auto _ : state) {
        // Handing over the same engine again drops the grid and the values.
        table.engine.SetCategoryEngine(1, &table.rows);
        benchmark::DoNotOptimize(table.engine.GetCellFormulaNumber(0, 0, 0, 0));
    }
    state.counters["cells"] = kCategories * kCategories;
}
BENCHMARK(BM_BreakdownMeanRecount)->Unit(benchmark::kMillisecond);

void BM_BreakdownCount(benchmark::State& state)
{
    CTable& table = Table();
    if (table.counts.GetGrandTotal() != kCases)
        throw std::runtime_error("wrong breakdown count");
    for (auto _ : state) {
        table.counts.SetCategoryEngine(1, &table.rows);
        benchmark::DoNotOptimize(table.counts.GetGrandTotal());
    }
}
BENCHMARK(BM_BreakdownCount)->Unit(benchmark::kMillisecond);

void BM_BreakdownMeanAfterValueChange(benchmark::State& state)
{
    CTable& table = Table();
    table.Check();
    for (auto _ : state) {
        table.node.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, 1);
        benchmark::DoNotOptimize(table.engine.GetCellFormulaNumber(0, 0, 0, 0));
    }
}
BENCHMARK(BM_BreakdownMeanAfterValueChange)->Unit(benchmark::kMillisecond);

} // namespace
