#include "vl_CDotPlotView.h"

#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CIndexSet.h"
#include "qel_CShapeStamps.h"
#include "qel_CPen.h"
#include "qel_CShape.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_UEventServices.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CCellPlot.h"
#include "vl_CDotPlaceIndex.h"
#include "vl_CDotPlot.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CGraphSpec.h"
#include "vl_UAdornment.h"
#include "vl_UAnalysis.h"
#include "vl_UAttributeValues.h"
#include "vl_CCaseDataNotification.h"
#include "vl_UGraphCursors.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace {

// Pixels a dot's symbol may reach past its radius (its frame and rounding).
constexpr double kDotMargin = 3.0;
// More changed dots than this, or more value changes between two drawings, and placing
// every case again costs less than following each.
constexpr size_t kMaxChangedDots = 256;
constexpr int32_t kMaxValueChangesBetweenDraws = 8;

} // namespace

namespace {

constexpr int16_t kUndoList = vl_UResourceIDs::kGraphUndoList;

// What every functor of the simple dot plot view shares: where a case's dot goes. With
// stacking, each dot takes the next place of its bin (one dot diameter of the value axis)
// in its cell, so the passes, which visit the cases in the same order, agree. The stacks
// of a cell rise from one base line: without categories on the cell axis its one cell
// spans the plot and they rise from its lower edge (the left edge when transposed), next
// to the value axis; a plot split into categories centres each cell's stacks on the cell,
// under its centred label, the base line lying half the cell's tallest stack (tallest,
// in dots, by cell; none known: from the edge) short of the centre line.
class CDotPlaces {
public:
    CDotPlaces(const vl_CPlotViewSpace& space, double radius, double gap, bool stacking, const double* overlap,
               const std::vector<int32_t>* tallest)
        : mValueAxis(space.GetCellAxisAt(0)),
          mCellAxis(space.GetCellAxisAt(1)),
          mRadius(radius),
          mGap(gap),
          mStacking(stacking),
          mTransposed(space.IsTransposed())
    {
        mStep = 2.0 * radius + gap - std::max(0.0, overlap != nullptr ? *overlap : 0.0);
        // The centre line of each cell, as the cell axis gives it, asked once a pass.
        if (mCellAxis != nullptr) {
            const int32_t count = std::min(mCellAxis->GetCellCount(), 4096);
            for (int32_t cell = 0; cell < count; ++cell)
                mCellPixels.push_back(mCellAxis->ValueToPixel(cell));
        }
        if (!mStacking)
            return;
        auto* values = dynamic_cast<vl_CCellLinearAxisView*>(mValueAxis);
        vl_CCellAxisView* cells = mCellAxis;
        if (values == nullptr) {
            mStacking = false;
            return;
        }
        auto [low, high] = values->GetCellBoundsPixels(0);
        if (low > high)
            std::swap(low, high);
        mLow = low;
        mBinWidth = 2.0 * radius;
        const double bins = std::trunc((high - low) / mBinWidth) + 1.0;
        mCellCount = cells != nullptr ? std::max(1, cells->GetCellCount()) : 1;
        const double length = cells != nullptr ? cells->GetCellLength() : 0.0;
        // How far the cell's lower edge leaves the first dot from the centre line; the fit
        // (and so the overlap) is what that room holds, wherever the stacks start.
        const double edge = std::max(length / 2.0 - gap - radius, 0.0);
        const double sign = mTransposed ? -1.0 : 1.0;
        mEdgeBase = sign * edge;
        auto* cellAxis = cells != nullptr ? dynamic_cast<const vl_CCellAxis*>(cells->GetAxis()) : nullptr;
        if (cellAxis != nullptr && cellAxis->HasCategories() && tallest != nullptr)
            for (const int32_t dots : *tallest)
                mBases.push_back(sign * std::min(edge, std::max(0, dots - 1) * mStep / 2.0));
        mFit = std::max(edge / (gap / 2.0 + radius), 1.0);
        // A grid that cannot be had (a huge axis, tiny dots) leaves the dots unstacked.
        if (!std::isfinite(bins) || bins < 1.0 || bins * mCellCount > 5e7) {
            mStacking = false;
            return;
        }
        try {
            mBins = static_cast<int32_t>(bins);
            mGrid.assign(static_cast<size_t>(mBins) * static_cast<size_t>(mCellCount), 0);
        } catch (const std::bad_alloc&) {
            mStacking = false;
        }
    }

    // The local point of the case's dot before stacking.
    qel_CPoint Centre(double value, int32_t cell) const
    {
        // What the plot-view space's ValuesToPoint gives, without finding the axis views
        // again for each of 10^5 dots.
        const double along = mValueAxis != nullptr ? mValueAxis->ValueToPixel(value) : NAN;
        double across = NAN;
        if (cell >= 0 && static_cast<size_t>(cell) < mCellPixels.size())
            across = mCellPixels[static_cast<size_t>(cell)];
        else if (mCellAxis != nullptr)
            across = mCellAxis->ValueToPixel(cell);
        return mTransposed ? qel_CPoint(across, along) : qel_CPoint(along, across);
    }

    // Moves the point to its place in its stack; false when the dot has none.
    bool Stack(int32_t cell, qel_CPoint& point)
    {
        const int32_t stack = StackOf(cell, point);
        if (stack < 0)
            return false;
        int32_t& count = mGrid[static_cast<size_t>(stack)];
        PlaceInStack(cell, count, point);
        ++count;
        return true;
    }

    // The grid entry of the stack of the dot at the point before stacking; -1 when it has
    // none.
    int32_t StackOf(int32_t cell, const qel_CPoint& point) const
    {
        int32_t bin = 0;
        if (!BinOf(cell, point, bin))
            return -1;
        return bin * mCellCount + cell;
    }
    // Moves the point (before stacking) to the place of the dot with that many dots under
    // it in its stack.
    void PlaceInStack(int32_t cell, int32_t below, qel_CPoint& point) const
    {
        const double base = static_cast<size_t>(cell) < mBases.size() ? mBases[static_cast<size_t>(cell)] : mEdgeBase;
        if (mTransposed)
            point.x = point.x + base + below * mStep;
        else
            point.y = point.y + base - below * mStep;
    }
    // The dots counted into each stack so far.
    std::vector<int32_t>& Counts() { return mGrid; }

