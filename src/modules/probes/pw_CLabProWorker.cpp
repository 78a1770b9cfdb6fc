/*
 * Holds every exchange with the device on one working thread, which three clocks tick: clock 1
 * looks for the device or identifies its sensors, clock 2 reads the meters' channels, clock 3
 * paces a run. Results go back as messages whose Apply calls the matching report method of the
 * interface. A run is prepared by a Start method, which fills the run's members, and set up by a
 * task posted to the thread; StopAll ends whatever the clocks were doing. The port pointer,
 * channel records, readings and stop flag are shared between threads, each under its own lock.
 */
#include "pw_CLabProWorker.h"

#include "pw_CLabProInterface.h"
#include "pw_CLabProPortSource.h"
#include "pw_ULabProProtocol.h"
#include "qel_CClockThread.h"
#include "qel_CPlatformPort.h"
#include "qel_CPort.h"
#include "qel_CWorkingThread.h"
#include "qel_Exceptions.h"
#include "qel_UClock.h"
#include "vl_CColumnBuffer.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace P = pw_ULabProProtocol;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A failure of the device's port: a time-out, a hang-up, a cut packet, a line that never
// ends. Every such failure drops the device.
template <class F>
bool RunOnPort(F&& exchange)
{
    // Only these two kinds of exception become false; any other passes through to the caller. The
    // lambdas given to it may return early, which counts as success, so callers that stop half way
    // keep a flag of their own.
    try {
        exchange();
        return true;
    } catch (const qel_XPlatformError&) {
        return false;
    } catch (const qel_XIOError&) {
        return false;
    }
}

// Carries the ownership of a freshly opened port to the interface; a null port reports a lost one.
// Apply moves the port out, so a message can deliver it once.
class CConnectionMessage : public pw_CLabProMessage {
public:
    explicit CConnectionMessage(std::unique_ptr<qel_CPort> port) : mPort(std::move(port)) {}
    bool Apply(pw_CLabProInterface& interface) override { return interface.OnConnection(std::move(mPort)); }

private:
    std::unique_ptr<qel_CPort> mPort;
};

class CNoDeviceMessage : public pw_CLabProMessage {
public:
    bool Apply(pw_CLabProInterface& interface) override { return interface.OnNoDevice(); }
};

class CSensorIdMessage : public pw_CLabProMessage {
public:
    bool Apply(pw_CLabProInterface& interface) override { return interface.OnSensorIDs(failed, status, ids); }

    bool failed = false;
    std::string status;
    std::string ids;
};

class CStartMonitoringMessage : public pw_CLabProMessage {
public:
    bool Apply(pw_CLabProInterface& interface) override { return interface.OnStartBatchMonitoring(); }
};

class CProgressMessage : public pw_CLabProMessage {
public:
    explicit CProgressMessage(int32_t count) : mCount(count) {}
    bool Apply(pw_CLabProInterface& interface) override { return interface.OnBatchProgress(mCount); }

private:
    int32_t mCount;
};

// The columns are the run's channels in the order of mRunIndexes, followed by one column of sample
// times.
class CBatchDataMessage : public pw_CLabProMessage {
public:
    bool Apply(pw_CLabProInterface& interface) override { return interface.OnBatchData(columns); }
    std::vector<std::unique_ptr<vl_CColumnBuffer>> columns;
};

class CAbortMessage : public pw_CLabProMessage {
public:
    bool Apply(pw_CLabProInterface& interface) override { return interface.OnAbort(); }
};

} // namespace

// A clock's task that runs only while its clock is meant to run: a tick the clock handed
// to the working thread just before it was stopped finds the gate closed and does nothing,
// so that StopAll can promise that no task of a stopped clock runs afterwards.
class pw_CLabProWorker::CGatedTask : public qel_CThreadTask {
public:
    using Method = void (pw_CLabProWorker::*)();
    CGatedTask(pw_CLabProWorker& worker, Method method) : mWorker(worker), mMethod(method) {}
    void Open() { mOpen.store(true); }
    void Close() { mOpen.store(false); }
    void Run() override
    {
        if (mOpen.load())
            (mWorker.*mMethod)();
    }

private:
    pw_CLabProWorker& mWorker;
    Method mMethod;
    // Atomic because StopAll closes the gate on its caller's thread while Run tests it on the
    // working thread.
    std::atomic<bool> mOpen{false};
};

// The batch retrieval, run by clock 3 after each monitoring tick with the ticks still to
// come.
class pw_CLabProWorker::CRetrieveTask : public qel_CClockThread::CStatusTask {
public:
    explicit CRetrieveTask(pw_CLabProWorker& worker) : mWorker(worker) {}
    void Open() { mOpen.store(true); }
    void Close() { mOpen.store(false); }
    // Keeps just the count of ticks still to come: RetrieveBatch returns for 1 or more and fetches
    // the data at 0.
    void SetParameter(const qel_CClockThread::SClockStatus& status) override { mRemaining = status.remaining; }
    void Run() override
    {
        if (mOpen.load())
            mWorker.RetrieveBatch(mRemaining);
    }

private:
    pw_CLabProWorker& mWorker;
    std::atomic<bool> mOpen{false};
    int32_t mRemaining = 0;
};

namespace {

// A one-off call on the working thread. It has no gate, so the Close calls in StopAll do not hold
// back one that is already queued.
class CCallTask : public qel_CThreadTask {
public:
    using Method = void (pw_CLabProWorker::*)();
    CCallTask(pw_CLabProWorker& worker, Method method) : mWorker(worker), mMethod(method) {}
    void Run() override { (mWorker.*mMethod)(); }

private:
    pw_CLabProWorker& mWorker;
    Method mMethod;
};

} // namespace

