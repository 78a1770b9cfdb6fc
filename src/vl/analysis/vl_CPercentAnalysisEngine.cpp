/*
 * Caches the values of each cell in ascending order and answers rank, percentile, normal score and
 * range queries from that cache. Changes only clear mCellsValid; the next query rebuilds
 * everything in UpdateCells, which reads the values through the base engine's walk. Most queries
 * get their cell from ActiveCell, which refreshes the bindings, requires an active node and brings
 * the cells up to date. Walks that call a functor work on a copy of the cell, because the functor
 * may cause a rebuild. Selection changes are written to the case data node, not to the cached
 * flags.
 */
#include "vl_CPercentAnalysisEngine.h"

#include "vl_CContinuousDistribution.h"
#include "qel_CIndexSet.h"
#include "vl_CCaseDataNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The proportion (r - 0.5) / n lies strictly between 0 and 1 for ranks 1 to n, so the score is
// finite. Rank 1 of 4 has proportion 0.125 and a score of about -1.15.
double NormalScore(int32_t rank, int32_t n)
{
    static const vl_CNormalDistribution standard(0.0, 1.0);
    return standard.Quantile(vl_SPercentilePosition(n).GetProportion(rank));
}

// Rank 3 of 5 gives 100 * 2.5 / 5 = 50.
double Percentile(int32_t rank, int32_t n)
{
    return 100.0 * vl_SPercentilePosition(n).GetProportion(rank);
}

// Ascending by value; equal values in case order, so that the ranks do not depend on the
// order the values came in.
struct FPrecedes {
    // A strict order over finite values; a NaN would compare false both ways and break the sort
    // and the binary searches.
    bool operator()(const vl_SPercentValue& a, const vl_SPercentValue& b) const
    {
        return a.value < b.value || (a.value == b.value && a.caseIndex < b.caseIndex);
    }
};
constexpr FPrecedes Precedes;

// Sorts values that are nearly in order by insertion: each value out of place is moved to
// where it belongs. The cost is the values' count plus the distances moved; false, with
// the values still a permutation of what they were, when the moves exceed the budget.
bool SortNearlySorted(std::vector<vl_SPercentValue>& values, size_t budget)
{
    size_t moved = 0;
    // Starts at the second value, as one value is in order by itself; an empty vector has no
    // begin() + 1 to start from.
    for (auto it = values.begin() + (values.empty() ? 0 : 1); it < values.end(); ++it) {
        // Everything before `it` is already sorted, so a value that does not precede its neighbour
        // is in place and costs one comparison.
        if (!Precedes(*it, *(it - 1)))
            continue;
        // The search covers only the sorted part. In 1, 2, 5, 6, 3 the 3 belongs at index 2, which
        // adds 2 to the moves.
        const auto at = std::upper_bound(values.begin(), it, *it, Precedes);
        moved += static_cast<size_t>(it - at);
        // Tested before the rotation, so giving up leaves whole values behind, none lost or
        // doubled.
        if (moved > budget)
            return false;
        // Shifts the values from `at` up by one and puts the value of `it` in the gap, which keeps
        // the part up to `it` sorted.
        std::rotate(at, it, it + 1);
    }
    return true;
}

// Puts the cell's values in order. After a small change (one value edited) the values,
// laid out in the order of the previous update, are almost sorted: they are then put in
// order by insertion instead of sorting them all again. `previous` maps a case to its
// position in this cell's previous order, or -1.
void SortCell(std::vector<vl_SPercentValue>& values, const std::vector<int32_t>& previous, size_t previousSize)
{
    // With a different count the old positions cannot be a permutation of the new values, so the
    // full sort is used at once.
    if (previousSize == values.size() && !values.empty()) {
        std::vector<vl_SPercentValue> laidOut(values.size());
        // Marks the positions already filled. As many values as positions, each in range and none
        // taken twice, means every slot of laidOut is filled.
        std::vector<uint8_t> taken(values.size(), 0);
        bool permutation = true;
        for (const vl_SPercentValue& value : values) {
            const size_t caseIndex = static_cast<size_t>(value.caseIndex);
            // A negative case index turns into a huge size_t, fails the comparison and counts as
            // not found.
            const int32_t at = caseIndex < previous.size() ? previous[caseIndex] : -1;
            if (at < 0 || static_cast<size_t>(at) >= laidOut.size() || taken[static_cast<size_t>(at)] != 0) {
                permutation = false;
                break;
            }
            laidOut[static_cast<size_t>(at)] = value;
            taken[static_cast<size_t>(at)] = 1;
        }
        // The budget grows with the count: 100 values may move 400 places in total, while one
        // edited value needs at most 99. Many edits exceed it and fall through to the full sort.
        if (permutation && SortNearlySorted(laidOut, 4 * laidOut.size())) {
            values = std::move(laidOut);
            return;
        }
    }
    // `values` is still as it came in, since the attempt above worked on laidOut.
    std::sort(values.begin(), values.end(), Precedes);
}

} // namespace

