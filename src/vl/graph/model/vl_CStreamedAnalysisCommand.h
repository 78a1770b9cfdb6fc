// vl_CStreamedAnalysisCommand: the undo step of a change made to a plot's analysis engine
// while the mouse moved (a bin bound or the number of bins dragged).
#pragma once

#include "qel_CStreamedObjectCommand.h"

#include <cstdint>
#include <typeindex>

class vl_CAnalysisEngine;
class vl_CGraph;

// Saves the streamed state of the engine of the graph's plot at the index when it is made
// (so it is made before the change and done after it); undo and redo swap that state with
// the engine's. Each swap first finds the engine again and goes ahead only when it is the
// same engine of the same class: after the plot kind changed (the engine was replaced)
// undo and redo do nothing. After a swap the graph binds its attributes again and the
// engine sends 'Aech' (undo) or 'PLch' (redo). The graph is borrowed and outlives the
// command. Throws what reading the engine throws.
class vl_CStreamedAnalysisCommand : public qel_CStreamedObjectCommand {
public:
    vl_CStreamedAnalysisCommand(qel_MCommandOwner* target, vl_CGraph& graph, int32_t plotIndex,
                                vl_CAnalysisEngine& engine, int16_t listId, int32_t undoItem, int32_t redoItem);

    void SwapStateForUndo() override;
    void SwapStateForRedo() override;

private:
    bool SwapIfSameEngine(uint32_t code);

    vl_CGraph& mGraph;
    int32_t mPlotIndex;
    const vl_CAnalysisEngine* mEngine;
    std::type_index mEngineClass;
};
