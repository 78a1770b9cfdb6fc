// The case table model over a collection of a million cases and ten attributes (nine
// numeric, one text): binding a model to the collection, appending a thousand cases to a
// bound table, and the sort command by a numeric and by a text attribute (construction and
// Do, the collection's order rewritten and announced). Targets: binding under 1 s, appending
// under 100 ms. The texts sort here in the built-in locale service's collation; the sort a
// user waits for, in the platform's collation, is bench_platform_qt's.
#include "qel_CTable.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCollection.h"

#include "bench_UCaseTableSort.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench_UCaseTableSort::kAttributes;
using bench_UCaseTableSort::MakeCollection;
using bench_UCaseTableSort::SortBy;

void BM_BindTableModel(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    const std::unique_ptr<vl_CCollection> owned = MakeCollection(n);
    vl_CCollection& collection = *owned;
    for (auto _ : state) {
        vl_CCaseTableModel model;
        model.SetCaseDataNode(&collection);
        if (model.GetBodyTable().GetRowCount() != n + 1 || model.GetBodyTable().GetColumnCount() != kAttributes)
            throw std::logic_error("wrong table size");
        state.PauseTiming();
        model.SetCaseDataNode(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_AppendCasesToBoundTable(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    constexpr int32_t kAppended = 1000;
    const std::unique_ptr<vl_CCollection> owned = MakeCollection(n);
    vl_CCollection& collection = *owned;
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&collection);
    for (auto _ : state) {
        collection.AppendCases(kAppended, 0);
        state.PauseTiming();
        if (model.GetRowHeaderTable().GetRowCount() != n + kAppended + 1)
            throw std::logic_error("the table missed the appended cases");
        collection.RemoveCases(n, kAppended);
        state.ResumeTiming();
    }
    model.SetCaseDataNode(nullptr);
    state.SetItemsProcessed(state.iterations() * kAppended);
}

void BM_SortByNumericAttribute(benchmark::State& state)
{
    SortBy(state, "x1");
}

void BM_SortByTextAttribute(benchmark::State& state)
{
    SortBy(state, "t");
}

} // namespace

BENCHMARK(BM_BindTableModel)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Removing the appended cases again costs a pass over the million (untimed): few iterations.
BENCHMARK(BM_AppendCasesToBoundTable)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SortByNumericAttribute)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByTextAttribute)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
