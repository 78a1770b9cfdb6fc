/*
 * Splits an engine's cases into cells through two borrowed nominal engines and walks the finite
 * numbers at (0, 0) together with their cells. SetAttributes must run before SetCategoryEngine,
 * because the split role found by the first decides which engine the second keeps as primary.
 * Questions about cells are forwarded to the primary engine, with a fixed answer when there is
 * none. DoToEachValue is the central walk: it joins blocks of numbers from a cursor with blocks of
 * cells from a CCellWalk, and CountValues and GetRange are small visitors run through it.
 */
#include "vl_CCellAnalysisEngine.h"

#include "vl_CAnalysisCursor.h"
#include "vl_CCaseDataNode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

vl_CCellAnalysisEngine::vl_CCellAnalysisEngine(Owner owner) : vl_CAnalysisEngine(owner) {}

vl_CCellAnalysisEngine::~vl_CCellAnalysisEngine() = default;

void vl_CCellAnalysisEngine::SetAttributes(const std::vector<SAttributeEntry>& entries)
{
    vl_CAnalysisEngine::SetAttributes(entries);
    // Cleared first, so a list with no bound entry of role 0 or 1 leaves -1, and an engine handed
    // over later for either role is ignored.
    mSplitRole = -1;
    for (const SAttributeEntry& entry : entries) {
        if (!entry.reference.IsBound())
            continue;
        // Later entries overwrite earlier ones. In the order role 0, role 1: two categorical
        // entries end at 1, two numeric ones at 0, and a numeric role 0 with a categorical role 1
        // gives 1 both times.
        if (entry.role == 0)
            mSplitRole = entry.categorical ? 0 : 1;
        else if (entry.role == 1)
            mSplitRole = entry.categorical ? 1 : 0;
    }
}

void vl_CCellAnalysisEngine::SetCategoryEngine(int32_t role, vl_CNominalAnalysisEngine* engine)
{
    if (role == mSplitRole) {
        mPrimary = engine;
        mPrimaryNotifier = engine;
    } else if (role == 2) {
        mSecondary = engine;
        mSecondaryNotifier = engine;
    } else {
        return;
    }
    // The three codes are registered together, so a receiver found for the first stands for all of
    // them, and an engine handed over again or for both slots is not registered twice. A null
    // engine only clears its slot.
    if (engine != nullptr && !engine->HasReceiver(this, kNotifyEngineChanged)) {
        ListenTo(engine, kNotifyEngineChanged);
        ListenTo(engine, kNotifyNominalCategoriesChanged);
        ListenTo(engine, kNotifyNotifierDying);
    }
}

void vl_CCellAnalysisEngine::NotifierDying(qel_MNotifier* notifier)
{
    // Compared with the pointers kept when they were handed over: the dying engine is half
    // destroyed by now.
    if (notifier == nullptr || (notifier != mPrimaryNotifier && notifier != mSecondaryNotifier)) {
        vl_CAnalysisEngine::NotifierDying(notifier);
        return;
    }
    // Two separate tests rather than an else: one engine may fill both slots, and both must then
    // be cleared.
    if (notifier == mPrimaryNotifier) {
        mPrimary = nullptr;
        mPrimaryNotifier = nullptr;
    }
    if (notifier == mSecondaryNotifier) {
        mSecondary = nullptr;
        mSecondaryNotifier = nullptr;
    }
    // Announced only after the pointers are cleared, since a receiver may ask for cells at once
    // and must not reach the dying engine.
    Invalidate();
    Notify(kNotifyEngineChanged);
}

void vl_CCellAnalysisEngine::LetCategoryEnginesHearFirst(qel_CNotification& notification)
{
    // Read again after the first: what it hears may let go of an engine.
    HearFirst(notification, mPrimary);
    HearFirst(notification, mSecondary);
}

