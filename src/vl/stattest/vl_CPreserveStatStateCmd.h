// vl_CPreserveStatStateCmd: a test object's whole state, saved for one undo step.
#pragma once

#include "qel_CStreamedObjectCommand.h"

#include <cstdint>

class vl_CStatContent;

// Saves the content's streamed state (sources, test node with its filter, model, graph
// record, local attributes) when made; the change it stands for happens after it was done.
// Undo and redo exchange the saved and the current state and attach the content again, as
// a document read does. With list id 0 it has no texts of its own (it is then part of
// another step). The content is not owned and outlives the command. Main thread.
class vl_CPreserveStatStateCmd : public qel_CStreamedObjectCommand {
public:
    vl_CPreserveStatStateCmd(qel_MCommandOwner* target, vl_CStatContent& content, int16_t listId = 0,
                             int32_t undoItem = 0, int32_t redoItem = 0);

    void AfterSwap() override;

private:
    vl_CStatContent& mContent;
};
