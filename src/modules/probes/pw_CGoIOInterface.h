// pw_CGoIOInterface: the meter interface of GoIO sensors (one sensor per small USB device,
// driven through the vendor's library), with its list of devices and their workers.
#pragma once

#include "pw_CAvailableSensors.h"
#include "pw_CProbeInterface.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class pw_CGoIODeviceWorker;
class pw_CGoIOScanner;

inline constexpr qel_FourCC kGoIOInterfaceKey = qel_FourChar("VrGo");

// The attached GoIO devices as channels: number = the USB product id (2, 3 or 4) shifted
// left by 16, name = the device's name. A product-2 device carries sensor 60, a product-4
// device sensor 69; a product-3 device's sensor is asked of the device by its worker. A
// device worker is made when a meter binds the channel (or, for product 3, when the scan
// finds it) and goes when the channel is released or the device is gone. Main thread.
class pw_CGoIOAvailableSensors : public pw_CAvailableSensors {
public:
    explicit pw_CGoIOAvailableSensors(const pw_CSensorDatabase& database);
    ~pw_CGoIOAvailableSensors() override;

    void ChannelInUse(pw_SChannelEntry& entry) override;
    void ChannelUnused(pw_SChannelEntry& entry) override;
    void SensorReplaced(const pw_SChannelEntry& oldEntry, pw_SChannelEntry& newEntry) override;

    // One scan result: the devices of the product now attached. True when the list
    // changed. The sixth result makes the list known (from then on it announces arrivals).
    bool UpdateDevices(int32_t product, const std::vector<std::string>& names);
    std::shared_ptr<pw_CGoIODeviceWorker> FindDeviceWorker(const vl_SSensorChannel& channel) const;
    size_t CountWorkers() const { return mWorkers.size(); }
    // The scanner lists the devices every 500 ms from now on.
    void StartScanning();
    // Stops the scan and closes every device.
    void StopAll();
    bool TakeSensorsChanged();
    void SetSensorsChanged() { mSensorsChanged = true; }

private:
    std::shared_ptr<pw_CGoIODeviceWorker> GetOrCreateWorker(const vl_SSensorChannel& channel);

    std::map<std::string, std::shared_ptr<pw_CGoIODeviceWorker>> mWorkers;
    int32_t mScanCount = 0;
    bool mSensorsChanged = false;
    std::unique_ptr<pw_CGoIOScanner> mScanner;
};

// The one GoIO interface, in the registry under 'VrGo'. Connected while the library is
// loaded, initialised and of a usable version; without it the program runs without GoIO
// sensors. Meters read the latest reading of their device, calibrated by the device's
// worker, with the channel's zero and direction applied here. A run sets every device of
// its sources to the run's period (within what the device and its sensor allow: Validate
// moves the rate there), drains the devices' buffers into the run state's columns (one per
// source, then the first source's times in seconds), starting every channel at the moment
// the last one started, and puts the devices back to meter mode at the end. Validate
// refuses a source that is not an open GoIO device.
class pw_CGoIOInterface : public pw_CSensorProbeInterface {
public:
    pw_CGoIOInterface();
    // Stops the scan, closes every device, then uninitialises the library.
    ~pw_CGoIOInterface() override;

    bool IsConnected(bool flag) const override;
    void Prepare(vl_SExperParams& run) override;
    bool Validate(vl_SExperParams& run) override;
    void Begin(vl_SExperParams& run) override;
    void Start(vl_SExperParams& run) override;
    void Collect(vl_SExperParams& run) override;
    void End(vl_SExperParams& run) override;
    // Loads the library from the meter folder ("libGoIO_DLL.so") and starts the scan.
    void StartUp() override;
    // The library's file: the meter folder's unless a test names another.
    void SetLibraryFile(const std::filesystem::path& file) { mLibraryFile = file; }

    pw_CAvailableSensors& GetAvailableSensors() override { return mSensors; }
    pw_CGoIOAvailableSensors& GetGoIOSensors() { return mSensors; }
    bool IsReady() const override { return true; }
    bool TakeSensorsChanged() override { return mSensors.TakeSensorsChanged(); }
    bool FilterSensorsChanged(bool changed) override;
    // A channel of a device that is open reads its latest reading (NaN before the first);
    // other channels read nothing (false).
    bool ReadChannel(const vl_SSensorChannel& channel, double& reading) override;

private:
    // A run state holding the workers of the run's sources, marked as collecting for it
    // (and their devices prepared for the run when asked).
    std::unique_ptr<vl_CMeterInterface::CExperState> MakeRunState(const vl_SExperParams& run, bool prepareDevices);

    pw_CGoIOAvailableSensors mSensors;
    std::filesystem::path mLibraryFile;
};

// Registers the GoIO interface in the meter interface registry, unless an interface is
// registered under its key already.
void pw_RegisterGoIOInterface();
