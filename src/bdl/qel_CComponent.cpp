/*
 * Streams a component with its optional content and reduces a component to a pair of ids that can
 * be stored and resolved again later. The stored form is the component's own data, one flag byte,
 * then the content if the flag is set; reading follows the same order and relies on Initialize
 * having made the content beforehand. SetIdentity passes the ids on to the content, and the later
 * content calls are forwarded to it, doing nothing when there is none. With an owner, undo history
 * comes from it and change marks are passed on to it.
 */
#include "qel_CComponent.h"

#include "bdl_CContainerInterface.h"

#include "qel_CCountingStream.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "qel_UStringLists.h"

// ---- qel_CComponentReference

qel_CComponentReference::qel_CComponentReference(const qel_CComponent* component) { SetFromComponent(component); }

const qel_MStreamable::CClassNode& qel_CComponentReference::ClassNode()
{
    return qel_LStreamableClass<qel_CComponentReference, qel_MStreamable>::Instance();
}

void qel_CComponentReference::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt32(mOwnerID);
    stream.WriteUInt32(mComponentID);
}

void qel_CComponentReference::ReadLayer(qel_CReadStream& stream)
{
    // Both ids are cleared before the first read, so a stream that throws there leaves the null
    // pair 0, 0 instead of the previous reference. A failure at the second word leaves the new
    // owner id with component id 0.
    mOwnerID = 0;
    mComponentID = 0;
    mOwnerID = stream.ReadUInt32();
    mComponentID = stream.ReadUInt32();
}

void qel_CComponentReference::SetFromComponent(const qel_CComponent* component)
{
    if (component == nullptr) {
        mOwnerID = 0;
        mComponentID = 0;
    } else {
        component->GetReference(*this);
    }
}

qel_CComponent* qel_CComponentReference::Resolve() const
{
    // Nothing is cached: each call looks the ids up again, so callers have to handle null whenever
    // the component cannot be found or no container interface exists.
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    return interface == nullptr ? nullptr : interface->FindReferencedComponent(*this);
}

// ---- qel_CContent

qel_CContent::~qel_CContent() = default;

const qel_MStreamable::CClassNode& qel_CContent::ClassNode()
{
    return qel_LStreamableClass<qel_CContent, qel_MStreamable>::Instance();
}

void qel_CContent::SetComponentReference(const qel_CComponentReference& reference)
{
    mReference.SetOwnerID(reference.GetOwnerID());
    mReference.SetComponentID(reference.GetComponentID());
}

int32_t qel_CContent::GetSizeForStorage(const qel_CStorageSpec& spec) const
{
    // The size comes from a full trial write into a counting stream, so it follows WriteForStorage
    // by itself, at the cost of one more pass over the content.
    qel_CCountingStream counter;
    WriteForStorage(counter, spec);
    return counter.GetCount();
}

void qel_CContent::WriteForStorage(qel_CWriteStream& stream, const qel_CStorageSpec&) const { Write(stream); }

void qel_CContent::ReadForStorage(qel_CReadStream& stream, const qel_CStorageSpec&) { Read(stream); }

// ---- qel_CComponent

qel_CComponent::qel_CComponent(qel_MComponentOwner* owner, int16_t nameListId)
    : mOwner(owner), mNameListID(nameListId)
{
}

qel_CComponent::~qel_CComponent()
{
    // The content goes before the command-owner and notifier parts.
    mContent.reset();
}

const qel_MStreamable::CClassNode& qel_CComponent::ClassNode()
{
    return qel_LStreamableClass<qel_CComponent, qel_MStreamable>::Instance();
}

// The string carries none of the component's state, but ReadLayer consumes one here; dropping it
// on one side only would shift everything read after it.
void qel_CComponent::WriteLayer(qel_CWriteStream& stream) const { qel_CString().WriteToStream(stream); }

void qel_CComponent::ReadLayer(qel_CReadStream& stream)
{
    qel_CString discarded;
    discarded.ReadFromStream(stream);
}

