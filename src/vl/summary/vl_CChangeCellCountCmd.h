// vl_CChangeCellCountCmd: the undoable change of one typed-in count of a summary table.
#pragma once

#include "qel_CCommand.h"
#include "qel_STableCell.h"
#include "vl_UResourceIDs.h"

#include <cstdint>

class vl_CMeasuresAnalysis;

// Sets the count of a cell of a typed-in table (entry mode) to a number; Do, Undo and Redo
// are one exchange: the cell's current count is read, the stored number set (truncated
// towards zero, as the table stores whole counts) and the count read kept, so each step
// swaps the two. A negative or missing number is refused with the note "Use numbers
// greater than or equal to zero." (list 773 item 1): nothing changes and no undo step is
// recorded. The analysis is borrowed and must outlive the command. Texts "&Undo Frequency
// Change" and "&Redo Frequency Change" (list 772 items 0 and 1). Main thread only.
class vl_CChangeCellCountCmd : public qel_CCommand {
public:
    static constexpr int16_t kAlertList = vl_UResourceIDs::kCellValueAlertsList;
    static constexpr int32_t kNegativeItem = 1;

    vl_CChangeCellCountCmd(qel_MCommandOwner* target, vl_CMeasuresAnalysis& analysis, const qel_STableCell& cell,
                           double number);

    void DoIt() override;
    void UndoIt() override { Exchange(); }
    void RedoIt() override { Exchange(); }

private:
    void Exchange();

    vl_CMeasuresAnalysis& mAnalysis;
    qel_STableCell mCell;
    double mNumber;
};
