// vl_CNewCollectionCommand: the undoable creation of an empty collection box on a page, as
// a table that shows no collection yet makes one for the attribute typed into it.
#pragma once

#include "vl_CNewComponentCommand.h"

// A new-component command for a 'DCol' component named "Collection <n>" (string list 515,
// item 1), its frame 60 by 56 at the first free place of the page (the frame owner, when
// it is an overlap page; the empty rectangle otherwise). Undo removes the collection and
// its frame. The container and the frame owner are not owned.
class vl_CNewCollectionCommand : public vl_CNewComponentCommand {
public:
    static constexpr qel_FourCC kCollectionClassID = qel_FourChar("DCol");
    static constexpr double kFrameWidth = 60;
    static constexpr double kFrameHeight = 56;

    // flags as bdl_CNewComponentCommand's.
    vl_CNewCollectionCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                             bdl_CFrameContainer* frameOwner, uint32_t flags);
};
