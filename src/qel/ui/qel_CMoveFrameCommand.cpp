/*
 * Undoes and redoes a frame's move or resize with one exchange: Swap puts the saved place, size
 * and collapsed state back and keeps those it replaced. Running it again therefore reverses it,
 * which is why undo and redo share it. The constructor stores the frame's ID, and each swap looks
 * the frame up by it.
 */
#include "qel_CMoveFrameCommand.h"

#include "qel_CFrameView.h"
#include "qel_MFrameContainer.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"

#include <cmath>

namespace {

const qel_MPlacedFrame* Placed(const qel_CFrameView& frame)
{
    return dynamic_cast<const qel_MPlacedFrame*>(&frame);
}

} // namespace

qel_CMoveFrameCommand::qel_CMoveFrameCommand(qel_MCommandOwner* target, qel_MFrameContainer& container,
                                             qel_CFrameView& frame, const qel_CRect& savedFrame,
                                             const qel_CPoint& savedScroll, bool resize,
                                             std::optional<bool> savedCollapsed)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mContainer(container),
      mFrameId(Placed(frame) != nullptr ? Placed(frame)->GetFrameID() : 0),
      mSavedFrame(savedFrame),
      mSavedScroll(savedScroll),
      mSavedCollapsed(savedCollapsed.value_or(Placed(frame) != nullptr && Placed(frame)->IsCollapsed()))
{
    // The redo text directly follows its undo text in the list, so a resize reads items 20 and 21.
    const int32_t item = resize ? 20 : 18;
    qel_CString undo = qel_CStringListItem(129, item).GetString();
    qel_CString redo = qel_CStringListItem(129, item + 1).GetString();
    const qel_CString name = Placed(frame) != nullptr ? Placed(frame)->GetDisplayName() : qel_CString();
    ReplaceParamToken(undo, 1, name);
    ReplaceParamToken(redo, 1, name);
    SetUndoRedoTexts(undo, redo);
}

void qel_CMoveFrameCommand::Swap()
{
    qel_CFrameView* frame = mContainer.FindFrame(mFrameId);
    if (frame == nullptr) {
        return;
    }
    // The saved place is corrected by the scrolling since it was saved: left 100 saved at scroll
    // 20 becomes 100 - (50 - 20) = 70 at scroll 50.
    const qel_CPoint scroll = mContainer.GetScrollPosition();
    const qel_CPoint target(mSavedFrame.left - (scroll.x - mSavedScroll.x),
                            mSavedFrame.top - (scroll.y - mSavedScroll.y));
    const qel_CPoint size(mSavedFrame.GetWidth(), mSavedFrame.GetHeight());
    // Read before the frame is touched, since this is what the next swap restores.
    const qel_CRect current = frame->GetFrameInCanvas();
    // A NaN place counts as different, so that the frame is always put somewhere defined.
    if (!(target.x == current.left) || !(target.y == current.top)) {
        mContainer.MoveFrame(*frame, target);
    }
    if (size.x != current.GetWidth() || size.y != current.GetHeight()) {
        mContainer.ResizeFrame(*frame, size);
    }
    auto* placed = dynamic_cast<qel_MPlacedFrame*>(frame);
    const bool collapsed = placed != nullptr && placed->IsCollapsed();
    if (placed != nullptr) {
        if (!collapsed && mSavedCollapsed) {
            placed->Collapse();
        } else if (collapsed && !mSavedCollapsed) {
            // Expands to the saved size, not the size the frame had while collapsed.
            placed->Expand(size);
        }
    }
    // Reached only when the frame was found; otherwise the saved state stays as it was.
    mSavedFrame = current;
    mSavedScroll = scroll;
    mSavedCollapsed = collapsed;
    mContainer.FrameChanged(*frame);
}
