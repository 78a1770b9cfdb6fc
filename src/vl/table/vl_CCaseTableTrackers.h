// vl_CCaseTableTrackers: the mouse trackers of a case table's views: the row marquee that
// selects cases over the row header, and the trackers that drag a column's right edge or a
// header row's bottom edge.
#pragma once

#include "qel_CFeedbackTracker.h"
#include "qel_CIndexSet.h"

#include <cstdint>

class qel_CTable;
class qel_CView;
class vl_CCaseDataNode;
class vl_CCaseTableModel;

// Selects the cases whose rows the marquee covers, dragged over the row header. While it
// moves, every case whose inside state changed since the last step takes its new state in
// the model's node, all changes of a step in one change batch of the node: with toggle
// (Command held) the opposite of the state it had when the drag began, without it selected
// while inside and unselected again once it leaves. The new-case row is never covered.
// The view and the model are not owned. Main thread only.
class vl_CCaseTableRowMarquee : public qel_CMarqueeTracker {
public:
    vl_CCaseTableRowMarquee(qel_CView& rowHeaderView, vl_CCaseTableModel& model, bool toggle);

    // The cases of the rows between top and bottom (row-header coordinates): from the row
    // at max(0, top) to the row at min(table height, bottom), the last case standing in for
    // a last row that is missing or past the cases. Empty when neither row exists.
    void CollectCasesIn(double top, double bottom, qel_CIndexSet& cases) const;
    // Applies the cases between top and bottom as one step of the gesture.
    void UpdateSelection(double top, double bottom);
    void ComputeMarquee(const qel_CPoint& start, const qel_CPoint& current) override;

private:
    vl_CCaseTableModel& mModel;
    qel_CIndexSet mStartSelection;
    qel_CIndexSet mPrevious;
    bool mToggle;
};

// What both size trackers share: an in-window tracker on the clicked table view that draws
// an inverted line in the feedback view (the table view's super view, the case table view)
// while the mouse is down, and on release changes the size through an undoable
// change-cell-sizes command of the table, when the size changed. Track answers whether the
// pointer moved. The view, the table and the target are not owned.
class vl_CCellSizeTracker : public qel_CInWindowTracker {
public:
    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;
    void OnCancel(const qel_CPoint& start, const qel_CPoint& last) override;

    // The size the last gesture asked for (its current size before one ended).
    double GetNewSize() const { return mNewSize; }

protected:
    // kind: vl_CChangeCellSizesCmd's (0 columns, 1 rows).
    vl_CCellSizeTracker(qel_CView& tableView, qel_CTable& table, int32_t index, int32_t kind);

private:
    bool Horizontal() const { return mKind == 0; }
    // The pointer's coordinate along the tracker's axis, limited so that the size stays at
    // least the minimum and the edge does not pass the table view's near edge.
    double Limit(const qel_CPoint& start, const qel_CPoint& point) const;
    double MinimumSize() const;
    // Inverts the line at the position (table-view coordinates) in the feedback view, when
    // it lies within that view's frame.
    void ToggleLine(double position);
    void DrawLineAt(double position);

    qel_CView& mTableView;
    qel_CTable& mTable;
    int32_t mIndex;
    int32_t mKind;
    double mStartEdge = 0;
    double mEndEdge = 0;
    double mLine = 0;
    bool mLineShown = false;
    double mNewSize = 0;
};

// Drags the right edge of a column of the column header: the width never falls below 20.
class vl_CColumnWidthTracker : public vl_CCellSizeTracker {
public:
    static constexpr double kMinimumWidth = 20;
    vl_CColumnWidthTracker(qel_CView& tableView, qel_CTable& table, int32_t column);
};

// Drags the bottom edge of a header row: the height never falls below 14 times the
// standard text's size over 11.
class vl_CRowHeightTracker : public vl_CCellSizeTracker {
public:
    static constexpr double kMinimumHeight = 14;
    vl_CRowHeightTracker(qel_CView& tableView, qel_CTable& table, int32_t row);
};
