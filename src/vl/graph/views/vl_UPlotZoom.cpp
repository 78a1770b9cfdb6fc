/*
 * Turns a marquee or click over a plot into an animated, undoable scaling of one or two numeric
 * axes. The gesture is tracked first; ZoomFactor reduces it to a factor and an anchor pixel, and
 * PlanZoom turns these into a value to scale about and a per-frame step, kept in SAxisZoom. The
 * undo commands are built before Animate changes the axes and run after it. A gesture that yields
 * no plan leaves the axes alone and creates no command.
 */
#include "vl_UPlotZoom.h"

#include "qel_CHostWindow.h"
#include "qel_CRect.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "vl_CAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDragAxisCommand.h"
#include "vl_CPlotSelectionMarquee.h"
#include "vl_CPlotView.h"
#include "vl_UResourceIDs.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int16_t kTextList = vl_UResourceIDs::kGraphUndoList;
constexpr int32_t kZoomInUndoItem = 58;
constexpr int32_t kZoomInRedoItem = 59;
constexpr int32_t kZoomOutUndoItem = 60;
constexpr int32_t kZoomOutRedoItem = 61;
constexpr int kZoomSteps = 10;

// The plan for one axis, with pointers it does not own; step is the factor of a single frame, not
// of the whole zoom.
struct SAxisZoom {
    vl_CCellLinearAxisView* view;
    vl_CCellLinearAxis* axis;
    double fixedPoint;
    double step;
};

// The value at a plot pixel along the axis.
double ValueAtPixel(vl_CCellLinearAxisView& view, double pixel)
{
    // Each cell repeats the whole scale, so the pixel first picks its cell and is then read within
    // it.
    return view.PixelToValueInCell(view.PixelToCell(pixel), pixel);
}

// Runs the marquee; true when the mouse moved, with the rectangle in the plot's coordinates.
bool TrackMarquee(vl_CPlotView& plotView, const qel_CMouseEvent& event, qel_CRect& marquee)
{
    vl_CPlotMarqueeTracker tracker(plotView);
    const bool dragged = tracker.Track(event);
    marquee = tracker.GetMarquee();
    return dragged;
}

// Scales every axis in ten steps, redrawing after each.
void Animate(vl_CPlotView& plotView, const std::vector<SAxisZoom>& zooms)
{
    for (int i = 0; i < kZoomSteps; ++i) {
        // All axes take the step before the notification, so a frame never shows one axis ahead of
        // the other. The fixed point keeps its value under scaling and so serves every step.
        for (const SAxisZoom& zoom : zooms)
            zoom.axis->ScaleAbout(zoom.fixedPoint, zoom.step);
        plotView.Notify(kNotifyAxisGrowthFrame);
        qel_CHostWindow::UpdateAllWindowsNow();
    }
    for (const SAxisZoom& zoom : zooms)
        zoom.axis->Notify(kNotifyAxisScaleChanged);
}

// The zoom of one axis for the gesture, or none.
bool PlanZoom(vl_CCellLinearAxisView& view, const qel_CRect& marquee, bool dragged, const qel_CPoint& click,
              const qel_CPoint& size, vl_UPlotZoom::EMode mode, SAxisZoom& zoom)
{
    vl_CCellLinearAxis* axis = view.GetLinearAxis();
    if (axis == nullptr)
        return false;
    const bool horizontal = view.GetOrientation() == vl_CAxisView::kHorizontal;
    double factor = 0.0;
    double anchor = 0.0;
    if (!vl_UPlotZoom::ZoomFactor(marquee, dragged, horizontal ? click.x : click.y, horizontal ? size.x : size.y,
                                  horizontal, mode, factor, anchor))
        return false;
    const double value = ValueAtPixel(view, anchor);
    // The tenth root spreads the factor over the frames: 0.5 gives a step of about 0.933, and ten
    // of these halve the range. The bounds read here must still be those before the zoom.
    zoom = {&view, axis, vl_UPlotZoom::FixedPoint(axis->GetLowerBound(), axis->GetUpperBound(), value, factor),
            std::pow(factor, 1.0 / kZoomSteps)};
    // Turns down an axis whose bounds or anchor value give no usable number, before anything is
    // scaled.
    return std::isfinite(zoom.fixedPoint);
}

} // namespace

