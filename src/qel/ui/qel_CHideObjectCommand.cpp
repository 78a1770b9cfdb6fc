/*
 * Shows or hides a frame as an undoable command, looking the frame up by its stored ID each time
 * Show runs instead of holding a pointer to it.
 */
#include "qel_CHideObjectCommand.h"

#include "qel_CFrameView.h"
#include "qel_MFrameContainer.h"
#include "qel_MFrameOwner.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"

namespace {

int32_t FrameIdOf(const qel_CFrameView& frame)
{
    const auto* placed = dynamic_cast<const qel_MPlacedFrame*>(&frame);
    return placed != nullptr ? placed->GetFrameID() : 0;
}

qel_MCommandOwner* TargetOf(qel_MFrameOwner& owner, const qel_CFrameView& frame)
{
    // A plain qel_CFrameView answers null here, so the command then goes to the frame owner's
    // command owner.
    qel_MCommandOwner* target = frame.GetCommandOwner();
    return target != nullptr ? target : owner.GetCommandOwner();
}

} // namespace

qel_CHideObjectCommand::qel_CHideObjectCommand(qel_MFrameOwner& owner, qel_CFrameView& frame, bool hide)
    : qel_CCommand(TargetOf(owner, frame), kUndoSingleAction, true, true),
      mOwner(owner),
      mFrameId(FrameIdOf(frame)),
      mHide(hide)
{
    qel_CString undo = qel_CStringListItem(129, 22).GetString();
    qel_CString redo = qel_CStringListItem(129, 23).GetString();
    // The name is put into both texts now, so a later renaming does not change them.
    const qel_CString name = owner.GetComponentName(frame, 2);
    ReplaceParamToken(undo, 1, name);
    ReplaceParamToken(redo, 1, name);
    SetUndoRedoTexts(undo, redo);
}

void qel_CHideObjectCommand::Show(bool shown)
{
    // When the owner finds no frame with this ID, nothing happens.
    if (qel_CFrameView* frame = mOwner.FindFrame(mFrameId))
        mOwner.SetFrameShown(*frame, shown);
}
