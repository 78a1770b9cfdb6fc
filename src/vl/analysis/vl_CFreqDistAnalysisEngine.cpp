/*
 * Sorts the values of one attribute into bins of equal width, per category cell, and hands out bar
 * heights, boundaries and the cases behind a bar. The grid consists of two operands, alignment and
 * width, plus a bin count; the counts are kept apart from it and can be rebuilt at any time.
 * Reading methods first call EnsureUpToDate, which leads to ComputeDistribution when the bins are
 * stale. The setters and the drag recount at once and notify. Operand changes from outside arrive
 * through ReceiveNotification, and binsDefined decides whether a computation may choose the grid
 * itself.
 */
#include "vl_CFreqDistAnalysisEngine.h"

#include "qel_CIndexSet.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataNode.h"
#include "vl_COperand.h"
#include "vl_UBinning.h"
#include "vl_UDistributionLayers.h"
#include "vl_CUnitRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Sent by BuildBins when it lays out a new number of bins; SetCellCount replaces the cells without
// it.
constexpr qel_FourCC kNotifyBinCountChanged = qel_FourChar("NBch");
constexpr qel_FourCC kNotifyHeightScaleChanged = qel_FourChar("HSsc");

// The selected cases are included in count, so selected never exceeds it.
struct SBin {
    int32_t count = 0;
    int32_t selected = 0;
};
using Cell = std::vector<SBin>;

// An operand named by two items of the engine's string list, accepting finite numbers only.
std::unique_ptr<vl_COperand> MakeOperand(int32_t firstItem, double value, int32_t operandID)
{
    // The two names are neighbours in the string list: the width takes items 0 and 1, the
    // alignment 2 and 3.
    const int16_t list = vl_CFreqDistAnalysisEngine::kOperandNameList;
    auto operand = std::make_unique<vl_COperand>(qel_CStringListItem(list, firstItem).GetString(),
                                                 qel_CStringListItem(list, firstItem + 1).GetString(), value);
    operand->SetHelpID(operandID);
    operand->SetNumberRequired(true);
    operand->SetBooleanRequired(false);
    return operand;
}

// Counts what landed in the bins. Values outside the grid are missing here, and so from the totals
// behind proportions and percentages.
int32_t SumOfCounts(const Cell& cell)
{
    int32_t n = 0;
    for (const SBin& bin : cell)
        n += bin.count;
    return n;
}

bool IsWholeNumber(double x)
{
    // The finite test matters for infinity, which equals its own truncation.
    return std::isfinite(x) && std::trunc(x) == x;
}

// Counts values into the bins of a grid: a value whose bin lies in 0 ... binCount - 1 and
// whose cell exists increments that bin, and its selected count when its case is selected.
class CBinCounter {
public:
    // Making a counter sets the existing bins to zero but keeps their layout, so it must be made
    // after the grid has its final size. A copy refers to the same cells and does not clear them
    // again.
    CBinCounter(std::vector<Cell>& cells, double alignment, double width, int32_t binCount)
        : mCells(cells), mIndex(alignment, width), mBinCount(binCount)
    {
        for (Cell& cell : mCells)
            std::fill(cell.begin(), cell.end(), SBin());
    }
    void Add(double x, int32_t cell, int32_t selected)
    {
        int32_t k = 0;
        if (!mIndex.Find(x, k) || k < 0 || k >= mBinCount || cell < 0 || static_cast<size_t>(cell) >= mCells.size())
            return;
        Cell& bins = mCells[static_cast<size_t>(cell)];
        // The cells can be shorter than the bin count for a while: ReadLayer sets the count before
        // Read lays out the bins.
        if (static_cast<size_t>(k) >= bins.size())
            return;
        SBin& bin = bins[static_cast<size_t>(k)];
        ++bin.count;
        bin.selected += selected;
    }

