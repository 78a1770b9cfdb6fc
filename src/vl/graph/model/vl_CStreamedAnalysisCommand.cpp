/*
 * Swaps an engine's streamed state for undo and redo, provided the plot still holds the engine the
 * command was made with. Both directions take the same path and differ in the code the engine
 * sends afterwards.
 */
#include "vl_CStreamedAnalysisCommand.h"

#include "vl_CAnalysisEngine.h"
#include "vl_CGraph.h"
#include "vl_CPlot.h"
#include "vl_UAnalysis.h"

#include <typeinfo>

vl_CStreamedAnalysisCommand::vl_CStreamedAnalysisCommand(qel_MCommandOwner* target, vl_CGraph& graph,
                                                         int32_t plotIndex, vl_CAnalysisEngine& engine,
                                                         int16_t listId, int32_t undoItem, int32_t redoItem)
    : qel_CStreamedObjectCommand(engine, target, listId, undoItem, redoItem, kUndoSingleAction, true, true),
      mGraph(graph),
      mPlotIndex(plotIndex),
      mEngine(&engine),
      mEngineClass(typeid(engine))
{
}

// The class is compared as well as the address, since a new engine may be made at the freed
// address of the old one.
bool vl_CStreamedAnalysisCommand::SwapIfSameEngine(uint32_t code)
{
    vl_CPlot* plot = mGraph.GetPlotAt(mPlotIndex);
    vl_CAnalysisEngine* engine = plot != nullptr ? plot->GetAnalysisEngine() : nullptr;
    // The base swaps the object it was made with: only while that object is the plot's.
    if (engine == nullptr || engine != mEngine || std::type_index(typeid(*engine)) != mEngineClass)
        return false;
    Swap();
    // Binding comes before the notice, so that listeners find the attributes bound.
    mGraph.RebindAll();
    engine->Notify(code);
    return true;
}

void vl_CStreamedAnalysisCommand::SwapStateForUndo() { SwapIfSameEngine(kNotifyEngineChanged); }

void vl_CStreamedAnalysisCommand::SwapStateForRedo() { SwapIfSameEngine(kNotifyPlotChanged); }
