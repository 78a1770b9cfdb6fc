// pw_CLabProWorker: the LabPro interface's working side, which owns every exchange with the
// device, and the messages by which it reports to the main thread.
#pragma once

#include "pw_CSensorDatabase.h"
#include "pw_ULabProProtocol.h"
#include "qel_LThreadMessageQueue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class pw_CLabProInterface;
class pw_MLabProPortSource;
class qel_CClockThread;
class qel_CPort;
class qel_CWorkingThread;

// A report of the worker, applied on the main thread when the framework drains the
// worker's queue; Apply answers whether something visible changed.
class pw_CLabProMessage {
public:
    virtual ~pw_CLabProMessage() = default;
    virtual bool Apply(pw_CLabProInterface& interface) = 0;
};

// What a channel is read with: its number and its text in commands, the operation of its
// sensor's set-up, its calibration (a copy) and whether counts are converted by it, the
// zero offset and direction copied from the available-sensor list, and its latest reading
// (NaN for none).
struct pw_SLabProChannel {
    int32_t number = 0;
    std::string text;
    std::string operation = "1";
    std::optional<pw_SSensorCalibration> calibration;
    bool useCalibration = false;
    double zeroOffset = 0;
    double direction = 1;
    double latest = 0;
};

// Every byte sent to the LabPro is sent from a task on the worker's working thread; three
// clocks repeat the tasks: clock 1 looks for the device every 3 s and, once it is found,
// asks for its sensors every 500 ms; clock 2 reads the meters' channels every 200 ms;
// clock 3 reads the packets of a real-time run. Results reach the main thread as messages
// (through this object's queue, which the framework drains there) or through the channel
// table and the reading buffers under their locks.
//
// Every read of the device has a time-out (1500 ms a line or packet, 200 ms while
// draining) and every reply is cut to a bounded length, so a silent, slow or babbling
// device is dropped within one task: any failure of the port (time-out, hang-up, a cut
// packet, a line without end) clears the port and reports the connection lost.
//
// Main-thread operations are marked; everything else runs on the working thread. Locks:
// the port under the port lock; the channel table and active sets under the channel lock;
// the readings under the buffer lock; never two at once.
class pw_CLabProWorker : public qel_LThreadClient<std::unique_ptr<pw_CLabProMessage>> {
public:
    static constexpr int32_t kLineTimeoutMs = 1500;
    static constexpr int32_t kLookPeriodMs = 3000;
    static constexpr int32_t kIdentifyPeriodMs = 500;
    static constexpr int32_t kReadPeriodMs = 200;

    // Main thread. The interface and the port source are borrowed and outlive the worker.
    pw_CLabProWorker(pw_CLabProInterface& interface, pw_MLabProPortSource& ports);
    // Main thread: stops the clocks, sends the device the closing commands when a port is
    // open, then ends the threads. The port itself stays the interface's.
    ~pw_CLabProWorker() override;

    bool HandleMessage(std::unique_ptr<pw_CLabProMessage>& message) override;

    // --- main thread: modes
    // Clock 1 looks for the device every 3 s.
    void StartLooking();
    // Clock 2 reads the meters' channels, clock 1 identifies the sensors.
    void StartMeterMode();
    // Stops the three clocks and returns once no task of theirs runs or will run.
    void StopAll();
    // The port the tasks use (borrowed; null for none).
    void SetPort(qel_CPort* port);
    bool HasPort() const;
    // Posts the device's initialisation again (without draining).
    void PostReinitialize();
    // Runs a command on the working thread and waits for it; nothing without a port.
    void SendCommand(const std::string& command);

    // --- main thread: channels
    // Takes the channel's sensor, calibration, zero offset and direction from the
    // interface's available-sensor list; false when the channel has no sensor.
    bool SetupChannel(int32_t channel);
    void AddChannel(int32_t channel);
    void RemoveChannel(int32_t channel);
    // The latest reading with the list's zero offset and direction; NaN when the channel
    // is not read.
    double ReadChannelValue(int32_t channel) const;
    // The meter channels are set aside and only the run's are read.
    void SetExperimentChannels(const std::vector<int32_t>& channels);
    // The meter channels set aside by SetExperimentChannels are read again.
    void RestoreMeterChannels();
    // No channel is read and none is set aside.
    void ClearChannels();
    std::string ChannelSetupCommand(int32_t channel) const;

