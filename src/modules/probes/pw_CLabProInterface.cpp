/*
 * Connects meters and experiment runs to one LabPro on a port, with a worker doing the traffic. A
 * run goes through Validate, Begin, Start, Collect and End: Begin builds the run state with its
 * setup command and columns, Start hands the command to the worker, and Collect moves readings
 * into the columns. Outside runs the worker serves meters, or looks for a device when there is no
 * port. The handlers whose names begin with On update the port, the sensor list or the run state,
 * and several act only while mRunning is set. The worker is stopped before its port is replaced or
 * destroyed.
 */
#include "pw_CLabProInterface.h"

#include "pw_CLabProWorker.h"
#include "pw_CSensorDatabase.h"
#include "qel_CPort.h"
#include "qel_UAlerts.h"
#include "qel_UClock.h"
#include "vl_CColumnBuffer.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_SExperParams.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace P = pw_ULabProProtocol;

namespace {

// List lookups here go by number alone, so the channel's other fields keep their defaults.
vl_SSensorChannel NumberedChannel(int32_t number)
{
    vl_SSensorChannel channel;
    channel.number = number;
    return channel;
}

} // namespace

// --- available sensors

pw_CLabProAvailableSensors::pw_CLabProAvailableSensors(const pw_CSensorDatabase& database)
    : pw_CAvailableSensors(database, kLabProInterfaceKey)
{
}

// Keeps the number the channel already has when no entry holds it; otherwise takes the first free
// number for the sensor's channel type. The result carries only the number. False means the sensor
// is not supported here, or its type has no free channel.
bool pw_CLabProAvailableSensors::AssignChannel(const vl_CMeterSource&, const pw_SSensor* defaultSensor,
                                               vl_SSensorChannel& channel)
{
    if (defaultSensor == nullptr || defaultSensor->labProSourceSupported == 0)
        return false;
    if (!channel.IsEmpty() && FindEntry(NumberedChannel(channel.number)) == nullptr) {
        channel = NumberedChannel(channel.number);
        return true;
    }
    std::vector<int32_t> candidates;
    if (defaultSensor->channelType == "analog-in")
        candidates = {1, 2, 3, 4};
    else if (defaultSensor->channelType == "digital-in")
        candidates = {11, 12};
    // The order of the candidates is the preference: with 1 and 2 taken, an analog sensor gets 3.
    for (int32_t number : candidates)
        if (FindEntry(NumberedChannel(number)) == nullptr) {
            channel = NumberedChannel(number);
            return true;
        }
    return false;
}

void pw_CLabProAvailableSensors::ChannelInUse(pw_SChannelEntry& entry)
{
    // The worker is null until the interface's constructor sets it and again once the destructor
    // has begun, so list changes at those times do not reach it.
    if (mWorker != nullptr)
        mWorker->AddChannel(entry.channel.number);
}

void pw_CLabProAvailableSensors::ChannelUnused(pw_SChannelEntry& entry)
{
    if (mWorker != nullptr)
        mWorker->RemoveChannel(entry.channel.number);
}

const pw_SChannelEntry* pw_CLabProAvailableSensors::FindChannelEntry(int32_t channel) const
{
    return FindEntry(NumberedChannel(channel));
}

const pw_SSensor* pw_CLabProAvailableSensors::FindChannelSensor(int32_t channel) const
{
    const pw_SChannelEntry* entry = FindChannelEntry(channel);
    return entry != nullptr ? entry->sensor : nullptr;
}

// --- run state

void pw_CLabProExperState::CountChannel(const vl_SMeterSlot& slot)
{
    const int32_t number = slot.channel.number;
    // Sorts the source into the counts that later fix the number of columns and the setup request.
    // Channels 11 and 12 count as photogates or digital by the source's name, not by the sensor
    // found on them.
    if (number >= 1 && number <= 4)
        ++analogCount;
    else if (number == 11 || number == 12) {
        if (slot.source != nullptr && slot.source->GetName() == "Sensor.Photogate")
            ++photogateCount;
        else
            ++digitalCount;
    }
    // A number outside both groups is listed too, but adds to no count and so gets no column.
    channelList.push_back(slot.channel);
}