bool vl_CCellAnalysisEngine::HasActiveNode()
{
    // Leaves before the node is dereferenced below.
    if (!IsNodeActive())
        return false;
    RefreshBindings();
    const vl_CCaseDataNode& node = *GetCaseDataNode();
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    // Bound and contained are kept apart: an unbound role is acceptable, while a bound one whose
    // attribute the node lacks makes the engine inactive.
    const auto contained = [&](int32_t role, bool& bound) {
        bound = slots.HasSlot(role, 0) && slots.GetSlot(role, 0).reference.IsBound();
        return bound && node.HasCaseAttribute(slots.GetSlot(role, 0).reference);
    };
    bool bound0, bound1;
    const bool has0 = contained(0, bound0);
    const bool has1 = contained(1, bound1);
    // With role 0 bound and present and role 1 unbound, both brackets hold and has0 satisfies the
    // last test; with both unbound the brackets hold too, and only the last test rejects.
    return (!bound0 || has0) && (!bound1 || has1) && vl_CAnalysisEngine::HasActiveNode() && mPrimary != nullptr &&
           (has0 || has1);
}

bool vl_CCellAnalysisEngine::HasSecondarySplit()
{
    return mSecondary != nullptr && mSecondary->GetCategoryCount() > 0;
}

int32_t vl_CCellAnalysisEngine::GetCellOfCase(int32_t caseIndex)
{
    return mPrimary != nullptr ? mPrimary->GetCellOfCase(caseIndex) : 0;
}

bool vl_CCellAnalysisEngine::HasOneCell(int32_t& cell)
{
    // Set even when the answer is false, so the caller must go by the result and not by the cell.
    cell = 0;
    return mPrimary == nullptr;
}

vl_CCellAnalysisEngine::CCellWalk::CCellWalk(vl_CCellAnalysisEngine& engine)
    : mEngine(engine), mPrimary(engine.mPrimary), mSecondary(engine.mSecondary)
{
    // An update posts notifications, and a receiver may hand over or destroy an engine.
    if (mPrimary != nullptr)
        mPrimaryCells = mPrimary->GetCellLookup();
    // The copied mSecondary may point to a destroyed engine by now, so the pointers are compared
    // before it is used.
    Recheck();
    if (mSecondary != nullptr && !mAskEngine)
        mSecondaryCells = mSecondary->GetCellLookup();
    Recheck();
}

void vl_CCellAnalysisEngine::CCellWalk::GetCells(int32_t first, int32_t count, int32_t* cells,
                                                  int32_t* secondaryCells) const
{
    if (mAskEngine) {
        for (int32_t k = 0; k < count; ++k) {
            cells[k] = mEngine.GetCellOfCase(first + k);
            secondaryCells[k] = mEngine.GetSecondaryCellOfCase(first + k);
        }
        return;
    }
    if (mPrimary != nullptr)
        mPrimaryCells.Fill(first, count, cells);
    else
        std::fill(cells, cells + count, 0);
    if (mSecondary != nullptr)
        mSecondaryCells.Fill(first, count, secondaryCells);
    else
        std::fill(secondaryCells, secondaryCells + count, 0);
}

void vl_CCellAnalysisEngine::CCellWalk::Recheck()
{
    // Compares pointers without dereferencing them. The flag is never reset, so a walk that has
    // lost its tables stays on the case by case path to its end.
    if (mEngine.mPrimary != mPrimary || mEngine.mSecondary != mSecondary)
        mAskEngine = true;
}

int32_t vl_CCellAnalysisEngine::GetCellCaseCount(int32_t cell)
{
    return mPrimary != nullptr ? mPrimary->GetCellCaseCount(cell) : GetCaseCount();
}

void vl_CCellAnalysisEngine::DoToEachCell(vl_UNominal::CDoToEachCategoryFunc& func)
{
    RefreshBindings();
    if (HasActiveNode() && mPrimary != nullptr)
        mPrimary->DoToEachCategory(func);
}

int32_t vl_CCellAnalysisEngine::FindCellIf(vl_UNominal::CTestCategoryFunc& /*test*/)
{
    return -1;
}

