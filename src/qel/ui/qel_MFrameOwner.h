// qel_MFrameOwner: what the hide-object handler and command need of a page that holds
// frames and selects them.
#pragma once

#include "qel_CString.h"

#include <cstdint>

class qel_CFrameView;
class qel_MCommandOwner;

// The page's frames, their selection and their shown state. Frames are named on the page
// by the ids of qel_MPlacedFrame, so that commands find them again after they were
// rebuilt. Main thread only.
class qel_MFrameOwner {
public:
    virtual ~qel_MFrameOwner() = default;
    // The first selected frame; none when nothing is selected.
    virtual qel_CFrameView* GetFirstSelectedFrame() = 0;
    // The frame is one of this page's.
    virtual bool ContainsFrame(const qel_CFrameView& frame) const = 0;
    // Makes no frame the active one.
    virtual void ClearActiveFrame() = 0;
    // The frame with the id, or none when it is gone.
    virtual qel_CFrameView* FindFrame(int32_t frameId) = 0;
    // Shows or hides the frame on the page.
    virtual void SetFrameShown(qel_CFrameView& frame, bool shown) = 0;
    // The name of the frame's component kind: form 1 as menu items name it, form 2 as
    // undo texts do; empty when the kind has none.
    virtual qel_CString GetComponentName(const qel_CFrameView& frame, int32_t form) const = 0;
    // Where the page's commands are recorded.
    virtual qel_MCommandOwner* GetCommandOwner() = 0;
};
