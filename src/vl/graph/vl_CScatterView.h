// vl_CScatterView: the view of a scatter plot, one point per case at its two values.
#pragma once

#include "vl_CMovableLineAdornment.h"
#include "vl_CPlotView.h"

#include <cstdint>

class vl_CScatterPlot;
class vl_CScatterPlotMenuH;

// Draws every case of its scatter plot at (x, y) with the plot's point symbol of the
// case's legend category, the unselected cases first and the selected ones on top.
// Over the points go the shown least-squares (teal) and median-median (purple) lines,
// the plotted functions and values and the movable lines, in that order. A press on a
// movable line turns or slides it; one on a curve, a value's line or a fitted line
// selects it alone; a press on a point selects it (Shift or Command toggles it) and
// drags the selected points, which leaves one undo step; a click beside every point
// starts the selection marquee. Points are found by the same walk as they are drawn, so
// the first case in the plot's order wins where points overlap. The view's menu handler
// (made for each layout it joins) serves the scatter plot's graph menu items. Main
// thread.
class vl_CScatterView : public vl_CPlotView {
public:
    vl_CScatterView();
    ~vl_CScatterView() override;

    void SetPlot(vl_CPlot* plot) override;
    void Draw(qel_CCanvas& canvas) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // A point legend (one cell per combination of attributes and category), or a colour
    // legend for a numeric legend attribute.
    vl_CLegendView* CreateLegendView(vl_CLegendWrapperView& wrapper) override;
    bool IsCaseAt(const qel_CPoint& point) override;
    bool SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node) override;
    void CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases) override;
    void ShowRectInStatusBar(const qel_CRect& rect) override { ShowRectExtentInStatusBar(rect); }
    // Over a point: its case and values; elsewhere the coordinates under the mouse.
    void MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent& event) override;
    // The readout MouseWithin wrote stands; the frame does not put its own text over it.
    bool UpdateStatusText(const qel_CPoint&) override { return true; }
    // The coordinates under the point (trackers write them while a line is dragged).
    void ShowPointInStatusBar(const qel_CPoint& point) override { ShowCoordinatesInStatusBar(point); }
    // The base's, then a new menu handler for the layout replaces the previous one.
    void SetGraphLayout(vl_CGraphLayout* layout, int32_t index) override;

    // The case whose point covers the local point, with its values; -1 when none does.
    int32_t FindCaseAt(const qel_CPoint& point, double& x, double& y);
    // The same with the pair number of the point (x slot * y slot count + y slot).
    int32_t FindCaseAt(const qel_CPoint& point, double& x, double& y, int32_t& pair);
    vl_CScatterPlotMenuH* GetMenuHandler() const { return mMenuHandler; }
    vl_CMovableLineAdornments& GetMovableLines() { return mLines; }

private:
    // Drags the selected points (after the press's selection rule) by their two values.
    void DragPoint(const qel_CMouseEvent& event, int32_t caseIndex, int32_t pair);
    void DrawFittedLines(qel_CGraphicsContext& context);
    // A press on a shown least-squares or median-median line selects it alone.
    bool SelectFittedLineAt(const qel_CPoint& point);

    vl_CScatterPlot* GetScatterPlot() const;
    // The local point of a case's values.
    qel_CPoint PointOf(double x, double y) const;

    vl_CMovableLineAdornments mLines;
    // Owned through the view's handler list.
    vl_CScatterPlotMenuH* mMenuHandler = nullptr;
};
