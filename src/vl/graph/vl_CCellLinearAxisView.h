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
    const qel_CString& GetLabelSuffix() const { return mLabelSuffix; }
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
    int32_t mTranslateCursor = 4097;
    double mLabelExtent = 0.0;
};
