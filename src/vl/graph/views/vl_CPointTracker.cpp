/*
 * Drags points by changing the values of their cases and keeps the drag as an undoable step. The
 * press fixes the axis cells, each move turns the mouse position into values and shifts the cases
 * by the difference from the previous move, and the end reports whether the totals differ from 0.
 * The totals live with the caller through references. The command holds its own attribute
 * references and case list, so it does not depend on the tracker.
 */
#include "vl_CPointTracker.h"

#include "qel_CIndexSet.h"
#include "qel_UEventServices.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CPlot.h"
#include "vl_CPlotView.h"
#include "vl_UAdornment.h"
#include "vl_UAttributeValues.h"
#include "vl_UResourceIDs.h"

#include <cmath>

namespace {

constexpr int16_t kUndoList = vl_UResourceIDs::kGraphUndoList;
constexpr int32_t kUndoDragPointItem = 16;
constexpr int32_t kUndoDragPointsItem = 18;

} // namespace

// ---- vl_CPointTracker

vl_CPointTracker::vl_CPointTracker(vl_CPlotView& view, vl_CPlot* plot, vl_CCellLinearAxisView& xAxis,
                                   vl_CCellLinearAxisView& yAxis, vl_CCaseDataNode& node, int32_t clickedCase,
                                   const vl_CCollectionOrder& cases, const vl_CAttributeReference& x,
                                   const vl_CAttributeReference& y, double x0, double y0, double& totalX,
                                   double& totalY)
    : qel_CInWindowTracker(view, true, true, false),
      mView(view),
      mPlot(plot),
      mXAxis(xAxis),
      mYAxis(yAxis),
      mNode(node),
      mClickedCase(clickedCase),
      mCases(cases),
      mX(x),
      mY(y),
      mLastX(x0),
      mLastY(y0),
      mTotalX(totalX),
      mTotalY(totalY)
{
    // OnMove only adds to the totals, so they have to start at 0 here.
    mTotalX = 0.0;
    mTotalY = 0.0;
}

qel_CPoint vl_CPointTracker::OnBegin(const qel_CPoint& start)
{
    // The cells stay those of the press; later moves convert within them even when the mouse
    // leaves them.
    mXCell = mXAxis.PixelToCell(start.x);
    mYCell = mYAxis.PixelToCell(start.y);
    return start;
}

qel_CPoint vl_CPointTracker::OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current)
{
    qel_CPoint point = current;
    // Shift is read at each move and compared with the press: from (10, 10) to (30, 15) the point
    // becomes (30, 10). Equal distances hold x.
    if ((qel_MEventServices::Get().GetCurrentModifiers() & kShiftKey) != 0) {
        if (std::fabs(point.x - start.x) > std::fabs(point.y - start.y))
            point.y = start.y;
        else
            point.x = start.x;
    }
    if (point.x == last.x && point.y == last.y)
        return point;
    const double vx = mXAxis.PixelToValueInCell(mXCell, point.x);
    const double vy = mYAxis.PixelToValueInCell(mYCell, point.y);
    double dx = vx - mLastX;
    double dy = vy - mLastY;
    // The totals take dx and dy as they stand after this call, which is how the total of a value
    // that cannot change stays 0.
    vl_UAttributeValues::ShiftPointValues(mNode, mX, mY, dx, dy, mCases);
    // Updated before the early return, so each difference covers one move: values 2.0, 2.5 and 2.7
    // give 0.5, then 0.2.
    mLastX = vx;
    mLastY = vy;
    if (dx == 0.0 && dy == 0.0)
        return point;
    mTotalX += dx;
    mTotalY += dy;
    const bool known = mNode.IsValidCaseIndex(mClickedCase);
    // Read after the shift, so the readout shows the new value.
    const double shownX = known ? mNode.GetNumber(mClickedCase, mX) : vx;
    const double shownY = known ? mNode.GetNumber(mClickedCase, mY) : vy;
    vl_UAdornment::ShowCaseValuesWithErrors(mView, known ? mClickedCase : -1,
                                            vl_UAdornment::SReadoutValue::Of(shownX, mView.GetAxisUnitText(0)),
                                            vl_UAdornment::SReadoutValue::Of(shownY, mView.GetAxisUnitText(1)),
                                            mPlot);
    if (vl_CAxis* axis = mXAxis.GetAxis())
        axis->Notify(kNotifyAxisGrowthFrame);
    return point;
}

// A drag whose steps cancel out to 0 on both axes counts as no change.
bool vl_CPointTracker::OnEnd(const qel_CPoint&, const qel_CPoint&) { return mTotalX != 0.0 || mTotalY != 0.0; }

// ---- vl_CDragPointCommand

vl_CDragPointCommand::vl_CDragPointCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                           const vl_CAttributeReference& x, const vl_CAttributeReference& y,
                                           double dx, double dy)
    : qel_CCommand(target, kUndoSingleAction, true, true), mNode(node), mX(x), mY(y), mDX(dx), mDY(dy)
{
    // Copies the selection case by case, so later selection changes do not alter what undo moves.
    if (const qel_CIndexSet* selection = node.GetSelection())
        for (int32_t i = selection->GetFirst(); i != selection->GetEndValue(); i = selection->GetNextAfter(i))
            mCases.AppendRun(&node, i, 1);
    // The redo name is the item after the undo name: 16 and 17 for one case, otherwise 18 and 19.
    const int32_t item = mCases.GetCount() == 1 ? kUndoDragPointItem : kUndoDragPointsItem;
    SetUndoRedoNames(kUndoList, item, item + 1);
}

void vl_CDragPointCommand::UndoIt()
{
    // Flipping the sign on each call lets redo share this method: a drag by (3, -1) is undone with
    // (-3, 1) and redone with (3, -1).
    mDX = -mDX;
    mDY = -mDY;
    vl_UAttributeValues::ShiftPointValues(mNode, mX, mY, mDX, mDY, mCases);
}
