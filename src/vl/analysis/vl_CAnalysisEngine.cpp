#include "vl_CAnalysisEngine.h"

#include "qel_CIndexSet.h"
#include "vl_CAnalysisCursor.h"
#include "vl_CAttribute.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CDataElement.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CUnitRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// The codes an engine hears from its node, in the order it registers for them.
constexpr qel_FourCC kNodeCodes[] = {
    kNotifySourceAttached,    kNotifySourceDetached,     kNotifySourcesChanged,     kNotifyCaseValuesChanged,
    kNotifyCasesInserted,     kNotifyCasesRemoved,       kNotifyAllCleared,         kNotifySelectionChanged,
    kNotifyAttributeAdded,    kNotifyAttributeRemoved,   kNotifyAttributeRenamed,   kNotifyFilterChanged,
    qel_FourChar("CStC"),     qel_FourChar("CtSw"),      kNotifyChangeBatchBegins,  kNotifyChangeBatchEnds,
};

// The referenced attribute is in the node (bound again by name if it left) and holds case
// values.
bool ResolvesToCaseAttribute(const vl_CCaseDataNode& node, vl_CAttributeReference& reference)
{
    if (!node.ValidateReference(reference))
        return false;
    const vl_CAttribute* attribute = reference.GetAttribute();
    return attribute != nullptr && attribute->AsCaseAttribute() != nullptr;
}

// Calls f with every slot of the table (const or not).
template <class Table, class F>
void ForEachSlot(Table& slots, F f)
{
    for (int32_t role = 0; role < slots.GetRoleCount(); ++role) {
        for (int32_t i = 0; i < slots.GetSlotCount(role); ++i)
            f(slots.GetSlot(role, i));
    }
}

void UnbindAll(vl_CAttributeSlotTable& slots)
{
    ForEachSlot(slots, [](vl_SAttributeSlot& slot) { slot.reference.Unbind(); });
}

// The sum, range and integrality of the finite numbers of a walk, taken block by block in
// walk order.
struct SFiniteSums {
    double sum = 0.0;
    double low = kLargest;
    double high = -kLargest;
    bool integers = true;

    // Adds the finite numbers of the block and gathers them at its front, in order;
    // answers how many there are. Not inlined into the walk: there the sums would live
    // across the reads of the cursor, in memory, and be stored and loaded for every value.
    [[gnu::noinline]] int32_t Gather(double* block, int32_t count)
    {
        double s = sum;
        double lo = low;
        double hi = high;
        bool whole = integers;
        int32_t kept = 0;
        for (int32_t k = 0; k < count; ++k) {
            const double x = block[k];
            if (!std::isfinite(x))
                continue;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            s += x;
            whole = whole && std::trunc(x) == x;
            block[kept++] = x;
        }
        sum = s;
        low = lo;
        high = hi;
        integers = whole;
        return kept;
    }
};

// Reads x, y and, when given, the numeric legend a block of cases at a time (a case
// without a value slot reads as NaN) and gathers the pairs whose numbers are all usable at
// the front of the block, in case order.
class CPairReader {
public:
    CPairReader(const vl_CCaseDataNode& node, const vl_CAttributeReference& x, const vl_CAttributeReference& y,
                const vl_CAttributeReference* legend)
        : mCount(node.GetCaseCount()), mX(node, x), mY(node, y)
    {
        if (legend != nullptr)
            mLegend = std::make_unique<vl_CAnalysisCursor>(node, *legend);
    }

