// vl_CMeterInterface: a kind of measuring hardware as meters see it, the records that name
// a sensor channel, the sensor notification and the mix-in through which a device talks
// back to a meter.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"
#include "vl_CMeterSource.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CColumnBuffer;
class vl_CDataElement;
class vl_CMeterInterface;
struct vl_SExperParams;

// 'SnIn': a sensor was plugged into an interface. 'SnRm': one was taken out.
inline constexpr qel_FourCC kNotifySensorIn = qel_FourChar("SnIn");
inline constexpr qel_FourCC kNotifySensorRemoved = qel_FourChar("SnRm");
// 'ExpF': a run is over on the device's side. 'Abrt': the device was lost during a run.
inline constexpr qel_FourCC kNotifyExperimentFinished = qel_FourChar("ExpF");
inline constexpr qel_FourCC kNotifyExperimentAborted = qel_FourChar("Abrt");

// Which physical channel, and which sensor on it, a meter reads. Numbers 1 to 98 are the
// numbered inputs of a device (the name is the number in decimal); a number with non-zero
// upper 16 bits is a device of its own (the name is the device's). The sensor number is the
// sensor's in the sensor database: positive when detected on the channel, negated when the
// channel was given a source's default sensor. Empty: number 0, sensor 0, no names. Streamed
// with a meter as number, name, sensor number, sensor name.
struct vl_SSensorChannel {
    int32_t number = 0;
    qel_CString name;
    int32_t sensorNumber = 0;
    qel_CString sensorName;

    bool IsEmpty() const { return number == 0 && name.empty(); }
    // Same number and name (the sensor does not tell channels apart).
    bool IsSameChannel(const vl_SSensorChannel& other) const
    {
        return number == other.number && name == other.name;
    }
    void Clear() { *this = vl_SSensorChannel(); }
    bool operator==(const vl_SSensorChannel&) const = default;
};

// What a meter (or an experiment's source) shows: the interface and the source (neither
// owned; null while unbound), the channel, and the source name read from a document while no
// registered source had it (written back in its place while there is no source).
struct vl_SMeterSlot {
    vl_CMeterInterface* interface = nullptr;
    vl_CMeterSource* source = nullptr;
    vl_SSensorChannel channel;
    qel_CString savedSourceName;
};

// What a meter offers the device that serves it, so that the device can rename the meter or
// move it to another channel. Interfaces tell owners apart by the address of this part.
// Main thread.
class vl_MMeterSlotHolder {
public:
    virtual ~vl_MMeterSlotHolder() = default;
    virtual void GetName(qel_CString& name) const = 0;
    virtual void SetName(const qel_CString& name) = 0;
    // The channel the holder's slot reads from now on.
    virtual void SetChannel(const vl_SSensorChannel& channel) = 0;
};

// A sensor arrival ('SnIn') or removal ('SnRm') of the interface under the key: the meter
// source the sensor stands for (empty for a removal) and the channel. Copyable, sender and
// code included.
class vl_CMeterNotification : public qel_CNotification {
public:
    vl_CMeterNotification(qel_FourCC code, qel_FourCC interfaceKey, std::string_view sourceName,
                          const vl_SSensorChannel& channel)
        : qel_CNotification(code), mInterfaceKey(interfaceKey), mSourceName(sourceName), mChannel(channel)
    {
    }

    qel_FourCC GetInterfaceKey() const { return mInterfaceKey; }
    const qel_CString& GetSourceName() const { return mSourceName; }
    const vl_SSensorChannel& GetChannel() const { return mChannel; }

private:
    qel_FourCC mInterfaceKey;
    qel_CString mSourceName;
    vl_SSensorChannel mChannel;
};

