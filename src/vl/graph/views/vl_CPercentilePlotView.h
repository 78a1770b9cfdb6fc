// vl_CPercentilePlotView and vl_CNormalQuantilePlotView: the views of the percentile and
// normal quantile plots, each case at its value and at its plotting position in its cell.
#pragma once

#include "vl_CPlotView.h"

#include <cstdint>
#include <memory>

class qel_CGraphicsContext;
class vl_CPercentilePlot;
namespace vl_UAnalysis {
class CDoToEachPairedValueFunc;
class CTestEachPairedValueFunc;
}

// Coordinate 0 is the value axis, coordinate 1 a numeric axis (percentile or normal
// quantile) whose cells are the categories of an optional split; transposed, the values
// run vertically. Points are drawn in two passes, unselected first; with a numeric legend
// each case is a square in its legend value's spectrum colour and a selected one is framed
// on top. A click on a point selects it (Shift or Command toggles) and drags the selected
// cases along the value axis; elsewhere it starts a marquee. Main thread.
class vl_CPercentilePlotView : public vl_CCellPlotView {
public:
    vl_CPercentilePlotView();

    // The case whose point covers the local point (a square of the point size plus one),
    // the first in the plot's order, with its value and second value; -1 when none does or
    // the plot has no data.
    virtual int32_t FindCaseAt(const qel_CPoint& point, double& value, double& second);

    // The base's work; the axis of coordinate 1 then takes the plot's label for it.
    void AttachAxisView(int32_t axisIndex, vl_CAxisView* view) override;
    bool IsCaseAt(const qel_CPoint& point) override { return FindCaseAt(point, mFoundValue, mFoundSecond) != -1; }
    bool SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node) override;
    // Every case whose point centre lies in the rectangle, edges included.
    void CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases) override;
    // Both coordinates under the point; the signed extent of a marquee on both axes.
    void ShowPointInStatusBar(const qel_CPoint& point) override { ShowCoordinatesInStatusBar(point); }
    void ShowRectInStatusBar(const qel_CRect& rect) override { ShowRectExtentInStatusBar(rect); }
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // Over a point: the case-drag cursor.
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    // Over a point its case, value (with the unit) and second value (without); elsewhere
    // both coordinates.
    void MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent& event) override;
    // The readout MouseWithin wrote stands; the frame does not put its own text over it.
    bool UpdateStatusText(const qel_CPoint&) override { return HasData(); }
    void Draw(qel_CCanvas& canvas) override;

protected:
    vl_CPercentilePlot* GetPercentilePlot() const;
    // The plot's visits of its points; the normal quantile view visits quantiles.
    virtual void DoToEachPoint(vl_UAnalysis::CDoToEachPairedValueFunc& func);
    virtual int32_t FindPoint(vl_UAnalysis::CTestEachPairedValueFunc& test);
    // The two passes of the points.
    void DrawPoints(qel_CGraphicsContext& context);
    double PointSize() const;

private:
    double mFoundValue = 0.0;
    double mFoundSecond = 0.0;
};

// The normal quantile plot's view: the percentile view over normal quantiles, and each
// cell's quantile line (slope 1 / s, intercept -mean / s) in grey over the points. A cell
// with fewer than two values has no line.
class vl_CNormalQuantilePlotView : public vl_CPercentilePlotView {
public:
    void Draw(qel_CCanvas& canvas) override;

protected:
    void DoToEachPoint(vl_UAnalysis::CDoToEachPairedValueFunc& func) override;
    int32_t FindPoint(vl_UAnalysis::CTestEachPairedValueFunc& test) override;
};
