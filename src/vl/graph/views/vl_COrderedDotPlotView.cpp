/*
 * Places a dot for a case by its value and its running number within its cell, and answers
 * drawing, hit tests and selection from that same placement. The functors defined first are handed
 * to a pass over the cases; each owns a COrderedPlaces that counts cases per cell and asks the
 * view's PlaceOf for the pixel position. Draw runs the segment pass itself and then calls the base
 * view's Draw, while the Make methods build the functors for the other passes. Since the counts
 * live in the functor and are never reset, a functor serves one pass only, and every pass must
 * feed it the cases in the same order.
 */
#include "vl_COrderedDotPlotView.h"

#include "qel_CColor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CIndexSet.h"
#include "qel_CPen.h"
#include "qel_CShape.h"
#include "qel_CStdColors.h"
#include "qel_CViewContext.h"
#include "vl_CAxis.h"
#include "vl_CAxisView.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellPlot.h"
#include "vl_CGraphSpec.h"
#include "vl_CPlotSpec.h"
#include "vl_UAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The running number of each cell's cases and the last dot placed in each cell, for one
// pass over the cases. Cells are grown on demand: the engine decides how many there are.
class COrderedPlaces {
public:
    explicit COrderedPlaces(const vl_COrderedDotPlotView& view) : mView(view) {}

    // Numbers the case and answers its dot; false for a missing value or a bad cell, which
    // take no number.
    bool Next(double value, int32_t cell, qel_CPoint& point)
    {
        // Both tests come before the count is touched, so a rejected case leaves no gap. Values 2,
        // NaN, 5 in one cell give dots at orders 1 and 2, not 1 and 3.
        if (!std::isfinite(value) || cell < 0)
            return false;
        // Growing keeps the counts already made. If cell 3 comes first, the list gets four records
        // and cells 0 to 2 wait with a count of 0. The reference below is taken only after the
        // resize, which may move the records.
        if (static_cast<size_t>(cell) >= mCells.size())
            mCells.resize(static_cast<size_t>(cell) + 1);
        SCell& record = mCells[static_cast<size_t>(cell)];
        // Counted up before the place is asked for, so the first case of a cell sits at order 1,
        // not 0.
        ++record.count;
        point = mView.PlaceOf(value, cell, record.count);
        return true;
    }
    // The cell's previous dot; false when the case just placed was the cell's first. The
    // dot just placed becomes the previous one.
    bool SwapPrevious(int32_t cell, const qel_CPoint& point, qel_CPoint& previous)
    {
        // Needs a successful Next for the same cell just before: that call made the record, and
        // the index is not checked here.
        SCell& record = mCells[static_cast<size_t>(cell)];
        const bool had = !record.first;
        // For the first dot of a cell this hands back a default point, so the caller must look at
        // the answer before using it.
        previous = record.previous;
        record.previous = point;
        record.first = false;
        return had;
    }

private:
    struct SCell {
        bool first = true;
        qel_CPoint previous;
        int32_t count = 0;
    };
    const vl_COrderedDotPlotView& mView;
    std::vector<SCell> mCells;
};

// Joins a dot to the one before it in the same cell. A missing value does not break the line: its
// neighbours on either side are joined directly. There is no clip test, because a segment with
// both ends outside the clip can still cross it.
class CPlotAnOrderedSegmentFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CPlotAnOrderedSegmentFunc(const vl_COrderedDotPlotView& view, qel_CGraphicsContext& context, bool* drew)
        : mPlaces(view), mContext(context), mDrew(drew)
    {
        mPen.width = vl_CPlotSpec::GetShared().GetLineWidth();
        mPen.colour = qel_CColor::From8Bit(0, 0, 0);
    }
    void operator()(double x, int32_t cell, int32_t, int32_t, bool) override
    {
        qel_CPoint point;
        if (!mPlaces.Next(x, cell, point))
            return;
        qel_CPoint previous;
        if (!mPlaces.SwapPrevious(cell, point, previous))
            return;
        mContext.DrawLine(previous, point, kDrawFrame, PlainPenColors, mPen);
        if (mDrew != nullptr)
            *mDrew = true;
    }

private:
    COrderedPlaces mPlaces;
    qel_CGraphicsContext& mContext;
    qel_CPen mPen;
    bool* mDrew;
};

class CPlotAnOrderedPointFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CPlotAnOrderedPointFunc(const vl_COrderedDotPlotView& view, qel_CGraphicsContext& context, vl_CGraphSpec* spec,
                            bool selectedPass, bool* drew, const qel_CRect& clip)
        : mPlaces(view), mContext(context), mSpec(spec), mSelectedPass(selectedPass), mDrew(drew), mClip(clip)
    {
    }
    void operator()(double x, int32_t cell, int32_t category, int32_t, bool selected) override
    {
        // Every case is numbered, also those the pass does not draw.
        qel_CPoint point;
        // Next must stand first, because the || stops at the first true test and a case skipped
        // before it would take no number. If only the second case of a cell is selected, the
        // selected pass must still put it at order 2, where the other passes have it.
        if (!mPlaces.Next(x, cell, point) || selected != mSelectedPass || !mClip.Contains(point))
            return;
        if (mSpec != nullptr) {
            // A negative category falls back to symbol 0.
            qel_CShape& shape = mSpec->GetPointSymbol(std::max(0, category), mSelectedPass);
            shape.MoveTo(point.x, point.y);
            shape.Draw(mContext);
        }
        if (mDrew != nullptr)
            *mDrew = true;
    }

private:
    COrderedPlaces mPlaces;
    qel_CGraphicsContext& mContext;
    vl_CGraphSpec* mSpec;
    bool mSelectedPass;
    bool* mDrew;
    qel_CRect mClip;
};

// Draws squares filled by legend value, in two passes that overlap: the plain pass fills selected
// and unselected cases alike, the selected pass then adds a frame around the selected ones.
// CPlotAnOrderedPointFunc instead draws a case in just one of its passes.
class CPlotAnOrderedColoredPointFunc : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    CPlotAnOrderedColoredPointFunc(const vl_COrderedDotPlotView& view, qel_CGraphicsContext& context, double radius,
                                   bool selectedPass, double minimum, double maximum, bool* drew, const qel_CRect& clip)
        : mPlaces(view),
          mContext(context),
          mRadius(radius),
          mSelectedPass(selectedPass),
          mMinimum(minimum),
          mMaximum(maximum),
          mDrew(drew),
          mClip(clip)
    {
    }
    // The cell is the fourth argument here but the second in the single-value functors; mixing
    // them up would number the cases by the wrong group.
    void operator()(double x, double legend, int32_t, int32_t cell, int32_t, bool selected) override
    {
        qel_CPoint point;
        if (!mPlaces.Next(x, cell, point) || !(selected || !mSelectedPass) || !mClip.Contains(point))
            return;
        const double side = 2.0 * mRadius;
        if (!mSelectedPass) {
            qel_CPenColors pen;
            InitPenColors(pen, LegendColour(legend), qel_CColor::From8Bit(255, 255, 255), 0);
            mContext.DrawCenteredRect(point, qel_CPoint(side, side), kDrawFill, pen);
        } else {
            // Two pixels wider than the fill, so the frame lies one pixel outside it on each side:
            // a point size of 6 gives a frame of side 8.
            mContext.DrawCenteredRect(point, qel_CPoint(side + 2.0, side + 2.0), kDrawFrame);
        }
        if (mDrew != nullptr)
            *mDrew = true;
    }

private:
    qel_CColor LegendColour(double legend) const
    {
        qel_CColor colour;
        ColorForValue(legend, mMinimum, mMaximum, colour, 1.0);
        return colour;
    }

    COrderedPlaces mPlaces;
    qel_CGraphicsContext& mContext;
    double mRadius;
    bool mSelectedPass;
    double mMinimum;
    double mMaximum;
    bool* mDrew;
    qel_CRect mClip;
};

// Writes its results only on a hit, and takes a case index of -1 to mean that nothing is hit yet,
// so the caller must set it to -1 before the pass.
class CIsInOrderedPointTestFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CIsInOrderedPointTestFunc(const vl_COrderedDotPlotView& view, double radius, double side, const qel_CPoint& point,
                              double* value, int32_t* caseIndex)
        : mPlaces(view), mRadius(radius), mSide(side), mPoint(point), mValue(value), mCase(caseIndex)
    {
    }
    void operator()(double x, int32_t cell, int32_t, int32_t caseIndex, bool) override
    {
        qel_CPoint point;
        // The later cases still take their numbers; the first hit wins.
        if (!mPlaces.Next(x, cell, point) || *mCase != -1)
            return;
        // The extra pixel of the side falls to the right and bottom. With a point size of 6,
        // radius 3 and side 7, a dot at x 100 is hit from 97 to 104.
        const qel_CRect square(point.x - mRadius, point.y - mRadius, point.x - mRadius + mSide,
                               point.y - mRadius + mSide);
        if (square.Contains(mPoint)) {
            *mValue = x;
            *mCase = caseIndex;
        }
    }

private:
    COrderedPlaces mPlaces;
    double mRadius;
    double mSide;
    qel_CPoint mPoint;
    double* mValue;
    int32_t* mCase;
};