    // f(first case, xs, ys, offsets, count): the usable pairs of the block of cases from
    // first on, offsets[k] the place of pair k's case in the block.
    template <class F>
    void ForEachBlock(F f)
    {
        constexpr int32_t kBlock = vl_CAnalysisCursor::kBlockSize;
        double xs[kBlock], ys[kBlock], zs[kBlock];
        int32_t offsets[kBlock];
        for (int32_t first = 0; first < mCount; first += kBlock) {
            const int32_t count = std::min(kBlock, mCount - first);
            mX.ReadNumbers(first, count, xs);
            mY.ReadNumbers(first, count, ys);
            int32_t used = 0;
            // In place, without a branch per case: entry used is written after entry
            // k >= used was read.
            if (mLegend) {
                mLegend->ReadNumbers(first, count, zs);
                for (int32_t k = 0; k < count; ++k) {
                    const bool usable = vl_UAnalysis::IsUsable(xs[k]) && vl_UAnalysis::IsUsable(ys[k]) &&
                                        vl_UAnalysis::IsUsable(zs[k]);
                    xs[used] = xs[k];
                    ys[used] = ys[k];
                    offsets[used] = k;
                    used += usable ? 1 : 0;
                }
            } else {
                for (int32_t k = 0; k < count; ++k) {
                    const bool usable = vl_UAnalysis::IsUsable(xs[k]) && vl_UAnalysis::IsUsable(ys[k]);
                    xs[used] = xs[k];
                    ys[used] = ys[k];
                    offsets[used] = k;
                    used += usable ? 1 : 0;
                }
            }
            if (used > 0)
                f(first, xs, ys, static_cast<const int32_t*>(offsets), used);
        }
    }

private:
    int32_t mCount;
    vl_CAnalysisCursor mX;
    vl_CAnalysisCursor mY;
    std::unique_ptr<vl_CAnalysisCursor> mLegend;
};

} // namespace

vl_CAnalysisEngine::vl_CAnalysisEngine(Owner owner) : mOwner(owner) {}

vl_CAnalysisEngine::~vl_CAnalysisEngine() = default;

void vl_CAnalysisEngine::GetAttribute(int32_t role, vl_CAttributeReference& out, int32_t index)
{
    RefreshBindings();
    if (mSlots.HasSlot(role, index))
        out = mSlots.GetSlot(role, index).reference;
    else
        out = vl_CAttributeReference();
}

void vl_CAnalysisEngine::GetAttributeName(int32_t role, qel_CString& name, int32_t index)
{
    vl_CAttributeReference reference;
    GetAttribute(role, reference, index);
    if (reference.IsBound())
        name = reference.GetAttribute()->GetName();
    else
        name.clear();
}

int32_t vl_CAnalysisEngine::GetCaseCount() const
{
    return mNode != nullptr ? mNode->GetCaseCount() : 0;
}

void vl_CAnalysisEngine::SetCaseDataNode(vl_CCaseDataNode* node)
{
    if (node == mNode)
        return;
    if (mNode != nullptr)
        StopListening(mNode);
    mNode = node;
    mNodeNotifier = node;
    if (node != nullptr) {
        for (const qel_FourCC code : kNodeCodes)
            ListenTo(node, code);
        // Not among the codes passed on: the engine must learn that its node goes away.
        ListenTo(node, kNotifyNotifierDying);
    }
    // What was computed belongs to the former node.
    NodeChanged();
    Notify(kNotifySourceAttached);
}

void vl_CAnalysisEngine::NodeChanged()
{
    Invalidate();
}

void vl_CAnalysisEngine::SetAttributes(const std::vector<SAttributeEntry>& entries)
{
    mSlots.Clear();
    for (const SAttributeEntry& entry : entries)
        mSlots.PutReference(entry.role, mSlots.GetSlotCount(entry.role), entry.reference);
}

void vl_CAnalysisEngine::SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t index)
{
    PutAttribute(reference, role, index);
    Invalidate();
    Notify(kNotifyEngineChanged);
}

void vl_CAnalysisEngine::InsertAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t position)
{
    mSlots.InsertReference(role, reference, position);
    Invalidate();
    Notify(kNotifyEngineChanged);
}

void vl_CAnalysisEngine::SetAttributeTable(const vl_CAttributeSlotTable& table)
{
    mSlots = table;
    Invalidate();
    Notify(kNotifyEngineChanged);
}

void vl_CAnalysisEngine::PurgeMissingAttributes()
{
    if (mNode == nullptr)
        return;
    ForEachSlot(mSlots, [this](vl_SAttributeSlot& slot) {
        if (slot.reference.IsBound() && !ResolvesToCaseAttribute(*mNode, slot.reference))
            slot.reference = vl_CAttributeReference();
    });
}

void vl_CAnalysisEngine::SetCategoryEngine(int32_t /*role*/, vl_CNominalAnalysisEngine* /*engine*/) {}

uint16_t vl_CAnalysisEngine::GetAttributeUnit(int32_t role)
{
    if (mNode == nullptr || !mSlots.HasSlot(role, 0))
        return 0;
    const vl_CAttributeReference& reference = mSlots.GetSlot(role, 0).reference;
    return reference.IsBound() ? mNode->GetUnit(reference) : 0;
}

