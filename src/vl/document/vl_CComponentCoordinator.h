// vl_CComponentCoordinator: the document's coordinator of its components, holding the
// records of which graph axes are linked to share one scale, and the undoable snapshot of
// those records.
#pragma once

#include "bdl_CAxisReference.h"
#include "bdl_MDocument.h"

#include "qel_CStreamedObjectCommand.h"
#include "qel_MStreamable.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_MCommandOwner;

// One group of linked axes, named by reference (the axes themselves are the graphs').
// Layer 'AxSn': int32 count, then each reference as a layered object ('AxEx'). A plain
// value.
class vl_CAxisLinkGroup : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("AxSn");

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // A count beyond the bytes left throws qel_XFormatError before anything is read.
    void ReadLayer(qel_CReadStream& stream);

    const std::vector<bdl_CAxisReference>& GetAxes() const { return mAxes; }
    std::vector<bdl_CAxisReference>& GetAxes() { return mAxes; }
    bool Contains(const bdl_CAxisReference& axis) const;

private:
    std::vector<bdl_CAxisReference> mAxes;
};

// The document's groups of linked axes. Layer 'axcr': int32 count, then each group as a
// layered object ('AxSn'). An axis belongs to one group at most.
class vl_CAxisLinkRecords : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("axcr");

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Replaces the groups only once the whole layer was read.
    void ReadLayer(qel_CReadStream& stream);

    // Puts a and b into one group: a new group, the group of one of them, or the two
    // groups merged. Nothing for a equal to b.
    void Link(const bdl_CAxisReference& a, const bdl_CAxisReference& b);
    // Takes the axis out of its group; a group left with one axis goes too.
    void Unlink(const bdl_CAxisReference& axis);
    // The group holding the axis, or null.
    const vl_CAxisLinkGroup* FindGroupOf(const bdl_CAxisReference& axis) const;
    // Every reference takes the document's owner id; references to components the
    // document does not hold are dropped, as are repeated references (within a group and
    // across groups, the first stays) and every group left with fewer than two axes.
    void Reconnect(uint32_t ownerId);

    const std::vector<vl_CAxisLinkGroup>& GetGroups() const { return mGroups; }

private:
    std::vector<vl_CAxisLinkGroup> mGroups;
};

// The links between the axes of a document's graphs as the graph layer keeps them (its
// axis coordination, a layered 'axcr' object with the bytes of vl_CAxisLinkRecords),
// seen from the coordinator, which owns it and cannot know its class.
class vl_MAxisLinks {
public:
    virtual ~vl_MAxisLinks() = default;
    // The object the coordinator's layer writes and reads.
    virtual qel_MStreamable& GetLinksObject() = 0;
    // After the document's components were read, and after an undo that put links back:
    // the links find their axes in the document again.
    virtual void Rebind(uint32_t ownerId) = 0;
};

// Makes the links each new coordinator owns; the graph layer installs it at start-up
// (qel_UServices.h).
class vl_MAxisLinksMaker {
public:
    virtual ~vl_MAxisLinksMaker() = default;
    // New links, or null: the coordinator then keeps its own records.
    virtual std::unique_ptr<vl_MAxisLinks> MakeAxisLinks() = 0;

    // The installed maker; without one, a maker that makes none.
    static vl_MAxisLinksMaker& Get();
    // Installs the maker (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static vl_MAxisLinksMaker* Install(vl_MAxisLinksMaker* maker);
};

// 'vlCC', under 'bdCC': the program's coordinator; its layer body is the document's axis
// links as a layered object: the graph layer's links when a maker made them at
// construction (vl_MAxisLinksMaker), else the records it owns. After the components of
// the document were read (also when reading failed) the document calls Reconnect.
// Main thread only.
class vl_CComponentCoordinator : public bdl_CComponentCoordinator {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("vlCC");

    vl_CComponentCoordinator();
    ~vl_CComponentCoordinator() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    int32_t GetLayerSize() const { return LinksObject().GetStreamedSize(); }
    void WriteLayer(qel_CWriteStream& stream) const { LinksObject().Write(stream); }
    void ReadLayer(qel_CReadStream& stream) { LinksObject().Read(stream); }

    vl_CAxisLinkRecords& GetAxisCoordination() { return mLinks; }
    const vl_CAxisLinkRecords& GetAxisCoordination() const { return mLinks; }
    // The graph layer's links, or null when the coordinator keeps its own records.
    vl_MAxisLinks* GetAxisLinks() const { return mAxisLinks.get(); }
    // The records' Reconnect, or the graph links' Rebind.
    virtual void Reconnect(uint32_t ownerId);
    void DidReadComponents(uint32_t ownerId) override { Reconnect(ownerId); }
    // Does an undoable snapshot of the links for the document ownerId (the first part
    // of a step that changes or removes axes), so that undo restores the links. As a side
    // effect, the snapshot joins the next command the history records (the command whose
    // Do runs it), undone after that command.
    void RunAxisCoordinationCommand(qel_MCommandOwner* target, uint32_t ownerId, bool asSideEffect = false);

private:
    const qel_MStreamable& LinksObject() const;
    qel_MStreamable& LinksObject();

    vl_CAxisLinkRecords mLinks;
    std::unique_ptr<vl_MAxisLinks> mAxisLinks;
};

// Saves the records' streamed state when made; undo and redo swap it with the current
// one and reconnect the records to the document. The records outlive the command.
class vl_CAxisLinkRecordsCommand : public qel_CStreamedObjectCommand {
public:
    vl_CAxisLinkRecordsCommand(qel_MCommandOwner* target, vl_CAxisLinkRecords& links, uint32_t ownerId);
    void AfterSwap() override { mLinks.Reconnect(mOwnerID); }

private:
    vl_CAxisLinkRecords& mLinks;
    uint32_t mOwnerID;
};
