// vl_CRevertCollectionHandler: the "Revert Collection..." item of a collection box.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class bdl_CComponent;
class vl_CCollectionFrame;
class vl_MDocumentContent;

// Enabled while the box's document has a file, the box shows a collection whose cases the
// user may edit (vl_CCollectionComponent::CanEditData) and the collection was read from
// or written to that file (bdl_CComponentContainer::HasStreamPosition: a collection added
// since the last save has no saved state). Obeying it asks for confirmation and reverts
// the collection from the file (vl_URevertComponent::ConfirmAndRevert): the file is read
// whole into a fresh content of the kind new documents get, and the collection takes the
// state its counterpart of the same id has there. Nothing else of the document changes.
// The revert cannot be undone; it clears the undo history and marks the document changed.
// The frame (not owned) owns the handler through its menu handler and outlives it. Main
// thread.
class vl_CRevertCollectionHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kRevertCollection;

    explicit vl_CRevertCollectionHandler(vl_CCollectionFrame& frame);

    bool IsItemEnabled() override;
    // Handled whenever enabled, also when the user declines or the revert fails.
    bool DoCommand(const qel_CMenuEvent& event) override;

    // The component a revert restores: the frame's component itself.
    bdl_CComponent* GetRevertTarget(bdl_CComponent* component) const { return component; }

    // Gives the component the state of its counterpart in fresh, a content read from the
    // document's file (a vl_CContainerContent). Throws qel_XFormatError when fresh is of
    // another kind or holds no counterpart; the component is then unchanged.
    static void RestoreFromContent(bdl_CComponent& component, vl_MDocumentContent& fresh);

private:
    vl_CCollectionFrame& mFrame;
};