    // The same for many values, with the grid and the cells held in locals for the loop.
    template <class It>
    void AddAll(It first, It last)
    {
        const vl_UBinning::CBinIndexer index = mIndex;
        Cell* const cells = mCells.data();
        const size_t cellCount = mCells.size();
        const int32_t binCount = mBinCount;
        // These tests must stay the same as in Add: ComputeDistribution counts through this loop
        // and CountValues through Add, and both have to give the same bins for the same grid.
        for (; first != last; ++first) {
            int32_t k = 0;
            if (!index.Find(first->x, k) || k < 0 || k >= binCount || first->cell < 0 ||
                static_cast<size_t>(first->cell) >= cellCount)
                continue;
            Cell& bins = cells[static_cast<size_t>(first->cell)];
            if (static_cast<size_t>(k) >= bins.size())
                continue;
            SBin& bin = bins[static_cast<size_t>(k)];
            ++bin.count;
            bin.selected += first->selected;
        }
    }

private:
    std::vector<Cell>& mCells;
    vl_UBinning::CBinIndexer mIndex;
    int32_t mBinCount;
};

// The values of one walk with their cells and selection (0 or 1), and their range as
// vl_CUnivariateAE::GetRange gives it: the computation takes both from a single walk.
struct SCollectedValue {
    double x;
    int32_t cell;
    int32_t selected;
};

class CCollectValues : public vl_UAnalysis::CDoToEachValueFunc {
public:
    explicit CCollectValues(std::vector<SCollectedValue>& values) : mValues(values) {}
    void operator()(double x, int32_t cell, int32_t, int32_t, bool selected) override
    {
        mRange.mMinimum = std::min(mRange.mMinimum, x);
        mRange.mMaximum = std::max(mRange.mMaximum, x);
        // One fraction settles it for the whole walk: after 3 and 7.5 the range is 3 to 7.5 and no
        // longer all integers.
        if (mRange.mAllIntegers)
            mRange.mAllIntegers = std::trunc(x) == x;
        mValues.push_back({x, cell, selected ? 1 : 0});
    }
    const vl_SValueRange& Range() const { return mRange; }

private:
    std::vector<SCollectedValue>& mValues;
    // The range starts inside out, so the first value replaces both ends. If no value comes, the
    // minimum stays above the maximum, which is how ComputeDistribution recognises an empty walk.
    vl_SValueRange mRange{std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), true};
};

} // namespace

struct vl_CFreqDistAnalysisEngine::SImpl {
    // One vector of bins per category cell, all of the same length; a single cell when there are
    // no categories. Empty before the first layout and when there was nothing to count.
    std::vector<Cell> cells;
    std::unique_ptr<vl_COperand> alignment = MakeOperand(2, 0.0, kAlignmentOperandID);
    std::unique_ptr<vl_COperand> width = MakeOperand(0, 1.0, kWidthOperandID);
    int32_t binCount = kDefaultBinCount;
    // False lets the next computation choose a grid automatically. It becomes true once a grid was
    // chosen, set, dragged, changed through an operand or read with a valid bin count.
    bool binsDefined = false;
    // 0 gives counts, 1 densities, 2 proportions and 3 percentages; see Height.
    int32_t heightScale = 0;
    // The operand values the engine last stored or saw, so that a change made elsewhere
    // (a formula, the user) can be told from the engine's own and from a refused value.
    double knownAlignment = 0.0;
    // Both known values start equal to those given to MakeOperand above; otherwise the first
    // notice would look like a change from outside.
    double knownWidth = 1.0;
};

vl_CFreqDistAnalysisEngine::vl_CFreqDistAnalysisEngine(Owner owner)
    : vl_CDistributionAE(owner), mImpl(std::make_unique<SImpl>())
{
    ListenTo(mImpl->alignment.get(), kNotifyValueChanged);
    ListenTo(mImpl->width.get(), kNotifyValueChanged);
}

vl_CFreqDistAnalysisEngine::~vl_CFreqDistAnalysisEngine()
{
    // The operands die with the record, after this body: their last notice must not reach
    // an engine that is half gone.
    StopListening(mImpl->alignment.get());
    StopListening(mImpl->width.get());
}

std::unique_ptr<vl_CAnalysisEngine> vl_CFreqDistAnalysisEngine::Create(Owner owner)
{
    return std::make_unique<vl_CFreqDistAnalysisEngine>(owner);
}

// --- Grid settings

double vl_CFreqDistAnalysisEngine::Alignment() const
{
    return mImpl->alignment->GetNumericValue();
}

double vl_CFreqDistAnalysisEngine::Width() const
{
    return mImpl->width->GetNumericValue();
}

