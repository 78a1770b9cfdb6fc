// qel_CHideObjectHandler: the menu item that hides the selected frame of a page.
#pragma once

#include "qel_CMenuHandler.h"

class qel_MCommandOwner;
class qel_MFrameOwner;

// Enabled while the page has a selected frame; the item reads "&Hide <1>" (string list
// 136 item 1) with the form-1 name of the selected frame's component, or "Object" (list
// 132 item 1) when there is none or it has no name. Obeying it clears the page's active
// frame and hides the first selected frame with an undoable hide command. The page and
// the command owner are not owned (the command owner is kept for the page's handlers and
// not used here). Main thread only.
class qel_CHideObjectHandler : public qel_CMenuItemHandler {
public:
    qel_CHideObjectHandler(int32_t command, qel_MFrameOwner& frameOwner, qel_MCommandOwner* commandOwner)
        : qel_CMenuItemHandler(command, nullptr, 0), mFrameOwner(frameOwner), mCommandOwner(commandOwner)
    {
    }

    bool IsItemEnabled() override;
    // Always sets the text.
    bool GetItemText(bool enabled, qel_CString& text) override;
    // True, also when nothing was selected.
    bool DoCommand(const qel_CMenuEvent& event) override;

    qel_MCommandOwner* GetCommandOwner() const { return mCommandOwner; }

private:
    qel_MFrameOwner& mFrameOwner;
    qel_MCommandOwner* mCommandOwner;
};
