// vl_CStackAttributesHandler: the "Stack Attributes" item of a collection box, which makes
// a new collection holding the box's attributes stacked into a group and a value attribute.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class vl_CCollectionFrame;
class vl_CCollectionComponent;

// Enabled when the collection has at least two attributes that are not standard ones.
// Obeying it makes, as one undo step of the frame's command owner: a new collection box on
// the frame's page (collapsed), its vl_CStackAttributesOrigin over the frame's collection,
// the frame's component as its source, and the first stacking with the names the origin
// chooses ("Group" and "Value" for a new collection). Undo removes the new collection with
// its origin; redo brings the same one back. When the collection cannot be made nothing
// is recorded. The frame (not owned) owns the handler through its menu handler and
// outlives it. Main thread.
class vl_CStackAttributesHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kStackAttributes;

    explicit vl_CStackAttributesHandler(vl_CCollectionFrame& frame);

    bool IsItemEnabled() override;
    // MakeStackedCollection; always handled.
    bool DoCommand(const qel_CMenuEvent& event) override;

    // The command's work; answers the new collection, or null when none was made.
    vl_CCollectionComponent* MakeStackedCollection();

private:
    vl_CCollectionFrame& mFrame;
};
