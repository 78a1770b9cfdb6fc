/*
 * Keeps a graph's axes in a list and finds them through a role map, so that a plot asks by role
 * and the map settles which entry answers. Listening follows membership: the routines here that
 * replace, extract or read axes stop listening to the old ones before the list changes and listen
 * to the new ones afterwards. What the axes broadcast arrives in ReceiveNotification and is passed
 * on from the space, so observers can listen to the space alone.
 */
#include "vl_CCoordinateSpace.h"

#include "vl_CAxis.h"
#include "vl_CAxisList.h"

#include <stdexcept>
#include <string>

namespace {

const std::vector<int32_t> kDefaultRoleMap = {0, 1, 2, 3, 2};

// ListenToAxis subscribes to exactly these codes, and ReceiveNotification drops a code it has no
// case for, so a new code needs an entry in both places.
const qel_FourCC kAxisCodes[] = {kNotifyAxisLockChanged, kNotifyGraphObjectSelected, kNotifyGraphCasesSelected,
                                 kNotifyAxisLinkSelectionChanged, kNotifyAxisExponentChanged};

} // namespace

vl_CAxisLockNotification::vl_CAxisLockNotification(int32_t role, bool locked)
    : qel_CNotification(kNotifyAxisLockChanged), mRole(role), mLocked(locked)
{
}

int32_t vl_CCoordinateSpaceDescrip::GetKind(int32_t role) const
{
    if (role < 0 || role >= GetCount())
        return kAxisKindNull;
    return mKinds[static_cast<size_t>(role)];
}

void vl_CCoordinateSpaceDescrip::SetKind(int32_t role, int32_t kind)
{
    if (role < 0)
        throw std::out_of_range("vl_CCoordinateSpaceDescrip: role " + std::to_string(role) + " is negative");
    // SetKind(3, k) on an empty description leaves four entries: three null kinds, then k.
    if (role >= GetCount())
        mKinds.resize(static_cast<size_t>(role) + 1, kAxisKindNull);
    mKinds[static_cast<size_t>(role)] = kind;
}

struct vl_CCoordinateSpace::SImpl {
    std::vector<int32_t> roleMap = kDefaultRoleMap;
    vl_CAxisList axes;
};

vl_CCoordinateSpace::vl_CCoordinateSpace() : mImpl(std::make_unique<SImpl>()) {}

vl_CCoordinateSpace::~vl_CCoordinateSpace()
{
    // Stop listening before the list deletes the axes it owns.
    for (int32_t i = 0; i < mImpl->axes.GetCount(); ++i)
        StopListeningToAxis(mImpl->axes.GetAt(i));
}

vl_CAxis* vl_CCoordinateSpace::GetAxis(int32_t index) const
{
    return mImpl->axes.GetAt(index);
}

// Axes put in or taken out directly through this list bypass the listening that AdoptAxis,
// SetBorrowedAxis and ExtractAxis keep in step.
vl_CAxisList& vl_CCoordinateSpace::GetAxisList() const
{
    return mImpl->axes;
}

int32_t vl_CCoordinateSpace::GetAxisIndexOfRole(int32_t role) const
{
    if (role < 0 || role >= static_cast<int32_t>(mImpl->roleMap.size()))
        return -1;
    return mImpl->roleMap[static_cast<size_t>(role)];
}

vl_CAxis* vl_CCoordinateSpace::GetAxisForRole(int32_t role) const
{
    return GetAxis(GetAxisIndexOfRole(role));
}

int32_t vl_CCoordinateSpace::FindRoleOfAxisIndex(int32_t index) const
{
    // The scan goes upwards, so with the default map index 2 answers role 2 and not role 4, which
    // shares it.
    for (size_t role = 0; role < mImpl->roleMap.size(); ++role) {
        if (mImpl->roleMap[role] == index)
            return static_cast<int32_t>(role);
    }
    return -1;
}

void vl_CCoordinateSpace::SetSwapped(bool swapped)
{
    // Only the first two entries change: swapped, the map reads [1, 0, 2, 3, 2]. The axes keep
    // their places in the list, unlike in SwapAxes.
    mImpl->roleMap[0] = swapped ? 1 : 0;
    mImpl->roleMap[1] = swapped ? 0 : 1;
}

void vl_CCoordinateSpace::Reset()
{
    // Must come before Clear, which deletes the owned axes.
    for (int32_t i = 0; i < mImpl->axes.GetCount(); ++i)
        StopListeningToAxis(mImpl->axes.GetAt(i));
    mImpl->roleMap = kDefaultRoleMap;
    mImpl->axes.Clear();
}

