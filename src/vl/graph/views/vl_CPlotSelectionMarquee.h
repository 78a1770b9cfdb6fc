// The trackers of plot views: the marquee that selects cases, the marquee that only shows
// the extent of a rectangle, and the drag of the selected cases along a numeric axis.
#pragma once

#include "qel_CFeedbackTracker.h"
#include "qel_CIndexSet.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollectionOrder.h"

#include <cstdint>

class vl_CCaseDataNode;
class vl_CCellLinearAxisView;
class vl_CPlot;
class vl_CPlotView;

// Selects the cases whose marks the rectangle meets (the view's CollectCasesInRect), with
// the selection held at the start merged in when extending. Shows the rectangle's extent
// in the status bar while it is drawn. The view and the node are not owned and outlive
// the tracker.
class vl_CPlotSelectionMarquee : public qel_CMarqueeTracker {
public:
    vl_CPlotSelectionMarquee(vl_CPlotView& view, vl_CCaseDataNode* node, bool extend);
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;
    void DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint& start, const qel_CPoint& current,
                      bool erasing) override;

private:
    // True when the rectangle has two different corners.
    bool SelectIn(const qel_CPoint& start, const qel_CPoint& current);

    vl_CPlotView& mView;
    vl_CCaseDataNode* mNode;
    bool mExtend;
    qel_CIndexSet mStartSelection;
};

// A marquee that only writes the extent of its rectangle into the status bar.
class vl_CPlotMarqueeTracker : public qel_CMarqueeTracker {
public:
    explicit vl_CPlotMarqueeTracker(vl_CPlotView& view);
    void DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint& start, const qel_CPoint& current,
                      bool erasing) override;

private:
    vl_CPlotView& mView;
};

// Moves the selected cases along the numeric axis as the mouse moves: each move shifts
// their values of the attribute by the change of value under the mouse, and adds it to
// the total the caller keeps. Reports a drag when the total is not 0.
class vl_CDragSelectionTracker : public qel_CInWindowTracker {
public:
    vl_CDragSelectionTracker(vl_CPlotView& view, vl_CPlot* plot, vl_CCellLinearAxisView& axis, vl_CCaseDataNode& node,
                             int32_t caseIndex, const vl_CCollectionOrder& cases,
                             const vl_CAttributeReference& attribute, double startValue, bool transposed,
                             double& total);
    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

private:
    vl_CPlotView& mView;
    vl_CPlot* mPlot;
    vl_CCellLinearAxisView& mAxis;
    vl_CCaseDataNode& mNode;
    int32_t mCaseIndex;
    const vl_CCollectionOrder& mCases;
    vl_CAttributeReference mAttribute;
    double mLastValue;
    bool mTransposed;
    double& mTotal;
    int32_t mCell = 0;
};