// The extra column is the time column. Two photogates give 2 * 2 + 1 = 5 columns, and so do three
// analog channels with one digital. Once there is a photogate, analog and digital channels add no
// columns.
int32_t pw_CLabProExperState::CountColumns() const
{
    return photogateCount != 0 ? 2 * photogateCount + 1 : analogCount + digitalCount + 1;
}

// --- the interface

pw_CLabProInterface::pw_CLabProInterface(pw_MLabProPortSource& ports)
    : pw_CSensorProbeInterface(kLabProInterfaceKey),
      mSensors(pw_CSensorDatabase::GetSensorDatabase()),
      mWorker(std::make_unique<pw_CLabProWorker>(*this, ports))
{
    // The worker is made after the list, so the list learns of it only here.
    mSensors.SetWorker(mWorker.get());
}

pw_CLabProInterface::~pw_CLabProInterface()
{
    // The worker goes first: its threads may still read the list and the port.
    mSensors.SetWorker(nullptr);
    mWorker.reset();
    // The pointer given to SetPort is withdrawn before the port it points to is destroyed.
    SetPort(nullptr);
    mPort.reset();
}

bool pw_CLabProInterface::IsLabPro(bool flag) const
{
    if (!pw_CProbeInterface::IsConnected(flag))
        return false;
    // A positive answer is kept until Disconnect sets the value back to -1. A negative one is
    // worked out again on each call, because the status text may arrive later.
    if (mDetected <= 0)
        mDetected = mStatus.HasSignature() ? 1 : 0;
    return mDetected != 0;
}

bool pw_CLabProInterface::IsConnected(bool flag) const { return IsLabPro(flag); }

void pw_CLabProInterface::Reset()
{
    // Asked before the base class resets, so that the answer describes the device as it was when
    // the call came.
    const bool connected = IsLabPro(false);
    pw_CSensorProbeInterface::Reset();
    if (connected)
        mWorker->PostReinitialize();
}

// A run makes this false, and without a LabPro there is nothing to wait for, so it is true.
// Otherwise the device's reported state decides.
bool pw_CLabProInterface::IsReady() const
{
    if (mRunning || mBatchStarted)
        return false;
    if (!IsLabPro(false))
        return true;
    // mDetected can still be 1 from an earlier answer when the status text no longer carries the
    // signature. The state is then not read from that text.
    if (!mStatus.HasSignature())
        return true;
    return mStatus.GetState() == P::kStateIdle;
}

bool pw_CLabProInterface::TakeSensorsChanged()
{
    if (mRunning)
        return false;
    const int32_t now = qel_UClock::GetTicks();
    // Spaces the checks at least 120 ticks apart: after a check at 1000, a call at 1100 returns
    // false and one at 1120 goes on. The second condition lets the check through when the tick
    // count has fallen below the last one, which would otherwise block it for a long time.
    if (now - mLastCheckTick < 120 && now >= mLastCheckTick)
        return false;
    // Returning here leaves mSensorsChanged and the last tick as they are, so a pending change is
    // reported by a later call.
    if (!IsReady())
        return false;
    // Everything is marked first and then cleared for channels 1 to 98, so only entries with other
    // numbers remain missing.
    mSensors.MarkAllMissing();
    for (auto& [key, entry] : mSensors.GetEntries())
        if (entry.channel.number >= 1 && entry.channel.number <= 98)
            entry.missing = false;
    const bool changed = mSensorsChanged;
    mSensorsChanged = false;
    mLastCheckTick = now;
    return changed;
}

bool pw_CLabProInterface::ReadChannel(const vl_SSensorChannel& channel, double& reading)
{
    // NaN is the worker's sign for no value. The caller's reading is overwritten even then, so the
    // result must be checked first.
    const double value = mWorker->ReadChannelValue(channel.number);
    reading = value;
    return !std::isnan(value);
}

void pw_CLabProInterface::StartUp()
{
    pw_CSensorProbeInterface::StartUp();
    mWorker->StartLooking();
}