// The order of the members matters. They are destroyed from the last to the first, so the clocks
// go before the thread and the thread before the tasks; a task declared after the thread would be
// gone while the thread could still run it.
struct pw_CLabProWorker::SImpl {
    // Clock 3's period here is only a starting value, since StartRealTime, StartBatch and
    // StartPhotogate each set their own.
    explicit SImpl(pw_CLabProWorker& worker)
        : look(worker, &pw_CLabProWorker::LookForDevice),
          identify(worker, &pw_CLabProWorker::IdentifySensors),
          read(worker, &pw_CLabProWorker::ReadValues),
          realTime(worker, &pw_CLabProWorker::ReadRealTimePacket),
          monitor(worker, &pw_CLabProWorker::MonitorBatch),
          gates(worker, &pw_CLabProWorker::ReadPhotogates),
          retrieve(worker),
          clock1(thread, kLookPeriodMs),
          clock2(thread, kReadPeriodMs),
          clock3(thread, 1000)
    {
    }

    CGatedTask look;
    CGatedTask identify;
    CGatedTask read;
    CGatedTask realTime;
    CGatedTask monitor;
    CGatedTask gates;
    CRetrieveTask retrieve;
    qel_CWorkingThread thread;
    qel_CClockThread clock1;
    qel_CClockThread clock2;
    qel_CClockThread clock3;
    // The gate of each clock's current task.
    CGatedTask* task1 = nullptr;
    CGatedTask* task2 = nullptr;
    CGatedTask* task3 = nullptr;
};

pw_CLabProWorker::pw_CLabProWorker(pw_CLabProInterface& interface, pw_MLabProPortSource& ports)
    : mInterface(interface), mPorts(ports), mImpl(std::make_unique<SImpl>(*this))
{
    // NaN stands for "no reading" throughout, so a channel not yet read cannot be mistaken for one
    // that reads zero.
    for (pw_SLabProChannel& channel : mChannels)
        channel.latest = kNaN;
}

pw_CLabProWorker::~pw_CLabProWorker()
{
    StopAll();
    // The device is reset and powered off while the working thread still exists, as SendCommand
    // goes through it. Each SendCommand takes the port afresh: if the first one fails, the port is
    // cleared and the second writes nothing.
    if (TakePort() != nullptr) {
        SendCommand(P::kResetPair);
        SendCommand(P::kPowerOff);
    }
    // The queue stops taking messages before the threads end, so that a task still
    // posting ends at once; the clocks end before the working thread they tick.
    GetMessageQueue().Cancel();
    mImpl.reset();
}

// The result is that of the interface's report method; a null message counts as not handled.
bool pw_CLabProWorker::HandleMessage(std::unique_ptr<pw_CLabProMessage>& message)
{
    return message != nullptr && message->Apply(mInterface);
}

void pw_CLabProWorker::StartLooking()
{
    mImpl->clock1.SetPeriod(kLookPeriodMs);
    mImpl->task1 = &mImpl->look;
    mImpl->look.Open();
    mImpl->clock1.Start(&mImpl->look, qel_CClockThread::kRepeatForever);
}

// Clock 1 changes over from looking to identifying, and clock 2 reads the channels. Both tick the
// same working thread, so an identification and a reading never mix their commands and replies on
// the line.
void pw_CLabProWorker::StartMeterMode()
{
    mImpl->task2 = &mImpl->read;
    mImpl->read.Open();
    mImpl->clock2.SetPeriod(kReadPeriodMs);
    mImpl->clock2.Start(&mImpl->read, qel_CClockThread::kRepeatForever);
    mImpl->clock1.SetPeriod(kIdentifyPeriodMs);
    mImpl->task1 = &mImpl->identify;
    mImpl->identify.Open();
    mImpl->clock1.Start(&mImpl->identify, qel_CClockThread::kRepeatForever);
}

// The order is gates, clocks, then the wait for the thread. Closing the gates first turns ticks
// that are already queued into empty calls, which keeps the wait short. Afterwards the run's
// members can be changed without a clock's task using them.
void pw_CLabProWorker::StopAll()
{
    for (CGatedTask* task : {mImpl->task1, mImpl->task2, mImpl->task3})
        if (task != nullptr)
            task->Close();
    mImpl->retrieve.Close();
    mImpl->clock2.Stop();
    mImpl->clock1.Stop();
    mImpl->clock3.Stop();
    // Only a batch run wants the retrieval; left in place, it would go on being handed the ticks
    // of the next real-time or photogate run.
    mImpl->clock3.SetStatusTask(nullptr);
    mImpl->task1 = mImpl->task2 = mImpl->task3 = nullptr;
    if (mImpl->thread.HasThread()) {
        try {
            // The null task does no work and serves as a wait: a task that had passed its gate
            // before Close is over when this returns.
            mImpl->thread.PerformSync(nullptr);
        } catch (const qel_XThreadCanceled&) {
            // The thread is ending: nothing of it runs any more.
        }
    }
}

// The pointer is borrowed. The lock covers the pointer alone, not the exchange made through it or
// the life of the port.
void pw_CLabProWorker::SetPort(qel_CPort* port)
{
    std::lock_guard guard(mPortLock);
    mPort = port;
}

bool pw_CLabProWorker::HasPort() const { return TakePort() != nullptr; }

// Despite the name the pointer stays in place and no ownership moves; each task takes it once at
// its start and does nothing when it is null.
qel_CPort* pw_CLabProWorker::TakePort() const
{
    std::lock_guard guard(mPortLock);
    return mPort;
}

void pw_CLabProWorker::Post(std::unique_ptr<pw_CLabProMessage> message)
{
    try {
        GetMessageQueue().Add(std::move(message));
    } catch (const qel_XThreadCanceled&) {
        // The interface is going: nobody is left to tell.
    }
}

// The pointer is cleared first, so tasks that run before the interface has handled the message
// return at once and do not report the same loss again.
void pw_CLabProWorker::LoseConnection()
{
    SetPort(nullptr);
    Post(std::make_unique<CConnectionMessage>(nullptr));
}

void pw_CLabProWorker::PostReinitialize() { PostTask(&pw_CLabProWorker::Reinitialize); }

