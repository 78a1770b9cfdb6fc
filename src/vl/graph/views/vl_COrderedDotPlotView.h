// vl_COrderedDotPlotView: the view of the line plot, each case of a cell at its value and
// at its running number within the cell, the dots of a cell joined in case order.
#pragma once

#include "vl_CDotPlotView.h"

// Coordinate 0 is the value axis, coordinate 1 a numeric order axis whose cells are the
// categories of an optional split. The n-th case of a cell with a finite value sits at
// order n; a case with a missing value takes no number. Every pass over the cases numbers
// them afresh in the engine's order, so drawing, hit tests and selection agree. Draws
// nothing at all without data. Main thread.
class vl_COrderedDotPlotView : public vl_CDotPlotView {
public:
    // The base's work; the axis of the order coordinate then shows whole numbers and takes
    // the plot's label for that coordinate.
    void AttachAxisView(int32_t axisIndex, vl_CAxisView* view) override;
    // The segments of each cell, then the dots in two passes on top of them.
    void Draw(qel_CCanvas& canvas) override;

    std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> MakePlotPointFunc(qel_CGraphicsContext& context,
                                                                         bool selectedPass, bool* drew) override;
    std::unique_ptr<vl_UAnalysis::CDoToEachPairedValueFunc>
    MakePlotColoredPointFunc(qel_CGraphicsContext& context, bool selectedPass, bool* drew) override;
    // The hit square has the side of the point size plus one.
    std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> MakeHitTestFunc(const qel_CPoint& point, double* value,
                                                                       double* second, int32_t* caseIndex) override;
    std::unique_ptr<vl_UAnalysis::CDoToEachValueFunc> MakeSelectFunc(const qel_CRect& rect,
                                                                      qel_CIndexSet& cases) override;

    // Where the dot of the value falls as the count-th case of its cell.
    qel_CPoint PlaceOf(double value, int32_t cell, int32_t count) const;

private:
    double PointSize() const;
    int32_t CellCount() const;
};
