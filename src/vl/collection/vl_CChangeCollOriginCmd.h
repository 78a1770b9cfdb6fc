// vl_CChangeCollOriginCmd: the undoable replacement of a collection's origin.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CCommand.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CCollectionContent;
class vl_CCollectionOrigin;

// Gives the collection of the target component the new origin (taken over at construction)
// and shows the given inspector panel (0: the panel stays); undo puts back the origin it
// replaced, the collection's name (which a new origin may change) and the panel shown
// before, redo installs the same new origin again. The cases are left as they are. A new
// origin with an inspector panel of its own takes that panel's saved data away with it on
// undo and brings it back on redo, so that undone the inspector's state is as it was
// before. Undo and redo texts "&Undo Origin Change" and "&Redo Origin Change"
// (string list 581 items 2 and 3).
//
// The target is kept by reference: while it is not in the document, Do, Undo and Redo
// change nothing. The owner is not owned. Main thread.
class vl_CChangeCollOriginCmd : public qel_CCommand {
public:
    vl_CChangeCollOriginCmd(qel_MCommandOwner* owner, const bdl_CComponentReference& target,
                            std::unique_ptr<vl_CCollectionOrigin> origin, qel_FourCC panel);
    ~vl_CChangeCollOriginCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    vl_CCollectionContent* GetTargetContent() const;
    // Installs the held origin and holds the one it replaces.
    void SwapOrigins(vl_CCollectionContent& content);
    // Exchanges the inspector's saved data of the new origin's own panel with the held.
    void SwapPanelData(vl_CCollectionContent& content);

    bdl_CComponentReference mTarget;
    // The new origin while not installed, the replaced one while it is.
    std::unique_ptr<vl_CCollectionOrigin> mHeldOrigin;
    qel_FourCC mPanel;
    qel_FourCC mOldPanel = 0;
    qel_CString mOldName;
    int32_t mOldPanelIndex = 0;
    // The panel that comes with the new origin (0: none, or the replaced origin's too), and
    // its saved data while it is not in the inspector's state.
    qel_FourCC mOwnPanel = 0;
    std::vector<uint8_t> mHeldPanelData;
    bool mDone = false;
};