void vl_CFreqDistAnalysisEngine::StoreAlignment(double x)
{
    // The value is noted before the operand is set, because the operand's notice can come back
    // into ReceiveNotification during that call and must find it known. A number that is not
    // finite is not noted, as the operand refuses it and keeps its old value.
    if (std::isfinite(x))
        mImpl->knownAlignment = x;
    mImpl->alignment->SetNumericValue(x);
}

void vl_CFreqDistAnalysisEngine::StoreWidth(double x)
{
    if (std::isfinite(x))
        mImpl->knownWidth = x;
    mImpl->width->SetNumericValue(x);
}

vl_SValueRange vl_CFreqDistAnalysisEngine::ValueRange()
{
    vl_SValueRange range{};
    // The base version is named explicitly: it gives the range of the data, while this class's own
    // GetRange gives the extent of the grid and would start a computation.
    vl_CUnivariateAE::GetRange(0, range.mMinimum, range.mMaximum, range.mAllIntegers);
    return range;
}

double vl_CFreqDistAnalysisEngine::GetBinAlignment()
{
    EnsureUpToDate();
    return Alignment();
}

double vl_CFreqDistAnalysisEngine::GetBinWidth()
{
    EnsureUpToDate();
    // The operand accepts any finite number, so a formula may leave a width of 0 or less; the
    // caller should get a usable one where the data allow it.
    if (Width() <= 0)
        AutoBin();
    return Width();
}

void vl_CFreqDistAnalysisEngine::SetBinAlignment(double x)
{
    if (!std::isfinite(x))
        return;
    StoreAlignment(x);
    // From here on a computation keeps this grid and at most realigns it to the data, instead of
    // choosing another.
    mImpl->binsDefined = true;
    CountValues();
    Notify(kNotifyEngineChanged);
}

void vl_CFreqDistAnalysisEngine::SetBinWidth(double x)
{
    // A width of 0 would put every value outside the grid, a negative one turn it inside
    // out: refused, as values that are no numbers are.
    if (!vl_UBinning::IsUsableWidth(x))
        return;
    StoreWidth(x);
    mImpl->binsDefined = true;
    CountValues();
    Notify(kNotifyEngineChanged);
}

int32_t vl_CFreqDistAnalysisEngine::GetHeightScale() const
{
    return mImpl->heightScale;
}

void vl_CFreqDistAnalysisEngine::SetHeightScale(int32_t scale)
{
    if (scale == mImpl->heightScale)
        return;
    // The bins hold plain counts and are converted when read, so a new scale makes nothing stale.
    // Any number is accepted; an unknown one gives NaN heights.
    mImpl->heightScale = scale;
    Notify(kNotifyHeightScaleChanged);
}

// The engine keeps ownership. A value set through this reference comes back as a notification and
// fixes the grid.
vl_COperand& vl_CFreqDistAnalysisEngine::GetAlignmentOperand()
{
    return *mImpl->alignment;
}

vl_COperand& vl_CFreqDistAnalysisEngine::GetWidthOperand()
{
    return *mImpl->width;
}

int32_t vl_CFreqDistAnalysisEngine::GetBinCountSetting() const
{
    return mImpl->binCount;
}

bool vl_CFreqDistAnalysisEngine::AreBinsDefined() const
{
    return mImpl->binsDefined;
}

// Tells the layout as it stands, without computing first, so it can be 0 while no bins have been
// laid out.
int32_t vl_CFreqDistAnalysisEngine::GetBinCellCount() const
{
    return static_cast<int32_t>(mImpl->cells.size());
}

// --- Building the grid

void vl_CFreqDistAnalysisEngine::AutoBin()
{
    AutoBin(ValueRange());
}

void vl_CFreqDistAnalysisEngine::AutoBin(const vl_SValueRange& range)
{
    // Without cases the settings stay as they are, and the stale mark leaves the choice to a later
    // computation.
    if (GetCaseCount() <= 0) {
        MarkStale();
        return;
    }
    // The grid chosen here always has 1 ... 1000 bins, so building it never asks for
    // automatic binning again.
    const std::optional<vl_SBinGrid> grid = vl_UBinning::AutoBin(range);
    if (!grid)
        return;
    // Width and alignment go in before BuildBins, whose notification may make a receiver read the
    // grid.
    StoreWidth(grid->mWidth);
    StoreAlignment(grid->mAlignment);
    BuildBins(grid->mBinCount);
    mImpl->binsDefined = true;
    // The counts do not belong to the new grid yet. During a computation this mark does not last:
    // ComputeDistribution goes on to count, and EnsureUpToDate then declares the bins current.
    MarkStale();
}