void vl_CAnalysisEngine::GetUnitName(int32_t role, bool plural, qel_CString& text)
{
    text.clear();
    const uint16_t unit = GetAttributeUnit(role);
    if (unit == 0)
        return;
    const vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    if (registry.IsDateTimeUnit(unit))
        return;
    const vl_SUnitRecord& record = registry.GetUnitRecord(unit);
    text = plural ? record.GetName(0.0) : record.GetLabel(1.0);
}

void vl_CAnalysisEngine::GetRange(int32_t role, double& minimum, double& maximum, bool& allIntegers)
{
    minimum = kLargest;
    maximum = -kLargest;
    allIntegers = true;
    for (int32_t i = 0; i < mSlots.GetSlotCount(role); ++i) {
        double m, M;
        bool integers;
        GetSlotRange(role, i, m, M, integers);
        minimum = std::min(minimum, m);
        maximum = std::max(maximum, M);
        allIntegers = allIntegers && integers;
    }
}

bool vl_CAnalysisEngine::HasActiveNode()
{
    return IsNodeActive();
}

int32_t vl_CAnalysisEngine::GetCellOfCase(int32_t /*caseIndex*/)
{
    return 0;
}

void vl_CAnalysisEngine::LetCategoryEnginesHearFirst(qel_CNotification& /*notification*/) {}

void vl_CAnalysisEngine::HearFirst(qel_CNotification& notification, vl_CNominalAnalysisEngine* engine)
{
    qel_MNotifier* sender = notification.GetSender();
    if (engine == nullptr || static_cast<vl_CAnalysisEngine*>(engine) == this || sender == nullptr ||
        sender != mNodeNotifier)
        return;
    sender->DeliverAhead(notification, *engine);
}

void vl_CAnalysisEngine::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        NotifierDying(notification.GetSender());
        return;
    }
    // Before anything is passed on: a view told of a typed category asks for the case's
    // new cell, which the categories engine knows only once it has heard the change.
    LetCategoryEnginesHearFirst(notification);
    const bool sourceGone = code == kNotifyAllCleared || code == kNotifySourcesChanged ||
                            code == kNotifySourceDetached || code == kNotifyAttributeRemoved;
    if (sourceGone) {
        // Unbound, names kept, so that each can bind again by name.
        UnbindAll(mSlots);
    }
    if (!IsInChangeBatch() || code == kNotifyChangeBatchEnds) {
        if (code == kNotifySourceAttached || code == kNotifyCaseValuesChanged || code == kNotifyCasesInserted ||
            code == kNotifyCasesRemoved) {
            Invalidate();
        } else if (sourceGone) {
            RefreshBindings();
            Invalidate();
        } else if (code == kNotifyAttributeRenamed) {
            RefreshBindings();
        } else if (code == kNotifyChangeBatchBegins) {
            Invalidate();
            BeginChangeBatch();
            return;
        } else if (code == kNotifyChangeBatchEnds) {
            Invalidate();
            RefreshBindings();
            if (!IsInChangeBatch())
                BeginChangeBatch();
            EndChangeBatch();
        }
    }
    if (code == kNotifyChangeBatchBegins)
        return;
    // Views that redraw only the cases whose selection changed need the range.
    if (const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
        change != nullptr && code == kNotifySelectionChanged) {
        vl_CCaseDataNotification forwarded(*change, this);
        Broadcast(forwarded);
        return;
    }
    Notify(code);
}

void vl_CAnalysisEngine::NotifierDying(qel_MNotifier* notifier)
{
    // Compared with the pointer kept at attaching: the node is half destroyed by now.
    if (mNode == nullptr || notifier != mNodeNotifier)
        return;
    // The dying notifier detaches its receivers itself.
    mNode = nullptr;
    mNodeNotifier = nullptr;
    UnbindAll(mSlots);
    NodeChanged();
    if (IsInChangeBatch())
        EndChangeBatch();
    Notify(kNotifySourceDetached);
}

void vl_CAnalysisEngine::PutAttribute(const vl_CAttributeReference& reference, int32_t role, int32_t index)
{
    mSlots.PutReference(role, index, reference);
    Notify(kNotifyEngineChanged);
}