int32_t vl_CCellAnalysisEngine::GetSecondaryCellOfCase(int32_t caseIndex)
{
    return mSecondary != nullptr ? mSecondary->GetCellOfCase(caseIndex) : 0;
}

int32_t vl_CCellAnalysisEngine::GetCellCount()
{
    // 0 without a primary engine, although GetCellOfCase then puts each case in cell 0: a loop up
    // to this count visits nothing.
    return mPrimary != nullptr ? mPrimary->GetCategoryCount() : 0;
}

int32_t vl_CCellAnalysisEngine::GetMaxCellCount()
{
    return mPrimary != nullptr && !mPrimary->HasNoCategories() ? mPrimary->GetMaxCount() : GetCaseCount();
}

int32_t vl_CCellAnalysisEngine::GetMinCellCount()
{
    return mPrimary != nullptr && !mPrimary->HasNoCategories() ? mPrimary->GetMinCount() : GetCaseCount();
}

void vl_CCellAnalysisEngine::GetCellName(int32_t cell, qel_CString& text)
{
    if (mPrimary != nullptr && !mPrimary->HasNoCategories())
        mPrimary->GetCategoryName(cell, text);
}

void vl_CCellAnalysisEngine::ResetCellOrder()
{
    if (mPrimary != nullptr)
        mPrimary->EnsureDefaultOrder(true);
}

void vl_CCellAnalysisEngine::GetPrimaryAttributeName(qel_CString& text)
{
    if (HasRole(0))
        GetAttributeName(0, text, 0);
    else
        text.clear();
}

void vl_CCellAnalysisEngine::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mSplitRole);
}

void vl_CCellAnalysisEngine::ReadLayer(qel_CReadStream& stream)
{
    // Must be read before the nominal engines are handed over again, because SetCategoryEngine
    // compares their role with it.
    mSplitRole = stream.ReadInt32();
}

// --- Univariate engine

vl_CUnivariateAE::vl_CUnivariateAE(Owner owner) : vl_CCellAnalysisEngine(owner) {}

std::unique_ptr<vl_CAnalysisEngine> vl_CUnivariateAE::Create(Owner owner)
{
    return std::make_unique<vl_CUnivariateAE>(owner);
}

void vl_CUnivariateAE::DoToEachValue(vl_UAnalysis::CDoToEachValueFunc& func)
{
    RefreshBindings();
    vl_CCaseDataNode* node = GetCaseDataNode();
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    // HasActiveNode stands first because it guards the use of node. The slot needs its own test,
    // as an engine can be active through role 1 alone.
    if (!HasActiveNode() || node->GetCaseCount() == 0 || !slots.HasSlot(0, 0) || !slots.GetSlot(0, 0).reference.IsBound())
        return;
    vl_CAnalysisCursor cursor(*node, slots.GetSlot(0, 0).reference);
    vl_UAnalysis::CSelectionWalk selection(node->GetSelection());
    // The nominal engines are brought up to date at the first usable value, as asking
    // each value's cells would, and then read from their tables a block at a time. The
    // values of a block that are visited are gathered at the front of the arrays and
    // handed over in one call.
    std::optional<CCellWalk> cells;
    constexpr int32_t kBlock = vl_CAnalysisCursor::kBlockSize;
    double values[kBlock];
    int32_t primary[kBlock];
    int32_t secondary[kBlock];
    int32_t cases[kBlock];
    cursor.ForEachBlockOfNumbers([&](int32_t first, const double* numbers, int32_t count) {
        int32_t k = 0;
        while (k < count && !std::isfinite(numbers[k]))
            ++k;
        // A block without a finite number ends here, before the nominal engines are asked for
        // anything.
        if (k == count)
            return;
        // Later blocks recheck, because the visitor called for an earlier block may have caused an
        // engine to be replaced or let go.
        if (!cells)
            cells.emplace(*this);
        else
            cells->Recheck();
        // The cells land at the same index as their numbers, so entry j of each array belongs to
        // case first + j.
        cells->GetCells(first + k, count - k, primary + k, secondary + k);
        // Mostly every case from the first usable value on is visited: the block is then
        // handed over as it was read.
        bool whole = true;
        // The single & evaluates all three tests without a branch per value; each array is filled
        // from k on, so no test depends on another.
        for (int32_t j = k; j < count; ++j)
            whole &= std::isfinite(numbers[j]) & (primary[j] != -1) & (secondary[j] != -1);
        if (whole) {
            for (int32_t j = k; j < count; ++j)
                cases[j - k] = first + j;
            func.OnBlock({numbers + k, primary + k, secondary + k, cases, count - k}, selection);
            return;
        }
        // In place: entry m is written after entry k >= m was read.
        int32_t m = 0;
        for (; k < count; ++k) {
            const bool visited = std::isfinite(numbers[k]) && primary[k] != -1 && secondary[k] != -1;
            // Written whether visited or not; m moves on only for a visited entry, so a rejected
            // one is overwritten. With first = 100, numbers NaN, 4, NaN, 6, cells 0, 1, 1, 0 and
            // no secondary engine, k starts at 1 and the result is values 4, 6, cells 1, 0, cases
            // 101, 103 and m = 2.
            values[m] = numbers[k];
            primary[m] = primary[k];
            secondary[m] = secondary[k];
            cases[m] = first + k;
            m += visited ? 1 : 0;
        }
        if (m > 0)
            func.OnBlock({values, primary, secondary, cases, m}, selection);
    });
}

