/*
 * Keeps groups of linked axis references, streams them as nested layered objects and brings them
 * back on undo. A coordinator settles at construction whether it uses links from the installed
 * maker or its own records, and then sends streaming, reconnecting and snapshots to that choice.
 * Reading only fills in references, so Reconnect has to follow to give them the document's owner
 * id and drop those it cannot use. The undo commands repeat that step after each swap.
 */
#include "vl_CComponentCoordinator.h"

#include "bdl_CComponentContainer.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"

#include <algorithm>

namespace {

// The least a layered object takes: its header.
constexpr int64_t kSmallestObject = 4;

} // namespace

// ---- vl_CAxisLinkGroup

const qel_MStreamable::CClassNode& vl_CAxisLinkGroup::ClassNode()
{
    return qel_LStreamableClass<vl_CAxisLinkGroup, qel_MStreamable>::Instance();
}

int32_t vl_CAxisLinkGroup::GetLayerSize() const
{
    // The 4 bytes are the count; the total has to match what WriteLayer writes, so change both
    // together. An empty group takes 4.
    int32_t size = 4;
    for (const bdl_CAxisReference& axis : mAxes)
        size += axis.GetStreamedSize();
    return size;
}

void vl_CAxisLinkGroup::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(static_cast<int32_t>(mAxes.size()));
    for (const bdl_CAxisReference& axis : mAxes)
        axis.Write(stream);
}

void vl_CAxisLinkGroup::ReadLayer(qel_CReadStream& stream)
{
    const int32_t count = stream.ReadInt32();
    // The check has to come before the vector is sized, or a damaged count would decide the
    // allocation. At 4 bytes or more each, ten references need at least 40 bytes.
    stream.CheckCount(count, kSmallestObject, "linked axes");
    // Read into a local vector, so an exception part way leaves the present axes as they were.
    std::vector<bdl_CAxisReference> axes(static_cast<size_t>(count));
    for (bdl_CAxisReference& axis : axes)
        axis.Read(stream);
    mAxes = std::move(axes);
}

bool vl_CAxisLinkGroup::Contains(const bdl_CAxisReference& axis) const
{
    return std::find(mAxes.begin(), mAxes.end(), axis) != mAxes.end();
}

// ---- vl_CAxisLinkRecords

const qel_MStreamable::CClassNode& vl_CAxisLinkRecords::ClassNode()
{
    return qel_LStreamableClass<vl_CAxisLinkRecords, qel_MStreamable>::Instance();
}

int32_t vl_CAxisLinkRecords::GetLayerSize() const
{
    int32_t size = 4;
    for (const vl_CAxisLinkGroup& group : mGroups)
        size += group.GetStreamedSize();
    return size;
}

void vl_CAxisLinkRecords::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(static_cast<int32_t>(mGroups.size()));
    for (const vl_CAxisLinkGroup& group : mGroups)
        group.Write(stream);
}

void vl_CAxisLinkRecords::ReadLayer(qel_CReadStream& stream)
{
    const int32_t count = stream.ReadInt32();
    stream.CheckCount(count, kSmallestObject, "axis link groups");
    std::vector<vl_CAxisLinkGroup> groups(static_cast<size_t>(count));
    for (vl_CAxisLinkGroup& group : groups)
        group.Read(stream);
    // Repeated axes and groups of fewer than two are accepted here; Reconnect weeds them out.
    mGroups = std::move(groups);
}

// The pointer leads into mGroups, so it must not be kept across Link, Unlink, ReadLayer or
// Reconnect.
const vl_CAxisLinkGroup* vl_CAxisLinkRecords::FindGroupOf(const bdl_CAxisReference& axis) const
{
    for (const vl_CAxisLinkGroup& group : mGroups)
        if (group.Contains(axis))
            return &group;
    return nullptr;
}

void vl_CAxisLinkRecords::Link(const bdl_CAxisReference& a, const bdl_CAxisReference& b)
{
    if (a == b)
        return;
    auto groupOf = [this](const bdl_CAxisReference& axis) {
        return std::find_if(mGroups.begin(), mGroups.end(),
                            [&](const vl_CAxisLinkGroup& group) { return group.Contains(axis); });
    };
    // Both lookups finish before anything is added, since adding or erasing a group can invalidate
    // the iterators.
    auto ga = groupOf(a);
    auto gb = groupOf(b);
    if (ga == mGroups.end() && gb == mGroups.end()) {
        vl_CAxisLinkGroup group;
        group.GetAxes() = {a, b};
        mGroups.push_back(std::move(group));
    } else if (ga == mGroups.end()) {
        gb->GetAxes().push_back(a);
    } else if (gb == mGroups.end()) {
        ga->GetAxes().push_back(b);
    } else if (ga != gb) {
        for (const bdl_CAxisReference& axis : gb->GetAxes())
            ga->GetAxes().push_back(axis);
        mGroups.erase(gb);
    }
}

void vl_CAxisLinkRecords::Unlink(const bdl_CAxisReference& axis)
{
    for (auto group = mGroups.begin(); group != mGroups.end(); ++group) {
        std::vector<bdl_CAxisReference>& axes = group->GetAxes();
        const auto found = std::find(axes.begin(), axes.end(), axis);
        if (found == axes.end())
            continue;
        axes.erase(found);
        // Unlinking A from {A, B} leaves only B, so the whole group goes. That invalidates both
        // the iterator and the axes reference, which is why the loop must end here.
        if (axes.size() < 2)
            mGroups.erase(group);
        return;
    }
}

