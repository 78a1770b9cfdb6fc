/*
 * Adds the names of the split's rows to a percent scale. GetSplitLabels collects the rows' case
 * counts from the axis and turns them into values and pixels; MeasureSplitLabels runs over that
 * result to find the largest name and whether neighbours overlap. Thickness and drawing both rest
 * on that overlap answer, so the space reserved matches the way the names are turned. The labels
 * are computed anew on each call and nothing is cached.
 */
#include "vl_CProportionalAxisView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CProportionalAxis.h"
#include "vl_SBreakdownGrid.h"

#include <algorithm>

namespace {

const qel_CString kPercent("%");

class CCollectRows : public vl_UBreakdown::vl_CDoToRowFunc {
public:
    void operator()(int32_t, const std::vector<vl_SBreakdownCell*>& cells, const qel_CString& name) override
    {
        double count = 0.0;
        // A row's list may hold null cells, which add nothing to its count.
        for (const vl_SBreakdownCell* cell : cells)
            if (cell != nullptr)
                count += static_cast<double>(cell->mCases.size());
        // Rows with a count of 0 are kept, so they still get a label, at the border between their
        // neighbours.
        rows.emplace_back(name, count);
    }
    std::vector<std::pair<qel_CString, double>> rows;
};

qel_CPoint Measure(const qel_CString& text)
{
    return qel_CGraphicsContext::MeasureStringOffscreen(text.c_str(), GetDefaultTextFont());
}

} // namespace

vl_CProportionalAxisView::vl_CProportionalAxisView() { SetLabelSuffix(kPercent); }

void vl_CProportionalAxisView::ResetLabelAffixes()
{
    vl_CCellLinearAxisView::ResetLabelAffixes();
    // Set after the base reset, so the percent sign is the suffix that remains.
    SetLabelSuffix(kPercent);
}

vl_CProportionalAxis* vl_CProportionalAxisView::GetProportionalAxis() const
{
    // Null when the view has no axis or one of another type; the split labels are then empty.
    return dynamic_cast<vl_CProportionalAxis*>(GetLinearAxis());
}

std::vector<vl_CProportionalAxisView::SSplitLabel> vl_CProportionalAxisView::GetSplitLabels()
{
    std::vector<SSplitLabel> labels;
    const vl_CProportionalAxis* axis = GetProportionalAxis();
    if (axis == nullptr)
        return labels;
    CCollectRows collect;
    axis->DoToEachRow(collect);
    double total = 0.0;
    for (const auto& row : collect.rows)
        total += row.second;
    // Stops before the division below when no row holds a case.
    if (!(total > 0.0))
        return labels;
    const double scale = axis->GetFullScale() / total;
    double before = 0.0;
    for (const auto& [name, count] : collect.rows) {
        const double middle = before + count / 2.0;
        // With counts 1 and 3 and a full scale of 100, the scale is 25. Across, the middles 0.5
        // and 2.5 give 12.5 and 62.5; down, they are taken from the total, giving 87.5 and 37.5.
        const double value = (GetOrientation() == kHorizontal ? middle : total - middle) * scale;
        labels.push_back({name, value, ValueToPixelInCell(0, value)});
        before += count;
    }
    return labels;
}

bool vl_CProportionalAxisView::MeasureSplitLabels(qel_CPoint& size, const qel_CPoint& start)
{
    // The start acts as a lower limit, since the loop only ever enlarges the size.
    size = start;
    bool crowded = false;
    bool first = true;
    double previousEdge = 0.0;
    // The rows follow each other to higher pixels either way (from the left across, from
    // the top down), each label taking its width along the axis.
    for (const SSplitLabel& label : GetSplitLabels()) {
        const qel_CPoint extent = Measure(label.name);
        const double d = label.pixel;
        // Compares this label's near edge with the previous one's far edge. Names 40 wide at
        // pixels 20 and 50 overlap, as 40 is more than 30; edges that just touch do not count.
        if (!first && previousEdge > d - extent.x / 2)
            crowded = true;
        previousEdge = d + extent.x / 2;
        size.x = std::max(size.x, extent.x);
        size.y = std::max(size.y, extent.y);
        first = false;
    }
    return crowded;
}

double vl_CProportionalAxisView::CalcThickness()
{
    qel_CPoint largest;
    // Starts from zero, not the default size, so that the band reflects only real labels.
    const bool crowded = MeasureSplitLabels(largest, qel_CPoint(0, 0));
    // Without any visible name the height is dropped too, leaving only the fixed 7.
    if (largest.x == 0.0)
        largest.y = 0.0;
    // Names that fit run along the axis and need their height; crowded ones stand across it and
    // need their width. This holds for both orientations.
    const double band = 7.0 + (crowded ? largest.x : largest.y);
    vl_CLinearAxisViewHelper* helper = GetHelper();
    const qel_CPoint labels = helper != nullptr
                                  ? helper->MeasureLabels(GetLowerBound(), GetUpperBound(), GetTickInterval(),
                                                          GetExponent())
                                  : qel_CPoint(0, 0);
    if (GetOrientation() == kHorizontal)
        return band + labels.y;
    // The suffix is measured separately and added, because on a vertical axis the tick labels
    // extend sideways.
    return labels.x + Measure(GetLabelSuffix()).x + band;
}

void vl_CProportionalAxisView::Draw(qel_CCanvas& canvas)
{
    // The base view draws its scale first; the names are then added over it.
    vl_CCellLinearAxisView::Draw(canvas);
    qel_CPoint largest;
    // Only the overlap answer matters here, so the default starting size has no effect on the
    // drawing.
    const bool crowded = MeasureSplitLabels(largest);
    const bool horizontal = GetOrientation() == kHorizontal;
    // Across: flat and centred under the ticks, or turned when they would overlap; down:
    // turned along the axis, or flat when turned names would overlap.
    const bool turned = horizontal == crowded;
    const qel_CTextAlignment alignment = horizontal ? (crowded ? qel_CTextAlignment(kAlignRight, kAlignMiddle)
                                                               : qel_CTextAlignment(kAlignCenter, kAlignTop))
                                                    : (crowded ? qel_CTextAlignment(kAlignRight, kAlignMiddle)
                                                               : qel_CTextAlignment(kAlignCenter, kAlignBottom));
    const auto [start, end] = GetPixelRange();
    const double extent = GetLabelExtent();
    qel_CViewContext context(canvas, *this);
    for (const SSplitLabel& label : GetSplitLabels()) {
        // The pixels are relative to the cell, so the start of the range (across) or its end
        // (down) is added. The label extent gives the other coordinate, placing the names beyond
        // the tick labels.
        const qel_CPoint at = horizontal ? qel_CPoint(label.pixel + start, extent) : qel_CPoint(extent, label.pixel + end);
        if (turned)
            context.DrawRotatedString(label.name.c_str(), at, GetDefaultTextFont(), alignment, 1, PlainPenColors,
                                      StandardPen, 2);
        else
            context.DrawString(label.name.c_str(), at, GetDefaultTextFont(), alignment);
    }
}
