// vl_CCreateStatTestCommand: the undoable switch of a test object's current test.
#pragma once

#include "qel_CStreamedObjectCommand.h"
#include "qel_CString.h"

class vl_CStatModel;

// Switches the model (not owned; it outlives the command) to the test of a menu name,
// keeping the assigned attributes. The model's streamed state is saved when the command is
// made; undo and redo exchange it and refresh the model. "&Undo Test Change" and "&Redo
// Test Change" (string list 842 items 0 and 1). Main thread.
class vl_CCreateStatTestCommand : public qel_CStreamedObjectCommand {
public:
    vl_CCreateStatTestCommand(qel_MCommandOwner* target, vl_CStatModel& model, const qel_CString& menuName);

    void DoIt() override;
    void AfterSwap() override;

private:
    vl_CStatModel& mModel;
    qel_CString mMenuName;
};