void vl_CFreqDistAnalysisEngine::SetBinCount(double count)
{
    // The count is tested while it is still a double, since converting one beyond the range of
    // int32_t is undefined.
    if (!vl_UBinning::IsValidBinCount(count)) {
        AutoBin();
        return;
    }
    BuildBins(static_cast<int32_t>(count));
}

// Gives the cells a new number of bins, all zero, and keeps the number of cells: 3 cells of 10
// bins become 3 cells of 20. If the number is already right, the counts survive and nobody is
// notified.
void vl_CFreqDistAnalysisEngine::BuildBins(int32_t count)
{
    std::vector<Cell>& cells = mImpl->cells;
    if (!cells.empty() && cells.front().size() == static_cast<size_t>(count))
        return;
    // Read before ClearBins, which would make it 0. At least one cell is laid out, so that the
    // grid exists before the categories are known.
    const size_t cellCount = std::max<size_t>(cells.size(), 1);
    ClearBins();
    cells.assign(cellCount, Cell(static_cast<size_t>(count)));
    mImpl->binCount = count;
    Notify(kNotifyBinCountChanged);
}

// Zero categories mean one cell for all values. A change drops the counts of all the cells, so the
// caller has to count again.
void vl_CFreqDistAnalysisEngine::SetCellCount(int32_t n)
{
    const auto wanted = static_cast<size_t>(std::max(n, 1));
    std::vector<Cell>& cells = mImpl->cells;
    if (cells.size() == wanted)
        return;
    ClearBins();
    cells.assign(wanted, Cell(static_cast<size_t>(mImpl->binCount)));
}

void vl_CFreqDistAnalysisEngine::ClearBins()
{
    mImpl->cells.clear();
}

void vl_CFreqDistAnalysisEngine::ResetBins()
{
    if (IsValueAxisLocked())
        return;
    const vl_SValueRange range = ValueRange();
    // When all values are equal, one bin is enough. This layout remains if AutoBin returns early,
    // as it does without cases; otherwise AutoBin replaces it.
    BuildBins(range.mMinimum != range.mMaximum ? kDefaultBinCount : 1);
    AutoBin(range);
}

// Called through EnsureUpToDate. The order matters: collect the values, choose a grid if none is
// defined, fit the number of cells, realign the grid to the data, and count last, because each
// change of layout empties the bins.
void vl_CFreqDistAnalysisEngine::ComputeDistribution()
{
    const vl_CCaseDataNode* node = GetCaseDataNode();
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    if (node == nullptr || !slots.HasSlot(0, 0) || !slots.GetSlot(0, 0).reference.IsBound() ||
        !node->HasCaseAttribute(slots.GetSlot(0, 0).reference))
        return;
    // One walk serves the range, for the automatic grid and the realignment, and the
    // counts: its values are kept and counted once the grid stands.
    std::vector<SCollectedValue> values;
    // A negative case count would turn into a huge size in the conversion, hence the lower limit
    // of 0.
    values.reserve(static_cast<size_t>(std::max(GetCaseCount(), 0)));
    CCollectValues collect(values);
    DoToEachValue(collect);
    const vl_SValueRange range = collect.Range();
    // Alignment, width and bin count are read when this is called, not here, so it must be called
    // after they are settled.
    const auto countCollected = [this, &values] {
        CBinCounter counter(mImpl->cells, Alignment(), Width(), mImpl->binCount);
        counter.AddAll(values.cbegin(), values.cend());
    };
    if (!mImpl->binsDefined)
        AutoBin(range);
    vl_CNominalAnalysisEngine* primary = GetCategoryEngine();
    const int32_t categories = primary != nullptr ? primary->GetCategoryCount() : 0;
    // Without categories this compares with 0 and calls SetCellCount, which makes that one cell.
    if (mImpl->cells.size() != static_cast<size_t>(categories))
        SetCellCount(categories);
    // The negated comparison catches the inside-out range of a walk without values. With no cells
    // left, the reading methods find no bins.
    if (GetCaseCount() == 0 || !(range.mMinimum <= range.mMaximum)) {
        ClearBins();
        return;
    }
    const vl_SBinGrid grid{Alignment(), Width(), mImpl->binCount};
    const std::optional<vl_UBinning::SRealignment> moved = vl_UBinning::Realign(grid, range);
    if (!moved)
        return;
    // The grid can stay as it is, so the present bins are refilled and no layout changes.
    if (moved->mCountOnly) {
        countCollected();
        return;
    }
    StoreAlignment(moved->mAlignment);
    // A count outside 1 ... 1000 (a width far too small for the data, or none usable)
    // chooses the grid automatically.
    if (vl_UBinning::IsValidBinCount(moved->mBinCount))
        BuildBins(static_cast<int32_t>(moved->mBinCount));
    else
        AutoBin(range);
    // Needed after both branches, as either may have laid out empty bins; the counter clears bins
    // that were kept.
    countCollected();
}

