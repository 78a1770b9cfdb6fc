// vl_CFunctionPlotView: the view of a function plot, its plotted functions' curves and its
// movable lines on two numeric axes.
#pragma once

#include "qel_CColor.h"
#include "vl_CAdornedPlotView.h"

#include <cstdint>
#include <utility>
#include <vector>

class qel_CGraphicsContext;
class vl_CFunctionPlotMenuH;

// Draws the frame and grid, then the regions under a plotted function that its formula set
// asks to shade with the line of the bound each starts from, then the adornments of the adorned base: the movable lines, the curve of
// every plotted function and the line of every plotted value (in the colour of its place
// in the formula list, with a lighter line to either side while its expression is
// selected). A press on a movable line turns or slides it, one on a curve or value line
// selects its formula and traces it; an Option-click zooms. The menu handler (made for
// each graph layout the view joins, owned through the view's handler list) serves Plot
// Value, Plot Function and the movable line items. Main thread.
class vl_CFunctionPlotView : public vl_CAdornedPlotView {
public:
    // The fill of a shaded region.
    static constexpr qel_CColor kShadeColor = qel_CColor::From8Bit(160, 160, 160);
    // The line across the plot where a shaded region starts (a test's observed statistic).
    static constexpr qel_CColor kStatisticMarkColor = qel_CColor::From8Bit(208, 0, 0);

    vl_CFunctionPlotView() = default;

    // The shaded regions, and a line across the plot at the bound each region starts from
    // (where a test's graph shades beyond its observed statistic), when it lies on the axis.
    void DrawUnderAdornments(qel_CGraphicsContext& context) override;
    void SetGraphLayout(vl_CGraphLayout* layout, int32_t index) override;

    // The regions the formula set asks to shade, as (low, high) value ranges along the
    // horizontal axis from xLow to xHigh: none, one or two. A set shades from xLow to the
    // value of its 'vlwr' formula when its 'bsbl' formula is true, and from the value of
    // 'vupr' to xHigh when 'bsav' is; bounds in the wrong order are swapped first, and a
    // bound that is missing shades nothing on its side. Reads the set's compiled formulas.
    void GetShadedRanges(int32_t set, double xLow, double xHigh, std::vector<std::pair<double, double>>& ranges);

    vl_CFunctionPlotMenuH* GetMenuHandler() const { return mMenuHandler; }

private:
    // Owned through the view's handler list.
    vl_CFunctionPlotMenuH* mMenuHandler = nullptr;
};
