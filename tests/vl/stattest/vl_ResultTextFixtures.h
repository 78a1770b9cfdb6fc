// Fixtures of the result-text tests: a command owner that shows one control text, so that
// nugget edits run as undoable steps.
#pragma once

#include "qel_CCommand.h"
#include "qel_CControlText.h"
#include "qel_CUndoHistory.h"

class vl_CTextOwner : public qel_MCommandOwner, public qel_MControlTextOwner {
public:
    vl_CTextOwner() { text.SetOwner(this); }
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_CControlText* GetControlText() override { return &text; }

    qel_CUndoHistory history;
    qel_CControlText text;
};
