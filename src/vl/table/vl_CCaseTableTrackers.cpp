/*
 * Runs the mouse drags of a case table: a marquee over the row header that selects cases, and a
 * line that follows the pointer while a column or row is resized. The marquee compares the cases
 * it covers now with those it covered a step earlier and writes only the differences to the node.
 * The size tracker serves both axes through Horizontal(), records the cell's edges at construction
 * and leaves the table alone until the drag ends. Its line is drawn in XOR, so it must be redrawn
 * at the same position to vanish.
 */
#include "vl_CCaseTableTrackers.h"

#include "qel_CHostWindow.h"
#include "qel_CStdFonts.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CView.h"
#include "qel_CViewContext.h"
#include "qel_CWindowInitCanvas.h"
#include "qel_MNotifier.h"
#include "qel_StandardColors.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CHideShowAttributesCmd.h"

#include <algorithm>

// ---- vl_CCaseTableRowMarquee

vl_CCaseTableRowMarquee::vl_CCaseTableRowMarquee(qel_CView& rowHeaderView, vl_CCaseTableModel& model, bool toggle)
    : qel_CMarqueeTracker(rowHeaderView, true, true, true), mModel(model), mToggle(toggle)
{
    const vl_CCaseDataNode* node = model.GetCaseDataNode();
    if (node == nullptr)
        return;
    // The selection before the drag is copied, since toggling has to refer to it while the node's
    // own selection changes. If the node offers no index set, it is gathered case by case.
    if (const qel_CIndexSet* selection = node->GetSelection()) {
        mStartSelection = *selection;
        return;
    }
    for (int32_t i = 0; i < node->GetCaseCount(); ++i)
        if (node->IsSelected(i))
            mStartSelection.Add(i);
}

void vl_CCaseTableRowMarquee::CollectCasesIn(double top, double bottom, qel_CIndexSet& cases) const
{
    cases.Clear();
    const qel_CTable& table = mModel.GetRowHeaderTable();
    const qel_CTableGeometry* geometry = table.GetGeometry();
    if (geometry == nullptr)
        return;
    const int32_t caseCount = mModel.GetSharedLayout().GetCaseCount();
    // The ends are clamped to the table, so a drag that leaves it still gives rows at its edges.
    const int32_t firstRow = geometry->RowAt(std::max(0.0, top));
    const int32_t lastRow = geometry->RowAt(std::min(geometry->GetTotalHeight(), bottom));
    const bool firstValid = table.IsValidRow(firstRow);
    const bool lastValid = table.IsValidRow(lastRow);
    if (!firstValid && !lastValid)
        return;
    // The new-case row (and anything past it) stands for the last case.
    const int32_t last = !lastValid || lastRow >= caseCount ? caseCount - 1 : lastRow;
    const int32_t first = firstValid ? firstRow : last;
    // With 10 cases, rows 8 to 10 give cases 8 to 9. A drag wholly within row 10 has first 10 and
    // last 9 and selects nothing; so does any drag when there are no cases.
    if (last < first || first < 0)
        return;
    cases.AddRange(first, last);
}

void vl_CCaseTableRowMarquee::UpdateSelection(double top, double bottom)
{
    vl_CCaseDataNode* node = mModel.GetCaseDataNode();
    if (node == nullptr)
        return;
    qel_CIndexSet current;
    CollectCasesIn(top, bottom, current);
    // An empty set counts as -1, so if both are empty the loop does not run. Otherwise it reaches
    // the furthest case of either set, which covers cases just left as well as those just entered.
    const int32_t last = std::max(mPrevious.IsEmpty() ? -1 : mPrevious.GetLast(),
                                  current.IsEmpty() ? -1 : current.GetLast());
    qel_CChangeBatchScope batch;
    for (int32_t i = 0; i <= last && i < node->GetCaseCount(); ++i) {
        const bool before = mPrevious.Contains(i);
        const bool now = current.Contains(i);
        // A case the marquee has neither entered nor left is not written, so its selection stays
        // as it was.
        if (before == now)
            continue;
        // Entered at the first real difference, so a step that changes no case opens no batch.
        if (!batch.BeganBatch())
            batch.EnterChangeBatch(node);
        // When toggling, a covered case shows the opposite of its start state and gets that state
        // back when the marquee leaves it. Otherwise covered means selected and left means
        // deselected.
        node->SelectCases(i, mToggle ? mStartSelection.Contains(i) != now : now, 1);
    }
    mPrevious = current;
}

void vl_CCaseTableRowMarquee::ComputeMarquee(const qel_CPoint& start, const qel_CPoint& current)
{
    // min and max let the drag run upwards as well as downwards.
    qel_CMarqueeTracker::ComputeMarquee(start, current);
    // From the points, not the marquee: a drag straight down the one column of the row
    // header gives a marquee without width, which the view's bounds cut to nothing.
    UpdateSelection(std::min(start.y, current.y), std::max(start.y, current.y));
}

// ---- vl_CCellSizeTracker

vl_CCellSizeTracker::vl_CCellSizeTracker(qel_CView& tableView, qel_CTable& table, int32_t index, int32_t kind)
    : qel_CInWindowTracker(tableView, false, true, true), mTableView(tableView), mTable(table), mIndex(index),
      mKind(kind)
{
    if (const qel_CTableGeometry* geometry = table.GetGeometry()) {
        if (Horizontal())
            geometry->GetColumnExtent(index, mStartEdge, mEndEdge);
        else
            geometry->GetRowExtent(index, mStartEdge, mEndEdge);
    }
    mNewSize = mEndEdge - mStartEdge;
}

