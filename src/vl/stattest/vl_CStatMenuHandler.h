// vl_CStatMenuHandler, vl_CStatPopupHandler, vl_CCollectMeasuresHandler and
// vl_CInspectModelHandler: the handlers a test object's frame puts in its chain for the
// object menu, the kind pop-up of its title bar, "Collect Results As Measures" and the
// inspect item.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class vl_CStatFrame;

// "Show Test Statistic Distribution" (10984, which only hypothesis tests list) makes a new
// graph component ("Graph <n>", 250 by 250 at the page's next free place) whose source is
// the test object and lets the test object's graph holder turn it into the graph of the
// statistic; "Verbose" (10985, checked while verbose) toggles the result text as an undo step
// (vl_CStatToggleVerboseCmd); "Remove Attribute" (10986, "Remove Attributes" when two or
// more are selected, enabled while the model has something to remove) removes the
// selected attributes (vl_CRemoveTestAttrCmd). The frame is not owned and outlives the
// handler (it owns it). Main thread.
class vl_CStatMenuHandler : public qel_CMenuHandler {
public:
    static constexpr int32_t kShowDistributionCommand = vl_UCommands::kShowDistribution;
    static constexpr int32_t kVerboseCommand = vl_UCommands::kVerbose;
    static constexpr int32_t kRemoveAttributeCommand = vl_UCommands::kRemoveTestAttribute;

    explicit vl_CStatMenuHandler(vl_CStatFrame& frame) : mFrame(frame) {}

    // With update set and a test object: the items' states and the remove item's text.
    // Answers false, so later handlers are asked too.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;

private:
    bool ShowDistribution();

    vl_CStatFrame& mFrame;
};

// The items of the kind pop-up carry 11004 and on: the chosen item's text names the test
// to switch to, as one undo step that keeps the attributes (vl_CCreateStatTestCommand);
// then the object menu is built again. A command without an item in the pop-up is not
// handled. The frame is not owned and outlives the handler.
class vl_CStatPopupHandler : public qel_CMenuHandler {
public:
    explicit vl_CStatPopupHandler(vl_CStatFrame& frame) : mFrame(frame) {}

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;

private:
    vl_CStatFrame& mFrame;
};

// "Collect Results As Measures" (10987): enabled while the current test has operands;
// makes a new measures collection whose source is the test object, as one undo step. The
// frame is not owned and outlives the handler.
class vl_CCollectMeasuresHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCollectMeasuresCommand = vl_UCommands::kCollectMeasures;

    explicit vl_CCollectMeasuresHandler(vl_CStatFrame& frame)
        : qel_CMenuItemHandler(kCollectMeasuresCommand), mFrame(frame)
    {
    }

    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    vl_CStatFrame& mFrame;
};

// The inspect item (7204) of a model object: enabled while the frame shows a linear model,
// reading "&Inspect <1>" with the component's display name ("Linear Model"); choosing it
// opens the component's inspector (its cases) through the inspector windows service, after
// the current event. Tests and estimates leave it disabled (their context menus leave it
// out). The frame is not owned and outlives the handler.
class vl_CInspectModelHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kInspectCommand = vl_UCommands::kInspect;

    explicit vl_CInspectModelHandler(vl_CStatFrame& frame) : qel_CMenuItemHandler(kInspectCommand), mFrame(frame) {}

    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    vl_CStatFrame& mFrame;
};