namespace {

class CCommandTask : public qel_CThreadTask {
public:
    CCommandTask(pw_CLabProWorker& worker, qel_CPort* port, std::string command)
        : mWorker(worker), mPort(port), mCommand(std::move(command))
    {
    }
    void Run() override
    {
        if (mPort == nullptr)
            return;
        // A failed write clears the port but posts no message, unlike LoseConnection; the caller
        // of SendCommand is not told.
        if (!RunOnPort([&] { mPort->WriteString(mCommand); }))
            mWorker.SetPort(nullptr);
    }

private:
    pw_CLabProWorker& mWorker;
    qel_CPort* mPort;
    std::string mCommand;
};

} // namespace

// Blocks until the working thread has sent the command, which is why the task can live on the
// stack. Without a port the task writes nothing.
void pw_CLabProWorker::SendCommand(const std::string& command)
{
    CCommandTask task(*this, TakePort(), command);
    try {
        mImpl->thread.PerformSync(&task);
    } catch (const qel_XThreadCanceled&) {
    }
}

// --- channels

bool pw_CLabProWorker::SetupChannel(int32_t channel)
{
    // The record is built aside from the sensor list and put in place in one step under the lock,
    // so the working thread never copies a half-filled one. For a channel without an index or
    // without a sensor the result is false and the old record stays.
    const std::optional<int32_t> index = P::ChannelIndex(channel);
    if (!index)
        return false;
    const pw_CLabProAvailableSensors& list = mInterface.GetLabProSensors();
    const pw_SSensor* sensor = list.FindChannelSensor(channel);
    if (sensor == nullptr)
        return false;
    const pw_SChannelEntry* entry = list.FindChannelEntry(channel);
    pw_SLabProChannel record;
    record.number = channel;
    record.text = std::to_string(channel);
    // The set-up operation: the sensor's own, "1" for a detected digital sensor or a
    // sensor without calibration, else its first calibration's.
    if (!sensor->labProOperation.empty())
        record.operation = sensor->labProOperation;
    else if (sensor->number > 0 && entry != nullptr && entry->detected && sensor->dds != 0)
        record.operation = "1";
    else if (sensor->calibrations.empty() || sensor->calibrations.front().labProOperation.empty())
        record.operation = "1";
    else
        record.operation = sensor->calibrations.front().labProOperation;
    if (const pw_SSensorCalibration* calibration = sensor->FirstCalibration())
        record.calibration = *calibration;
    // Decides whether the readings of ReadValues and MonitorBatch pass through the calibration. It
    // takes a calibrated sensor with a positive number and a zero dds on channels 1 to 4; the same
    // sensor on channel 11 would have its readings taken as the device gives them.
    record.useCalibration = record.calibration.has_value() && sensor->number > 0 && channel <= 4 && sensor->dds == 0;
    record.latest = kNaN;
    vl_SSensorChannel key;
    key.number = channel;
    record.zeroOffset = list.GetZeroOffset(key);
    record.direction = list.GetDirection(key);
    std::lock_guard guard(mChannelLock);
    mChannels[static_cast<size_t>(*index)] = std::move(record);
    return true;
}

void pw_CLabProWorker::AddChannel(int32_t channel)
{
    // SetupChannel takes and frees mChannelLock itself, so the lock is taken here only afterwards.
    // Its success also proves that the channel has an index, which the insertion dereferences
    // unchecked.
    if (!SetupChannel(channel))
        return;
    std::lock_guard guard(mChannelLock);
    mActive.insert(*P::ChannelIndex(channel));
}

void pw_CLabProWorker::RemoveChannel(int32_t channel)
{
    const std::optional<int32_t> index = P::ChannelIndex(channel);
    if (!index)
        return;
    std::lock_guard guard(mChannelLock);
    // The record stays in mChannels; leaving the active set is enough to stop its readings and to
    // make ReadChannelValue answer NaN.
    mActive.erase(*index);
}

// Never talks to the device: it answers with the value last stored by the working thread. Stored
// values are calibrated but carry no zero offset or direction; those are applied here, on the way
// out.
double pw_CLabProWorker::ReadChannelValue(int32_t channel) const
{
    const std::optional<int32_t> index = P::ChannelIndex(channel);
    if (!index)
        return kNaN;
    double latest = kNaN;
    {
        std::lock_guard guard(mChannelLock);
        if (mActive.count(*index) == 0)
            return kNaN;
        latest = mChannels[static_cast<size_t>(*index)].latest;
    }
    vl_SSensorChannel key;
    key.number = channel;
    return mInterface.GetLabProSensors().ApplyZeroAndDirection(key, latest);
}

void pw_CLabProWorker::SetExperimentChannels(const std::vector<int32_t>& channels)
{
    // The meters' channels are put aside in mSaved and the run's take their place until
    // RestoreMeterChannels. A second call before that would save the run's channels over the
    // meters'. Zero offset and direction are copied again because they may have changed since
    // SetupChannel made the record.
    const pw_CLabProAvailableSensors& list = mInterface.GetLabProSensors();
    std::lock_guard guard(mChannelLock);
    mSaved.clear();
    mSaved.swap(mActive);
    for (int32_t channel : channels) {
        const std::optional<int32_t> index = P::ChannelIndex(channel);
        if (!index)
            continue;
        vl_SSensorChannel key;
        key.number = channel;
        pw_SLabProChannel& record = mChannels[static_cast<size_t>(*index)];
        record.zeroOffset = list.GetZeroOffset(key);
        record.direction = list.GetDirection(key);
        mActive.insert(*index);
    }
}

void pw_CLabProWorker::RestoreMeterChannels()
{
    std::lock_guard guard(mChannelLock);
    mActive.clear();
    // The swap leaves mSaved empty, so a second call without a run between would leave no channel
    // active.
    mActive.swap(mSaved);
}

void pw_CLabProWorker::ClearChannels()
{
    std::lock_guard guard(mChannelLock);
    mActive.clear();
    // The saved set goes too; otherwise a later RestoreMeterChannels would bring the cleared
    // channels back.
    mSaved.clear();
}

std::string pw_CLabProWorker::ChannelSetupCommand(int32_t channel) const
{
    const std::optional<int32_t> index = P::ChannelIndex(channel);
    std::lock_guard guard(mChannelLock);
    // A channel without an index gets the operation "1", the same default SetupChannel uses for a
    // sensor without calibration.
    const std::string operation = index ? mChannels[static_cast<size_t>(*index)].operation : std::string("1");
    return P::ChannelSetupCommand(channel, operation);
}

