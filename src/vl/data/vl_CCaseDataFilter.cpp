#include "vl_CCaseDataFilter.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ULargeBlocks.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CGenClientCaseIterator.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

constexpr qel_FourCC kNotifyNamesChanged = qel_FourChar("NSdc");
constexpr qel_FourCC kNotifyIdentifierRenamed = qel_FourChar("IdNC");

class CNoFormulas : public vl_MFilterFormulaFactory {
public:
    std::unique_ptr<vl_MFilterFormula> MakeFilterFormula() override { return nullptr; }
};

CNoFormulas sNoFormulas;
vl_MFilterFormulaFactory* sFactory = nullptr;

std::unique_ptr<vl_MFilterFormula> NewFormula()
{
    return vl_MFilterFormulaFactory::Get().MakeFilterFormula();
}

} // namespace

vl_MFilterFormulaFactory& vl_MFilterFormulaFactory::Get()
{
    return sFactory != nullptr ? *sFactory : sNoFormulas;
}

vl_MFilterFormulaFactory* vl_MFilterFormulaFactory::Install(vl_MFilterFormulaFactory* factory)
{
    return std::exchange(sFactory, factory);
}

vl_CCaseDataFilter::vl_CCaseDataFilter() : mFormula(NewFormula()), mSpareFormula(NewFormula()) {}

vl_CCaseDataFilter::~vl_CCaseDataFilter()
{
    // Its receivers hear that it is going while it is still whole: one of them may redraw
    // the page, and a view there ask its own client, still reading from this filter, for
    // the name or the cases. They let go of it here (as a graph's companion plot's do) and
    // take the notice the notifier part sends again as it goes for one they have heard.
    Notify(kNotifyNotifierDying);
    if (mNamespace != nullptr)
        StopListening(mNamespace);
}

bool vl_CCaseDataFilter::HasFilterFormula() const
{
    return mFormula != nullptr && !mFormula->IsEmpty();
}

void vl_CCaseDataFilter::ListenToNamespace(qel_MNotifier* names)
{
    if (names == mNamespace)
        return;
    if (mNamespace != nullptr)
        StopListening(mNamespace);
    mNamespace = names;
    if (mNamespace == nullptr)
        return;
    for (qel_FourCC code : {kNotifyNamesChanged, kNotifyIdentifierRenamed, kNotifyChangeBatchEnds, kNotifyNotifierDying})
        ListenTo(mNamespace, code);
}

bool vl_CCaseDataFilter::BindFormula(vl_CCaseDataNode* upstream)
{
    if (mFormula == nullptr) {
        ListenToNamespace(nullptr);
        mWholeRecompute = false;
        return false;
    }
    vl_CCaseDataNode* node = upstream != nullptr && upstream->IsConnected() ? upstream : nullptr;
    ListenToNamespace(mFormula->Bind(node, *this));
    mWholeRecompute = mFormula->DependsOnOtherCases();
    return mWholeRecompute;
}

void vl_CCaseDataFilter::SetFormula(std::unique_ptr<vl_MFilterFormula> formula)
{
    if (formula.get() != mFormula.get()) {
        ListenToNamespace(nullptr);
        mFormula = std::move(formula);
    }
    BindFormula(NextUpstream(nullptr));
    FormulaChanged();
}

bool vl_CCaseDataFilter::ShowsUpstreamCase(int32_t upstreamIndex) const
{
    EnsureBuilt();
    if (mAllUpTo >= 0)
        return upstreamIndex >= 0 && upstreamIndex < mAllUpTo;
    return std::binary_search(mPassing.begin(), mPassing.end(), upstreamIndex);
}

void vl_CCaseDataFilter::SetFilterOn(bool on)
{
    if (on == mFilterOn)
        return;
    ListenToNamespace(nullptr);
    std::swap(mFormula, mSpareFormula);
    mDirty = true;
    mFilterOn = on;
    // The formula coming back may have been bound to an upstream node that is gone.
    BindFormula(NextUpstream(nullptr));
    FormulaChanged();
    Notify(on ? kNotifyFilterAdded : kNotifyFilterRemoved);
}