vl_SPercentCell::vl_SPercentCell() : mean(kNaN), standardDeviation(kNaN) {}

vl_CPercentAnalysisEngine::vl_CPercentAnalysisEngine(Owner owner) : vl_CUnivariateAE(owner) {}

vl_CPercentAnalysisEngine::~vl_CPercentAnalysisEngine() = default;

std::unique_ptr<vl_CAnalysisEngine> vl_CPercentAnalysisEngine::Create(Owner owner)
{
    return std::make_unique<vl_CPercentAnalysisEngine>(owner);
}

// The flag is cleared after the base call, so cells rebuilt while the attributes were being
// replaced are dropped as well.
void vl_CPercentAnalysisEngine::SetAttributes(const std::vector<SAttributeEntry>& entries)
{
    vl_CUnivariateAE::SetAttributes(entries);
    mCellsValid = false;
}

// The cells are marked stale before the base sees the notification, so a query made during its
// handling does not get the old values. The two batch codes leave the cells as they are.
void vl_CPercentAnalysisEngine::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code != kNotifyChangeBatchBegins && code != kNotifyChangeBatchEnds)
        mCellsValid = false;
    vl_CUnivariateAE::ReceiveNotification(notification);
}

void vl_CPercentAnalysisEngine::NodeChanged()
{
    mCellsValid = false;
    vl_CUnivariateAE::NodeChanged();
}

// Cell numbers are the primary engine's category numbers. Without that engine there is still one
// cell, 0, but no category to test.
int32_t vl_CPercentAnalysisEngine::FindCellIf(vl_UNominal::CTestCategoryFunc& test)
{
    vl_CNominalAnalysisEngine* primary = GetCategoryEngine();
    return primary != nullptr ? primary->FindCategoryIf(test) : -1;
}

// The old order has to be recorded before the cells are cleared, and the flag is set only once
// every cell is sorted and has its statistics.
void vl_CPercentAnalysisEngine::UpdateCells()
{
    if (mCellsValid)
        return;
    // Where each case stood in the previous order, for the re-sort after a small change.
    std::vector<std::vector<int32_t>> previousPositions;
    std::vector<size_t> previousSizes;
    // Each position table is as long as the largest case index in its cell, so the memory can grow
    // with cells times cases; from 64 cells on, no order is kept and every cell is sorted in full.
    if (mCells.size() < 64) {
        previousPositions.resize(mCells.size());
        for (size_t c = 0; c < mCells.size(); ++c) {
            std::vector<int32_t>& positions = previousPositions[c];
            for (size_t k = 0; k < mCells[c].values.size(); ++k) {
                const size_t caseIndex = static_cast<size_t>(std::max(mCells[c].values[k].caseIndex, 0));
                // Cases that were not in this cell keep -1 in the gaps.
                if (caseIndex >= positions.size())
                    positions.resize(caseIndex + 1, -1);
                // An old order of cases 7, 2, 4 gives positions[7] = 0, positions[2] = 1 and
                // positions[4] = 2.
                positions[caseIndex] = static_cast<int32_t>(k);
            }
            previousSizes.push_back(mCells[c].values.size());
        }
    }
    // Starting from new cells also sets the running sums back to 0 before the walk adds to them.
    mCells.clear();
    vl_CNominalAnalysisEngine* primary = GetCategoryEngine();
    const int32_t categories = primary != nullptr ? primary->GetCategoryCount() : 0;
    // Without a category engine, or with no categories, all values share cell 0.
    mCells.resize(static_cast<size_t>(std::max(categories, 1)));

    struct CPlaceAValueInCell : vl_UAnalysis::CDoToEachValueFunc {
        explicit CPlaceAValueInCell(std::vector<vl_SPercentCell>& cells) : mCells(cells) {}
        void operator()(double x, int32_t cell, int32_t, int32_t caseIndex, bool selected) override
        {
            // A cell past the categories counted above cannot be placed (the categories
            // cannot change during the walk; this keeps the write in bounds regardless).
            if (cell < 0 || static_cast<size_t>(cell) >= mCells.size())
                return;
            vl_SPercentCell& target = mCells[static_cast<size_t>(cell)];
            target.values.push_back({caseIndex, x, static_cast<uint8_t>(selected ? 1 : 0)});
            target.sum += x;
            target.sumOfSquares += x * x;
        }
        std::vector<vl_SPercentCell>& mCells;
    } place(mCells);
    // The qualified call matters: this class's own DoToEachValue calls UpdateCells, which would
    // recurse without end while mCellsValid is still false.
    vl_CUnivariateAE::DoToEachValue(place);

    for (size_t c = 0; c < mCells.size(); ++c) {
        vl_SPercentCell& cell = mCells[c];
        // A named empty vector lets the conditional below yield a reference, so the position table
        // is not copied.
        static const std::vector<int32_t> kNone;
        // Cell c may now hold other cases than the old cell c, for example after the categories
        // changed. SortCell detects this and sorts in full.
        SortCell(cell.values, c < previousPositions.size() ? previousPositions[c] : kNone,
                 c < previousSizes.size() ? previousSizes[c] : 0);
        const int32_t n = static_cast<int32_t>(cell.values.size());
        cell.mean = n > 0 ? cell.sum / n : kNaN;
        vl_SUnivariateStats stats;
        stats.InitFromSums(n, cell.sum, cell.sumOfSquares);
        cell.standardDeviation = stats.GetSampleStdDev();
    }
    mCellsValid = true;
}

