// vl_CFunctionPlotView: the view of a function plot: each plotted function's curve, and
// the regions under a curve that its formula set asks to shade.
#pragma once

#include "qel_CColor.h"
#include "vl_CPlotView.h"

#include <cstdint>

class qel_CGraphicsContext;
class vl_CFormula;

// Draws the frame and grid of every plot view, then for each formula set of the plot that
// holds a plotted function ('pfun'): the shaded regions between the curve and y = 0, and
// the curve itself. A set shades from the left end of the horizontal axis to the value of
// its 'vlwr' formula when its 'bsbl' formula is true, and from the value of 'vupr' to the
// right end when 'bsav' is; bounds in the wrong order are swapped first, and a bound that
// is missing shades nothing on its side. The curve is traced as vl_CFunctionTrace does and
// cut where the function is not a number. Main thread only.
class vl_CFunctionPlotView : public vl_CPlotView {
public:
    // The fill of a shaded region and the pen of the curve.
    static constexpr qel_CColor kShadeColor = qel_CColor::From8Bit(160, 160, 160);
    static constexpr qel_CColor kCurveColor = qel_CColor::From8Bit(0, 0, 200);

    void Draw(qel_CCanvas& canvas) override;

    // The regions the set asks to shade, as (low, high) value ranges along the horizontal
    // axis from xLow to xHigh: none, one or two. Reads the set's compiled formulas.
    void GetShadedRanges(int32_t set, double xLow, double xHigh, std::vector<std::pair<double, double>>& ranges);

private:
    void DrawFunction(qel_CGraphicsContext& context, int32_t set, vl_CFormula& formula);
};