    // Counts the dot into its bin without placing it.
    void Count(int32_t cell, const qel_CPoint& point)
    {
        int32_t bin = 0;
        if (BinOf(cell, point, bin))
            ++mGrid[static_cast<size_t>(bin) * mCellCount + static_cast<size_t>(cell)];
    }

    // The overlap that lets the tallest stack span what f + 1 dots span.
    double ComputeOverlap() const
    {
        const int32_t m = Tallest();
        const double e = std::trunc(m - mFit);
        return e > 0.0 ? e * (2.0 * mRadius + mGap) / (m - 1) : 0.0;
    }
    // The dots of the tallest stack counted; 0 without any.
    int32_t Tallest() const { return mGrid.empty() ? 0 : *std::max_element(mGrid.begin(), mGrid.end()); }
    // The same for each cell.
    std::vector<int32_t> TallestInEachCell() const
    {
        std::vector<int32_t> tallest(mGrid.empty() ? 0 : static_cast<size_t>(mCellCount), 0);
        for (size_t entry = 0; entry < mGrid.size(); ++entry) {
            int32_t& cell = tallest[entry % static_cast<size_t>(mCellCount)];
            cell = std::max(cell, mGrid[entry]);
        }
        return tallest;
    }

    bool IsStacking() const { return mStacking; }
    bool IsTransposed() const { return mTransposed; }
    double Radius() const { return mRadius; }

private:
    bool BinOf(int32_t cell, const qel_CPoint& point, int32_t& bin) const
    {
        const double v = mTransposed ? point.y : point.x;
        if (!(std::fabs(v) <= 2147483647.0) || cell < 0 || cell >= mCellCount)
            return false;
        const double b = std::trunc((v - mLow) / mBinWidth);
        if (b < 0.0 || b >= mBins)
            return false;
        bin = static_cast<int32_t>(b);
        return true;
    }

    vl_CCellAxisView* mValueAxis;
    vl_CCellAxisView* mCellAxis;
    std::vector<double> mCellPixels;
    double mRadius;
    double mGap;
    bool mStacking;
    bool mTransposed;
    double mStep = 0.0;
    double mLow = 0.0;
    double mBinWidth = 1.0;
    int32_t mBins = 0;
    int32_t mCellCount = 1;
    // From the centre line to the first dot of a stack, towards the lower edge: by cell,
    // and for cells beyond those.
    std::vector<double> mBases;
    double mEdgeBase = 0.0;
    double mFit = 1.0;
    std::vector<int32_t> mGrid;
};

class CComputeOverlapFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CComputeOverlapFunc(const vl_CPlotViewSpace& space, double radius, double gap)
        : mPlaces(space, radius, gap, true, nullptr, nullptr)
    {
    }
    void operator()(double x, int32_t cell, int32_t, int32_t, bool) override
    {
        if (std::isfinite(x))
            mPlaces.Count(cell, mPlaces.Centre(x, cell));
    }
    double ComputeOverlap() const { return mPlaces.IsStacking() ? mPlaces.ComputeOverlap() : 0.0; }
    std::vector<int32_t> TallestInEachCell() const
    {
        return mPlaces.IsStacking() ? mPlaces.TallestInEachCell() : std::vector<int32_t>();
    }

private:
    CDotPlaces mPlaces;
};

// Outside the view grown by a radius a dot is not drawn; one that leaves at the top (the
// right when transposed) means the stacks need more overlap.
bool MarksOverflow(const CDotPlaces& places, const qel_CRect& clip, const qel_CPoint& point)
{
    return places.IsTransposed() ? point.x > clip.right : point.y + places.Radius() < 0.0;
}

class CPlotAPointFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CPlotAPointFunc(CDotPlaces places, qel_CGraphicsContext& context, vl_CGraphSpec* settings, bool selectedPass,
                    bool* drew, const qel_CRect& clip, bool forced, double* overlap)
        : mPlaces(std::move(places)),
          mContext(context),
          mSpec(settings),
          mSelectedPass(selectedPass),
          mDrew(drew),
          mClip(clip),
          mForced(forced),
          mOverlap(overlap)
    {
    }

    void operator()(double x, int32_t cell, int32_t category, int32_t, bool selected) override
    {
        if (*mOverlap < 0.0 && !mForced)
            return;
        const bool draws = selected == mSelectedPass;
        if (!std::isfinite(x) || (!mPlaces.IsStacking() && !draws))
            return;
        qel_CPoint point = mPlaces.Centre(x, cell);
        if (mPlaces.IsStacking() && !mPlaces.Stack(cell, point))
            return;
        if (!draws)
            return;
        if (mClip.Contains(point)) {
            if (mSpec != nullptr) {
                qel_CShape& shape = mSpec->GetPointSymbol(std::max(0, category), mSelectedPass);
                shape.MoveTo(point.x, point.y);
                shape.Draw(mContext);
            }
            if (mDrew != nullptr)
                *mDrew = true;
        } else if (MarksOverflow(mPlaces, mClip, point)) {
            *mOverlap = -1.0;
        }
    }

private:
    CDotPlaces mPlaces;
    qel_CGraphicsContext& mContext;
    vl_CGraphSpec* mSpec;
    bool mSelectedPass;
    bool* mDrew;
    qel_CRect mClip;
    bool mForced;
    double* mOverlap;
};

