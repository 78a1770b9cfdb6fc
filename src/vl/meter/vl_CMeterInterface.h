// vl_CMeterInterface: a connected measuring device as meters see it, the channel records
// and the mix-in through which a device talks back to a meter.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"

#include <cstdint>

class vl_CDataElement;
class vl_CMeterSource;

// 'SnIn': a sensor was plugged into an interface. 'SnRm': one was taken out.
inline constexpr qel_FourCC kNotifySensorIn = qel_FourChar("SnIn");
inline constexpr qel_FourCC kNotifySensorRemoved = qel_FourChar("SnRm");

// One channel ("slot") of an interface. Unset while its id is 0 and its name empty.
struct vl_SMeterSlot {
    int32_t id = 0;
    qel_CString name;
    int32_t kind = 0;
    qel_CString text;

    bool IsUnset() const { return id == 0 && name.empty(); }
    // Same id and name (kind and text do not tell channels apart).
    bool IsSameChannel(const vl_SMeterSlot& other) const { return id == other.id && name == other.name; }
};

// What a meter offers the device that serves it, so that the device can rename the meter
// or move it to another channel. Main thread.
class vl_MMeterSlotHolder {
public:
    virtual ~vl_MMeterSlotHolder() = default;
    virtual void GetName(qel_CString& name) const = 0;
    virtual void SetName(const qel_CString& name) = 0;
    virtual void SetSlot(const vl_SMeterSlot& slot) = 0;
};

// The connected device behind meters (a LabPro, a GoIO sensor), a notifier the registry
// owns. The base serves no channel: it claims nothing, reads nothing, has no digits, range,
// zero or sign of its own; the probe interfaces override what their devices offer.
// Main thread only.
class vl_CMeterInterface : public qel_MNotifier {
public:
    explicit vl_CMeterInterface(uint32_t interfaceId) : mInterfaceID(interfaceId) {}
    ~vl_CMeterInterface() override = default;

    // The id written into files with a meter that this interface serves.
    uint32_t GetInterfaceID() const { return mInterfaceID; }

    // Whether it serves the source for the holder: then it may fill the slot (the channel
    // the meter is to show; a set slot asks for that channel) and keep the holder. False
    // here.
    virtual bool ClaimSlot(vl_MMeterSlotHolder& holder, const vl_CMeterSource& source, vl_SMeterSlot& slot);
    // The holder leaves the page: the interface forgets it. Nothing here.
    virtual void ReleaseSlotHolder(vl_MMeterSlotHolder& holder);
    // Decimal places of the channel's readings; negative for none (here).
    virtual int32_t GetSlotDigits(const vl_SMeterSlot& slot) const;
    // The channel's range; false (here) when it has none.
    virtual bool GetSlotRange(const vl_SMeterSlot& slot, double& lower, double& upper) const;
    virtual bool CanReverse(const vl_SMeterSlot& slot) const;
    // The factor readings are multiplied by; 1 here.
    virtual double GetFactor(const vl_SMeterSlot& slot) const;
    virtual void SetFactor(const vl_SMeterSlot& slot, double factor);
    virtual bool CanZero(const vl_SMeterSlot& slot) const;
    // The reading value becomes the channel's zero. Nothing here.
    virtual void ZeroAt(const vl_SMeterSlot& slot, double value);
    // The channel's current reading into value (left empty when there is none, as here).
    virtual void ReadValue(vl_CDataElement& value, const vl_CMeterSource* source, const vl_SMeterSlot& slot);
    // The connected sensor of this interface, if any: false here.
    virtual bool GetCurrentSensor(qel_CString& sourceName, int32_t& sourceNumber, int32_t& channel) const;
    // Starts watching the device; the registry calls it once, at the program's start, and
    // then marks the interface started. Nothing here.
    virtual void Start();

    bool IsStarted() const { return mStarted; }
    void MarkStarted() { mStarted = true; }

private:
    uint32_t mInterfaceID;
    bool mStarted = false;
};
