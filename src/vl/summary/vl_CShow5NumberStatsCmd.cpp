/*
 * Adds missing five-number formulas and remembers their indexes, so that undo leaves alone the
 * ones the table already had. The model must have an analysis attached at each step.
 */
#include "vl_CShow5NumberStatsCmd.h"

#include "qel_CUndoAction.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_UResourceIDs.h"

namespace {
constexpr int16_t kCommandTexts = vl_UResourceIDs::kSummaryUndoList;
constexpr int32_t kUndoItem = 12;
constexpr int32_t kRedoItem = 13;
}  // namespace

vl_CShow5NumberStatsCmd::vl_CShow5NumberStatsCmd(qel_MCommandOwner* target, vl_CMTModel& model)
    : qel_CCommand(target, kUndoSingleAction, true, true), mModel(model)
{
    SetUndoRedoNames(kCommandTexts, kUndoItem, kRedoItem);
}

void vl_CShow5NumberStatsCmd::DoIt()
{
    vl_CMeasuresAnalysis& analysis = *mModel.GetAnalysis();
    mIndexes.clear();
    analysis.CollectMissingFiveNumberFormulas(mIndexes);
    analysis.AddFiveNumberFormulas(mIndexes);
}

void vl_CShow5NumberStatsCmd::UndoIt() { mModel.GetAnalysis()->RemoveFiveNumberFormulas(mIndexes); }

// Reuses the list made by DoIt instead of collecting again, so the next undo matches what was
// added.
void vl_CShow5NumberStatsCmd::RedoIt() { mModel.GetAnalysis()->AddFiveNumberFormulas(mIndexes); }
