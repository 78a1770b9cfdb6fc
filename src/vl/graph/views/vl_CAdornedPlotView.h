// vl_CAdornedPlotView: the base of the plot views that carry adornments (movable lines,
// plotted functions and values, fitted lines) over their plot.
#pragma once

#include "vl_CMovableLineAdornment.h"
#include "vl_CPlotAdornment.h"
#include "vl_CPlotView.h"

#include <cstdint>
#include <memory>

// A movable line's adornment in a plot view's adornment list: it draws the line, takes the
// pointer over it (its cursor and readout) and drags it, as vl_CMovableLineAdornment does.
class vl_CMovableLineListAdornment : public vl_CPlotAdornment {
public:
    vl_CMovableLineListAdornment(vl_CPlotView& view, vl_CGraphLayout* layout, int32_t lineID)
        : vl_CPlotAdornment(view, layout), mLine(view, lineID)
    {
    }

    bool HandleMouseDown(const qel_CMouseEvent& event) override { return mLine.HandleMouseDown(event); }
    void Draw(qel_CGraphicsContext& context) override { mLine.Draw(context); }
    bool AdjustCursor(const qel_CPoint& point) override { return mLine.MouseMovedOver(point); }
    vl_CMovableLineAdornment& GetLineAdornment() { return mLine; }

private:
    vl_CMovableLineAdornment mLine;
};

// A plot view that keeps an adornment list (owned, made empty): one movable-line adornment
// per movable line of the plot, in the plot's order, then the adornments of the plot's
// plotted functions and values (vl_MakeFormulaAdornments); subclasses add more in
// RebuildAdornments. The list is made again when the view joins a graph layout and when a
// movable line comes or goes ('WNwa', 'WNwr'). Other changes of the plot's lines,
// formulas or namespace ('Dspv', 'NSdc', 'PWch', 'PWvc') make the view send 'PWch' and
// then 'GRne' (the graph view redraws). Drawing puts the adornments over the plot while
// it is ready. The pointer goes to the first adornment that claims it, unless the plot
// view takes it for zooming; elsewhere the status bar shows the coordinates. A press
// outside the view or on a plot that is not ready is not taken; a double click and an
// Option-click go to the plot view; otherwise to the adornments, then to the items the
// subclass finds, and otherwise the plot is deselected (without Shift or Command) and the
// marquee starts. The view listens to each movable line for 'MLCh' and redraws while one
// moves, also where the plot does not pass the change on. Main thread.
class vl_CAdornedPlotView : public vl_CPlotView {
public:
    vl_CAdornedPlotView() = default;

    // The base's, then listens to the plot for 'WNwa', 'WNwr', 'GVva', 'GVvr' and 'GVnc'.
    void SetPlot(vl_CPlot* plot) override;
    // The base's, then the adornments are made again.
    void SetGraphLayout(vl_CGraphLayout* layout, int32_t index) override;
    void ListenToMessage(qel_CNotification& notification) override;
    void Draw(qel_CCanvas& canvas) override;
    // Window coordinates, as the framework passes them. The zoom cursor while Option is
    // held (the adornments drop their highlights), else the cursor of the first adornment
    // under the pointer, and true; elsewhere the coordinates under the pointer go to the
    // status bar and the answer is false (the frame sets the arrow).
    bool AdjustCursor(const qel_CPoint& point) override;
    // The readout AdjustCursor wrote stands; the frame does not put its own text over it.
    bool UpdateStatusText(const qel_CPoint&) override { return true; }
    // The coordinates under the local point (trackers write them while a line is dragged).
    void ShowPointInStatusBar(const qel_CPoint& point) override { ShowCoordinatesInStatusBar(point); }
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // A marquee that only shows its rectangle in the status bar (vl_CPlotMarqueeTracker):
    // the plots here select no cases by dragging, unless a subclass says otherwise.
    std::unique_ptr<qel_CTracker> CreateSelectionTracker(const qel_CMouseEvent& event,
                                                         vl_CCaseDataNode* node) override;

    // What belongs under the adornments; nothing here.
    virtual void DrawUnderAdornments(qel_CGraphicsContext& /*context*/) {}
    // A plotted item at the local point, with its indices; false here.
    virtual bool FindItemAt(const qel_CPoint& /*point*/, int32_t& /*first*/, int32_t& /*second*/) { return false; }
    // A press on the item FindItemAt found; nothing here.
    virtual void ClickItem(const qel_CMouseEvent& /*event*/, int32_t /*first*/, int32_t /*second*/) {}
    // Clears the list, then the movable lines' and the formulas' adornments.
    virtual void RebuildAdornments();

    vl_CPlotAdornmentList& GetAdornments() { return mAdornments; }
    // The adornment of the plot's movable line at the index, in the plot's order; null
    // past the last.
    vl_CMovableLineAdornment* GetMovableLineAdornment(int32_t index) const;

private:
    vl_CPlotAdornmentList mAdornments;
};
