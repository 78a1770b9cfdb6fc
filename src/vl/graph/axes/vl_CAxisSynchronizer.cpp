/*
 * Keeps the bounds of a group of axes equal. Notifications from a member axis arrive in
 * ReceiveNotification, which finds the member and then copies its bounds through SyncFrom, updates
 * its reference or takes it out. The shared busy flag, held by CBusyScope, stops changes made by
 * the group itself from starting another round. Reading gives references only, so Rebind must
 * follow to find the axes and listen to them, and RelinkAll then marks them linked.
 */
#include "vl_CAxisSynchronizer.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CCellLinearAxis.h"

#include <algorithm>

namespace {

struct SMember {
    vl_CCellLinearAxis* axis = nullptr;
    vl_CAxisReference reference;
};

// The smallest nested reference: the object header with one layer entry.
constexpr int64_t kMinMemberBytes = 10;

} // namespace

struct vl_CAxisSynchronizer::SImpl {
    std::vector<SMember> members;
    bool busy = false;
};

namespace {

// Sets the busy flag for a scope and puts back what was there before.
class CBusyScope {
public:
    explicit CBusyScope(bool& flag) : mFlag(flag), mBefore(flag) { mFlag = true; }
    // Puts back the earlier value rather than false, because DissolveIfAlone can run inside
    // SyncFrom when a member dies, and the outer round must stay busy.
    ~CBusyScope() { mFlag = mBefore; }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    bool& mFlag;
    bool mBefore;
};

} // namespace

vl_CAxisSynchronizer::vl_CAxisSynchronizer() : mImpl(std::make_unique<SImpl>()) {}

vl_CAxisSynchronizer::~vl_CAxisSynchronizer()
{
    // The remaining axes leave the group; their notifications are not ours to handle.
    mImpl->busy = true;
    for (const SMember& member : mImpl->members) {
        if (member.axis != nullptr) {
            StopListening(member.axis);
            member.axis->SetLinked(false);
        }
    }
}

int32_t vl_CAxisSynchronizer::GetMemberCount() const { return static_cast<int32_t>(mImpl->members.size()); }

const vl_CAxisReference& vl_CAxisSynchronizer::GetReferenceAt(int32_t index) const
{
    return mImpl->members.at(static_cast<size_t>(index)).reference;
}

vl_CCellLinearAxis* vl_CAxisSynchronizer::GetAxisAt(int32_t index) const
{
    return mImpl->members.at(static_cast<size_t>(index)).axis;
}

bool vl_CAxisSynchronizer::Contains(const vl_CCellLinearAxis* axis) const
{
    // Members not resolved yet hold null, so a null axis must not count as contained.
    return axis != nullptr && std::any_of(mImpl->members.begin(), mImpl->members.end(),
                                          [axis](const SMember& m) { return m.axis == axis; });
}

bool vl_CAxisSynchronizer::ContainsReference(const vl_CAxisReference& reference) const
{
    return std::any_of(mImpl->members.begin(), mImpl->members.end(),
                       [&reference](const SMember& m) { return m.reference == reference; });
}

void vl_CAxisSynchronizer::ListenToAxis(vl_CCellLinearAxis* axis)
{
    // Rebind calls this for axes already listened to; the count keeps them from being registered
    // twice.
    if (axis == nullptr || GetListenCount(axis) > 0)
        return;
    ListenTo(axis, kNotifyAxisChanged);
    ListenTo(axis, kNotifyAxisIndexChanged);
    ListenTo(axis, kNotifyNotifierDying);
    ListenTo(axis, kNotifyAxisBreakLinks);
}

void vl_CAxisSynchronizer::AddAxis(vl_CCellLinearAxis* axis, const vl_CAxisReference& reference)
{
    // Duplicates are not checked here, and neither the linked flag nor the bounds of the axis are
    // set; MergeFrom does its own check.
    mImpl->members.push_back({axis, reference});
    ListenToAxis(axis);
}

void vl_CAxisSynchronizer::MergeFrom(const vl_CAxisSynchronizer& other)
{
    // The other group is only read, so it goes on listening to the same axes until its own
    // RemoveAllQuietly.
    for (const SMember& member : other.mImpl->members) {
        if (member.axis != nullptr && !Contains(member.axis))
            AddAxis(member.axis, member.reference);
    }
}

void vl_CAxisSynchronizer::SyncFrom(const vl_CCellLinearAxis& axis)
{
    if (mImpl->busy || !axis.IsLinked())
        return;
    CBusyScope busy(mImpl->busy);
    // Read once, so that every member gets the same pair whatever happens to the source axis
    // during the loop.
    const double lower = axis.GetLowerBound();
    const double upper = axis.GetUpperBound();
    // A snapshot: an axis may leave the group while it takes the bounds.
    const std::vector<SMember> members = mImpl->members;
    for (const SMember& member : members) {
        // Contains asks the live list, so an axis that left or died since the snapshot is skipped
        // by its address alone.
        if (member.axis == nullptr || member.axis == &axis || !Contains(member.axis))
            continue;
        member.axis->SetLowerBound(lower);
        member.axis->SetUpperBound(upper);
    }
}

