// The collection order at a million cases: sorting by a numeric column, removing every
// other case, and a round trip of its 'ClOr' layer. The figures the order adds to the
// collection's costs: sort time, removal time (linear, never quadratic), layer bytes per
// case and the order's memory per case against ten double columns.
//
// The collection itself at a million cases with ten numeric attributes: filling it,
// removing every other case, sorting by one attribute, selecting all through a filter and
// a round trip through the layered format; the collection's bytes against its raw doubles.
//
// Sorting 10^6 cases by a number (BM_SortCollection, each sort from a fresh random order)
// beside R's order(u) on as many uniform numbers (Release, three runs in one session, load about 23 on 15 cores, wall ms ours / R):
// 60.8 / 91, 48.9 / 65, 56.7 / 98: 0.58 to 0.75 times R (target at or under, met); 78.5 / 64
// before the sort took the stored doubles in place and split first on counted top bits.
#include "qel_CDequeSink.h"
#include "qel_CIndexSet.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UClassRegistry.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CHomoCaseArray.h"
#include "vl_UDataClasses.h"
#include "vl_UEngineRegistration.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"
#include "vl_CNumericCaseData.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

char gArray;
vl_CCaseDataNode* const kArray = reinterpret_cast<vl_CCaseDataNode*>(&gArray);

class CHelper : public vl_CCollectionOrder::CDataSourceHelper {
public:
    explicit CHelper(int32_t cases) : mCases(cases) {}
    unsigned int IdOf(const vl_CCaseDataNode*) const override { return 0; }
    vl_CCaseDataNode* NodeOf(unsigned int) const override { return kArray; }
    int32_t CaseCountOf(unsigned int) const override { return mCases; }

private:
    int32_t mCases;
};

// A double column of n pseudo-random values.
vl_CRealCaseData MakeColumn(int32_t n)
{
    vl_CRealCaseData column;
    column.InsertCases(0, n);
    std::mt19937 random(42);
    std::uniform_real_distribution<double> uniform(0, 1000);
    for (int32_t i = 0; i < n; ++i)
        column.SetReal(i, uniform(random));
    return column;
}

vl_CCollectionOrder MakeOrder(int32_t n)
{
    vl_CCollectionOrder order;
    order.AppendRun(kArray, 0, n);
    return order;
}

