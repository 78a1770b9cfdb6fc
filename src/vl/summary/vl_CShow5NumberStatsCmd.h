// vl_CShow5NumberStatsCmd: the summary table's Add Five-Number Summary command.
#pragma once

#include "qel_CCommand.h"

#include <cstdint>
#include <vector>

class vl_CMTModel;

// Adds the five-number formulas (min(), Q1(), median(), Q3(), max()) that the table
// lacks. Do collects the missing ones and adds them ('FLfi'); Undo removes exactly those,
// last first, in one change batch ('FLfr'); Redo adds them again. The model is borrowed
// and must outlive the command. Undoable and changes its target. Texts: list 772 items 12
// and 13. Main thread.
class vl_CShow5NumberStatsCmd : public qel_CCommand {
public:
    vl_CShow5NumberStatsCmd(qel_MCommandOwner* target, vl_CMTModel& model);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    const std::vector<int32_t>& GetAddedIndexes() const { return mIndexes; }

private:
    vl_CMTModel& mModel;
    std::vector<int32_t> mIndexes;
};
