// bdl_CComponentContainer: a document's components, kept by id, and the components block
// of the document stream.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CFileSpec.h"

#include <cstdint>
#include <map>
#include <memory>

class qel_CHostWindow;
class qel_CReadStream;
class qel_CWriteStream;

// Keeps the components by id (owned) with the stream position of each one's record, and
// hands out ids: a new component gets the largest id given so far plus one, and ids of
// removed components are never reused while the container lives. Every add, removal and
// revert marks the owner changed.
//
// Each container has an owner id, a token from the process-wide owner id table: while the
// container lives, FindByOwnerID answers it for its token (component references name
// their document by it). Main thread only.
class bdl_CComponentContainer : public bdl_MComponentOwner {
public:
    // A fresh token of the owner id table (never 0, never handed out twice).
    static uint32_t AllocateOwnerID();
    // The container of the token, or null.
    static bdl_CComponentContainer* FindByOwnerID(uint32_t ownerId);

    // Registers the container under ownerId (AllocateOwnerID's token).
    explicit bdl_CComponentContainer(uint32_t ownerId);
    // Deletes every component.
    ~bdl_CComponentContainer() override;
    bdl_CComponentContainer(const bdl_CComponentContainer&) = delete;
    bdl_CComponentContainer& operator=(const bdl_CComponentContainer&) = delete;

    // The window that shows the document's page; none here.
    virtual qel_CHostWindow* GetPlatformWindow() const { return nullptr; }
    virtual bool HasFile() const { return false; }
    // The file the document was last opened from or saved to; unspecified when it has
    // none (untitled, or read only in part). None here.
    virtual qel_CFileSpec GetDocumentFile() const { return {}; }

    // Enters the component under the id (an existing entry keeps its stream position; a
    // component already there is replaced and deleted), gives it its identity and lets
    // its content join. Takes ownership.
    void AddComponent(std::unique_ptr<bdl_CComponent> component, uint32_t id, int32_t position);
    // Under max id + 1; marks the document changed. Answers the component.
    bdl_CComponent* AddNewComponent(std::unique_ptr<bdl_CComponent> component);
    // Closes the component's own window (bdl_CComponentWindow), lets the content leave and
    // hands the component back to the caller (null when the container does not hold it);
    // the entry stays, so the id is not reused.
    virtual std::unique_ptr<bdl_CComponent> RemoveComponent(bdl_CComponent* component);
    bdl_CComponent* FindComponent(uint32_t id) const;
    bool HasComponent(uint32_t id) const;
    // In increasing id order.
    bdl_CComponent* GetFirstComponent() const;
    // Null after the last one, and for a component the container does not hold.
    bdl_CComponent* GetNextComponent(const bdl_CComponent* component) const;
    int32_t CountComponents() const;
    int32_t CountComponentsOfClass(qel_FourCC classId) const;
    virtual void ForEachNoteReference(const bdl_CComponentReference& reference);
    void AttachAllContents(const bdl_CStorageSpec& storageSpec);
    // The component was read from or written to a document stream.
    bool HasStreamPosition(const bdl_CComponent* component) const;
    // Reads the component again from its record in the stream (the caller has read the
    // content root of the same stream first).
    void RevertComponent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec, bdl_CComponent* component);
    // Gives the component the state of its counterpart in saved, a container just read
    // from the document's file: the component of the same id and class there is written
    // under storage (1, 'Qdoc') and the component restores itself from those bytes (its
    // own RestoreWithContent, under this container); then the document is marked changed.
    // Throws qel_XFormatError "The saved file holds no record of this object (id <id>)."
    // when saved has no component of that id and class (a placeholder is of another
    // class); nothing changes then.
    void RevertComponentFrom(bdl_CComponentContainer& saved, bdl_CComponent* component);
    // Closes the components' own windows, then deletes every component and empties the
    // map; the max id stays.
    void DeleteAllComponents();
    uint32_t GetMaxID() const { return mMaxID; }
    uint32_t GetReadMaxID() const { return mReadMaxID; }

    // The components block: uint32 max id, int32 count, then per component its uint32 id
    // and its archiver record (bdl_CComponentArchiver). Every component counted is
    // written (an unregistered class as a placeholder).
    void WriteComponents(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec);
    // Reads a components block into the container (storageSpec names it). A stored id of 0, or
    // one above the stored max id, becomes max id + 1; an id that already holds a
    // component is a format error. Counts are checked against the bytes left. A read that
    // fails with an I/O error, or whose stream is cut inside a component (that component
    // is kept with what it read, and the read ends there), keeps what was read, attaches
    // the contents and throws qel_XErrorReport with text 2052 ("... <1> of <2> objects
    // were at least partially restored."); other exceptions pass on after the contents
    // are attached.
    void ReadComponents(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec);

    // Positions recorded by the content root ('Font': where the font table began).
    const std::map<qel_FourCC, int32_t>& GetPositions() const { return mPositions; }
    void SetPositions(const std::map<qel_FourCC, int32_t>& positions) { mPositions = positions; }

private:
    struct SEntry {
        std::unique_ptr<bdl_CComponent> component;
        int32_t position = 0;
    };

    // The id for a component joining: one past the largest handed out, or, once the ids
    // have reached the top, the lowest id that no entry holds. Never 0 (no component).
    uint32_t TakeNewID();

    std::map<uint32_t, SEntry> mComponents;
    uint32_t mMaxID = 0;
    uint32_t mReadMaxID = 0;
    std::map<qel_FourCC, int32_t> mPositions;
};
