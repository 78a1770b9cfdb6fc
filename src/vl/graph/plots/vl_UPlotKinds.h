// vl_UPlotKinds: the one table of the plot kinds. A new kind is one row here (and its plot
// and view classes); every registration point reads the row:
//   X(Name, "code", PlotClass, ViewClass, nameItem, order, Rule)
// - Name: the kind's constant kPlotKind<Name> (vl_CPlot.h) holds "code", the class id its
//   plots are streamed under; PlotClass::kClassID must equal it.
// - PlotClass: the plot (this folder): its ClassNode() goes to the class registry and its
//   Create to the plot archiver (vl_RegisterGraphClasses), its constructor to the creator.
// - ViewClass: the view (vl/graph/views) the graph view makes for the kind
//   (vl_MakePlotViewForClass, vl/graph/frame); void for a kind without a view. Only the
//   frame's reading of the table names it, so this header includes nothing.
// - nameItem: the item of string list 1472 with the display name (vl_GetPlotKindName, the
//   creator's name, the graph's plot pop-up).
// - order: the creator's order number in the creator list (smaller first; equal numbers
//   keep the order of the rows); Rule: the creator's applicability rule, a function of
//   vl_CPlotCreator.cpp taking the attribute placement.
#pragma once

// clang-format off
#define VL_PLOT_KINDS(X)                                                                                  \
    X(Null,           "plnl", vl_CNullPlot,           vl_CNullPlotView,           1,  0, EmptyAxes)              \
    X(Function,       "plfn", vl_CFunctionPlot,       vl_CFunctionPlotView,       15, 1, EmptyAxes)              \
    X(Dot,            "pldt", vl_CSimpleDotPlot,      vl_CSimpleDotPlotView,      2,  0, HasUnivariatePlacement) \
    X(Descriptive,    "plds", vl_CDescPlot,           vl_CDescPlotView,           6,  7, Never)                  \
    X(BarChart,       "plbc", vl_CBarChart,           vl_CBarChartView,           8,  0, BarChart)               \
    X(Box,            "plbx", vl_CBoxPlot,            vl_CBoxPlotView,            7,  4, HasUnivariatePlacement) \
    X(Breakdown,      "plbd", vl_CBreakdownPlot,      vl_CBreakdownPlotView,      9,  0, Breakdown)              \
    X(Histogram,      "plhs", vl_CHistogram,          vl_CHistogramView,          3,  2, HasUnivariatePlacement) \
    X(LineScatter,    "plls", vl_CLineScatterPlot,    void,                       13, 1, Scatter)                \
    X(NormalQuantile, "plnq", vl_CNormalQuantilePlot, vl_CNormalQuantilePlotView, 11, 6, HasUnivariatePlacement) \
    X(Ntigram,        "plnt", vl_CNtigram,            vl_CNtigramView,            4,  3, HasUnivariatePlacement) \
    X(Line,           "plod", vl_COrderedDotPlot,     vl_COrderedDotPlotView,     12, 1, HasUnivariatePlacement) \
    X(Percentile,     "plpr", vl_CPercentilePlot,     vl_CPercentilePlotView,     10, 5, HasUnivariatePlacement) \
    X(Ribbon,         "plrb", vl_CRibbonChart,        vl_CRibbonChartView,        14, 1, Ribbon)                 \
    X(Scatter,        "plsc", vl_CScatterPlot,        vl_CScatterView,            5,  0, Scatter)
// clang-format on
