/*
 * Turns GoIO devices into meter channels, with a working thread for each device worker and another
 * for the scanner. The scanner lists the devices and posts their names back, and UpdateDevices
 * then brings the channel list and the workers into line. A worker opens its device, measures on a
 * clock and hands results over through atomics, locked lists and posted messages, so that its
 * thread never touches the channel list. A run marks its workers through MakeRunState, and the
 * mark switches a worker from keeping the latest reading to keeping them all until End clears it.
 */
#include "pw_CGoIOInterface.h"

#include "pw_CGoIOLibrary.h"
#include "pw_CSensorDatabase.h"
#include "qel_CClockThread.h"
#include "qel_CWorkingThread.h"
#include "qel_LThreadMessageQueue.h"
#include "qel_UClock.h"
#include "vl_CColumnBuffer.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_SExperParams.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Stands for "no reading": a worker reports it before its first measurement and for a value that
// cannot be calibrated.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The product sits in the upper 16 bits of the channel number, where UpdateDevices puts it:
// product 3 is stored as 3 << 16 = 196608, and the shift gives 3 back. Numbers from 0 to 65535
// give 0, which Validate and ReadChannel refuse as not being a GoIO channel. The shift is done
// unsigned so that a negative number brings in no sign bits.
int32_t ProductOf(const vl_SSensorChannel& channel) { return static_cast<int32_t>(static_cast<uint32_t>(channel.number) >> 16); }

// The library's calls that list devices and open one are kept apart.
std::mutex& LibraryLock()
{
    // One lock for every worker and the scanner, built on first use; the language makes that first
    // use safe from several threads. It is not recursive, so code that runs under it, such as
    // ConfirmSensorNumber when called by Open, must not take it again.
    static std::mutex lock;
    return lock;
}

// Lets a lambda run as a thread task. Posted tasks are built on the heap and handed over; tasks
// given to PerformSync live on the caller's stack, which works because that call waits for them.
class CTask : public qel_CThreadTask {
public:
    explicit CTask(std::function<void()> run) : mRun(std::move(run)) {}
    void Run() override { mRun(); }

private:
    std::function<void()> mRun;
};

} // namespace

// What a device's reading is made with: its sensor's calibration (a copy), whether the
// device calibrates itself, and the period to measure at.
struct SGoIOSetup {
    vl_SSensorChannel channel;
    // A copy, because the working thread calibrates with it while the main thread may be changing
    // the list. Empty when the sensor has no calibration; readings then become NaN unless dds is
    // set.
    std::optional<pw_SSensorCalibration> calibration;
    bool dds = false;
    // Seconds. SetupFor replaces the 1 with the sensor's delta when that is above 0.
    double period = 1;
};

class pw_CGoIODeviceWorker;

// Work that a worker thread hands back to its client. Entries of the channel list may be changed
// on the main thread only, so the working thread posts one of these instead of writing to an entry
// itself.
class CGoIOMessage {
public:
    virtual ~CGoIOMessage() = default;
    virtual bool Apply(pw_CGoIODeviceWorker& worker) = 0;
};

// One open device: its working thread opens it, confirms its sensor, and reads its
// latest measurement on the reading clock; the main thread takes the reading. During a
// run (while it carries a run mark) each read drains every measurement the device has
// buffered, time-stamped by the device's period, into pending lists that the main thread
// takes over. Held by the list's map and by the states of the runs it serves.
class pw_CGoIODeviceWorker : public qel_LThreadClient<std::unique_ptr<CGoIOMessage>> {
public:
    // The read clock ticks once a period but not faster than every 200 ms: a period of 1 s gives
    // 1000 ms, a period of 0.05 s gives 200 ms, so several measurements can gather between two
    // reads. The clocks are only built here; they start when the open is reported.
    pw_CGoIODeviceWorker(pw_CGoIOAvailableSensors& owner, const SGoIOSetup& setup)
        : mOwner(owner), mChannel(setup.channel), mRead([this] { ReadMeasurement(); }),
          mConfirm([this] { ConfirmSensorNumber(); }), mReadClock(mThread, std::max(1000 * setup.period, 200.0)),
          mConfirmClock(mThread, 500)
    {
        PostOpen(setup);
    }
    ~pw_CGoIODeviceWorker() override
    {
        // Waits for the device to be closed, since the tasks use this object's members. The queue
        // is cancelled afterwards because Close still posts a message to it.
        StopAndClose();
        GetMessageQueue().Cancel();
    }

    bool HandleMessage(std::unique_ptr<CGoIOMessage>& message) override { return message != nullptr && message->Apply(*this); }

