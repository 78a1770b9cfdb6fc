// vl_CComponentMenuHandlers: the page's Duplicate item and its Paste item for components
// copied to the clipboard ('DCOb').
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_UCommands.h"

#include <cstdint>

class bdl_CComponentContainer;
class bdl_CFrameContainer;
class qel_MCommandOwner;

// Duplicate (command 2537): enabled while the page has a current frame; its text is
// "D&uplicate <1>" with the current frame's component's display name (form 1), "Object"
// without one. Choosing it duplicates the first selected frame's component (the page's
// current frame is cleared first) and is always taken. The target, container and page
// are not owned and outlive the handler.
class vl_CDuplicateComponentHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommandDuplicate = qel_UCommands::kDuplicateObject;

    vl_CDuplicateComponentHandler(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                  bdl_CFrameContainer* frameOwner);

    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    qel_MCommandOwner* mTarget;
    bdl_CComponentContainer* mContainer;
    bdl_CFrameContainer* mFrameOwner;
};

// Paste (command 14) of a copied component onto the page: enabled only while the page has
// no current frame (a current frame's own handlers paste into it) and the clipboard holds
// 'DCOb' data; only then does it set the item, to "&Paste Collection". Choosing it pastes
// the component collapsed into a new frame of 60 by 56 at the page's first free place.
class vl_CPasteCollectionHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommandPaste = qel_UCommands::kPaste;
    static constexpr double kFrameWidth = 60;
    static constexpr double kFrameHeight = 56;

    vl_CPasteCollectionHandler(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                               bdl_CFrameContainer* frameOwner);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool IsItemEnabled() override;
    bool GetItemText(bool enabled, qel_CString& text) override;
    // Not taken while the page has a current frame.
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    qel_MCommandOwner* mTarget;
    bdl_CComponentContainer* mContainer;
    bdl_CFrameContainer* mFrameOwner;
};
