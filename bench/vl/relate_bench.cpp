// Relating two collections by key and synchronising a derived collection's attributes.
//
// BM_RelateCollectionsByKey: two collections of n cases each, the target's keys a
// permutation of the source's; the join adds three lookup attributes and every value of
// them is read once, so the figure is the join plus computing 3n lookups (target: under
// 50 ms at n = 10^4, which needs the key index: a scan would read n^2 keys per attribute).
//
// BM_SynchronizeAttributes: a derived collection of n cases gets the attributes of its
// source (ten numeric attributes, two of them new since the last synchronisation, one of
// its own stale), the way the simulation model keeps a sample in step.
#include "qel_UServices.h"
#include "vl_CAttribute.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CCollectionLookup.h"
#include "vl_CRelateCollectionsCmd.h"
#include "vl_CSynchronizeAttributes.h"
#include "vl_UEngineRegistration.h"

#include "qel_CCommand.h"
#include "qel_CUndoHistory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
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

void AddColumn(vl_CCollection& c, const std::string& name, const std::vector<double>& values)
{
    vl_CAttributeReference ref;
    c.AddAttribute(ref, name, 0);
    for (size_t i = 0; i < values.size(); ++i)
        c.SetNumber(static_cast<int32_t>(i), ref, values[i]);
}

void BM_RelateCollectionsByKey(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    const int32_t n = static_cast<int32_t>(state.range(0));
    std::vector<double> ids(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        ids[static_cast<size_t>(i)] = i + 1;
    std::vector<double> keys = ids;
    std::mt19937 random(7);
    std::shuffle(keys.begin(), keys.end(), random);

    int document = 0;
    vl_CCollectionLookup lookup;
    qel_StInstalled<vl_MLookupCollections> installed{&lookup};
    vl_CCollection census{&document};
    census.SetName("Census");
    census.InsertCases(0, n, 0);
    AddColumn(census, "ID", ids);
    for (const char* name : {"Income", "Age", "Size"}) {
        std::vector<double> values(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            values[static_cast<size_t>(i)] = 1000.0 * (name[0] - 'A') + i;
        AddColumn(census, name, values);
    }
    lookup.Add(census);

    double checked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        COwner owner;
        vl_CCollection people{&document};
        people.SetName("People");
        people.InsertCases(0, n, 0);
        AddColumn(people, "PersonID", keys);
        lookup.Add(people);
        vl_CAttributeReference personID, id;
        people.FindAttribute("PersonID", personID, false);
        census.FindAttribute("ID", id, false);
        state.ResumeTiming();

        auto* command = new vl_CRelateCollectionsCmd(&owner, people, personID, [&census] { return &census; }, id);
        command->Do(true);
        double sum = 0;
        for (const char* name : {"Income", "Age", "Size"}) {
            vl_CAttributeReference made;
            people.FindAttribute(name, made, false);
            for (int32_t i = 0; i < n; ++i)
                sum += people.GetNumber(i, made);
        }
        benchmark::DoNotOptimize(sum);
        checked = sum;

        state.PauseTiming();
        lookup.Remove(people);
        owner.history.Clear();
        state.ResumeTiming();
    }
    // Every key is found: each attribute sums its whole column once.
    double expected = 0;
    for (const char* name : {"Income", "Age", "Size"})
        for (int32_t i = 0; i < n; ++i)
            expected += 1000.0 * (name[0] - 'A') + i;
    if (checked != expected)
        throw std::runtime_error("the joined values are wrong");
    state.counters["cases"] = n;
}
BENCHMARK(BM_RelateCollectionsByKey)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SynchronizeAttributes(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    const int32_t n = static_cast<int32_t>(state.range(0));
    std::vector<double> values(static_cast<size_t>(n), 1.5);
    vl_CCollection source;
    source.InsertCases(0, n, 0);
    for (int32_t k = 0; k < 10; ++k)
        AddColumn(source, "a" + std::to_string(k), values);

    int32_t attributes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto derived = std::make_unique<vl_CCollection>();
        derived->InsertCases(0, n, 0);
        for (int32_t k = 0; k < 10; ++k)
            if (k != 3 && k != 7)
                AddColumn(*derived, "a" + std::to_string(k), values);
        AddColumn(*derived, "stale", values);
        state.ResumeTiming();

        vl_USynchronizeAttributes::SynchronizeCollectionAttributes(
            source.GetCases(), derived->GetCases(), vl_CAttribute::kCopyRemoveFormula, derived.get(),
            vl_USynchronizeAttributes::kKeepFormulaAttributes);
        attributes = derived->GetAttributeCount();

        state.PauseTiming();
        derived.reset();
        state.ResumeTiming();
    }
    if (attributes != source.GetAttributeCount())
        throw std::runtime_error("the derived collection is not in step");
    state.counters["cases"] = n;
}
BENCHMARK(BM_SynchronizeAttributes)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