// Needs no active node, unlike the queries that use ActiveCell, and so returns at least 1 even
// then.
int32_t vl_CPercentAnalysisEngine::GetCellCount()
{
    UpdateCells();
    return static_cast<int32_t>(mCells.size());
}

// The pointer leads into mCells and is valid only until the next rebuild. Callers that run a
// functor must copy the values first; those that only read can use it directly.
const vl_SPercentCell* vl_CPercentAnalysisEngine::ActiveCell(int32_t cell)
{
    RefreshBindings();
    if (!HasActiveNode())
        return nullptr;
    UpdateCells();
    if (cell < 0 || static_cast<size_t>(cell) >= mCells.size())
        return nullptr;
    return &mCells[static_cast<size_t>(cell)];
}

void vl_CPercentAnalysisEngine::DoToEachValue(vl_UAnalysis::CDoToEachValueFunc& func)
{
    RefreshBindings();
    if (!HasActiveNode())
        return;
    UpdateCells();
    // The cell count is read again on each pass and each cell is fetched anew, so a rebuild caused
    // by the functor cannot leave the loop with an old index or pointer.
    for (int32_t cell = 0; cell < static_cast<int32_t>(mCells.size()); ++cell)
        DoToEachValueInCell(cell, func);
}

void vl_CPercentAnalysisEngine::DoToEachValueInCell(int32_t cell, vl_UAnalysis::CDoToEachValueFunc& func)
{
    const vl_SPercentCell* values = ActiveCell(cell);
    if (values == nullptr)
        return;
    // A copy: the functor may change the selection, which drops the cells.
    const std::vector<vl_SPercentValue> copy = values->values;
    // The selected flag is the one at the time of the copy, even if the functor has changed the
    // selection since.
    for (const vl_SPercentValue& v : copy)
        func(v.value, cell, GetSecondaryCellOfCase(v.caseIndex), v.caseIndex, v.selected != 0);
}

int32_t vl_CPercentAnalysisEngine::FindValueInCell(int32_t cell, vl_UAnalysis::CTestEachValueFunc& test)
{
    const double inf = std::numeric_limits<double>::infinity();
    // With low at +infinity and high at -infinity every finite value lies outside the range, so
    // all of them are tested.
    return FindValueOutsideRange(cell, inf, -inf, test);
}

int32_t vl_CPercentAnalysisEngine::FindValueOutsideRange(int32_t cell, double low, double high,
                                                         vl_UAnalysis::CTestEachValueFunc& test)
{
    const vl_SPercentCell* values = ActiveCell(cell);
    if (values == nullptr)
        return -1;
    const std::vector<vl_SPercentValue> copy = values->values;
    for (const vl_SPercentValue& v : copy) {
        // The bounds themselves count as inside: for 2 to 5 a value of 1 or 6 is tested, 2 and 5
        // are skipped.
        if (!(v.value < low || v.value > high))
            continue;
        if (test(v.value, cell, GetSecondaryCellOfCase(v.caseIndex), v.caseIndex, v.selected != 0))
            return v.caseIndex;
    }
    return -1;
}

