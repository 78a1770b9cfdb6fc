// The case table model over a collection of a million cases and ten attributes (nine
// numeric, one text): binding a model to the collection, appending a thousand cases to a
// bound table, and the sort command by a numeric and by a text attribute (construction and
// Do, the collection's order rewritten and announced). Targets: binding under 1 s, appending
// under 100 ms.
#include "qel_CTable.h"
#include "qel_CUndoHistory.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CSortAttributeCommand.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTableClasses.h"

#include "bench_MeasuringPort.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class COwner : public qel_MCommandOwner {
public:
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_CUndoHistory history;
};

constexpr int32_t kAttributes = 10;

// n cases; attribute "t" holds one of 500 words, "x1" .. "x9" pseudo-random numbers.
std::unique_ptr<vl_CCollection> MakeCollection(int32_t n)
{
    static bench_CMeasuringPortFactory ports;
    qel_MPortFactory::Install(&ports);
    vl_RegisterEngineClasses();
    vl_RegisterTableClasses();
    auto array = std::make_unique<vl_CHomoCaseArray>();
    std::vector<vl_CAttributeReference> refs(kAttributes);
    array->AddAttribute(refs[0], "t", 0);
    for (int32_t k = 1; k < kAttributes; ++k)
        array->AddAttribute(refs[static_cast<size_t>(k)], "x" + std::to_string(k), 0);
    array->InsertCases(0, n, 0);
    std::mt19937 random(42);
    std::uniform_real_distribution<double> uniform(0, 1000);
    vl_CDataElement word;
    for (int32_t i = 0; i < n; ++i) {
        word.SetString("w" + std::to_string(random() % 500));
        array->SetValue(i, refs[0], word);
        for (int32_t k = 1; k < kAttributes; ++k)
            array->SetNumber(i, refs[static_cast<size_t>(k)], uniform(random));
    }
    auto collection = std::make_unique<vl_CCollection>();
    std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
    collection->AdoptCases(node, 0);
    return collection;
}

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

void SortBy(benchmark::State& state, const char* name)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    const std::unique_ptr<vl_CCollection> owned = MakeCollection(n);
    vl_CCollection& collection = *owned;
    vl_CAttributeReference key;
    if (!collection.FindAttribute(name, key, false))
        throw std::logic_error("no sort attribute");
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&collection);
    COwner owner;
    for (auto _ : state) {
        (new vl_CSortAttributeCommand(&owner, collection, key, true))->Do(true);
        state.PauseTiming();
        vl_CDataElement previous, current;
        collection.GetValue(0, key, previous, kUnitModeAsStored);
        for (int32_t i = 1; i < n; i += 997) {
            collection.GetValue(i, key, current, kUnitModeAsStored);
            if (vl_CSortAttributeCommand::CompareValues(previous, current) > 0)
                throw std::logic_error("not sorted");
            previous = current;
        }
        owner.history.Undo();
        state.ResumeTiming();
    }
    model.SetCaseDataNode(nullptr);
    state.SetItemsProcessed(state.iterations() * n);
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
