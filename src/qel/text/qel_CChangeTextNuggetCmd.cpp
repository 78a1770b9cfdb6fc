/*
 * Undoes and redoes a nugget edit by position instead of by pointer. The constructor records the
 * nugget's index in the target's control text, and both directions share one routine that finds
 * the nugget now at that index and restores a snapshot into it.
 */
#include "qel_CChangeTextNuggetCmd.h"

#include "qel_CControlText.h"
#include "qel_CUndoAction.h"
#include "qel_UResourceIDs.h"

namespace {
constexpr int16_t kUndoTextsList = qel_UResourceIDs::kUndoRedoList;

qel_CControlText* ControlTextOf(qel_MCommandOwner* target)
{
    auto* owner = dynamic_cast<qel_MControlTextOwner*>(target);
    return owner != nullptr ? owner->GetControlText() : nullptr;
}
} // namespace

qel_CChangeTextNuggetCmd::qel_CChangeTextNuggetCmd(qel_MCommandOwner* target, qel_CTextNugget* nugget,
                                                   std::unique_ptr<qel_CNuggetState> before,
                                                   std::unique_ptr<qel_CNuggetState> after)
    : qel_CCommand(target, kUndoSingleAction, true, true), mBefore(std::move(before)), mAfter(std::move(after))
{
    // This snapshot shows the nugget as it is now, so the command must be made after the edit has
    // been applied.
    if (!mAfter && nugget != nullptr)
        mAfter = nugget->CreateState();
    SetUndoRedoNames(kUndoTextsList, 30, 31);
    if (qel_CControlText* text = ControlTextOf(target))
        mPosition = text->GetNuggetIndex(nugget);
}

void qel_CChangeTextNuggetCmd::RestoreAt(qel_CNuggetState* state)
{
    if (mPosition < 0 || state == nullptr)
        return;
    qel_CControlText* text = ControlTextOf(GetTarget());
    if (text == nullptr)
        return;
    // The snapshot is pointed at the present nugget before restoring, because the one it was taken
    // from may have been replaced since.
    state->SetNugget(text->GetNuggetAt(mPosition));
    state->Restore();
}

void qel_CChangeTextNuggetCmd::UndoIt()
{
    RestoreAt(mBefore.get());
}

void qel_CChangeTextNuggetCmd::RedoIt()
{
    RestoreAt(mAfter.get());
}
