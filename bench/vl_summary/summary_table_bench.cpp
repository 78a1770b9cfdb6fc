// The summary table's analysis over state.range(0) cases broken down by "r" (10 categories,
// on the rows) and "c" (20 categories, on the columns) with five formulas in each of the
// 200 cells: count(), mean(x), median(x), stdDev(x) and the user formula max(x)-min(x).
// BM_SummaryTableFirstComputation times a new analysis from placing the attributes to
// every cell's five values; BM_SummaryTableAfterValueChange times one case's x changed and
// every cell's values read again; BM_SummaryTableAfterCategoryChange one case moved to
// another row category. Targets: the change under 100 ms at 10^5 cases; the
// first computation at or under pandas groupby().agg with the same five measures on the
// same data (bench/peers/peers.py, through bench/peers/compare.py).
// Figures (Release, loaded machine, three runs, ms): a value change 0.18-0.25 at 10^5 and
// 1.05-2.1 at 10^6, a category change 0.30-0.34 and 2.7-3.0 (a change refiles only the
// cases it touched and re-measures only their cells); the first computation 15.7-18.0 /
// pandas 23.4-27.1 at 10^5 and 121-191 / pandas 203-227 at 10^6, each beside pandas in the
// same run (0.64-0.67 and 0.53-0.88 of pandas: met; max and min read runs of plain doubles,
// as mean, median and stdDev do).
#include "qel_STableCell.h"
#include "qel_UClassRegistry.h"
#include "quarlo_Resources.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CNamespace.h"
#include "vl_UEngineRegistration.h"
#include "vl_USummaryClasses.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRowCategories = 10;
constexpr int32_t kColumnCategories = 20;
constexpr int16_t kFormulas = 5;
const char* const kFormulaTexts[] = {"mean(x)", "median(x)", "stdDev(x)", "max(x)-min(x)"};

// Case i: x = ((i * 7919) mod 10007) / 10, r = "r<i mod 10>", c = "c<(i / 10) mod 20>"; the
// peers build the same columns.
struct SCases {
    explicit SCases(int32_t n)
    {
        static const bool registered = [] {
            quarlo_RegisterResources();
            qel_RegisterCoreClasses();
            vl_RegisterEngineClasses();
            vl_RegisterSummaryClasses();
            return true;
        }();
        (void)registered;
        node.AddAttribute(x, "x", 0);
        node.AddAttribute(r, "r", 0);
        node.AddAttribute(c, "c", 0);
        node.InsertCases(0, n, 0);
        vl_CDataElement value;
        for (int32_t i = 0; i < n; ++i) {
            node.SetNumber(i, x, static_cast<double>((static_cast<int64_t>(i) * 7919) % 10007) / 10);
            value.SetString("r" + std::to_string(i % kRowCategories));
            node.SetValue(i, r, value);
            value.SetString("c" + std::to_string((i / kRowCategories) % kColumnCategories));
            node.SetValue(i, c, value);
        }
    }

    vl_CHomoCaseArray node;
    vl_CAttributeReference x, r, c;
};

// r on the rows, c on the columns, count() (the default) and the four other formulas.
void Place(vl_CMeasuresAnalysis& analysis, SCases& cases)
{
    analysis.AttachCaseDataNode(&cases.node);
    analysis.AppendCategoricalAttribute(cases.r, 1, false);
    analysis.AppendCategoricalAttribute(cases.c, 0, false);
    for (const char* text : kFormulaTexts) {
        vl_CFormula formula;
        formula.TypeTextClassic(text);
        analysis.InsertFormula(analysis.GetFormulaCount(), formula);
    }
}

// Every cell's five values in row-major order, formulas inner.
std::vector<double> AllCells(vl_CMeasuresAnalysis& analysis)
{
    std::vector<double> values;
    values.reserve(kRowCategories * kColumnCategories * kFormulas);
    vl_CDataElement value;
    for (int32_t row = 0; row < kRowCategories; ++row)
        for (int32_t column = 0; column < kColumnCategories; ++column)
            for (int16_t f = 0; f < kFormulas; ++f) {
                analysis.GetCellValue(qel_STableCell(column, row), f, value);
                values.push_back(value.IsNumeric() ? value.GetReal() : std::nan(""));
            }
    return values;
}

