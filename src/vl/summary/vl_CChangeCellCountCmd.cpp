/*
 * Holds one number and trades it with the cell's count on every run, so Do, Undo and Redo must
 * alternate; a refused number never reaches the trade.
 */
#include "vl_CChangeCellCountCmd.h"

#include "qel_UAlerts.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kUndoTexts = vl_UResourceIDs::kSummaryUndoList;

} // namespace

vl_CChangeCellCountCmd::vl_CChangeCellCountCmd(qel_MCommandOwner* target, vl_CMeasuresAnalysis& analysis,
                                               const qel_STableCell& cell, double number)
    : qel_CCommand(target, kUndoSingleAction, true, true), mAnalysis(analysis), mCell(cell), mNumber(number)
{
    SetUndoRedoNames(kUndoTexts, 0, 1);
}

void vl_CChangeCellCountCmd::DoIt()
{
    // NaN fails the comparison too: a missing count is no count.
    if (!(mNumber >= 0)) {
        SetUndoable(false);
        SetChangesTarget(false);
        qel_UAlerts::ShowNoteAlertFromList(kAlertList, kNegativeItem);
        return;
    }
    Exchange();
}

void vl_CChangeCellCountCmd::Exchange()
{
    // Read before the write, or the old count is lost. With 5 in the cell and 8 here, Do leaves 8
    // and keeps 5; Undo then leaves 5 and keeps 8.
    const double previous = mAnalysis.GetCellNumber(mCell);
    mAnalysis.SetCellNumber(mCell, mNumber);
    mNumber = previous;
}