// The measuring hardware behind meters (a LabPro, GoIO sensors), a notifier the registry
// owns under its key. Every operation has a harmless default (nothing, false, -1, 1, an
// empty value), so a caller may ask any interface anything and an interface overrides only
// what its hardware can do. Broadcasts vl_CMeterNotification 'SnIn' and 'SnRm' on the main
// thread, and 'ExpF' (the device finished a run, or the run must stop) and 'Abrt' (the
// device was lost during a run). Main thread only.
class vl_CMeterInterface : public qel_MNotifier {
public:
    // The part of one experiment run an interface keeps: the column buffers through which
    // its samples reach the experiment (one per data channel, the last one the sample
    // times), the start time of its samples in milliseconds (-1 until the device says)
    // and the samples the experiment skips (written only by the experiment). The run
    // record owns it from the moment the interface hands it over. Main thread.
    class CExperState {
    public:
        CExperState();
        virtual ~CExperState();
        CExperState(const CExperState&) = delete;
        CExperState& operator=(const CExperState&) = delete;

        std::vector<std::unique_ptr<vl_CColumnBuffer>> columns;
        double startTime = -1;
        int32_t skipCount = 0;
    };

    explicit vl_CMeterInterface(qel_FourCC key) : mKey(key) {}
    ~vl_CMeterInterface() override = default;

    // The key of the interface family, written into documents with each meter it serves.
    qel_FourCC GetKey() const { return mKey; }

    // After a run. Nothing here.
    virtual void Reset();
    // Whether it serves source for owner: it may fill channel (a non-empty channel asks for
    // that one) and keep the owner. Here: the channel is emptied, answer IsConnected(false).
    virtual bool FindChannel(vl_MMeterSlotHolder& owner, const vl_CMeterSource& source, vl_SSensorChannel& channel);
    // Forgets every channel bound for owner. Nothing here.
    virtual void ReleaseChannel(vl_MMeterSlotHolder& owner);
    // Whether its device is there. False here.
    virtual bool IsConnected(bool flag) const;
    // Marks the label entries it can serve now, pointing each at the serving source.
    // Nothing here.
    virtual void CollectAvailableSources(vl_TMeterLabelMap& labels);
    // The unit of the slot's readings; 0 and false here.
    virtual bool GetUnit(const vl_SMeterSlot& slot, uint16_t& unit) const;
    // Decimal places of the readings (0 or more selects fixed notation); -1 here.
    virtual int32_t GetDecimalPlaces(const vl_SMeterSlot& slot) const;
    // The scale's bounds; 0, 0 and false here.
    virtual bool GetRange(const vl_SMeterSlot& slot, double& low, double& high) const;
    virtual bool CanReverse(const vl_SMeterSlot& slot) const;
    // The factor readings are multiplied by; 1 here.
    virtual double GetDirection(const vl_SMeterSlot& slot) const;
    virtual void SetDirection(const vl_SMeterSlot& slot, double direction);
    virtual bool CanZero(const vl_SMeterSlot& slot) const;
    // The reading taken as zero; 0 here.
    virtual double GetZeroOffset(const vl_SMeterSlot& slot) const;
    // The meter's current reading becomes the channel's zero. Nothing here.
    virtual void Zero(const vl_SMeterSlot& slot, double reading);
    // Default sampling of an experiment; 0, 0 and false here.
    virtual bool GetDefaultRate(const vl_SMeterSlot& slot, double& samplesPerSecond, int32_t& sampleCount) const;
    // The channel's current reading into value; here value is emptied, false.
    virtual bool ReadValue(const vl_SMeterSlot& slot, vl_CDataElement& value);
    // A run, as the experiment drives it over the interfaces of the run: Prepare, then
    // Validate on each (false from any stops the set-up; an interface may change the
    // record's rate, duration, expected samples and its batch and event flags); Begin on
    // each (an interface hands the record its state), Start on each; Collect at every step
    // and once more at the end (readings into the state's column buffers); End. Nothing
    // here; Validate answers true.
    virtual void Prepare(vl_SExperParams& run);
    virtual bool Validate(vl_SExperParams& run);
    virtual void Begin(vl_SExperParams& run);
    virtual void Start(vl_SExperParams& run);
    virtual void Collect(vl_SExperParams& run);
    virtual void End(vl_SExperParams& run);
    // Takes fresh readings before an experiment records a case. Nothing here.
    virtual void RefreshReadings();
    // Starts watching the device. Nothing here.
    virtual void StartUp();

    // StartUp, then marks the interface started (the registry calls it once).
    void StartUpOnce();
    bool IsStarted() const { return mStarted; }

private:
    qel_FourCC mKey;
    bool mStarted = false;
};