// --- Numbering

bool vl_CCaseDataFilter::IsIndexMapped() const
{
    return GetUpstream() != nullptr && HasFilterFormula();
}

int32_t vl_CCaseDataFilter::UpstreamCount() const
{
    return GetUpstream() != nullptr ? GetUpstream()->GetCaseCount() : 0;
}

bool vl_CCaseDataFilter::Passes(int32_t upstreamIndex) const
{
    const int32_t root = GetUpstream()->GetRootIndex(upstreamIndex);
    if (root == -1)
        return false;
    return mPassAll || mFormula->EvaluateCondition(root);
}

void vl_CCaseDataFilter::ListPassing() const
{
    if (mAllUpTo < 0)
        return;
    mPassing.resize(static_cast<size_t>(mAllUpTo));
    std::iota(mPassing.begin(), mPassing.end(), 0);
    mAllUpTo = -1;
}

void vl_CCaseDataFilter::PassFirst(int32_t count) const
{
    std::vector<int32_t>().swap(mPassing);
    mAllUpTo = std::max(count, 0);
}

void vl_CCaseDataFilter::ForgetListIfAll() const
{
    // Ascending distinct indices whose last is one less than their number are 0 .. n - 1.
    if (mAllUpTo < 0 && (mPassing.empty() || (mPassing.front() == 0 &&
                                              mPassing.back() == static_cast<int32_t>(mPassing.size()) - 1)))
        PassFirst(static_cast<int32_t>(mPassing.size()));
}

void vl_CCaseDataFilter::Rebuild() const
{
    const int32_t count = UpstreamCount();
    // Without a formula every case with a root index passes: when the upstream node
    // vouches for all of them, they are the upstream indices in order.
    if (mPassAll && count > 0 && GetUpstream()->HasRootIndices(0, count)) {
        PassFirst(count);
        return;
    }
    mAllUpTo = -1;
    mPassing.clear();
    for (int32_t u = 0; u < count; ++u) {
        if (Passes(u))
            mPassing.push_back(u);
    }
    ForgetListIfAll();
}

void vl_CCaseDataFilter::EnsureBuilt() const
{
    if (mDirty) {
        Rebuild();
        mDirty = false;
    }
}

int32_t vl_CCaseDataFilter::GetCaseCount() const
{
    EnsureBuilt();
    return mAllUpTo >= 0 ? mAllUpTo : static_cast<int32_t>(mPassing.size());
}

int32_t vl_CCaseDataFilter::ToUpstreamIndex(int32_t i) const
{
    EnsureBuilt();
    if (mAllUpTo >= 0)
        return i >= 0 && i < mAllUpTo ? i : -1;
    return i >= 0 && i < static_cast<int32_t>(mPassing.size()) ? mPassing[static_cast<size_t>(i)] : -1;
}

int32_t vl_CCaseDataFilter::FromUpstreamIndex(int32_t upstreamIndex) const
{
    if (mAllUpTo >= 0)
        return upstreamIndex >= 0 && upstreamIndex < mAllUpTo ? upstreamIndex : -1;
    const auto it = std::lower_bound(mPassing.begin(), mPassing.end(), upstreamIndex);
    return it != mPassing.end() && *it == upstreamIndex ? static_cast<int32_t>(it - mPassing.begin()) : -1;
}

bool vl_CCaseDataFilter::HasRootIndices(int32_t first, int32_t count) const
{
    EnsureBuilt();
    if (mAllUpTo >= 0 && GetUpstream() != nullptr && first >= 0 && count >= 0 && first <= mAllUpTo - count)
        return GetUpstream()->HasRootIndices(first, count);
    return vl_CCaseDataClient::HasRootIndices(first, count);
}

bool vl_CCaseDataFilter::IsFiltered() const
{
    return HasFilterFormula() || vl_CCaseDataClient::IsFiltered();
}

