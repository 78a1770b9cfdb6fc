// vl_CDotPlotMenuH: the Graph menu's Stack Dots item while a graph shows a dot plot.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class vl_CGraphFrame;
class vl_CSimpleDotPlot;

// Command 9463, "Stack Dots": enabled, and checked while the dots are stacked, when the
// frame's graph shows a simple dot plot; choosing it does a vl_CStackDotsCommand for the
// graph component (undone as one step). With any other plot the item is disabled and the
// command left to the rest of the chain. The frame is not owned and outlives the handler
// (it owns it). Main thread.
class vl_CDotPlotMenuH : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kStackDotsCommand = vl_UCommands::kStackDots;

    explicit vl_CDotPlotMenuH(vl_CGraphFrame& frame);
    // The base's update, then the check mark; true, as it has no handlers of its own.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    vl_CSimpleDotPlot* FindDotPlot() const;

    vl_CGraphFrame& mFrame;
};
