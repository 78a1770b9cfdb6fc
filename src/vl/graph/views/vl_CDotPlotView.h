// vl_CDotPlotView and vl_CSimpleDotPlotView: the views of dot plots, one dot per case along
// a numeric axis in the cells of an optional categorical one; and the commands that
// belong to them, vl_CDragDotCommand and vl_CStackDotsCommand.
#pragma once

#include "qel_CCommand.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollectionOrder.h"
#include "vl_CPlotView.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CGraphicsContext;
class vl_CCellPlot;
class vl_CDotPlaceIndex;
class vl_CGraphLayout;
class vl_CSimpleDotPlot;
namespace vl_UAnalysis {
class CDoToEachValueFunc;
class CDoToEachPairedValueFunc;
}

// Dot-style cell plots: the case under the mouse, selection by click and marquee, the hover
// cursor and status text, and drawing in two passes (unselected dots first, selected ones
// on top). The dots are placed, drawn and tested by the functors the concrete view makes;
// each functor serves one pass over the plot's cases and is deleted after it. Coordinate
// 0 is the value axis, coordinate 1 the cells; transposed, the value axis is vertical.
class vl_CDotPlotView : public vl_CCellPlotView {
public:
    // The case whose dot covers the local point (the first in the engine's order).
    virtual bool FindCaseAt(const qel_CPoint& point, double& value, double& second, int32_t& caseIndex);
    virtual std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> MakePlotPointFunc(qel_CGraphicsContext& context,
                                                                                 bool selectedPass, bool* drew) = 0;
    virtual std::unique_ptr<vl_UAnalysis::CDoToEachPairedValueFunc>
    MakePlotColoredPointFunc(qel_CGraphicsContext& context, bool selectedPass, bool* drew) = 0;
    // Keeps the first case whose dot covers the point: its value, second value (0) and
    // index; the index stays -1 when none does.
    virtual std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> MakeHitTestFunc(const qel_CPoint& point, double* value,
                                                                               double* second, int32_t* caseIndex) = 0;
    virtual std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> MakeSelectFunc(const qel_CRect& rect,
                                                                              qel_CIndexSet& cases) = 0;

    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void Draw(qel_CCanvas& canvas) override;
    void DrawUnselectedThenSelected(qel_CGraphicsContext& context);
    bool IsCaseAt(const qel_CPoint& point) override;
    bool SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node) override;
    void CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases) override;
    // Over a dot: the case-drag cursor.
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    // Over a dot: its case and value in the status bar.
    void MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent& event) override;
    // The readout MouseWithin wrote stands; the frame does not put its own text over it.
    bool UpdateStatusText(const qel_CPoint&) override { return true; }

protected:
    vl_CCellPlot* GetCellPlot() const;
};

// The simple dot plot ('pldt'). When stacked, dots of nearly equal value pile up, one
// stack per bin of one dot diameter and cell; every stack is compressed by one common
// overlap when the tallest would not fit into its cell. The overlap is computed lazily
// and forgotten on a size change, on every notification and when an axis view is
// attached; a stack found leaving the view makes the drawing start again with a fresh
// overlap. Hit tests and marquee steps look the dots up in an index of their places,
// built on first use and kept until a dot could have moved: a notification other than a
// selection change (the view hears its plot's engine, and only it, for changes of the
// cases), a new size or axis view, another overlap, point size or stacking. A change of
// case values is met by placing again only the stacks that the changed dots leave and
// join, and by invalidating the squares of the dots that moved, as long as the dots stay
// those of the same cases and the overlap and each cell's tallest stack stay as they were
// (else, or after many such changes between two drawings, every case is placed again).
class vl_CSimpleDotPlotView : public vl_CDotPlotView {
public:
    vl_CSimpleDotPlotView();
    ~vl_CSimpleDotPlotView() override;

    // The dot geometry of a point size: radius (at least 0.1), gap between dots.
    struct SGeometry {
        double radius;
        double gap;
    };
    static SGeometry GetGeometry(double pointSize);

