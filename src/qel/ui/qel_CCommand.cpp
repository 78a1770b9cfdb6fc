#include "qel_CCommand.h"

#include "qel_CUndoHistory.h"
#include "qel_UStringLists.h"

#include <exception>
#include <limits>
#include <memory>

void qel_MCommandOwner::UndoAction(qel_CUndoAction& record)
{
    if (qel_CCommand* command = record.GetAction())
        command->Undo();
}

void qel_MCommandOwner::RedoAction(qel_CUndoAction& record)
{
    if (qel_CCommand* command = record.GetAction())
        command->Redo();
}

void qel_MCommandOwner::DiscardAction(qel_CUndoAction& record)
{
    std::unique_ptr<qel_CCommand> command(record.GetAction());
    if (command)
        command->Finish(record.IsDone(), record.WasUndone(), record.WasRedone());
}

void qel_MCommandOwner::MarkChanged() { mChanged = true; }

qel_CCommand::qel_CCommand(qel_MCommandOwner* target, int32_t kind, bool undoable, bool changesTarget)
    : mTarget(target), mRecord(target, kind), mUndoable(undoable), mChangesTarget(changesTarget)
{
}

qel_CCommand::~qel_CCommand() = default;

void qel_CCommand::UndoIt() {}
void qel_CCommand::RedoIt() {}
void qel_CCommand::Finish(bool, bool, bool) {}
void qel_CCommand::TouchTarget() { mTarget->MarkChanged(); }

bool qel_CCommand::Do(bool deleteIfNotKept)
{
    qel_CUndoHistory& history = mTarget->GetUndoHistory();
    try {
        qel_CUndoHistory::CBusyMark busy(history);
        DoIt();
    } catch (...) {
        std::unique_ptr<qel_CCommand> owned(deleteIfNotKept ? this : nullptr);
        Finish(false, false, false);
        throw;
    }

    if (mChangesTarget) {
        // The change is in effect from here on: whatever fails below, the target counts as
        // changed, and the change is either recorded or taken back again.
        TouchTargetSafely();
        if (mUndoable) {
            try {
                history.AddCommand(mTarget, mRecord.GetKind(), this, mRecord.GetUndoText(),
                                   mRecord.GetRedoText(), mSideEffect);
                return true;
            } catch (...) {
                RecordingFailed(history, deleteIfNotKept);
            }
        }
        NoteNonUndoableChangeSafely(history);
    }
    // Also an undoable command that does not change its target: nothing holds it.
    std::unique_ptr<qel_CCommand> owned(deleteIfNotKept ? this : nullptr);
    Finish(true, false, false);
    return false;
}

void qel_CCommand::RecordingFailed(qel_CUndoHistory& history, bool deleteIfNotKept)
{
    const std::exception_ptr error = std::current_exception();
    std::unique_ptr<qel_CCommand> owned(deleteIfNotKept ? this : nullptr);
    bool takenBack = false;
    try {
        qel_CUndoHistory::CBusyMark busy(history);
        UndoIt();
        takenBack = true;
    } catch (...) {
        // Reported below as the failure to record, which is what went wrong first.
    }
    if (takenBack) {
        // The models are as they were before Do, which fails as a whole.
        TouchTargetSafely();
        Finish(false, false, false);
    } else {
        // Neither recorded nor taken back: the change stays in effect as one that cannot
        // be undone, so that no record before it is undone across it.
        NoteNonUndoableChangeSafely(history);
        Finish(true, false, false);
    }
    std::rethrow_exception(error);
}

void qel_CCommand::TouchTargetSafely() noexcept
{
    try {
        TouchTarget();
    } catch (...) {
        // A target that fails to tell what it belongs to still keeps its own changed flag,
        // which is what saving and closing ask.
        mTarget->qel_MCommandOwner::MarkChanged();
    }
}

void qel_CCommand::NoteNonUndoableChangeSafely(qel_CUndoHistory& history) noexcept
{
    try {
        history.NoteNonUndoableChange();
    } catch (...) {
        // An owner failed to release a record the history dropped; the records are gone
        // all the same, and that failure is not this command's to report.
    }
}

bool qel_CCommand::DoAsSideEffect(bool deleteIfNotKept)
{
    mSideEffect = true;
    return Do(deleteIfNotKept);
}

void qel_CCommand::Undo()
{
    UndoIt();
    mRecord.MarkUndone();
    // Not allowed to fail once UndoIt has: the history would take the record for not
    // undone while its change is gone.
    if (mChangesTarget)
        TouchTargetSafely();
}

void qel_CCommand::Redo()
{
    RedoIt();
    mRecord.MarkRedone();
    if (mChangesTarget)
        TouchTargetSafely();
}

const qel_CString& qel_CCommand::GetUndoText() const { return mRecord.GetUndoText(); }
const qel_CString& qel_CCommand::GetRedoText() const { return mRecord.GetRedoText(); }

void qel_CCommand::SetUndoRedoTexts(const qel_CString& undoText, const qel_CString& redoText)
{
    mRecord.SetTexts(undoText, redoText);
}

void qel_CCommand::SetUndoRedoNames(int16_t listId, int32_t undoIndex, int32_t redoIndex)
{
    qel_CStringListReader reader = OpenStringListReader(listId);
    qel_CString undo;
    qel_CString redo;
    TryReadStringListItem(reader, undoIndex, undo);
    TryReadStringListItem(reader, redoIndex, redo);
    mRecord.SetTexts(undo, redo);
}

void qel_CCommand::SetUndoRedoTextsByKind(int16_t listId, int32_t baseIndex, int32_t firstKind,
                                          int32_t kind)
{
    // In 64 bits, so that far-off kinds give missing items rather than a wrapped index.
    const int64_t undo = int64_t{baseIndex} + 2 * (int64_t{kind} - int64_t{firstKind});
    const int64_t redo = undo + 1;
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    const auto index = [&](int64_t value) {
        return value < kMin || value > kMax ? int32_t{-1} : static_cast<int32_t>(value);
    };
    SetUndoRedoNames(listId, index(undo), index(redo));
}
