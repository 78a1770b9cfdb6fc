/*
 * Turns the background lock over through the layout and keeps one set of bounds, which undo and
 * redo exchange with the layout's. The names are chosen from the lock state before the change.
 */
#include "vl_CLockBackgroundCommand.h"

#include "qel_CUndoAction.h"

namespace {

constexpr int32_t kLockUndoItem = 88;
constexpr int32_t kLockRedoItem = 89;
constexpr int32_t kUnlockUndoItem = 90;
constexpr int32_t kUnlockRedoItem = 91;

} // namespace

vl_CLockBackgroundCommand::vl_CLockBackgroundCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout)
    : qel_CCommand(target, kUndoSingleAction, true, true), mLayout(layout), mBounds(layout.GetBackgroundBounds())
{
    if (mLayout.IsBackgroundLocked())
        SetUndoRedoNames(kTextList, kUnlockUndoItem, kUnlockRedoItem);
    else
        SetUndoRedoNames(kTextList, kLockUndoItem, kLockRedoItem);
}

void vl_CLockBackgroundCommand::DoIt() { mLayout.SetLockBackground(!mLayout.IsBackgroundLocked()); }

void vl_CLockBackgroundCommand::Swap()
{
    mLayout.SetLockBackground(!mLayout.IsBackgroundLocked());
    // Read after the toggle, which records new bounds when it locks; mBounds must go in last or
    // the toggle would overwrite it.
    const vl_SBackgroundBounds now = mLayout.GetBackgroundBounds();
    mLayout.SetBackgroundBounds(mBounds);
    mBounds = now;
}
