// vl_CRemoveTestAttrCmd: the undoable removal of the attributes selected in a test object's
// attribute panel.
#pragma once

#include "qel_CStreamedObjectCommand.h"

class vl_CStatModel;

// Removes the selected attributes from the selected role of the model (not owned; it
// outlives the command): all of them, or the role's first attribute when the role is
// selected without any; a role that takes one attribute loses it. Nothing without a
// selected role. The selection is cleared. The model's streamed state is saved when the
// command is made; undo and redo exchange it and refresh the model. "&Undo Remove
// Attribute" and "&Redo Remove Attribute" (string list 842 items 4 and 5). Main thread.
class vl_CRemoveTestAttrCmd : public qel_CStreamedObjectCommand {
public:
    vl_CRemoveTestAttrCmd(qel_MCommandOwner* target, vl_CStatModel& model);

    void DoIt() override;
    void AfterSwap() override;

private:
    vl_CStatModel& mModel;
};