// Recounts with a walk of its own into the grid as it stands, for the changes that do not wait for
// a computation. It neither chooses nor realigns, so values outside the grid are left out.
void vl_CFreqDistAnalysisEngine::CountValues()
{
    struct CStashValueInBin : vl_UAnalysis::CDoToEachValueFunc {
        explicit CStashValueInBin(CBinCounter counter) : counter(counter) {}
        void operator()(double x, int32_t cell, int32_t, int32_t, bool selected) override
        {
            counter.Add(x, cell, selected ? 1 : 0);
        }
        CBinCounter counter;
    } stash(CBinCounter(mImpl->cells, Alignment(), Width(), mImpl->binCount));
    DoToEachValue(stash);
}

void vl_CFreqDistAnalysisEngine::DragBinBoundary(int32_t* bin, int32_t edge, double x)
{
    if (bin == nullptr)
        return;
    // The caller's bin number must refer to the current grid, so a pending computation is done
    // first.
    EnsureUpToDate();
    const vl_SBinGrid grid{Alignment(), Width(), mImpl->binCount};
    const vl_SValueRange range = ValueRange();
    const std::optional<vl_UBinning::SDragResult> dragged = vl_UBinning::DragBoundary(grid, range, *bin, edge, x);
    // A refused drag leaves the grid, the counts and the caller's bin number untouched.
    if (!dragged)
        return;
    StoreWidth(dragged->mGrid.mWidth);
    StoreAlignment(dragged->mGrid.mAlignment);
    mImpl->binsDefined = true;
    BuildBins(dragged->mGrid.mBinCount);
    *bin = dragged->mBin;
    CountValues();
    // Keeps the returned number on an existing bin: with 12 bins, 12 becomes 11. The emptiness
    // test must come first, as front() needs a cell.
    if (!mImpl->cells.empty())
        *bin = std::min(*bin, static_cast<int32_t>(mImpl->cells.front().size()) - 1);
    Notify(kNotifyEngineChanged);
}

// --- Reading the bins

