// vl_CMeterInfoStreamable: which sensor and channel a meter shows, as stored with it.
#pragma once

#include "qel_LStreamableClass.h"
#include "vl_CMeterInterface.h"

class vl_CDataElement;
class vl_CMeterSource;

// The meter's choice: the interface serving it and the source it shows (neither owned;
// both from the program's registries, null while none), the channel, and the source's
// name as read from a file, kept while no source object is known for it.
//
// Layer 'MtIn': the source name (string), the interface id (uint32, 0 without one), the
// slot id (int32), name (string), kind (int32) and text (string). A layer that ends after
// the source name reads with interface id 0. An interface that is deleted (the registry's
// DeleteAll) is forgotten. Main thread.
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

    // Takes the source (null: none) and the interface the registry has for its interface
    // id (or none).
    void SetSource(vl_CMeterSource* source);
    vl_CMeterSource* GetSource() const { return mSource; }
    vl_CMeterInterface* GetInterface() const { return mInterface; }
    void SetInterface(vl_CMeterInterface* interface);
    const vl_SMeterSlot& GetSlot() const { return mSlot; }
    void SetSlot(const vl_SMeterSlot& slot) { mSlot = slot; }
    // The source object's name when one is set, else the stored name.
    qel_CString GetSourceName() const;
    const qel_CString& GetStoredSourceName() const { return mSourceName; }
    void SetStoredSourceName(std::string_view name) { mSourceName.assign(name); }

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
    // The source is looked up by name and interface id in the meter-source registry; when
    // found, the interface is the registry's for the source's id.
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_CMeterInterface* mInterface = nullptr;
    vl_CMeterSource* mSource = nullptr;
    vl_SMeterSlot mSlot;
    qel_CString mSourceName;
};
