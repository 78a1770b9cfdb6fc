// vl_CScatterView: the view of a scatter plot, one point per case at its two values.
#pragma once

#include "vl_CAdornedPlotView.h"

#include <cstdint>

class vl_CScatterPlot;
class vl_CScatterPlotMenuH;

// Draws every case of its scatter plot at (x, y) with the plot's point symbol of the
// case's legend category, the unselected cases first and the selected ones on top. With
// error-bar lengths ("xErrorBarLength", "yErrorBarLength") a case gets a horizontal and a
// vertical bar of twice its lengths through its point: the unselected cases' black bars
// under every point, the selected cases' red bars over the unselected points and under
// the selected ones; a missing length draws no bar on its axis. Over
// the points go the adornments in the adorned base's order (the movable lines, the
// plotted functions and values), then a least-squares (teal) and a median-median
// (purple) adornment per fitted line, each drawn while its kind is shown; the list is
// made again when the legend's categories change ('NMcc'). A press goes to the
// adornments first (a movable line turns or slides, a curve or fitted line is selected
// and traced); one on a point selects it (Shift or Command toggles it) and drags the
// selected points, which leaves one undo step; a click beside every point starts the
// selection marquee; a double click tells about the case under it. Points are found by
// the same walk as they are drawn, so the first case in the plot's order wins where
// points overlap. Over a point the status bar shows its case and values and the cursor
// is the case-drag cursor. The view's menu handler (made for each layout it joins)
// serves the scatter plot's graph menu items. Main thread.
class vl_CScatterView : public vl_CAdornedPlotView {
public:
    vl_CScatterView();
    ~vl_CScatterView() override;

    // The adorned base's, then listens to the plot for 'Ccvl' and 'NMcc'.
    void SetPlot(vl_CPlot* plot) override;
    void ListenToMessage(qel_CNotification& notification) override;
    // The error bars and the points; the bars also when the point size is 0.
    void DrawUnderAdornments(qel_CGraphicsContext& context) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // The adorned base's cursor; else over a point the case-drag cursor and the point's
    // case and values in the status bar (the adornments drop their highlights), and true.
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    // The case under the point and its pair number.
    bool FindItemAt(const qel_CPoint& point, int32_t& caseIndex, int32_t& pair) override;
    // Selects the case by the press's rule and drags the selected points.
    void ClickItem(const qel_CMouseEvent& event, int32_t caseIndex, int32_t pair) override;
    // The adorned base's, then the fitted lines' adornments.
    void RebuildAdornments() override;
    // A point legend (one cell per combination of attributes and category), or a colour
    // legend for a numeric legend attribute.
    vl_CLegendView* CreateLegendView(vl_CLegendWrapperView& wrapper) override;
    bool IsCaseAt(const qel_CPoint& point) override;
    bool SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node) override;
    void CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases) override;
    void ShowRectInStatusBar(const qel_CRect& rect) override { ShowRectExtentInStatusBar(rect); }
    // The plot view's selection marquee, which selects the cases it encloses.
    std::unique_ptr<qel_CTracker> CreateSelectionTracker(const qel_CMouseEvent& event,
                                                         vl_CCaseDataNode* node) override
    {
        return vl_CPlotView::CreateSelectionTracker(event, node);
    }
    // The base's, then a new menu handler for the layout replaces the previous one.
    void SetGraphLayout(vl_CGraphLayout* layout, int32_t index) override;

    // The case whose point covers the local point, with its values; -1 when none does.
    int32_t FindCaseAt(const qel_CPoint& point, double& x, double& y);
    // The same with the pair number of the point (x slot * y slot count + y slot).
    int32_t FindCaseAt(const qel_CPoint& point, double& x, double& y, int32_t& pair);
    vl_CScatterPlotMenuH* GetMenuHandler() const { return mMenuHandler; }

private:
    // Drags the selected points (after the press's selection rule) by their two values.
    void DragPoint(const qel_CMouseEvent& event, int32_t caseIndex, int32_t pair);

    vl_CScatterPlot* GetScatterPlot() const;
    // The local point of a case's values.
    qel_CPoint PointOf(double x, double y) const;

    // Owned through the view's handler list.
    vl_CScatterPlotMenuH* mMenuHandler = nullptr;
};
