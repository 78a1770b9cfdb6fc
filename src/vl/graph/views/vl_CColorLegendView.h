// vl_CColorLegendView and vl_CFillLegendView: the legend of a numeric legend attribute, a
// spectrum bar over the legend axis, and the legend of a bar chart's categories, filled
// squares in the bars' colours and patterns.
#pragma once

#include "vl_CPointLegendView.h"

#include <cstdint>

class qel_CGraphicsContext;
class vl_CAnalysisEngine;
class vl_CCellLinearAxis;
class vl_CCellLinearAxisView;
class vl_CPlotView;
class vl_MAxisOwner;

// The attribute's name, a bar of spectrum colours and the legend axis (axis 2 of the axis
// owner) under it. While the legend axis rescales automatically it follows the range of
// the legend values, widened when all values are equal (0 to 2v, or -1 to 1 for 0); a
// range already applied is not applied again. Hovering over the bar reads out the value
// under the mouse; a click selects the cases within 8 pixels' worth of values of it, a
// drag those under the marquee (Shift or Command adds to the selection). The engine and
// the axis owner are not owned; the engine is forgotten on its -102. Listens to the engine
// for its case changes and to the legend axis for 'AXch'. Main thread.
class vl_CColorLegendView : public vl_CLegendView {
public:
    vl_CColorLegendView(qel_CSuperView* superView, const qel_CRect& frame, vl_MAxisOwner* owner);
    ~vl_CColorLegendView() override;

    // The engine whose legend role (4) gives the values; rescales when the axis follows
    // the data.
    void SetEngine(vl_CAnalysisEngine* engine);
    vl_CAnalysisEngine* GetEngine() const { return mEngine; }
    // The legend values' range, widened when it is one value; (largest, lowest double)
    // without values.
    void GetValueRange(double& low, double& high) const;
    // Sets the legend axis to the value range, even when it is locked, unless that range
    // is applied already.
    void RescaleAxis();
    // Adds the cases not yet selected whose finite legend value lies in [low, high].
    void SelectCasesBetween(double low, double high);
    vl_CCellLinearAxisView* GetAxisView() const;
    // The bar's rectangle in local coordinates.
    qel_CRect GetBarRect() const;

    void CreateSubviews() override;
    void InstallHandlers() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    // An engine is set and its legend attribute is bound.
    bool HasContent() override;
    // 100 wide; the axis's thickness, the text height and 10 high; 0 x 0 without content.
    qel_CPoint ComputeContentSize() override;
    void Draw(qel_CCanvas& canvas) override;
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    bool MouseMovedOver(const qel_CPoint& windowPoint);
    void MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent& event) override;
    // The readout MouseWithin wrote stands; the frame does not put its own text over it.
    bool UpdateStatusText(const qel_CPoint&) override { return true; }
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    vl_CCellLinearAxis* GetLegendAxis() const;
    bool FollowsData() const;
    void LayoutAxisView();
    void DrawSpectrumBar(qel_CGraphicsContext& context, const qel_CRect& rect);
    static double TextHeight();

    vl_MAxisOwner* mOwner;
    vl_CAnalysisEngine* mEngine = nullptr;
    bool mRangeApplied = false;
    double mAppliedLow;
    double mAppliedHigh;
};

// The nominal legend with filled squares: the first category grey, the others in the
// palette's category colours, each with the bar pattern of its index, framed in black.
// The squares are at least 12 pixels across; the names start 3 pixels right of them.
class vl_CFillLegendView : public vl_CNominalLegendView {
public:
    using vl_CNominalLegendView::vl_CNominalLegendView;
    void DrawCells(qel_CGraphicsContext& context) override;
    // max(point size, 12).
    double GetSquareSide() const;
};

// The legend a plot view shows: a point legend when the plot has a secondary split (with
// the plot's engine for the combinations of several attributes when withPlotEngine), a
// fill legend in its place when fill is set, else a colour legend for a numeric legend
// attribute; null otherwise. The legend is made inside the wrapper.
vl_CLegendView* vl_MakePlotLegend(vl_CPlotView& view, vl_CLegendWrapperView& wrapper, bool withPlotEngine, bool fill);