void vl_CAnalysisEngine::Invalidate()
{
    ForEachSlot(mSlots, [](vl_SAttributeSlot& slot) { slot.statsValid = false; });
}

bool vl_CAnalysisEngine::HasRole(int32_t role) const
{
    return role >= 0 && role < mSlots.GetRoleCount();
}

int32_t vl_CAnalysisEngine::FindAttribute(int32_t role, const vl_CAttributeReference& reference) const
{
    return mSlots.FindSlot(role, reference);
}

int32_t vl_CAnalysisEngine::CountRolesWithAttributes() const
{
    int32_t roles = 0;
    for (int32_t role = 0; role < mSlots.GetRoleCount(); ++role) {
        for (int32_t i = 0; i < mSlots.GetSlotCount(role); ++i) {
            if (!mSlots.GetSlot(role, i).reference.IsNull()) {
                ++roles;
                break;
            }
        }
    }
    return roles;
}

int32_t vl_CAnalysisEngine::CountAssignedAttributes() const
{
    int32_t count = 0;
    ForEachSlot(mSlots, [&count](const vl_SAttributeSlot& slot) {
        if (!slot.reference.IsNull())
            ++count;
    });
    return count;
}

bool vl_CAnalysisEngine::IsNodeActive() const
{
    return mNode != nullptr && mNode->IsConnected();
}

void vl_CAnalysisEngine::RefreshBindings()
{
    if (mNode == nullptr)
        return;
    ForEachSlot(mSlots, [this](vl_SAttributeSlot& slot) {
        if (!slot.reference.IsNull() && !ResolvesToCaseAttribute(*mNode, slot.reference))
            slot.reference.Unbind();
    });
}

void vl_CAnalysisEngine::GetSlotStats(int32_t role, int32_t index, vl_SUnivariateStats& stats, uint16_t& unit,
                                      bool& allIntegers)
{
    unit = 0;
    allIntegers = true;
    if (!mSlots.IsStatsValid(role, index)) {
        vl_SAttributeSlot& slot = mSlots.GetSlot(role, index);
        if (HasActiveNode() && ResolvesToCaseAttribute(*mNode, slot.reference)) {
            vl_SUnivariateStats computed;
            bool integers = true;
            vl_CAnalysisCursor cursor(*mNode, slot.reference);
            // The numbers are read block by block into room for every case (left
            // uninitialised) and the finite ones gathered in place at the front, in case
            // order: the order the sums are taken in.
            const int32_t n = std::max(mNode->GetCaseCount(), 0);
            const std::unique_ptr<double[]> values(new double[static_cast<size_t>(n)]);
            int32_t used = 0;
            SFiniteSums sums;
            for (int32_t first = 0; first < n; first += vl_CAnalysisCursor::kBlockSize) {
                const int32_t count = std::min(vl_CAnalysisCursor::kBlockSize, n - first);
                double* block = values.get() + used;
                cursor.ReadNumbers(first, count, block);
                used += sums.Gather(block, count);
            }
            integers = sums.integers;
            if (used > 0) {
                computed.InitCountSum(used, sums.sum);
                computed.SetRange(sums.low, sums.high);
                computed.SetSumSquaredDeviations(vl_UAnalysis::SumSquaredDeviations(
                    std::span<const double>(values.get(), static_cast<size_t>(used)), computed.GetMean()));
            }
            slot.stats = computed;
            slot.unit = cursor.GetUnit();
            slot.allIntegers = integers;
            slot.statsValid = true;
        } else {
            // Statistics of an attribute that is gone must not outlive it: the slot answers
            // none, and stays stale so that the next request tries again.
            slot.stats = vl_SUnivariateStats();
            slot.unit = 0;
            slot.allIntegers = true;
        }
    }
    if (mSlots.HasSlot(role, index)) {
        const vl_SAttributeSlot& slot = mSlots.GetSlot(role, index);
        stats = slot.stats;
        unit = slot.unit;
        allIntegers = slot.allIntegers;
    }
}

void vl_CAnalysisEngine::ComputeUnivariateStats(int32_t role, int32_t index, vl_SUnivariateStats& stats)
{
    uint16_t unit;
    bool allIntegers;
    GetSlotStats(role, index, stats, unit, allIntegers);
}

uint16_t vl_CAnalysisEngine::GetSlotUnit(int32_t role, int32_t index)
{
    vl_SUnivariateStats stats;
    uint16_t unit;
    bool allIntegers;
    GetSlotStats(role, index, stats, unit, allIntegers);
    return unit;
}