// Having no device is also an answer: the list counts as known, though empty of new sensors. True
// is returned only the first time, so repeated searches do not announce a change. With a port open
// the report is ignored.
bool pw_CLabProInterface::OnNoDevice()
{
    if (mPort != nullptr)
        return false;
    const bool wasKnown = mSensors.IsSensorListKnown();
    mSensors.SetSensorListKnown(true);
    return !wasKnown;
}

bool pw_CLabProInterface::OnConnection(std::unique_ptr<qel_CPort> port)
{
    if (port == nullptr) {
        Disconnect();
    } else {
        // The worker must be idle before the assignment below, which destroys any port held until
        // now.
        mWorker->StopAll();
        mPort = std::move(port);
        SetPort(mPort.get());
        mWorker->SetPort(mPort.get());
        // During a run the new port is only stored; End starts meter mode when the run is over.
        if (!mRunning)
            mWorker->StartMeterMode();
    }
    mSensorsChanged = true;
    return true;
}

// The order matters: the worker stops, both users of the port let go of it, and only then is it
// destroyed. mRunning stays set, so End still does its work, and it finds mPort null and goes on
// looking.
void pw_CLabProInterface::Disconnect()
{
    mWorker->StopAll();
    mWorker->SetPort(nullptr);
    SetPort(nullptr);
    mPort.reset();
    mDetected = -1;
    mStatus.SetText({});
    if (mRunning)
        Notify(kNotifyExperimentAborted);
    // The keys are copied first, so the loop that removes sensors does not walk the list while
    // SetSensor may be altering it.
    std::vector<vl_SSensorChannel> keys;
    for (const auto& [key, entry] : mSensors.GetEntries())
        keys.push_back(key);
    for (const vl_SSensorChannel& key : keys)
        mSensors.SetSensor(key, nullptr, true);
    mWorker->ClearChannels();
    mWorker->StartLooking();
}

bool pw_CLabProInterface::OnSensorIDs(bool failed, const std::string& status, const std::string& ids)
{
    // A failed query clears the status text but leaves the sensor entries and mDetected alone.
    if (failed) {
        mStatus.SetText({});
        return true;
    }
    if (status != mStatus.GetText())
        mStatus.SetText(status);
    // A device that does not answer as a LabPro lists no sensors.
    if (!IsLabPro(false))
        return false;
    bool changed = false;
    const pw_CSensorDatabase& database = mSensors.GetDatabase();
    for (const P::SSensorId& id : P::ParseSensorIds(pw_CLabProReply(ids))) {
        // A sensor number of 0 or less passes a null sensor for the channel. The analog flag takes
        // part in the lookup as well as the number.
        const pw_SSensor* sensor = id.sensorNumber > 0 ? database.FindSensor(id.sensorNumber, id.analog) : nullptr;
        // SetSensor stands left of the || so that it runs for every channel; the other way round,
        // the first change would stop the remaining updates.
        changed = mSensors.SetSensor(NumberedChannel(id.channel), sensor, true) || changed;
    }
    mSensors.SetSensorListKnown(true);
    mSensorsChanged = changed;
    return changed;
}

// --- runs

