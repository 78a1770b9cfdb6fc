// vl_CStatToggleVerboseCmd: the undoable switch between the verbose and the terse result
// text of a test object.
#pragma once

#include "qel_CCommand.h"

class vl_CStatModel;

// Toggles the model's verbose choice (the model is not owned and outlives the command);
// undo and redo toggle again. Its texts are chosen when it is made: "&Undo Disable
// Verbose" while verbose, "&Undo Enable Verbose" while terse (string list 842 items 6 to
// 9). Main thread.
class vl_CStatToggleVerboseCmd : public qel_CCommand {
public:
    vl_CStatToggleVerboseCmd(qel_MCommandOwner* target, vl_CStatModel& model);

    void DoIt() override;
    void UndoIt() override { DoIt(); }
    void RedoIt() override { DoIt(); }

private:
    vl_CStatModel& mModel;
};
