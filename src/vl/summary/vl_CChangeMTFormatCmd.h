// vl_CChangeMTFormatCmd: the summary table's number-format change.
#pragma once

#include "qel_CCommand.h"

#include <cstdint>
#include <memory>

class qel_CSimplePropertyList;
class vl_CMeasuresAnalysis;

// Gives one formula of a summary table (or, for formula index -2, the whole table) a new
// number format. Construction copies the current format (the table's shared list for -2,
// else the formula's own); Do and Redo apply the new list, Undo the old one, each through
// the analysis, which posts 'TBcc'. The analysis is borrowed and must outlive the command.
// Undoable and changes its target. Texts: list 1408 items 17 and 18. Main thread.
class vl_CChangeMTFormatCmd : public qel_CCommand {
public:
    // The formula index is -2 or names an existing formula.
    vl_CChangeMTFormatCmd(qel_MCommandOwner* target, vl_CMeasuresAnalysis& analysis,
                          const qel_CSimplePropertyList& format, int16_t formula);
    ~vl_CChangeMTFormatCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    void Apply(const qel_CSimplePropertyList& format);

    vl_CMeasuresAnalysis& mAnalysis;
    std::unique_ptr<qel_CSimplePropertyList> mOld;
    std::unique_ptr<qel_CSimplePropertyList> mNew;
    int16_t mFormula;
};
