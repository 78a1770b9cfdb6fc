// vl_CCollectionMenuHandler: the collection box's menu handler, which groups the handlers
// of the box's collection and keeps the Import submenu's state.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class vl_CCollectionFrame;

// Owns, as sub-handlers, the collection's Import From File handler
// (vl_CImportCollectionFileHandler), its Export Collection handler
// (vl_CExportCollectionHandler), its Revert Collection handler
// (vl_CRevertCollectionHandler), its Paste As Case Icon handler
// (vl_CPasteCaseIconHandler, over the collection, its appearances and the component as
// undo target), its Stack Attributes handler (vl_CStackAttributesHandler) and its Import
// From URL handler (vl_CImportInternetFileHandler), and the items that the layers above add
// to every box (SetItemsInstaller: the derived collections'). While the
// box is the active target the Import submenu (command 7146) is enabled exactly when the
// collection's values are not locked (lock flags without 0x02); the update is reported as not handled, so the other handlers are still asked. It obeys
// no command itself. The frame (not owned) owns the handler and outlives it. Main thread.
class vl_CCollectionMenuHandler : public qel_CMenuHandler {
public:
    static constexpr int32_t kImportSubmenu = vl_UCommands::kImportSubmenu;

    explicit vl_CCollectionMenuHandler(vl_CCollectionFrame& frame);

    // Adds the handlers of the items a layer above gives every collection box, as
    // sub-handlers of the box's menu handler. Set once at start-up; null: none.
    using ItemsInstaller = void (*)(vl_CCollectionFrame& frame, vl_CCollectionMenuHandler& handler);
    static void SetItemsInstaller(ItemsInstaller installer);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;

private:
    vl_CCollectionFrame& mFrame;
};
