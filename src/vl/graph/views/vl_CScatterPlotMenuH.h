// vl_CScatterPlotMenuH: the graph menu commands of a graph's scatter plot, function plot
// and histogram (fitted lines, squares, the intercept lock, the residual plot, movable
// lines, plotted values and functions, the histogram's scale), and the commands they do.
#pragma once

#include "qel_CCommand.h"
#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class qel_CView;
class vl_CGraphLayout;
class vl_CPlot;

// The graph menu commands these handlers answer.
enum : int32_t {
    kGraphLeastSquares = vl_UCommands::kLeastSquares,
    kGraphShowSquares = vl_UCommands::kShowSquares,
    kGraphPlotValue = vl_UCommands::kPlotValue,
    kGraphAddMovableLine = vl_UCommands::kAddMovableLine,
    kGraphMedianMedian = vl_UCommands::kMedianMedian,
    kGraphRescaleAxes = vl_UCommands::kRescale,
    kGraphLockIntercept = vl_UCommands::kLockIntercept,
    kGraphPlotFunction = vl_UCommands::kPlotFunction,
    kGraphMakeResidualPlot = vl_UCommands::kMakeResidualPlot,
    kGraphScaleFrequency = vl_UCommands::kScaleFrequency,
    kGraphScaleRelativeFrequency = vl_UCommands::kScaleRelativeFrequency,
    kGraphScaleDensity = vl_UCommands::kScaleDensity,
    kGraphScaleMenu = vl_UCommands::kScaleMenu,
    kGraphScaleRelativePercentage = vl_UCommands::kScaleRelativePercentage,
    kGraphRemoveMovableLine = vl_UCommands::kRemoveMovableLine,
};

// Installed on a scatter plot's view, which gives the undo target and the window; view
// and layout are borrowed and outlive the handler. Works on the first plot of the
// layout's graph while it is a scatter plot (otherwise it enables and obeys nothing).
// The fitted-line items read in the plural when the plot has two lines or more; "Lock
// Intercept At Zero" needs a movable, least-squares or median-median line; "Make Residual
// Plot" is marked while a residual plot exists and then removes it, and while the plot
// has several lines and none is selected it is off and reads "Make Residual Plot (Select
// a Line First)". The menu update
// answers false so that later handlers update their items too. Main thread.
class vl_CScatterPlotMenuH : public qel_CMenuHandler {
public:
    vl_CScatterPlotMenuH(qel_CView& view, vl_CGraphLayout& layout);

    bool IsCommandEnabled(int32_t command) const;
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    // The command's work; false when it is not this handler's or not enabled.
    bool DoCommand(int32_t command);

private:
    qel_CView& mView;
    vl_CGraphLayout& mLayout;
};

// The same for a function plot: Plot Value, Plot Function and the movable lines; "Rescale
// Graph Axes" is disabled (the function plot keeps its scales).
class vl_CFunctionPlotMenuH : public qel_CMenuHandler {
public:
    vl_CFunctionPlotMenuH(qel_CView& view, vl_CGraphLayout& layout);

    bool IsCommandEnabled(int32_t command) const;
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    bool DoCommand(int32_t command);

private:
    qel_CView& mView;
    vl_CGraphLayout& mLayout;
};

// The histogram's scale submenu: each scale enabled and the current one marked. Choosing
// the current scale is not handled and leaves no step.
class vl_CHistogramMenuH : public qel_CMenuHandler {
public:
    vl_CHistogramMenuH(qel_CView& view, vl_CGraphLayout& layout);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    bool DoCommand(int32_t command);
    // The histogram scale of a scale command; -1 for any other command.
    static int32_t ScaleOfCommand(int32_t command);

private:
    qel_CView& mView;
    vl_CGraphLayout& mLayout;
};

// Shows or hides the least-squares lines (9448), the squares (9449) or the median-median
// lines (9453), or toggles the intercept lock (9460), of the scatter plot that is the
// first plot of the layout's graph. Not kept itself: it records the graph's state as one
// undo step named for the change, then makes it. Nothing, and no step, without a scatter
// plot. The layout is borrowed.
class vl_CScatterMenuCommand : public qel_CIDCommand {
public:
    vl_CScatterMenuCommand(qel_MCommandOwner* target, int32_t command, vl_CGraphLayout& layout);
    void DoIt() override;

private:
    vl_CGraphLayout& mLayout;
};

// Makes the residual plot of the line (kind, id, index) of the layout's scatter plot, or
// removes the residual plot; one undo step as vl_CScatterMenuCommand.
class vl_CMakeResidualPlotCommand : public qel_CIDCommand {
public:
    vl_CMakeResidualPlotCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout, int32_t kind, int32_t id,
                                int32_t index, bool remove);
    void DoIt() override;

private:
    vl_CGraphLayout& mLayout;
    int32_t mKind;
    int32_t mID;
    int32_t mIndex;
    bool mRemove;
};

// Adds a movable line placed over the axes (mode kAdd) or removes the only line or the one
// whose expression is selected (kRemove), on the first plot of the layout's graph when it
// carries movable lines on two numeric axes; one undo step as vl_CScatterMenuCommand.
// Nothing, and no step, otherwise.
class vl_CMovableLineCommand : public qel_CCommand {
public:
    enum EMode : int32_t { kAdd = 0, kRemove = 1 };

    vl_CMovableLineCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout, EMode mode);
    void DoIt() override;

    // The plot carries movable lines and one of them can be removed: it has exactly one,
    // or the selected expression is a movable line's.
    static bool CanRemoveLine(vl_CPlot* plot);

private:
    vl_CGraphLayout& mLayout;
    EMode mMode;
};

// Exchanges the scale of the layout's histogram with the stored one: done, undone and
// redone the same way. Nothing happens when the graph's first plot is no histogram.
class vl_CSetHistScaleCommand : public qel_CCommand {
public:
    vl_CSetHistScaleCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout, int32_t scale);
    void DoIt() override;
    void UndoIt() override { DoIt(); }
    void RedoIt() override { DoIt(); }

private:
    vl_CGraphLayout& mLayout;
    int32_t mScale;
};
