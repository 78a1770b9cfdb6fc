/*
 * Makes linking axes undoable by exchanging saved byte states with the live ones.
 * vl_CSynchronizeAxesCommand owns the inner steps: one vl_CAxisOrderCommand per reference that
 * ListLinkUndo returns, and one vl_CAxisCoordinationCommand for the links. They are built just
 * before the link, which is when the axis states are taken, and afterwards this command calls only
 * their undo and redo, never their Do. Undo or redo therefore needs a DoIt that got as far as
 * storing them.
 */
#include "vl_CAxisCoordinationCommand.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CUndoAction.h"
#include "qel_CWriteStream.h"
#include "qel_USound.h"
#include "vl_CAxisCoordination.h"
#include "vl_CCellLinearAxis.h"

#include <utility>

// ---- vl_CAxisCoordinationCommand

vl_CAxisCoordinationCommand::vl_CAxisCoordinationCommand(qel_MCommandOwner* target, vl_CAxisCoordination& coordination,
                                                         uint32_t documentId)
    : qel_CStreamedObjectCommand(coordination, target, kUndoSingleAction, true, true),
      mCoordination(coordination),
      mDocumentID(documentId)
{
}

void vl_CAxisCoordinationCommand::AfterSwap()
{
    mCoordination.Rebind(mDocumentID);
    mCoordination.RelinkAll();
}

// ---- vl_CAxisOrderCommand

namespace {

std::vector<uint8_t> SaveAxis(const vl_CAxis& axis)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(axis.GetStreamedSize()));
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    qel_CWriteStream stream(sink, false);
    axis.Write(stream);
    // The buffer was sized by the announced length; this trims it to what was really written.
    bytes.resize(static_cast<size_t>(sink.GetLength()));
    return bytes;
}

void RestoreAxis(vl_CAxis& axis, std::vector<uint8_t>& bytes)
{
    // The sink starts out full here, so that there is something to read, where SaveAxis starts it
    // empty.
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, false);
    axis.Read(stream);
}

} // namespace

vl_CAxisOrderCommand::vl_CAxisOrderCommand(qel_MCommandOwner* target, const vl_CAxisReference& reference)
    : qel_CCommand(target, kUndoSingleAction, true, true), mReference(reference)
{
    // The state is taken on construction, so the command must be built before the axis changes;
    // without an axis mSaved stays empty and Swap does nothing.
    if (const vl_CCellLinearAxis* axis = mReference.ResolveAxis())
        mSaved = SaveAxis(*axis);
}

void vl_CAxisOrderCommand::Swap()
{
    vl_CCellLinearAxis* axis = mReference.ResolveAxis();
    if (axis == nullptr || mSaved.empty())
        return;
    std::vector<uint8_t> current = SaveAxis(*axis);
    try {
        RestoreAxis(*axis, mSaved);
    } catch (...) {
        // The axis takes back what it had; the failure goes on to the history.
        RestoreAxis(*axis, current);
        throw;
    }
    // Reached only after a successful restore; keeping the replaced state lets the same Swap serve
    // undo and redo by turns.
    mSaved = std::move(current);
}

// ---- vl_CSynchronizeAxesCommand

vl_CSynchronizeAxesCommand::vl_CSynchronizeAxesCommand(qel_MCommandOwner* target, vl_CAxisCoordination& coordination,
                                                       uint32_t documentId, const vl_CAxisReference& a,
                                                       const vl_CAxisReference& b)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mCoordination(coordination),
      mDocumentID(documentId),
      mA(a),
      mB(b)
{
    SetUndoRedoNames(kTextList, kUndoTextIndex, kRedoTextIndex);
}

vl_CSynchronizeAxesCommand::~vl_CSynchronizeAxesCommand() = default;

void vl_CSynchronizeAxesCommand::DoIt()
{
    // Everything that can fail comes before the link, which changes the models.
    std::vector<std::unique_ptr<vl_CAxisOrderCommand>> steps;
    for (const vl_CAxisReference& reference : mCoordination.ListLinkUndo(mA, mB))
        steps.push_back(std::make_unique<vl_CAxisOrderCommand>(GetTarget(), reference));
    auto linkStep = std::make_unique<vl_CAxisCoordinationCommand>(GetTarget(), mCoordination, mDocumentID);
    // The members are set once every step exists, so an exception while building leaves them
    // untouched.
    mAxisSteps = std::move(steps);
    mLinkStep = std::move(linkStep);
    mCoordination.Link(mA, mB);
    qel_USound::PlaySoundResource(kLinkSound);
}

void vl_CSynchronizeAxesCommand::UndoIt()
{
    // The links go back first and the axis states last, in reverse order of saving; RedoIt mirrors
    // this.
    mLinkStep->UndoIt();
    for (auto step = mAxisSteps.rbegin(); step != mAxisSteps.rend(); ++step)
        (*step)->UndoIt();
}

void vl_CSynchronizeAxesCommand::RedoIt()
{
    for (const auto& step : mAxisSteps)
        step->RedoIt();
    mLinkStep->RedoIt();
}