double vl_CFreqDistAnalysisEngine::Height(int32_t count, int32_t total) const
{
    // Both become doubles so that the divisions keep their fractions. A count of 5 out of 20 at
    // width 2 gives 5 in scale 0, 5 / 40 = 0.125 in scale 1, 0.25 in scale 2 and 25 in scale 3. In
    // scale 1 the areas of a cell's bars add up to 1. For a cell without counts, scales 1 to 3
    // give 0 / 0, which is NaN.
    const double c = count;
    const double n = total;
    switch (mImpl->heightScale) {
    case 0:
        return c;
    case 1:
        return c / (n * Width());
    case 2:
        return c / n;
    case 3:
        return c * 100.0 / n;
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// Visits the bins cell by cell in ascending order until f returns true. The cells are read in
// place, so f must not change the grid or the number of cells.
template <class F>
void vl_CFreqDistAnalysisEngine::WalkBins(F f)
{
    EnsureUpToDate();
    const double alignment = Alignment();
    const double width = Width();
    const std::vector<Cell>& cells = mImpl->cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        // The total is taken per cell, so proportions compare within a category. The selected part
        // is divided by the same total and therefore stays in scale with its bar.
        const int32_t total = SumOfCounts(cells[i]);
        for (size_t j = 0; j < cells[i].size(); ++j) {
            // Multiplying from the alignment avoids the rounding error that repeated adding would
            // pile up. With alignment 10 and width 5, bin 2 runs from 20 to 25.
            const double lower = alignment + static_cast<double>(j) * width;
            const SBin& bin = cells[i][j];
            if (f(static_cast<int32_t>(i), static_cast<int32_t>(j), lower, lower + width, Height(bin.count, total),
                  Height(bin.selected, total)))
                return;
        }
    }
}

void vl_CFreqDistAnalysisEngine::DoToEachBin(vl_CDoToEachDistBinFunc& func)
{
    WalkBins([&func](int32_t i, int32_t j, double lower, double upper, double height, double selected) {
        func(i, j, lower, upper, height, selected);
        return false;
    });
}

// Stops at the first bin the test accepts. Both pointers are written in either case and must not
// be null; they hold -1 when no bin is accepted.
bool vl_CFreqDistAnalysisEngine::FindBin(int32_t* cell, int32_t* bin, vl_CTestDistBinFunc& test)
{
    *cell = -1;
    *bin = -1;
    bool found = false;
    WalkBins([&](int32_t i, int32_t j, double lower, double upper, double height, double selected) {
        if (!test(i, j, lower, upper, height, selected))
            return false;
        *cell = i;
        *bin = j;
        found = true;
        return true;
    });
    return found;
}

// The cells share one grid, so the cell plays no part. The bin is not checked: numbers beyond the
// grid continue it at the same width. Any other value of which gives the lower end of bin 0.
double vl_CFreqDistAnalysisEngine::GetBinBoundary(int32_t /*cell*/, int32_t bin, int32_t which)
{
    EnsureUpToDate();
    if (which == 1)
        return Alignment() + static_cast<double>(bin) * Width();
    if (which == 2)
        return Alignment() + (static_cast<double>(bin) + 1.0) * Width();
    return Alignment();
}

double vl_CFreqDistAnalysisEngine::GetBinCount(int32_t cell, int32_t bin)
{
    EnsureUpToDate();
    const std::vector<Cell>& cells = mImpl->cells;
    // A bin or cell outside the layout holds no cases and is answered with 0.
    if (cell < 0 || static_cast<size_t>(cell) >= cells.size() || bin < 0 ||
        static_cast<size_t>(bin) >= cells[static_cast<size_t>(cell)].size())
        return 0.0;
    return cells[static_cast<size_t>(cell)][static_cast<size_t>(bin)].count;
}

int32_t vl_CFreqDistAnalysisEngine::GetCellCaseCount(int32_t cell)
{
    // Without an active node nothing is recomputed, and the bins of the last layout are counted.
    EnsureUpToDate();
    const std::vector<Cell>& cells = mImpl->cells;
    if (cell < 0 || static_cast<size_t>(cell) >= cells.size())
        return 0;
    return SumOfCounts(cells[static_cast<size_t>(cell)]);
}

// Gives the extent of the plot's axes: role 0 is the value axis, from the start of the first bin
// to the end of the last, and role 1 the height axis. Other roles leave the outputs untouched.
void vl_CFreqDistAnalysisEngine::GetRange(int32_t role, double& minimum, double& maximum, bool& allIntegers)
{
    if (role != 0 && role != 1)
        return;
    EnsureUpToDate();
    if (role == 0) {
        const double alignment = Alignment();
        const double width = Width();
        minimum = alignment;
        maximum = alignment + static_cast<double>(mImpl->binCount) * width;
        // Boundaries are whole numbers when both parts are: alignment 0 with width 2.5 and 4 bins
        // spans 0 to 10 but has an edge at 2.5.
        allIntegers = IsWholeNumber(alignment) && IsWholeNumber(width);
        return;
    }
    minimum = 0.0;
    int32_t largest = 0;
    double proportion = 0.0;
    // The largest count and the largest proportion may come from different cells. If the highest
    // bins hold 30 of 100 and 8 of 10, the counts reach 30 but the proportions reach 0.8.
    for (const Cell& cell : mImpl->cells) {
        int32_t cellLargest = 0;
        for (const SBin& bin : cell)
            cellLargest = std::max(cellLargest, bin.count);
        largest = std::max(largest, cellLargest);
        // A cell without values has no proportions to offer.
        if (const int32_t total = SumOfCounts(cell); total > 0)
            proportion = std::max(proportion, static_cast<double>(cellLargest) / total);
    }
    switch (mImpl->heightScale) {
    case 0:
        maximum = largest;
        allIntegers = true;
        break;
    case 1:
        // Same conversion as scale 1 in Height, so the tallest bar just reaches the maximum.
        maximum = proportion / Width();
        allIntegers = false;
        break;
    case 2:
        maximum = proportion;
        allIntegers = false;
        break;
    case 3:
        maximum = proportion * 100.0;
        allIntegers = false;
        break;
    // An unknown scale has no heights to cover: the minimum is 0, and the other two outputs stay
    // as the caller passed them.
    default:
        break;
    }
}

// --- Selecting the cases behind a bar

template <class F>
void vl_CFreqDistAnalysisEngine::ChangeSelectionInBin(int32_t cell, int32_t bin, F change)
{
    EnsureUpToDate();
    vl_CCaseDataNode* node = GetCaseDataNode();
    // The indexer knows alignment and width but not the number of bins, so a bin outside the grid
    // has to be rejected here.
    if (node == nullptr || bin < 0 || bin >= mImpl->binCount)
        return;
    // The changes are made on a copy and handed over in one call after the walk, so the node's own
    // selection does not change while its cases are being read. Without a selection the copy
    // starts empty.
    qel_CIndexSet selection;
    if (const qel_CIndexSet* current = node->GetSelection())
        selection = *current;
    struct CSetSelectionIfInBin : vl_UAnalysis::CDoToEachValueFunc {
        CSetSelectionIfInBin(qel_CIndexSet& selection, F& change, int32_t cell, int32_t bin, double alignment,
                             double width)
            : selection(selection), change(change), cell(cell), bin(bin), index(alignment, width)
        {
        }
        void operator()(double x, int32_t valueCell, int32_t, int32_t caseIndex, bool) override
        {
            // The same indexer class as in counting, with the same grid, so the cases found are
            // those the bar stands for.
            if (valueCell == cell && index(x) == bin)
                change(selection, caseIndex);
        }
        qel_CIndexSet& selection;
        F& change;
        int32_t cell, bin;
        vl_UBinning::CBinIndexer index;
    } walk(selection, change, cell, bin, Alignment(), Width());
    DoToEachValue(walk);
    node->SetSelection(selection);
}

void vl_CFreqDistAnalysisEngine::SelectCasesInBin(int32_t cell, int32_t bin)
{
    ChangeSelectionInBin(cell, bin, [](qel_CIndexSet& set, int32_t i) { set.Add(i); });
}

void vl_CFreqDistAnalysisEngine::DeselectCasesInBin(int32_t cell, int32_t bin)
{
    ChangeSelectionInBin(cell, bin, [](qel_CIndexSet& set, int32_t i) { set.Remove(i); });
}

// Turns over the state of the cases one by one, so a partly selected bar ends with the other part
// selected.
void vl_CFreqDistAnalysisEngine::ToggleCasesInBin(int32_t cell, int32_t bin)
{
    ChangeSelectionInBin(cell, bin, [](qel_CIndexSet& set, int32_t i) { set.Toggle(i); });
}

// Adds to the set without clearing it, so a caller can gather several bins in one set. A bin
// outside the grid adds nothing.
void vl_CFreqDistAnalysisEngine::CollectCasesInBin(int32_t cell, int32_t bin, qel_CIndexSet& cases)
{
    EnsureUpToDate();
    if (bin < 0 || bin >= mImpl->binCount)
        return;
    struct CCollect : vl_UAnalysis::CDoToEachValueFunc {
        CCollect(qel_CIndexSet& cases, int32_t cell, int32_t bin, double alignment, double width)
            : cases(cases), cell(cell), bin(bin), index(alignment, width)
        {
        }
        void operator()(double x, int32_t valueCell, int32_t, int32_t caseIndex, bool) override
        {
            if (valueCell == cell && index(x) == bin)
                cases.Add(caseIndex);
        }
        qel_CIndexSet& cases;
        int32_t cell, bin;
        vl_UBinning::CBinIndexer index;
    } collect(cases, cell, bin, Alignment(), Width());
    DoToEachValue(collect);
}

// --- Attributes, notifications, streaming

void vl_CFreqDistAnalysisEngine::SetAttributes(const std::vector<SAttributeEntry>& entries)
{
    vl_CDistributionAE::SetAttributes(entries);
    // A grid that is already defined is kept for the new attributes, and the next computation
    // realigns it to their values.
    if (!mImpl->binsDefined)
        AutoBin();
}

void vl_CFreqDistAnalysisEngine::AttributesChanged()
{
    const vl_CCaseDataNode* node = GetCaseDataNode();
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    if (node == nullptr || !slots.HasSlot(0, 0) || !slots.GetSlot(0, 0).reference.IsBound() ||
        !node->HasCaseAttribute(slots.GetSlot(0, 0).reference))
        return;
    const uint16_t unit = GetAttributeUnit(0);
    const vl_CUnitRegistry& registry = vl_CUnitRegistry::Instance();
    mImpl->alignment->SetUnitSilently(unit);
    // The alignment is a point on the value axis and takes the attribute's unit. The width is a
    // difference: between two dates it is a number of days, not a date.
    mImpl->width->SetUnitSilently(registry.IsDateTimeUnit(unit) ? registry.GetDayUnitID() : unit);
}

void vl_CFreqDistAnalysisEngine::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyValueChanged) {
        // A value set elsewhere (a formula, the user) fixes the grid as a drag does; the
        // engine's own settings and refused values leave it as it was.
        if (Alignment() != mImpl->knownAlignment || Width() != mImpl->knownWidth) {
            // Noted before the notification goes out, so that a further notice with the same
            // values is not taken for another change. If the known width is 5 and a formula makes
            // it 10, the grid becomes fixed; if StoreWidth sets 10, that value is known already
            // and binsDefined stays as it was.
            mImpl->knownAlignment = Alignment();
            mImpl->knownWidth = Width();
            mImpl->binsDefined = true;
        }
        Notify(kNotifyEngineChanged);
    }
    // The base marks the bins stale for any code, including the notices of the engine's own
    // operands.
    vl_CDistributionAE::ReceiveNotification(notification);
}

