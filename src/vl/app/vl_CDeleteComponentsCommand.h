// vl_CDeleteComponentsCommand: the page's deletion of components (Edit > Delete, Delete of
// a component), which gives back on undo the inspector windows the deletion closed; and
// vl_CClosedInspectors, the note of those windows that it and the new-component command
// keep.
#pragma once

#include "bdl_CNewComponentCommand.h"

#include <cstdint>
#include <functional>
#include <vector>

class bdl_CComponentContainer;
class bdl_CComponentFrame;
class bdl_CFrameContainer;

// The inspectors a change of a document's components closed, noted by the ids of their
// components, to be opened again when the change is taken back. A component leaving the
// document closes its inspector and those of the components derived from it
// (vl_MInspectorWindows), which clears the open flag of their inspector states; opening
// them again from those states gives back the panel and window place they kept and sets
// the flag again. Main thread.
class vl_CClosedInspectors {
public:
    // Runs the change and notes, in place of what was noted before, the components of the
    // container whose inspector was open before it and is not after it. The container
    // must not be null.
    void NoteWhile(const bdl_CComponentContainer& container, const std::function<void()>& change);
    // Opens the inspector of each noted component the container holds that has none open
    // now; a component that is not there is passed over. The note stays.
    void Reopen(const bdl_CComponentContainer& container) const;

private:
    std::vector<uint32_t> mIDs;
};

// bdl_CDeleteComponentsCommand that keeps the document's inspectors in step: each time it
// deletes, it notes the inspectors the deletion closed; its undo, once every component and
// frame is back, opens them again, so the open flags and windows are as they were before
// the deletion (also when a frame could not be read back: the others' inspectors open
// before the error passes on). Redo closes them again. The container and the frame owner
// are not owned and outlive the command. Main thread.
class vl_CDeleteComponentsCommand : public bdl_CDeleteComponentsCommand {
public:
    vl_CDeleteComponentsCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                bdl_CFrameContainer* frameOwner, const std::vector<bdl_CComponentFrame*>& frames);

    void DoIt() override;
    void UndoIt() override;

private:
    bdl_CComponentContainer* mContainer;
    vl_CClosedInspectors mClosed;
};