void vl_CAxisSynchronizer::RemoveAxis(vl_CCellLinearAxis* axis)
{
    if (mImpl->busy || axis == nullptr)
        return;
    StopListening(axis);
    axis->SetLinked(false);
    RemoveMembersOf(axis);
}

void vl_CAxisSynchronizer::RemoveMembersOf(const vl_CCellLinearAxis* axis)
{
    // Only compares addresses, so it also serves an axis being destroyed. Of three members two
    // stay linked; of two, the last is let go by DissolveIfAlone.
    std::erase_if(mImpl->members, [axis](const SMember& m) { return m.axis == axis; });
    DissolveIfAlone();
}

void vl_CAxisSynchronizer::DissolveIfAlone()
{
    if (mImpl->members.size() != 1)
        return;
    CBusyScope busy(mImpl->busy);
    vl_CCellLinearAxis* last = mImpl->members.front().axis;
    // Emptied before the axis is told, so that whatever it sends in answer finds no member here.
    mImpl->members.clear();
    if (last != nullptr) {
        StopListening(last);
        last->SetLinked(false);
    }
}

void vl_CAxisSynchronizer::RemoveAllQuietly()
{
    for (const SMember& member : mImpl->members) {
        if (member.axis != nullptr)
            StopListening(member.axis);
    }
    mImpl->members.clear();
}

void vl_CAxisSynchronizer::RecordOthers(const vl_CAxisReference& a, const vl_CAxisReference& b,
                                        std::vector<vl_CAxisReference>& others) const
{
    for (const SMember& member : mImpl->members) {
        if (!(member.reference == a) && !(member.reference == b))
            others.push_back(member.reference);
    }
}

void vl_CAxisSynchronizer::Rebind(uint32_t documentId)
{
    for (SMember& member : mImpl->members) {
        member.reference.SetOwnerID(documentId);
        vl_CCellLinearAxis* axis = member.reference.ResolveAxis();
        if (member.axis != nullptr && member.axis != axis && !Contains(axis))
            StopListening(member.axis);
        member.axis = axis;
        ListenToAxis(axis);
    }
    // Done after the loop, since erasing inside it would upset the iteration. Two references of
    // which one resolves end as an empty group.
    std::erase_if(mImpl->members, [](const SMember& m) { return m.axis == nullptr; });
    DissolveIfAlone();
}

void vl_CAxisSynchronizer::RelinkAll()
{
    for (const SMember& member : mImpl->members) {
        if (member.axis != nullptr)
            member.axis->SetLinked(true);
    }
}

void vl_CAxisSynchronizer::ReceiveNotification(qel_CNotification& notification)
{
    vl_CCellLinearAxis* axis = nullptr;
    for (const SMember& member : mImpl->members) {
        // The sender is compared as a qel_MNotifier, because that base may lie at another address
        // than the axis itself.
        if (static_cast<qel_MNotifier*>(member.axis) == notification.GetSender())
            axis = member.axis;
    }
    if (axis == nullptr)
        return;
    switch (notification.GetCode()) {
    case kNotifyAxisChanged:
        SyncFrom(*axis);
        break;
    case kNotifyAxisIndexChanged:
        for (SMember& member : mImpl->members) {
            if (member.axis == axis)
                member.reference.SetAxisIndex(axis->GetAxisIndex());
        }
        break;
    case kNotifyAxisBreakLinks:
        if (mImpl->busy)
            break;
        // Linked means held by a group, so the leaving axis is linked no more.
        StopListening(axis);
        axis->SetLinked(false);
        RemoveMembersOf(axis);
        break;
    case kNotifyNotifierDying:
        // Also while busy: no pointer to a destroyed axis may stay behind.
        StopListening(axis);
        // SetLinked is not called on the dying axis; a partner left alone is still unlinked by
        // DissolveIfAlone.
        RemoveMembersOf(axis);
        break;
    default:
        break;
    }
}

int32_t vl_CAxisSynchronizer::GetLayerSize() const
{
    int32_t size = 4;
    for (const SMember& member : mImpl->members)
        size += member.reference.GetStreamedSize();
    return size;
}

void vl_CAxisSynchronizer::WriteLayer(qel_CWriteStream& stream) const
{
    // Members whose axis is null are counted and written too, since only the reference is stored.
    stream.WriteInt32(GetMemberCount());
    for (const SMember& member : mImpl->members)
        member.reference.Write(stream);
}

void vl_CAxisSynchronizer::ReadLayer(qel_CReadStream& stream)
{
    RemoveAllQuietly();
    const int32_t count = stream.ReadInt32();
    // Checked before the loop: at 10 bytes a member, a count of 5 needs at least 50 bytes left.
    stream.CheckCount(count, kMinMemberBytes, "vl_CAxisSynchronizer: member count");
    for (int32_t i = 0; i < count; ++i) {
        SMember member;
        member.reference.Read(stream);
        mImpl->members.push_back(member);
    }
}
