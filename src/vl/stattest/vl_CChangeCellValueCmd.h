// vl_CChangeCellValueCmd: the undoable change of one typed cell (a count or a proportion)
// of the summary table that a chi-square test shows.
#pragma once

#include "qel_CCommand.h"
#include "qel_STableCell.h"
#include "vl_UResourceIDs.h"

class vl_CStatModel;

// Sets the cell of the current test's table to the value; each run swaps the value with
// the one it replaces, so undo and redo run the same operation. A negative value is
// refused with the note "Use numbers greater than or equal to zero." (string list 773
// item 1) and changes nothing, now and when undone or redone; a missing value is set as it
// is. A test without a table ignores the command. The model is not owned and outlives the
// command. Texts "&Undo Frequency Change" and "&Redo Frequency Change" (list 772 items 0
// and 1). Main thread only.
class vl_CChangeCellValueCmd : public qel_CCommand {
public:
    static constexpr int16_t kAlertList = vl_UResourceIDs::kCellValueAlertsList;
    static constexpr int32_t kNegativeItem = 1;

    vl_CChangeCellValueCmd(qel_MCommandOwner* target, vl_CStatModel& model, const qel_STableCell& cell, double value);

    void DoIt() override;
    void UndoIt() override { DoIt(); }
    void RedoIt() override { DoIt(); }

private:
    vl_CStatModel& mModel;
    qel_STableCell mCell;
    double mValue;
};