class CPlotAColoredPointFunc : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    CPlotAColoredPointFunc(CDotPlaces places, qel_CGraphicsContext& context, bool selectedPass, double minimum,
                           double maximum, bool* drew, const qel_CRect& clip, double* overlap)
        : mPlaces(std::move(places)),
          mContext(context),
          mSelectedPass(selectedPass),
          mMinimum(minimum),
          mMaximum(maximum),
          mDrew(drew),
          mClip(clip),
          mOverlap(overlap)
    {
    }

    void operator()(double x, double legend, int32_t, int32_t cell, int32_t, bool selected) override
    {
        if (*mOverlap < 0.0)
            return;
        const bool draws = selected || !mSelectedPass;
        if (!std::isfinite(x) || (!mPlaces.IsStacking() && !draws))
            return;
        qel_CPoint point = mPlaces.Centre(x, cell);
        if (mPlaces.IsStacking() && !mPlaces.Stack(cell, point))
            return;
        if (!draws)
            return;
        const double r = mPlaces.Radius();
        if (!mClip.Contains(point)) {
            if (MarksOverflow(mPlaces, mClip, point))
                *mOverlap = -1.0;
            return;
        }
        if (!mSelectedPass) {
            qel_CPenColors pen;
            InitPenColors(pen, LegendColour(legend), qel_CColor::From8Bit(255, 255, 255), 0);
            mContext.DrawCenteredRect(point, qel_CPoint(2.0 * r, 2.0 * r), kDrawFill, pen);
        } else {
            mContext.DrawCenteredRect(point, qel_CPoint(2.0 * r + 2.0, 2.0 * r + 3.0), kDrawFrame);
        }
        if (mDrew != nullptr)
            *mDrew = true;
    }

private:
    qel_CColor LegendColour(double legend) const
    {
        double t = (legend - mMinimum) / (mMaximum - mMinimum);
        if (!std::isfinite(t))
            t = std::isnan(t) ? 0.5 : (t < 0.0 ? 0.0 : 1.0);
        qel_CColor colour;
        SpectrumColor(t, 1.0, colour);
        return colour;
    }

    CDotPlaces mPlaces;
    qel_CGraphicsContext& mContext;
    bool mSelectedPass;
    double mMinimum;
    double mMaximum;
    bool* mDrew;
    qel_CRect mClip;
    double* mOverlap;
};

class CIsInPointTestFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CIsInPointTestFunc(CDotPlaces places, double side, const qel_CPoint& point, double* value, int32_t* caseIndex)
        : mPlaces(std::move(places)), mSide(side), mPoint(point), mValue(value), mCase(caseIndex)
    {
    }

    void operator()(double x, int32_t cell, int32_t, int32_t caseIndex, bool) override
    {
        if (!std::isfinite(x))
            return;
        qel_CPoint point = mPlaces.Centre(x, cell);
        if (mPlaces.IsStacking() && !mPlaces.Stack(cell, point))
            return;
        // Every case still takes its place; the first whose square holds the point wins.
        if (*mCase != -1)
            return;
        const double r = mPlaces.Radius();
        const qel_CRect square(point.x - r, point.y - r, point.x - r + mSide, point.y - r + mSide);
        if (square.Contains(mPoint)) {
            *mValue = x;
            *mCase = caseIndex;
        }
    }

private:
    CDotPlaces mPlaces;
    double mSide;
    qel_CPoint mPoint;
    double* mValue;
    int32_t* mCase;
};

class CSelectADotPointFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CSelectADotPointFunc(CDotPlaces places, const qel_CRect& rect, qel_CIndexSet& cases)
        : mPlaces(std::move(places)), mRect(rect), mCases(cases)
    {
    }

    void operator()(double x, int32_t cell, int32_t, int32_t caseIndex, bool) override
    {
        if (!std::isfinite(x))
            return;
        qel_CPoint point = mPlaces.Centre(x, cell);
        if (mPlaces.IsStacking() && !mPlaces.Stack(cell, point))
            return;
        if (mRect.Contains(point))
            mCases.Add(caseIndex);
    }

private:
    CDotPlaces mPlaces;
    qel_CRect mRect;
    qel_CIndexSet& mCases;
};

// Records every dot where the hit test would find it, in the order the plot visits them,
// with its cell and stack.
class CCollectPlacesFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CCollectPlacesFunc(CDotPlaces places, vl_CDotPlaceIndex& index, std::vector<int32_t>& cells,
                       std::vector<int32_t>& stacks)
        : mPlaces(std::move(places)), mIndex(index), mCells(cells), mStacks(stacks)
    {
    }

    void operator()(double x, int32_t cell, int32_t category, int32_t caseIndex, bool) override
    {
        if (!std::isfinite(x))
            return;
        qel_CPoint point = mPlaces.Centre(x, cell);
        int32_t stack = -1;
        if (mPlaces.IsStacking()) {
            stack = mPlaces.StackOf(cell, point);
            if (!mPlaces.Stack(cell, point))
                return;
        }
        mIndex.Add(point, caseIndex, x, category);
        mCells.push_back(cell);
        mStacks.push_back(stack);
    }
    // The dots of each stack; empty spread.
    std::vector<int32_t> TakeCounts()
    {
        return mPlaces.IsStacking() ? std::move(mPlaces.Counts()) : std::vector<int32_t>();
    }

private:
    CDotPlaces mPlaces;
    vl_CDotPlaceIndex& mIndex;
    std::vector<int32_t>& mCells;
    std::vector<int32_t>& mStacks;
};

// A dot of the index whose case now has another value, cell or category: where it goes
// before stacking, and its stack (-1 spread).
struct SChangedDot {
    int32_t dot;
    double value;
    int32_t cell;
    int32_t category;
    qel_CPoint centre;
    int32_t stack;
};

// Walks the values as a placement would and compares them with the dots of the index:
// the dots whose value, cell or category changed are gathered; a case that gained or lost
// its dot fails the comparison. Only changed values are placed (a pixel of the axis each).
class CFindChangedDotsFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CFindChangedDotsFunc(const vl_CDotPlaceIndex& places, const std::vector<int32_t>& cells, const CDotPlaces& placer,
                         size_t limit)
        : mIndex(places), mCells(cells), mPlacer(placer), mLimit(limit)
    {
    }

    void operator()(double x, int32_t cell, int32_t category, int32_t caseIndex, bool) override
    {
        if (mFailed || !std::isfinite(x))
            return;
        const bool known = mNext < mIndex.GetCount() && mIndex.GetCaseIndex(mNext) == caseIndex;
        if (known && x == mIndex.GetValue(mNext) && cell == mCells[static_cast<size_t>(mNext)] &&
            category == mIndex.GetCategory(mNext)) {
            ++mNext;
            return;
        }
        const qel_CPoint centre = mPlacer.Centre(x, cell);
        const int32_t stack = mPlacer.IsStacking() ? mPlacer.StackOf(cell, centre) : -1;
        const bool placed = !mPlacer.IsStacking() || stack >= 0;
        if (!known) {
            // A case without a dot that now gets one.
            mFailed = placed;
            return;
        }
        if (!placed || mChanged.size() >= mLimit) {
            mFailed = true;
            return;
        }
        mChanged.push_back({mNext, x, cell, category, centre, stack});
        ++mNext;
    }

    // False when a dot was lost or gained, or too many changed.
    bool Matched() const { return !mFailed && mNext == mIndex.GetCount(); }
    const std::vector<SChangedDot>& Changed() const { return mChanged; }

