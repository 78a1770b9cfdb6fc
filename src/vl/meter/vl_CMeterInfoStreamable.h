// vl_CMeterInfoStreamable: which sensor and channel a meter shows, as stored with it.
#pragma once

#include "qel_LStreamableClass.h"
#include "vl_CMeterInterface.h"

class vl_CDataElement;
class vl_CMeterSource;

// The meter's slot: the interface serving it and the source it shows (neither owned; both
// from the program's registries, null while none), the channel, and the source's name as
// read from a document, kept and written back while no source object is known for it.
//
// Layer 'MtIn': the source name (string: the source's, else the saved one), the interface
// key (uint32: the interface's, else the source's, else the one read, else 0), the channel's number (int32), name (string), sensor
// number (int32) and sensor name (string). A layer that ends after the source name reads
// with key 0. An interface that is deleted (the registry's DeleteAll) is forgotten. Main
// thread.
class vl_CMeterInfoStreamable : public qel_MStreamable, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MtIn");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMeterInfoStreamable, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CMeterInfoStreamable() = default;
    vl_CMeterInfoStreamable(const vl_CMeterInfoStreamable&) = delete;
    vl_CMeterInfoStreamable& operator=(const vl_CMeterInfoStreamable&) = delete;

    // Takes the source (null: none) and the interface registered under its key (or none).
    // The saved source name stays: the caller clears it when the source names itself.
    void SetSource(vl_CMeterSource* source);
    vl_CMeterSource* GetSource() const { return mSlot.source; }
    vl_CMeterInterface* GetInterface() const { return mSlot.interface; }
    void SetInterface(vl_CMeterInterface* interface);
    const vl_SMeterSlot& GetSlot() const { return mSlot; }
    const vl_SSensorChannel& GetChannel() const { return mSlot.channel; }
    void SetChannel(const vl_SSensorChannel& channel) { mSlot.channel = channel; }
    // The source object's name when one is set, else the saved name.
    qel_CString GetSourceName() const;
    const qel_CString& GetSavedSourceName() const { return mSlot.savedSourceName; }
    void SetSavedSourceName(std::string_view name) { mSlot.savedSourceName.assign(name); }

    // Without interface or channel: asks the registry for an interface serving the holder's
    // source and keeps what answers (value stays empty). With both: the interface reads the
    // channel into value.
    void ReadValue(vl_MMeterSlotHolder& holder, vl_CDataElement& value);
    // Asks the registry for an interface serving the holder, the source and the channel,
    // the current interface first; keeps the interface and the channel when one answers.
    bool FindInterface(vl_MMeterSlotHolder& holder);

    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // The source is looked up by name and key in the program's meter-source registry; the
    // interface is the one registered under the found source's key.
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_SMeterSlot mSlot;
    // The key last read, written back while the slot has neither interface nor source.
    qel_FourCC mReadKey = 0;
};