bool vl_CCoordinateSpace::IsBorrowedAxis(int32_t index) const
{
    return mImpl->axes.IsBorrowed(index);
}

bool vl_CCoordinateSpace::IsComplete() const
{
    return mImpl->axes.IsComplete();
}

void vl_CCoordinateSpace::ListenToAxis(vl_CAxis* axis)
{
    if (axis == nullptr)
        return;
    for (qel_FourCC code : kAxisCodes)
        ListenTo(axis, code);
}

void vl_CCoordinateSpace::StopListeningToAxis(vl_CAxis* axis)
{
    if (axis != nullptr)
        StopListening(axis);
}

void vl_CCoordinateSpace::AdoptAxis(int32_t index, std::unique_ptr<vl_CAxis>& axis)
{
    // The axis now at the index is let go first, because Adopt deletes it if the space owned it.
    StopListeningToAxis(GetAxis(index));
    // Adopt empties the holder, so the pointer to listen to is taken beforehand.
    vl_CAxis* adopted = axis.get();
    mImpl->axes.Adopt(index, axis);
    ListenToAxis(adopted);
}

void vl_CCoordinateSpace::SetBorrowedAxis(int32_t index, vl_CAxis* axis)
{
    StopListeningToAxis(GetAxis(index));
    mImpl->axes.SetAt(index, axis, false);
    ListenToAxis(axis);
}

std::unique_ptr<vl_CAxis> vl_CCoordinateSpace::ExtractAxis(int32_t index)
{
    StopListeningToAxis(GetAxis(index));
    return mImpl->axes.ExtractAt(index);
}

void vl_CCoordinateSpace::SwapAxes(int32_t i, int32_t j)
{
    // Both axes stay in the list, so the listening needs no change; only the index each axis keeps
    // of itself has to follow its new place.
    mImpl->axes.Swap(i, j);
    if (vl_CAxis* axis = GetAxis(i))
        axis->SetAxisIndex(i);
    if (vl_CAxis* axis = GetAxis(j))
        axis->SetAxisIndex(j);
}

int32_t vl_CCoordinateSpace::ReadAxes(qel_CReadStream& stream)
{
    // Reading replaces the axes, so the space lets go of the old ones while they still exist.
    for (int32_t i = 0; i < mImpl->axes.GetCount(); ++i)
        StopListeningToAxis(mImpl->axes.GetAt(i));
    try {
        mImpl->axes.Read(stream);
    } catch (...) {
        // Listen to what was read before passing the error on, so that no axis is left
        // deaf.
        for (int32_t i = 0; i < mImpl->axes.GetCount(); ++i)
            ListenToAxis(mImpl->axes.GetAt(i));
        throw;
    }
    for (int32_t i = 0; i < mImpl->axes.GetCount(); ++i)
        ListenToAxis(mImpl->axes.GetAt(i));
    return mImpl->axes.GetCount();
}

void vl_CCoordinateSpace::ReceiveNotification(qel_CNotification& notification)
{
    // Null when the sender is not an axis; the cases below allow for that.
    vl_CAxis* sender = dynamic_cast<vl_CAxis*>(notification.GetSender());
    switch (notification.GetCode()) {
    case kNotifyAxisLinkSelectionChanged:
        // Only an axis that has just become selected clears the others. Should a cleared axis
        // report its own change back here, it fails this test and the clearing goes no further.
        if (sender != nullptr && sender->IsLinkSelected()) {
            for (int32_t i = 0; i < mImpl->axes.GetCount(); ++i) {
                vl_CAxis* other = mImpl->axes.GetAt(i);
                if (other != nullptr && other != sender)
                    other->SetLinkSelected(false);
            }
        }
        Notify(kNotifyAxisLinkSelectionChanged);
        break;
    case kNotifyAxisLockChanged: {
        const int32_t index = mImpl->axes.IndexOf(sender);
        // The list index is turned back into a role: when swapped, a lock on the axis at index 1
        // is reported for role 0.
        vl_CAxisLockNotification lock(index < 0 ? -1 : FindRoleOfAxisIndex(index),
                                      sender != nullptr && sender->IsLocked());
        Broadcast(lock);
        break;
    }
    case kNotifyGraphObjectSelected:
    case kNotifyGraphCasesSelected:
    case kNotifyAxisExponentChanged:
        Broadcast(notification);
        break;
    default:
        break;
    }
}
