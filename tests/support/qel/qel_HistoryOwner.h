// A command owner for the tests of commands: it owns nothing but its undo history.
#pragma once

#include "qel_CCommand.h"
#include "qel_CUndoHistory.h"

// The owner commands are made for in tests that check a command's effect on its model and
// what its undo and redo give back.
class CHistoryOwner : public qel_MCommandOwner {
public:
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_CUndoHistory history;
};
