/*
 * Owns the groups of linked axes and decides which group an axis joins, while the groups
 * themselves carry bounds between their members. A group that has dissolved stays in the list
 * until a purge, so code that enumerates live groups filters it out and Link purges before it
 * searches. Raw pointers handed out stay owned here and are good only until their group is
 * deleted. Each group is listened to for its destruction, and that listening is ended before the
 * coordination deletes a group itself. Saving writes live groups only, and reading replaces the
 * whole list.
 */
#include "vl_CAxisCoordination.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CAxisReference.h"
#include "vl_CAxisSynchronizer.h"
#include "vl_CCellLinearAxis.h"

#include <algorithm>

namespace {

// The smallest nested group: the object header with one layer entry.
constexpr int64_t kMinGroupBytes = 10;

} // namespace

struct vl_CAxisCoordination::SImpl {
    // May hold dissolved groups between purges, but no null entries once ReceiveNotification has
    // finished.
    std::vector<std::unique_ptr<vl_CAxisSynchronizer>> synchronizers;
};

vl_CAxisCoordination::vl_CAxisCoordination() : mImpl(std::make_unique<SImpl>()) {}

vl_CAxisCoordination::~vl_CAxisCoordination()
{
    // The groups die with mImpl, after this body. Still listening then, the coordination would get
    // their dying notifications and edit the list while it is being destroyed.
    for (const auto& synchronizer : mImpl->synchronizers)
        StopListening(synchronizer.get());
}

std::vector<vl_CAxisSynchronizer*> vl_CAxisCoordination::GetSynchronizers() const
{
    std::vector<vl_CAxisSynchronizer*> live;
    for (const auto& synchronizer : mImpl->synchronizers) {
        if (!synchronizer->IsDissolved())
            live.push_back(synchronizer.get());
    }
    return live;
}

vl_CAxisSynchronizer* vl_CAxisCoordination::FindSynchronizerOf(const vl_CAxisReference& reference) const
{
    // Unlike GetSynchronizers, this search does not skip dissolved groups.
    for (const auto& synchronizer : mImpl->synchronizers) {
        if (synchronizer->ContainsReference(reference))
            return synchronizer.get();
    }
    return nullptr;
}

vl_CAxisSynchronizer* vl_CAxisCoordination::FindSynchronizerOfAxis(const vl_CCellLinearAxis* axis) const
{
    for (const auto& synchronizer : mImpl->synchronizers) {
        if (synchronizer->Contains(axis))
            return synchronizer.get();
    }
    return nullptr;
}

vl_CAxisSynchronizer* vl_CAxisCoordination::NewSynchronizer()
{
    mImpl->synchronizers.push_back(std::make_unique<vl_CAxisSynchronizer>());
    vl_CAxisSynchronizer* synchronizer = mImpl->synchronizers.back().get();
    // Lets ReceiveNotification drop the entry if the group is destroyed from outside.
    ListenTo(synchronizer, kNotifyNotifierDying);
    return synchronizer;
}

void vl_CAxisCoordination::Delete(vl_CAxisSynchronizer* synchronizer)
{
    // Done first, so that the deletion below does not come back through ReceiveNotification. A
    // pointer that is not in the list is not deleted.
    StopListening(synchronizer);
    auto& list = mImpl->synchronizers;
    const auto found = std::find_if(list.begin(), list.end(), [synchronizer](const auto& s) { return s.get() == synchronizer; });
    if (found == list.end())
        return;
    // Out of the list before it goes, so that nothing its destruction causes finds it.
    std::unique_ptr<vl_CAxisSynchronizer> doomed = std::move(*found);
    list.erase(found);
}

void vl_CAxisCoordination::PurgeDissolved()
{
    // Collected first because Delete erases from the list, which would invalidate the iteration
    // over it.
    std::vector<vl_CAxisSynchronizer*> dissolved;
    for (const auto& synchronizer : mImpl->synchronizers) {
        if (synchronizer->IsDissolved())
            dissolved.push_back(synchronizer.get());
    }
    for (vl_CAxisSynchronizer* synchronizer : dissolved)
        Delete(synchronizer);
}

