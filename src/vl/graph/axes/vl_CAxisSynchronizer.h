// vl_CAxisSynchronizer: one group of linked numeric axes that always show the same range.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_CAxisReference.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CCellLinearAxis;

// 'axbr': an axis leaves every link (its graph breaks its links).
inline constexpr qel_FourCC kNotifyAxisBreakLinks = qel_FourChar("axbr");

// The members of the group, each an axis reference and the axis it resolved to (not owned;
// null until Rebind after reading). A change of any member's scale ('AXch') gives every
// other member its lower and upper bounds, once: the copies' own 'AXch' are ignored while
// the group is busy.
//
// Owned by the document's vl_CAxisCoordination, which deletes it. A group left with fewer
// than two axes dissolves: its last axis is marked not linked and the group is emptied;
// it never deletes itself, so that it is not destroyed inside a notification it is
// handling, and the coordination drops empty groups on its next operation. Listens to
// each member axis for 'AXch', 'AXpc', 'axbr' and -102; broadcasts -102 when destroyed.
// Main thread.
//
// Layer 'AxSn': int32 member count, then each member's reference as a whole nested
// object ('AxEx').
class vl_CAxisSynchronizer : public qel_MStreamable, public qel_MReceiver, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("AxSn");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CAxisSynchronizer, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CAxisSynchronizer();
    ~vl_CAxisSynchronizer() override;
    vl_CAxisSynchronizer(const vl_CAxisSynchronizer&) = delete;
    vl_CAxisSynchronizer& operator=(const vl_CAxisSynchronizer&) = delete;

    int32_t GetMemberCount() const;
    const vl_CAxisReference& GetReferenceAt(int32_t index) const;
    // Null for a member not resolved yet.
    vl_CCellLinearAxis* GetAxisAt(int32_t index) const;
    bool Contains(const vl_CCellLinearAxis* axis) const;
    bool ContainsReference(const vl_CAxisReference& reference) const;
    // Fewer than two members: the group has dissolved (or was read that way).
    bool IsDissolved() const { return GetMemberCount() < 2; }

    // Appends a member and listens to the axis (when not null).
    void AddAxis(vl_CCellLinearAxis* axis, const vl_CAxisReference& reference);
    // Appends every member of the other group whose axis is not here yet.
    void MergeFrom(const vl_CAxisSynchronizer& other);
    // When the axis is linked, every other member's axis takes its lower and then its
    // upper bound. Nothing while busy.
    void SyncFrom(const vl_CCellLinearAxis& axis);
    // Stops listening to the axis, marks it not linked and removes its members; the group
    // dissolves when one member is left. Nothing while busy.
    void RemoveAxis(vl_CCellLinearAxis* axis);
    // Lets go of every member without touching the axes (they moved to another group).
    void RemoveAllQuietly();
    // Appends the reference of every member whose reference equals neither a nor b (the
    // axes whose state an undoable link or unlink must record besides a and b).
    void RecordOthers(const vl_CAxisReference& a, const vl_CAxisReference& b,
                      std::vector<vl_CAxisReference>& others) const;
    // Each member's reference takes the document's owner id and resolves again; resolved
    // axes are listened to, and members that do not resolve are removed. The group
    // dissolves when fewer than two remain.
    void Rebind(uint32_t documentId);
    // Marks every member axis linked.
    void RelinkAll();

    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Drops the members first (their axes are let go); the members read carry references
    // only. A count that is negative or exceeds the bytes left throws qel_XFormatError.
    void ReadLayer(qel_CReadStream& stream);

private:
    void ListenToAxis(vl_CCellLinearAxis* axis);
    void RemoveMembersOf(const vl_CCellLinearAxis* axis);
    void DissolveIfAlone();

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
