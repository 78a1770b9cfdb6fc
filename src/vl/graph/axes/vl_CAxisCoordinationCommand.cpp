/*
 * Makes linking and unlinking axes undoable. DoIt builds one step per axis from ListAxes and one
 * for the coordination, each saving its state when it is made, and only then calls Change, which
 * the two concrete commands at the end supply. Undo and redo run the same Swap, because each
 * exchange leaves the replaced state behind as the one to put back next time. Axis states are kept
 * as streamed bytes, and axes are found through their references at each use.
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
    // A vl_CAxisSynchronizer read from a stream holds null axes until its Rebind, and its
    // RelinkAll skips null axes, so the rebind has to come first.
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
    // Cut to the length the sink reports, so that unused bytes at the end do not become part of
    // the state.
    bytes.resize(static_cast<size_t>(sink.GetLength()));
    return bytes;
}

void RestoreAxis(vl_CAxis& axis, std::vector<uint8_t>& bytes)
{
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, false);
    axis.Read(stream);
}

} // namespace

vl_CAxisOrderCommand::vl_CAxisOrderCommand(qel_MCommandOwner* target, const vl_CAxisReference& reference)
    : qel_CCommand(target, kUndoSingleAction, true, true), mReference(reference)
{
    // A reference that does not resolve leaves mSaved empty, which TakeCurrentState reads as
    // nothing to exchange.
    if (const vl_CCellLinearAxis* axis = mReference.ResolveAxis())
        mSaved = SaveAxis(*axis);
}

void vl_CAxisOrderCommand::Swap()
{
    TakeCurrentState();
    RestoreSavedState();
}

void vl_CAxisOrderCommand::TakeCurrentState()
{
    const vl_CCellLinearAxis* axis = mReference.ResolveAxis();
    mHasCurrent = axis != nullptr && !mSaved.empty();
    if (mHasCurrent)
        mCurrent = SaveAxis(*axis);
}

void vl_CAxisOrderCommand::RestoreSavedState()
{
    vl_CCellLinearAxis* axis = mReference.ResolveAxis();
    // The axis is resolved again, as it may have gone since the first half; mSaved then stays for
    // a later swap.
    if (!mHasCurrent || axis == nullptr)
        return;
    // Cleared before the restore, so that one taken state serves one restore, even when that
    // fails.
    mHasCurrent = false;
    try {
        RestoreAxis(*axis, mSaved);
    } catch (...) {
        // The axis takes back what it had; the failure goes on to the history.
        RestoreAxis(*axis, mCurrent);
        throw;
    }
    // Reached only after a successful restore. With A saved and B current, undo gives the axis A
    // and leaves B in mSaved, and redo puts B back; after a failure mSaved still holds A.
    mSaved = std::move(mCurrent);
    mCurrent.clear();
}

// ---- vl_CAxisLinksCommand

vl_CAxisLinksCommand::vl_CAxisLinksCommand(qel_MCommandOwner* target, vl_CAxisCoordination& coordination,
                                           uint32_t documentId)
    : qel_CCommand(target, kUndoSingleAction, true, true), mCoordination(coordination), mDocumentID(documentId)
{
}

vl_CAxisLinksCommand::~vl_CAxisLinksCommand() = default;

void vl_CAxisLinksCommand::DoIt()
{
    // Everything that can fail comes before the change of the links.
    std::vector<std::unique_ptr<vl_CAxisOrderCommand>> steps;
    for (const vl_CAxisReference& reference : ListAxes())
        steps.push_back(std::make_unique<vl_CAxisOrderCommand>(GetTarget(), reference));
    auto linkStep = std::make_unique<vl_CAxisCoordinationCommand>(GetTarget(), mCoordination, mDocumentID);
    // The members change only after every step was built, so a throw above leaves the earlier
    // steps in place.
    mAxisSteps = std::move(steps);
    mLinkStep = std::move(linkStep);
    Change();
}

void vl_CAxisLinksCommand::UndoIt() { Swap(); }

void vl_CAxisLinksCommand::RedoIt() { Swap(); }

void vl_CAxisLinksCommand::Swap()
{
    // The links first, so that an axis taking back its state reaches only the axes linked
    // to it then; the states of a group agree, so what it passes on changes nothing.
    mLinkStep->UndoIt();
    // If A goes back from 0..10 to 5..20 while linked to B, B takes 5..20 at once; taking B's
    // state only then would store 5..20 for the next swap instead of its own bounds.
    for (const auto& step : mAxisSteps)
        step->TakeCurrentState();
    for (const auto& step : mAxisSteps)
        step->RestoreSavedState();
    // A stored state carries the linked flag of its time: the links say what it is now.
    for (const auto& step : mAxisSteps) {
        if (vl_CCellLinearAxis* axis = step->GetReference().ResolveAxis())
            axis->SetLinked(mCoordination.FindSynchronizerOfAxis(axis) != nullptr);
    }
}

// ---- vl_CSynchronizeAxesCommand

vl_CSynchronizeAxesCommand::vl_CSynchronizeAxesCommand(qel_MCommandOwner* target, vl_CAxisCoordination& coordination,
                                                       uint32_t documentId, const vl_CAxisReference& a,
                                                       const vl_CAxisReference& b)
    : vl_CAxisLinksCommand(target, coordination, documentId), mA(a), mB(b)
{
    SetUndoRedoNames(kTextList, kUndoTextIndex, kRedoTextIndex);
}

std::vector<vl_CAxisReference> vl_CSynchronizeAxesCommand::ListAxes() const
{
    // Runs before Link, while the groups are still as undo must find them.
    return GetCoordination().ListLinkUndo(mA, mB);
}

void vl_CSynchronizeAxesCommand::Change()
{
    GetCoordination().Link(mA, mB);
    qel_USound::PlaySoundResource(kLinkSound);
}

// ---- vl_CUnlinkAxisCommand

vl_CUnlinkAxisCommand::vl_CUnlinkAxisCommand(qel_MCommandOwner* target, vl_CAxisCoordination& coordination,
                                             uint32_t documentId, const vl_CAxisReference& reference)
    : vl_CAxisLinksCommand(target, coordination, documentId), mReference(reference)
{
}

std::vector<vl_CAxisReference> vl_CUnlinkAxisCommand::ListAxes() const
{
    return GetCoordination().ListUnlinkUndo(mReference);
}

void vl_CUnlinkAxisCommand::Change() { GetCoordination().RemoveAxis(mReference); }
