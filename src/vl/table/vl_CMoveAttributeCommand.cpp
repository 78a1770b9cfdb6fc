/*
 * Moves attributes within their owner as one undoable command, and builds the column-width command
 * behind auto-fit. Requested moves must be added before DoIt, which carries them out in list order
 * and leaves in each one the neighbour that UndoIt needs. Both directions look the references up
 * by name again first. Auto-fit shares no state with the move command and takes the selection from
 * the table's shared layout.
 */
#include "vl_CMoveAttributeCommand.h"

#include "qel_CTable.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CHideShowAttributesCmd.h"
#include "vl_UResourceIDs.h"

#include <vector>

namespace {

// Items counted from 0.
constexpr int16_t kMoveUndoTexts = vl_UResourceIDs::kComponentUndoList;
// Each undo text is followed by its redo text: 35 pairs with 36, and 37 with 38.
constexpr int32_t kUndoMoveOne = 35;
constexpr int32_t kUndoMoveMore = 37;
constexpr int16_t kTableTexts = vl_UResourceIDs::kTableTextsList;
constexpr int32_t kAutoFitOneItem = 10;
constexpr int32_t kAutoFitMoreItem = 11;

} // namespace

struct vl_CMoveAttributeCommand::SImpl {
    struct SMove {
        vl_CAttributeReference moved;
        vl_CAttributeReference target;
        vl_CAttributeReference previousNeighbour;
    };
    vl_CCaseDataNode* owner = nullptr;
    std::vector<SMove> moves;
};

vl_CMoveAttributeCommand::vl_CMoveAttributeCommand(qel_MCommandOwner* target, vl_CCaseDataNode& owner)
    : qel_CCommand(target, kUndoSingleAction, true, true), mImpl(std::make_unique<SImpl>())
{
    mImpl->owner = &owner;
    SetUndoRedoNames(kMoveUndoTexts, kUndoMoveOne, kUndoMoveOne + 1);
}

vl_CMoveAttributeCommand::~vl_CMoveAttributeCommand() = default;

void vl_CMoveAttributeCommand::AddMove(const vl_CAttributeReference& moved, const vl_CAttributeReference& before)
{
    // The third reference starts empty; DoIt hands it to MoveAttribute, and UndoIt moves the
    // attribute back before it.
    mImpl->moves.push_back({moved, before, vl_CAttributeReference()});
}

void vl_CMoveAttributeCommand::DoIt()
{
    vl_CCaseDataNode& owner = *mImpl->owner;
    int32_t changed = 0;
    for (SImpl::SMove& move : mImpl->moves) {
        if (!owner.BindByName(move.moved, false))
            continue;
        // A target that cannot be found (or none) means the end.
        if (!owner.BindByName(move.target, false))
            move.target.Clear();
        if (owner.MoveAttribute(move.moved, move.target, move.previousNeighbour))
            ++changed;
    }
    const int32_t item = changed > 1 ? kUndoMoveMore : kUndoMoveOne;
    SetUndoRedoNames(kMoveUndoTexts, item, item + 1);
    if (changed == 0)
        SetChangesTarget(false);
}

void vl_CMoveAttributeCommand::UndoIt()
{
    vl_CCaseDataNode& owner = *mImpl->owner;
    // Last first, because each neighbour was noted with the earlier moves in place. From A B C D,
    // A before D gives B C A D, then B to the end gives C A D B; putting B before C and then A
    // before B restores A B C D.
    for (auto move = mImpl->moves.rbegin(); move != mImpl->moves.rend(); ++move) {
        if (!owner.BindByName(move->moved, false))
            continue;
        if (!owner.BindByName(move->previousNeighbour, false))
            move->previousNeighbour.Clear();
        owner.MoveAttribute(move->moved, move->previousNeighbour, move->target);
    }
}

void vl_AutoFitColumnWidths(qel_MCommandOwner* target, vl_CCaseTableModel& model)
{
    auto command = std::make_unique<vl_CChangeCellSizesCmd>(target, model.GetColumnHeaderTable(),
                                                            vl_CChangeCellSizesCmd::kColumnWidths);
    const vl_CCaseTableSharedLayout& shared = model.GetSharedLayout();
    const bool selectedOnly = !shared.NoAttributeSelected();
    for (int32_t column = 0; column < model.GetColumnHeaderTable().GetColumnCount(); ++column) {
        if (selectedOnly && !shared.IsAttributeSelected(column))
            continue;
        double width = 0;
        if (model.GetFittedColumnWidth(column, width))
            command->AddSize(column, width);
    }
    // The pointer lets go first, so the command is not destroyed when this function returns.
    command.release()->Do(true);
}

qel_CString vl_GetAutoFitItemText(const vl_CCaseTableModel& model)
{
    // With nothing selected the count is 0 and the plural is used, matching a fit of every column.
    const int32_t item = model.GetSharedLayout().GetSelectedAttributeCount() == 1 ? kAutoFitOneItem : kAutoFitMoreItem;
    return qel_CStringListItem(kTableTexts, item).GetString();
}
