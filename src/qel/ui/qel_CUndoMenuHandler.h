// qel_CUndoMenuHandler: Undo and Redo of the Edit menu, served from an undo history.
#pragma once

#include "qel_CMenuHandler.h"

class qel_CUndoHistory;

// Fills the Undo (11) and Redo (2536) items from the history's texts ("&Undo Move Graph",
// "Can't &Undo", ...), enables them as the history can undo and redo, and obeys them with
// Undo and Redo. The document's content view installs one over the document's history
// (not owned; it must outlive the handler). Main thread only.
class qel_CUndoMenuHandler : public qel_CMenuHandler {
public:
    explicit qel_CUndoMenuHandler(qel_CUndoHistory& history, qel_MEventHandler* nextHandler = nullptr,
                                  int32_t priority = 0)
        : qel_CMenuHandler(nextHandler, priority), mHistory(history)
    {
    }

    // With update set: both texts, and each item enabled or disabled. Answers false.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    // Undo while the history can undo, Redo while it can redo; otherwise false.
    bool ObeyCommand(const qel_CMenuEvent& event) override;

private:
    qel_CUndoHistory& mHistory;
};