// --- the device

std::string pw_CLabProWorker::ReadReplyLine(qel_CPort& port, int32_t timeoutMs)
{
    std::string text;
    try {
        port.ReadUntil(text, timeoutMs, '\n');
    } catch (...) {
        // What is left in the buffer is dropped after a failure as well as after a whole line, so
        // the rest of one reply is never read as the beginning of the next.
        port.DiscardBuffered();
        throw;
    }
    port.DiscardBuffered();
    if (text.size() > pw_CLabProReply::kMaxReplyLength)
        text.resize(pw_CLabProReply::kMaxReplyLength);
    return text;
}

void pw_CLabProWorker::ReadWholePacket(qel_CPort& port, uint8_t* packet, int32_t timeoutMs)
{
    // A USB read gives a whole packet; a serial line may hand it over in pieces, which
    // are joined as long as the time-out allows.
    const double deadline = qel_UClock::GetSystemMilliseconds() + timeoutMs;
    // The packet must have room for kPacketSize bytes. The deadline is for the whole packet, not
    // for each piece: after a piece of 8 bytes the next read asks for kPacketSize - 8 bytes at
    // packet + 8, with only the time that remains.
    size_t have = 0;
    while (have < P::kPacketSize) {
        const double left = deadline - qel_UClock::GetSystemMilliseconds();
        if (left <= 0)
            throw qel_XCommTimeoutError(ETIMEDOUT);
        // In and out: the room left on the way in, the number of bytes read on the way out.
        size_t size = P::kPacketSize - have;
        // The time is rounded up, so 0.3 ms left asks for 1 ms and not for a time-out of 0.
        if (!port.ReadPacket(packet + have, size, static_cast<int32_t>(std::ceil(left))))
            throw qel_XUnderflowError();
        have += size;
    }
}

void pw_CLabProWorker::Initialize(qel_CPort& port, bool drainFirst)
{
    // Brings the device to a known state before any other use: reset, power on, then a status
    // request whose answer decides on further steps. A device that gives no answer makes
    // ReadReplyLine throw, and the caller's RunOnPort turns that into a failure.
    port.WriteString(P::kResetPair);
    // Asked for only by LookForDevice, where the newly opened line may still hold old input that
    // would be taken for the status.
    if (drainFirst)
        port.DrainInput();
    port.WriteString(P::kFirstCommand);
    port.WriteString(P::kPowerOn);
    port.WriteString(P::kStatusRequest);
    const pw_CLabProReply status(ReadReplyLine(port, kLineTimeoutMs));
    // A status without a state word counts as 0, hence as not busy.
    const int32_t word = status.GetStateWord().value_or(0);
    const bool busy = (word & 0x20) != 0;
    // This case sends a reset, a channel set-up and a sampling command first and waits 800 ms; as
    // busy is still set, the block below then runs as well.
    if (busy && status.GetNumber(14) == 0 && status.HasSignature()) {
        port.WriteString(P::kResetPair);
        port.WriteString(P::kChannelOneSetup);
        port.WriteString(P::kIdleSetup);
        port.WriteString(P::kRecoverySampling);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    }
    if (busy || !status.HasSignature()) {
        port.WriteString(P::kGo);
        port.DrainInput();
        port.WriteString(P::kResetPair);
        port.WriteString(P::kStatusRequest);
        // The reply is read to take it off the line, so that the next request gets its own answer;
        // its text is not looked at here.
        ReadReplyLine(port, kLineTimeoutMs);
    }
}

void pw_CLabProWorker::LookForDevice()
{
    // The clock goes on ticking until the interface has taken the new port, so a tick in that gap
    // must not open the device a second time.
    if (TakePort() != nullptr)
        return;
    std::unique_ptr<qel_CPlatformPort> device = mPorts.OpenPort();
    if (device == nullptr) {
        Post(std::make_unique<CNoDeviceMessage>());
        return;
    }
    auto port = std::make_unique<qel_CPort>(std::move(device));
    if (!port->Open()) {
        Post(std::make_unique<CNoDeviceMessage>());
        return;
    }
    // The pointer stays valid when the ownership moves into the message, since the port object
    // itself does not move. After a failed Initialize it is cleared before the local port is
    // destroyed, so TakePort cannot hand out a dead one.
    SetPort(port.get());
    if (!RunOnPort([&] { Initialize(*port, true); })) {
        // Not a LabPro, or not answering: the next look tries again.
        SetPort(nullptr);
        Post(std::make_unique<CNoDeviceMessage>());
        return;
    }
    Post(std::make_unique<CConnectionMessage>(std::move(port)));
}

void pw_CLabProWorker::IdentifySensors()
{
    qel_CPort* port = TakePort();
    if (port == nullptr)
        return;
    auto message = std::make_unique<CSensorIdMessage>();
    const bool ok = RunOnPort([&] {
        // The port's two kinds of error are rethrown ahead of the general catch, so they reach
        // RunOnPort and end the connection. Any other error keeps the connection: the message
        // still goes out, with failed set and the lines read so far.
        try {
            port->WriteString(P::kStatusRequest);
            message->status = ReadReplyLine(*port, kLineTimeoutMs);
            port->WriteString(P::kSensorIdRequest);
            message->ids = ReadReplyLine(*port, kLineTimeoutMs);
        } catch (const qel_XPlatformError&) {
            throw;
        } catch (const qel_XIOError&) {
            throw;
        } catch (const std::exception&) {
            message->failed = true;
        }
    });
    if (!ok) {
        LoseConnection();
        return;
    }
    Post(std::move(message));
}