void vl_CAxisCoordination::Link(const vl_CAxisReference& a, const vl_CAxisReference& b)
{
    // Keeps the searches below from returning a dissolved group and adding an axis to it.
    PurgeDissolved();
    vl_CCellLinearAxis* axisA = a.ResolveAxis();
    vl_CCellLinearAxis* axisB = b.ResolveAxis();
    if (axisA == nullptr || axisB == nullptr)
        return;
    vl_CAxisSynchronizer* groupA = FindSynchronizerOfAxis(axisA);
    vl_CAxisSynchronizer* groupB = FindSynchronizerOfAxis(axisB);
    // Linking an axis to itself or within its own group returns before any flag or bounds change.
    if (axisA == axisB || (groupA != nullptr && groupA == groupB))
        return;
    axisA->SetLinked(true);
    axisB->SetLinked(true);
    vl_CAxisSynchronizer* group = nullptr;
    if (groupA == nullptr && groupB == nullptr) {
        group = NewSynchronizer();
        group->AddAxis(axisB, b);
        group->AddAxis(axisA, a);
    } else if (groupA == nullptr) {
        group = groupB;
        group->AddAxis(axisA, a);
    } else if (groupB == nullptr) {
        group = groupA;
        group->AddAxis(axisB, b);
    } else {
        // With a and c in one group and b and d in another, b's group ends up with all four and
        // a's group is deleted.
        group = groupB;
        group->MergeFrom(*groupA);
        // The merged axes stay linked: the group that held them goes without unlinking.
        groupA->RemoveAllQuietly();
        Delete(groupA);
    }
    // Runs once membership is final, so axes that came in by a merge also take the bounds of a.
    group->SyncFrom(*axisA);
}

void vl_CAxisCoordination::RemoveAxis(const vl_CAxisReference& reference)
{
    vl_CCellLinearAxis* axis = reference.ResolveAxis();
    if (vl_CAxisSynchronizer* group = FindSynchronizerOfAxis(axis))
        group->RemoveAxis(axis);
    // Taking one axis from a group of two dissolves it, so the purge follows the removal. The
    // group pointer must not be used after this.
    PurgeDissolved();
}

std::vector<vl_CAxisReference> vl_CAxisCoordination::ListLinkUndo(const vl_CAxisReference& a,
                                                                  const vl_CAxisReference& b) const
{
    // a and b lead the list, and RecordOthers is given both so that it adds just the other
    // members.
    std::vector<vl_CAxisReference> references{a, b};
    vl_CAxisSynchronizer* groupA = FindSynchronizerOf(a);
    vl_CAxisSynchronizer* groupB = FindSynchronizerOf(b);
    if (groupA != nullptr)
        groupA->RecordOthers(a, b, references);
    // When both references share a group, a second pass would list its other members twice.
    if (groupB != nullptr && groupB != groupA)
        groupB->RecordOthers(a, b, references);
    return references;
}

std::vector<vl_CAxisReference> vl_CAxisCoordination::ListUnlinkUndo(const vl_CAxisReference& reference) const
{
    std::vector<vl_CAxisReference> references{reference};
    if (vl_CAxisSynchronizer* group = FindSynchronizerOf(reference))
        group->RecordOthers(reference, vl_CAxisReference(), references);
    return references;
}

void vl_CAxisCoordination::RelinkAll()
{
    for (const auto& synchronizer : mImpl->synchronizers)
        synchronizer->RelinkAll();
}

void vl_CAxisCoordination::Rebind(uint32_t documentId)
{
    for (const auto& synchronizer : mImpl->synchronizers)
        synchronizer->Rebind(documentId);
    // Rebinding can leave groups short of two axes; purging inside the loop would break its
    // iteration.
    PurgeDissolved();
}

void vl_CAxisCoordination::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != kNotifyNotifierDying)
        return;
    // A group destroyed by someone else: forget it without deleting it again.
    auto& list = mImpl->synchronizers;
    for (auto& synchronizer : list) {
        // The cast gives the address of the notifier base, which can differ from that of the whole
        // object, so that it compares correctly with the sender.
        if (static_cast<qel_MNotifier*>(synchronizer.get()) == notification.GetSender())
            synchronizer.release();
    }
    // The released entries are now null and are removed only after the loop, which keeps its
    // iterators valid.
    std::erase_if(list, [](const auto& s) { return s == nullptr; });
}

int32_t vl_CAxisCoordination::GetLayerSize() const
{
    int32_t size = 4;
    // Sums the same live groups that WriteLayer writes, so size and content agree.
    for (const vl_CAxisSynchronizer* synchronizer : GetSynchronizers())
        size += synchronizer->GetStreamedSize();
    return size;
}

void vl_CAxisCoordination::WriteLayer(qel_CWriteStream& stream) const
{
    const std::vector<vl_CAxisSynchronizer*> live = GetSynchronizers();
    // The count leaves out dissolved groups: three groups with one dissolved are stored as 2.
    stream.WriteInt32(static_cast<int32_t>(live.size()));
    for (const vl_CAxisSynchronizer* synchronizer : live)
        synchronizer->Write(stream);
}

void vl_CAxisCoordination::ReadLayer(qel_CReadStream& stream)
{
    // Delete erases the last entry each time, so the loop ends with an empty list.
    while (!mImpl->synchronizers.empty())
        Delete(mImpl->synchronizers.back().get());
    const int32_t count = stream.ReadInt32();
    // Checked before any group is made: a count of 3 needs at least 30 bytes left, so a damaged
    // count cannot start a huge loop.
    stream.CheckCount(count, kMinGroupBytes, "vl_CAxisCoordination: group count");
    for (int32_t i = 0; i < count; ++i)
        NewSynchronizer()->Read(stream);
}