void vl_CCaseDataFilter::SetUpstream(vl_CCaseDataNode* node)
{
    mDirty = true;
    vl_CCaseDataClient::SetUpstream(node);
}

std::unique_ptr<vl_CCaseIterator> vl_CCaseDataFilter::NewCaseIterator(const vl_CAttributeReference& attribute) const
{
    return std::make_unique<vl_CGenClientCaseIterator>(*this, attribute);
}

bool vl_CCaseDataFilter::ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                                          double* numbers) const
{
    return !IsIndexMapped() && GetUpstream() != nullptr &&
           GetUpstream()->ReadPlainNumbers(first, count, attribute, numbers);
}

void vl_CCaseDataFilter::UpstreamChanged()
{
    BindFormula(NextUpstream(nullptr));
    mDirty = true;
    EnsureBuilt();
}

// --- Following the upstream node

void vl_CCaseDataFilter::Reclassify(int32_t first, int32_t count, bool announceValues, bool inRuns)
{
    // One pass over the range: the new entries for [first, first + count) replace the old
    // ones in place, so a change of k cases costs O(k log n) plus one move of the entries
    // behind them, never a vector insertion per case. Each case's own index is the one
    // the changes of the cases before it leave, as when they are made one by one.
    // Neighbouring events of one kind are kept as one run: insertions and value changes
    // at consecutive own indices, removals at one index (each removal moves the next case
    // there). A run is announced whole, or case by case when not in runs; the events are
    // never listed one per case, which made a large insertion cost a vector of events.
    struct SRun {
        uint32_t code;
        int32_t own;
        int32_t length;
    };
    std::vector<SRun> runs;
    const auto add = [&runs](uint32_t code, int32_t own, int32_t length = 1) {
        if (!runs.empty()) {
            SRun& last = runs.back();
            const int32_t step = last.code == kNotifyCasesRemoved ? 0 : 1;
            if (last.code == code && own == last.own + step * last.length) {
                last.length += length;
                return;
            }
        }
        runs.push_back({code, own, length});
    };
    const auto announce = [&] {
        if (runs.empty())
            return;
        COwnBatch batch(*this);
        for (const SRun& run : runs) {
            if (inRuns) {
                BroadcastCaseDataChange(run.code, run.own, run.length, 0);
                continue;
            }
            const int32_t step = run.code == kNotifyCasesRemoved ? 0 : 1;
            for (int32_t k = 0; k < run.length; ++k)
                BroadcastCaseDataChange(run.code, run.own + step * k, 1, 0);
        }
    };
    const bool allPass = mPassAll && count > 0 && GetUpstream()->HasRootIndices(first, count);
    if (mAllUpTo >= 0 && count <= 0)
        return;
    if (mAllUpTo >= 0 && allPass && first >= 0 && first <= mAllUpTo) {
        // Cases 0 .. n - 1 pass and so does the range: those of it below n changed, the rest
        // are new, and the cases passing are still the first ones. The runs the pass below
        // finds in the list 0 .. n - 1.
        const int32_t end = std::min(first + count, mAllUpTo);
        if (announceValues && end > first)
            add(kNotifyCaseValuesChanged, first, end - first);
        if (first + count > end)
            add(kNotifyCasesInserted, end, first + count - end);
        mAllUpTo = std::max(mAllUpTo, first + count);
        announce();
        return;
    }
    ListPassing();
    const auto lo = std::lower_bound(mPassing.begin(), mPassing.end(), first) - mPassing.begin();
    const auto hi = std::lower_bound(mPassing.begin(), mPassing.end(), first + count) - mPassing.begin();
    std::vector<int32_t> entries;
    qel_ULargeBlocks::Reserve(entries, static_cast<size_t>(std::max(count, 0)));
    if (allPass) {
        // Every case passes, so the range's own indices follow its upstream ones: the cases
        // listed before changed, and each gap between them is one run of new cases. The
        // same entries and runs as the pass below, without a look at each case.
        entries.resize(static_cast<size_t>(count));
        std::iota(entries.begin(), entries.end(), first);
        int32_t u = first;
        for (auto k = lo; k <= hi; ++k) {
            const int32_t stop = k < hi ? mPassing[static_cast<size_t>(k)] : first + count;
            if (stop > u)
                add(kNotifyCasesInserted, static_cast<int32_t>(lo) + (u - first), stop - u);
            if (k == hi)
                break;
            if (announceValues)
                add(kNotifyCaseValuesChanged, static_cast<int32_t>(lo) + (stop - first));
            u = stop + 1;
        }
    }
    auto next = lo;
    for (int32_t u = first; !allPass && u < first + count; ++u) {
        const bool listed = next < hi && mPassing[static_cast<size_t>(next)] == u;
        if (listed)
            ++next;
        const bool passes = Passes(u);
        const int32_t own = static_cast<int32_t>(lo + static_cast<std::ptrdiff_t>(entries.size()));
        if (passes)
            entries.push_back(u);
        if (listed && passes) {
            if (announceValues)
                add(kNotifyCaseValuesChanged, own);
        } else if (passes) {
            add(kNotifyCasesInserted, own);
        } else if (listed) {
            add(kNotifyCasesRemoved, own);
        }
    }
    const auto oldSize = hi - lo;
    const auto newSize = static_cast<std::ptrdiff_t>(entries.size());
    if (newSize == oldSize) {
        std::copy(entries.begin(), entries.end(), mPassing.begin() + lo);
    } else {
        mPassing.erase(mPassing.begin() + lo, mPassing.begin() + hi);
        mPassing.insert(mPassing.begin() + lo, entries.begin(), entries.end());
    }
    ForgetListIfAll();
    announce();
}