void pw_CLabProWorker::ReadValues()
{
    qel_CPort* port = TakePort();
    if (port == nullptr)
        return;
    // The records are copied so that the main thread never waits for the device: a meter
    // asking for its reading meanwhile gets the previous one.
    std::vector<std::pair<int32_t, pw_SLabProChannel>> records;
    {
        std::lock_guard guard(mChannelLock);
        for (int32_t index : mActive)
            records.emplace_back(index, mChannels[static_cast<size_t>(index)]);
    }
    for (auto& item : records) {
        const int32_t index = item.first;
        const pw_SLabProChannel& record = item.second;
        double value = kNaN;
        const bool ok = RunOnPort([&] {
            port->WriteString(P::ChannelSetupCommand(record.number, record.operation));
            port->WriteString(P::ReadChannelCommand(record.number));
            const std::string line = ReadReplyLine(*port, kLineTimeoutMs);
            // An empty line leaves the value at NaN and counts as a good exchange, so the port is
            // kept.
            if (line.empty())
                return;
            value = pw_CLabProReply(line).GetNumber(0);
            if (record.useCalibration && record.calibration)
                value = record.calibration->Apply(value);
        });
        if (!ok) {
            LoseConnection();
            return;
        }
        // A reading that is no number is no reading.
        if (!std::isfinite(value))
            value = kNaN;
        // The lock was free during the exchange, so SetupChannel may have replaced the record
        // meanwhile. Only the reading is written back; storing the whole copy would undo the new
        // set-up.
        std::lock_guard guard(mChannelLock);
        if (mChannels[static_cast<size_t>(index)].number == record.number)
            mChannels[static_cast<size_t>(index)].latest = value;
    }
}

void pw_CLabProWorker::Reinitialize()
{
    qel_CPort* port = TakePort();
    if (port == nullptr)
        return;
    if (!RunOnPort([&] { Initialize(*port, false); }))
        LoseConnection();
}

// --- real time

void pw_CLabProWorker::StartRealTime(const std::vector<int32_t>& channels, const std::string& setupCommand,
                                     double periodMs)
{
    {
        // The last run's rows are dropped before anything of the new one can arrive. A start time
        // of -1 says that no packet has come yet.
        std::lock_guard guard(mBufferLock);
        mReadings.clear();
        mStartTime = -1;
    }
    PrepareRunChannels(channels);
    // These members have no lock: they are written before the set-up is posted and the clock
    // started, and the tasks only read them. They must therefore not be changed while a run's
    // tasks can still run.
    mSetupCommand = setupCommand;
    mSamplePeriod = periodMs / 1000.0;
    mSamplesPerPacket = P::SamplesPerPacket(periodMs);
    if (!PostTask(&pw_CLabProWorker::SetUpRealTime))
        return;
    // One tick per packet: with a period of 20 ms and 5 samples per packet the clock ticks every
    // 100 ms. The set-up was posted before the clock starts, so it is queued ahead of the first
    // read.
    mImpl->clock3.SetPeriod(periodMs * mSamplesPerPacket);
    RunOnClock3(mImpl->realTime, qel_CClockThread::kRepeatForever);
}

// The common set-up of real-time and photogate runs: initialize, set up the channels, send the
// sampling command, then let start do what differs. It runs inside RunOnPort, so a port error
// thrown by start also ends the connection.
void pw_CLabProWorker::SetUpRun(const std::function<void(qel_CPort&)>& start)
{
    qel_CPort* port = TakePort();
    if (port == nullptr)
        return;
    const bool ok = RunOnPort([&] {
        Initialize(*port, false);
        for (const std::string& command : mChannelSetups)
            port->WriteString(command);
        port->WriteString(mSetupCommand);
        start(*port);
    });
    if (!ok)
        LoseConnection();
}

void pw_CLabProWorker::SetUpRealTime()
{
    SetUpRun([&](qel_CPort& port) { port.WriteString(P::RealTimeStartCommand(mSamplesPerPacket)); });
}

double pw_CLabProWorker::ConvertCount(const pw_SLabProChannel& channel, uint16_t count) const
{
    // With a calibration the count becomes volts and then the sensor's unit; without one the raw
    // count is used. Zero and direction follow: a value of 12.5 with a zero offset of 0.5 and a
    // direction of -1 gives -12.
    double value = count;
    if (channel.calibration)
        value = channel.calibration->Apply(channel.calibration->CountsToVolts(count));
    return (value - channel.zeroOffset) * channel.direction;
}

void pw_CLabProWorker::ReadRealTimePacket()
{
    qel_CPort* port = TakePort();
    if (port == nullptr)
        return;
    uint8_t packet[P::kPacketSize];
    if (!RunOnPort([&] { ReadWholePacket(*port, packet, kLineTimeoutMs); })) {
        LoseConnection();
        return;
    }
    const double now = qel_UClock::GetSystemMilliseconds();
    std::vector<pw_SLabProChannel> records;
    {
        // Copied in the order of mRunIndexes, which is the order in which the counts of a row are
        // matched to channels.
        std::lock_guard guard(mChannelLock);
        for (int32_t index : mRunIndexes)
            records.push_back(mChannels[static_cast<size_t>(index)]);
    }
    const std::vector<P::SRealTimeRow> rows =
        P::DecodeRealTimePacket(packet, sizeof packet, mSamplesPerPacket, mChannelCount);
    std::vector<double> values;
    std::vector<double> fillers;
    // Each row is flattened to one value per channel followed by its time step, so a row takes
    // records.size() + 1 numbers in mReadings.
    for (const P::SRealTimeRow& row : rows) {
        for (size_t c = 0; c < records.size(); ++c)
            values.push_back(ConvertCount(records[c], row.counts[c]));
        double step = row.timeStep * P::kRealTimeTimeUnit;
        // A time step of several periods means the device skipped samples: each missing
        // one stands as a row of no readings, so the times stay true.
        if (step > 0 && mSamplePeriod > 0) {
            // With a sample period of 0.02 s, a step of 0.06 s is 3 periods: two rows of NaN with
            // 0.02 s each are added and the real row's step becomes 0.02 s, so the sum is still
            // 0.06 s. The limit of 4096 keeps a wild time step from filling the memory.
            const double periods = std::round(step / mSamplePeriod);
            if (periods > 1) {
                const int64_t missing = std::min<int64_t>(static_cast<int64_t>(periods) - 1, 4096);
                for (int64_t k = 0; k < missing; ++k) {
                    fillers.insert(fillers.end(), records.size(), kNaN);
                    fillers.push_back(mSamplePeriod);
                }
                step = mSamplePeriod;
            }
        }
        values.push_back(step);
    }
    {
        std::lock_guard guard(mBufferLock);
        // The packet arrives with its last sample, so the run began earlier: with 5 samples of
        // 0.02 s each, 80 ms before now. Later packets leave the time alone.
        if (mStartTime < 0)
            mStartTime = now - (mSamplesPerPacket - 1) * mSamplePeriod * 1000;
        mReadings.insert(mReadings.end(), fillers.begin(), fillers.end());
        mReadings.insert(mReadings.end(), values.begin(), values.end());
    }
    if (!rows.empty()) {
        std::lock_guard guard(mChannelLock);
        // The packet's first row serves the meters. Its values already have zero and direction
        // applied, and ReadChannelValue will apply them again, so they are undone here: -12 with
        // direction -1 and zero offset 0.5 goes back to 12.5. This works because multiplying twice
        // by 1 or -1 changes nothing.
        for (size_t c = 0; c < records.size(); ++c) {
            pw_SLabProChannel& record = mChannels[static_cast<size_t>(mRunIndexes[c])];
            record.latest = values[c] * record.direction + record.zeroOffset;
        }
    }
}