// The shape, and the first cell's count, mean and range against a plain pass over the
// cases (categories sort as texts: r0 and c0 come first).
void Check(vl_CMeasuresAnalysis& analysis, const SCases& cases, const std::vector<double>& values)
{
    if (analysis.GetFormulaCount() != kFormulas || analysis.GetRowCount() != kRowCategories ||
        analysis.GetColumnCount() != kColumnCategories)
        throw std::logic_error("the summary table has the wrong shape");
    double n = 0, sum = 0, low = INFINITY, high = -INFINITY;
    for (int32_t i = 0; i < cases.node.GetCaseCount(); ++i) {
        if (i % kRowCategories != 0 || (i / kRowCategories) % kColumnCategories != 0)
            continue;
        const double x = cases.node.GetNumber(i, cases.x);
        n += 1;
        sum += x;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    if (values[0] != n || std::abs(values[1] - sum / n) > 1e-9 * sum / n || values[4] != high - low)
        throw std::logic_error("the first cell's values are wrong");
}

void BM_SummaryTableFirstComputation(benchmark::State& state)
{
    SCases cases(static_cast<int32_t>(state.range(0)));
    std::vector<double> values;
    for (auto _ : state) {
        vl_CMeasuresAnalysis analysis(nullptr);
        Place(analysis, cases);
        values = AllCells(analysis);
        state.PauseTiming();
        Check(analysis, cases, values);
        analysis.SetCaseDataNode(nullptr);
        state.ResumeTiming();
    }
}

void BM_SummaryTableAfterValueChange(benchmark::State& state)
{
    SCases cases(static_cast<int32_t>(state.range(0)));
    vl_CMeasuresAnalysis analysis(nullptr);
    Place(analysis, cases);
    Check(analysis, cases, AllCells(analysis));
    const int32_t n = cases.node.GetCaseCount();
    int32_t edits = 0;
    for (auto _ : state) {
        // A case of a different cell each time, its x raised by a tenth, as the case
        // table's value entry changes and announces it.
        const int32_t i = (edits++ * 7907) % n;
        cases.node.SetNumber(i, cases.x, cases.node.GetNumber(i, cases.x) + 0.1);
        cases.node.BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
        benchmark::DoNotOptimize(AllCells(analysis).data());
    }
    // The values after the edits are those a new analysis computes from scratch.
    const std::vector<double> followed = AllCells(analysis);
    vl_CMeasuresAnalysis fresh(nullptr);
    Place(fresh, cases);
    const std::vector<double> rebuilt = AllCells(fresh);
    for (size_t k = 0; k < rebuilt.size(); ++k)
        if (std::abs(followed[k] - rebuilt[k]) > 1e-9 * std::max(1.0, std::abs(rebuilt[k])))
            state.SkipWithError("the edited table differs from a new one");
    fresh.SetCaseDataNode(nullptr);
    analysis.SetCaseDataNode(nullptr);
}

void BM_SummaryTableAfterCategoryChange(benchmark::State& state)
{
    SCases cases(static_cast<int32_t>(state.range(0)));
    vl_CMeasuresAnalysis analysis(nullptr);
    Place(analysis, cases);
    Check(analysis, cases, AllCells(analysis));
    const int32_t n = cases.node.GetCaseCount();
    int32_t edits = 0;
    vl_CDataElement value;
    for (auto _ : state) {
        // A case moves to the next row category: it leaves one cell and joins another.
        const int32_t i = (edits++ * 7907) % n;
        cases.node.GetValue(i, cases.r, value, 0);
        const qel_CString text = value.GetString();
        value.SetString("r" + std::to_string((std::stoi(text.substr(1)) + 1) % kRowCategories));
        cases.node.SetValue(i, cases.r, value);
        cases.node.BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
        benchmark::DoNotOptimize(AllCells(analysis).data());
    }
    const std::vector<double> followed = AllCells(analysis);
    vl_CMeasuresAnalysis fresh(nullptr);
    Place(fresh, cases);
    const std::vector<double> rebuilt = AllCells(fresh);
    for (size_t k = 0; k < rebuilt.size(); ++k)
        if (!(followed[k] == rebuilt[k] || (std::isnan(followed[k]) && std::isnan(rebuilt[k]))))
            state.SkipWithError("the edited table differs from a new one");
    fresh.SetCaseDataNode(nullptr);
    analysis.SetCaseDataNode(nullptr);
}

} // namespace

BENCHMARK(BM_SummaryTableFirstComputation)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryTableAfterValueChange)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryTableAfterCategoryChange)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
