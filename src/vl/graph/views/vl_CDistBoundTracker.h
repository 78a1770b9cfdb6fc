// vl_CDistBoundTracker and its kin: the trackers that change a plot's parameters while the
// mouse moves: a histogram's bin bound, an n-tigram's number of bins and a descriptive
// plot's movable value.
#pragma once

#include "qel_CFeedbackTracker.h"

#include <cstdint>

class vl_CCellLinearAxisView;
class vl_CDescAnalysisEngine;
class vl_CDistributionPlot;
class vl_CNtigram;
class vl_MStatusBarUpdater;

// Moves the bound (edge 1 lower, 2 upper) of a histogram's bin to the value under the
// mouse along the bin axis at each move; the histogram may hand back another bin index
// when the bound passes its neighbour, and the drag goes on with that bin. Broadcasts
// 'GRne' from the axis after each move. Answers whether the mouse ended elsewhere than it
// started (a coordinate that is not a number counts as elsewhere). View, axis view and
// plot are borrowed. Main thread.
class vl_CDistBoundTracker : public qel_CInWindowTracker {
public:
    vl_CDistBoundTracker(qel_CView& view, vl_CCellLinearAxisView& axis, vl_CDistributionPlot& plot, int32_t cell,
                         int32_t edge, int32_t bin, bool transposed);

    qel_CPoint OnBegin(const qel_CPoint& start) override { return start; }
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

    int32_t GetBin() const { return mBin; }

    // The end differs from the start in x or y, NaN included.
    static bool EndedElsewhere(const qel_CPoint& start, const qel_CPoint& end);

private:
    vl_CCellLinearAxisView& mAxis;
    vl_CDistributionPlot& mPlot;
    int32_t mCell;
    int32_t mEdge;
    int32_t mBin;
    bool mTransposed;
};

// Steps an n-tigram's number of bins by one at each move of its bin edge: dragging the
// lower edge (1) to higher values adds a bin, to lower values takes one away; the upper
// edge (2) the other way round. However far the mouse moved, one move changes the count
// by at most one. Start and end as vl_CDistBoundTracker.
class vl_CNtigramBoundTracker : public qel_CInWindowTracker {
public:
    vl_CNtigramBoundTracker(qel_CView& view, vl_CCellLinearAxisView& axis, vl_CNtigram& plot, int32_t cell,
                            int32_t edge, int32_t bin, bool transposed);

    qel_CPoint OnBegin(const qel_CPoint& start) override { return start; }
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

    // The change of the count for a move of the edge from p to q along the value axis.
    static int32_t StepFor(int32_t edge, double p, double q);

private:
    vl_CCellLinearAxisView& mAxis;
    vl_CNtigram& mPlot;
    int32_t mEdge;
    bool mTransposed;
};

// Moves a descriptive plot's movable value to the value under the mouse along the value
// axis at each move (the engine sends 'Aech'), writing the point into the status bar.
// Start and end as vl_CDistBoundTracker.
class vl_CMoveableLineTracker : public qel_CInWindowTracker {
public:
    vl_CMoveableLineTracker(qel_CView& view, vl_MStatusBarUpdater& status, vl_CCellLinearAxisView& axis,
                            vl_CDescAnalysisEngine& engine, bool transposed);

    qel_CPoint OnBegin(const qel_CPoint& start) override { return start; }
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

private:
    vl_MStatusBarUpdater& mStatus;
    vl_CCellLinearAxisView& mAxis;
    vl_CDescAnalysisEngine& mEngine;
    bool mTransposed;
};