std::vector<double> pw_CLabProWorker::TakeReadings()
{
    std::vector<double> taken;
    std::lock_guard guard(mBufferLock);
    // The swap empties the buffer while the lock is held only briefly; each row is thus handed out
    // once.
    taken.swap(mReadings);
    return taken;
}

double pw_CLabProWorker::GetStartTime() const
{
    std::lock_guard guard(mBufferLock);
    // Negative until the run's first packet has come or its trigger has fired.
    return mStartTime;
}

void pw_CLabProWorker::PrepareRunChannels(const std::vector<int32_t>& channels)
{
    // The set-up commands keep the caller's order and any repeats, while the indexes are sorted
    // and unique through the set. mRunIndexes then fixes the order of the columns for the whole
    // run, and mChannelCount the number of values in a row.
    mChannelSetups.clear();
    mRunIndexes.clear();
    std::set<int32_t> indexes;
    for (int32_t channel : channels) {
        mChannelSetups.push_back(ChannelSetupCommand(channel));
        if (const std::optional<int32_t> index = P::ChannelIndex(channel))
            indexes.insert(*index);
    }
    mRunIndexes.assign(indexes.begin(), indexes.end());
    mChannelCount = static_cast<int32_t>(mRunIndexes.size());
    SetExperimentChannels(channels);
}

std::vector<pw_SLabProChannel> pw_CLabProWorker::RunChannels() const
{
    std::vector<pw_SLabProChannel> records;
    // Returns copies, so that the exchange with the device which follows does not hold the lock.
    std::lock_guard guard(mChannelLock);
    for (int32_t index : mRunIndexes)
        records.push_back(mChannels[static_cast<size_t>(index)]);
    return records;
}

void pw_CLabProWorker::SetStop()
{
    // Ends the waits for a trigger in SetUpBatch and RetrieveBatch, the two places that look at
    // the flag. It has to be set before StopAll, which waits for the working thread and would
    // otherwise wait as long as the trigger does not fire.
    std::lock_guard guard(mStopLock);
    mStop = true;
}

bool pw_CLabProWorker::IsStopped() const
{
    std::lock_guard guard(mStopLock);
    return mStop;
}

// --- batch

void pw_CLabProWorker::StartBatch(const std::vector<int32_t>& channels, const std::string& setupCommand,
                                  uint32_t durationMs, int32_t samples, double periodMs, bool monitoringAllowed,
                                  bool triggered)
{
    PrepareRunChannels(channels);
    mSetupCommand = setupCommand;
    mMonitoringAllowed = monitoringAllowed;
    // At least one sample, so that the buffers and the byte count in RetrieveBatch are never empty
    // or negative.
    mSamples = std::clamp(samples, 1, kMaxBatchSamples);
    mSamplePeriod = periodMs / 1000.0;
    mTriggered = triggered;
    {
        std::lock_guard guard(mBufferLock);
        mStartTime = -1;
    }
    {
        std::lock_guard guard(mStopLock);
        // Cleared before the set-up is posted; a flag left from the last run would end the wait
        // for the trigger at once.
        mStop = false;
    }
    // Ticks of about 250 ms: 2100 ms gives 8.4, so 8 ticks, and the whole-number division below
    // makes each 262 ms long. A run of 100 ms rounds to 0 and is raised to one tick of 100 ms,
    // which also keeps the division from a zero.
    mTicks = std::max<int32_t>(1, static_cast<int32_t>(std::round(durationMs / 250.0)));
    mImpl->clock3.SetPeriod(static_cast<double>(durationMs / static_cast<uint32_t>(mTicks)));
    // The retrieval is attached now, but clock 3 starts only with StartBatchMonitoring, so the
    // wait for a trigger does not use up the run's ticks.
    mImpl->retrieve.Open();
    mImpl->clock3.SetStatusTask(&mImpl->retrieve);
    PostTask(&pw_CLabProWorker::SetUpBatch);
}

// Runs for exactly mTicks ticks; the retrieval follows the last of them.
void pw_CLabProWorker::StartBatchMonitoring() { RunOnClock3(mImpl->monitor, mTicks); }

void pw_CLabProWorker::RunOnClock3(CGatedTask& task, int32_t count)
{
    // Noted before the start, so that StopAll finds the gate it has to close.
    mImpl->task3 = &task;
    task.Open();
    mImpl->clock3.Start(&task, count);
}

bool pw_CLabProWorker::PostTask(void (pw_CLabProWorker::*method)())
{
    try {
        mImpl->thread.Post(std::make_unique<CCallTask>(*this, method));
        return true;
    } catch (const qel_XThreadCanceled&) {
        // The thread is ending. StartRealTime and StartPhotogate take this as the sign not to
        // start their clock.
        return false;
    }
}

