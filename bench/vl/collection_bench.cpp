// The collection order at a million cases: sorting by a numeric column, removing every
// other case, and a round trip of its 'ClOr' layer. The figures the order adds to the
// collection's costs: sort time, removal time (linear, never quadratic), layer bytes per
// case and the order's memory per case against ten double columns.
#include "qel_CDequeSink.h"
#include "qel_CIndexSet.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"
#include "vl_CNumericCaseData.h"

#include <benchmark/benchmark.h>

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
        static_cast<double>(sizeof(vl_CCollectionOrder::SEntry)) / (10 * sizeof(double));
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_OrderRoundTripSequential(benchmark::State& state) { OrderRoundTrip(state, false); }
void BM_OrderRoundTripShuffled(benchmark::State& state) { OrderRoundTrip(state, true); }

} // namespace

BENCHMARK(BM_SortOrderByNumericColumn)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveEveryOtherEntry)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderRoundTripSequential)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderRoundTripShuffled)->Arg(1000000)->Unit(benchmark::kMillisecond);
