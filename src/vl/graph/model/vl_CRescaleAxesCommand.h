// vl_CRescaleAxesCommand: the undoable rescale of a graph's axes to its data (the graph
// menu's "Rescale Graph Axes", and choosing the plot kind a graph already shows).
#pragma once

#include "qel_CCommand.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <functional>
#include <vector>

class vl_CGraph;
class vl_CGraphLayout;

// The streamed states of axes 0 and 1 of a main graph and, when there is one, of its
// residual graph, kept for an undo: Swap exchanges each saved state with the axis found
// again through the finder (graphs may be made anew between runs), so a second Swap
// puts back what the first took; an axis that is no longer there is skipped. Every axis
// is read back, or none: a state that fails to read puts back those done. The finder
// answers the main graph (false) or the residual one (true), or null. Main thread.
class vl_CSavedGraphAxes {
public:
    using Finder = std::function<vl_CGraph*(bool residual)>;

    explicit vl_CSavedGraphAxes(Finder finder);
    void Swap();

private:
    struct SSaved {
        bool residual;
        int32_t axisIndex;
        std::vector<uint8_t> state;
    };

    Finder mFinder;
    std::vector<SSaved> mSaved;
};

// Made before the change: saves the streamed state of axes 0 and 1 of the layout's main
// graph and, when there is one, of its residual graph. Do rescales the main graph's axes
// (and so those of its residual graph) to the data, replacing the bounds even of locked
// axes. Undo and redo exchange each saved state with the axis found again through the
// layout, so repeating the exchange redoes; an axis that is no longer there is skipped.
// "&Undo Rescale Axes" / "&Redo Rescale Axes". The layout is not owned and outlives the
// command. Main thread.
class vl_CRescaleAxesCommand : public qel_CCommand {
public:
    static constexpr int16_t kTextList = vl_UResourceIDs::kGraphUndoList;
    static constexpr int32_t kUndoItem = 70;
    static constexpr int32_t kRedoItem = 71;

    vl_CRescaleAxesCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout);

    void DoIt() override;
    void UndoIt() override { mSaved.Swap(); }
    void RedoIt() override { mSaved.Swap(); }

private:
    vl_CGraphLayout& mLayout;
    vl_CSavedGraphAxes mSaved;
};