void vl_CAnalysisEngine::GetSlotRange(int32_t role, int32_t index, double& minimum, double& maximum,
                                      bool& allIntegers)
{
    vl_SUnivariateStats stats;
    uint16_t unit;
    GetSlotStats(role, index, stats, unit, allIntegers);
    if (stats.HasRange()) {
        minimum = stats.mMinimum;
        maximum = stats.mMaximum;
    } else {
        minimum = kLargest;
        maximum = -kLargest;
    }
}

bool vl_CAnalysisEngine::IsCaseSelected(int32_t caseIndex) const
{
    if (mNode == nullptr)
        return false;
    const qel_CIndexSet* selection = mNode->GetSelection();
    return selection != nullptr && selection->Contains(caseIndex);
}

void vl_CAnalysisEngine::DoToEachCaseInCell(const std::vector<vl_CAttributeReference>& references,
                                            vl_UAnalysis::CDoToEachCaseFunc& func,
                                            const vl_UAnalysis::CCellComparator& comparator)
{
    RefreshBindings();
    if (!HasActiveNode())
        return;
    std::vector<std::unique_ptr<vl_CAnalysisCursor>> cursors;
    std::vector<uint16_t> units;
    for (const vl_CAttributeReference& reference : references) {
        if (reference.IsBound()) {
            cursors.push_back(std::make_unique<vl_CAnalysisCursor>(*mNode, reference));
            units.push_back(cursors.back()->GetUnit());
        } else {
            cursors.push_back(nullptr);
            units.push_back(0);
        }
    }
    func.SetUnits(units);
    std::vector<vl_CDataElement> values(references.size());
    const int32_t n = mNode->GetCaseCount();
    for (int32_t i = 0; i < n; ++i) {
        const bool everyCursor =
            std::all_of(cursors.begin(), cursors.end(), [i](const auto& cursor) { return !cursor || cursor->StandsOn(i); });
        if (!everyCursor || !comparator.Accepts(i))
            continue;
        for (size_t k = 0; k < cursors.size(); ++k) {
            if (cursors[k])
                cursors[k]->ValueAt(i, values[k]);
            else
                values[k].Clear();
        }
        func(values, i, IsCaseSelected(i));
    }
}

void vl_CAnalysisEngine::DoToEachCase(const std::vector<vl_CAttributeReference>& references,
                                      vl_UAnalysis::CDoToEachCaseFunc& func)
{
    const vl_UAnalysis::CCellComparator everyCase;
    DoToEachCaseInCell(references, func, everyCase);
}

bool vl_CAnalysisEngine::HasOneCell(int32_t& cell)
{
    cell = 0;
    return true;
}

void vl_CAnalysisEngine::DoToEachValuePair(vl_UAnalysis::CDoToEachPairedValueFunc& func, int32_t cellFilter,
                                           int32_t extra, const vl_CAttributeReference& x,
                                           const vl_CAttributeReference& y)
{
    if (mNode == nullptr || mNode->GetCaseCount() == 0 || !x.IsBound() || !y.IsBound())
        return;
    const auto accepts = [cellFilter](int32_t cell) { return (cellFilter == -1 || cellFilter == cell) && cell != -1; };
    int32_t common = 0;
    const bool oneCell = HasOneCell(common);
    if (oneCell && !accepts(common))
        return;
    CPairReader pairs(*mNode, x, y, NumericLegend());
    // The selection as it is when the walk begins; the cell is asked for the cases whose
    // values are usable, pair after pair between the calls of the functor, unless every
    // case is in one.
    vl_UAnalysis::CSelectionWalk selection(mNode->GetSelection());
    pairs.ForEachBlock([&](int32_t first, double* xs, double* ys, const int32_t* offsets, int32_t count) {
        for (int32_t k = 0; k < count; ++k) {
            const int32_t i = first + offsets[k];
            const int32_t cell = oneCell ? common : GetCellOfCase(i);
            if (oneCell || accepts(cell))
                func(xs[k], ys[k], extra, cell, i, selection.Contains(i));
        }
    });
}

