#include "vl_CMeterInfoStreamable.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CDataElement.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_CMeterSource.h"

void vl_CMeterInfoStreamable::SetSource(vl_CMeterSource* source)
{
    mSource = source;
    SetInterface(source != nullptr ? vl_CMeterInterfaceRegistry::Instance().FindInterfaceById(source->GetInterfaceID())
                                   : nullptr);
}

void vl_CMeterInfoStreamable::SetInterface(vl_CMeterInterface* interface)
{
    if (interface == mInterface)
        return;
    if (mInterface != nullptr)
        StopListening(mInterface);
    mInterface = interface;
    // Only its end matters.
    if (interface != nullptr)
        ListenTo(interface, kNotifyNotifierDying);
}

void vl_CMeterInfoStreamable::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == mInterface)
        mInterface = nullptr;
}

qel_CString vl_CMeterInfoStreamable::GetSourceName() const
{
    return mSource != nullptr ? mSource->GetName() : mSourceName;
}

bool vl_CMeterInfoStreamable::FindInterface(vl_MMeterSlotHolder& holder)
{
    if (mSource == nullptr)
        return false;
    vl_SMeterSlot slot = mSlot;
    vl_CMeterInterface* found =
        vl_CMeterInterfaceRegistry::Instance().FindInterfaceForSource(holder, *mSource, slot, mInterface);
    if (found == nullptr)
        return false;
    SetInterface(found);
    mSlot = slot;
    return true;
}

void vl_CMeterInfoStreamable::ReadValue(vl_MMeterSlotHolder& holder, vl_CDataElement& value)
{
    if (mInterface == nullptr || mSlot.IsUnset()) {
        FindInterface(holder);
        return;
    }
    mInterface->ReadValue(value, mSource, mSlot);
}

int32_t vl_CMeterInfoStreamable::GetLayerSize() const
{
    return GetSourceName().GetStreamedSize() + mSlot.name.GetStreamedSize() + mSlot.text.GetStreamedSize() + 12;
}

void vl_CMeterInfoStreamable::WriteLayer(qel_CWriteStream& stream) const
{
    GetSourceName().WriteToStream(stream);
    stream.WriteUInt32(mInterface != nullptr ? mInterface->GetInterfaceID() : 0);
    stream.WriteInt32(mSlot.id);
    mSlot.name.WriteToStream(stream);
    stream.WriteInt32(mSlot.kind);
    mSlot.text.WriteToStream(stream);
}

void vl_CMeterInfoStreamable::ReadLayer(qel_CReadStream& stream)
{
    mSourceName.ReadFromStream(stream);
    mSlot = vl_SMeterSlot();
    // Older files end the layer after the source name.
    const uint32_t interfaceId = stream.GetBytesLeft() >= 4 ? stream.ReadUInt32() : 0;
    SetSource(vl_CMeterSourceRegistry::Instance().FindSource(mSourceName, interfaceId));
    if (stream.GetBytesLeft() == 0)
        return;
    mSlot.id = stream.ReadInt32();
    mSlot.name.ReadFromStream(stream);
    mSlot.kind = stream.ReadInt32();
    mSlot.text.ReadFromStream(stream);
}
