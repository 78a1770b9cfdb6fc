// vl_CRescaleAxesCommand: the undoable rescale of a graph's axes to its data (the graph
// menu's "Rescale Graph Axes", and choosing the plot kind a graph already shows).
#pragma once

#include "qel_CCommand.h"

#include <cstdint>
#include <vector>

class vl_CGraphLayout;

// Made before the change: saves the streamed state of axes 0 and 1 of the layout's main
// graph and, when there is one, of its residual graph. Do rescales the main graph's axes
// (and so those of its residual graph) to the data, replacing the bounds even of locked
// axes. Undo and redo exchange each saved state with the axis found again through the
// layout, so repeating the exchange redoes; an axis that is no longer there is skipped.
// "&Undo Rescale Axes" / "&Redo Rescale Axes". The layout is not owned and outlives the
// command. Main thread.
class vl_CRescaleAxesCommand : public qel_CCommand {
public:
    static constexpr int16_t kTextList = 705;
    static constexpr int32_t kUndoItem = 70;
    static constexpr int32_t kRedoItem = 71;

    vl_CRescaleAxesCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout);

    void DoIt() override;
    void UndoIt() override { Swap(); }
    void RedoIt() override { Swap(); }

private:
    struct SSaved {
        bool residual;
        int32_t axisIndex;
        std::vector<uint8_t> state;
    };
    void Swap();

    vl_CGraphLayout& mLayout;
    std::vector<SSaved> mSaved;
};