int32_t qel_CComponent::GetSizeWithContent(const qel_CStorageSpec& spec) const
{
    // The 1 is the flag byte of WriteWithContent: a component of 40 bytes takes 41 without a
    // content and 141 with one of 100 bytes.
    return GetStreamedSize() + 1 + (mContent ? mContent->GetSizeForStorage(spec) : 0);
}

void qel_CComponent::WriteWithContent(qel_CWriteStream& stream, const qel_CStorageSpec& spec) const
{
    Write(stream);
    stream.WriteBool(mContent != nullptr);
    if (mContent)
        mContent->WriteForStorage(stream, spec);
}

void qel_CComponent::ReadWithContent(qel_CReadStream& stream, const qel_CStorageSpec& spec)
{
    Read(stream);
    if (stream.ReadBool()) {
        // The content is read into the existing object, never created here. Without one the bytes
        // that follow could not be consumed, so the read stops with an error naming the archive
        // id.
        if (!mContent)
            throw qel_XFormatError("qel_CComponent: the stored component has a content, but '" +
                                   qel_FourCharText(GetArchiveID()) + "' makes none");
        mContent->ReadForStorage(stream, spec);
    }
}

void qel_CComponent::Initialize() { mContent = MakeContent(); }

void qel_CComponent::SetIdentity(qel_MComponentOwner*, uint32_t id)
{
    // The first nonzero id stays: after 7, a call with 9 keeps 7. The content's reference is
    // refreshed on both calls.
    if (mID == 0)
        mID = id;
    if (mContent) {
        qel_CComponentReference reference;
        GetReference(reference);
        mContent->SetComponentReference(reference);
    }
}

void qel_CComponent::GetDisplayName(qel_CString& name, int32_t form) const
{
    // Forms outside 0 to 2 become 0, and a form missing from the list falls back to item 0: form 5
    // asks for item 0 at once, form 2 asks for item 2 and then item 0.
    if (form < 0 || form > 2)
        form = 0;
    CStringListReader reader = OpenStringListReader(mNameListID);
    if (!TryReadStringListItem(reader, form, name) && form != 0)
        TryReadStringListItem(reader, 0, name);
}

qel_CUndoHistory& qel_CComponent::GetUndoHistory()
{
    if (mOwner != nullptr)
        return mOwner->GetUndoHistory();
    // Only a component without an owner gets a history of its own, made at the first request.
    if (!mOwnHistory)
        mOwnHistory = std::make_unique<qel_CUndoHistory>();
    return *mOwnHistory;
}

void qel_CComponent::MarkChanged()
{
    qel_MCommandOwner::MarkChanged();
    if (mOwner != nullptr)
        mOwner->SetChanged();
}

void qel_CComponent::AttachContent(const qel_CStorageSpec& spec)
{
    if (mContent)
        mContent->AttachToDocument(spec);
}

void qel_CComponent::RestoreWithContent(qel_CReadStream& stream, const qel_CStorageSpec& spec)
{
    ReadWithContent(stream, spec);
    ReconnectContent();
}

void qel_CComponent::ReconnectContent()
{
    if (mContent)
        mContent->Reconnect();
}

void qel_CComponent::ContentWillLeave()
{
    if (mContent)
        mContent->WillRemove();
}

void qel_CComponent::ContentDidJoin()
{
    if (mContent)
        mContent->DidAdd();
}

void qel_CComponent::ContentUpdate()
{
    if (mContent)
        mContent->Update();
}

void qel_CComponent::GetReference(qel_CComponentReference& reference) const
{
    // Without an owner the reference is 0, 0 even when mID is set, because a component id is given
    // out only together with its owner's id.
    if (mOwner == nullptr) {
        reference.SetOwnerID(0);
        reference.SetComponentID(0);
    } else {
        reference.SetOwnerID(mOwner->GetOwnerID());
        reference.SetComponentID(mID);
    }
}