private:
    const vl_CDotPlaceIndex& mIndex;
    const std::vector<int32_t>& mCells;
    const CDotPlaces& mPlacer;
    size_t mLimit;
    int32_t mNext = 0;
    bool mFailed = false;
    std::vector<SChangedDot> mChanged;
};

// Where the dots of one stack (or one spread dot) were and are: one rectangle each, the
// dots' squares joined, invalidated once all moved.
class CRepaintAreas {
public:
    CRepaintAreas(size_t count, double reach) : mAreas(count), mUsed(count, false), mReach(reach) {}

    void Include(size_t area, const qel_CPoint& point)
    {
        const qel_CRect square(point.x - mReach, point.y - mReach, point.x + mReach + 1.0, point.y + mReach + 1.0);
        if (mUsed[area]) {
            mAreas[area].Union(square);
        } else {
            mAreas[area] = square;
            mUsed[area] = true;
        }
    }
    // A dot going from one place to another: both, unless it stays where it was.
    void Move(size_t area, const qel_CPoint& from, const qel_CPoint& to)
    {
        if (from.x == to.x && from.y == to.y)
            return;
        Include(area, from);
        Include(area, to);
    }
    template <class F>
    void ForEach(const F& func) const
    {
        for (size_t k = 0; k < mAreas.size(); ++k)
            if (mUsed[k])
                func(mAreas[k]);
    }

private:
    std::vector<qel_CRect> mAreas;
    std::vector<bool> mUsed;
    double mReach;
};

// The counts of the stacks once the changed dots left theirs and joined others; touched
// gets the stacks left and joined, sorted, each once.
std::vector<int32_t> RecountStacks(const std::vector<SChangedDot>& changed, const std::vector<int32_t>& stackOfDot,
                                   std::vector<int32_t> counts, std::vector<int32_t>& touched)
{
    for (const SChangedDot& change : changed) {
        const int32_t from = stackOfDot[static_cast<size_t>(change.dot)];
        --counts[static_cast<size_t>(from)];
        ++counts[static_cast<size_t>(change.stack)];
        touched.push_back(from);
        touched.push_back(change.stack);
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    return counts;
}

// Whether the stacks of those counts give the overlap and the tallest stack of each cell
// as they were: the other dots keep their places only then.
bool KeepsOverlap(CDotPlaces& placer, std::vector<int32_t>& counts, double overlap, const std::vector<int32_t>& tallest)
{
    std::vector<int32_t>& grid = placer.Counts();
    grid.swap(counts);
    const bool same = placer.ComputeOverlap() == overlap && placer.TallestInEachCell() == tallest;
    grid.swap(counts);
    return same;
}

// The position of the stack among the touched ones (sorted); their count when it is none.
size_t TouchedIndex(const std::vector<int32_t>& touched, int32_t stack)
{
    const auto it = std::lower_bound(touched.begin(), touched.end(), stack);
    return it == touched.end() || *it != stack ? touched.size() : static_cast<size_t>(it - touched.begin());
}

// Stacked: the changed dots take their values and categories, then each dot of a touched
// stack takes its place anew, in the order of the walk; a changed dot may keep its place
// and take another symbol, so its square is repainted either way.
void RestackTouched(vl_CDotPlaceIndex& places, const std::vector<int32_t>& cellOfDot,
                    const std::vector<int32_t>& stackOfDot, const std::vector<SChangedDot>& changed,
                    const std::vector<int32_t>& touched, const CDotPlaces& placer, CRepaintAreas& areas)
{
    for (const SChangedDot& change : changed)
        places.Move(change.dot, places.GetCentre(change.dot), change.value, change.category);
    std::vector<int32_t> below(touched.size(), 0);
    for (int32_t dot = 0; dot < places.GetCount(); ++dot) {
        const size_t k = TouchedIndex(touched, stackOfDot[static_cast<size_t>(dot)]);
        if (k == touched.size())
            continue;
        const int32_t cell = cellOfDot[static_cast<size_t>(dot)];
        qel_CPoint centre = placer.Centre(places.GetValue(dot), cell);
        placer.PlaceInStack(cell, below[k]++, centre);
        areas.Move(k, places.GetCentre(dot), centre);
        places.Move(dot, centre, places.GetValue(dot), places.GetCategory(dot));
    }
    for (const SChangedDot& change : changed)
        areas.Include(TouchedIndex(touched, change.stack), places.GetCentre(change.dot));
}

// Spread: each changed dot goes to its own new place.
void MoveSpreadDots(vl_CDotPlaceIndex& places, const std::vector<SChangedDot>& changed, CRepaintAreas& areas)
{
    for (size_t k = 0; k < changed.size(); ++k) {
        areas.Move(k, places.GetCentre(changed[k].dot), changed[k].centre);
        areas.Include(k, changed[k].centre);
        places.Move(changed[k].dot, changed[k].centre, changed[k].value, changed[k].category);
    }
}

vl_CSimpleDotPlot* SimpleDotPlotOf(vl_CPlot* plot) { return dynamic_cast<vl_CSimpleDotPlot*>(plot); }

} // namespace

// --- vl_CDotPlotView

vl_CCellPlot* vl_CDotPlotView::GetCellPlot() const { return dynamic_cast<vl_CCellPlot*>(GetPlot()); }

bool vl_CDotPlotView::FindCaseAt(const qel_CPoint& point, double& value, double& second, int32_t& caseIndex)
{
    caseIndex = -1;
    vl_CCellPlot* plot = GetCellPlot();
    if (plot == nullptr || !HasData())
        return false;
    std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> test = MakeHitTestFunc(point, &value, &second, &caseIndex);
    plot->DoToEachValue(*test);
    return caseIndex != -1;
}

