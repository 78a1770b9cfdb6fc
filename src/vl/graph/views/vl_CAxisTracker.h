// vl_CAxisTracker and vl_CCellAxisTracker: the mouse trackers that change an axis while the
// user drags on it, the first the numbers of a numeric axis, the second the order of the
// categories of a split or categorical axis.
#pragma once

#include "qel_CFeedbackTracker.h"

#include <cstdint>

class vl_CCellAxis;
class vl_CCellAxisView;
class vl_CCellLinearAxis;
class vl_CCellLinearAxisView;

// Drags the scale of a numeric axis: the mode chosen at the press (the view's drag zone)
// translates the axis (2) or stretches it about its upper (1) or lower bound (3), keeping
// the value grabbed at the press under the pointer. A pointer held beyond an end in a mode
// that moves that end keeps moving the axis, by 1 % of the distance from the pointer's
// value to the other bound each step, and no oftener than every 20 ms while the value
// under it stands still (the millisecond clock of qel_UClock). An axis pinned at zero only
// stretches its upper end. Each step broadcasts 'GRne' from the axis; the end broadcasts
// 'AXsc' and answers whether the bounds changed. View and axis are not owned and outlive
// the tracker. Main thread.
class vl_CAxisTracker : public qel_CInWindowTracker {
public:
    enum : int32_t { kModeNone = 0, kModeStretchLow = 1, kModeTranslate = 2, kModeStretchHigh = 3 };

    vl_CAxisTracker(vl_CCellLinearAxisView& view, vl_CCellLinearAxis& axis);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

    int32_t GetMode() const { return mMode; }

private:
    // The pointer's coordinate along the axis, from the start of the pixel range.
    double AlongAxis(const qel_CPoint& point) const;
    void Step(const qel_CPoint& point);

    vl_CCellLinearAxisView& mView;
    vl_CCellLinearAxis& mAxis;
    int32_t mMode = kModeNone;
    double mLower;
    double mUpper;
    double mStartLower;
    double mStartUpper;
    double mGrabbedValue = 0.0;
    int32_t mCell = 0;
    double mLastStepTime = 0.0;
};

// Moves a category of a cell axis to the cell under the pointer, step by step, showing the
// dragged cell at the pointer meanwhile; answers whether the category ended in another
// cell. Each move and the end broadcast 'AXch' and 'GRne' from the axis. View and axis
// are not owned and outlive the tracker. Main thread.
class vl_CCellAxisTracker : public qel_CInWindowTracker {
public:
    vl_CCellAxisTracker(vl_CCellAxisView& view, vl_CCellAxis& axis);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;
    void OnCancel(const qel_CPoint& start, const qel_CPoint& last) override;

private:
    double AlongAxis(const qel_CPoint& point) const;

    vl_CCellAxisView& mView;
    vl_CCellAxis& mAxis;
    int32_t mStartCell = 0;
    int32_t mCurrentCell = 0;
};