    void PostOpen(const SGoIOSetup& setup)
    {
        try {
            // The setup is captured by value, since the task runs after the caller's object may
            // have gone. The caller does not wait, so the handle stays null until the working
            // thread has opened the device.
            mThread.Post(std::make_unique<CTask>([this, setup] { Open(setup); }));
        } catch (const qel_XThreadCanceled&) {
        }
    }
    void StopAndClose()
    {
        // The clocks stop first so that they queue no further reads or confirmations behind the
        // close. PerformSync then runs the close on the working thread, where it cannot overlap a
        // read, and returns when it is done. The clocks stay stopped until another open is
        // reported.
        mReadClock.Stop();
        mConfirmClock.Stop();
        CTask close([this] { Close(); });
        try {
            mThread.PerformSync(&close);
        } catch (const qel_XThreadCanceled&) {
        }
    }
    // Main thread, when the open is reported: the clocks read and confirm from now on.
    void StartClocks()
    {
        mReadClock.Start(&mRead, qel_CClockThread::kRepeatForever);
        mConfirmClock.Start(&mConfirm, qel_CClockThread::kRepeatForever);
    }
    void* GetHandle() const { return mHandle.load(); }
    int32_t GetSensorNumber() const { return mSensorNumber.load(); }
    double GetLatest() const
    {
        std::lock_guard guard(mReadingLock);
        return mLatest;
    }
    const vl_SSensorChannel& GetChannel() const { return mChannel; }
    pw_CGoIOAvailableSensors& GetOwner() { return mOwner; }
    // Used for product 3 only: UpdateDevices clears it before going through the listed names, sets
    // it for each name found and drops the workers left without it.
    bool seen = true;

    // --- runs (main thread)
    // The run state the worker collects for; only tested, never followed. Null: meter mode.
    void SetRunMark(const void* state) { mRunMark.store(state); }
    // Clears the mark when it names state.
    void ClearRunMark(const void* state) { mRunMark.compare_exchange_strong(state, nullptr); }
    bool HasRunMark() const { return mRunMark.load() != nullptr; }
    // Written before a synchronous task, which the device's periods follow.
    double requestedPeriod = 0;
    // Read after a synchronous task has ended.
    double GetActualPeriod() const { return mActualPeriod; }
    double GetMinimumPeriod() const { return mMinimumPeriod; }
    double GetMaximumPeriod() const { return mMaximumPeriod; }
    // Milliseconds from which the readings count; -1 until the device has started.
    double GetStartTime() const { return mStartTime.load(); }
    void ClearStartTime() { mStartTime.store(-1); }
    // The periods the device grants, with a run mark.
    void QueryTiming() { RunSync([this] { DoQueryTiming(); }); }
    // Stops the device, sets the requested period and empties every reading list.
    void PrepareForRun();
    // Starts the device; the start time follows (posted).
    void StartMeasuring() { PostTask([this] { DoStartMeasuring(); }); }
    // Back to the period the device had before the run, measuring.
    void RestoreMeterMode() { RunSync([this] { DoRestoreMeterMode(); }); }
    // Moves the pending readings to the end of the collected lists.
    void TransferReadings();
    // Belong to the main thread and need no lock. TransferReadings appends to both alike, so entry
    // k of one matches entry k of the other; Collect empties them after copying.
    std::vector<double> collectedTimes;
    std::vector<double> collectedValues;

private:
    void Post(std::unique_ptr<CGoIOMessage> message)
    {
        try {
            GetMessageQueue().Add(std::move(message));
        } catch (const qel_XThreadCanceled&) {
        }
    }
    void RunSync(std::function<void()> run)
    {
        CTask task(std::move(run));
        try {
            mThread.PerformSync(&task);
        } catch (const qel_XThreadCanceled&) {
        }
    }
    void PostTask(std::function<void()> run)
    {
        try {
            mThread.Post(std::make_unique<CTask>(std::move(run)));
        } catch (const qel_XThreadCanceled&) {
        }
    }
    void DoQueryTiming();
    void DoStartMeasuring();
    void DoRestoreMeterMode();
    void Open(const SGoIOSetup& setup);
    void Close();
    void ConfirmSensorNumber();
    void ReadMeasurement();

    pw_CGoIOAvailableSensors& mOwner;
    vl_SSensorChannel mChannel;
    // Written by the working thread and read from both. Null before the open, after a failed open
    // and after the close, and each device task returns early on null.
    std::atomic<void*> mHandle{nullptr};
    std::atomic<int32_t> mSensorNumber{0};
    // Set by the open task, read by the read task (both on the working thread).
    SGoIOSetup mSetup;
    mutable std::mutex mReadingLock;
    double mLatest = kNaN;
    std::atomic<const void*> mRunMark{nullptr};
    std::atomic<double> mStartTime{-1};
    // Written on the working thread, read there and, after a synchronous task, here.
    double mActualPeriod = 0;
    double mMinimumPeriod = 0;
    double mMaximumPeriod = 0;
    // The working thread's own.
    double mSavedPeriod = 0;
    // Measurements stamped since PrepareForRun; times the period it gives the next time stamp.
    int32_t mSampleCount = 0;
    // The time stamps (seconds) and values read and not yet taken over.
    std::mutex mPendingLock;
    std::vector<double> mPendingTimes;
    std::vector<double> mPendingValues;
    // The clocks and the thread hold references to these tasks, so the declaration order matters:
    // members are destroyed from the last up, which ends the clocks first, then the thread, then
    // the tasks. The clocks are also built from mThread and must come after it.
    CTask mRead;
    CTask mConfirm;
    qel_CWorkingThread mThread;
    qel_CClockThread mReadClock;
    qel_CClockThread mConfirmClock;
};

