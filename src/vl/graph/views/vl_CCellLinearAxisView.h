// vl_CCellLinearAxisView: the view of a numeric axis, with its ticks, tick labels and, when
// a categorical attribute splits the axis into cells, one copy of the scale per cell.
#pragma once

#include "vl_CCellAxisView.h"
#include "vl_CLinearAxisViewHelper.h"

#include <memory>
#include <utility>

class vl_CCellLinearAxis;

// Shows a vl_CCellLinearAxis through the strategy its format id names (rebuilt when the
// axis is set or its format changes, 'AXfc'). Values map to pixels in plot coordinates:
// from the left of the range on a horizontal axis, from its top on a vertical one; each
// cell repeats the whole scale and the reversed flag mirrors it. The view owns its
// strategy. Main thread.
class vl_CCellLinearAxisView : public vl_CCellAxisView {
public:
    vl_CCellLinearAxisView();
    vl_CCellLinearAxisView(qel_CSuperView* superView, const qel_CRect& frame, vl_MAxisOwner* owner,
                           int32_t axisIndex, vl_CAxis* axis, int32_t orientation);
    ~vl_CCellLinearAxisView() override;

    // NaN for a value that is not finite.
    virtual double ValueToPixelInCell(int32_t cell, double value);
    // 0 when the cell has no length.
    virtual double PixelToValueInCell(int32_t cell, double pixel);
    double PixelToValue(double pixel) override;
    double ValueToPixel(double value) override;
    double GetCellContentWidth() override;
    // The widest (vertical) or tallest (horizontal) label + the cell names' band + 7.
    double CalcThickness() override;
    qel_CRect GetCellNameRect() const override;
    void SetAxis(vl_CAxis* axis) override;
    void ListenToMessage(qel_CNotification& notification) override;
    void SetOrientation(int32_t orientation) override;
    void ResetLabelAffixes() override { mLabelSuffix.clear(); }
    void Draw(qel_CCanvas& canvas) override;

    // Dragging and zooming. A press with Option zooms in about the value under it, with
    // Option and Shift out (ZoomAtClick); any other press on the scale is the common drag.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // In the scale area a vl_CAxisTracker; elsewhere the category drag of a split axis.
    std::unique_ptr<qel_CTracker> CreateTracker(const qel_CPoint& point) override;
    // By the offset inside the cell under the point: its first 3/8 stretch the low end,
    // the middle quarter translates, the rest stretches the high end (on a vertical axis
    // the low end is at the bottom; a reversed axis swaps the ends); 0 past the last cell.
    // The base's thirds of the view when the cells have no length.
    int32_t GetDragZone(const qel_CPoint& point) const override;
    // Off the scale area the category cursor; with Option the zoom cursors (Shift: out);
    // else the cursor of the drag zone (the high-end one on an axis pinned at zero).
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    // Shift and Control going down or up change the cursor under the mouse.
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    bool HandleVirtualKeyUp(const qel_CVirtualKeyEvent& event) override;
    // True on an axis of fewer than two cells; on a split axis only in the band of the tick
    // labels next to the axis line (the rest drags categories).
    bool IsInScaleArea(const qel_CPoint& point);
    // Halves (zoomIn) or doubles the range about the value at the local point in ten
    // animated steps, redrawing every window after each, and leaves one undo step ("&Undo
    // Zoom In Axis" or "&Undo Zoom Out Axis"); 'AXsc' at the end.
    void ZoomAtClick(const qel_CPoint& point, bool zoomIn);

    void DoToEachTick(int32_t cell, const vl_CLinearAxisViewHelper::TickFunc& func);
    // The pixels of the lower and the upper bound in the cell.
    std::pair<double, double> GetCellBoundsPixels(int32_t cell);
    double GetLowerBound() const;
    double GetUpperBound() const;
    double GetTickInterval() const;
    int32_t GetExponent() const;
    bool IsReversed() const;
    bool IsWholeNumbers() const;
    void SetLabelSuffix(const qel_CString& suffix) { mLabelSuffix = suffix; }
    // A graph's horizontal axis leaves its lower end unlabelled, where it meets the
    // vertical axis; an axis standing alone (a slider's) labels a tick there too.
    void SetLabelsLowerEnd(bool labels) { mLabelsLowerEnd = labels; }
    bool LabelsLowerEnd() const { return mLabelsLowerEnd; }
    const qel_CString& GetLabelSuffix() const { return mLabelSuffix; }
    // The outer edge of the tick-label band the last Draw left (0 before the first).
    double GetLabelExtent() const { return mLabelExtent; }
    vl_CLinearAxisViewHelper* GetHelper() const { return mHelper.get(); }
    int32_t GetTranslateCursor() const { return mTranslateCursor; }
    // The line height of the standard font + 7 (sliders size themselves by it).
    static double GetStandardThickness();
    // Replaces the strategy by one for the axis's current format.
    void UpdateHelper();
    vl_CCellLinearAxis* GetLinearAxis() const;

private:
    std::unique_ptr<vl_CLinearAxisViewHelper> mHelper;
    qel_CString mLabelSuffix;
    bool mLabelsLowerEnd = false;
    int32_t mTranslateCursor = 4097;
    double mLabelExtent = 0.0;
};
