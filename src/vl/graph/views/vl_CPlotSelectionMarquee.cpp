/*
 * Turns a mouse drag over a plot into a case selection, a status bar readout or a shift of the
 * selected cases' values. The selecting marquee collects the cases under its rectangle at each
 * move and hands them to the case data node; both marquees pass the rectangle to the plot view for
 * the readout before the base class draws the frame. The drag tracker changes the attribute values
 * while the mouse moves and sums the changes in a variable of its caller, who reads it once
 * tracking ends.
 */
#include "vl_CPlotSelectionMarquee.h"

#include "qel_CHostWindow.h"
#include "qel_CRect.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CPlot.h"
#include "vl_CPlotView.h"
#include "vl_UAdornment.h"
#include "vl_UAttributeValues.h"

#include <climits>
#include <cmath>

namespace {

void MergeInto(qel_CIndexSet& set, const qel_CIndexSet& other)
{
    for (int32_t i = other.GetFirst(); i != other.GetEndValue(); i = other.GetNextAfter(i))
        set.Add(i);
}

// Orders the corners, since a drag may run in either direction: (30, 10) and (5, 40) give left 5,
// top 10, right 30, bottom 40.
qel_CRect Normalised(const qel_CPoint& a, const qel_CPoint& b)
{
    return qel_CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

} // namespace

vl_CPlotSelectionMarquee::vl_CPlotSelectionMarquee(vl_CPlotView& view, vl_CCaseDataNode* node, bool extend)
    : qel_CMarqueeTracker(view, false, false, true), mView(view), mNode(node), mExtend(extend)
{
    // A copy, because SelectIn replaces the node's selection at each move and the selection from
    // before the drag would be lost.
    if (mNode != nullptr && mNode->GetSelection() != nullptr)
        mStartSelection = *mNode->GetSelection();
}

bool vl_CPlotSelectionMarquee::SelectIn(const qel_CPoint& start, const qel_CPoint& current)
{
    qel_CIndexSet cases;
    mView.CollectCasesInRect(Normalised(start, current), cases);
    // Merging with the start selection, not the current one, lets a case drop out again when the
    // rectangle shrinks. With {3, 7} at the start, a rectangle over 5 selects {3, 5, 7}; once it
    // leaves 5 the selection is {3, 7}.
    if (mExtend)
        MergeInto(cases, mStartSelection);
    if (mNode != nullptr)
        mNode->SetSelection(cases);
    return start.x != current.x || start.y != current.y;
}

qel_CPoint vl_CPlotSelectionMarquee::OnMove(const qel_CPoint& start, const qel_CPoint& last,
                                            const qel_CPoint& current)
{
    if (last.x == current.x && last.y == current.y)
        return qel_CMarqueeTracker::OnMove(start, last, current);
    // The views redraw only what the new selection changes, which may cross the inverted
    // frame: take the frame away, redraw, then draw the new frame, so that no piece of an
    // old frame is inverted back onto the redrawn pixels.
    qel_CMarqueeTracker::OnCancel(start, last);
    SelectIn(start, current);
    qel_CHostWindow::UpdateAllWindowsNow();
    return qel_CMarqueeTracker::OnMove(start, last, current);
}

bool vl_CPlotSelectionMarquee::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    // The base class ends its feedback before the selection changes. The answer comes from
    // SelectIn, so a press without a drag counts as no change, and vl_CPlotView::TrackSelection
    // then deselects all unless Shift or Command is held.
    qel_CMarqueeTracker::OnEnd(start, end);
    return SelectIn(start, end);
}

void vl_CPlotSelectionMarquee::DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint& start,
                                            const qel_CPoint& current, bool erasing)
{
    // The erasing call carries the old rectangle, whose extent must not replace the current
    // readout.
    if (!erasing)
        mView.ShowRectInStatusBar(qel_CRect::FromCorners(start, current));
    qel_CMarqueeTracker::DrawFeedback(context, start, current, erasing);
}

vl_CPlotMarqueeTracker::vl_CPlotMarqueeTracker(vl_CPlotView& view)
    : qel_CMarqueeTracker(view, false, false, true), mView(view)
{
}

void vl_CPlotMarqueeTracker::DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint& start,
                                          const qel_CPoint& current, bool erasing)
{
    if (!erasing)
        mView.ShowRectInStatusBar(qel_CRect::FromCorners(start, current));
    qel_CMarqueeTracker::DrawFeedback(context, start, current, erasing);
}

// The case order, the node, the axis and the total are kept by reference and must outlive the
// tracker. The total is not reset here: the caller sets it to 0.
vl_CDragSelectionTracker::vl_CDragSelectionTracker(vl_CPlotView& view, vl_CPlot* plot, vl_CCellLinearAxisView& axis,
                                                   vl_CCaseDataNode& node, int32_t caseIndex,
                                                   const vl_CCollectionOrder& cases,
                                                   const vl_CAttributeReference& attribute, double startValue,
                                                   bool transposed, double& total)
    : qel_CInWindowTracker(view, true, true, false),
      mView(view),
      mPlot(plot),
      mAxis(axis),
      mNode(node),
      mCaseIndex(caseIndex),
      mCases(cases),
      mAttribute(attribute),
      mLastValue(startValue),
      mTransposed(transposed),
      mTotal(total)
{
}

qel_CPoint vl_CDragSelectionTracker::OnBegin(const qel_CPoint& start)
{
    // The cell is fixed at the press, so crossing into a neighbouring cell does not switch the
    // scale that later moves are read on.
    mCell = mAxis.PixelToCell(mTransposed ? start.y : start.x);
    return qel_CInWindowTracker::OnBegin(start);
}

qel_CPoint vl_CDragSelectionTracker::OnMove(const qel_CPoint& start, const qel_CPoint& last,
                                            const qel_CPoint& current)
{
    if (last.x == current.x && last.y == current.y)
        return current;
    const double v = mAxis.PixelToValueInCell(mCell, mTransposed ? current.y : current.x);
    double d = v - mLastValue;
    // Leaves the last value as it was, so the next finite move covers the whole distance.
    if (!std::isfinite(d))
        return current;
    // Shifts by the step since the last move, not since the press. From 12, moves to 12.5 and 14
    // shift by 0.5 and 1.5, and the total becomes 2.
    vl_UAttributeValues::ShiftValues(mNode, mAttribute, d, mCases);
    mLastValue = v;
    if (d != 0.0) {
        // Read back after the shift, so the readout shows the case's own value; the value under
        // the mouse stands in when the case index is not valid.
        const double shown =
            mNode.IsValidCaseIndex(mCaseIndex) ? mNode.GetNumber(mCaseIndex, mAttribute) : v;
        qel_CString unit;
        if (mPlot != nullptr)
            mPlot->GetAxisUnitName(mView.GetSpace().GetAxisIndexAt(0), unit);
        vl_UAdornment::ShowCaseValuesWithErrors(mView, mCaseIndex, vl_UAdornment::SReadoutValue::Of(shown, unit),
                                                vl_UAdornment::SReadoutValue(), mPlot);
        if (vl_CAxis* axis = mAxis.GetAxis())
            axis->Notify(kNotifyAxisGrowthFrame);
        mTotal += d;
    }
    return qel_CInWindowTracker::OnMove(start, last, current);
}

// A drag whose steps sum to 0, such as +2 then -2, reports no drag, and DragSelectedCases then
// makes no command.
bool vl_CDragSelectionTracker::OnEnd(const qel_CPoint&, const qel_CPoint&) { return mTotal != 0.0; }