void vl_CDotPlotView::Draw(qel_CCanvas& canvas)
{
    vl_CCellPlotView::Draw(canvas);
    if (!HasData())
        return;
    qel_CViewContext context(canvas, *this);
    DrawUnselectedThenSelected(context);
}

void vl_CDotPlotView::DrawUnselectedThenSelected(qel_CGraphicsContext& context)
{
    vl_CCellPlot* plot = GetCellPlot();
    if (plot == nullptr)
        return;
    bool drew = false;
    for (bool pass : {false, true}) {
        if (plot->HasNumericLegend()) {
            std::unique_ptr<vl_UAnalysis::CDoToEachPairedValueFunc> func =
                MakePlotColoredPointFunc(context, pass, &drew);
            plot->DoToEachValueWithLegend(*func);
        } else {
            std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> func = MakePlotPointFunc(context, pass, &drew);
            plot->DoToEachValue(*func);
        }
    }
}

bool vl_CDotPlotView::IsCaseAt(const qel_CPoint& point)
{
    double value = 0.0;
    double second = 0.0;
    int32_t caseIndex = -1;
    return FindCaseAt(point, value, second, caseIndex);
}

bool vl_CDotPlotView::SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node)
{
    double value = 0.0;
    double second = 0.0;
    int32_t caseIndex = -1;
    if (node == nullptr || !FindCaseAt(point, value, second, caseIndex))
        return false;
    if (!node->IsSelected(caseIndex)) {
        node->ClearSelection();
        node->SelectCases(caseIndex, true, 1);
    }
    return true;
}

void vl_CDotPlotView::CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases)
{
    vl_CCellPlot* plot = GetCellPlot();
    if (plot == nullptr || !HasData())
        return;
    std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> select = MakeSelectFunc(rect, cases);
    plot->DoToEachValue(*select);
}

bool vl_CDotPlotView::AdjustCursor(const qel_CPoint& windowPoint)
{
    if (vl_CCellPlotView::AdjustCursor(windowPoint))
        return true;
    double value = 0.0;
    double second = 0.0;
    int32_t caseIndex = -1;
    if (!FindCaseAt(WindowToLocal(windowPoint), value, second, caseIndex))
        return false;
    vl_UGraphCursors::GetCaseDragCursor().Set();
    return true;
}

void vl_CDotPlotView::MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent&)
{
    double value = 0.0;
    double second = 0.0;
    int32_t caseIndex = -1;
    if (FindCaseAt(WindowToLocal(windowPoint), value, second, caseIndex)) {
        vl_UAdornment::ShowCaseValuesWithErrors(
            *this, caseIndex,
            vl_UAdornment::SReadoutValue::Of(value, GetAxisUnitText(GetSpace().GetAxisIndexAt(0))),
            vl_UAdornment::SReadoutValue(), GetPlot());
        return;
    }
    MouseMovedOver(windowPoint);
}

bool vl_CDotPlotView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (event.GetClickCount() == 2)
        return NotifyCaseUnderPoint(event);
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()) || !HasData())
        return false;
    if (ZoomOnOptionClick(event))
        return true;
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    const bool extend = event.IsShiftKeyDown() || event.IsCommandKeyDown();
    vl_CCaseDataNode* node = GetCaseDataNode();
    double value = 0.0;
    double second = 0.0;
    int32_t caseIndex = -1;
    if (FindCaseAt(point, value, second, caseIndex)) {
        SelectCasesOrDragAt(node, point, caseIndex, extend, event);
        return true;
    }
    if (!extend && GetPlot() != nullptr)
        GetPlot()->DeselectAll();
    if (vl_CAxisView* axis = GetAxisViewAtPosition(0))
        axis->Notify(kNotifyAxisGrowthFrame);
    TrackSelection(event, node);
    return true;
}

// --- vl_CSimpleDotPlotView

vl_CSimpleDotPlotView::vl_CSimpleDotPlotView() : mPlaces(std::make_unique<vl_CDotPlaceIndex>()) {}

vl_CSimpleDotPlotView::~vl_CSimpleDotPlotView() = default;

vl_CSimpleDotPlotView::SGeometry vl_CSimpleDotPlotView::GetGeometry(double pointSize)
{
    double r = pointSize / 2.0;
    if (r <= 0.1)
        r = 0.1;
    const double d = 2.0 * r;
    const double g = d > 6.0 ? 2.0 : (d > 3.0 ? 1.0 : 0.0);
    return {r, g};
}

double vl_CSimpleDotPlotView::PointSize() const { return GetPlot() != nullptr ? GetPlot()->GetPointDiameter() : 0.0; }

bool vl_CSimpleDotPlotView::IsStacked() const
{
    const vl_CSimpleDotPlot* plot = SimpleDotPlotOf(GetPlot());
    return plot != nullptr && plot->IsStacked();
}

void vl_CSimpleDotPlotView::SetPlot(vl_CPlot* plot)
{
    if (vl_CAnalysisEngine* engine = GetPlot() != nullptr ? GetPlot()->GetAnalysisEngine() : nullptr)
        StopListening(engine);
    vl_CDotPlotView::SetPlot(plot);
    if (plot == nullptr)
        return;
    ListenTo(plot, kNotifyPlotEngineGoing);
    ListenTo(plot, kNotifyPlotEngineReplaced);
    ListenToEngine();
}

bool vl_CSimpleDotPlotView::HearsEngine() const
{
    const vl_CAnalysisEngine* engine = GetPlot() != nullptr ? GetPlot()->GetAnalysisEngine() : nullptr;
    return engine != nullptr && engine->HasReceiver(this, kNotifyCaseValuesChanged);
}

void vl_CSimpleDotPlotView::ListenToEngine()
{
    // The engine brings every change of the cases, a collection's value changes too, once
    // it has taken them in: the overlap and the places are not kept past them.
    static const qel_FourCC kCodes[] = {kNotifyCaseValuesChanged, qel_FourChar("Ccin"), qel_FourChar("Ccrm"),
                                        qel_FourChar("Cacr"),     qel_FourChar("CStC"), qel_FourChar("Aech"),
                                        kNotifyChangeBatchEnds};
    vl_CAnalysisEngine* engine = GetPlot() != nullptr ? GetPlot()->GetAnalysisEngine() : nullptr;
    if (engine == nullptr)
        return;
    for (qel_FourCC code : kCodes)
        ListenTo(engine, code);
}

