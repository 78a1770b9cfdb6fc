// qel_CMoveFrameCommand: the undoable move or resize of a frame on its page.
#pragma once

#include "qel_CCommand.h"
#include "qel_CRect.h"

#include <optional>

class qel_CFrameView;
class qel_MFrameContainer;

// Made after the frame was moved or resized (Do changes nothing), with the frame's canvas
// rectangle, whether it was collapsed and the page's scroll position from before. Undo and
// Redo swap: the frame goes back to the saved rectangle, shifted by any scrolling since,
// and collapses or expands to the saved state, and the rectangle and state it had are
// saved for the next swap. The state is kept as a flag, not read from the size: a frame's
// collapsed size is its collapsed view's, which differs from frame to frame. The frame is found again through the container each time (nothing happens
// when it is gone). The container is not owned and outlives the command.
class qel_CMoveFrameCommand : public qel_CCommand {
public:
    // Texts from string list 129: items 18 and 19 for a move, 20 and 21 for a resize, with
    // <1> the frame's display name.
    // Without savedCollapsed the frame was as collapsed before as it is now (a move).
    qel_CMoveFrameCommand(qel_MCommandOwner* target, qel_MFrameContainer& container, qel_CFrameView& frame,
                          const qel_CRect& savedFrame, const qel_CPoint& savedScroll, bool resize,
                          std::optional<bool> savedCollapsed = std::nullopt);

    void DoIt() override {}
    void UndoIt() override { Swap(); }
    void RedoIt() override { Swap(); }

    const qel_CRect& GetSavedFrame() const { return mSavedFrame; }

private:
    void Swap();

    qel_MFrameContainer& mContainer;
    int32_t mFrameId;
    qel_CRect mSavedFrame;
    qel_CPoint mSavedScroll;
    bool mSavedCollapsed;
};