void pw_CLabProWorker::SetUpBatch()
{
    qel_CPort* port = TakePort();
    if (port == nullptr)
        return;
    bool stopped = false;
    const bool ok = RunOnPort([&] {
        Initialize(*port, false);
        for (int pass = 0; pass < 2; ++pass)
            for (const std::string& command : mChannelSetups)
                port->WriteString(command);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        port->WriteString(P::kIdleSetup);
        port->WriteString(mSetupCommand);
        // The device must not be asked while it samples, so the first channel's data is requested
        // already here; RetrieveBatch therefore sends no request of its own for that channel.
        if (mTriggered && !mMonitoringAllowed)
            port->WriteString(P::kGo);
        if (mTriggered && mMonitoringAllowed) {
            // Armed: wait until the trigger fires (the device leaves state 2).
            pw_CLabProReply status;
            for (;;) {
                if (IsStopped()) {
                    // The return ends the lambda without an error, so ok is true; the flag is what
                    // keeps the monitoring message from being posted.
                    stopped = true;
                    return;
                }
                port->WriteString(P::kStatusRequest);
                const std::string line = ReadReplyLine(*port, 2000);
                if (line != status.GetText())
                    status.SetText(line);
                if (status.GetState() != P::kStateArmed)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
            std::lock_guard guard(mBufferLock);
            // Marks the moment the trigger was seen to have fired, from which MonitorBatch reckons
            // its progress. In a run without a trigger the time stays -1.
            mStartTime = qel_UClock::GetSystemMilliseconds();
        }
    });
    if (!ok) {
        LoseConnection();
        return;
    }
    if (!stopped)
        Post(std::make_unique<CStartMonitoringMessage>());
}

void pw_CLabProWorker::MonitorBatch()
{
    // The ticks still pass, as they time the retrieval, but the device is left alone.
    if (!mMonitoringAllowed)
        return;
    qel_CPort* port = TakePort();
    if (port == nullptr)
        return;
    int32_t progress = -1;
    const std::vector<pw_SLabProChannel> records = RunChannels();
    for (size_t c = 0; c < records.size(); ++c) {
        const pw_SLabProChannel& record = records[c];
        pw_CLabProReply reply;
        const bool ok = RunOnPort([&] {
            port->WriteString("s{8," + record.text + ",0}\r");
            reply.SetText(ReadReplyLine(*port, kLineTimeoutMs));
        });
        if (!ok) {
            LoseConnection();
            return;
        }
        const double value = reply.GetNumber(1);
        // -999.9 stands for no reading yet.
        if (std::isfinite(value) && std::abs(value - -999.9) > 1e-9) {
            // Calibrated only, as in ReadValues: ReadChannelValue adds zero and direction.
            const double converted = record.useCalibration && record.calibration ? record.calibration->Apply(value) : value;
            std::lock_guard guard(mChannelLock);
            mChannels[static_cast<size_t>(mRunIndexes[c])].latest = converted;
        }
        // Taken only from 1 to mSamples; when several channels give a count, the last one stands.
        const std::optional<int64_t> count = reply.GetInteger(2, 1, mSamples);
        if (count)
            progress = static_cast<int32_t>(*count);
        if (mTriggered) {
            double start = -1;
            {
                std::lock_guard guard(mBufferLock);
                start = mStartTime;
            }
            // After a trigger the clock replaces the device's count: 1 s after the start with a
            // period of 0.01 s gives 100 + 1 = 101 samples, or mSamples if that is less.
            if (start >= 0 && mSamplePeriod > 0)
                progress = static_cast<int32_t>(std::min<double>(
                    std::round((qel_UClock::GetSystemMilliseconds() - start) / 1000 / mSamplePeriod) + 1, mSamples));
        }
    }
    if (progress > 0)
        Post(std::make_unique<CProgressMessage>(progress));
}

void pw_CLabProWorker::RetrieveBatch(int32_t remainingTicks)
{
    // Called after each tick of the run; only the last one, with none to come, fetches the data.
    if (remainingTicks >= 1)
        return;
    qel_CPort* port = TakePort();
    if (port == nullptr)
        return;
    const std::vector<pw_SLabProChannel> records = RunChannels();
    auto message = std::make_unique<CBatchDataMessage>();
    // One column more than there are channels: the last takes the sample times.
    for (size_t c = 0; c <= records.size(); ++c)
        message->columns.push_back(std::make_unique<vl_CColumnBuffer>(static_cast<size_t>(mSamples)));
    const size_t bytes = 2 * static_cast<size_t>(mSamples);
    // Two bytes per sample, rounded up to whole packets because the device is read by the packet:
    // a single sample still takes one full packet, whose remaining bytes are not used.
    std::vector<uint8_t> data((bytes + P::kPacketSize - 1) / P::kPacketSize * P::kPacketSize);
    for (size_t c = 0; c < records.size(); ++c) {
        bool stopped = false;
        const bool ok = RunOnPort([&] {
            const auto readAll = [&](int32_t timeoutMs) {
                for (size_t at = 0; at < data.size(); at += P::kPacketSize)
                    ReadWholePacket(*port, data.data() + at, timeoutMs);
            };
            // In this case SetUpBatch has sent the request already, so only the answer is awaited.
            // The short time-out of 500 ms lets the loop look at the stop flag between tries and
            // is not taken for a lost device.
            if (mTriggered && !mMonitoringAllowed && c == 0) {
                // The device sends the first channel once the trigger has fired.
                for (;;) {
                    if (IsStopped()) {
                        stopped = true;
                        return;
                    }
                    try {
                        readAll(500);
                        break;
                    } catch (const qel_XCommTimeoutError&) {
                    }
                }
            } else {
                port->WriteString(P::kGo);
                readAll(kLineTimeoutMs);
            }
        });
        // A stopped run posts neither progress nor data.
        if (stopped)
            return;
        if (!ok) {
            LoseConnection();
            return;
        }
        // Samples come with the high byte first: the bytes 1 and 44 make 256 + 44 = 300.
        for (size_t i = 0; i < static_cast<size_t>(mSamples); ++i)
            message->columns[c]->Append(ConvertCount(records[c], static_cast<uint16_t>((data[2 * i] << 8) | data[2 * i + 1])));
    }
    Post(std::make_unique<CProgressMessage>(mSamples));
    // Time 0 falls on the sample numbered mPreTrigger: with 10 of them and a period of 0.01 s the
    // first sample is at -0.1 s.
    for (int32_t i = 0; i < mSamples; ++i)
        message->columns.back()->Append((i - mPreTrigger) * mSamplePeriod);
    // The device is made ready for its next use before the data is handed over; if that fails, the
    // loss is reported and the data is not posted.
    if (!RunOnPort([&] { Initialize(*port, false); })) {
        LoseConnection();
        return;
    }
    Post(std::move(message));
}

// --- photogates

void pw_CLabProWorker::StartPhotogate(const std::vector<int32_t>& channels, const std::string& setupCommand,
                                      uint32_t durationMs, int32_t triggerGate, int32_t edge)
{
    {
        std::lock_guard guard(mBufferLock);
        mStartTime = -1;
        mReadings.clear();
    }
    mChannelSetups.clear();
    mRunIndexes.clear();
    std::vector<int32_t> gateChannels;
    bool used[2] = {false, false};
    for (int32_t channel : channels) {
        // Every channel of the run is set up on the device, but only 11 and 12 are read as gates
        // and become the run's channels.
        mChannelSetups.push_back(ChannelSetupCommand(channel));
        if (channel == 11 || channel == 12) {
            used[channel - 11] = true;
            gateChannels.push_back(channel);
        }
    }
    std::sort(gateChannels.begin(), gateChannels.end());
    gateChannels.erase(std::unique(gateChannels.begin(), gateChannels.end()), gateChannels.end());
    for (int32_t channel : gateChannels)
        mRunIndexes.push_back(*P::ChannelIndex(channel));
    mChannelCount = static_cast<int32_t>(mRunIndexes.size());
    SetExperimentChannels(gateChannels);
    mSetupCommand = setupCommand;
    // Done before the set-up is posted, since from then on the gates' state is used by the working
    // thread without a lock.
    mGates.Reset(used[0], used[1], triggerGate, edge);
    if (!PostTask(&pw_CLabProWorker::SetUpPhotogate))
        return;
    // The same division as in StartBatch: 10000 ms makes 40 ticks of 250 ms. Here the clock starts
    // at once, without waiting for a report from the device.
    const int32_t ticks = std::max<int32_t>(1, static_cast<int32_t>(std::round(durationMs / 250.0)));
    mImpl->clock3.SetPeriod(static_cast<double>(durationMs / static_cast<uint32_t>(ticks)));
    RunOnClock3(mImpl->gates, ticks);
}

void pw_CLabProWorker::SetUpPhotogate()
{
    SetUpRun([&](qel_CPort& port) {
        // The device answers the photogate set-up with a line of its own.
        ReadReplyLine(port, kLineTimeoutMs);
        port.WriteString(P::kIdleSetup);
    });
}

void pw_CLabProWorker::ReadPhotogates()
{
    qel_CPort* port = TakePort();
    if (port == nullptr)
        return;
    // Counts all transitions the device holds, not just the new ones, because it is compared with
    // the size of its memory below.
    int32_t stored = 0;
    const bool ok = RunOnPort([&] {
        for (int32_t gate = 0; gate < 2; ++gate) {
            if (!mGates.IsUsed(gate))
                continue;
            // Gates 0 and 1 are the device's channels 41 and 42 for these requests, and channels
            // 11 and 12 in the records.
            const int32_t deviceChannel = 41 + gate;
            port->WriteString(P::GateCountCommand(deviceChannel));
            // An empty or unreadable count reads as no transitions; a count beyond the
            // device's memory is no count.
            const int32_t n = static_cast<int32_t>(
                pw_CLabProReply(ReadReplyLine(*port, kLineTimeoutMs)).GetInteger(0, 0, 65535).value_or(0));
            stored += n;
            const int32_t m = mGates.GetTransitionsRead(gate);
            // Nothing new for this gate since the last tick.
            if (n <= m)
                continue;
            const size_t added = static_cast<size_t>(n - m);
            mGates.SetTransitionsRead(gate, n);
            // A packet holds 16 records. With 5 transitions read and 25 stored, 20 are new: (20 +
            // 15) / 16 gives 2 packets, and the request names records 6 to 25.
            const size_t bytes = (added + 15) / 16 * P::kPacketSize;
            std::vector<uint8_t> data(bytes);
            port->WriteString(P::GateRecordsCommand(deviceChannel, -1, m + 1, n));
            for (size_t at = 0; at < bytes; at += P::kPacketSize)
                ReadWholePacket(*port, data.data() + at, kLineTimeoutMs);
            // Decoded into a vector of its own before the same buffer is filled again with the
            // states.
            const std::vector<int32_t> times = P::DecodeGateRecords(data.data(), data.size(), added);
            port->WriteString(P::GateRecordsCommand(deviceChannel, -3, m + 1, n));
            for (size_t at = 0; at < bytes; at += P::kPacketSize)
                ReadWholePacket(*port, data.data() + at, kLineTimeoutMs);
            const std::vector<int32_t> states = P::DecodeGateRecords(data.data(), data.size(), added);
            if (!states.empty()) {
                std::lock_guard guard(mChannelLock);
                // The meter shows the newest state alone: 1 when its lowest bit is clear, 0 when
                // it is set.
                mChannels[static_cast<size_t>(*P::ChannelIndex(11 + gate))].latest = (states.back() & 1) == 0 ? 1.0 : 0.0;
            }
            mGates.AddTransitions(gate, times, states);
        }
    });
    if (!ok) {
        LoseConnection();
        return;
    }
    const std::vector<double> rows = mGates.TakeRows();
    if (!rows.empty()) {
        std::lock_guard guard(mBufferLock);
        mReadings.insert(mReadings.end(), rows.begin(), rows.end());
    }
    // Posted after the rows are stored, so that they are already in mReadings when the interface
    // hears that the run must end.
    if (stored >= (mGates.BothUsed() ? P::kGateMemoryBothGates : P::kGateMemoryOneGate))
        Post(std::make_unique<CAbortMessage>());
}
