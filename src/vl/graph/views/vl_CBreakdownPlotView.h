// vl_CBreakdownPlotView: the view of the breakdown plot, every case a point in the cell of
// its row and column category, the points of a cell packed into a block.
#pragma once

#include "vl_CPlotView.h"

#include <cstdint>

class qel_CSystemEvent;

// Coordinate 0's category axis gives the columns, coordinate 1's the rows. The points of a
// cell sit on a grid of spacing d - o around the cell's centre (d the point size); when
// the fullest cell does not fit at full size, every cell's points overlap by the one
// amount o that makes the fullest fit. Cases beyond a cell's places are neither drawn nor
// found. A click selects (Shift or Command toggles), elsewhere a marquee collects. The
// overlap is computed again after any size, axis or plot change. Main thread.
class vl_CBreakdownPlotView : public vl_CPlotView {
public:
    // The block of a cell: its columns and rows, and the places the cell has at most
    // across (capacity A) and up (B).
    struct SGrid {
        int32_t columns = 0;
        int32_t rows = 0;
    };
    // The block for n cases in a cell of capacities A across and B up.
    static SGrid GetGridSize(int32_t n, int32_t across, int32_t up);
    // The overlap for the fullest of N cases in a cell of content widths W0 across and W1
    // up, at point size d: 0 when the cell holds N at full size.
    static double ComputeOverlap(double w0, double w1, double d, int32_t n);

    vl_CBreakdownPlotView();

    // Computed when unknown; -1 while unknown.
    double GetOverlap();
    // The case whose square holds the local point (the last placed in the first cell with
    // a hit); -1 when none does.
    int32_t FindCaseAt(const qel_CPoint& point);

    void AttachAxisView(int32_t axisIndex, vl_CAxisView* view) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void ListenToMessage(qel_CNotification& notification) override;
    bool AcceptsLegendDrop() const override { return true; }
    vl_CLegendView* CreateLegendView(vl_CLegendWrapperView& wrapper) override;
    void Draw(qel_CCanvas& canvas) override;
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    // Over a point: its case's row, column and legend values in the status bar.
    bool MouseMovedOver(const qel_CPoint& windowPoint);
    void MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent& event) override;
    // The readout MouseWithin wrote stands; the frame does not put its own text over it.
    bool UpdateStatusText(const qel_CPoint&) override { return true; }
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    bool IsCaseAt(const qel_CPoint& point) override { return FindCaseAt(point) != -1; }
    bool SelectCaseAt(const qel_CPoint& point, vl_CCaseDataNode* node) override;
    // Every placed case whose square's top-left corner lies in the rectangle.
    void CollectCasesInRect(const qel_CRect& rect, qel_CIndexSet& cases) override;
    void ShowRectInStatusBar(const qel_CRect&) override {}

private:
    double mOverlap = -1.0;
};
