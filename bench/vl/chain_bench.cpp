// Case-data chains at 10^6 cases: selecting every case through a filter, and passing a
// change of every value down a filter and a client behind it. Both must grow linearly
// with the cases touched; the reported complexity says whether they do.
#include "qel_CIndexSet.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CCaseDataClient.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CHomoCaseArray.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

// A holder that keeps a selection and announces its changes, as a collection does.
class CSource final : public vl_CHomoCaseArray {
public:
    // Gives x the values 0, 1, 0, 1 and so on, so the cases at odd indices pass the filter: n / 2
    // of them, 500 for n = 1000.
    explicit CSource(int32_t n)
    {
        AddAttribute(x, "x", 0);
        InsertCases(0, n, 0);
        for (int32_t i = 0; i < n; ++i)
            SetNumber(i, x, i % 2);
        mSelection.SetEndValue(-1);
    }
    bool IsSelected(int32_t i) const override { return mSelection.Contains(i); }
    int32_t CountSelected() const override { return mSelection.GetCount(); }
    const qel_CIndexSet* GetSelection() const override { return &mSelection; }
    void SelectCases(int32_t first, bool select, int32_t count) override
    {
        // The set takes an inclusive last index: 3 cases from 4 become the range 4 to 6.
        if (select)
            mSelection.AddRange(first, first + count - 1);
        else
            mSelection.RemoveRange(first, first + count - 1);
        // Sent after the set has changed, so a receiver that asks for the selection during the
        // broadcast sees the new state.
        BroadcastCaseDataChange(kNotifySelectionChanged, first, count);
    }
    void ClearSelection() override
    {
        mSelection.Clear();
        BroadcastCaseDataChange(kNotifySelectionChanged, 0, GetCaseCount());
    }

    vl_CAttributeReference x;

private:
    qel_CIndexSet mSelection;
};

// "x > 0.5", read straight from the source.
class COddFormula final : public vl_MFilterFormula {
public:
    // Keeps a reference, so the source must outlive the formula and the filter that owns it.
    explicit COddFormula(const CSource& source) : mSource(source) {}
    bool IsEmpty() const override { return false; }
    qel_MNotifier* Bind(vl_CCaseDataNode*, vl_CCaseDataFilter&) override { return nullptr; }
    bool RebindNames() override { return false; }
    // A case's result rests on its own x alone.
    bool DependsOnOtherCases() override { return false; }
    // The root index serves directly as the source's index, which holds because the source is the
    // head of the chain.
    bool EvaluateCondition(int32_t rootIndex) override { return mSource.GetNumber(rootIndex, mSource.x) > 0.5; }
    void ClearCachedValues() override {}
    // Four bytes for the Int32 and one for the UInt8 in WriteTo; the size, WriteTo and ReadFrom
    // must change together.
    int32_t GetStreamSize() const override { return 5; }
    void WriteTo(qel_CWriteStream& stream) const override
    {
        stream.WriteInt32(0);
        stream.WriteUInt8(0);
    }
    void ReadFrom(qel_CReadStream& stream) override
    {
        stream.ReadInt32();
        stream.ReadUInt8();
    }

private:
    const CSource& mSource;
};

// Counts what reaches the end of the chain.
class CCounter final : public qel_MReceiver {
public:
    explicit CCounter(qel_MNotifier* notifier)
    {
        for (uint32_t code : {kNotifySelectionChanged, kNotifyCaseValuesChanged, kNotifyChangeBatchEnds})
            ListenTo(notifier, code);
    }
    void ReceiveNotification(qel_CNotification&) override { ++count; }
    int64_t count = 0;
};

void BM_SelectAllThroughFilter(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    // Declared from the head of the chain down, so destruction runs from the counter back to the
    // source and no object outlives the one it was attached to.
    CSource source(n);
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&source);
    filter.SetFormula(std::make_unique<COddFormula>(source));
    vl_CCaseDataClient reader;
    reader.SetUpstream(&filter);
    CCounter counter(&reader);
    for (auto _ : state) {
        // Each pass must start with nothing selected, or later passes would select cases that
        // already are. The clearing is part of the measured time.
        source.ClearSelection();
        // The range counts the reader's cases, not the source's: for n = 1000 it is 500 long, and
        // the selection lands on the source's odd cases.
        reader.SelectCases(0, true, reader.GetCaseCount());
    }
    if (source.CountSelected() != n / 2 || reader.CountSelected() != n / 2)
        throw std::logic_error("wrong selection");
    state.SetComplexityN(n);
    // Only the n / 2 cases that pass the filter count as items, while the complexity is fitted
    // against the full n.
    state.SetItemsProcessed(state.iterations() * (n / 2));
}

void BM_ForwardValueChangesThroughFilter(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    CSource source(n);
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&source);
    filter.SetFormula(std::make_unique<COddFormula>(source));
    vl_CCaseDataClient reader;
    reader.SetUpstream(&filter);
    CCounter counter(&reader);
    for (auto _ : state) {
        counter.count = 0;
        // Every value flips: half the shown cases go, the hidden ones come.
        for (int32_t i = 0; i < n; ++i)
            source.vl_CHomoCaseArray::SetNumber(i, source.x, (source.GetNumber(i, source.x) > 0.5) ? 0 : 1);
        // One broadcast covers all n changes, so the filter hears of them as a single range.
        source.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, n);
    }
    // Holds after any number of passes because n is even: each flip swaps the odd half for the
    // even half. With n = 5 the count would alternate between 2 and 3.
    if (filter.GetCaseCount() != n / 2)
        throw std::logic_error("wrong filter count");
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

// Runs n = 1000, 10000, 100000 and 1000000. Naming oN fixes the fitted curve as linear, so growth
// of another kind shows as a larger RMS, not as a different order.
BENCHMARK(BM_SelectAllThroughFilter)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);
BENCHMARK(BM_ForwardValueChangesThroughFilter)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);
