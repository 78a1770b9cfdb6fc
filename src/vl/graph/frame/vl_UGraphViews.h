// vl_UGraphViews: the views made for the plots and axes of a graph, by their models'
// class ids, and the service that puts a graph's view tree into its frame.
#pragma once

#include "qel_FourCharCode.h"

#include <memory>

class qel_CDropHandler;
class qel_MStreamable;
class vl_CAxisView;
class vl_CGraphFrame;
class vl_CPlotView;

// A new plot view for the plot class id: 'pldt' the dot plot, 'plsc' the scatter plot,
// 'plnl' the empty plot; null for a kind whose view this build does not have.
vl_CPlotView* vl_MakePlotViewForClass(qel_FourCC plotClass);
// Whether the view is of exactly the class vl_MakePlotViewForClass makes for the id.
bool vl_IsPlotViewForClass(const vl_CPlotView* view, qel_FourCC plotClass);
// A new axis view for the axis class id: 'axcd' cells, 'axcl' numbers, 'axpr' percents
// with the split's names, 'axnl' the null axis; null otherwise.
vl_CAxisView* vl_MakeAxisViewForClass(qel_FourCC axisClass);
// The object exists and has the class id.
bool vl_IsOfClass(const qel_MStreamable* object, qel_FourCC classId);

// Installs the service that makes graph frames show their layouts (vl_MGraphLayoutViews);
// the graph classes' registration calls it.
void vl_InstallGraphLayoutViews();

// The drop handler of a graph frame: it shows the plus views and the hint of the frame's
// layout view while an attribute drag crosses the frame.
std::unique_ptr<qel_CDropHandler> vl_MakeGraphFrameDropHandler(vl_CGraphFrame& frame);
