// vl_CGraphHandler: the graph frame's handler of the Graph menu's own items (removing the
// attributes placed on the axes and in the legend, rescaling, showing and cutting axis
// links), with the commands behind them.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CCommand.h"
#include "qel_CMenuHandler.h"
#include "qel_CString.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <vector>

class qel_CMenuBar;
class vl_CGraph;
class vl_CGraphComponent;
class vl_CPlotView;
class vl_CGraphFrame;

// Takes the attribute at a position of a placement (0 horizontal, 1 vertical, 2 legend)
// off the component's main graph as one undo step, "&Undo Remove Attribute": the axis
// links and the graph's state are recorded first. Not kept itself (its steps are); a
// component gone by the time it is done, or a position the placement does not have, is
// left alone.
class vl_CRemoveGraphAttributeCmd : public qel_CCommand {
public:
    static constexpr int16_t kTextList = vl_UResourceIDs::kGraphUndoList;
    static constexpr int32_t kUndoItem = 52;
    static constexpr int32_t kRedoItem = 53;

    vl_CRemoveGraphAttributeCmd(vl_CGraphComponent& component, int32_t placement, int32_t position);
    void DoIt() override;

private:
    bdl_CComponentReference mComponent;
    int32_t mPlacement;
    int32_t mPosition;
};

// Shows the graph's axis link icons, or hides them when they are shown; undo and redo
// flip them back. The graph is not owned and outlives the command.
class vl_CShowAxisLinksCommand : public qel_CCommand {
public:
    vl_CShowAxisLinksCommand(qel_MCommandOwner* target, vl_CGraph& graph);
    void DoIt() override;
    void UndoIt() override { DoIt(); }
    void RedoIt() override { DoIt(); }

private:
    vl_CGraph& mGraph;
};

// In the frame's handler chain. While the menus are updated: one "Remove X Attribute: <1>"
// item per attribute of the horizontal axis (commands 9498 on, at most nine; a single
// disabled "Remove X Attribute" without one), the same for the vertical axis (9508 on),
// "Remove Legend Attribute: <1>" (9456) or its disabled form, "Rescale Graph Axes" (9457)
// enabled while an axis has a numeric scale, "Show Axis Links" or "Hide Axis Links"
// (9470; the singular forms with one numeric axis), and "Unlink X Axis" / "Unlink Y Axis"
// (9471) enabled while a linked axis has its link selected, "Format Numbers" (9474) while
// the selection takes a number format, and "Lock Graph Background to Axes" or "Unlock Graph
// Background from Axes" (9475) while there is a background. Obeys those commands as
// undoable steps of the graph component. Names in item texts are the attributes' own,
// shown as plain text. The handlers of the main graph's plot views (a scatter plot's,
// a function plot's, a histogram's...) update their items after these and are offered
// each command first. The frame is not owned and outlives the handler (it owns it).
class vl_CGraphHandler : public qel_CMenuHandler {
public:
    static constexpr int32_t kRemoveXCommand = vl_UCommands::kRemoveX;
    static constexpr int32_t kRemoveYCommand = vl_UCommands::kRemoveY;
    static constexpr int32_t kRemoveLegendCommand = vl_UCommands::kRemoveLegend;
    static constexpr int32_t kRescaleCommand = vl_UCommands::kRescale;
    static constexpr int32_t kShowLinksCommand = vl_UCommands::kShowLinks;
    static constexpr int32_t kUnlinkCommand = vl_UCommands::kUnlink;
    static constexpr int32_t kLockBackgroundCommand = vl_UCommands::kLockBackground;
    static constexpr int32_t kFormatNumbersCommand = vl_UCommands::kFormatNumbers;
    static constexpr int32_t kMaxRemoveItems = 9;

    explicit vl_CGraphHandler(vl_CGraphFrame& frame);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;

    // Makes the run of removal items that starts at the item of firstCommand show one item
    // per name (at most nine), each the named text (list 711) with <1> the name, commands
    // firstCommand, firstCommand + 1, ...; without names one disabled item with the empty
    // text. Items of the run beyond those are removed. Nothing when the bar has no item of
    // firstCommand.
    static void BuildRemoveAttributeItems(qel_CMenuBar& menuBar, const std::vector<qel_CString>& names,
                                          int32_t namedTextItem, int32_t firstCommand, int32_t emptyTextItem);

    // Format Numbers applies: the graph's last plot shows expressions and no selected
    // expression refuses a format.
    static bool CanFormatNumbers(const vl_CGraph& graph);

private:
    // Runs the number format dialog over the frame's window with the format of the selected
    // expression, or of the last plot's expressions as a whole when none is selected, and
    // changes it as one undo step ("&Undo Format Change"). Cancel or a format that shows
    // numbers as before records nothing.
    void FormatNumbers(vl_CGraphComponent& component, vl_CGraph& graph);
    // The main graph's plot views, in the wrapper's order.
    std::vector<vl_CPlotView*> GetPlotViews() const;

    vl_CGraphFrame& mFrame;
};
