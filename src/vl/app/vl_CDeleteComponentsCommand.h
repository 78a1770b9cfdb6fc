// vl_CDeleteComponentsCommand: the page's deletion of components (Edit > Clear, Delete of
// a component), which gives back on undo the inspector windows the deletion closed.
#pragma once

#include "bdl_CNewComponentCommand.h"

#include <cstdint>
#include <vector>

class bdl_CComponentContainer;
class bdl_CComponentFrame;
class bdl_CFrameContainer;

// bdl_CDeleteComponentsCommand that keeps the document's inspectors in step: a component
// leaving the document closes its inspector and those of the components derived from it
// (vl_MInspectorWindows), which clears the open flag of their inspector states. The
// command notes, each time it deletes, the ids of the components whose inspector the
// deletion closed; its undo, once every component and frame is back, opens those
// inspectors again from their states (the panel and window place they kept), so the open
// flags and windows are as they were before the deletion. Redo closes them again. A
// component that is not there after the undo (its frame could not be read back) gets no
// inspector. The container and the frame owner are not owned and outlive the command.
// Main thread.
class vl_CDeleteComponentsCommand : public bdl_CDeleteComponentsCommand {
public:
    vl_CDeleteComponentsCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                bdl_CFrameContainer* frameOwner, const std::vector<bdl_CComponentFrame*>& frames);

    void DoIt() override;
    void UndoIt() override;

private:
    // The components of the container with an open inspector, by id.
    std::vector<uint32_t> ComponentsWithInspector() const;
    void ReopenInspectors();

    bdl_CComponentContainer* mContainer;
    std::vector<uint32_t> mClosedInspectors;
};
