// vl_CNewCaseTableCommand: the undoable creation of a case table on a page, bound at once
// to the source of the component selected there; and the maker that the new-component
// creator asks for case tables.
#pragma once

#include "bdl_CComponent.h"
#include "vl_CNewComponentCommand.h"

#include <memory>

struct vl_SNewComponentRequest;

// A new-component command for a 'TblC' component named "Case Table <n>" (string list
// 515, item 2). When a frame of an engine component is the page's target as the command
// is made, that component's first source is remembered, and the new table takes it as
// its only source as soon as it exists (before its frame is made), with the drop sound.
// Without such a selection the table shows no collection. Undo removes the table and its
// frame. The container and the frame owner are not owned.
class vl_CNewCaseTableCommand : public vl_CNewComponentCommand {
public:
    vl_CNewCaseTableCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                            bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect);

    // The 'TblC' maker: a command for the request's owner, container, frame owner and bounds.
    static std::unique_ptr<bdl_CNewComponentCommand> Make(const vl_SNewComponentRequest& request);

    const bdl_CComponentReference& GetSourceReference() const { return mSource; }

protected:
    void ComponentCreated(bdl_CComponent* component) override;

private:
    bdl_CComponentReference mSource;
};
