// vl_CRibbonChartView: the view of a ribbon chart, one band of percentages per row.
#pragma once

#include "vl_CBarChartView.h"

#include <cstdint>

// Draws every row of the breakdown as one band in the first cell of the category axis,
// as long along the percent axis as the row's share of the whole (the first row from 100
// down), divided across its thickness into one segment per column by the column's share
// of the row; negative values count as 0, and a row whose values sum to 0 draws only its
// outline. The selected share of a segment is red. Clicks and the marquee work on segments
// as the bar chart's do on bars (layer 0). Main thread.
class vl_CRibbonChartView : public vl_CBarChartView {
public:
    void SetGraphLayout(vl_CGraphLayout* layout, int32_t index) override;
    void Draw(qel_CCanvas& canvas) override;
    void CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases) override;

    // The segment holding the point (no inset), with layer 0.
    bool FindBarAt(const qel_CPoint& point, int32_t& row, int32_t& column, int32_t& layer) override;
    // The ribbon's percent axis needs no setting up.
    void UpdateValueAxis() override {}
    bool IsInSelectedPartOfBar(const qel_CPoint& point) override;
};