bool pw_CLabProInterface::Validate(vl_SExperParams& run)
{
    if (mRunning || mBatchStarted)
        return false;
    const int32_t n = run.CountSourcesOfInterface(this);
    // The rate starts from the requested one and is only lowered up to the quantising step, so the
    // strictest limit among channel count and sensors wins.
    double rate = std::min(run.actualRate, P::RateLimitForChannels(n));
    bool photogate = false;
    int32_t firstChannel = 0;
    for (int32_t i = 0; i < n; ++i) {
        const void* thing = nullptr;
        vl_SMeterSlot slot;
        run.GetSourceOfInterface(this, i, thing, slot);
        if (slot.channel.number < 1 || slot.channel.number > 41)
            return false;
        const pw_SSensor* sensor = mSensors.GetSensor(slot.channel);
        if (sensor == nullptr)
            return false;
        if (i == 0)
            firstChannel = slot.channel.number;
        if (sensor->type == "Photogate")
            photogate = true;
        // maximumDelta is the sensor's shortest interval in effect: 0.01 limits the rate to 100.
        // Zero or less sets no limit.
        if (sensor->maximumDelta > 0)
            rate = std::min(rate, 1.0 / sensor->maximumDelta);
    }
    // One photogate turns the whole run into an event run, which has no sampling rate. The rate
    // and memory steps below are therefore skipped.
    if (photogate) {
        run.event = true;
        return true;
    }
    // A single source on a channel other than 1 may not go faster than 10000, or 5000 with a
    // trigger. The user is told to move the sensor, and the run is refused instead of slowed.
    if (n == 1 && firstChannel != 1 && rate > (run.HasTrigger() ? 5000 : 10000)) {
        qel_UAlerts::ShowNoteAlert(kMoveToChannelOneText);
        return false;
    }
    const double achievable = P::QuantiseRate(rate);
    if (!std::isfinite(achievable))
        return false;
    if (achievable != run.actualRate) {
        run.actualRate = achievable;
        // The added 1 counts the sample at time zero: 100 per second for 10 seconds gives 1001
        // samples.
        run.expectedSamples = static_cast<int32_t>(std::round(achievable * run.actualDuration)) + 1;
    }
    if (achievable > 250) {
        // Faster runs are stored on the device, whose memory holds 12287 samples.
        run.batch = true;
        // The sources share the memory, so three of them get 12287 / 3 = 4095 samples each. At 500
        // per second the duration then becomes 4094 / 500 = 8.188 seconds. The lower bound of 0.4
        // of an interval keeps the duration above zero if only one sample fits.
        const int32_t limit = 12287 / std::max(n, 1);
        if (run.expectedSamples > limit) {
            run.expectedSamples = limit;
            run.actualDuration = std::max((limit - 1) / achievable, 0.4 / achievable);
        }
    }
    return true;
}

// Stops meter readings, counts the sources by kind, builds the setup command and makes the empty
// columns. The state must be complete before it is handed to the run, because Start and Collect
// fetch it from there.
void pw_CLabProInterface::Begin(vl_SExperParams& run)
{
    auto state = std::make_unique<pw_CLabProExperState>();
    if (IsLabPro(false))
        mWorker->StopAll();
    // In an event run, number 1 is put ahead of the sources' own channel numbers.
    if (run.event)
        state->channelNumbers.push_back(1);
    const int32_t n = run.CountSourcesOfInterface(this);
    for (int32_t i = 0; i < n; ++i) {
        const void* thing = nullptr;
        vl_SMeterSlot slot;
        run.GetSourceOfInterface(this, i, thing, slot);
        state->CountChannel(slot);
        state->channelNumbers.push_back(slot.channel.number);
        mWorker->SetupChannel(slot.channel.number);
    }
    P::SSetupRequest request;
    request.rate = run.actualRate;
    request.samples = run.expectedSamples;
    request.analogCount = state->analogCount;
    request.digitalCount = state->digitalCount;
    request.photogateCount = state->photogateCount;
    bdl_CComponentReference triggerSource;
    vl_SMeterSlot trigger;
    int32_t direction = 0;
    double threshold = 0;
    int32_t preTrigger = 0;
    const bool triggered = run.GetTrigger(triggerSource, trigger, direction, threshold, preTrigger);
    if (triggered && run.batch) {
        const int32_t expected = std::max(run.expectedSamples, 1);
        // The device takes the pre-trigger part as a percentage of the run: 50 of 1000 samples
        // become 5.
        request.preTriggerPercent = static_cast<int32_t>(std::round(preTrigger * 100.0 / expected));
        // The device compares its own readings: the threshold goes back to its scale.
        const double sign = mSensors.GetDirection(trigger.channel);
        // Undoes the direction and zero that were applied to readings. With direction -1 and zero
        // 2, a threshold of 5 becomes -5 + 2 = -3. Turning the sign also turns the crossing
        // around, so directions 2 and 3 change places.
        threshold = sign * threshold + mSensors.GetZeroOffset(trigger.channel);
        if (sign < 0)
            direction = direction == 2 ? 3 : 2;
        const pw_SSensor* sensor = mSensors.GetSensor(trigger.channel);
        // The first calibration is inverted only for a numbered sensor whose dds is 0; in other
        // cases the threshold is sent without conversion to volts.
        if (sensor != nullptr && !sensor->calibrations.empty() && sensor->number > 0 && sensor->dds == 0)
            threshold = sensor->calibrations.front().ToVolts(threshold);
        request.triggerChannel = trigger.channel.number;
        request.direction = direction;
        request.threshold = threshold;
    } else {
        // Without a batch trigger, only an event run passes on its trigger settings, and they go
        // unconverted. Other runs send zeros.
        request.triggerChannel = run.event ? trigger.channel.number : 0;
        request.direction = run.event ? direction : 0;
        request.threshold = run.event ? threshold : 0;
        request.preTriggerPercent = 0;
    }
    mWorker->SetPreTriggerCount(preTrigger);
    state->setupCommand = P::BuildSetupCommand(request);
    // A batch reserves room for all its samples, other runs for about one second and the
    // pre-trigger part, and neither less than 2048. At 200 per second with 50 pre-trigger samples,
    // 2048 applies.
    const double capacity = std::max(
        2048.0, run.batch ? static_cast<double>(run.expectedSamples) : std::ceil(run.actualRate) + preTrigger);
    for (int32_t c = 0; c < state->CountColumns(); ++c)
        state->columns.push_back(std::make_unique<vl_CColumnBuffer>(static_cast<size_t>(capacity)));
    // The unique_ptr is converted to the base type first, since SetInterfaceState is given a named
    // variable of that type.
    std::unique_ptr<vl_CMeterInterface::CExperState> held = std::move(state);
    run.SetInterfaceState(this, held);
}

