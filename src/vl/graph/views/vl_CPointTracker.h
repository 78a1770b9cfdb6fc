// vl_CPointTracker: the drag of a scatter plot's selected points, whose two values follow
// the mouse, and vl_CDragPointCommand, the undo step it leaves.
#pragma once

#include "qel_CCommand.h"
#include "qel_CFeedbackTracker.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollectionOrder.h"

#include <cstdint>

class vl_CCaseDataNode;
class vl_CCellLinearAxisView;
class vl_CPlot;
class vl_CPlotView;

// Moves the dragged cases by the change of value under the mouse on both axes at each
// move, in one change batch of the node. With Shift held the drag keeps to its larger
// direction from the press: the other coordinate stays at the press's. A value that cannot
// change (locked values, a formula attribute) stays, and its total stays 0. Adds what moved
// to the caller's totals, writes the clicked case (or, for -1, the values under the mouse)
// into the status bar and broadcasts 'GRne' from the x axis. Answers whether a total is
// not 0. Everything is borrowed and outlives the tracker. Main thread.
class vl_CPointTracker : public qel_CInWindowTracker {
public:
    vl_CPointTracker(vl_CPlotView& view, vl_CPlot* plot, vl_CCellLinearAxisView& xAxis,
                     vl_CCellLinearAxisView& yAxis, vl_CCaseDataNode& node, int32_t clickedCase,
                     const vl_CCollectionOrder& cases, const vl_CAttributeReference& x,
                     const vl_CAttributeReference& y, double x0, double y0, double& totalX, double& totalY);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

private:
    vl_CPlotView& mView;
    vl_CPlot* mPlot;
    vl_CCellLinearAxisView& mXAxis;
    vl_CCellLinearAxisView& mYAxis;
    vl_CCaseDataNode& mNode;
    int32_t mClickedCase;
    const vl_CCollectionOrder& mCases;
    const vl_CAttributeReference& mX;
    const vl_CAttributeReference& mY;
    double mLastX;
    double mLastY;
    int32_t mXCell = 0;
    int32_t mYCell = 0;
    double& mTotalX;
    double& mTotalY;
};

// The record of a point drag: the values moved with the mouse, so doing changes nothing;
// undo and redo move the dragged cases (the node's selection when the command is made, in
// collection order) back and forth by (dx, dy). Texts "&Undo Drag Point" for one case,
// "&Undo Drag Points" for several. The node is borrowed and outlives the command.
class vl_CDragPointCommand : public qel_CCommand {
public:
    vl_CDragPointCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, const vl_CAttributeReference& x,
                         const vl_CAttributeReference& y, double dx, double dy);
    void DoIt() override {}
    void UndoIt() override;
    void RedoIt() override { UndoIt(); }

    const vl_CCollectionOrder& GetCases() const { return mCases; }

private:
    vl_CCaseDataNode& mNode;
    vl_CAttributeReference mX;
    vl_CAttributeReference mY;
    double mDX;
    double mDY;
    vl_CCollectionOrder mCases;
};
