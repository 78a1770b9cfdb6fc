// bdl_CComponent: the document-level object behind one box on the page, with its content,
// the reference that names a component by ids, its owner and the storage description
// that travels with every write and read of a component.
#pragma once

#include "qel_CCommand.h"
#include "qel_CString.h"
#include "qel_LArchiver.h"
#include "qel_MNotifier.h"
#include "qel_MStreamable.h"
#include "qel_UResourceIDs.h"

#include <cstdint>
#include <memory>

class bdl_CComponentContainer;
class bdl_CComponent;
class qel_CUndoHistory;

// Why a component is stored, what kind of storage it is and which container receives the
// components being read. Purposes: 0 made in memory, 1 document file (or a duplicate),
// 2 a copy kept for undo, 4 clipboard or drag data. Kind: 'Qdoc' for purposes 1 and 2,
// the interchange format for 4, 0 for 0. The container is not owned.
class bdl_CStorageSpec {
public:
    bdl_CStorageSpec(int16_t purpose, qel_FourCC kind) : bdl_CStorageSpec(purpose, kind, nullptr) {}
    bdl_CStorageSpec(int16_t purpose, qel_FourCC kind, bdl_CComponentContainer* container)
        : mPurpose(purpose), mKind(kind), mContainer(container)
    {
    }
    virtual ~bdl_CStorageSpec() = default;

    int16_t GetPurpose() const { return mPurpose; }
    qel_FourCC GetKind() const { return mKind; }
    bdl_CComponentContainer* GetContainer() const { return mContainer; }

    static constexpr qel_FourCC kDocumentKind = qel_FourChar("Qdoc");

private:
    int16_t mPurpose;
    qel_FourCC mKind;
    bdl_CComponentContainer* mContainer;
    uint32_t mReserved = 0;
};

// Names a component by (owner id, component id) without holding it; (0, 0) is the empty
// reference. Owner ids are run-time tokens of documents (bdl_CComponentContainer hands
// them out), never addresses. Layer 'CmRf': owner id, then component id, both uint32.
class bdl_CComponentReference : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CmRf");

    bdl_CComponentReference() = default;
    bdl_CComponentReference(uint32_t ownerId, uint32_t componentId) : mOwnerID(ownerId), mComponentID(componentId) {}
    // The component's reference; (0, 0) for null.
    explicit bdl_CComponentReference(const bdl_CComponent* component);

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    // Clears both ids first, so a short layer leaves the empty reference.
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const { return 8; }

    bool operator==(const bdl_CComponentReference& other) const
    {
        return mOwnerID == other.mOwnerID && mComponentID == other.mComponentID;
    }
    uint32_t GetOwnerID() const { return mOwnerID; }
    uint32_t GetComponentID() const { return mComponentID; }
    void SetOwnerID(uint32_t ownerId) { mOwnerID = ownerId; }
    void SetComponentID(uint32_t componentId) { mComponentID = componentId; }
    bool IsEmpty() const { return mOwnerID == 0 && mComponentID == 0; }
    void SetFromComponent(const bdl_CComponent* component);
    // The component, through the installed container interface; null when it is gone or
    // no interface is installed.
    bdl_CComponent* Resolve() const;

private:
    uint32_t mOwnerID = 0;
    uint32_t mComponentID = 0;
};

// What owns components and gives them ids: in practice a document's component container.
// Its owner id is what component references carry.
class bdl_MComponentOwner {
public:
    explicit bdl_MComponentOwner(uint32_t ownerId) : mOwnerID(ownerId) {}
    virtual ~bdl_MComponentOwner() = default;

    virtual qel_CUndoHistory& GetUndoHistory() = 0;
    virtual void SetChanged() { mChanged = true; }
    virtual void ClearChanged() { mChanged = false; }
    bool IsChanged() const { return mChanged; }
    uint32_t GetOwnerID() const { return mOwnerID; }

private:
    uint32_t mOwnerID;
    bool mChanged = false;
};

