// vl_CRemoveSelAttrCmd: the summary table's Remove Attribute command.
#pragma once

#include "qel_CCommand.h"
#include "vl_CAttributeReference.h"
#include "vl_UResourceIDs.h"

#include <cstdint>

class vl_CMTModel;

// Removes the attribute whose header is selected. Do saves its axis, position, reference
// and the axis's kind; Undo puts it back there with that kind, when the table's node still
// knows it (else nothing); Redo removes the attribute at that place again, when the
// position is still inside the axis (else nothing). Nothing is done when no attribute is
// selected. The model is borrowed and must outlive the command. Undoable and changes its
// target. Texts: list 772 items 8 and 9. Main thread only.
class vl_CRemoveSelAttrCmd : public qel_CCommand {
public:
    static constexpr int16_t kTextsList = vl_UResourceIDs::kSummaryUndoList;
    static constexpr int32_t kUndoItem = 8;
    static constexpr int32_t kRedoItem = 9;

    vl_CRemoveSelAttrCmd(qel_MCommandOwner* target, vl_CMTModel& model);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    int32_t GetAxis() const { return mAxis; }
    int32_t GetPosition() const { return mPosition; }

private:
    vl_CMTModel& mModel;
    int32_t mAxis = -1;
    int32_t mPosition = 0;
    int32_t mKind = -1;
    vl_CAttributeReference mReference;
};
