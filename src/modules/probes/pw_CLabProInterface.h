// pw_CLabProInterface: the meter interface of a LabPro on USB or a serial line, with its
// list of sensors and its part of a run.
#pragma once

#include "pw_CAvailableSensors.h"
#include "pw_CProbeInterface.h"
#include "pw_ULabProProtocol.h"

#include <memory>
#include <string>
#include <vector>

class pw_CLabProWorker;
class vl_CColumnBuffer;
class pw_MLabProPortSource;
class qel_CPort;

inline constexpr qel_FourCC kLabProInterfaceKey = qel_FourChar("VLPr");

// The LabPro's sensors per channel: a hand-picked sensor goes to the first free channel of
// its kind (analog 1-4, digital 11-12), and the worker reads the channels meters use.
class pw_CLabProAvailableSensors : public pw_CAvailableSensors {
public:
    explicit pw_CLabProAvailableSensors(const pw_CSensorDatabase& database);

    bool AssignChannel(const vl_CMeterSource& source, const pw_SSensor* defaultSensor,
                       vl_SSensorChannel& channel) override;
    void ChannelInUse(pw_SChannelEntry& entry) override;
    void ChannelUnused(pw_SChannelEntry& entry) override;

    // The sensor on the numbered channel; null for none.
    const pw_SSensor* FindChannelSensor(int32_t channel) const;
    const pw_SChannelEntry* FindChannelEntry(int32_t channel) const;
    // Borrowed; null until the interface's worker exists.
    void SetWorker(pw_CLabProWorker* worker) { mWorker = worker; }

private:
    pw_CLabProWorker* mWorker = nullptr;
};

// The LabPro's part of a run: its channels by kind, the sampling command and the channels
// in the order the device sets them up, and the time of the samples so far.
class pw_CLabProExperState : public vl_CMeterInterface::CExperState {
public:
    // Channels 1-4 count as analog, 11 and 12 as photogates when their source is
    // "Sensor.Photogate", else digital; every channel joins the channel list.
    void CountChannel(const vl_SMeterSlot& slot);
    int32_t CountColumns() const;

    std::vector<vl_SSensorChannel> channelList;
    int32_t analogCount = 0;
    int32_t digitalCount = 0;
    int32_t photogateCount = 0;
    std::string setupCommand;
    std::vector<int32_t> channelNumbers;
    int32_t progress = 0;
    double elapsedTime = 0;
};

// The one LabPro interface, in the registry under 'VLPr'. It looks for the device every
// 3 s; once the device answers with its signature, its sensors are listed (and announced
// as they are plugged in and out) and meters read their channels, all through the worker
// on its own threads, so the window never waits for the device. A lost device (unplugged,
// silent, or answering garbage) drops its detected sensors and the search begins again;
// during a run it broadcasts 'Abrt'. Runs up to 250 samples per second stream in real
// time; faster ones are stored on the device and fetched at the end (batch), and a run
// with a photogate is timed by the device; 'ExpF' says a batch run's data has come or the
// device's gate memory is nearly full. Main thread only.
class pw_CLabProInterface : public pw_CSensorProbeInterface {
public:
    // Text of the alert for a single fast channel that is not channel 1.
    static constexpr const char* kMoveToChannelOneText =
        "The requested sample rate is too high for this channel.\rMove the sensor to the channel 1 socket.";

    // The port source is borrowed and outlives the interface.
    explicit pw_CLabProInterface(pw_MLabProPortSource& ports);
    ~pw_CLabProInterface() override;

    void Reset() override;
    bool IsConnected(bool flag) const override;
    bool Validate(vl_SExperParams& run) override;
    void Begin(vl_SExperParams& run) override;
    void Start(vl_SExperParams& run) override;
    void Collect(vl_SExperParams& run) override;
    void End(vl_SExperParams& run) override;
    void StartUp() override;

    pw_CAvailableSensors& GetAvailableSensors() override { return mSensors; }
    pw_CLabProAvailableSensors& GetLabProSensors() { return mSensors; }
    bool IsReady() const override;
    bool TakeSensorsChanged() override;
    bool ReadChannel(const vl_SSensorChannel& channel, double& reading) override;

    // Whether a port is open and the device has answered with the LabPro signature (once
    // seen, it holds while the port is open).
    bool IsLabPro(bool flag) const;
    bool IsRunning() const { return mRunning; }
    bool IsBatchStarted() const { return mBatchStarted; }
    const pw_CLabProReply& GetStatusReply() const { return mStatus; }
    pw_CLabProWorker& GetWorker() { return *mWorker; }

    // --- the worker's reports
    // A port opened (the interface takes it), or none: the connection was lost.
    bool OnConnection(std::unique_ptr<qel_CPort> port);
    // The device was looked for and not found: its sensors are known to be none.
    bool OnNoDevice();
    // The status and sensor-identification replies; failed for any error but the port's.
    bool OnSensorIDs(bool failed, const std::string& status, const std::string& ids);
    // A batch run: the device samples, has reached a count, has sent its data (the run's
    // columns become the message's); a photogate run must end.
    bool OnStartBatchMonitoring();
    bool OnBatchProgress(int32_t count);
    bool OnBatchData(std::vector<std::unique_ptr<vl_CColumnBuffer>>& columns);
    bool OnAbort();

private:
    void Disconnect();

    pw_CLabProAvailableSensors mSensors;
    std::unique_ptr<qel_CPort> mPort;
    pw_CLabProReply mStatus;
    mutable int32_t mDetected = -1;
    int32_t mLastCheckTick = 0;
    bool mRunning = false;
    bool mBatchStarted = false;
    bool mSensorsChanged = false;
    vl_SExperParams* mRun = nullptr;
    std::unique_ptr<pw_CLabProWorker> mWorker;
};

// Registers the LabPro interface (with the port source, borrowed) in the meter interface
// registry, unless an interface is registered under its key already.
void pw_RegisterLabProInterface(pw_MLabProPortSource& ports);
