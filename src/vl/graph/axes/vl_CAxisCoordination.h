// vl_CAxisCoordination: the links between numeric axes of one document.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CAxisReference;
class vl_CAxisSynchronizer;
class vl_CCellLinearAxis;

// One vl_CAxisSynchronizer per group of linked axes, owned. Linking two axes puts them in
// one group (merging groups), and from then on a new range of any axis of a group reaches
// all the others. The groups name their axes by reference, so that they survive saving and
// reading; after reading (and after an undo that restores the links) Rebind resolves the
// references again.
//
// Groups that dissolve (fewer than two axes left) are deleted by the coordination's next
// Link, RemoveAxis, Rebind or read (writing skips them), never inside their own
// notifications. Owned by
// the document's component coordinator. Listens to its groups for -102. Main thread.
//
// Layer 'axcr': int32 group count, then each group with two or more members as a whole
// nested object ('AxSn').
class vl_CAxisCoordination : public qel_MStreamable, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("axcr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CAxisCoordination, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CAxisCoordination();
    ~vl_CAxisCoordination() override;
    vl_CAxisCoordination(const vl_CAxisCoordination&) = delete;
    vl_CAxisCoordination& operator=(const vl_CAxisCoordination&) = delete;

    // The groups that have not dissolved, in list order.
    std::vector<vl_CAxisSynchronizer*> GetSynchronizers() const;
    // The first group with a member of the reference or the axis; null when none.
    vl_CAxisSynchronizer* FindSynchronizerOf(const vl_CAxisReference& reference) const;
    vl_CAxisSynchronizer* FindSynchronizerOfAxis(const vl_CCellLinearAxis* axis) const;
    // An empty group, appended and owned.
    vl_CAxisSynchronizer* NewSynchronizer();

    // Links the axes of a and b: both are marked linked and end in one group (a merged
    // group is the one of b), and every axis of the group takes a's bounds. Nothing when
    // either does not resolve or both are in one group already.
    void Link(const vl_CAxisReference& a, const vl_CAxisReference& b);
    // The axis of the reference leaves its group; nothing when no group holds it.
    void RemoveAxis(const vl_CAxisReference& reference);
    // The references whose axis state an undoable link of a and b records: a, b and the
    // other members of their groups.
    std::vector<vl_CAxisReference> ListLinkUndo(const vl_CAxisReference& a, const vl_CAxisReference& b) const;
    // The same for unlinking the reference: it and the other members of its group.
    std::vector<vl_CAxisReference> ListUnlinkUndo(const vl_CAxisReference& reference) const;
    // Every member axis of every group is marked linked.
    void RelinkAll();
    // Every group rebinds to the document (vl_CAxisSynchronizer::Rebind); the groups left
    // with fewer than two axes are deleted.
    void Rebind(uint32_t documentId);

    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Deletes every group, then reads the groups; their members carry references only
    // until Rebind. A count that is negative or exceeds the bytes left throws
    // qel_XFormatError; groups read before a layer ends stay.
    void ReadLayer(qel_CReadStream& stream);

private:
    void PurgeDissolved();
    void Delete(vl_CAxisSynchronizer* synchronizer);

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