// Builds a fresh list instead of erasing in place. With {A, B} and {B, C}, the second B is
// skipped, C is left alone and only {A, B} is kept.
void vl_CAxisLinkRecords::Reconnect(uint32_t ownerId)
{
    // Without a container for the owner id no reference passes the test below, and the records end
    // up empty.
    const bdl_CComponentContainer* container = bdl_CComponentContainer::FindByOwnerID(ownerId);
    std::vector<bdl_CAxisReference> seen;
    std::vector<vl_CAxisLinkGroup> kept;
    for (vl_CAxisLinkGroup& group : mGroups) {
        vl_CAxisLinkGroup rebound;
        for (bdl_CAxisReference axis : group.GetAxes()) {
            // The loop variable is a copy, and it takes the new id before the search so that it is
            // compared in the same form as the entries in seen.
            axis.SetOwnerID(ownerId);
            const uint32_t id = axis.GetComponentReference().GetComponentID();
            if (container == nullptr || !container->HasComponent(id))
                continue;
            if (std::find(seen.begin(), seen.end(), axis) != seen.end())
                continue;
            seen.push_back(axis);
            rebound.GetAxes().push_back(axis);
        }
        if (rebound.GetAxes().size() >= 2)
            kept.push_back(std::move(rebound));
    }
    mGroups = std::move(kept);
}

// ---- vl_CComponentCoordinator

const qel_MStreamable::CClassNode& vl_CComponentCoordinator::ClassNode()
{
    return qel_LStreamableClass<vl_CComponentCoordinator, bdl_CComponentCoordinator>::Instance();
}

namespace {
// Lets Get return a reference even when nothing is installed, so callers need no null test.
class CNoAxisLinksMaker : public vl_MAxisLinksMaker {
public:
    std::unique_ptr<vl_MAxisLinks> MakeAxisLinks() override { return nullptr; }
};

// Borrowed: whoever installs a maker has to keep it alive while it is installed.
vl_MAxisLinksMaker* gAxisLinksMaker = nullptr;

// The snapshot of the graph layer's links: undo and redo swap them and bind them again.
class CAxisLinksCommand : public qel_CStreamedObjectCommand {
public:
    // The base gets its object from the links parameter because mLinks is not yet bound when the
    // base is constructed. The command keeps a reference, so the links must outlive it.
    CAxisLinksCommand(qel_MCommandOwner* target, vl_MAxisLinks& links, uint32_t ownerId)
        : qel_CStreamedObjectCommand(links.GetLinksObject(), target, 1, true, true), mLinks(links), mOwnerID(ownerId)
    {
    }
    // Swapped-in links are in their streamed state and have to find their axes again.
    void AfterSwap() override { mLinks.Rebind(mOwnerID); }

private:
    vl_MAxisLinks& mLinks;
    uint32_t mOwnerID;
};
} // namespace

vl_MAxisLinksMaker& vl_MAxisLinksMaker::Get()
{
    static CNoAxisLinksMaker none;
    return gAxisLinksMaker != nullptr ? *gAxisLinksMaker : none;
}

vl_MAxisLinksMaker* vl_MAxisLinksMaker::Install(vl_MAxisLinksMaker* maker)
{
    vl_MAxisLinksMaker* previous = gAxisLinksMaker;
    gAxisLinksMaker = maker;
    return previous;
}

// Asked once per coordinator: a maker installed later has no effect on coordinators that already
// exist.
vl_CComponentCoordinator::vl_CComponentCoordinator() : mAxisLinks(vl_MAxisLinksMaker::Get().MakeAxisLinks()) {}

vl_CComponentCoordinator::~vl_CComponentCoordinator() = default;

const qel_MStreamable& vl_CComponentCoordinator::LinksObject() const
{
    // The const version can still call the non-const GetLinksObject, because a const unique_ptr
    // does not make its target const.
    if (mAxisLinks)
        return mAxisLinks->GetLinksObject();
    return mLinks;
}

qel_MStreamable& vl_CComponentCoordinator::LinksObject()
{
    if (mAxisLinks)
        return mAxisLinks->GetLinksObject();
    return mLinks;
}

void vl_CComponentCoordinator::Reconnect(uint32_t ownerId)
{
    if (mAxisLinks)
        mAxisLinks->Rebind(ownerId);
    else
        mLinks.Reconnect(ownerId);
}

// Call this before changing the links. The state is saved when the command is made, so a later
// call would save the changed links as the ones to restore. Either command refers to links owned
// by this coordinator, which must therefore outlive it.
void vl_CComponentCoordinator::RunAxisCoordinationCommand(qel_MCommandOwner* target, uint32_t ownerId,
                                                          bool asSideEffect)
{
    qel_CCommand* command = nullptr;
    if (mAxisLinks)
        command = new CAxisLinksCommand(target, *mAxisLinks, ownerId);
    else
        command = new vl_CAxisLinkRecordsCommand(target, mLinks, ownerId);
    if (asSideEffect)
        command->DoAsSideEffect(true);
    else
        command->Do(true);
}

// ---- vl_CAxisLinkRecordsCommand

vl_CAxisLinkRecordsCommand::vl_CAxisLinkRecordsCommand(qel_MCommandOwner* target, vl_CAxisLinkRecords& links,
                                                         uint32_t ownerId)
    : qel_CStreamedObjectCommand(links, target, 1, true, true), mLinks(links), mOwnerID(ownerId)
{
}
