// vl_CRenameCategoryCommand: renaming a category of a typed-in summary table.
#pragma once

#include "qel_CCommand.h"
#include "qel_CString.h"

#include <cstdint>

class vl_CMeasuresAnalysis;

// Gives a category of a typed-in table (entry mode) a new name. Do, Undo and Redo are one
// exchange: the category's current name is read, the stored name given, and the read name
// kept, so each step swaps the two. The caller refuses a name the axis already has
// (vl_CMeasuresAnalysis::HasEntryCategoryName). The analysis is borrowed and must outlive
// the command. Undoable and changes its target. Texts: list 772 items 2 and 3. Main thread.
class vl_CRenameCategoryCommand : public qel_CCommand {
public:
    vl_CRenameCategoryCommand(qel_MCommandOwner* target, vl_CMeasuresAnalysis& analysis, int32_t axis,
                              int32_t category, const qel_CString& name);

    void DoIt() override { Exchange(); }
    void UndoIt() override { Exchange(); }
    void RedoIt() override { Exchange(); }

private:
    void Exchange();

    vl_CMeasuresAnalysis& mAnalysis;
    int32_t mAxis;
    int32_t mCategory;
    qel_CString mName;
};
