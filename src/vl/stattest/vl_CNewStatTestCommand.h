// vl_CNewStatTestCommand, vl_CNewStatEstimateCommand, vl_CNewStatModelCommand: the undoable
// creation of a hypothesis test, an interval estimate or a linear model object on a page.
#pragma once

#include "vl_CNewComponentCommand.h"

#include <memory>

struct vl_SNewComponentRequest;

// A new-component command for a test object named "Statistical Test <n>" (string list
// 515 item 5), made directly in the kind it stands for (kind 1 'stts'; 'stes' with kind 0
// or 2), with its content and empty test. Undo removes the object and its frame. The
// container and the frame owner are not owned. Main thread.
class vl_CNewStatObjectCommand : public vl_CNewComponentCommand {
public:
    vl_CNewStatObjectCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                             bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect, int32_t kind);

protected:
    std::unique_ptr<bdl_CComponent> CreateComponent(qel_FourCC classId, const bdl_CStorageSpec& storageSpec) override;

private:
    int32_t mKind;
};

class vl_CNewStatTestCommand : public vl_CNewStatObjectCommand {
public:
    vl_CNewStatTestCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                           bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect);
    // The maker of 'stts' for the new-component creator.
    static std::unique_ptr<bdl_CNewComponentCommand> Make(const vl_SNewComponentRequest& request);
};

class vl_CNewStatEstimateCommand : public vl_CNewStatObjectCommand {
public:
    vl_CNewStatEstimateCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                               bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect);
    // The maker of 'stes'.
    static std::unique_ptr<bdl_CNewComponentCommand> Make(const vl_SNewComponentRequest& request);
};

class vl_CNewStatModelCommand : public vl_CNewStatObjectCommand {
public:
    vl_CNewStatModelCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                            bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect);
    // The maker of 'stmd'.
    static std::unique_ptr<bdl_CNewComponentCommand> Make(const vl_SNewComponentRequest& request);
};