void vl_CSimpleDotPlotView::AttachAxisView(int32_t axisIndex, vl_CAxisView* view)
{
    vl_CDotPlotView::AttachAxisView(axisIndex, view);
    if (view != nullptr && view->GetAxis() != nullptr && !view->GetAxis()->HasReceiver(this, kNotifyAxisChanged))
        ListenTo(view->GetAxis(), kNotifyAxisChanged);
    mOverlap = -1.0;
    mPlacesValid = false;
}

void vl_CSimpleDotPlotView::SizeChanged(const qel_CPoint& oldSize)
{
    mOverlap = -1.0;
    mPlacesValid = false;
    vl_CDotPlotView::SizeChanged(oldSize);
}

void vl_CSimpleDotPlotView::ListenToMessage(qel_CNotification& notification)
{
    // The plot's engine is replaced: the view hears the new one, whose cases it has not placed.
    if (notification.GetCode() == kNotifyPlotEngineGoing && notification.GetSender() == GetPlot()) {
        if (vl_CAnalysisEngine* engine = GetPlot()->GetAnalysisEngine())
            StopListening(engine);
        return;
    }
    if (notification.GetCode() == kNotifyPlotEngineReplaced && notification.GetSender() == GetPlot())
        ListenToEngine();
    // A typed value moves a dot or two: the stacks they leave and join are placed again and
    // redrawn, not the plot.
    if (notification.GetCode() == kNotifyCaseValuesChanged && mValueChangesSinceDraw < kMaxValueChangesBetweenDraws) {
        ++mValueChangesSinceDraw;
        if (PlaceChangedDots())
            return;
    }
    // A selection moves no dot; a marquee changes it at every step and must not pay for
    // placing every case again.
    if (notification.GetCode() != kNotifySelectionChanged) {
        mOverlap = -1.0;
        mPlacesValid = false;
    }
    vl_CDotPlotView::ListenToMessage(notification);
}

bool vl_CSimpleDotPlotView::InvalidateSelectionChange(int32_t first, int32_t count)
{
    vl_CCellPlot* plot = GetCellPlot();
    if (plot == nullptr || !HasData() || plot->HasNumericLegend() || mShownSelected.empty() || !mPlacesValid ||
        !(CurrentPlaceKey() == mPlaceKey))
        return false;
    vl_CCaseDataNode* node = GetCaseDataNode();
    const qel_CIndexSet* selection = node != nullptr ? node->GetSelection() : nullptr;
    const int32_t cases = static_cast<int32_t>(mShownSelected.size());
    // A range past the cases the dots were placed for is no range of theirs: look at all.
    if (first < 0 || count < 0 || static_cast<int64_t>(first) + count > cases) {
        first = 0;
        count = cases;
    }
    const double reach = GetGeometry(PointSize()).radius + kDotMargin;
    bool grew = false;
    for (int32_t caseIndex = first; caseIndex < first + count; ++caseIndex) {
        int8_t& shown = mShownSelected[static_cast<size_t>(caseIndex)];
        if (shown < 0)
            continue;
        const int8_t now = selection != nullptr && selection->Contains(caseIndex) ? 1 : 0;
        if (now == shown)
            continue;
        shown = now;
        const qel_CPoint& point = mPlaces->GetCentre(mDotOfCase[static_cast<size_t>(caseIndex)]);
        const qel_CRect square(point.x - reach, point.y - reach, point.x + reach + 1.0, point.y + reach + 1.0);
        if (!mSelectionPending) {
            mPendingSelection = square;
            mSelectionPending = true;
            grew = true;
        } else if (square.left < mPendingSelection.left || square.top < mPendingSelection.top ||
                   square.right > mPendingSelection.right || square.bottom > mPendingSelection.bottom) {
            mPendingSelection.Union(square);
            grew = true;
        }
    }
    // A marquee step comes as many small changes: one rectangle holds them all.
    if (grew)
        InvalidateRect(mPendingSelection);
    return true;
}

bool vl_CSimpleDotPlotView::FollowsValueChanges() const
{
    vl_CCellPlot* plot = GetCellPlot();
    return plot != nullptr && HearsEngine() && !plot->HasNumericLegend();
}

vl_CSimpleDotPlotView::SPlaceKey vl_CSimpleDotPlotView::CurrentPlaceKey() const
{
    SPlaceKey key;
    key.pointSize = PointSize();
    key.overlap = mOverlap;
    key.tallest = mTallest;
    key.stacked = IsStacked();
    key.transposed = GetSpace().IsTransposed();
    key.width = GetSize().x;
    key.height = GetSize().y;
    return key;
}

const vl_CDotPlaceIndex& vl_CSimpleDotPlotView::GetPlaceIndex()
{
    EnsureOverlap();
    const SPlaceKey key = CurrentPlaceKey();
    if (mPlacesValid && key == mPlaceKey)
        return *mPlaces;
    mPlaces->Clear();
    mDotOfCase.clear();
    mShownSelected.clear();
    mCellOfDot.clear();
    mStackOfDot.clear();
    mStackCounts.clear();
    vl_CCellPlot* plot = GetCellPlot();
    const SGeometry geometry = GetGeometry(PointSize());
    if (plot != nullptr && HasData()) {
        CCollectPlacesFunc collect(
            CDotPlaces(GetSpace(), geometry.radius, geometry.gap, key.stacked, &mOverlap, &mTallest), *mPlaces,
            mCellOfDot, mStackOfDot);
        plot->DoToEachValue(collect);
        mStackCounts = collect.TakeCounts();
    }
    mPlaces->Build(GetLocalBounds(), geometry.radius, PointSize() + 1.0);
    mPlaceKey = key;
    mPlacesValid = true;
    ++mFullPlacements;
    return *mPlaces;
}

void vl_CSimpleDotPlotView::ForgetPlaces()
{
    mOverlap = -1.0;
    mPlacesValid = false;
}