double vl_CCellSizeTracker::MinimumSize() const
{
    if (Horizontal())
        return vl_CColumnWidthTracker::kMinimumWidth;
    // Scales with the default text size: kMinimumHeight applies at size 11 and doubles at 22.
    return vl_CRowHeightTracker::kMinimumHeight * GetDefaultTextFont().GetSize() / 11.0;
}

double vl_CCellSizeTracker::Limit(const qel_CPoint& start, const qel_CPoint& point) const
{
    const qel_CRect bounds = mTableView.GetLocalBounds();
    const double nearEdge = Horizontal() ? bounds.left : bounds.top;
    const double from = Horizontal() ? start.x : start.y;
    double at = Horizontal() ? point.x : point.y;
    at = std::max(at, nearEdge);
    // The size (end - start) + (at - from) stays at least the minimum.
    return std::max(at, from + mStartEdge + MinimumSize() - mEndEdge);
}

void vl_CCellSizeTracker::DrawLineAt(double position)
{
    qel_CView* feedback = mTableView.GetSuperView();
    qel_CHostWindow* window = GetWindow();
    if (feedback == nullptr || window == nullptr)
        return;
    // From the table view's coordinates to the feedback view's.
    const qel_CPoint inTable = Horizontal() ? qel_CPoint(position, 0) : qel_CPoint(0, position);
    // Goes through canvas coordinates, which both views can convert, because the line spans the
    // superview and not just the table.
    const qel_CPoint at = feedback->CanvasToLocal(mTableView.LocalToCanvas(inTable));
    const qel_CRect bounds = feedback->GetLocalBounds();
    const double where = Horizontal() ? at.x : at.y;
    // A line outside the feedback view is skipped. The erasing call gets the same position and is
    // skipped too, so the pair still cancels.
    if (where < (Horizontal() ? bounds.left : bounds.top) || where > (Horizontal() ? bounds.right : bounds.bottom))
        return;
    qel_CWindowCanvas canvas(*window);
    qel_CViewContext context(canvas, *feedback);
    if (Horizontal())
        context.DrawLine(qel_CPoint(where, bounds.top), qel_CPoint(where, bounds.bottom), 1, XorPenColors);
    else
        context.DrawLine(qel_CPoint(bounds.left, where), qel_CPoint(bounds.right, where), 1, XorPenColors);
    canvas.FlushPortBuffer();
}

// Draws and erases with the same call, and remembers the position so that the next call can undo
// this one. Call it with mLine to erase.
void vl_CCellSizeTracker::ToggleLine(double position)
{
    DrawLineAt(position);
    mLine = position;
    mLineShown = !mLineShown;
}

qel_CPoint vl_CCellSizeTracker::OnBegin(const qel_CPoint& start)
{
    mLineShown = false;
    mNewSize = mEndEdge - mStartEdge;
    ToggleLine(mEndEdge);
    return start;
}

qel_CPoint vl_CCellSizeTracker::OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current)
{
    // Movement across the resize axis leaves the line alone, which avoids needless erasing and
    // drawing.
    if ((Horizontal() ? current.x == last.x : current.y == last.y))
        return current;
    const double at = Limit(start, current);
    const double from = Horizontal() ? start.x : start.y;
    if (mLineShown)
        ToggleLine(mLine);
    // Moves the edge by the pointer's travel rather than to the pointer: with the edge at 160 and
    // a grab at 158, a pointer at 178 puts the line at 180.
    ToggleLine(mEndEdge + (at - from));
    return current;
}

bool vl_CCellSizeTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    // Erased before the command changes the layout, while the old position is still valid for the
    // XOR.
    if (mLineShown)
        ToggleLine(mLine);
    const bool moved = end.x != start.x || end.y != start.y;
    if (!moved)
        return false;
    const double from = Horizontal() ? start.x : start.y;
    mNewSize = (mEndEdge - mStartEdge) + (Limit(start, end) - from);
    const qel_CTableGeometry* geometry = mTable.GetGeometry();
    const double current = geometry == nullptr ? mNewSize
                           : Horizontal()      ? geometry->GetColumnWidth(mIndex)
                                               : geometry->GetRowHeight(mIndex);
    // A drag that ends at the current size, or moves only across the axis, issues no command but
    // still returns true. Without geometry the sizes compare equal, so nothing is issued either.
    if (mNewSize != current) {
        auto* command = new vl_CChangeCellSizesCmd(mTableView.GetCommandOwner(), mTable,
                                                   Horizontal() ? vl_CChangeCellSizesCmd::kColumnWidths
                                                                : vl_CChangeCellSizesCmd::kRowHeights);
        command->AddSize(mIndex, mNewSize);
        command->Do(true);
        if (qel_CView* feedback = mTableView.GetSuperView())
            feedback->Invalidate();
    }
    return true;
}

// Only the line has to be undone, because the table is not changed before OnEnd.
void vl_CCellSizeTracker::OnCancel(const qel_CPoint&, const qel_CPoint&)
{
    if (mLineShown)
        ToggleLine(mLine);
}

vl_CColumnWidthTracker::vl_CColumnWidthTracker(qel_CView& tableView, qel_CTable& table, int32_t column)
    : vl_CCellSizeTracker(tableView, table, column, vl_CChangeCellSizesCmd::kColumnWidths)
{
}

vl_CRowHeightTracker::vl_CRowHeightTracker(qel_CView& tableView, qel_CTable& table, int32_t row)
    : vl_CCellSizeTracker(tableView, table, row, vl_CChangeCellSizesCmd::kRowHeights)
{
}