void vl_CFreqDistAnalysisEngine::WriteLayer(qel_CWriteStream& stream) const
{
    // The grid and the scale are written but not the counts, which can be counted again from the
    // data.
    vl_UDistributionLayers::SFreqDistLayer layer;
    layer.mAlignment = Alignment();
    layer.mWidth = Width();
    layer.mBinCount = mImpl->binCount;
    // The scale is stored in one byte. Clamping keeps an unknown scale unknown: 256 becomes 127,
    // where a plain conversion would turn it into 0 and show counts.
    layer.mHeightScale = static_cast<int8_t>(std::clamp(mImpl->heightScale, -128, 127));
    vl_UDistributionLayers::WriteFreqDistLayer(stream, layer);
}

void vl_CFreqDistAnalysisEngine::ReadLayer(qel_CReadStream& stream)
{
    const vl_UDistributionLayers::SFreqDistLayer layer = vl_UDistributionLayers::ReadFreqDistLayer(stream);
    // The operands refuse values that are no finite numbers and keep their own.
    StoreAlignment(layer.mAlignment);
    StoreWidth(layer.mWidth);
    mImpl->heightScale = layer.mHeightScale;
    // Tested before it is taken over, because the count later becomes the length of the bin
    // vectors.
    if (vl_UBinning::IsValidBinCount(layer.mBinCount)) {
        mImpl->binCount = layer.mBinCount;
        mImpl->binsDefined = true;
    } else {
        // Such a grid is never built: the first computation with data chooses one.
        mImpl->binsDefined = false;
    }
}

void vl_CFreqDistAnalysisEngine::Read(qel_CReadStream& stream)
{
    vl_CDistributionAE::Read(stream);
    MarkStale();
    // Has to follow the base's reading, which brings in the bin count. The bins start at zero here
    // unless their number was already right.
    BuildBins(mImpl->binCount);
    if (GetCaseDataNode() != nullptr) {
        // The counts are filled in at once for the grid as read. The bins remain stale all the
        // same, so the next reading method still fits cells and grid to the data.
        CountValues();
        Notify(kNotifyEngineChanged);
    }
}
