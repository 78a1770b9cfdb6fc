/*
 * Works out once, in DoIt, which basic formulas are missing, and lets undo and redo replay that
 * same list. Each step fetches the analysis from the model again and needs one to be attached.
 */
#include "vl_CShowBasicStatsCmd.h"

#include "qel_CUndoAction.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kCommandTexts = vl_UResourceIDs::kSummaryUndoList;
constexpr int32_t kUndoItem = 10;
constexpr int32_t kRedoItem = 11;

} // namespace

vl_CShowBasicStatsCmd::vl_CShowBasicStatsCmd(qel_MCommandOwner* target, vl_CMTModel& model)
    : qel_CCommand(target, kUndoSingleAction, true, true), mModel(model)
{
    SetUndoRedoNames(kCommandTexts, kUndoItem, kRedoItem);
}

void vl_CShowBasicStatsCmd::DoIt()
{
    vl_CMeasuresAnalysis& analysis = *mModel.GetAnalysis();
    // Emptied first, so that a repeated Do carries over no indexes from an earlier run.
    mIndexes.clear();
    analysis.CollectMissingBasicFormulas(mIndexes);
    analysis.AddBasicFormulas(mIndexes);
}

void vl_CShowBasicStatsCmd::UndoIt() { mModel.GetAnalysis()->RemoveBasicFormulas(mIndexes); }

void vl_CShowBasicStatsCmd::RedoIt() { mModel.GetAnalysis()->AddBasicFormulas(mIndexes); }