bool vl_UPlotZoom::ZoomFactor(const qel_CRect& marquee, bool dragged, double clicked, double viewExtent,
                              bool horizontal, EMode mode, double& factor, double& anchor)
{
    if (dragged) {
        const double extent = horizontal ? marquee.GetWidth() : marquee.GetHeight();
        if (viewExtent <= 0.0)
            return false;
        // A marquee 100 pixels wide in a view of 400 gives 0.25, a quarter of the range.
        factor = extent / viewExtent;
        anchor = horizontal ? (marquee.left + marquee.right) / 2.0 : (marquee.top + marquee.bottom) / 2.0;
    } else {
        factor = 0.5;
        anchor = clicked;
    }
    // A flat marquee, or one across the whole view, has no point to zoom about.
    if (!(factor > 0.0) || factor == 1.0 || !std::isfinite(factor))
        return false;
    // Inverted only after the test above, so the division never meets zero; 0.25 becomes 4 and a
    // click's 0.5 becomes 2.
    if (mode == kZoomOut)
        factor = 1.0 / factor;
    return true;
}

double vl_UPlotZoom::FixedPoint(double lower, double upper, double value, double factor)
{
    // With bounds 0 and 100, value 30 and factor 0.5 the result is 50 - (-20 / -0.5) = 10; scaling
    // about 10 moves the bounds to 5 and 55, with 30 in the middle.
    const double middle = (lower + upper) / 2.0;
    return middle - (value - middle) / (factor - 1.0);
}

void vl_UPlotZoom::ZoomPlotAlongAxis(vl_CPlotView& plotView, vl_CCellLinearAxisView& axisView,
                                     const qel_CMouseEvent& event, EMode mode)
{
    qel_CRect marquee;
    const bool dragged = TrackMarquee(plotView, event, marquee);
    const qel_CPoint click = plotView.CanvasToLocal(event.GetLocalWhere());
    SAxisZoom zoom{};
    qel_MCommandOwner* target = plotView.GetCommandOwner();
    if (target == nullptr || !PlanZoom(axisView, marquee, dragged, click, plotView.GetSize(), mode, zoom))
        return;
    const bool in = mode == kZoomIn;
    auto command = std::make_unique<vl_CDragAxisCommand>(target, axisView.GetOwner(), axisView.GetAxisIndex(),
                                                         in ? kZoomInUndoItem : kZoomOutUndoItem,
                                                         in ? kZoomInRedoItem : kZoomOutRedoItem);
    Animate(plotView, {zoom});
    command.release()->Do(true);
}

void vl_UPlotZoom::ZoomPlotOnBothAxes(vl_CPlotView& plotView, vl_CCellLinearAxisView& first,
                                      vl_CCellLinearAxisView& second, const qel_CMouseEvent& event, EMode mode)
{
    qel_CRect marquee;
    bool dragged = TrackMarquee(plotView, event, marquee);
    // Only a rectangle with both extents zooms to itself; anything else is a click.
    if (dragged && (marquee.GetWidth() <= 0.0 || marquee.GetHeight() <= 0.0))
        dragged = false;
    const qel_CPoint click = plotView.CanvasToLocal(event.GetLocalWhere());
    qel_MCommandOwner* target = plotView.GetCommandOwner();
    if (target == nullptr)
        return;
    std::vector<SAxisZoom> zooms;
    // Each axis is planned alone, so a marquee over the full width but half the height zooms just
    // the vertical axis.
    for (vl_CCellLinearAxisView* view : {&first, &second}) {
        SAxisZoom zoom{};
        if (PlanZoom(*view, marquee, dragged, click, plotView.GetSize(), mode, zoom))
            zooms.push_back(zoom);
    }
    if (zooms.empty())
        return;
    std::vector<std::unique_ptr<vl_CDragAxisCommand>> commands;
    // No text indexes are given here, since the compound scope names the step that joins these
    // commands.
    for (const SAxisZoom& zoom : zooms)
        commands.push_back(
            std::make_unique<vl_CDragAxisCommand>(target, zoom.view->GetOwner(), zoom.view->GetAxisIndex()));
    Animate(plotView, zooms);
    qel_CCompoundCommandScope scope(target->GetUndoHistory(), target);
    for (std::unique_ptr<vl_CDragAxisCommand>& command : commands)
        command.release()->Do(true);
    if (mode == kZoomIn)
        scope.Commit(kTextList, kZoomInUndoItem, kZoomInRedoItem);
    else
        scope.Commit(kTextList, kZoomOutUndoItem, kZoomOutRedoItem);
}
