#include "bdl_CComponentContainer.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CComponentWindow.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CSink.h"
#include "qel_CTextResource.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UParamTokens.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

std::unordered_map<uint32_t, bdl_CComponentContainer*>& OwnerTable()
{
    static std::unordered_map<uint32_t, bdl_CComponentContainer*> table;
    return table;
}

// The smallest component record: id 4, class id 4, an object header 4, the content flag 1.
constexpr int64_t kSmallestComponentRecord = 13;

}  // namespace

uint32_t bdl_CComponentContainer::AllocateOwnerID()
{
    static uint32_t next = 0;
    do {
        ++next;
    } while (next == 0 || OwnerTable().count(next) != 0);
    return next;
}

bdl_CComponentContainer* bdl_CComponentContainer::FindByOwnerID(uint32_t ownerId)
{
    const auto it = OwnerTable().find(ownerId);
    return it == OwnerTable().end() ? nullptr : it->second;
}

bdl_CComponentContainer::bdl_CComponentContainer(uint32_t ownerId) : bdl_MComponentOwner(ownerId)
{
    if (ownerId != 0)
        OwnerTable()[ownerId] = this;
}

bdl_CComponentContainer::~bdl_CComponentContainer()
{
    DeleteAllComponents();
    const auto it = OwnerTable().find(GetOwnerID());
    if (it != OwnerTable().end() && it->second == this)
        OwnerTable().erase(it);
}

void bdl_CComponentContainer::AddComponent(std::unique_ptr<bdl_CComponent> component, uint32_t id, int32_t position)
{
    if (!component)
        return;
    auto [it, made] = mComponents.try_emplace(id);
    if (made)
        it->second.position = position;
    // A component already under the id is replaced and deleted (ReadComponents refuses
    // files that store one id twice before it gets here).
    if (it->second.component)
        it->second.component->ContentWillLeave();
    it->second.component = std::move(component);
    it->second.component->SetIdentity(this, id);
    it->second.component->ContentDidJoin();
}

bdl_CComponent* bdl_CComponentContainer::AddNewComponent(std::unique_ptr<bdl_CComponent> component)
{
    if (!component)
        return nullptr;
    bdl_CComponent* added = component.get();
    AddComponent(std::move(component), TakeNewID(), 0);
    SetChanged();
    return added;
}

uint32_t bdl_CComponentContainer::TakeNewID()
{
    while (mMaxID < UINT32_MAX) {
        ++mMaxID;
        if (mComponents.count(mMaxID) == 0)
            return mMaxID;
    }
    // A file may store the largest id there is: counting on would wrap to 0 and then onto
    // the ids of components already present. An entry keeps its id while its component is
    // away (undo can bring it back), so only ids without an entry are free.
    uint32_t id = 1;
    for (const auto& [used, entry] : mComponents) {
        if (used < id)
            continue;
        if (used != id)
            break;
        if (id == UINT32_MAX)
            throw qel_XOverflowError("bdl_CComponentContainer: every component id is in use");
        ++id;
    }
    return id;
}

std::unique_ptr<bdl_CComponent> bdl_CComponentContainer::RemoveComponent(bdl_CComponent* component)
{
    if (component == nullptr)
        return nullptr;
    const auto it = mComponents.find(component->GetID());
    if (it == mComponents.end() || it->second.component.get() != component)
        return nullptr;
    // A component that leaves the document is no longer shown in a window of its own.
    bdl_CComponentWindow::Close(component);
    component->ContentWillLeave();
    std::unique_ptr<bdl_CComponent> removed = std::move(it->second.component);
    SetChanged();
    return removed;
}

bdl_CComponent* bdl_CComponentContainer::FindComponent(uint32_t id) const
{
    const auto it = mComponents.find(id);
    return it == mComponents.end() ? nullptr : it->second.component.get();
}

bool bdl_CComponentContainer::HasComponent(uint32_t id) const { return id != 0 && FindComponent(id) != nullptr; }

bdl_CComponent* bdl_CComponentContainer::GetFirstComponent() const
{
    for (const auto& [id, entry] : mComponents)
        if (entry.component)
            return entry.component.get();
    return nullptr;
}

bdl_CComponent* bdl_CComponentContainer::GetNextComponent(const bdl_CComponent* component) const
{
    if (component == nullptr)
        return nullptr;
    auto it = mComponents.find(component->GetID());
    if (it == mComponents.end() || it->second.component.get() != component)
        return nullptr;
    for (++it; it != mComponents.end(); ++it)
        if (it->second.component)
            return it->second.component.get();
    return nullptr;
}

int32_t bdl_CComponentContainer::CountComponents() const
{
    int32_t count = 0;
    for (const auto& [id, entry] : mComponents)
        count += entry.component ? 1 : 0;
    return count;
}

int32_t bdl_CComponentContainer::CountComponentsOfClass(qel_FourCC classId) const
{
    int32_t count = 0;
    for (const auto& [id, entry] : mComponents)
        count += entry.component && entry.component->GetArchiveID() == classId ? 1 : 0;
    return count;
}

