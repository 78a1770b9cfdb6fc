/*
 * Renames a category by swapping the stored name with the one the table shows, so a single routine
 * serves every direction.
 */
#include "vl_CRenameCategoryCommand.h"

#include "qel_CUndoAction.h"
#include "qel_STableCell.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kCommandTexts = vl_UResourceIDs::kSummaryUndoList;
constexpr int32_t kUndoItem = 2;
constexpr int32_t kRedoItem = 3;

} // namespace

vl_CRenameCategoryCommand::vl_CRenameCategoryCommand(qel_MCommandOwner* target, vl_CMeasuresAnalysis& analysis,
                                                     int32_t axis, int32_t category, const qel_CString& name)
    : qel_CCommand(target, kUndoSingleAction, true, true), mAnalysis(analysis), mAxis(axis), mCategory(category),
      mName(name)
{
    SetUndoRedoNames(kCommandTexts, kUndoItem, kRedoItem);
}

void vl_CRenameCategoryCommand::Exchange()
{
    // The header cell on the category line of the index along the axis.
    const qel_STableCell header = mAxis == 1 ? qel_STableCell(1, mCategory) : qel_STableCell(mCategory, 1);
    qel_CString current;
    // The shown name must be read before it is overwritten. With "A" shown and "B" stored, Do
    // leaves "B" shown and "A" stored, and Undo swaps them back.
    mAnalysis.GetHeaderText(mAxis, header, current);
    mAnalysis.SetEntryCategoryName(mAxis, mCategory, mName);
    mName = current;
}