// A binary search, which relies on the ascending order. In 1, 3, 3, 7 the answer is 3 for v = 3, 7
// for v = 4 and NaN for v = 8.
double vl_CPercentAnalysisEngine::GetValueAtOrAbove(int32_t cell, double v)
{
    const vl_SPercentCell* values = ActiveCell(cell);
    if (values == nullptr)
        return kNaN;
    const auto it = std::lower_bound(values->values.begin(), values->values.end(), v,
                                     [](const vl_SPercentValue& a, double x) { return a.value < x; });
    return it == values->values.end() ? kNaN : it->value;
}

double vl_CPercentAnalysisEngine::GetValueAtOrBelow(int32_t cell, double v)
{
    const vl_SPercentCell* values = ActiveCell(cell);
    if (values == nullptr)
        return kNaN;
    // Finds the first value above v; the one before it is the answer. In 1, 3, 3, 7 that is 3 for
    // v = 4, and NaN for v = 0, where nothing comes before.
    const auto it = std::upper_bound(values->values.begin(), values->values.end(), v,
                                     [](double x, const vl_SPercentValue& a) { return x < a.value; });
    return it == values->values.begin() ? kNaN : std::prev(it)->value;
}

double vl_CPercentAnalysisEngine::GetPercentile(int32_t cell, double p)
{
    const vl_SPercentCell* values = ActiveCell(cell);
    // The empty cell has to be turned away here, because the code below reads at least one value.
    if (values == nullptr || values->values.empty() || std::isnan(p))
        return kNaN;
    const int32_t n = static_cast<int32_t>(values->values.size());
    const double position = vl_SPercentilePosition(n).GetPosition(p);
    // Positions count from 1, so value i is at index i - 1 and index i holds the next one.
    const int32_t i = vl_UAnalysis::ClampPosition(position, n);
    const double lower = values->values[static_cast<size_t>(i - 1)].value;
    // With i = 2 and a position of 2.5 the result is the mean of the second and third values. The
    // test i < n keeps the last value from being paired with one past the end.
    if (position - std::floor(position) >= 0.5 && i < n)
        return (lower + values->values[static_cast<size_t>(i)].value) / 2.0;
    return lower;
}

// Works from the sums without asking for an active node. For a cell outside the range the caller's
// stats stay untouched.
void vl_CPercentAnalysisEngine::GetCellStats(int32_t cell, vl_SUnivariateStats& stats)
{
    UpdateCells();
    if (cell < 0 || static_cast<size_t>(cell) >= mCells.size())
        return;
    const vl_SPercentCell& values = mCells[static_cast<size_t>(cell)];
    stats.InitFromSums(static_cast<int32_t>(values.values.size()), values.sum, values.sumOfSquares);
}

// The rank is the index in the sorted copy plus 1, so equal values get successive ranks, not a
// shared one: 2, 2, 5 have percentiles of about 16.7, 50 and 83.3.
template <class FScore>
void vl_CPercentAnalysisEngine::DoToEachRank(int32_t cell, vl_UAnalysis::CDoToEachPairedValueFunc& func,
                                             FScore score)
{
    const vl_SPercentCell* values = ActiveCell(cell);
    if (values == nullptr)
        return;
    const std::vector<vl_SPercentValue> copy = values->values;
    const int32_t n = static_cast<int32_t>(copy.size());
    for (int32_t r = 1; r <= n; ++r) {
        const vl_SPercentValue& v = copy[static_cast<size_t>(r - 1)];
        func(v.value, score(r, n), cell, GetSecondaryCellOfCase(v.caseIndex), v.caseIndex, v.selected != 0);
    }
}

// Stops at the first accepted rank. The test is not told the case index; the case is returned
// instead.
template <class FScore>
int32_t vl_CPercentAnalysisEngine::FindRank(int32_t cell, vl_UAnalysis::CTestEachPairedValueFunc& test, FScore score)
{
    const vl_SPercentCell* values = ActiveCell(cell);
    if (values == nullptr)
        return -1;
    const std::vector<vl_SPercentValue> copy = values->values;
    const int32_t n = static_cast<int32_t>(copy.size());
    for (int32_t r = 1; r <= n; ++r) {
        const vl_SPercentValue& v = copy[static_cast<size_t>(r - 1)];
        if (test(v.value, score(r, n), cell, 0, v.selected != 0))
            return v.caseIndex;
    }
    return -1;
}

template <class FScore>
int32_t vl_CPercentAnalysisEngine::FindRankInAnyCell(vl_UAnalysis::CTestEachPairedValueFunc& test, FScore score)
{
    // A cell that is empty or has no match answers -1, and the search goes on with the next one.
    for (int32_t cell = 0; cell < GetCellCount(); ++cell) {
        const int32_t found = FindRank(cell, test, score);
        if (found != -1)
            return found;
    }
    return -1;
}