class CSelectAnOrderedDotPointFunc : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CSelectAnOrderedDotPointFunc(const vl_COrderedDotPlotView& view, const qel_CRect& rect, qel_CIndexSet& cases)
        : mPlaces(view), mRect(rect), mCases(cases)
    {
    }
    void operator()(double x, int32_t cell, int32_t, int32_t caseIndex, bool) override
    {
        qel_CPoint point;
        // Tests the dot's centre, so a dot that merely overlaps the rectangle is not taken. Cases
        // are added to the set without clearing it first.
        if (mPlaces.Next(x, cell, point) && mRect.Contains(point))
            mCases.Add(caseIndex);
    }

private:
    COrderedPlaces mPlaces;
    qel_CRect mRect;
    qel_CIndexSet& mCases;
};

} // namespace

double vl_COrderedDotPlotView::PointSize() const { return GetPlot() != nullptr ? GetPlot()->GetPointDiameter() : 0.0; }

// The one place where value and order become pixels; the passes go through it, so a change here
// moves drawing, hit tests and selection together. The swap comes last, since both coordinates are
// computed by axis position, whatever way the plot is turned.
qel_CPoint vl_COrderedDotPlotView::PlaceOf(double value, int32_t cell, int32_t count) const
{
    double x = GetSpace().ValueToPixel(0, value);
    double y = GetSpace().CellValueToPixel(1, cell, count);
    if (IsTransposed())
        std::swap(x, y);
    return qel_CPoint(x, y);
}

void vl_COrderedDotPlotView::AttachAxisView(int32_t axisIndex, vl_CAxisView* view)
{
    vl_CDotPlotView::AttachAxisView(axisIndex, view);
    if (view == nullptr || GetSpace().GetPositionOfAxis(axisIndex) != 1 || GetPlot() == nullptr)
        return;
    // Whole numbers need a cell linear axis, while the label below is set on whatever axis the
    // view has.
    if (auto* axis = dynamic_cast<vl_CCellLinearAxis*>(view->GetAxis()))
        axis->SetWholeNumbers(true);
    if (vl_CAxis* axis = view->GetAxis()) {
        vl_SStyledLabel label;
        GetPlot()->GetAxisLabelExpression(1, label);
        axis->SetDefaultLabel(label.GetPlainText());
    }
}

void vl_COrderedDotPlotView::Draw(qel_CCanvas& canvas)
{
    // Without data not even the background and grid are drawn.
    vl_CCellPlot* plot = GetCellPlot();
    if (plot == nullptr || !HasData())
        return;
    {
        // The context lives only in this block, so it is gone before the base draws its dots over
        // the segments.
        qel_CViewContext context(canvas, *this);
        bool drew = false;
        CPlotAnOrderedSegmentFunc segments(*this, context, &drew);
        plot->DoToEachValue(segments);
    }
    vl_CDotPlotView::Draw(canvas);
}

std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc>
vl_COrderedDotPlotView::MakePlotPointFunc(qel_CGraphicsContext& context, bool selectedPass, bool* drew)
{
    const double r = PointSize() / 2.0;
    qel_CRect clip = context.GetClipRect();
    // Negative insets widen the clip by three radii a side, so a dot whose centre is just outside
    // still shows its visible part. A point size of 6 widens it by 9 pixels.
    clip.Inset(-3.0 * r, -3.0 * r, -3.0 * r, -3.0 * r);
    // If the cast yields null, the functor draws no symbols but still numbers the cases and
    // reports dots as drawn.
    return std::make_unique<CPlotAnOrderedPointFunc>(*this, context, dynamic_cast<vl_CGraphSpec*>(GetPlot()->GetGraphSpec()),
                                                     selectedPass, drew, clip);
}

std::unique_ptr<vl_UAnalysis::CDoToEachPairedValueFunc>
vl_COrderedDotPlotView::MakePlotColoredPointFunc(qel_CGraphicsContext& context, bool selectedPass, bool* drew)
{
    const double r = PointSize() / 2.0;
    qel_CRect clip = context.GetClipRect();
    clip.Inset(-3.0 * r, -3.0 * r, -3.0 * r, -3.0 * r);
    double minimum = NAN;
    double maximum = NAN;
    GetPlot()->GetLegendRange(minimum, maximum);
    return std::make_unique<CPlotAnOrderedColoredPointFunc>(*this, context, r, selectedPass, minimum, maximum, drew,
                                                            clip);
}

std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc>
vl_COrderedDotPlotView::MakeHitTestFunc(const qel_CPoint& point, double* value, double* second, int32_t* caseIndex)
{
    *second = 0.0;
    return std::make_unique<CIsInOrderedPointTestFunc>(*this, PointSize() / 2.0, PointSize() + 1.0, point, value,
                                                       caseIndex);
}

std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> vl_COrderedDotPlotView::MakeSelectFunc(const qel_CRect& rect,
                                                                                          qel_CIndexSet& cases)
{
    return std::make_unique<CSelectAnOrderedDotPointFunc>(*this, rect, cases);
}