void vl_CAnalysisEngine::DoToEachBlockOfValuePairs(vl_UAnalysis::CDoToEachBlockOfPairsFunc& func,
                                                   int32_t cellFilter, const vl_CAttributeReference& x,
                                                   const vl_CAttributeReference& y)
{
    if (mNode == nullptr || mNode->GetCaseCount() == 0 || !x.IsBound() || !y.IsBound())
        return;
    const auto accepts = [cellFilter](int32_t cell) { return (cellFilter == -1 || cellFilter == cell) && cell != -1; };
    int32_t common = 0;
    const bool oneCell = HasOneCell(common);
    if (oneCell && !accepts(common))
        return;
    CPairReader pairs(*mNode, x, y, NumericLegend());
    pairs.ForEachBlock([&](int32_t first, double* xs, double* ys, const int32_t* offsets, int32_t count) {
        if (!oneCell) {
            // The pairs of other cells leave the front of the block, in place.
            int32_t kept = 0;
            for (int32_t k = 0; k < count; ++k) {
                if (accepts(GetCellOfCase(first + offsets[k]))) {
                    xs[kept] = xs[k];
                    ys[kept] = ys[k];
                    ++kept;
                }
            }
            count = kept;
        }
        if (count > 0)
            func(xs, ys, count);
    });
}

void vl_CAnalysisEngine::DoToEachValueOfRole(int32_t role, vl_UAnalysis::CDoToEachValueFunc& func)
{
    RefreshBindings();
    if (!HasActiveNode() || mNode->GetCaseCount() == 0 || !mSlots.HasSlot(role, 0))
        return;
    const vl_CAttributeReference& reference = mSlots.GetSlot(role, 0).reference;
    if (!reference.IsBound())
        return;
    vl_CAnalysisCursor cursor(*mNode, reference);
    vl_UAnalysis::CSelectionWalk selection(mNode->GetSelection());
    cursor.ForEachUsableNumber([&](int32_t i, double x) { func(x, 0, 0, i, selection.Contains(i)); });
}

const vl_CAttributeReference* vl_CAnalysisEngine::NumericLegend() const
{
    return HasNumericLegend() ? &mSlots.GetSlot(kRoleNumericLegend, 0).reference : nullptr;
}

bool vl_CAnalysisEngine::HasNumericLegend() const
{
    return mSlots.HasSlot(kRoleNumericLegend, 0) && mSlots.GetSlot(kRoleNumericLegend, 0).reference.IsBound();
}

double vl_CAnalysisEngine::GetNumericLegendValue(int32_t caseIndex)
{
    if (!HasActiveNode() || !mSlots.HasSlot(kRoleNumericLegend, 0))
        return std::numeric_limits<double>::quiet_NaN();
    return mNode->GetNumber(caseIndex, mSlots.GetSlot(kRoleNumericLegend, 0).reference);
}

void vl_CAnalysisEngine::WriteLayer(qel_CWriteStream& stream) const
{
    // A string field that no version fills: written empty, read and dropped.
    qel_CString().WriteToStream(stream);
    stream.WriteUInt8(mFlag);
}

void vl_CAnalysisEngine::ReadLayer(qel_CReadStream& stream)
{
    qel_CString unused;
    unused.ReadFromStream(stream);
    mFlag = stream.ReadUInt8();
}

// --- Archiver

void vl_CAnalysisEngineArchiver::Register(qel_FourCC id, Creator creator)
{
    Archiver::Instance().Register(id, creator);
}

bool vl_CAnalysisEngineArchiver::IsRegistered(qel_FourCC id)
{
    return Archiver::Instance().IsRegistered(id);
}

// An engine of a class without creator used to write nothing: the engine was lost from the
// document without a word, and a reader expecting an engine took the next object for it.
// It is refused instead, as every other archiver refuses such a class.
void vl_CAnalysisEngineArchiver::Write(qel_CWriteStream& stream, const vl_CAnalysisEngine& engine)
{
    Archiver::Instance().WriteObject(stream, engine);
}

int32_t vl_CAnalysisEngineArchiver::GetSize(const vl_CAnalysisEngine& engine)
{
    return Archiver::Instance().GetObjectSize(engine);
}

std::unique_ptr<vl_CAnalysisEngine> vl_CAnalysisEngineArchiver::Read(qel_CReadStream& stream,
                                                                     vl_CAnalysisEngine::Owner owner)
{
    return Archiver::Instance().ReadObject(stream, owner);
}