void BM_SortOrderByNumericColumn(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    const vl_CRealCaseData column = MakeColumn(n);
    const auto reader = [&](const vl_CCollectionOrder::SEntry& entry, vl_CDataElement& value) {
        column.GetValue(entry.index, value);
    };
    for (auto _ : state) {
        state.PauseTiming();
        vl_CCollectionOrder order = MakeOrder(n);
        state.ResumeTiming();
        order.SortByValues(reader, true);
        benchmark::DoNotOptimize(order);
        state.PauseTiming();
        for (int32_t i = 1; i < n; ++i) {
            if (column.GetReal(order.GetEntry(i - 1).index) > column.GetReal(order.GetEntry(i).index))
                throw std::logic_error("not sorted");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_RemoveEveryOtherEntry(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    qel_CIndexSet odd;
    for (int32_t i = 1; i < n; i += 2)
        odd.Add(i);
    for (auto _ : state) {
        state.PauseTiming();
        vl_CCollectionOrder order = MakeOrder(n);
        state.ResumeTiming();
        order.RemoveEntriesInSet(odd);
        if (order.GetCount() != n - n / 2 || order.GetEntry(order.GetCount() - 1).index != order.GetCount() - 1)
            throw std::logic_error("wrong removal");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Sequential orders store one run; a shuffled order stores a run per case.
void OrderRoundTrip(benchmark::State& state, bool shuffled)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    vl_CCollectionOrder order = MakeOrder(n);
    if (shuffled) {
        std::mt19937 random(7);
        std::vector<uint32_t> keys(static_cast<size_t>(n));
        for (uint32_t& key : keys)
            key = random();
        order.SortByValues(
            [&](const vl_CCollectionOrder::SEntry& entry, vl_CDataElement& value) {
                value.SetReal(keys[static_cast<size_t>(entry.index)]);
            },
            true);
    }
    const CHelper helper(n);
    int64_t bytes = 0;
    for (auto _ : state) {
        qel_CDequeSink sink;
        {
            vl_CCollectionOrder::CSetDataSourceHelper set(order, helper);
            qel_CWriteStream out(sink, true);
            order.WriteLayer(out);
        }
        bytes = static_cast<int64_t>(sink.GetBytes().size());
        const std::vector<unsigned char> data(sink.GetBytes().begin(), sink.GetBytes().end());
        vl_CCollectionOrder read;
        vl_CCollectionOrder::CSetDataSourceHelper set(read, helper);
        qel_CInterchangeDataSink in(data.data(), static_cast<int32_t>(data.size()));
        qel_CReadStream stream(in, true);
        read.ReadLayer(stream);
        if (read.GetEntries() != order.GetEntries())
            throw std::logic_error("round trip changed the order");
    }
    state.counters["layer_bytes_per_case"] = static_cast<double>(bytes) / n;
    // What the order adds to a collection of ten double columns, per byte of their values.
    state.counters["order_memory_vs_10_doubles"] =
        static_cast<double>(vl_CCollectionOrder::kBytesPerEntry) / (10 * sizeof(double));
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_OrderRoundTripSequential(benchmark::State& state) { OrderRoundTrip(state, false); }
void BM_OrderRoundTripShuffled(benchmark::State& state) { OrderRoundTrip(state, true); }

} // namespace

constexpr int32_t kAttributes = 10;

// A collection of n cases with ten real attributes a0 .. a9 of pseudo-random values, made
// as an import makes one: a homogeneous case array adopted whole.
std::unique_ptr<vl_CCollection> MakeCollection(int32_t n)
{
    auto array = std::make_unique<vl_CHomoCaseArray>();
    std::vector<vl_CAttributeReference> refs(kAttributes);
    for (int32_t k = 0; k < kAttributes; ++k) {
        std::unique_ptr<vl_CAttribute> column =
            std::make_unique<vl_CHomoCaseAttribute>(array.get(), 0, vl_CHomoCaseAttribute::EStorage::kNumeric);
        column->SetName("a" + std::to_string(k));
        array->GetAttributeList()->AdoptAppend(column, refs[static_cast<size_t>(k)]);
    }
    array->InsertCases(0, n, 0);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> uniform(0, 1000);
    for (int32_t k = 0; k < kAttributes; ++k) {
        auto* column = refs[static_cast<size_t>(k)].GetAttribute()->AsCaseAttribute();
        for (int32_t i = 0; i < n; ++i)
            column->SetReal(i, uniform(random));
    }
    auto collection = std::make_unique<vl_CCollection>();
    std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
    collection->AdoptCases(node, 0);
    return collection;
}

// The bytes the collection's values take: each column's bytes per case, plus the order.
double CollectionBytes(const vl_CCollection& collection)
{
    double bytes = static_cast<double>(collection.GetCaseCount()) * vl_CCollectionOrder::kBytesPerEntry;
    const vl_CCollectionCases& cases = collection.GetCases();
    for (int32_t a = 0; a < cases.GetArrayCount(); ++a) {
        const vl_CAttributeList& list = *cases.GetArray(a)->GetConstAttributeList();
        for (auto position = list.Begin(); position != list.End(); ++position) {
            if (const auto* column = dynamic_cast<const vl_CHomoCaseAttribute*>(*position))
                bytes += static_cast<double>(column->GetCaseData().GetBytesPerCase()) * column->GetCaseCount();
        }
    }
    return bytes;
}

void RegisterClasses()
{
    qel_RegisterCoreClasses();
    vl_RegisterEngineClasses();
    vl_RegisterDataClasses();
}

// The bytes the heap hands out, mapped blocks included.
double HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

void BM_FillCollection(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    const double raw = static_cast<double>(n) * kAttributes * sizeof(double);
    double ratio = 0;
    double heapRatio = 0;
    for (auto _ : state) {
        const double before = HeapBytesInUse();
        std::unique_ptr<vl_CCollection> collection = MakeCollection(n);
        if (collection->GetCaseCount() != n)
            throw std::logic_error("the collection lost cases");
        ratio = CollectionBytes(*collection) / raw;
        // What the collection holds on the heap, however it holds it.
        heapRatio = (HeapBytesInUse() - before) / raw;
    }
    state.counters["bytes_vs_raw_doubles"] = ratio;
    state.counters["heap_vs_raw_doubles"] = heapRatio;
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_RemoveEveryOtherCase(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    qel_CIndexSet odd;
    for (int32_t i = 1; i < n; i += 2)
        odd.Add(i);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<vl_CCollection> collection = MakeCollection(n);
        state.ResumeTiming();
        collection->RemoveCasesInSet(odd);
        if (collection->GetCaseCount() != n - odd.GetCount())
            throw std::logic_error("wrong number of cases removed");
        state.PauseTiming();
        collection.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SortCollection(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    std::unique_ptr<vl_CCollection> collection = MakeCollection(n);
    vl_CAttributeReference a3;
    collection->FindAttribute("a3", a3, false);
    vl_CAttributeReference shufflers[2];
    collection->FindAttribute("a0", shufflers[0], false);
    collection->FindAttribute("a1", shufflers[1], false);
    collection->SelectCases(0, true, n / 2);
    int64_t round = 0;
    for (auto _ : state) {
        // Each sort starts from a fresh random order of the key: the cases sorted by one of
        // two other random attributes, in turn (untimed).
        state.PauseTiming();
        collection->SortCases(shufflers[++round % 2], true);
        state.ResumeTiming();
        collection->SortCases(a3, true);
    }
    for (int32_t i = 1; i < n; i += 997)
        if (collection->GetNumber(i - 1, a3) > collection->GetNumber(i, a3))
            throw std::logic_error("not sorted");
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SelectAllCollectionCasesThroughFilter(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    std::unique_ptr<vl_CCollection> collection = MakeCollection(n);
    vl_CCaseDataFilter filter;
    filter.SetUpstream(collection.get());
    for (auto _ : state) {
        filter.SelectCases(0, true, filter.GetCaseCount());
        state.PauseTiming();
        if (collection->CountSelected() != n)
            throw std::logic_error("not all selected");
        collection->ClearSelection();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CollectionRoundTrip(benchmark::State& state)
{
    RegisterClasses();
    const auto n = static_cast<int32_t>(state.range(0));
    std::unique_ptr<vl_CCollection> collection = MakeCollection(n);
    vl_CAttributeReference a0;
    collection->FindAttribute("a0", a0, false);
    collection->SortCases(a0, true);
    int64_t bytes = 0;
    for (auto _ : state) {
        qel_CDequeSink sink;
        qel_CWriteStream out(sink, true);
        collection->Write(out);
        bytes = static_cast<int64_t>(sink.GetBytes().size());
        // Read from the written bytes where they are: a copy is neither write nor read.
        vl_CCollection read;
        qel_CInterchangeDataSink in(sink.GetBytes().data(), static_cast<int32_t>(sink.GetBytes().size()));
        qel_CReadStream stream(in, true);
        read.Read(stream);
        vl_CAttributeReference b0;
        if (read.GetCaseCount() != n || !read.FindAttribute("a0", b0, false) ||
            read.GetNumber(n - 1, b0) != collection->GetNumber(n - 1, a0))
            throw std::logic_error("round trip changed the collection");
    }
    state.counters["stream_bytes_per_case"] = static_cast<double>(bytes) / n;
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_FillCollection)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveEveryOtherCase)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCollection)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllCollectionCasesThroughFilter)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionRoundTrip)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortOrderByNumericColumn)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveEveryOtherEntry)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderRoundTripSequential)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderRoundTripShuffled)->Arg(1000000)->Unit(benchmark::kMillisecond);