    // --- main thread: a real-time run
    // Sets the run's channels and posts the device's set-up; clock 3 then reads one packet
    // per tick.
    void StartRealTime(const std::vector<int32_t>& channels, const std::string& setupCommand, double periodMs);
    // Moves the rows read so far out: each the run channels' values then the time step.
    std::vector<double> TakeReadings();
    // Program-clock milliseconds of the run's time 0; -1 until the first packet.
    double GetStartTime() const;
    int32_t GetSamplesPerPacket() const { return mSamplesPerPacket; }

    // --- main thread: a batch run (the device stores the samples; they are fetched at
    // the end) and a photogate run (the device times its gates' transitions)
    void SetPreTriggerCount(int32_t count) { mPreTrigger = count; }
    void StartBatch(const std::vector<int32_t>& channels, const std::string& setupCommand, uint32_t durationMs,
                    int32_t samples, double periodMs, bool monitoringAllowed, bool triggered);
    // The device is sampling: clock 3 watches its progress, then fetches the data.
    void StartBatchMonitoring();
    void StartPhotogate(const std::vector<int32_t>& channels, const std::string& setupCommand, uint32_t durationMs,
                        int32_t triggerGate, int32_t edge);
    // Tasks waiting for the device give up.
    void SetStop();

    // --- working thread (public for the tasks)
    void LookForDevice();
    void IdentifySensors();
    void ReadValues();
    void Reinitialize();
    void SetUpRealTime();
    void ReadRealTimePacket();
    void SetUpBatch();
    void MonitorBatch();
    void RetrieveBatch(int32_t remainingTicks);
    void SetUpPhotogate();
    void ReadPhotogates();
    // Samples that a stored channel may have: 24576 bytes of counts.
    static constexpr int32_t kMaxBatchSamples = 12288;

    // The device's initialisation on a port; throws the port's errors.
    static void Initialize(qel_CPort& port, bool drainFirst);
    // A line of the device's reply (up to a line feed, at most timeoutMs), cut to the
    // reply's bounded length; what else the port has buffered is dropped. Throws the
    // port's errors.
    static std::string ReadReplyLine(qel_CPort& port, int32_t timeoutMs);
    // One 64-byte packet within the time-out; a time-out or a closed port throws.
    static void ReadWholePacket(qel_CPort& port, uint8_t* packet, int32_t timeoutMs);

private:
    struct SImpl;
    class CGatedTask;
    class CRetrieveTask;

    // The port under the port lock, or null.
    qel_CPort* TakePort() const;
    // Clears the port and reports the connection lost.
    void LoseConnection();
    void Post(std::unique_ptr<pw_CLabProMessage> message);
    double ConvertCount(const pw_SLabProChannel& channel, uint16_t count) const;
    std::vector<pw_SLabProChannel> RunChannels() const;
    bool IsStopped() const;
    // The channel-setup commands of the run's channels and the set of their indexes.
    void PrepareRunChannels(const std::vector<int32_t>& channels);
    // Takes the port, initialises the device, sets up the run's channels and sends the
    // sampling command, then start; a port failure loses the connection.
    void SetUpRun(const std::function<void(qel_CPort&)>& start);
    // Clock 3 runs the task count times.
    void RunOnClock3(CGatedTask& task, int32_t count);
    // Posts a call of the method to the working thread; false once it is shutting down.
    bool PostTask(void (pw_CLabProWorker::*method)());

    pw_CLabProInterface& mInterface;
    pw_MLabProPortSource& mPorts;

    mutable std::mutex mPortLock;
    qel_CPort* mPort = nullptr;

    mutable std::mutex mChannelLock;
    std::array<pw_SLabProChannel, 6> mChannels;
    std::set<int32_t> mActive;
    std::set<int32_t> mSaved;

    // Run fields, set on the main thread before the tasks that read them are posted.
    int32_t mChannelCount = 0;
    int32_t mSamplesPerPacket = 1;
    double mSamplePeriod = 0;
    std::string mSetupCommand;
    std::vector<std::string> mChannelSetups;
    std::vector<int32_t> mRunIndexes;
    int32_t mSamples = 0;
    bool mMonitoringAllowed = false;
    bool mTriggered = false;
    int32_t mTicks = 1;
    int32_t mPreTrigger = 0;
    mutable std::mutex mStopLock;
    bool mStop = false;
    pw_CPhotogateTimer mGates;

    mutable std::mutex mBufferLock;
    std::vector<double> mReadings;
    double mStartTime = -1;

    std::unique_ptr<SImpl> mImpl;
};
