// vl_CBarChartView: the view of a bar chart, one bar per cell of its breakdown.
#pragma once

#include "vl_CPlotView.h"

#include <cstdint>

class qel_CGraphicsContext;
class vl_CBarChart;

// Draws one bar per cell of the bar chart's breakdown: the bars of a row's layers side by
// side within the category's cell, the columns of one bar stacked in column order (in the
// two-axis layout each column in its own panel of the value axis, unstacked). The selected
// share of a cell's cases is drawn red from the bar's foot. A click on a bar selects its
// cases (Shift or Command adds them, or removes them on the red part); a click beside
// every bar starts the marquee. Cells with a missing or infinite value are neither drawn
// nor hit. Bar places are computed afresh in every pass, never stored. Listens to its plot
// for 'FLfc' (the bar formula changed) and sets up the value axis. Main thread.
class vl_CBarChartView : public vl_CCellPlotView {
public:
    vl_CBarChartView();

    void SetPlot(vl_CPlot* plot) override;
    void ListenToMessage(qel_CNotification& notification) override;
    void AttachAxisView(int32_t axisIndex, vl_CAxisView* view) override;
    void SetGraphLayout(vl_CGraphLayout* layout, int32_t index) override;
    void Draw(qel_CCanvas& canvas) override;
    // Over a bar: application cursor 128, true; otherwise false (no zoom here).
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // A fill legend for the legend attribute's categories.
    vl_CLegendView* CreateLegendView(vl_CLegendWrapperView& wrapper) override;
    bool IsCaseAt(const qel_CPoint& point) override;
    // Over a bar: true, leaving a selection that already lies in the bar's red part, else
    // making the bar's cases the whole selection.
    bool SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node) override;
    // The cases of every bar the rectangle meets with a positive area.
    void CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases) override;

    // True when the local point lies in a bar (its rectangle shrunk by 2 pixels on every
    // side, edges included), with the bar's cell; -1 in all three otherwise (also without
    // data or axis views).
    virtual bool FindBarAt(const qel_CPoint& point, int32_t& row, int32_t& column, int32_t& layer);
    // Pins the value axis at zero with whole-number steps while the bars count, frees it
    // otherwise.
    virtual void UpdateValueAxis();
    // Extending (Shift or Command) on the red part removes the bar's cases, elsewhere on
    // the bar adds them; without extending the red part keeps the selection and the rest
    // of the bar replaces it with the bar's cases.
    virtual void ClickBar(const qel_CMouseEvent& event, int32_t row, int32_t column, int32_t layer,
                          const qel_CPoint& point);
    // True when the local point lies in the selected part of some bar (shrunk by 2 pixels).
    virtual bool IsInSelectedPartOfBar(const qel_CPoint& point);

    // A grey line across the view at each panel's zero of the value axis; the first panel's
    // (the last's when transposed) only when the axis runs from below 0 to above 0.
    void DrawZeroLines(qel_CGraphicsContext& context);
    // UpdateValueAxis, then the value axis takes exactly the plot's range of its values.
    void RescaleValueAxis();

private:
    vl_CBarChart* GetBarChart() const;
};
