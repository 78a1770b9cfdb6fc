// vl_CFunctionPlotView: the view of a function plot, its plotted functions' curves and its
// movable lines on two numeric axes.
#pragma once

#include "qel_CColor.h"
#include "vl_CMovableLineAdornment.h"
#include "vl_CPlotView.h"

#include <cstdint>
#include <utility>
#include <vector>

class qel_CGraphicsContext;
class qel_CSystemEvent;
class vl_CFunctionPlotMenuH;

// Draws the frame and grid, then the regions under a plotted function that its formula set
// asks to shade, then the curve of every plotted function of the plot and the
// line of every plotted value (in the colour of its place in the formula list, with a
// lighter line to either side while its expression is selected), then the movable lines on
// top. A press on a movable line turns or slides it, one on a curve or value line selects
// its formula; an Option-click zooms. The menu handler (made for each graph layout the
// view joins, owned through the view's handler list) serves Plot Value, Plot Function and
// the movable line items. Main thread.
class vl_CFunctionPlotView : public vl_CPlotView {
public:
    // The fill of a shaded region.
    static constexpr qel_CColor kShadeColor = qel_CColor::From8Bit(160, 160, 160);

    vl_CFunctionPlotView();

    // The curves of the plot's plotted functions between the axis views at positions 0
    // and 1 of the view; nothing without both numeric axes. A function is cut where it has
    // no finite value. Used by the scatter view too.
    static void DrawPlottedFunctions(qel_CGraphicsContext& context, const vl_CPlotView& view);
    // A vertical line across the plot at each plotted value (converted into the unit of
    // the horizontal axis), with a lighter line to either side while it is selected.
    static void DrawPlottedValues(qel_CGraphicsContext& context, const vl_CPlotView& view);
    // The formula index of the plotted function whose curve passes within 3 pixels of the
    // local point, or of the plotted value whose line lies within 1.5 line widths of it;
    // -1 for none. Values come first, then functions, each in formula order.
    static int32_t FindPlottedFormulaAt(const vl_CPlotView& view, const qel_CPoint& point);
    // A press on a plotted value's line or a function's curve selects that formula alone
    // and answers true; false elsewhere.
    static bool SelectPlottedFormulaAt(const vl_CPlotView& view, const qel_CPoint& point);

    void Draw(qel_CCanvas& canvas) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void SetGraphLayout(vl_CGraphLayout* layout, int32_t index) override;
    // Over a movable line: its cursor and the point of the line; elsewhere the
    // coordinates under the mouse.
    void MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent& event) override;
    bool UpdateStatusText(const qel_CPoint&) override { return true; }
    void ShowPointInStatusBar(const qel_CPoint& point) override { ShowCoordinatesInStatusBar(point); }

    // The regions the formula set asks to shade, as (low, high) value ranges along the
    // horizontal axis from xLow to xHigh: none, one or two. A set shades from xLow to the
    // value of its 'vlwr' formula when its 'bsbl' formula is true, and from the value of
    // 'vupr' to xHigh when 'bsav' is; bounds in the wrong order are swapped first, and a
    // bound that is missing shades nothing on its side. Reads the set's compiled formulas.
    void GetShadedRanges(int32_t set, double xLow, double xHigh, std::vector<std::pair<double, double>>& ranges);

    vl_CFunctionPlotMenuH* GetMenuHandler() const { return mMenuHandler; }
    vl_CMovableLineAdornments& GetMovableLines() { return mLines; }

private:
    // Each plotted function's shaded regions, one vertical line per pixel column between
    // the curve and y = 0.
    void DrawShadedRegions(qel_CGraphicsContext& context);

    vl_CMovableLineAdornments mLines;
    // Owned through the view's handler list.
    vl_CFunctionPlotMenuH* mMenuHandler = nullptr;
};
