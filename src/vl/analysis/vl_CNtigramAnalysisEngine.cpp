/*
 * Gathers the values of each distribution cell with their cases and has each cell record split its
 * values into k groups meant to hold equal shares. The count k lives both in an operand and in the
 * cell records: SetGroupCount brings the two together, and an edit of the operand comes back
 * through ReceiveNotification into SetGroupCount. Computing sizes the cells, collects the values,
 * then runs Compute on each record. The walks over groups and bins all end in FindGroup, which
 * brings the engine up to date first. The selection methods work from the group number that each
 * collected entry carries.
 */
#include "vl_CNtigramAnalysisEngine.h"

#include "qel_CIndexSet.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataNode.h"
#include "vl_COperand.h"
#include "vl_SNtigramCell.h"
#include "vl_UDistributionLayers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// NaN fails every ordered comparison, so a missing boundary takes neither branch in
// DragGroupBoundary and never moves a limit in GetRange.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Truncation into the 32-bit range; NaN gives 0.
int32_t TruncateToInt32(double x)
{
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so these cases
    // leave before the cast. NaN needs its own test because it would fail both range tests below.
    // The cast drops the fraction: 4.9 gives 4 and -4.9 gives -4.
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return INT32_MAX;
    if (x <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(x);
}

int32_t AddClamped(int32_t a, int32_t b)
{
    // The sum is formed in 64 bits because signed 32-bit overflow is undefined: INT32_MAX plus 1
    // stays INT32_MAX, which SetGroupCount then lowers to its cap.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Restores a flag when the scope ends, however it ends.
class CFlagScope {
public:
    // The flag must be false on entry. The destructor writes false, not the value found here, so
    // two scopes on one flag must not nest.
    explicit CFlagScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~CFlagScope() { mFlag = false; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& mFlag;
};

} // namespace

struct vl_CNtigramAnalysisEngine::SImpl {
    // Starts with one cell, but is empty after a computation without cases or while a layer is
    // read. The operand is then the only holder of k, so code that uses the first cell has to test
    // for empty.
    std::vector<vl_SNtigramCell> cells{vl_SNtigramCell(kDefaultGroupCount)};
    vl_COperand groupCount{qel_CStringListItem(kOperandNameList, 4).GetString(),
                           qel_CStringListItem(kOperandNameList, 5).GetString(), kDefaultGroupCount};
    // While the layer is read, and while the engine sets the operand itself, the operand's
    // notifications are not to set the group count again.
    bool reading = false;
    bool settingCount = false;
};

vl_CNtigramAnalysisEngine::vl_CNtigramAnalysisEngine(Owner owner)
    : vl_CDistributionAE(owner), mImpl(std::make_unique<SImpl>())
{
    mImpl->groupCount.SetHelpID(kGroupCountOperandID);
    mImpl->groupCount.SetNumberRequired(true);
    mImpl->groupCount.SetBooleanRequired(false);
    // The operand sits in the heap-held record, so the address given here stays the same until the
    // destructor stops listening.
    ListenTo(&mImpl->groupCount, kNotifyValueChanged);
}

vl_CNtigramAnalysisEngine::~vl_CNtigramAnalysisEngine()
{
    // The operand dies with the record, after this body.
    StopListening(&mImpl->groupCount);
}

std::unique_ptr<vl_CAnalysisEngine> vl_CNtigramAnalysisEngine::Create(Owner owner)
{
    return std::make_unique<vl_CNtigramAnalysisEngine>(owner);
}

vl_COperand& vl_CNtigramAnalysisEngine::GetGroupCountOperand()
{
    return mImpl->groupCount;
}

int32_t vl_CNtigramAnalysisEngine::GetNtigramCellCount() const
{
    return static_cast<int32_t>(mImpl->cells.size());
}

int32_t vl_CNtigramAnalysisEngine::GetCellGroupCount(int32_t cell) const
{
    if (cell < 0 || static_cast<size_t>(cell) >= mImpl->cells.size())
        return 0;
    return mImpl->cells[static_cast<size_t>(cell)].mGroupCount;
}

// --- Group count

int32_t vl_CNtigramAnalysisEngine::GetGroupCount()
{
    // The operand holds any finite number a formula gives it.
    return TruncateToInt32(mImpl->groupCount.GetNumericValue());
}

// Applies k to the cells and the operand, then makes the engine stale. Requests from code, from a
// drag and from the operand itself all come through here.
void vl_CNtigramAnalysisEngine::SetGroupCount(int32_t k)
{
    // The test uses k as asked, before the cap. If the cells hold 9 and the cap is 9, a request
    // for 12 still goes on, so an operand showing 12 is set back to 9.
    std::vector<vl_SNtigramCell>& cells = mImpl->cells;
    if (!cells.empty() && k == cells.front().mGroupCount)
        return;
    // The lower limit is applied last and wins: with a cap of 0, k becomes 1. With a cap of 9, 12
    // becomes 9.
    k = std::max(std::min(k, GetMinCellCount()), 1);
    // The records can differ in number from GetCellCount until the next computation, so the loop
    // stops at the smaller of the two.
    const size_t reach = std::min(cells.size(), static_cast<size_t>(std::max(GetCellCount(), 1)));
    for (size_t i = 0; i < reach; ++i)
        cells[i].SetGroupCount(k);
    {
        const CFlagScope setting(mImpl->settingCount);
        mImpl->groupCount.SetIntegerValue(k);
    }
    // Marked stale before the notification, so that a listener querying the engine from its
    // handler does not find it still marked current.
    MarkStale();
    Notify(kNotifyEngineChanged);
}

void vl_CNtigramAnalysisEngine::ChangeGroupCount(int32_t delta)
{
    SetGroupCount(AddClamped(GetGroupCount(), delta));
}

void vl_CNtigramAnalysisEngine::ResetGroupCount()
{
    if (!IsValueAxisLocked())
        SetGroupCount(kDefaultGroupCount);
}

// Moving a boundary inward asks for one group more, outward for one less. With a lower boundary of
// 10, x = 12 gives k + 1 and x = 8 gives k - 1. Only the direction counts, not the distance. An
// unknown edge or a missing boundary gives no change. The group is read through the pointer and
// not written.
void vl_CNtigramAnalysisEngine::DragGroupBoundary(int32_t cell, int32_t* group, int32_t edge, double x)
{
    if (group == nullptr)
        return;
    int32_t change = 0;
    if (edge == 1) {
        const double lower = GetBinBoundary(cell, *group, 1);
        change = x > lower ? 1 : (x < lower ? -1 : 0);
    } else if (edge == 2) {
        // Narrowing a group asks for one group more.
        const double upper = GetBinBoundary(cell, *group, 2);
        change = x < upper ? 1 : (x > upper ? -1 : 0);
    }
    SetGroupCount(AddClamped(GetGroupCount(), change));
}

// --- Computing

void vl_CNtigramAnalysisEngine::SetCellCount(int32_t n)
{
    const auto wanted = static_cast<size_t>(std::max(n, 1));
    std::vector<vl_SNtigramCell>& cells = mImpl->cells;
    // Cells of the right number are kept with their own group counts, including those just read
    // from a layer. Otherwise all are replaced, and counts that differed between cells give way to
    // the operand's.
    if (cells.size() == wanted)
        return;
    cells.clear();
    // Fresh cells take the operand's k, so that the two agree.
    cells.assign(wanted, vl_SNtigramCell::WithPendingGroupCount(GetGroupCount()));
}

void vl_CNtigramAnalysisEngine::ComputeDistribution()
{
    SetCellCount(std::max(GetCellCount(), 1));
    // Leaves no cells at all, so the readers find nothing to walk. The next computation with cases
    // rebuilds them from the operand's k.
    if (GetCaseCount() < 1) {
        mImpl->cells.clear();
        return;
    }
    CountValues();
}

void vl_CNtigramAnalysisEngine::CountValues()
{
    std::vector<vl_SNtigramCell>& cells = mImpl->cells;
    // Only the values are emptied; the records and their group counts stay. Without this a second
    // computation would append the same cases again.
    for (vl_SNtigramCell& cell : cells)
        cell.mValues.clear();
    struct StashValueInCaseDataVector : vl_UAnalysis::CDoToEachValueFunc {
        explicit StashValueInCaseDataVector(std::vector<vl_SNtigramCell>& cells) : cells(cells) {}
        void operator()(double x, int32_t cell, int32_t, int32_t caseIndex, bool selected) override
        {
            if (cell < 0 || static_cast<size_t>(cell) >= cells.size())
                return;
            vl_SNtigramCell::SEntry entry;
            entry.mCaseIndex = caseIndex;
            entry.mValue = x;
            entry.mSelected = selected;
            cells[static_cast<size_t>(cell)].mValues.push_back(entry);
        }
        std::vector<vl_SNtigramCell>& cells;
    } stash(cells);
    DoToEachValue(stash);
    // Runs after the whole walk, since a cell's values may arrive interleaved with those of other
    // cells.
    for (vl_SNtigramCell& cell : cells)
        cell.Compute();
}

// --- Reading the groups

double vl_CNtigramAnalysisEngine::GetBinBoundary(int32_t cell, int32_t group, int32_t which)
{
    const std::vector<vl_SNtigramCell>& cells = mImpl->cells;
    if ((which != 1 && which != 2) || cell < 0 || static_cast<size_t>(cell) >= cells.size() || group < 0)
        return kMissing;
    // Neighbouring groups share a boundary record, so k groups need k + 1 records. Group 2 has its
    // lower boundary in record 2 and its upper one in record 3.
    const auto record = static_cast<size_t>(group) + (which == 2 ? 1 : 0);
    const vl_SNtigramCell& c = cells[static_cast<size_t>(cell)];
    return record < c.mGroups.size() ? c.mGroups[record].mBoundary : kMissing;
}

// The even share n / k, the same for each group, which is why the group is ignored. It may be
// fractional: 10 values in 4 groups give 2.5.
double vl_CNtigramAnalysisEngine::GetBinCount(int32_t cell, int32_t /*group*/)
{
    const std::vector<vl_SNtigramCell>& cells = mImpl->cells;
    if (cell < 0 || static_cast<size_t>(cell) >= cells.size())
        return 0.0;
    const int32_t k = GetGroupCount();
    if (k < 1)
        return kMissing;
    return static_cast<double>(cells[static_cast<size_t>(cell)].mValues.size()) / static_cast<double>(k);
}

// A search whose test accepts nothing, so it visits each group; the two outputs end at -1 and are
// dropped.
void vl_CNtigramAnalysisEngine::DoToEachGroup(DoToOneNtigramBinFunc& func)
{
    struct CAll : TestOneNtigramBinFunc {
        explicit CAll(DoToOneNtigramBinFunc& func) : func(func) {}
        bool operator()(int32_t cell, int32_t group, double lower, double upper, double height,
                        double selected) override
        {
            func(cell, group, lower, upper, height, selected);
            return false;
        }
        DoToOneNtigramBinFunc& func;
    } all(func);
    int32_t cell, group;
    FindGroup(&cell, &group, all);
}

// Visits cells in order and groups in order within each, stopping at the first accepted. Both
// pointers must be valid, and both outputs stay -1 when nothing is accepted. The test must not
// change the cells, because the walk holds references into them.
bool vl_CNtigramAnalysisEngine::FindGroup(int32_t* cell, int32_t* group, TestOneNtigramBinFunc& test)
{
    *cell = -1;
    *group = -1;
    EnsureUpToDate();
    const std::vector<vl_SNtigramCell>& cells = mImpl->cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        const vl_SNtigramCell& c = cells[i];
        const int32_t groups = c.GetRecordGroupCount();
        for (int32_t j = 0; j < groups; ++j) {
            const auto r = static_cast<size_t>(j);
            if (test(static_cast<int32_t>(i), j, c.mGroups[r].mBoundary, c.mGroups[r + 1].mBoundary, c.GetHeight(j),
                     c.GetSelectedHeight(j))) {
                *cell = static_cast<int32_t>(i);
                *group = j;
                return true;
            }
        }
    }
    return false;
}

void vl_CNtigramAnalysisEngine::DoToEachBin(vl_CDoToEachDistBinFunc& func)
{
    struct CallDistBinFunc : DoToOneNtigramBinFunc {
        explicit CallDistBinFunc(vl_CDoToEachDistBinFunc& func) : func(func) {}
        void operator()(int32_t cell, int32_t group, double lower, double upper, double height,
                        double selected) override
        {
            func(cell, group, lower, upper, height, selected);
        }
        vl_CDoToEachDistBinFunc& func;
    } call(func);
    DoToEachGroup(call);
}

bool vl_CNtigramAnalysisEngine::FindBin(int32_t* cell, int32_t* group, vl_CTestDistBinFunc& test)
{
    struct CallTestDistBinFunc : TestOneNtigramBinFunc {
        explicit CallTestDistBinFunc(vl_CTestDistBinFunc& test) : test(test) {}
        bool operator()(int32_t c, int32_t g, double lower, double upper, double height, double selected) override
        {
            return test(c, g, lower, upper, height, selected);
        }
        vl_CTestDistBinFunc& test;
    } call(test);
    return FindGroup(cell, group, call);
}

void vl_CNtigramAnalysisEngine::GetRange(int32_t role, double& minimum, double& maximum, bool& allIntegers)
{
    allIntegers = false;
    if (role != 0 && role != 1)
        return;
    EnsureUpToDate();
    // Covers the first and last boundary of every cell: cells spanning 1 to 9 and 3 to 12 give 1
    // to 12. Without any boundary the range stays inverted, infinity to minus infinity.
    if (role == 0) {
        minimum = kInfinity;
        maximum = -kInfinity;
        for (const vl_SNtigramCell& cell : mImpl->cells) {
            if (cell.mGroups.empty())
                continue;
            // Missing boundaries (NaN) lose every comparison and are passed over.
            if (cell.mGroups.front().mBoundary < minimum)
                minimum = cell.mGroups.front().mBoundary;
            if (cell.mGroups.back().mBoundary > maximum)
                maximum = cell.mGroups.back().mBoundary;
        }
        return;
    }
    // Heights start from 0, and an infinite or NaN height is passed over so that it cannot set the
    // range. Without groups the answer is 0 to 0.
    struct GetMaxHeightOfNtigramBinFunc : DoToOneNtigramBinFunc {
        void operator()(int32_t, int32_t, double, double, double height, double) override
        {
            if (std::isfinite(height) && height > largest)
                largest = height;
        }
        double largest = 0.0;
    } highest;
    DoToEachGroup(highest);
    minimum = 0.0;
    maximum = highest.largest;
}

// --- Selecting the cases of a group

template <class F>
void vl_CNtigramAnalysisEngine::ChangeSelectionInGroup(int32_t cell, int32_t group, F change)
{
    // Works on a copy of the node's selection, or on an empty set when there is none, and hands it
    // back in one call, so the node gets one change for the whole group. Cases outside the group
    // keep their state.
    vl_CCaseDataNode* node = GetCaseDataNode();
    if (node == nullptr || cell < 0 || static_cast<size_t>(cell) >= mImpl->cells.size())
        return;
    qel_CIndexSet selection;
    if (const qel_CIndexSet* current = node->GetSelection())
        selection = *current;
    for (const vl_SNtigramCell::SEntry& entry : mImpl->cells[static_cast<size_t>(cell)].mValues) {
        if (entry.mGroup == group)
            change(selection, entry.mCaseIndex);
    }
    node->SetSelection(selection);
}

void vl_CNtigramAnalysisEngine::SelectCasesInGroup(int32_t cell, int32_t group)
{
    ChangeSelectionInGroup(cell, group, [](qel_CIndexSet& set, int32_t i) { set.Add(i); });
}

void vl_CNtigramAnalysisEngine::DeselectCasesInGroup(int32_t cell, int32_t group)
{
    ChangeSelectionInGroup(cell, group, [](qel_CIndexSet& set, int32_t i) { set.Remove(i); });
}

// Adds to the set without emptying it, so a caller can gather several groups in one set.
void vl_CNtigramAnalysisEngine::CollectCasesInGroup(int32_t cell, int32_t group, qel_CIndexSet& cases)
{
    if (cell < 0 || static_cast<size_t>(cell) >= mImpl->cells.size())
        return;
    for (const vl_SNtigramCell::SEntry& entry : mImpl->cells[static_cast<size_t>(cell)].mValues) {
        if (entry.mGroup == group)
            cases.Add(entry.mCaseIndex);
    }
}

// --- Notifications and streaming

void vl_CNtigramAnalysisEngine::ReceiveNotification(qel_CNotification& notification)
{
    // Passing the operand's own number back in applies the truncation and the cap. An entry of 4.7
    // while the cells hold 4 truncates to 4 and changes nothing. The base gets the notification in
    // either case.
    if (notification.GetCode() == kNotifyValueChanged && !mImpl->reading && !mImpl->settingCount)
        SetGroupCount(GetGroupCount());
    vl_CDistributionAE::ReceiveNotification(notification);
}

// Four bytes, plus four for each cell: 3 cells make 16. This has to agree with what WriteLayer
// puts out.
int32_t vl_CNtigramAnalysisEngine::GetLayerSize() const
{
    return 4 + 4 * static_cast<int32_t>(mImpl->cells.size());
}

void vl_CNtigramAnalysisEngine::WriteLayer(qel_CWriteStream& stream) const
{
    std::vector<int32_t> groupCounts;
    groupCounts.reserve(mImpl->cells.size());
    for (const vl_SNtigramCell& cell : mImpl->cells)
        groupCounts.push_back(cell.mGroupCount);
    vl_UDistributionLayers::WriteNtigramLayer(stream, groupCounts);
}

void vl_CNtigramAnalysisEngine::ReadLayer(qel_CReadStream& stream)
{
    {
        // The operand's values here are the document's, not requests for another count:
        // reacting would lower them to the cases of a node the engine does not have yet.
        const CFlagScope reading(mImpl->reading);
        // The default stands if the layer lists no cells; otherwise the first cell's count
        // replaces it below. Should reading throw, the engine is left with no cells and this
        // default, and the scope still clears the flag.
        mImpl->groupCount.SetIntegerValue(kDefaultGroupCount);
        mImpl->cells.clear();
        const std::vector<int32_t> groupCounts = vl_UDistributionLayers::ReadNtigramLayer(stream);
        mImpl->cells.reserve(groupCounts.size());
        for (const int32_t k : groupCounts)
            mImpl->cells.push_back(vl_SNtigramCell::WithPendingGroupCount(k));
        if (!mImpl->cells.empty())
            mImpl->groupCount.SetIntegerValue(mImpl->cells.front().mGroupCount);
    }
    MarkStale();
    Notify(kNotifyEngineChanged);
}
