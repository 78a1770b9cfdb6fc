// vl_CShowBasicStatsCmd: the summary table's Add Basic Statistics command.
#pragma once

#include "qel_CCommand.h"

#include <cstdint>
#include <vector>

class vl_CMTModel;

// Adds the basic formulas (count(), mean(), stdDev(), stdError(), count(missing())) that
// the table lacks. Do collects the missing ones and adds them ('FLfi'); Undo removes
// exactly those, last first, in one change batch ('FLfr'); Redo adds them again. The model
// is borrowed and must outlive the command (the table's component keeps it). Undoable and
// changes its target. Texts: list 772 items 10 and 11. Main thread.
class vl_CShowBasicStatsCmd : public qel_CCommand {
public:
    vl_CShowBasicStatsCmd(qel_MCommandOwner* target, vl_CMTModel& model);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    // The indexes Do added.
    const std::vector<int32_t>& GetAddedIndexes() const { return mIndexes; }

private:
    vl_CMTModel& mModel;
    std::vector<int32_t> mIndexes;
};
