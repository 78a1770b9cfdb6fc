/*
 * Holds a meter's slot, keeps its interface pointer valid and streams the slot with the document.
 * Each change of interface goes through SetInterface, which moves the listening along, except that
 * a dying interface is simply dropped. ReadValue either reads through the interface or looks for
 * one, so a meter that lost its interface can pick one up at a later read.
 */
#include "vl_CMeterInfoStreamable.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CDataElement.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_CMeterSource.h"

void vl_CMeterInfoStreamable::SetSource(vl_CMeterSource* source)
{
    mSlot.source = source;
    SetInterface(source != nullptr ? vl_CMeterInterfaceRegistry::Instance().Find(source->GetInterfaceKey()) : nullptr);
}

void vl_CMeterInfoStreamable::SetInterface(vl_CMeterInterface* interface)
{
    // Setting the same interface again must not register the listening twice.
    if (interface == mSlot.interface)
        return;
    if (mSlot.interface != nullptr)
        StopListening(mSlot.interface);
    mSlot.interface = interface;
    // Only its end matters.
    if (interface != nullptr)
        ListenTo(interface, kNotifyNotifierDying);
}

void vl_CMeterInfoStreamable::ReceiveNotification(qel_CNotification& notification)
{
    // Source and channel stay, so the next ReadValue can search again with them.
    if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == mSlot.interface)
        mSlot.interface = nullptr;
}

qel_CString vl_CMeterInfoStreamable::GetSourceName() const
{
    return mSlot.source != nullptr ? mSlot.source->GetName() : mSlot.savedSourceName;
}

bool vl_CMeterInfoStreamable::FindInterface(vl_MMeterSlotHolder& holder)
{
    if (mSlot.source == nullptr)
        return false;
    // The search works on a copy, so a failed one leaves the stored channel as it was.
    vl_SSensorChannel channel = mSlot.channel;
    vl_CMeterInterface* found =
        vl_CMeterInterfaceRegistry::Instance().FindInterfaceFor(&holder, mSlot.source, channel, mSlot.interface);
    if (found == nullptr)
        return false;
    SetInterface(found);
    mSlot.channel = channel;
    return true;
}

void vl_CMeterInfoStreamable::ReadValue(vl_MMeterSlotHolder& holder, vl_CDataElement& value)
{
    if (mSlot.interface == nullptr || mSlot.channel.IsEmpty()) {
        // Even a successful search yields no value in this call; the next one reads.
        FindInterface(holder);
        return;
    }
    mSlot.interface->ReadValue(mSlot, value);
}

int32_t vl_CMeterInfoStreamable::GetLayerSize() const
{
    // The 12 bytes are the three four-byte numbers: key, channel number and sensor number. This
    // has to match what WriteLayer writes.
    return GetSourceName().GetStreamedSize() + mSlot.channel.name.GetStreamedSize() +
           mSlot.channel.sensorName.GetStreamedSize() + 12;
}

void vl_CMeterInfoStreamable::WriteLayer(qel_CWriteStream& stream) const
{
    GetSourceName().WriteToStream(stream);
    // Without its interface (the device is not there) the source's key keeps which variant
    // the meter showed, so that the document reads back the same source.
    qel_FourCC key = mSlot.interface != nullptr ? mSlot.interface->GetKey() : 0;
    if (key == 0 && mSlot.source != nullptr)
        key = mSlot.source->GetInterfaceKey();
    // Nor is the key of a source this installation does not know lost.
    if (key == 0 && mSlot.source == nullptr)
        key = mReadKey;
    stream.WriteUInt32(key);
    stream.WriteInt32(mSlot.channel.number);
    mSlot.channel.name.WriteToStream(stream);
    stream.WriteInt32(mSlot.channel.sensorNumber);
    mSlot.channel.sensorName.WriteToStream(stream);
}

void vl_CMeterInfoStreamable::ReadLayer(qel_CReadStream& stream)
{
    mSlot.savedSourceName.ReadFromStream(stream);
    // A layer that ends early must not leave the channel of an earlier read in place.
    mSlot.channel.Clear();
    // Older files end the layer after the source name.
    const uint32_t key = stream.GetBytesLeft() >= 4 ? stream.ReadUInt32() : 0;
    mReadKey = key;
    // Needs both name and key, so it follows their reading. With no source found the interface is
    // cleared too, while the saved name and mReadKey remain for WriteLayer.
    SetSource(vl_CMeterSourceRegistry::GetSourceRegistry().FindSource(mSlot.savedSourceName, key));
    if (stream.GetBytesLeft() == 0)
        return;
    // The order has to mirror WriteLayer, as the fields carry no tags.
    mSlot.channel.number = stream.ReadInt32();
    mSlot.channel.name.ReadFromStream(stream);
    mSlot.channel.sensorNumber = stream.ReadInt32();
    mSlot.channel.sensorName.ReadFromStream(stream);
}