void vl_CUnivariateAE::DoToEachValuePair(vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    RefreshBindings();
    if (!HasActiveNode())
        return;
    vl_CAttributeReference x, legend;
    GetAttribute(0, x, 0);
    GetAttribute(kRoleNumericLegend, legend, 0);
    vl_CAnalysisEngine::DoToEachValuePair(func, -1, 0, x, legend);
}

int32_t vl_CUnivariateAE::CountValues()
{
    struct CCount : vl_UAnalysis::CDoToEachValueFunc {
        void operator()(double, int32_t, int32_t, int32_t, bool) override { ++count; }
        void OnBlock(const vl_UAnalysis::SValueBlock& block, vl_UAnalysis::CSelectionWalk&) override
        {
            count += block.count;
        }
        int32_t count = 0;
    } count;
    // The walk is virtual, so the count follows an override of it.
    DoToEachValue(count);
    return count.count;
}

void vl_CUnivariateAE::GetRange(int32_t role, double& minimum, double& maximum, bool& allIntegers)
{
    if (role != 0) {
        vl_CAnalysisEngine::GetRange(role, minimum, maximum, allIntegers);
        return;
    }
    struct CRange : vl_UAnalysis::CDoToEachValueFunc {
        void operator()(double x, int32_t, int32_t, int32_t, bool) override { Add(x); }
        void OnBlock(const vl_UAnalysis::SValueBlock& block, vl_UAnalysis::CSelectionWalk&) override
        {
            // In locals: the members might share memory with the block, as far as the
            // compiler knows, and would be stored and read again for every value.
            CRange local = *this;
            for (int32_t k = 0; k < block.count; ++k)
                local.Add(block.values[k]);
            low = local.low;
            high = local.high;
            integers = local.integers;
        }
        void Add(double x)
        {
            low = std::min(low, x);
            high = std::max(high, x);
            // Once false it stays false: 3.0 keeps it, 2.5 clears it for good.
            integers = integers && std::trunc(x) == x;
        }
        // The limits start reversed so that the first value replaces both. When no value is
        // visited they come back as they are, minimum above maximum and allIntegers true, which a
        // caller must expect.
        double low = std::numeric_limits<double>::max();
        double high = -std::numeric_limits<double>::max();
        bool integers = true;
    } range;
    DoToEachValue(range);
    minimum = range.low;
    maximum = range.high;
    allIntegers = range.integers;
}