bool vl_CSimpleDotPlotView::PlaceChangedDots()
{
    vl_CCellPlot* plot = GetCellPlot();
    if (plot == nullptr || !HasData() || plot->HasNumericLegend() || !mPlacesValid || mOverlap < 0.0 ||
        mCellOfDot.size() != static_cast<size_t>(mPlaces->GetCount()) || !(CurrentPlaceKey() == mPlaceKey))
        return false;
    const SGeometry geometry = GetGeometry(PointSize());
    CDotPlaces placer(GetSpace(), geometry.radius, geometry.gap, mPlaceKey.stacked, &mOverlap, &mTallest);
    const bool stacking = placer.IsStacking();
    if (stacking != !mStackCounts.empty() || (stacking && placer.Counts().size() != mStackCounts.size()))
        return false;
    CFindChangedDotsFunc find(*mPlaces, mCellOfDot, placer, kMaxChangedDots);
    plot->DoToEachValue(find);
    if (!find.Matched())
        return false;
    const std::vector<SChangedDot>& changed = find.Changed();
    if (changed.empty())
        return true;
    // The overlap and the bases of the cells follow from the tallest stacks, which must
    // stay as they were for the other dots to keep their places.
    std::vector<int32_t> counts;
    std::vector<int32_t> touched;
    if (stacking) {
        counts = RecountStacks(changed, mStackOfDot, mStackCounts, touched);
        if (!KeepsOverlap(placer, counts, mOverlap, mTallest))
            return false;
    }
    // Committed from here on.
    for (const SChangedDot& change : changed) {
        mCellOfDot[static_cast<size_t>(change.dot)] = change.cell;
        mStackOfDot[static_cast<size_t>(change.dot)] = change.stack;
    }
    CRepaintAreas areas(stacking ? touched.size() : changed.size(), geometry.radius + kDotMargin);
    if (stacking) {
        RestackTouched(*mPlaces, mCellOfDot, mStackOfDot, changed, touched, placer, areas);
        mStackCounts.swap(counts);
    } else {
        MoveSpreadDots(*mPlaces, changed, areas);
    }
    mPlaces->Build(GetLocalBounds(), geometry.radius, PointSize() + 1.0);
    areas.ForEach([this](const qel_CRect& area) { InvalidateRect(area); });
    return true;
}

void vl_CSimpleDotPlotView::EnsureOverlap()
{
    if (mOverlap >= 0.0)
        return;
    vl_CCellPlot* plot = GetCellPlot();
    if (plot == nullptr || !IsStacked() || !HasData()) {
        mOverlap = 0.0;
        mTallest.clear();
        return;
    }
    const SGeometry geometry = GetGeometry(PointSize());
    CComputeOverlapFunc overlap(GetSpace(), geometry.radius, geometry.gap);
    plot->DoToEachValue(overlap);
    mOverlap = overlap.ComputeOverlap();
    mTallest = overlap.TallestInEachCell();
}

void vl_CSimpleDotPlotView::Draw(qel_CCanvas& canvas)
{
    mValueChangesSinceDraw = 0;
    vl_CCellPlotView::Draw(canvas);
    if (PointSize() == 0.0 || !HasData())
        return;
    EnsureOverlap();
    {
        qel_CViewContext context(canvas, *this);
        DrawDots(context);
    }
    if (mOverlap < 0.0 && !mForcedRedraw) {
        // A stack left the view: start again on a clean background with a fresh overlap.
        mForcedRedraw = true;
        {
            qel_CViewContext context(canvas, *this);
            qel_CPenColors background;
            InitPenColors(background, GetSchemeColor2(GetColorScheme()), qel_CColor::From8Bit(255, 255, 255), 0);
            context.DrawRect(context.GetClipRect(), kDrawFill, background);
        }
        vl_CCellPlotView::Draw(canvas);
        EnsureOverlap();
        qel_CViewContext context(canvas, *this);
        DrawDots(context);
        mForcedRedraw = false;
    }
}

void vl_CSimpleDotPlotView::DrawDots(qel_CGraphicsContext& context)
{
    vl_CCellPlot* plot = GetCellPlot();
    if (plot != nullptr && plot->HasNumericLegend())
        DrawUnselectedThenSelected(context);
    else
        DrawPlacedDots(context);
}

void vl_CSimpleDotPlotView::DrawPlacedDots(qel_CGraphicsContext& context)
{
    auto* settings = GetPlot() != nullptr ? dynamic_cast<vl_CGraphSpec*>(GetPlot()->GetGraphSpec()) : nullptr;
    if (GetCellPlot() == nullptr || !HasData())
        return;
    // The places were found by the drawing functors' own placement, so this draws what
    // the two functor passes draw without placing every case twice again.
    const vl_CDotPlaceIndex& places = GetPlaceIndex();
    vl_CCaseDataNode* node = GetCaseDataNode();
    const qel_CIndexSet* selection = node != nullptr ? node->GetSelection() : nullptr;
    const double r = GetGeometry(PointSize()).radius;
    qel_CRect clip = GetLocalBounds();
    clip.Inset(-r, -r, -r, -r);
    // A dot whose square misses the area being drawn is left out (overflow is still told
    // by every dot).
    qel_CRect painted = context.GetClipRect();
    painted.Inset(-r - kDotMargin, -r - kDotMargin, -r - kDotMargin, -r - kDotMargin);
    const bool transposed = GetSpace().IsTransposed();
    const int32_t count = places.GetCount();
    mSelectionPending = false;
    // What each dot shows: all of them after new places, then those painted.
    if (mDotOfCase.empty() && count > 0) {
        int32_t cases = 0;
        for (int32_t dot = 0; dot < count; ++dot)
            cases = std::max(cases, places.GetCaseIndex(dot) + 1);
        mDotOfCase.assign(static_cast<size_t>(cases), -1);
        mShownSelected.assign(static_cast<size_t>(cases), -1);
        for (int32_t dot = 0; dot < count; ++dot) {
            const int32_t caseIndex = places.GetCaseIndex(dot);
            if (caseIndex < 0)
                continue;
            mDotOfCase[static_cast<size_t>(caseIndex)] = dot;
            mShownSelected[static_cast<size_t>(caseIndex)] =
                selection != nullptr && selection->Contains(caseIndex) ? 1 : 0;
        }
    }
    // Every dot of a symbol looks the same: its pixels are painted from one drawing of it.
    qel_CShapeStamps stamps;
    // Each painted dot's selection, looked up in the first pass for both.
    std::vector<int8_t> selectedDots(static_cast<size_t>(count), -1);
    for (bool pass : {false, true}) {
        for (int32_t dot = 0; dot < count; ++dot) {
            if (mOverlap < 0.0 && !mForcedRedraw)
                return;
            const qel_CPoint& point = places.GetCentre(dot);
            if (clip.Contains(point)) {
                if (!painted.Contains(point))
                    continue;
                const int32_t caseIndex = places.GetCaseIndex(dot);
                int8_t& known = selectedDots[static_cast<size_t>(dot)];
                if (known < 0)
                    known = selection != nullptr && selection->Contains(caseIndex) ? 1 : 0;
                const bool selected = known == 1;
                if (selected != pass)
                    continue;
                if (caseIndex >= 0 && static_cast<size_t>(caseIndex) < mShownSelected.size())
                    mShownSelected[static_cast<size_t>(caseIndex)] = selected ? 1 : 0;
                if (settings != nullptr) {
                    qel_CShape& shape = settings->GetPointSymbol(std::max(0, places.GetCategory(dot)), pass);
                    shape.MoveTo(point.x, point.y);
                    stamps.Draw(context, shape);
                }
            } else if (transposed ? point.x > clip.right : point.y + r < 0.0) {
                mOverlap = -1.0;
            }
        }
    }
}