void vl_CCaseDataFilter::HandleCaseDataNotification(vl_CCaseDataNotification& notification)
{
    if (mFormula != nullptr)
        mFormula->ClearCachedValues();
    const uint32_t code = notification.GetCode();
    if (code != kNotifySelectionChanged)
        mDirty = true;
    switch (code) {
    case kNotifyAllCleared:
        PassFirst(0);
        mDirty = false;
        break;
    case kNotifySourcesChanged:
    case kNotifySourceAttached:
    case kNotifySourceDetached:
        UpstreamChanged();
        break;
    case kNotifyAttributeAdded:
    case kNotifyAttributeRemoved:
        if (mFormula != nullptr && mNamespace != nullptr && mFormula->RebindNames()) {
            vl_CCaseDataNotification all(this, kNotifyCaseValuesChanged, 0, UpstreamCount());
            HandleValuesChanged(all);
        }
        break;
    default:
        break;
    }
    vl_CCaseDataClient::HandleCaseDataNotification(notification);
}

void vl_CCaseDataFilter::HandleCasesInserted(vl_CCaseDataNotification& notification)
{
    const int32_t f = notification.GetFirst();
    const int32_t c = notification.GetCount();
    mDirty = false;
    if (mAllUpTo >= 0 && f >= 0 && f < mAllUpTo && c > 0 && mPassAll && GetUpstream()->HasRootIndices(f, c)) {
        // The first cases pass, and the new ones among them as well: the first cases still
        // pass, c more of them, and the new ones are announced as one run.
        mAllUpTo += c;
        COwnBatch batch(*this);
        BroadcastCaseDataChange(kNotifyCasesInserted, f, c, 0);
    } else {
        if (mAllUpTo >= 0 && f < mAllUpTo)
            ListPassing();
        for (auto it = std::lower_bound(mPassing.begin(), mPassing.end(), f); it != mPassing.end(); ++it)
            *it += c;
        Reclassify(f, c, true, mPassAll);
    }
    if (mWholeRecompute)
        Reclassify(0, UpstreamCount(), false);
}

