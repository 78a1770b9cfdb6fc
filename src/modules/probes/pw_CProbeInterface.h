// pw_CProbeInterface and pw_CSensorProbeInterface: the meter interface of probe hardware
// with a port, and the part the LabPro and GoIO interfaces share.
#pragma once

#include "qel_CFileSpec.h"
#include "qel_MNotifier.h"
#include "vl_CMeterInterface.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class pw_CAvailableSensors;
class pw_CSensorDatabase;
struct pw_SSensor;
class qel_CPort;

// One input of a probe as a device family may describe it: a reset flag and a reset hook.
class pw_CProbeChannel {
public:
    virtual ~pw_CProbeChannel() = default;
    virtual void OnReset() {}
    bool resetPending = false;
};

// Probe hardware: the port of the connected device (not owned: the concrete interface
// keeps it) and a list of channel objects, numbered from 1. Main thread only.
class pw_CProbeInterface : public vl_CMeterInterface {
public:
    explicit pw_CProbeInterface(qel_FourCC key);
    ~pw_CProbeInterface() override;

    // Clears each channel object's reset flag and calls its hook.
    void Reset() override;
    // False for flag true; otherwise whether there is a port and it reports itself open.
    bool IsConnected(bool flag) const override;

    // The channel object at index (from 1), made anew by CreateChannel.
    pw_CProbeChannel* MakeChannel(int32_t index);
    // None here.
    virtual std::unique_ptr<pw_CProbeChannel> CreateChannel(int32_t index);

    void SetPort(qel_CPort* port) { mPort = port; }
    qel_CPort* GetPort() const { return mPort; }

private:
    qel_CPort* mPort = nullptr;
    std::vector<std::unique_ptr<pw_CProbeChannel>> mChannels;
};

// What the LabPro and GoIO interfaces share: their list of available sensors, the sensor
// database for units, decimal places, ranges and value texts, and the zero offset and
// direction of each channel. Everything a meter asks is answered here once for both;
// the concrete interface supplies its list, its readiness and its readings. Listens to
// its list and broadcasts each 'SnIn' and 'SnRm' again as its own. Main thread only.
class pw_CSensorProbeInterface : public pw_CProbeInterface, public qel_MReceiver {
public:
    explicit pw_CSensorProbeInterface(qel_FourCC key);
    ~pw_CSensorProbeInterface() override;

    // The meter folder: "Meters" inside the application's "Helpers" (string list 448
    // items 22 and 16); none without a "Helpers" folder. Looked for once a run.
    static std::optional<std::filesystem::path> GetMeterFolder();
    // Forgets the meter folder and that the database was loaded (tests start afresh).
    static void ForgetSharedState();

    bool FindChannel(vl_MMeterSlotHolder& owner, const vl_CMeterSource& source, vl_SSensorChannel& channel) override;
    void ReleaseChannel(vl_MMeterSlotHolder& owner) override;
    void CollectAvailableSources(vl_TMeterLabelMap& labels) override;
    bool GetUnit(const vl_SMeterSlot& slot, uint16_t& unit) const override;
    int32_t GetDecimalPlaces(const vl_SMeterSlot& slot) const override;
    bool GetRange(const vl_SMeterSlot& slot, double& low, double& high) const override;
    bool CanReverse(const vl_SMeterSlot& slot) const override;
    double GetDirection(const vl_SMeterSlot& slot) const override;
    // Only while ready and for a finite value.
    void SetDirection(const vl_SMeterSlot& slot, double direction) override;
    bool CanZero(const vl_SMeterSlot& slot) const override;
    double GetZeroOffset(const vl_SMeterSlot& slot) const override;
    // Only while ready and for a finite reading: the same raw value reads 0 afterwards.
    void Zero(const vl_SMeterSlot& slot, double reading) override;
    bool GetDefaultRate(const vl_SMeterSlot& slot, double& samplesPerSecond, int32_t& sampleCount) const override;
    // The channel's reading with its unit, or the sensor's text for it; an empty value
    // (and true) for NaN. False, empty, when the channel cannot be read.
    bool ReadValue(const vl_SMeterSlot& slot, vl_CDataElement& value) override;
    // Loads the sensor database once for all interfaces, then listens to the list.
    void StartUp() override;

    virtual pw_CAvailableSensors& GetAvailableSensors() = 0;
    const pw_CAvailableSensors& GetAvailableSensors() const
    {
        return const_cast<pw_CSensorProbeInterface*>(this)->GetAvailableSensors();
    }
    virtual bool IsReady() const = 0;
    // Whether the device's sensors changed since the last call; the call clears the mark.
    virtual bool TakeSensorsChanged() = 0;
    virtual bool FilterSensorsChanged(bool changed);
    // The latest reading of the channel, zero offset and direction applied.
    virtual bool ReadChannel(const vl_SSensorChannel& channel, double& reading) = 0;
    virtual void MarkChannelMissing(const vl_SSensorChannel& channel);
    virtual void ClearValue(const vl_CMeterSource* source, vl_CDataElement& value);

    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    // The sensor of the slot's channel, and its first calibration; null for none.
    const pw_SSensor* SlotSensor(const vl_SMeterSlot& slot) const;
    const struct pw_SSensorCalibration* SlotCalibration(const vl_SMeterSlot& slot) const;
    // TakeSensorsChanged, FilterSensorsChanged, then the list's Update.
    void RefreshSensorList();
};
