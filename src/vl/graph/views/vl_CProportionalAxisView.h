// vl_CProportionalAxisView: the view of a proportion axis (a ribbon chart's), its percent
// scale and the names of the split's categories at the middle of their parts.
#pragma once

#include "vl_CCellLinearAxisView.h"

#include <vector>

class vl_CProportionalAxis;

// A numeric axis view whose labels end in "%" (kept when the affixes are reset), with one
// label per row of the axis's breakdown beyond the tick labels: row i of count c_i after
// rows of C_i cases in all, of T, sits at (C_i + c_i / 2) of T along the scale, measured
// from the low end across and from the top down (so the first row is at the top of a
// vertical axis). Labels that would overlap are turned a quarter (across) or laid flat
// (down). Main thread.
class vl_CProportionalAxisView : public vl_CCellLinearAxisView {
public:
    struct SSplitLabel {
        qel_CString name;
        double value;
        double pixel;
    };

    vl_CProportionalAxisView();

    void ResetLabelAffixes() override;
    double CalcThickness() override;
    void Draw(qel_CCanvas& canvas) override;

    // The rows' labels in order; none without rows or cases.
    std::vector<SSplitLabel> GetSplitLabels();
    // The largest label size into size (starting from `start`); answers whether
    // neighbouring labels would overlap.
    bool MeasureSplitLabels(qel_CPoint& size, const qel_CPoint& start = qel_CPoint(20, 20));
    vl_CProportionalAxis* GetProportionalAxis() const;
};
