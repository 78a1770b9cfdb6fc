// The case table's sort command over a collection of 10^6 cases and ten attributes (nine
// numeric, one text), shared by the engine's benchmark and the platform's, which sorts the
// texts in the user's collation as the program does.
#pragma once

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

namespace bench_UCaseTableSort {

class COwner : public qel_MCommandOwner {
public:
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_CUndoHistory history;
};

inline constexpr int32_t kAttributes = 10;

// n cases; attribute "t" holds one of 500 words, "x1" .. "x9" pseudo-random numbers.
inline std::unique_ptr<vl_CCollection> MakeCollection(int32_t n)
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

// The sort command by the named attribute, done on a collection shown in a case table,
// timed per sort; each sort is checked and undone outside the timing, so that every one
// starts from the cases' own order.
inline void SortBy(benchmark::State& state, const char* name)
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

} // namespace bench_UCaseTableSort
