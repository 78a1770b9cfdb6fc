// vl_CLockBackgroundCommand: the undoable lock of a graph's background picture to its axes
// (the graph menu's "Lock Graph Background to Axes"), or its unlock.
#pragma once

#include "qel_CCommand.h"
#include "vl_CGraphLayout.h"
#include "vl_UResourceIDs.h"

// Toggles the layout's background lock: locking records the axes' bounds then and the
// attributes on them, unlocking forgets the attributes. Undo and redo toggle again and put
// back the lock bounds there were before ("&Undo Lock Graph Background", or "&Undo Unlock
// Graph Background" when it was locked at construction). The layout is not owned and
// outlives the command. Main thread.
class vl_CLockBackgroundCommand : public qel_CCommand {
public:
    static constexpr int16_t kTextList = vl_UResourceIDs::kGraphUndoList;

    vl_CLockBackgroundCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout);

    void DoIt() override;
    void UndoIt() override { Swap(); }
    void RedoIt() override { Swap(); }

private:
    void Swap();

    vl_CGraphLayout& mLayout;
    vl_SBackgroundBounds mBounds;
};