void vl_CCaseDataFilter::HandleCasesRemoved(vl_CCaseDataNotification& notification)
{
    const int32_t f = notification.GetFirst();
    const int32_t c = notification.GetCount();
    ListPassing();
    const auto lo = std::lower_bound(mPassing.begin(), mPassing.end(), f);
    const auto hi = std::lower_bound(lo, mPassing.end(), f + c);
    const auto position = static_cast<int32_t>(lo - mPassing.begin());
    const auto erased = static_cast<int32_t>(hi - lo);
    for (auto it = hi; it != mPassing.end(); ++it)
        *it -= c;
    mPassing.erase(lo, hi);
    ForgetListIfAll();
    mDirty = false;
    if (erased > 0)
        BroadcastCaseDataChange(kNotifyCasesRemoved, position, erased, 0);
    if (mWholeRecompute)
        Reclassify(0, UpstreamCount(), false);
}

void vl_CCaseDataFilter::HandleValuesChanged(vl_CCaseDataNotification& notification)
{
    mDirty = false;
    Reclassify(notification.GetFirst(), notification.GetCount(), true, mPassAll);
    if (mWholeRecompute)
        Reclassify(0, UpstreamCount(), false);
}

void vl_CCaseDataFilter::FormulaChanged()
{
    mPassAll = !HasFilterFormula();
    if (mFormula != nullptr)
        mFormula->ClearCachedValues();
    InvalidateSelectionCache();
    COwnBatch batch(*this);
    // The list still says what the previous formula showed, so that exactly the cases
    // that appear or disappear are announced. Entries a stale list holds past the
    // upstream cases are dropped first.
    mDirty = false;
    if (GetUpstream() != nullptr) {
        const int32_t count = UpstreamCount();
        if (mAllUpTo >= 0)
            mAllUpTo = std::min(mAllUpTo, count);
        while (!mPassing.empty() && mPassing.back() >= count)
            mPassing.pop_back();
        Reclassify(0, count, false);
    } else {
        PassFirst(0);
    }
    BroadcastCaseDataChange(kNotifyFilterChanged, 0, 1, 0);
}

void vl_CCaseDataFilter::ReceiveNotification(qel_CNotification& notification)
{
    if (mNamespace != nullptr && notification.GetSender() == mNamespace) {
        switch (notification.GetCode()) {
        case kNotifyNamesChanged:
            FormulaChanged();
            return;
        case kNotifyIdentifierRenamed:
            if (mNamespace->IsInChangeBatch())
                mPendingFilterChange = true;
            else
                BroadcastCaseDataChange(kNotifyFilterChanged, 0, 1, 0);
            return;
        case kNotifyChangeBatchEnds:
            if (mPendingFilterChange) {
                mPendingFilterChange = false;
                BroadcastCaseDataChange(kNotifyFilterChanged, 0, 1, 0);
            }
            return;
        case kNotifyNotifierDying:
            mNamespace = nullptr;
            return;
        default:
            return;
        }
    }
    vl_CCaseDataClient::ReceiveNotification(notification);
}

// --- Stream layer

int32_t vl_CCaseDataFilter::GetLayerSize() const
{
    // An absent formula is written as the empty one: int32 0 and an empty string.
    return 1 + (mFormula != nullptr ? mFormula->GetStreamSize() : 5);
}

void vl_CCaseDataFilter::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt8(mFilterOn ? 1 : 0);
    if (mFormula != nullptr) {
        mFormula->WriteTo(stream);
    } else {
        stream.WriteInt32(0);
        qel_CString().WriteToStream(stream);
    }
}

void vl_CCaseDataFilter::ReadLayer(qel_CReadStream& stream)
{
    mFilterOn = stream.ReadUInt8() != 0;
    ListenToNamespace(nullptr);
    if (mFormula == nullptr)
        mFormula = NewFormula();
    if (mFormula != nullptr) {
        mFormula->ReadFrom(stream);
    } else {
        stream.ReadInt32();
        qel_CString text;
        text.ReadFromStream(stream);
        if (!text.empty())
            throw qel_XFormatError("Filter formula \"" + text + "\" cannot be read: no formulas are available");
    }
    BindFormula(NextUpstream(nullptr));
    mPassAll = !HasFilterFormula();
    mDirty = true;
    EnsureBuilt();
}