    void SetPlot(vl_CPlot* plot) override;
    void AttachAxisView(int32_t axisIndex, vl_CAxisView* view) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void ListenToMessage(qel_CNotification& notification) override;
    // Invalidates the squares of the dots of those cases whose selection differs from the
    // drawn one (each dot is redrawn there in its place in the order), all of them in one
    // rectangle growing until the next drawing; false while the places or the drawn
    // selection are not known, or dots are coloured by a numeric legend. Costs the cases
    // of the range (every dot for first -1).
    bool InvalidateSelectionChange(int32_t first, int32_t count) override;
    // True while it hears its plot's engine and no numeric legend colours the dots: a value
    // change then invalidates the dots that moved, or the whole view.
    bool FollowsValueChanges() const override;
    void Draw(qel_CCanvas& canvas) override;
    bool FindCaseAt(const qel_CPoint& point, double& value, double& second, int32_t& caseIndex) override;
    void CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases) override;

    std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> MakePlotPointFunc(qel_CGraphicsContext& context,
                                                                         bool selectedPass, bool* drew) override;
    std::unique_ptr<vl_UAnalysis::CDoToEachPairedValueFunc>
    MakePlotColoredPointFunc(qel_CGraphicsContext& context, bool selectedPass, bool* drew) override;
    std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> MakeHitTestFunc(const qel_CPoint& point, double* value,
                                                                       double* second, int32_t* caseIndex) override;
    std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> MakeSelectFunc(const qel_CRect& rect,
                                                                      qel_CIndexSet& cases) override;

    // Computes the overlap when it is unknown.
    void EnsureOverlap();
    // Both passes over the dots from their places (what the point functors draw, without
    // placing the cases again); dots coloured by a numeric legend go through the functors.
    void DrawDots(qel_CGraphicsContext& context);
    // The dots of the place index, unselected first, selected on top; a dot found leaving
    // the view marks the overlap unknown and ends the drawing, as the functors do. Only
    // dots that reach into the context's clip are painted; the selection drawn is kept.
    void DrawPlacedDots(qel_CGraphicsContext& context);
    // -1 while unknown.
    double GetOverlap() const { return mOverlap; }
    // The places of the dots as the hit test and the marquee see them, brought up to date.
    const vl_CDotPlaceIndex& GetPlaceIndex();
    // Forgets the places, so that their next use places every case again.
    void ForgetPlaces();
    // How often every case was placed to build the index.
    int64_t CountFullPlacements() const { return mFullPlacements; }

private:
    double PointSize() const;
    bool IsStacked() const;
    // Listens to the plot's engine for changes of its cases (the view hears the plot for
    // 'PLeg' and 'PLen', and moves to the engine that replaces it).
    void ListenToEngine();
    // True when the engine brings this view its value changes.
    bool HearsEngine() const;

    // What the places were computed for.
    struct SPlaceKey {
        double pointSize = -1.0;
        double overlap = -1.0;
        std::vector<int32_t> tallest;
        bool stacked = false;
        bool transposed = false;
        double width = 0.0;
        double height = 0.0;
        bool operator==(const SPlaceKey&) const = default;
    };
    SPlaceKey CurrentPlaceKey() const;
    // After a change of case values: finds the dots whose value, cell or category changed,
    // places again the stacks they leave and join (or, spread, the dots themselves) and
    // invalidates where dots moved. False, with nothing changed, when the places cannot be
    // kept (see the class comment); costs one walk over the values, no placing.
    bool PlaceChangedDots();

    double mOverlap = -1.0;
    // The dots of each cell's tallest stack, found with the overlap.
    std::vector<int32_t> mTallest;
    bool mForcedRedraw = false;
    std::unique_ptr<vl_CDotPlaceIndex> mPlaces;
    bool mPlacesValid = false;
    SPlaceKey mPlaceKey;
    // Per case index: 1 while its dot is drawn (or invalidated to be drawn) selected, 0
    // otherwise, -1 without a dot; empty until the dots were drawn for the places.
    std::vector<int8_t> mShownSelected;
    // Per case index its dot, -1 without one; made with mShownSelected.
    std::vector<int32_t> mDotOfCase;
    // Per dot of the index: its cell, and its stack (an entry of the stack grid; -1 spread).
    std::vector<int32_t> mCellOfDot;
    std::vector<int32_t> mStackOfDot;
    // The dots in each stack of the grid, as the places were made; empty spread.
    std::vector<int32_t> mStackCounts;
    // Value changes met by PlaceChangedDots since the last drawing.
    int32_t mValueChangesSinceDraw = 0;
    int64_t mFullPlacements = 0;
    // The changed dots' squares invalidated since the last drawing.
    qel_CRect mPendingSelection;
    bool mSelectionPending = false;
};

// The record of dragging selected dots along the value axis: the values moved while the
// mouse moved, so doing changes nothing; undo moves them back by the total, redo forward
// again ("&Undo Drag Point" for one case, "&Undo Drag Points" for several). The node is
// not owned and outlives the command.
class vl_CDragDotCommand : public qel_CCommand {
public:
    vl_CDragDotCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, const vl_CCollectionOrder& cases,
                       const vl_CAttributeReference& attribute, double delta);
    void DoIt() override {}
    void UndoIt() override;
    void RedoIt() override;
    double GetDelta() const { return mDelta; }

private:
    vl_CCaseDataNode& mNode;
    vl_CAttributeReference mAttribute;
    double mDelta;
    vl_CCollectionOrder mCases;
};

// Stacks or spreads the dots of the layout's graph's dot plot (graph command 9463);
// undo and redo toggle again. The layout is not owned and outlives the command.
class vl_CStackDotsCommand : public qel_CCommand {
public:
    vl_CStackDotsCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout);
    void DoIt() override;
    void UndoIt() override { DoIt(); }
    void RedoIt() override { DoIt(); }

private:
    vl_CGraphLayout& mLayout;
};