void bdl_CComponentContainer::ForEachNoteReference(const bdl_CComponentReference& reference)
{
    for (const auto& [id, entry] : mComponents)
        if (entry.component)
            entry.component->NoteReference(reference);
}

void bdl_CComponentContainer::AttachAllContents(const bdl_CStorageSpec& storageSpec)
{
    for (const auto& [id, entry] : mComponents)
        if (entry.component)
            entry.component->AttachContent(storageSpec);
}

bool bdl_CComponentContainer::HasStreamPosition(const bdl_CComponent* component) const
{
    if (component == nullptr)
        return false;
    const auto it = mComponents.find(component->GetID());
    return it != mComponents.end() && it->second.component.get() == component && it->second.position != 0;
}

void bdl_CComponentContainer::RevertComponent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec,
                                              bdl_CComponent* component)
{
    if (!HasStreamPosition(component))
        return;
    stream.GetSink().SetPosition(mComponents.find(component->GetID())->second.position);
    stream.ReadUInt32();
    component->RestoreWithContent(stream, storageSpec);
    SetChanged();
}

void bdl_CComponentContainer::RevertComponentFrom(bdl_CComponentContainer& saved, bdl_CComponent* component)
{
    if (component == nullptr)
        return;
    const bdl_CComponent* stored = saved.FindComponent(component->GetID());
    if (stored == nullptr || stored->GetArchiveID() != component->GetArchiveID())
        throw qel_XFormatError("The saved file holds no record of this object (id " +
                               std::to_string(component->GetID()) + ").");
    // The saved counterpart was read whole with the file's numbering of units and fonts;
    // its own bytes, written here in the program's numbering, are what the component reads.
    qel_CDequeSink out;
    {
        qel_CWriteStream writer(out, true);
        stored->WriteWithContent(writer, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, &saved));
    }
    std::vector<uint8_t> bytes(out.GetBytes().begin(), out.GetBytes().end());
    qel_CMemorySink in(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream reader(in, true);
    component->RestoreWithContent(reader, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, this));
    SetChanged();
}

void bdl_CComponentContainer::DeleteAllComponents()
{
    // The components' own windows close while every component and content still stands:
    // a window's frame may read the contents of others (a table its collection's) as it
    // goes.
    for (auto& [id, entry] : mComponents)
        if (entry.component)
            bdl_CComponentWindow::Close(entry.component.get());
    for (auto& [id, entry] : mComponents)
        if (entry.component)
            entry.component->ContentWillLeave();
    // Take them out before deleting, so that a component going away never finds another
    // half-destroyed one through the container.
    std::map<uint32_t, SEntry> components;
    components.swap(mComponents);
    components.clear();
    SetChanged();
}

void bdl_CComponentContainer::WriteComponents(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec)
{
    stream.WriteUInt32(mMaxID);
    stream.WriteInt32(CountComponents());
    const bdl_CComponentArchiver& archiver = bdl_CComponentArchiver::Get();
    for (auto& [id, entry] : mComponents) {
        if (!entry.component)
            continue;
        stream.WriteUInt32(id);
        entry.position = stream.GetSink().GetPosition();
        archiver.Write(stream, storageSpec, *entry.component);
    }
}

void bdl_CComponentContainer::ReadComponents(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec)
{
    mMaxID = stream.ReadUInt32();
    mReadMaxID = mMaxID;
    const int32_t count = stream.ReadInt32();
    stream.CheckCount(count, kSmallestComponentRecord, "components");
    const bdl_CComponentArchiver& archiver = bdl_CComponentArchiver::Get();
    try {
        for (int32_t i = 0; i < count; ++i) {
            uint32_t id = stream.ReadUInt32();
            const int32_t position = stream.GetSink().GetPosition();
            std::unique_ptr<bdl_CComponent> component = archiver.Read(stream, storageSpec);
            if (!component)
                continue;
            if (id == 0 || id > mMaxID)
                id = TakeNewID();
            if (FindComponent(id) != nullptr)
                throw qel_XFormatError("bdl_CComponentContainer: component id " + std::to_string(id) +
                                       " is stored twice");
            AddComponent(std::move(component), id, position);
            // A component cut short keeps what it read; nothing of the file follows it.
            if (stream.IsCut())
                break;
        }
    } catch (const qel_XIOError&) {
        // The format absorbs a component that cannot be read: what was read stays, and
        // the user learns how much of the file came back.
        AttachAllContents(storageSpec);
        qel_CString text = qel_CTextResource(2052).GetText();
        ReplaceParamToken(text, 1, std::to_string(CountComponents()));
        ReplaceParamToken(text, 2, std::to_string(count));
        throw qel_XErrorReport(text);
    } catch (...) {
        AttachAllContents(storageSpec);
        throw;
    }
    AttachAllContents(storageSpec);
    if (CountComponents() < count || stream.IsCut()) {
        qel_CString text = qel_CTextResource(2052).GetText();
        ReplaceParamToken(text, 1, std::to_string(CountComponents()));
        ReplaceParamToken(text, 2, std::to_string(count));
        throw qel_XErrorReport(text);
    }
}