void pw_CLabProInterface::Start(vl_SExperParams& run)
{
    auto* state = dynamic_cast<pw_CLabProExperState*>(run.GetInterfaceState(this));
    if (state == nullptr)
        return;
    // Set before the worker starts, because OnBatchProgress and OnBatchData turn away what arrives
    // while mRun is null or mRunning is false.
    mRun = &run;
    mRunning = true;
    if (run.batch) {
        const bool triggered = run.HasTrigger();
        // An untriggered batch gets half a second more: 2 seconds become 2500 ms, against 2000 ms
        // with a trigger. The clamp keeps the value within the 32-bit unsigned range of the cast.
        const double ms = std::clamp((run.actualDuration + (triggered ? 0 : 0.5)) * 1000, 0.0, 4294967295.0);
        const bool monitoring = run.actualRate <= (triggered ? 5000 : 10000);
        mWorker->StartBatch(state->channelNumbers, state->setupCommand, static_cast<uint32_t>(ms), run.expectedSamples,
                            1000.0 / run.actualRate, monitoring, triggered);
        mBatchStarted = true;
    } else if (run.event) {
        bdl_CComponentReference triggerSource;
        vl_SMeterSlot trigger;
        int32_t direction = 0;
        double threshold = 0;
        int32_t preTrigger = 0;
        run.GetTrigger(triggerSource, trigger, direction, threshold, preTrigger);
        // Gates count from 0, so trigger channel 11 is gate 0 and 12 is gate 1. A trigger channel
        // below 11 selects the last photogate counted.
        const int32_t gate = trigger.channel.number >= 11 ? trigger.channel.number - 11 : state->photogateCount - 1;
        const int32_t edge = direction == 0 ? 1 : 0;
        mWorker->StartPhotogate(state->channelNumbers, state->setupCommand, 14400000, gate, edge);
    } else {
        mWorker->StartRealTime(state->channelNumbers, state->setupCommand, 1000.0 / run.actualRate);
    }
}

