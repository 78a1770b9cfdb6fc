/*
 * Exchanges one number in the shared layout of the model's current test with the number the
 * command holds. The layout is looked up again on each run, so no pointer to it is kept between
 * runs.
 */
#include "vl_CChangeCellValueCmd.h"

#include "qel_UAlerts.h"
#include "vl_CChiSquare.h"
#include "vl_CMTSharedLayout.h"
#include "vl_CStatModel.h"
#include "vl_UResourceIDs.h"

#include <cmath>

namespace {

constexpr int16_t kUndoTexts = vl_UResourceIDs::kSummaryUndoList;

} // namespace

vl_CChangeCellValueCmd::vl_CChangeCellValueCmd(qel_MCommandOwner* target, vl_CStatModel& model,
                                               const qel_STableCell& cell, double value)
    : qel_CCommand(target, kUndoSingleAction, true, true), mModel(model), mCell(cell), mValue(value)
{
    SetUndoRedoNames(kUndoTexts, 0, 1);
}

void vl_CChangeCellValueCmd::DoIt()
{
    auto* owner = dynamic_cast<vl_MMTSharedLayoutOwner*>(&mModel.GetTest());
    vl_CMTSharedLayout* layout = owner != nullptr ? owner->GetSharedLayout() : nullptr;
    if (layout == nullptr)
        return;
    // The negated comparison is true for negatives and for NaN, and the second test lets NaN
    // through: -1 is refused, 0 and NaN are set.
    if (!(mValue >= 0) && !std::isnan(mValue)) {
        qel_UAlerts::ShowNoteAlertFromList(kAlertList, kNegativeItem);
        return;
    }
    // Typing 12 over 7 leaves 12 in the cell and 7 in mValue; the next run puts 7 back and holds
    // 12.
    const double previous = layout->GetCellNumber(mCell);
    layout->SetCellNumber(mCell, mValue);
    mValue = previous;
}
