/*
 * Keeps one byte snapshot of an object and exchanges it with the object's live state on undo and
 * redo. The constructor takes the snapshot, so the command must be made before the object changes.
 * Both directions run the same Swap unless a subclass overrides them, and AfterSwap is skipped
 * when the swap throws.
 */
#include "qel_CStreamedObjectCommand.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_MStreamable.h"

#include <utility>

namespace {

// The object's streamed form, unswapped; empty when its size is 0 or less.
std::vector<uint8_t> SaveState(const qel_MStreamable& object)
{
    std::vector<uint8_t> bytes;
    const int32_t size = object.GetStreamedSize();
    if (size <= 0)
        return bytes;
    bytes.resize(static_cast<size_t>(size));
    qel_CMemorySink sink(bytes.data(), size, 0);
    qel_CWriteStream stream(sink, false);
    object.Write(stream);
    // The size asked for beforehand sets the buffer; the length the sink reports after the write
    // trims it, so a shorter write leaves no zero padding in the saved state.
    bytes.resize(static_cast<size_t>(sink.GetLength()));
    return bytes;
}

void RestoreState(qel_MStreamable& object, std::vector<uint8_t>& bytes)
{
    // The last argument is the full size here but 0 in SaveState, because this sink starts out
    // already filled.
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, false);
    object.Read(stream);
}

} // namespace

qel_CStreamedObjectCommand::qel_CStreamedObjectCommand(qel_MStreamable& object, qel_MCommandOwner* target,
                                                       int32_t kind, bool undoable, bool changesTarget)
    : qel_CCommand(target, kind, undoable, changesTarget), mObject(object), mSaved(SaveState(object))
{
}

qel_CStreamedObjectCommand::qel_CStreamedObjectCommand(qel_MStreamable& object, qel_MCommandOwner* target,
                                                       int16_t listId, int32_t undoIndex, int32_t redoIndex,
                                                       int32_t kind, bool undoable, bool changesTarget)
    : qel_CStreamedObjectCommand(object, target, kind, undoable, changesTarget)
{
    SetUndoRedoNames(listId, undoIndex, redoIndex);
}

void qel_CStreamedObjectCommand::UndoIt()
{
    SwapStateForUndo();
    AfterSwap();
}

void qel_CStreamedObjectCommand::RedoIt()
{
    SwapStateForRedo();
    AfterSwap();
}

void qel_CStreamedObjectCommand::Swap()
{
    std::vector<uint8_t> current = SaveState(mObject);
    try {
        RestoreState(mObject, mSaved);
    } catch (...) {
        // A read cut short leaves the object half read: put its own state back, which it
        // has just written, and report the failure.
        RestoreState(mObject, current);
        throw;
    }
    // Reached only after a complete read, so a failed swap keeps the old snapshot.
    mSaved = std::move(current);
}