namespace {

// Reports that an open attempt is over, failed or not. The entry is looked up when the message is
// handled, as it may have left the list in the meantime. After a failed open the handle is null,
// so the entry has no device data and ReadChannel gives no reading.
class COpenMessage : public CGoIOMessage {
public:
    bool Apply(pw_CGoIODeviceWorker& worker) override
    {
        if (pw_SChannelEntry* entry = worker.GetOwner().FindEntry(worker.GetChannel()))
            entry->deviceData = worker.GetHandle();
        worker.StartClocks();
        return false;
    }
};

// Takes the handle out of the entry once the device is closed, so that ReadChannel stops answering
// for it.
class CCloseMessage : public CGoIOMessage {
public:
    bool Apply(pw_CGoIODeviceWorker& worker) override
    {
        if (pw_SChannelEntry* entry = worker.GetOwner().FindEntry(worker.GetChannel()))
            entry->deviceData = nullptr;
        return true;
    }
};

} // namespace

void pw_CGoIODeviceWorker::Open(const SGoIOSetup& setup)
{
    mSetup = setup;
    pw_CGoIOLibrary* library = pw_UGoIOLibrary::Get();
    if (library != nullptr) {
        const pw_SGoIOEntries& e = library->Entries();
        // Held to the end of this block, so the scanner cannot list devices until this one is
        // open, confirmed and measuring.
        std::lock_guard guard(LibraryLock());
        void* handle = e.open(setup.channel.name.c_str(), pw_CGoIOLibrary::kVendorId, ProductOf(setup.channel), 0);
        // Stored before the next step, because ConfirmSensorNumber takes the handle from the
        // member.
        mHandle.store(handle);
        if (handle != nullptr) {
            ConfirmSensorNumber();
            if (e.setPeriod(handle, setup.period, pw_CGoIOLibrary::kTimeoutMs) == 0)
                e.sendCommand(handle, pw_CGoIOLibrary::kStartMeasurements, nullptr, 0, nullptr, nullptr,
                              pw_CGoIOLibrary::kTimeoutMs);
        }
    }
    // Posted on failure too, and even without a library, so the clocks start in either case; their
    // tasks do nothing while the handle is null.
    Post(std::make_unique<COpenMessage>());
}

void pw_CGoIODeviceWorker::Close()
{
    // Takes the handle and leaves null in one step, so a second Close finds nothing to close and
    // later tasks see no device.
    void* handle = mHandle.exchange(nullptr);
    pw_CGoIOLibrary* library = pw_UGoIOLibrary::Get();
    if (handle == nullptr || library == nullptr)
        return;
    library->Entries().sendCommand(handle, pw_CGoIOLibrary::kStopMeasurements, nullptr, 0, nullptr, nullptr,
                                   pw_CGoIOLibrary::kTimeoutMs);
    library->Entries().close(handle);
    Post(std::make_unique<CCloseMessage>());
}

void pw_CGoIODeviceWorker::ConfirmSensorNumber()
{
    void* handle = mHandle.load();
    pw_CGoIOLibrary* library = pw_UGoIOLibrary::Get();
    if (handle == nullptr || library == nullptr)
        return;
    // A number counts once the device has given it twice running (an unchanged sensor
    // once, then), within seven tries.
    int32_t previous = mSensorNumber.load();
    // Both start from the confirmed number. If that is 60 and the device answers 60, the first try
    // settles it. From 0 to 60 it takes three answers: the first makes the pair 0 and 60, the
    // second 60 and 60, and the third matches both. A failed call uses up a try but leaves the
    // pair alone, and after seven tries without a match the old number stays.
    int32_t current = previous;
    for (int attempt = 0; attempt < 7; ++attempt) {
        uint8_t number = 0;
        if (library->Entries().getSensorNumber(handle, &number, 1, pw_CGoIOLibrary::kTimeoutMs) != 0)
            continue;
        if (previous == current && current == number) {
            mSensorNumber.store(current);
            return;
        }
        previous = current;
        current = number;
    }
}

// Runs on the working thread at each tick of the read clock. It converts raw counts to volts and
// then to sensor units, by the device itself for a dds sensor and otherwise with the copied
// calibration. With nothing buffered it returns early and the latest reading stays as it was.
void pw_CGoIODeviceWorker::ReadMeasurement()
{
    void* handle = mHandle.load();
    pw_CGoIOLibrary* library = pw_UGoIOLibrary::Get();
    if (handle == nullptr || library == nullptr)
        return;
    const pw_SGoIOEntries& e = library->Entries();
    const int32_t available = e.countMeasurements(handle);
    if (available <= 0)
        return;
    // Read once, so that draining and time-stamping agree even if the main thread changes the mark
    // meanwhile.
    const bool inRun = HasRunMark();
    // In a run every buffered measurement (only as many as the library filled); in meter
    // mode the latest alone.
    const std::vector<int32_t> raw =
        inRun ? library->ReadRawMeasurements(handle, available) : std::vector<int32_t>{e.getLatestRawMeasurement(handle)};
    if (raw.empty())
        return;
    std::vector<double> values;
    values.reserve(raw.size());
    for (const int32_t count : raw) {
        const double volts = e.convertToVoltage(handle, count);
        double value = kNaN;
        if (mSetup.dds)
            value = e.calibrateData(handle, volts);
        else if (mSetup.calibration)
            value = mSetup.calibration->Apply(volts);
        // A sensor without a calibration has no reading, rather than a reading of 0.
        values.push_back(std::isfinite(value) ? value : kNaN);
    }
    if (inRun) {
        std::lock_guard guard(mPendingLock);
        for (size_t k = 0; k < values.size(); ++k) {
            // Times come from the sample count, not from the clock, so late ticks do not shift
            // them. With a period of 0.1 s, a first batch of three gets 0, 0.1 and 0.2; the count
            // is then 3 and the next batch starts at 0.3.
            mPendingTimes.push_back((mSampleCount + static_cast<double>(k)) * mActualPeriod);
            mPendingValues.push_back(values[k]);
        }
        mSampleCount += static_cast<int32_t>(values.size());
    }
    std::lock_guard guard(mReadingLock);
    // Updated during a run too, so live readings go on. The list cannot be empty here, because an
    // empty raw list has already returned.
    mLatest = values.back();
}