void vl_CPercentAnalysisEngine::DoToEachPercentileInCell(int32_t cell, vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    DoToEachRank(cell, func, Percentile);
}

void vl_CPercentAnalysisEngine::DoToEachPercentile(vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    for (int32_t cell = 0; cell < GetCellCount(); ++cell)
        DoToEachRank(cell, func, Percentile);
}

int32_t vl_CPercentAnalysisEngine::FindPercentileInCell(int32_t cell, vl_UAnalysis::CTestEachPairedValueFunc& test)
{
    return FindRank(cell, test, Percentile);
}

int32_t vl_CPercentAnalysisEngine::FindPercentile(vl_UAnalysis::CTestEachPairedValueFunc& test)
{
    return FindRankInAnyCell(test, Percentile);
}

void vl_CPercentAnalysisEngine::DoToEachNormalScoreInCell(int32_t cell, vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    DoToEachRank(cell, func, NormalScore);
}

void vl_CPercentAnalysisEngine::DoToEachNormalScore(vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    for (int32_t cell = 0; cell < GetCellCount(); ++cell)
        DoToEachRank(cell, func, NormalScore);
}

int32_t vl_CPercentAnalysisEngine::FindNormalScoreInCell(int32_t cell, vl_UAnalysis::CTestEachPairedValueFunc& test)
{
    return FindRank(cell, test, NormalScore);
}

int32_t vl_CPercentAnalysisEngine::FindNormalScore(vl_UAnalysis::CTestEachPairedValueFunc& test)
{
    return FindRankInAnyCell(test, NormalScore);
}

// The scores depend only on the count, not on the values. Four values give about -1.15 and 1.15; a
// single value gives 0 for both.
void vl_CPercentAnalysisEngine::GetNormalScoreRange(int32_t cell, double& lowest, double& highest)
{
    const vl_SPercentCell* values = ActiveCell(cell);
    if (values == nullptr || values->values.empty()) {
        lowest = kNaN;
        highest = kNaN;
        return;
    }
    const int32_t n = static_cast<int32_t>(values->values.size());
    lowest = NormalScore(1, n);
    highest = NormalScore(n, n);
}

void vl_CPercentAnalysisEngine::SelectValuesInRange(int32_t cell, double low, double high)
{
    const vl_SPercentCell* values = ActiveCell(cell);
    if (values == nullptr)
        return;
    qel_CIndexSet selection;
    // All cases are collected before the node is touched, since the change of selection can make
    // these cells stale. With 1 already selected, values 1, 2, 3 and the range 1 to 3 give a
    // selection of 2 and 3.
    for (const vl_SPercentValue& v : values->values) {
        if (v.selected == 0 && low <= v.value && v.value <= high)
            selection.Add(v.caseIndex);
    }
    vl_CCaseDataNode* node = GetCaseDataNode();
    qel_CChangeBatchScope batch(node);
    node->SetSelection(selection);
}

bool vl_CPercentAnalysisEngine::IsAnySelectedValueInRange(int32_t cell, double low, double high)
{
    const vl_SPercentCell* values = ActiveCell(cell);
    if (values == nullptr)
        return false;
    // Reads the cell without a copy, as the predicate calls nothing that could rebuild the cells.
    return std::any_of(values->values.begin(), values->values.end(), [low, high](const vl_SPercentValue& v) {
        return v.selected != 0 && low <= v.value && v.value <= high;
    });
}

void vl_CPercentAnalysisEngine::ToggleValuesInRange(int32_t cell, double low, double high)
{
    const vl_SPercentCell* values = ActiveCell(cell);
    if (values == nullptr)
        return;
    vl_CCaseDataNode* node = GetCaseDataNode();
    const qel_CIndexSet* current = node->GetSelection();
    // Starts from a copy of the node's selection, so cases outside the range or in other cells
    // keep their state. A null selection counts as empty.
    qel_CIndexSet selection = current != nullptr ? *current : qel_CIndexSet();
    for (const vl_SPercentValue& v : values->values) {
        // With 2 and 3 selected and the range 2 to 5, the values 2, 3, 4, 5 end with 2, 4 and 5
        // selected. When low equals high only the second branch applies, so nothing is deselected.
        if (low < v.value && v.value < high)
            selection.Toggle(v.caseIndex);
        else if ((v.value == low || v.value == high) && !selection.Contains(v.caseIndex))
            selection.Add(v.caseIndex);
    }
    qel_CChangeBatchScope batch(node);
    node->SetSelection(selection);
}
