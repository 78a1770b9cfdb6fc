// vl_CDragAxisCommand: the undo step of a change a user makes to one axis of a graph by
// hand (a drag of its scale or of a category, a zoom, a sort of its categories).
#pragma once

#include "qel_CCommand.h"
#include "qel_MNotifier.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <vector>

class vl_CAxis;
class vl_MAxisOwner;

// Made before the change: it saves the streamed state of the owner's axis at the index
// and, for an axis with a nominal engine, the engine's category order. The change is made
// by the caller before Do (DoIt changes nothing). Undo and redo find the axis again
// through the owner (the graph may have replaced the axis object since), exchange both
// saved states with the current ones and let the axis broadcast 'AXch'. The owner is not
// owned: when it is a notifier the command hears its -102 and forgets it, after which undo
// and redo do nothing; nothing happens either when the owner no longer has the axis.
// An axis or order that cannot be read back is put back as it was and the error passes
// on. Main thread.
class vl_CDragAxisCommand : public qel_CCommand, public qel_MReceiver {
public:
    // The undo texts of a drag of an axis, string list 705.
    static constexpr int16_t kTextList = vl_UResourceIDs::kGraphUndoList;
    static constexpr int32_t kDragUndoItem = 0;
    static constexpr int32_t kDragRedoItem = 1;

    // With the framework's default texts.
    vl_CDragAxisCommand(qel_MCommandOwner* target, vl_MAxisOwner* owner, int32_t axisIndex);
    // With the texts of items of string list 705.
    vl_CDragAxisCommand(qel_MCommandOwner* target, vl_MAxisOwner* owner, int32_t axisIndex, int32_t undoItem,
                        int32_t redoItem);
    ~vl_CDragAxisCommand() override;

    void DoIt() override {}
    void UndoIt() override { Swap(); }
    void RedoIt() override { Swap(); }
    void ReceiveNotification(qel_CNotification& notification) override;

    vl_MAxisOwner* GetOwner() const { return mOwner; }
    int32_t GetAxisIndex() const { return mAxisIndex; }
    // The axis as the owner has it now; null when the owner is gone or has none there.
    vl_CAxis* FindAxis() const;

private:
    void Swap();

    vl_MAxisOwner* mOwner;
    int32_t mAxisIndex;
    std::vector<uint8_t> mAxisState;
    std::vector<uint8_t> mOrderState;
    bool mHasOrder = false;
};
