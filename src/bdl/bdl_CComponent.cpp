#include "bdl_CComponent.h"

#include "bdl_CComponentWindow.h"
#include "bdl_CContainerInterface.h"

#include "qel_CCountingStream.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "qel_UStringLists.h"

// ---- bdl_CComponentReference

bdl_CComponentReference::bdl_CComponentReference(const bdl_CComponent* component) { SetFromComponent(component); }

const qel_MStreamable::CClassNode& bdl_CComponentReference::ClassNode()
{
    return qel_LStreamableClass<bdl_CComponentReference, qel_MStreamable>::Instance();
}

void bdl_CComponentReference::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt32(mOwnerID);
    stream.WriteUInt32(mComponentID);
}

void bdl_CComponentReference::ReadLayer(qel_CReadStream& stream)
{
    mOwnerID = 0;
    mComponentID = 0;
    mOwnerID = stream.ReadUInt32();
    mComponentID = stream.ReadUInt32();
}

void bdl_CComponentReference::SetFromComponent(const bdl_CComponent* component)
{
    if (component == nullptr) {
        mOwnerID = 0;
        mComponentID = 0;
    } else {
        component->GetReference(*this);
    }
}

bdl_CComponent* bdl_CComponentReference::Resolve() const
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    return interface == nullptr ? nullptr : interface->FindReferencedComponent(*this);
}

// ---- bdl_CContent

bdl_CContent::~bdl_CContent() = default;

const qel_MStreamable::CClassNode& bdl_CContent::ClassNode()
{
    return qel_LStreamableClass<bdl_CContent, qel_MStreamable>::Instance();
}

void bdl_CContent::SetComponentReference(const bdl_CComponentReference& reference)
{
    mReference.SetOwnerID(reference.GetOwnerID());
    mReference.SetComponentID(reference.GetComponentID());
}

int32_t bdl_CContent::GetSizeForStorage(const bdl_CStorageSpec& storageSpec) const
{
    qel_CCountingStream counter;
    WriteForStorage(counter, storageSpec);
    return counter.GetCount();
}

void bdl_CContent::WriteForStorage(qel_CWriteStream& stream, const bdl_CStorageSpec&) const { Write(stream); }

void bdl_CContent::ReadForStorage(qel_CReadStream& stream, const bdl_CStorageSpec&) { Read(stream); }

// ---- bdl_CComponent

bdl_CComponent::bdl_CComponent(bdl_MComponentOwner* owner, int16_t nameListId)
    : mOwner(owner), mNameListID(nameListId)
{
}

bdl_CComponent::~bdl_CComponent()
{
    // The window that shows the component by itself goes first: its frame's views read
    // the content while they are taken down. Then the content, before the command-owner
    // and notifier parts (whose -102 only reaches receivers that hold no views of it).
    bdl_CComponentWindow::Close(this);
    mContent.reset();
}

const qel_MStreamable::CClassNode& bdl_CComponent::ClassNode()
{
    return qel_LStreamableClass<bdl_CComponent, qel_MStreamable>::Instance();
}

void bdl_CComponent::WriteLayer(qel_CWriteStream& stream) const { qel_CString().WriteToStream(stream); }

void bdl_CComponent::ReadLayer(qel_CReadStream& stream)
{
    qel_CString discarded;
    discarded.ReadFromStream(stream);
}

int32_t bdl_CComponent::GetSizeWithContent(const bdl_CStorageSpec& storageSpec) const
{
    return GetStreamedSize() + 1 + (mContent ? mContent->GetSizeForStorage(storageSpec) : 0);
}

void bdl_CComponent::WriteWithContent(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const
{
    Write(stream);
    stream.WriteBool(mContent != nullptr);
    if (mContent)
        mContent->WriteForStorage(stream, storageSpec);
}

void bdl_CComponent::ReadWithContent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec)
{
    Read(stream);
    if (stream.ReadBool()) {
        if (!mContent)
            throw qel_XFormatError("bdl_CComponent: the stored component has a content, but '" +
                                   qel_FourCharText(GetArchiveID()) + "' makes none");
        mContent->ReadForStorage(stream, storageSpec);
    }
}

void bdl_CComponent::Initialize() { mContent = MakeContent(); }

void bdl_CComponent::SetIdentity(bdl_MComponentOwner*, uint32_t id)
{
    if (mID == 0)
        mID = id;
    if (mContent) {
        bdl_CComponentReference reference;
        GetReference(reference);
        mContent->SetComponentReference(reference);
    }
}

void bdl_CComponent::GetDisplayName(qel_CString& name, int32_t form) const
{
    if (form < 0 || form > 2)
        form = 0;
    qel_CStringListReader reader = OpenStringListReader(mNameListID);
    if (!TryReadStringListItem(reader, form, name) && form != 0)
        TryReadStringListItem(reader, 0, name);
}

qel_CUndoHistory& bdl_CComponent::GetUndoHistory()
{
    if (mOwner != nullptr)
        return mOwner->GetUndoHistory();
    if (!mOwnHistory)
        mOwnHistory = std::make_unique<qel_CUndoHistory>();
    return *mOwnHistory;
}

void bdl_CComponent::MarkChanged()
{
    qel_MCommandOwner::MarkChanged();
    if (mOwner != nullptr)
        mOwner->SetChanged();
}

void bdl_CComponent::AttachContent(const bdl_CStorageSpec& storageSpec)
{
    if (mContent)
        mContent->AttachToDocument(storageSpec);
}

void bdl_CComponent::RestoreWithContent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec)
{
    ReadWithContent(stream, storageSpec);
    ReconnectContent();
}

void bdl_CComponent::ReconnectContent()
{
    if (mContent)
        mContent->Reconnect();
}

void bdl_CComponent::ContentWillLeave()
{
    if (mContent)
        mContent->WillRemove();
}

void bdl_CComponent::ContentDidJoin()
{
    if (mContent)
        mContent->DidAdd();
}

void bdl_CComponent::ContentUpdate()
{
    if (mContent)
        mContent->Update();
}

void bdl_CComponent::GetReference(bdl_CComponentReference& reference) const
{
    if (mOwner == nullptr) {
        reference.SetOwnerID(0);
        reference.SetComponentID(0);
    } else {
        reference.SetOwnerID(mOwner->GetOwnerID());
        reference.SetComponentID(mID);
    }
}