// The streamable body of a component: what the component shows. Layer 'QCnt' is empty.
// Knows its component only by reference.
class bdl_CContent : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("QCnt");

    bdl_CContent() = default;
    ~bdl_CContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    virtual void SetComponentReference(const bdl_CComponentReference& reference);
    const bdl_CComponentReference& GetComponentReference() const { return mReference; }
    // What WriteForStorage writes, counted.
    virtual int32_t GetSizeForStorage(const bdl_CStorageSpec& storageSpec) const;
    // The layered object; contents that store differently by kind override both.
    virtual void WriteForStorage(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const;
    virtual void ReadForStorage(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec);
    // Hooks, empty here.
    virtual void AttachToDocument(const bdl_CStorageSpec&) {}
    virtual void Reconnect() {}
    virtual void WillRemove() {}
    virtual void DidAdd() {}
    virtual void Update() {}

private:
    bdl_CComponentReference mReference;
};

// A component owns its content (made by Initialize through MakeContent, deleted with the
// component) and belongs to an owner (not owned; may be null), which gives it its id.
// Commands run on it land in the owner's undo history; a component without owner keeps a
// history of its own. Layer 'QCmp': one string, always written empty. Sends -102 when it
// goes away (qel_MNotifier). Main thread only.
class bdl_CComponent : public qel_LArchivable<bdl_CComponent>, public qel_MCommandOwner, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("QCmp");
    static constexpr int16_t kDefaultNameList = qel_UResourceIDs::kObjectNamesList;

    explicit bdl_CComponent(bdl_MComponentOwner* owner) : bdl_CComponent(owner, kDefaultNameList) {}
    bdl_CComponent(bdl_MComponentOwner* owner, int16_t nameListId);
    // Closes the component's own window (bdl_CComponentWindow), then deletes the content,
    // then the other parts.
    ~bdl_CComponent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const { return 1; }

    // Own layered object, a bool for the content, then the content's storage form.
    virtual int32_t GetSizeWithContent(const bdl_CStorageSpec& storageSpec) const;
    virtual void WriteWithContent(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const;
    // Reads into the existing content. A stream that says a content follows when the
    // component has none throws qel_XFormatError (its bytes could not be skipped safely).
    virtual void ReadWithContent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec);
    // After ReadWithContent: the stored record held something this class cannot keep (a
    // part of a kind this build lacks), so writing the component back would lose it. The
    // component archiver then reads the record again as a placeholder
    // (bdl_CComponentArchiver::RegisterMayDecline). False unless a class says otherwise.
    virtual bool DeclinesStoredRecord() const { return false; }
    // Content := MakeContent (the old one deleted).
    virtual void Initialize();
    // Takes the id when the component has none yet; then refreshes the content's reference.
    virtual void SetIdentity(bdl_MComponentOwner* owner, uint32_t id);
    int16_t GetNameListID() const { return mNameListID; }
    // Item `form` (0 to 2; above 2 counts as 0) of the name list; item 0 where a later
    // form's item is empty.
    virtual void GetDisplayName(qel_CString& name, int32_t form) const;
    qel_CUndoHistory& GetUndoHistory() override;
    // An interface object of the component ('FnSt' for fonts), or null.
    virtual void* QueryInterface(qel_FourCC) { return nullptr; }
    // The frame class that shows the component (key of the frame-creator registry).
    virtual qel_FourCC GetFrameClassID() const = 0;
    // The command-owner flag, then the owner's SetChanged.
    void MarkChanged() override;
    virtual void AttachContent(const bdl_CStorageSpec& storageSpec);
    virtual bool IsAvailable() const { return true; }
    virtual void RestoreWithContent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec);
    virtual void ReconnectContent();
    virtual void NoteReference(const bdl_CComponentReference&) {}
    virtual void ContentWillLeave();
    virtual void ContentDidJoin();
    virtual void ContentUpdate();

    // (owner's id, own id); (0, 0) without owner.
    void GetReference(bdl_CComponentReference& reference) const;
    bdl_MComponentOwner* GetOwner() const { return mOwner; }
    uint32_t GetID() const { return mID; }
    bdl_CContent* GetContent() const { return mContent.get(); }

protected:
    virtual std::unique_ptr<bdl_CContent> MakeContent() { return nullptr; }

private:
    bdl_MComponentOwner* mOwner;
    std::unique_ptr<bdl_CContent> mContent;
    uint32_t mID = 0;
    int16_t mNameListID;
    std::unique_ptr<qel_CUndoHistory> mOwnHistory;
};