void pw_CGoIODeviceWorker::TransferReadings()
{
    std::vector<double> times;
    std::vector<double> values;
    {
        std::lock_guard guard(mPendingLock);
        // Only the swaps happen under the lock; the copying below is done without it and does not
        // hold up the working thread. Both lists are swapped under the same guard, so times and
        // values stay paired.
        times.swap(mPendingTimes);
        values.swap(mPendingValues);
    }
    collectedTimes.insert(collectedTimes.end(), times.begin(), times.end());
    collectedValues.insert(collectedValues.end(), values.begin(), values.end());
}

// Runs the device part on the working thread and waits for it, then resets the main thread's own
// lists. The run mark is set before this call, so reads may already have filled the pending lists
// at the old period; those readings are dropped here.
void pw_CGoIODeviceWorker::PrepareForRun()
{
    const double requested = requestedPeriod;
    RunSync([this, requested] {
        void* handle = mHandle.load();
        pw_CGoIOLibrary* library = pw_UGoIOLibrary::Get();
        if (handle != nullptr && library != nullptr) {
            const pw_SGoIOEntries& e = library->Entries();
            mSavedPeriod = e.getPeriod(handle, pw_CGoIOLibrary::kTimeoutMs);
            e.sendCommand(handle, pw_CGoIOLibrary::kStopMeasurements, nullptr, 0, nullptr, nullptr,
                          pw_CGoIOLibrary::kTimeoutMs);
            e.clearIO(handle);
            e.setPeriod(handle, requested, pw_CGoIOLibrary::kTimeoutMs);
            // Read back, because the device may grant another period than the one requested, and
            // the time stamps must follow the real one.
            mActualPeriod = e.getPeriod(handle, pw_CGoIOLibrary::kTimeoutMs);
        }
        {
            std::lock_guard guard(mPendingLock);
            mPendingTimes.clear();
            mPendingValues.clear();
        }
        mSampleCount = 0;
        mStartTime.store(-1);
    });
    // Room for about four seconds of samples, at least 2048: a period of 0.001 s gives 4000, while
    // 0.05 s needs 80 and gets 2048. A period of 0 or less is not divided by.
    const size_t reserve = std::max<size_t>(2048, requested > 0 ? static_cast<size_t>(std::ceil(4 / requested)) : 0);
    collectedTimes.clear();
    collectedValues.clear();
    collectedTimes.reserve(reserve);
    collectedValues.reserve(reserve);
}

void pw_CGoIODeviceWorker::DoQueryTiming()
{
    void* handle = mHandle.load();
    pw_CGoIOLibrary* library = pw_UGoIOLibrary::Get();
    // Without a run mark the stored periods stay as they were, so MakeRunState has to mark the
    // worker before Validate asks for them.
    if (!HasRunMark() || handle == nullptr || library == nullptr)
        return;
    const pw_SGoIOEntries& e = library->Entries();
    mActualPeriod = e.getPeriod(handle, pw_CGoIOLibrary::kTimeoutMs);
    e.getTick(handle);
    mMinimumPeriod = e.getMinimumPeriod(handle);
    mMaximumPeriod = e.getMaximumPeriod(handle);
}

void pw_CGoIODeviceWorker::DoStartMeasuring()
{
    void* handle = mHandle.load();
    pw_CGoIOLibrary* library = pw_UGoIOLibrary::Get();
    if (handle == nullptr || library == nullptr)
        return;
    library->Entries().sendCommand(handle, pw_CGoIOLibrary::kStartMeasurements, nullptr, 0, nullptr, nullptr,
                                   pw_CGoIOLibrary::kTimeoutMs);
    if (!HasRunMark())
        return;
    // A temperature probe's first readings settle for half a second; a motion sensor's
    // first reading comes one period after the start.
    const int32_t sensor = mSensorNumber.load();
    // Milliseconds: sensor 60 gives 500, sensor 69 with a period of 0.05 s gives 50, others 0.
    // Collect uses the resulting start times to line up devices that became ready at different
    // moments.
    const double delay = sensor == 60 ? 500 : sensor == 69 ? 1000 * mActualPeriod : 0;
    mStartTime.store(qel_UClock::GetSystemMilliseconds() + delay);
}

