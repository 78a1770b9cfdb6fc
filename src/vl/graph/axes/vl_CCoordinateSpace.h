// vl_CCoordinateSpace: a graph's axes by axis index and the map from a plot's roles to
// them; its lock notification and the description plots give of the space they need.
#pragma once

#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CReadStream;
class vl_CAxis;
class vl_CAxisList;

// Codes graph views broadcast on axes: an object or cases were selected in the graph.
inline constexpr qel_FourCC kNotifyGraphObjectSelected = qel_FourChar("GObS");
inline constexpr qel_FourCC kNotifyGraphCasesSelected = qel_FourChar("GCsS");

// 'AXlc' as the coordinate space passes it on: the role of the axis whose lock changed
// (-1 when no role maps to it) and whether it is locked now.
class vl_CAxisLockNotification : public qel_CNotification {
public:
    vl_CAxisLockNotification(int32_t role, bool locked);
    int32_t GetRole() const { return mRole; }
    bool IsLocked() const { return mLocked; }

private:
    int32_t mRole;
    bool mLocked;
};

// The axis kinds a plot wants, by role, and whether roles 0 and 1 change places.
class vl_CCoordinateSpaceDescrip {
public:
    vl_CCoordinateSpaceDescrip() = default;
    virtual ~vl_CCoordinateSpaceDescrip() = default;

    int32_t GetCount() const { return static_cast<int32_t>(mKinds.size()); }
    // The null kind beyond the roles described.
    int32_t GetKind(int32_t role) const;
    // Grows the description with null kinds as needed; a negative role throws
    // std::out_of_range.
    void SetKind(int32_t role, int32_t kind);
    bool IsSwapped() const { return mSwapped; }
    void SetSwapped(bool swapped) { mSwapped = swapped; }

private:
    std::vector<int32_t> mKinds;
    bool mSwapped = false;
};

// The base of plots and other analyses over cases, so that creators hand them out
// through one type.
class vl_CInquiry {
public:
    virtual ~vl_CInquiry() = default;
};

// The axes of a graph, owned or borrowed, in an axis list by axis index (0 horizontal,
// 1 vertical, 2 legend), and the role map: entry r is the axis index that serves role r,
// [0, 1, 2, 3, 2] at first (roles 2 and 4 both use the legend). Listens to its axes for
// 'AXlc', 'GObS', 'GCsS', 'ALSC' and 'avmc' and passes them on: 'ALSC' after clearing the
// link selection of every other axis, 'AXlc' as a vl_CAxisLockNotification, the others
// unchanged. Owned by its graph. Main thread.
class vl_CCoordinateSpace : public qel_MReceiver, public qel_MNotifier {
public:
    static constexpr int32_t kRoleCount = 5;

    vl_CCoordinateSpace();
    ~vl_CCoordinateSpace() override;

    vl_CAxis* GetAxis(int32_t index) const;
    vl_CAxisList& GetAxisList() const;
    // -1 for a role outside the map.
    int32_t GetAxisIndexOfRole(int32_t role) const;
    vl_CAxis* GetAxisForRole(int32_t role) const;
    // The first role that maps to the index; -1 when none does.
    int32_t FindRoleOfAxisIndex(int32_t index) const;
    // Role 0 to index 1 and role 1 to index 0 when swapped, else 0 and 1.
    void SetSwapped(bool swapped);
    // The first role map again, and no axes (owned ones deleted).
    void Reset();
    bool IsBorrowedAxis(int32_t index) const;
    bool IsComplete() const;
    // The space owns the axis (the holder is emptied) and listens to it; a previous owned
    // axis at the index is deleted.
    void AdoptAxis(int32_t index, std::unique_ptr<vl_CAxis>& axis);
    // The same for an axis someone else owns.
    void SetBorrowedAxis(int32_t index, vl_CAxis* axis);
    // The owned axis at the index, no longer listened to; the entry is left empty.
    std::unique_ptr<vl_CAxis> ExtractAxis(int32_t index);
    // Exchanges two entries and gives each axis its new index ('AXpc' where it changed).
    void SwapAxes(int32_t i, int32_t j);
    // Calls the functor with (axis, index) for indices 0, 1 and 2 that hold an axis.
    template <class F>
    void DoToEachAxis(F&& func) const
    {
        for (int32_t index = 0; index < 3; ++index) {
            if (vl_CAxis* axis = GetAxis(index))
                func(*axis, index);
        }
    }
    // Reads an axis list object (replacing the axes) and listens to its axes; answers the
    // number of entries. Errors of the stream pass through, with the axes read so far kept.
    int32_t ReadAxes(qel_CReadStream& stream);

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    void ListenToAxis(vl_CAxis* axis);
    void StopListeningToAxis(vl_CAxis* axis);

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
