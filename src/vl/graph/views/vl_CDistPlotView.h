// vl_CDistPlotView, vl_CHistogramView and vl_CNtigramView: the views of the binned plots of
// one numeric attribute, one bar per bin and cell.
#pragma once

#include "vl_CPlotView.h"

#include <cstdint>
#include <memory>
#include <utility>

class qel_CGraphicsContext;
class vl_CDoToEachDistBinFunc;
class vl_CTestDistBinFunc;
class vl_CHistogramMenuH;

// Draws one grey bar per bin of every cell of the count axis, from the cell's zero up to
// the bin's height, its selected share red from the base (never thinner than 2 pixels,
// never beyond the bar) and a black base line per cell. A click on a bar selects its
// cases (Shift or Command adds them, or removes them on the red part) and lets them be
// dragged along the bin axis; a press on a bar's edge drags the bin bound (one undo step);
// a click beside every bar starts the marquee, which collects
// the bars it meets. Bars are computed afresh in every pass, never stored. Abstract: the
// concrete views reach their plot's bins. Main thread.
class vl_CDistPlotView : public vl_CPlotView {
public:
    void SetPlot(vl_CPlot* plot) override;
    // The base's; the count axis is pinned at zero once attached.
    void AttachAxisView(int32_t axisIndex, vl_CAxisView* view) override;
    void Draw(qel_CCanvas& canvas) override;
    // The modifier-key cursors first; on a bar's edge the resize cursor across the bin
    // axis; inside a bar application cursor 128; else the arrow. Always true.
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // Inside a bar but not on one of its edges.
    bool IsCaseAt(const qel_CPoint& point) override;
    // True on an edge (nothing changes) or in a bar's red part; in a bar's grey part the
    // bar's cases become the selection.
    bool SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node) override;
    // The cases of every non-empty bar the rectangle meets with a positive area.
    void CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases) override;
    void ShowPointInStatusBar(const qel_CPoint& point) override { ShowCoordinatesInStatusBar(point); }
    void ShowRectInStatusBar(const qel_CRect& rect) override { ShowRectExtentInStatusBar(rect); }

    void DrawBars(qel_CGraphicsContext& context);
    // The first bar (in the plot's bin order) whose rectangle shrunk by 2 pixels holds the
    // point; false and -1, -1 when none does (also without data or axis views).
    bool FindBarAt(const qel_CPoint& point, int32_t& cell, int32_t& bin);
    // The first bar with an edge zone (4 pixels wide, base to top) around the point: edge
    // 1 its lower bound, 2 its upper; false, -1, 0, -1 when none.
    bool FindBarEdgeAt(const qel_CPoint& point, int32_t& cell, int32_t& edge, int32_t& bin);
    bool IsInSelectedPartOfBar(const qel_CPoint& point);
    // Extending on the red part removes the bin's cases, elsewhere on the bar adds them;
    // without extending the red part keeps the selection and the rest of the bar replaces
    // it with the bin's cases. Then the selected cases can be dragged.
    void ClickBar(const qel_CMouseEvent& event, int32_t cell, int32_t bin, const qel_CPoint& point);
    // Drags the bin's bound (edge 1 lower, 2 upper) and leaves one undo step that puts
    // the plot's bins back; none when the mouse ended where it started.
    void TrackBinBound(const qel_CMouseEvent& event, int32_t cell, int32_t bin, int32_t edge);

    // A new tracker that drags the bound; null without a numeric axis at position 0.
    virtual std::unique_ptr<qel_CTracker> CreateBoundTracker(int32_t cell, int32_t edge, int32_t bin) = 0;
    // The undo and redo items of list 705 that name a bound drag.
    virtual std::pair<int32_t, int32_t> GetDragUndoIDs() const = 0;

protected:
    // The plot's walks over its bins and the selection of a bin's cases.
    virtual void DoToEachBin(vl_CDoToEachDistBinFunc& func) = 0;
    virtual bool FindBin(int32_t& cell, int32_t& bin, vl_CTestDistBinFunc& test) = 0;
    virtual void SelectBinCases(int32_t cell, int32_t bin) = 0;
    virtual void DeselectBinCases(int32_t cell, int32_t bin) = 0;
    virtual void CollectBinCases(int32_t cell, int32_t bin, qel_CIndexSet& cases) = 0;
};

// The view of a histogram ('plhs'), equal-width bins.
class vl_CHistogramView : public vl_CDistPlotView {
public:
    // The base's, then the count axis follows the histogram's scale.
    void AttachAxisView(int32_t axisIndex, vl_CAxisView* view) override;
    // On 'HSsc' (the scale changed) the count axis is set up again and rescaled to the
    // new heights, even when locked.
    void ListenToMessage(qel_CNotification& notification) override;
    // Whole-number steps on the count axis for the frequency scale only.
    void UpdateCountAxis();
    // The base's, then a new scale menu handler for the layout replaces the previous one.
    void SetGraphLayout(vl_CGraphLayout* layout, int32_t index) override;
    // Moves the bound to the value under the mouse (vl_CDistBoundTracker).
    std::unique_ptr<qel_CTracker> CreateBoundTracker(int32_t cell, int32_t edge, int32_t bin) override;
    // "&Undo Histogram Drag".
    std::pair<int32_t, int32_t> GetDragUndoIDs() const override { return {22, 23}; }

protected:
    void DoToEachBin(vl_CDoToEachDistBinFunc& func) override;
    bool FindBin(int32_t& cell, int32_t& bin, vl_CTestDistBinFunc& test) override;
    void SelectBinCases(int32_t cell, int32_t bin) override;
    void DeselectBinCases(int32_t cell, int32_t bin) override;
    void CollectBinCases(int32_t cell, int32_t bin, qel_CIndexSet& cases) override;

private:
    // Owned through the view's handler list.
    vl_CHistogramMenuH* mMenuHandler = nullptr;
};

// The view of an n-tigram ('plnt'), bins of equal counts.
class vl_CNtigramView : public vl_CDistPlotView {
public:
    // Steps the number of bins (vl_CNtigramBoundTracker).
    std::unique_ptr<qel_CTracker> CreateBoundTracker(int32_t cell, int32_t edge, int32_t bin) override;
    // "&Undo Ntigram Drag".
    std::pair<int32_t, int32_t> GetDragUndoIDs() const override { return {24, 25}; }

protected:
    void DoToEachBin(vl_CDoToEachDistBinFunc& func) override;
    bool FindBin(int32_t& cell, int32_t& bin, vl_CTestDistBinFunc& test) override;
    void SelectBinCases(int32_t cell, int32_t bin) override;
    void DeselectBinCases(int32_t cell, int32_t bin) override;
    void CollectBinCases(int32_t cell, int32_t bin, qel_CIndexSet& cases) override;
};