void pw_CGoIODeviceWorker::DoRestoreMeterMode()
{
    void* handle = mHandle.load();
    pw_CGoIOLibrary* library = pw_UGoIOLibrary::Get();
    if (handle == nullptr || library == nullptr)
        return;
    const pw_SGoIOEntries& e = library->Entries();
    e.sendCommand(handle, pw_CGoIOLibrary::kStopMeasurements, nullptr, 0, nullptr, nullptr, pw_CGoIOLibrary::kTimeoutMs);
    // Done while the device is stopped, so that samples taken at the run's period are not left in
    // the buffer when it measures for the meter again.
    e.clearIO(handle);
    e.setPeriod(handle, mSavedPeriod, pw_CGoIOLibrary::kTimeoutMs);
    e.sendCommand(handle, pw_CGoIOLibrary::kStartMeasurements, nullptr, 0, nullptr, nullptr,
                  pw_CGoIOLibrary::kTimeoutMs);
}

// The scanner: every 500 ms, the devices of each product, reported to the list.
class pw_CGoIOScanner : public qel_LThreadClient<std::unique_ptr<CGoIOMessage>> {
public:
    explicit pw_CGoIOScanner(pw_CGoIOAvailableSensors& owner)
        : mOwner(owner), mScan([this] { Scan(); }), mClock(mThread, 500)
    {
    }
    ~pw_CGoIOScanner() override
    {
        // The clock stops first so that no new scans are queued. A scan already under way gets the
        // cancel exception when it next adds a result, and ends.
        mClock.Stop();
        GetMessageQueue().Cancel();
    }
    void Start() { mClock.Start(&mScan, qel_CClockThread::kRepeatForever); }
    bool HandleMessage(std::unique_ptr<CGoIOMessage>& message) override;

    struct SResult {
        int32_t product = 0;
        std::vector<std::string> names;
    };

private:
    void Scan();

    pw_CGoIOAvailableSensors& mOwner;
    CTask mScan;
    qel_CWorkingThread mThread;
    qel_CClockThread mClock;
    std::mutex mResultsLock;
    std::vector<SResult> mResults;
};

namespace {

// Carries one product's device names to the main thread. The scanner recognises it by its type and
// reads the result directly, so Apply has nothing to do.
class CScanMessage : public CGoIOMessage {
public:
    explicit CScanMessage(pw_CGoIOScanner::SResult result) : mResult(std::move(result)) {}
    bool Apply(pw_CGoIODeviceWorker&) override { return false; }
    pw_CGoIOScanner::SResult mResult;
};

} // namespace

void pw_CGoIOScanner::Scan()
{
    pw_CGoIOLibrary* library = pw_UGoIOLibrary::Get();
    if (library == nullptr)
        return;
    for (int32_t product : {2, 3, 4}) {
        SResult result;
        result.product = product;
        {
            // Taken for each product anew, so a waiting open can get in between two listings.
            std::lock_guard guard(LibraryLock());
            result.names = library->ListDevices(product);
        }
        try {
            GetMessageQueue().Add(std::make_unique<CScanMessage>(std::move(result)));
        } catch (const qel_XThreadCanceled&) {
            return;
        }
    }
}

// Hands the names to the list, and raises its flag when something changed; TakeSensorsChanged
// reads that flag.
bool pw_CGoIOScanner::HandleMessage(std::unique_ptr<CGoIOMessage>& message)
{
    auto* scan = dynamic_cast<CScanMessage*>(message.get());
    if (scan == nullptr)
        return false;
    const bool changed = mOwner.UpdateDevices(scan->mResult.product, scan->mResult.names);
    if (changed)
        mOwner.SetSensorsChanged();
    return changed;
}

// --- the list

pw_CGoIOAvailableSensors::pw_CGoIOAvailableSensors(const pw_CSensorDatabase& database)
    : pw_CAvailableSensors(database, kGoIOInterfaceKey)
{
}

// Must happen here: when the base class destructor releases the owners, the overrides of this
// class are no longer reached and its map of workers is gone.
pw_CGoIOAvailableSensors::~pw_CGoIOAvailableSensors() { StopAll(); }

void pw_CGoIOAvailableSensors::StopAll()
{
    // The scanner goes before the workers, because its messages call UpdateDevices, which can
    // create new ones.
    mScanner.reset();
    // The workers close their devices as they go.
    mWorkers.clear();
}

void pw_CGoIOAvailableSensors::StartScanning()
{
    if (mScanner == nullptr)
        mScanner = std::make_unique<pw_CGoIOScanner>(*this);
    mScanner->Start();
}

bool pw_CGoIOAvailableSensors::TakeSensorsChanged()
{
    // Reading the flag also clears it, so a change is reported to one caller only.
    const bool changed = mSensorsChanged;
    mSensorsChanged = false;
    return changed;
}

std::shared_ptr<pw_CGoIODeviceWorker> pw_CGoIOAvailableSensors::FindDeviceWorker(const vl_SSensorChannel& channel) const
{
    // Workers are found by device name alone; the sensor and the number in the channel play no
    // part.
    const auto found = mWorkers.find(channel.name);
    return found != mWorkers.end() ? found->second : nullptr;
}

namespace {

// Gathers on the main thread what the working thread will need, so that it never has to look into
// the list. Sensor number and name are blanked because the worker is tied to the device, whose
// sensor can change.
SGoIOSetup SetupFor(const pw_CAvailableSensors& list, const vl_SSensorChannel& channel)
{
    SGoIOSetup setup;
    setup.channel = channel;
    setup.channel.sensorNumber = 0;
    setup.channel.sensorName.clear();
    if (const pw_SSensor* sensor = list.GetSensor(channel)) {
        if (const pw_SSensorCalibration* calibration = sensor->FirstCalibration())
            setup.calibration = *calibration;
        setup.dds = sensor->dds != 0;
        if (sensor->delta > 0)
            setup.period = sensor->delta;
    }
    return setup;
}

} // namespace

