// vl_CBoxPlotView: the view of a box plot, one box with whiskers and outliers per cell.
#pragma once

#include "vl_CPlotView.h"

#include <cstdint>

class qel_CGraphicsContext;
class vl_CBoxPlot;

// Draws, for every cell of the category axis, a grey box from the first to the third
// quartile of the values, a black median line across it, whiskers out to the whisker ends
// and each outlier as the point symbol of its legend category; the selected cases are drawn
// as points on top of every box. A click on a part of a box (a quartile half, a whisker or
// an outlier) selects that part's cases (Shift or Command toggles them) and lets them be
// dragged along the value axis; a click beside every box starts the marquee, which collects
// every case whose mark lies in it, those inside a box included. Places are computed
// afresh in every pass, never stored. Main thread.
class vl_CBoxPlotView : public vl_CCellPlotView {
public:
    void Draw(qel_CCanvas& canvas) override;
    // The modifier-key cursors first; over a part of a box the case drag cursor.
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    bool IsCaseAt(const qel_CPoint& point) override;
    // Over a part: true, keeping a selection that already lies in the part, else making
    // the part's cases the whole selection.
    bool SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node) override;
    // Every case with a finite value whose mark lies in the rectangle, edges included.
    void CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases) override;

    // The part (vl_CBoxPlot::EPart) of some cell's box at the local point, the first cell's that has one: the
    // quartile halves (edges included), then the whiskers (3 pixels thick), then the
    // outliers' marks. value and caseIndex are the outlier's; NaN and -1 for other parts.
    // False, part 0 and cell -1 when nothing lies there (also without data or axis views).
    virtual bool FindBoxPartAt(const qel_CPoint& point, int32_t& part, int32_t& cell, double& value,
                               int32_t& caseIndex);

private:
    vl_CBoxPlot* GetBoxPlot() const;
};
