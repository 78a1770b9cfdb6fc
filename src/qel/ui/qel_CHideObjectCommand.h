// qel_CHideObjectCommand: the undoable hiding (or showing) of a frame on its page.
#pragma once

#include "qel_CCommand.h"

class qel_CFrameView;
class qel_MFrameOwner;

// Hides the frame (or shows it, with hide false) when done or redone, and does the
// opposite when undone. The frame is found again through its page by its id each time;
// nothing happens when it is gone. Recorded on the frame's command owner, else the
// page's. The page is not owned and outlives the command.
class qel_CHideObjectCommand : public qel_CCommand {
public:
    // Texts from string list 129: items 22 "&Undo Hide <1>" and 23 "&Redo Hide <1>", <1>
    // the page's form-2 name of the frame's component. The page or the frame must have a
    // command owner.
    qel_CHideObjectCommand(qel_MFrameOwner& owner, qel_CFrameView& frame, bool hide);

    void DoIt() override { Show(!mHide); }
    void UndoIt() override { Show(mHide); }
    void RedoIt() override { DoIt(); }

    int32_t GetFrameID() const { return mFrameId; }
    bool Hides() const { return mHide; }

private:
    void Show(bool shown);

    qel_MFrameOwner& mOwner;
    int32_t mFrameId;
    bool mHide;
};