std::shared_ptr<pw_CGoIODeviceWorker> pw_CGoIOAvailableSensors::GetOrCreateWorker(const vl_SSensorChannel& channel)
{
    if (std::shared_ptr<pw_CGoIODeviceWorker> worker = FindDeviceWorker(channel))
        return worker;
    auto worker = std::make_shared<pw_CGoIODeviceWorker>(*this, SetupFor(*this, channel));
    // Stored at once, while the device may still be opening on its own thread, so a second request
    // for the name gets this worker and does not open the device again.
    mWorkers[channel.name] = worker;
    return worker;
}

void pw_CGoIOAvailableSensors::ChannelInUse(pw_SChannelEntry& entry)
{
    // Still null for a new worker; COpenMessage fills it in when the device has been opened.
    entry.deviceData = GetOrCreateWorker(entry.channel)->GetHandle();
}

void pw_CGoIOAvailableSensors::ChannelUnused(pw_SChannelEntry& entry)
{
    // Product-3 workers stay: the scan needs them to know their sensors.
    if (ProductOf(entry.channel) != 3)
        mWorkers.erase(entry.channel.name);
}

void pw_CGoIOAvailableSensors::SensorReplaced(const pw_SChannelEntry& oldEntry, pw_SChannelEntry& newEntry)
{
    // Same device, other sensor: it is closed and opened again so that period and calibration come
    // from the new entry. The close is finished before the open is queued, and StartClocks
    // restarts the clocks when the open is reported.
    if (std::shared_ptr<pw_CGoIODeviceWorker> worker = FindDeviceWorker(oldEntry.channel)) {
        worker->StopAndClose();
        worker->PostOpen(SetupFor(*this, newEntry.channel));
    }
}