bool vl_CSimpleDotPlotView::FindCaseAt(const qel_CPoint& point, double& value, double& second, int32_t& caseIndex)
{
    caseIndex = -1;
    if (GetCellPlot() == nullptr || !HasData())
        return false;
    const vl_CDotPlaceIndex& places = GetPlaceIndex();
    const int32_t dot = places.FindFirstAt(point);
    if (dot == -1)
        return false;
    value = places.GetValue(dot);
    second = 0.0;
    caseIndex = places.GetCaseIndex(dot);
    return true;
}

void vl_CSimpleDotPlotView::CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases)
{
    if (GetCellPlot() == nullptr || !HasData())
        return;
    // Ascending, so that each case extends the set's last run.
    for (int32_t caseIndex : GetPlaceIndex().CollectCasesIn(rect))
        cases.Add(caseIndex);
}

std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc>
vl_CSimpleDotPlotView::MakePlotPointFunc(qel_CGraphicsContext& context, bool selectedPass, bool* drew)
{
    const SGeometry geometry = GetGeometry(PointSize());
    qel_CRect clip = GetLocalBounds();
    clip.Inset(-geometry.radius, -geometry.radius, -geometry.radius, -geometry.radius);
    return std::make_unique<CPlotAPointFunc>(
        CDotPlaces(GetSpace(), geometry.radius, geometry.gap, IsStacked(), &mOverlap, &mTallest), context,
        dynamic_cast<vl_CGraphSpec*>(GetPlot()->GetGraphSpec()), selectedPass, drew, clip, mForcedRedraw, &mOverlap);
}

std::unique_ptr<vl_UAnalysis::CDoToEachPairedValueFunc>
vl_CSimpleDotPlotView::MakePlotColoredPointFunc(qel_CGraphicsContext& context, bool selectedPass, bool* drew)
{
    const SGeometry geometry = GetGeometry(PointSize());
    qel_CRect clip = GetLocalBounds();
    clip.Inset(-geometry.radius, -geometry.radius, -geometry.radius, -geometry.radius);
    double minimum = NAN;
    double maximum = NAN;
    GetPlot()->GetLegendRange(minimum, maximum);
    return std::make_unique<CPlotAColoredPointFunc>(
        CDotPlaces(GetSpace(), geometry.radius, geometry.gap, IsStacked(), &mOverlap, &mTallest), context, selectedPass,
        minimum, maximum, drew, clip, &mOverlap);
}

std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc>
vl_CSimpleDotPlotView::MakeHitTestFunc(const qel_CPoint& point, double* value, double* second, int32_t* caseIndex)
{
    const SGeometry geometry = GetGeometry(PointSize());
    *second = 0.0;
    return std::make_unique<CIsInPointTestFunc>(
        CDotPlaces(GetSpace(), geometry.radius, geometry.gap, IsStacked(), &mOverlap, &mTallest), PointSize() + 1.0,
        point, value, caseIndex);
}

std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> vl_CSimpleDotPlotView::MakeSelectFunc(const qel_CRect& rect,
                                                                                          qel_CIndexSet& cases)
{
    const SGeometry geometry = GetGeometry(PointSize());
    return std::make_unique<CSelectADotPointFunc>(
        CDotPlaces(GetSpace(), geometry.radius, geometry.gap, IsStacked(), &mOverlap, &mTallest), rect, cases);
}

// --- Commands

vl_CDragDotCommand::vl_CDragDotCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                       const vl_CCollectionOrder& cases, const vl_CAttributeReference& attribute,
                                       double delta)
    : qel_CCommand(target, kUndoSingleAction, true, true), mNode(node), mAttribute(attribute), mDelta(delta),
      mCases(cases)
{
    if (cases.GetCount() == 1)
        SetUndoRedoNames(kUndoList, 16, 17);
    else
        SetUndoRedoNames(kUndoList, 18, 19);
}

void vl_CDragDotCommand::UndoIt()
{
    mDelta = -mDelta;
    vl_UAttributeValues::ShiftValues(mNode, mAttribute, mDelta, mCases);
}

void vl_CDragDotCommand::RedoIt() { UndoIt(); }

vl_CStackDotsCommand::vl_CStackDotsCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout)
    : qel_CCommand(target, kUndoSingleAction, true, true), mLayout(layout)
{
    const vl_CSimpleDotPlot* plot = SimpleDotPlotOf(layout.GetGraph().GetFirstPlot());
    if (plot != nullptr && plot->IsStacked())
        SetUndoRedoNames(kUndoList, 64, 65);
    else
        SetUndoRedoNames(kUndoList, 62, 63);
}

void vl_CStackDotsCommand::DoIt()
{
    if (vl_CSimpleDotPlot* plot = SimpleDotPlotOf(mLayout.GetGraph().GetFirstPlot()))
        plot->ToggleStacked();
}