void pw_CLabProInterface::Collect(vl_SExperParams& run)
{
    auto* state = dynamic_cast<pw_CLabProExperState*>(run.GetInterfaceState(this));
    if (state == nullptr)
        return;
    // A negative start time means not known yet, so the worker is asked on each call until it has
    // one.
    if (state->startTime < 0)
        state->startTime = mWorker->GetStartTime();
    // A batch delivers its samples all at once through OnBatchData, so until then only the
    // progress count is passed on.
    if (run.batch) {
        run.largestCaseCount = state->progress;
        return;
    }
    const std::vector<double> values = mWorker->TakeReadings();
    const size_t stride = static_cast<size_t>(state->CountColumns());
    if (stride == 0 || state->columns.size() < stride)
        return;
    // The readings are one flat sequence of rows, each as long as the column count. With three
    // columns, seven values make two rows, and the seventh is not stored.
    for (size_t row = 0; row + stride <= values.size(); row += stride) {
        if (state->photogateCount != 0) {
            for (size_t c = 0; c < stride; ++c)
                state->columns[c]->Append(values[row + c]);
            continue;
        }
        for (size_t c = 0; c + 1 < stride; ++c)
            state->columns[c]->Append(values[row + c]);
        // The last value of a row is the time since the row before, and the column needs running
        // time: steps of 5, 5 and 5 are stored as 5, 10 and 15. Photogate rows above are stored
        // unchanged.
        state->elapsedTime += values[row + stride - 1];
        state->columns[stride - 1]->Append(state->elapsedTime);
    }
}

void pw_CLabProInterface::End(vl_SExperParams& run)
{
    // The flags go down first, so that a batch answer arriving while the worker stops is turned
    // away.
    mBatchStarted = false;
    mRunning = false;
    mWorker->SetStop();
    mWorker->StopAll();
    Reset();
    // Event readings still held by the worker are taken over after it has stopped, when no more
    // can be added. This has to come before the meter channels are restored.
    if (run.event)
        Collect(run);
    mRun = nullptr;
    mWorker->RestoreMeterChannels();
    // A device lost during the run is looked for again, not read.
    if (mPort != nullptr)
        mWorker->StartMeterMode();
    else
        mWorker->StartLooking();
}

bool pw_CLabProInterface::OnStartBatchMonitoring()
{
    if (mRunning)
        mWorker->StartBatchMonitoring();
    return false;
}

bool pw_CLabProInterface::OnBatchProgress(int32_t count)
{
    // Progress arrives without a run attached, so the state is found through mRun. An unchanged
    // count returns false, which avoids reporting the same progress twice.
    if (!mRunning || mRun == nullptr)
        return false;
    auto* state = dynamic_cast<pw_CLabProExperState*>(mRun->GetInterfaceState(this));
    if (state == nullptr || state->progress == count)
        return false;
    state->progress = count;
    return true;
}

bool pw_CLabProInterface::OnBatchData(std::vector<std::unique_ptr<vl_CColumnBuffer>>& columns)
{
    if (!mRunning || mRun == nullptr)
        return false;
    auto* state = dynamic_cast<pw_CLabProExperState*>(mRun->GetInterfaceState(this));
    if (state == nullptr)
        return false;
    // The columns made in Begin are replaced, and the caller's vector gives up its buffers. They
    // must be in place before the notification, since whoever receives it may read them at once.
    state->columns = std::move(columns);
    Notify(kNotifyExperimentFinished);
    return true;
}

// Reported as finished, not aborted, so what was collected so far stays with the run;
// kNotifyExperimentAborted is sent when the device is lost.
bool pw_CLabProInterface::OnAbort()
{
    if (!mRunning)
        return false;
    Notify(kNotifyExperimentFinished);
    return true;
}

void pw_RegisterLabProInterface(pw_MLabProPortSource& ports)
{
    // An interface already registered under the key (a test's) stays.
    vl_CMeterInterfaceRegistry& registry = vl_CMeterInterfaceRegistry::Instance();
    if (registry.Find(kLabProInterfaceKey) != nullptr)
        return;
    std::unique_ptr<vl_CMeterInterface> interface = std::make_unique<pw_CLabProInterface>(ports);
    registry.Register(kLabProInterfaceKey, interface);
}
