// vl_UPlotZoom: zooming a plot with the Option key: a click zooms in about the clicked
// point (with Shift out), a rectangle dragged zooms to it; animated and undoable.
#pragma once

#include <cstdint>

class qel_CMouseEvent;
class qel_CRect;
class vl_CCellLinearAxisView;
class vl_CPlotView;

namespace vl_UPlotZoom {

enum EMode : int32_t { kZoomIn = 2, kZoomOut = 3 };

// The factor and the anchor (a plot pixel along the axis) of a zoom along one axis: after
// a drag the marquee's share of the view's extent and its centre, after a click 0.5 and
// the click; zooming out takes the inverse factor. False when there is no zoom to make: a
// marquee without extent along the axis, or as long as the view (factor 1).
bool ZoomFactor(const qel_CRect& marquee, bool dragged, double clicked, double viewExtent, bool horizontal,
                EMode mode, double& factor, double& anchor);

// The point about which scaling the bounds by the factor makes the range factor times as
// long with the value in its middle: with m the middle of the bounds, m - (value - m) /
// (factor - 1). The factor must not be 1.
double FixedPoint(double lower, double upper, double value, double factor);

// A marquee over the plot view, then a zoom of the numeric axis view (at the plot's
// position 0) in ten steps, each broadcasting 'GRne' from the plot view and redrawing every
// window; 'AXsc' from the axis at the end and one undo step: "&Undo Zoom In" or "&Undo Zoom
// Out". A marquee without extent along the axis, or as long as the view, zooms nothing.
void ZoomPlotAlongAxis(vl_CPlotView& plotView, vl_CCellLinearAxisView& axisView, const qel_CMouseEvent& event,
                       EMode mode);

// The same for two numeric axis views at once, each about its own fixed point by its own
// factor; a marquee counts only with width and height, otherwise the gesture is a click.
// Both axes undo and redo together as one step.
void ZoomPlotOnBothAxes(vl_CPlotView& plotView, vl_CCellLinearAxisView& first, vl_CCellLinearAxisView& second,
                        const qel_CMouseEvent& event, EMode mode);

} // namespace vl_UPlotZoom