// Takes one product's full device list: everything of that product is first marked as gone, the
// names present are then reported through SetSensor, and what is still marked is dropped. Entries
// of other products are not marked. Returns true when the list or the set of workers changed.
bool pw_CGoIOAvailableSensors::UpdateDevices(int32_t product, const std::vector<std::string>& names)
{
    bool changed = false;
    if (product == 3)
        for (auto& [name, worker] : mWorkers)
            if (ProductOf(worker->GetChannel()) == 3)
                worker->seen = false;
    for (auto& [key, entry] : GetEntries())
        if (ProductOf(entry.channel) == product)
            entry.missing = true;
    for (const std::string& name : names) {
        vl_SSensorChannel channel;
        channel.number = static_cast<int32_t>(static_cast<uint32_t>(product) << 16);
        channel.name = name;
        // Products 2 and 4 have a fixed sensor number, but for product 3 the device must be asked,
        // which takes an open worker. A worker just created still answers 0, so the channel is
        // reported empty and the sensor appears in a later scan, once its number is confirmed.
        int32_t number = product == 2 ? 60 : product == 4 ? 69 : 0;
        if (product == 3) {
            std::shared_ptr<pw_CGoIODeviceWorker> worker = GetOrCreateWorker(channel);
            number = worker->GetSensorNumber();
            worker->seen = true;
        }
        const pw_SSensor* sensor = number > 0 ? GetDatabase().FindSensor(number, true) : nullptr;
        // The call stands before the || so that it is made for every device; the other way round,
        // it would be skipped after the first change.
        changed = SetSensor(channel, sensor, true) || changed;
    }
    // Counts reports, one per product, not whole rounds: counted from 0, the sixth passes, at the
    // end of the second round of three products. The delay gives product 3 devices time to have
    // their sensors confirmed.
    if (!IsSensorListKnown() && ++mScanCount > 5)
        SetSensorListKnown(true);
    changed = Update(true) || changed;
    if (product == 3)
        for (auto it = mWorkers.begin(); it != mWorkers.end();) {
            if (ProductOf(it->second->GetChannel()) == 3 && !it->second->seen) {
                // Frees the worker unless a run state shares it; its destructor then waits here
                // until the device is closed. Assigning the returned iterator keeps the loop valid
                // after the erase.
                it = mWorkers.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
    return changed;
}

// --- the interface

pw_CGoIOInterface::pw_CGoIOInterface()
    : pw_CSensorProbeInterface(kGoIOInterfaceKey), mSensors(pw_CSensorDatabase::GetSensorDatabase())
{
}

// The library goes last, since a worker needs it to stop and close its device; without it, Close
// returns before doing either.
pw_CGoIOInterface::~pw_CGoIOInterface()
{
    Reset();
    mSensors.ReleaseOwner(nullptr);
    mSensors.StopAll();
    pw_UGoIOLibrary::Uninitialize();
}

bool pw_CGoIOInterface::IsConnected(bool) const { return pw_UGoIOLibrary::Get() != nullptr; }

namespace {

// The GoIO part of a run: the workers of its sources (kept alive while the state is), whose
// run marks it clears when it goes before the run has ended.
class CGoIOExperState : public vl_CMeterInterface::CExperState {
public:
    ~CGoIOExperState() override
    {
        // Each worker checks the address, so one already marked by a newer state is left alone.
        for (const std::shared_ptr<pw_CGoIODeviceWorker>& worker : workers)
            worker->ClearRunMark(this);
    }
    std::vector<std::shared_ptr<pw_CGoIODeviceWorker>> workers;
    int32_t channelCount = 0;
};

vl_SMeterSlot SourceSlot(const vl_SExperParams& run, const vl_CMeterInterface* interface, int32_t i)
{
    const void* thing = nullptr;
    vl_SMeterSlot slot;
    run.GetSourceOfInterface(interface, i, thing, slot);
    return slot;
}

} // namespace

// Used by Prepare without touching the devices and by Begin with prepareDevices set. A source
// without a worker is counted but adds none to the state.
std::unique_ptr<vl_CMeterInterface::CExperState> pw_CGoIOInterface::MakeRunState(const vl_SExperParams& run,
                                                                                 bool prepareDevices)
{
    auto state = std::make_unique<CGoIOExperState>();
    const int32_t n = run.CountSourcesOfInterface(this);
    for (int32_t i = 0; i < n; ++i) {
        ++state->channelCount;
        if (std::shared_ptr<pw_CGoIODeviceWorker> worker = mSensors.FindDeviceWorker(SourceSlot(run, this, i).channel)) {
            state->workers.push_back(worker);
            worker->SetRunMark(state.get());
            // Set before PrepareForRun, which reads it: a rate of 20 per second gives 0.05 s. With
            // a rate of 0 the worker keeps the period it had.
            if (run.actualRate > 0)
                worker->requestedPeriod = 1 / run.actualRate;
            if (prepareDevices)
                worker->PrepareForRun();
        }
    }
    return state;
}

void pw_CGoIOInterface::Prepare(vl_SExperParams& run)
{
    std::unique_ptr<vl_CMeterInterface::CExperState> state = MakeRunState(run, false);
    run.SetInterfaceState(this, state);
}

bool pw_CGoIOInterface::Validate(vl_SExperParams& run)
{
    // Starts from the rate asked for and is moved by each device in turn, so the result depends on
    // all sources. Periods are inverted into rates: the longest period gives the lowest rate, the
    // shortest the highest.
    double rate = run.actualRate;
    const int32_t n = run.CountSourcesOfInterface(this);
    for (int32_t i = 0; i < n; ++i) {
        const vl_SSensorChannel channel = SourceSlot(run, this, i).channel;
        if (ProductOf(channel) == 0)
            return false;
        std::shared_ptr<pw_CGoIODeviceWorker> worker = mSensors.FindDeviceWorker(channel);
        // A device that is gone, or never opened, records nothing.
        if (worker == nullptr || worker->GetHandle() == nullptr)
            return false;
        worker->QueryTiming();
        if (worker->GetMaximumPeriod() > 0)
            rate = std::max(rate, 1 / worker->GetMaximumPeriod());
        if (worker->GetMinimumPeriod() > 0)
            rate = std::min(rate, 1 / worker->GetMinimumPeriod());
        if (const pw_SSensor* sensor = mSensors.GetSensor(channel); sensor != nullptr && sensor->maximumDelta > 0)
            rate = std::min(rate, 1 / sensor->maximumDelta);
    }
    if (rate != run.actualRate) {
        run.actualRate = rate;
        // One more than rate times duration, as both ends are sampled: 40 per second over 10 s
        // gives 401. Clamped while still a double, because converting a value out of range to an
        // integer is undefined.
        run.expectedSamples = static_cast<int32_t>(std::clamp(std::round(rate * run.actualDuration) + 1, 0.0, 2147483647.0));
    }
    return true;
}

void pw_CGoIOInterface::Begin(vl_SExperParams& run)
{
    std::unique_ptr<vl_CMeterInterface::CExperState> state = MakeRunState(run, true);
    // Four seconds of samples and the pre-trigger ones, at least 2048.
    const double wanted = std::ceil(4 * std::max(run.actualRate, 0.0)) + std::max(run.preTriggerCount, 0);
    // At 1000 per second with 500 pre-trigger samples this is 4500; at 20 per second with none,
    // the 80 wanted become 2048. The upper bound caps the memory for very high rates.
    const size_t capacity = static_cast<size_t>(std::clamp(wanted, 2048.0, 16777216.0));
    // Runs one past the source count: a value column for each source and a last one for the time
    // stamps.
    for (int32_t i = 0; i <= run.CountSourcesOfInterface(this); ++i)
        state->columns.push_back(std::make_unique<vl_CColumnBuffer>(capacity));
    run.SetInterfaceState(this, state);
}

void pw_CGoIOInterface::Start(vl_SExperParams& run)
{
    const int32_t n = run.CountSourcesOfInterface(this);
    for (int32_t i = 0; i < n; ++i)
        if (std::shared_ptr<pw_CGoIODeviceWorker> worker = mSensors.FindDeviceWorker(SourceSlot(run, this, i).channel))
            worker->StartMeasuring();
}

// Called repeatedly during a run, in two passes: the first takes over every worker's pending
// readings and finds the latest start, the second appends them to the columns. Returning between
// the passes loses nothing, as the readings wait in the collected lists.
void pw_CGoIOInterface::Collect(vl_SExperParams& run)
{
    vl_CMeterInterface::CExperState* state = run.GetInterfaceState(this);
    const int32_t n = run.CountSourcesOfInterface(this);
    // The columns made by Begin must match the present source count, as they are indexed by source
    // below.
    if (state == nullptr || state->columns.size() != static_cast<size_t>(n) + 1)
        return;
    std::vector<std::pair<vl_SSensorChannel, std::shared_ptr<pw_CGoIODeviceWorker>>> sources;
    size_t fewest = std::numeric_limits<size_t>::max();
    double latestStart = -1;
    for (int32_t i = 0; i < n; ++i) {
        const vl_SSensorChannel channel = SourceSlot(run, this, i).channel;
        std::shared_ptr<pw_CGoIODeviceWorker> worker = mSensors.FindDeviceWorker(channel);
        if (worker != nullptr) {
            worker->TransferReadings();
            fewest = std::min(fewest, worker->collectedValues.size());
            latestStart = std::max(latestStart, worker->GetStartTime());
        }
        sources.emplace_back(channel, std::move(worker));
    }
    // Nothing moves until every device has a reading.
    if (fewest == std::numeric_limits<size_t>::max() || fewest < 1)
        return;
    if (state->startTime < 0)
        state->startTime = latestStart;
    for (size_t i = 0; i < sources.size(); ++i) {
        const auto& [channel, worker] = sources[i];
        if (worker == nullptr)
            continue;
        // The readings a device took before the last one started are dropped, so that
        // every channel begins together.
        const double start = worker->GetStartTime();
        // Cleared after use, so the alignment is done once: in later calls start is -1 and nothing
        // is skipped.
        worker->ClearStartTime();
        size_t skip = 0;
        const double period = worker->GetActualPeriod();
        // With starts at 1000 and 1500 ms and a period of 0.1 s, the earlier device skips
        // round(500 / 100) = 5 readings and the later one none. The cap keeps the conversion to an
        // integer in range.
        if (start >= 0 && latestStart > start && period > 0)
            skip = static_cast<size_t>(std::min(std::round((latestStart - start) / (1000 * period)), 1e9));
        for (size_t k = skip; k < worker->collectedValues.size(); ++k)
            state->columns[i]->Append(mSensors.ApplyZeroAndDirection(channel, worker->collectedValues[k]));
        // All channels share one time column, the last, and it follows the first source.
        if (i == 0)
            for (size_t k = skip; k < worker->collectedTimes.size(); ++k)
                state->columns[static_cast<size_t>(n)]->Append(worker->collectedTimes[k]);
        worker->collectedValues.clear();
        worker->collectedTimes.clear();
    }
}

void pw_CGoIOInterface::End(vl_SExperParams& run)
{
    vl_CMeterInterface::CExperState* state = run.GetInterfaceState(this);
    const int32_t n = run.CountSourcesOfInterface(this);
    for (int32_t i = 0; i < n; ++i)
        if (std::shared_ptr<pw_CGoIODeviceWorker> worker = mSensors.FindDeviceWorker(SourceSlot(run, this, i).channel)) {
            worker->RestoreMeterMode();
            // The mark was set from a CGoIOExperState pointer and is compared here with one to its
            // base. The addresses agree because that class has a single base; adding another in
            // front would break the match.
            worker->ClearRunMark(state);
        }
}

void pw_CGoIOInterface::StartUp()
{
    pw_CSensorProbeInterface::StartUp();
    std::filesystem::path file = mLibraryFile;
    if (file.empty()) {
        const std::optional<std::filesystem::path> folder = GetMeterFolder();
        if (!folder)
            return;
        // Used when no library file was set. Without a meter folder the method has already
        // returned, so no scanning starts.
        file = *folder / pw_UGoIOLibrary::kFileName;
    }
    // Given the path here, before scanning starts; the other calls to Get pass none and return
    // early on null.
    pw_UGoIOLibrary::Get(&file);
    mSensors.StartScanning();
}

bool pw_CGoIOInterface::FilterSensorsChanged(bool) { return true; }

bool pw_CGoIOInterface::ReadChannel(const vl_SSensorChannel& channel, double& reading)
{
    if (ProductOf(channel) == 0)
        return false;
    const pw_SChannelEntry* entry = mSensors.FindEntry(channel);
    std::shared_ptr<pw_CGoIODeviceWorker> worker = mSensors.FindDeviceWorker(channel);
    // All three are needed: the entry goes when the device is unplugged, and its device data is
    // null until the open is reported. After that the method returns true even before the first
    // measurement, with NaN as the reading.
    if (entry == nullptr || entry->deviceData == nullptr || worker == nullptr)
        return false;
    reading = mSensors.ApplyZeroAndDirection(channel, worker->GetLatest());
    return true;
}

void pw_RegisterGoIOInterface()
{
    // An interface already registered under the key (a test's) stays.
    vl_CMeterInterfaceRegistry& registry = vl_CMeterInterfaceRegistry::Instance();
    // Checked before an interface is built, because destroying a surplus one would run its
    // destructor, which uninitialises the library for the whole program.
    if (registry.Find(kGoIOInterfaceKey) != nullptr)
        return;
    std::unique_ptr<vl_CMeterInterface> interface = std::make_unique<pw_CGoIOInterface>();
    registry.Register(kGoIOInterfaceKey, interface);
}
