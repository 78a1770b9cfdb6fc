#include "pw_CLabProInterface.h"

#include "pw_CLabProWorker.h"
#include "pw_ProbeTestSupport.h"
#include "pw_SimulatedLabPro.h"
#include "qel_CPort.h"
#include "qel_CThreadMessageQueue.h"
#include "qel_UAlerts.h"
#include "qel_UServices.h"
#include "vl_CColumnBuffer.h"
#include "vl_CDataElement.h"
#include "vl_SExperParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace {

using EReply = pw_CSimulatedLabPro::EReply;


// The commands of a sequence that came in, in order: the others may stand between them.
bool ContainsInOrder(const std::vector<std::string>& commands, const std::vector<std::string>& wanted)
{
    auto it = commands.begin();
    for (const std::string& command : wanted) {
        it = std::find(it, commands.end(), command);
        if (it == commands.end())
            return false;
        ++it;
    }
    return true;
}

struct SNotes : qel_MAlertPresenter {
    void ShowAlert(qel_EAlertKind, const qel_CString& text) override { texts.push_back(text); }
    std::vector<qel_CString> texts;
};

struct SHeard : qel_MReceiver {
    void ReceiveNotification(qel_CNotification& notification) override { codes.push_back(notification.GetCode()); }
    std::vector<uint32_t> codes;
};

class PwLabProInterface : public ::testing::Test {
protected:
    PwLabProInterface() : ports(device), notesInstalled(&notes)
    {
        device.SetSensorIds("{ 10, 0, 0, 0, 0, 0 }");
        device.SetReading(1, "{ 2.5 }");
        heard.ListenTo(&labPro, kNotifySensorIn);
        heard.ListenTo(&labPro, kNotifySensorRemoved);
        heard.ListenTo(&labPro, kNotifyExperimentAborted);
    }

    // Starts looking and waits until the temperature sensor on channel 1 is listed.
    void Connect()
    {
        labPro.StartUp();
        ASSERT_TRUE(pw_PumpUntil([&] { return labPro.GetLabProSensors().FindChannelSensor(1) != nullptr; }));
        ASSERT_TRUE(labPro.IsConnected(false));
    }

    // Binds a temperature meter and waits for its first reading.
    vl_SMeterSlot BindTemperature()
    {
        vl_SMeterSlot slot;
        slot.interface = &labPro;
        slot.source = pw_CProbeTestWorld::Source("Sensor.Temperature", kLabProInterfaceKey);
        EXPECT_NE(slot.source, nullptr);
        EXPECT_TRUE(labPro.FindChannel(owner, *slot.source, slot.channel));
        EXPECT_EQ(slot.channel.number, 1);
        return slot;
    }

    pw_CProbeTestWorld world;
    pw_CSimulatedLabPro device;
    pw_CSimulatedPortSource ports;
    SNotes notes;
    qel_StInstalled<qel_MAlertPresenter> notesInstalled;
    pw_CRecordingOwner owner;
    pw_CLabProInterface labPro{ports};
    SHeard heard;
};

// Found, initialised, sensors listed and announced (those there at start too), a meter reading the channel through
// the sensor's calibration: each exchange byte for byte as the device takes it.
TEST_F(PwLabProInterface, FindsTheDeviceListsItsSensorsAndReadsAMeter)
{
    Connect();
    const std::vector<std::string> commands = device.GetCommands();
    // Initialisation: the reset pair, the first command, power on, then the status.
    ASSERT_GE(commands.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 7),
              (std::vector<std::string>{"s{6,0}", "s{0}", "s{401,0,0,0,5}", "s{102,-1}", "s", "s{7}", "s"}));
    EXPECT_TRUE(ContainsInOrder(commands, {"s", "s{7}", "s{80,0}"}));
    // A sensor there at start is announced once listed, as one plugged in later is.
    EXPECT_EQ(heard.codes, (std::vector<uint32_t>{kNotifySensorIn}));
    EXPECT_EQ(labPro.GetLabProSensors().FindChannelSensor(1)->number, 10);
    device.SetSensorIds("{ 10, 2, 0, 0, 0, 0 }");
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.GetLabProSensors().FindChannelSensor(2) != nullptr; }));
    EXPECT_EQ(heard.codes, (std::vector<uint32_t>{kNotifySensorIn, kNotifySensorIn}));
    EXPECT_TRUE(labPro.IsReady());

    vl_SMeterSlot slot = BindTemperature();
    vl_CDataElement value;
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.ReadValue(slot, value) && !value.IsEmpty(); }));
    // 2.5 V through K0 + K1 x with K1 = 10.
    EXPECT_DOUBLE_EQ(value.GetReal(), 25.0);
    EXPECT_TRUE(ContainsInOrder(device.GetCommands(), {"s{1,1,1}", "s{9,1}"}));

    // Zero and Reverse act on the readings that follow.
    labPro.Zero(slot, 25.0);
    device.SetReading(1, "{ 2.6 }");
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.ReadValue(slot, value) && std::abs(value.GetReal() - 1.0) < 1e-9; }));
    labPro.SetDirection(slot, -1);
    ASSERT_TRUE(labPro.ReadValue(slot, value));
    EXPECT_NEAR(value.GetReal(), -1.0, 1e-9);

    // A channel no meter reads is not asked for.
    EXPECT_TRUE(std::isnan(labPro.GetWorker().ReadChannelValue(2)));
    for (const std::string& command : device.GetCommands())
        EXPECT_NE(command, "s{9,2}");
}

// A device that answers without the LabPro signature is not taken for one; once the
// signature has been seen, the device stays a LabPro while its port is open.
TEST_F(PwLabProInterface, TakesOnlyADeviceWithTheSignature)
{
    device.SetStatus("{ 1.0, 0, 0, 1234, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0 }");
    labPro.StartUp();
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.GetPort() != nullptr && !labPro.GetStatusReply().GetText().empty(); }));
    EXPECT_FALSE(labPro.IsConnected(false));
    EXPECT_EQ(labPro.GetLabProSensors().FindChannelSensor(1), nullptr);
    // Not a LabPro: the recovery step sends "g" and resets.
    EXPECT_TRUE(ContainsInOrder(device.GetCommands(), {"s{7}", "g", "s{6,0}", "s{0}", "s", "s{7}"}));

    device.SetStatus("{ 1.0, 0, 0, 8888, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0 }");
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.IsConnected(false); }));
    device.SetStatus("{ garbage }");
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.GetStatusReply().GetText() == "{ garbage }\r"; }));
    EXPECT_TRUE(labPro.IsConnected(false));
    EXPECT_TRUE(labPro.IsReady());
}

// Slow replies within the time-out are waited for; garbage and readings that are no
// number read as no value; a reply cut short, or none, times out and drops the device,
// whose detected sensors go, and the search begins again.
TEST_F(PwLabProInterface, SurvivesSlowAndGarbledRepliesAndDropsASilentDevice)
{
    Connect();
    vl_SMeterSlot slot = BindTemperature();
    vl_CDataElement value;

    device.SetDelayMs(300);
    device.SetReading(1, "{ 3.0 }");
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.ReadValue(slot, value) && value.GetReal() == 30.0; }));
    device.SetDelayMs(0);

    for (const char* reading : {"{ nan }", "{ 1e999 }", "{ }", "{ volts }"}) {
        SCOPED_TRACE(reading);
        device.SetReading(1, reading);
        ASSERT_TRUE(pw_PumpUntil([&] { return !labPro.ReadValue(slot, value); }));
        EXPECT_TRUE(value.IsEmpty());
        EXPECT_TRUE(labPro.IsConnected(false));
        device.SetReading(1, "{ 2.0 }");
        ASSERT_TRUE(pw_PumpUntil([&] { return labPro.ReadValue(slot, value) && value.GetReal() == 20.0; }));
    }
    device.SetReplyMode("s{9", EReply::kGarbage);
    ASSERT_TRUE(pw_PumpUntil([&] { return !labPro.ReadValue(slot, value); }));
    EXPECT_TRUE(labPro.IsConnected(false));

    heard.codes.clear();
    const int32_t looksBefore = ports.mLooks.load();
    device.SetReplyMode("s{9", EReply::kCut);
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.GetPort() == nullptr; }));
    EXPECT_FALSE(labPro.IsConnected(false));
    EXPECT_EQ(labPro.GetLabProSensors().FindChannelSensor(1), nullptr);
    EXPECT_EQ(heard.codes, (std::vector<uint32_t>{kNotifySensorRemoved}));
    EXPECT_FALSE(labPro.ReadValue(slot, value));
    // Looking again, and found again once the device answers.
    device.SetReplyMode("s{9", EReply::kNormal);
    ASSERT_TRUE(pw_PumpUntil([&] { return ports.mLooks.load() > looksBefore && labPro.IsConnected(false); }));
}

// A silent status request during sensor identification drops the device; an unplugged
// device is dropped and looked for again every 3 s without being found.
TEST_F(PwLabProInterface, DropsASilentOrUnpluggedDevice)
{
    Connect();
    device.SetReplyMode("s{80", EReply::kSilent);
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.GetPort() == nullptr; }));
    device.SetReplyMode("s{80", EReply::kNormal);
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.IsConnected(false); }));

    ports.mPlugged = false;
    device.Unplug();
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.GetPort() == nullptr; }));
    EXPECT_FALSE(labPro.IsConnected(false));
    EXPECT_TRUE(labPro.GetLabProSensors().IsSensorListKnown());
    EXPECT_TRUE(labPro.GetLabProSensors().GetEntries().empty());
}

// With no device at all, the interface never reports connected and the list is known
// (to be empty).
TEST_F(PwLabProInterface, KnowsThereAreNoSensorsWithoutADevice)
{
    ports.mPlugged = false;
    labPro.StartUp();
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.GetLabProSensors().IsSensorListKnown(); }));
    EXPECT_FALSE(labPro.IsConnected(false));
    EXPECT_TRUE(device.GetCommands().empty());
}

// A real-time run: the channels set up, the sampling command, the packets streamed and
// converted, a time step of three periods standing as two rows of no readings, and back
// to meter mode at the end.
TEST_F(PwLabProInterface, RecordsARealTimeRun)
{
    Connect();
    vl_SMeterSlot slot = BindTemperature();
    vl_SExperParams run;
    run.actualRate = 10;
    run.actualDuration = 2;
    run.expectedSamples = 21;
    run.AddRunSource(nullptr, slot);
    ASSERT_TRUE(labPro.Validate(run));
    EXPECT_EQ(run.actualRate, 10);
    EXPECT_FALSE(run.batch);
    labPro.Begin(run);
    auto* state = dynamic_cast<pw_CLabProExperState*>(run.GetInterfaceState(&labPro));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->setupCommand, "s{3,0.1,-1,0,0,0,0,0,0,0,0}\r");
    ASSERT_EQ(state->columns.size(), 2u);

    // 32760 counts: 32760 * 5 / 65520 = 2.5 V, 25 C; every row one period (1000 units).
    device.SetRealTimeRow({32760}, 1000);
    device.ClearCommands();
    labPro.Start(run);
    EXPECT_TRUE(labPro.IsRunning());
    EXPECT_FALSE(labPro.IsReady());
    ASSERT_TRUE(pw_PumpUntil([&] {
        labPro.Collect(run);
        return state->columns[0]->Count() >= 3;
    }));
    EXPECT_TRUE(ContainsInOrder(device.GetCommands(),
                                {"s{6,0}", "s{0}", "s{1,1,1}", "s{3,0.1,-1,0,0,0,0,0,0,0,0}", "s{4,0,-1,1}"}));
    EXPECT_DOUBLE_EQ(state->columns[0]->Get(0), 25.0);
    EXPECT_NEAR(state->columns[1]->Get(0), 0.1, 1e-12);
    EXPECT_NEAR(state->columns[1]->Get(1), 0.2, 1e-12);
    EXPECT_GE(state->startTime, 0);

    device.SetRealTimeRow({0}, 3000);
    const size_t before = state->columns[0]->Count();
    ASSERT_TRUE(pw_PumpUntil([&] {
        labPro.Collect(run);
        return state->columns[0]->Count() >= before + 3;
    }));
    labPro.End(run);
    labPro.Collect(run);
    const std::vector<double> values = state->columns[0]->ToVector();
    const std::vector<double> times = state->columns[1]->ToVector();
    // The first row of the slower packets is preceded by two rows without readings.
    const auto gap = std::find_if(values.begin(), values.end(), [](double v) { return std::isnan(v); });
    ASSERT_NE(gap, values.end());
    const size_t at = static_cast<size_t>(gap - values.begin());
    ASSERT_LT(at + 2, values.size());
    EXPECT_TRUE(std::isnan(values[at + 1]));
    EXPECT_DOUBLE_EQ(values[at + 2], 0.0);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 0.1, 1e-9) << i;

    EXPECT_FALSE(labPro.IsRunning());
    // Meter mode again: the meter reads its channel.
    device.SetReading(1, "{ 1.0 }");
    vl_CDataElement value;
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.ReadValue(slot, value) && value.GetReal() == 10.0; }));
}

// The device lost during a run aborts it.
TEST_F(PwLabProInterface, AbortsARunWhenTheDeviceGoes)
{
    Connect();
    vl_SMeterSlot slot = BindTemperature();
    vl_SExperParams run;
    run.actualRate = 10;
    run.actualDuration = 10;
    run.AddRunSource(nullptr, slot);
    ASSERT_TRUE(labPro.Validate(run));
    labPro.Begin(run);
    device.SetRealTimeRow({100}, 1000);
    labPro.Start(run);
    heard.codes.clear();
    ports.mPlugged = false;
    device.Unplug();
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.GetPort() == nullptr; }));
    EXPECT_EQ(heard.codes.front(), kNotifyExperimentAborted);
    labPro.End(run);
    EXPECT_FALSE(labPro.IsRunning());
    // The device is looked for again after the run.
    const int32_t looks = ports.mLooks.load();
    ASSERT_TRUE(pw_PumpUntil([&] { return ports.mLooks.load() > looks; }));
}

// Validation of a run's rate: limited by channel count and by each sensor's fastest
// rate, quantised to the device clock; above 250 per second a batch run whose samples fit
// the device's memory; a single fast channel off channel 1 is refused with a message; a
// photogate makes an event run at once.
TEST_F(PwLabProInterface, ValidatesRunRates)
{
    device.SetSensorIds("{ 2, 2, 2, 0, 4, 0 }");
    Connect();
    auto slotOn = [&](int32_t number, const char* source) {
        vl_SMeterSlot slot;
        slot.interface = &labPro;
        slot.source = pw_CProbeTestWorld::Source(source, kLabProInterfaceKey);
        slot.channel = pw_Channel(number);
        return slot;
    };
    struct SRow {
        const char* name;
        std::vector<int32_t> channels;
        double rate;
        double duration;
        bool valid;
        double rateAfter;
        bool batch;
        int32_t samples;
        const char* note;
    };
    const std::vector<SRow> rows = {
        {"seven per second", {1}, 7, 10, true, 1 / (1429 * 0.0001), false, 71, nullptr},
        {"two channels at 250", {1, 2}, 250, 10, true, 250, false, 2501, nullptr},
        {"two channels at 9000", {1, 2}, 9000, 1, true, 5000, true, 5001, nullptr},
        {"one fast channel on channel 1", {1}, 20000, 10, true, 20000, true, 12287, nullptr},
        {"three channels at 400, long", {1, 2, 3}, 400, 100, true, 400, true, 4095, nullptr},
        {"fast on channel 2", {2}, 20000, 10, false, 20000, false, 0, pw_CLabProInterface::kMoveToChannelOneText},
        {"photogate", {11}, 10, 10, true, 10, false, 101, nullptr},
        {"no sensor on channel 4", {4}, 10, 10, false, 10, false, 0, nullptr},
        {"channel out of range", {42}, 10, 10, false, 10, false, 0, nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        notes.texts.clear();
        vl_SExperParams run;
        run.actualRate = row.rate;
        run.actualDuration = row.duration;
        run.expectedSamples = static_cast<int32_t>(std::round(row.rate * row.duration)) + 1;
        for (int32_t number : row.channels)
            run.AddRunSource(nullptr, slotOn(number, number == 11 ? "Sensor.Photogate" : "Sensor.Voltage"));
        EXPECT_EQ(labPro.Validate(run), row.valid);
        if (row.valid) {
            EXPECT_NEAR(run.actualRate, row.rateAfter, 1e-9);
            EXPECT_EQ(run.batch, row.batch);
            EXPECT_EQ(run.expectedSamples, row.samples);
            EXPECT_EQ(run.event, row.channels == std::vector<int32_t>{11});
            if (row.samples == 12287) {
                EXPECT_NEAR(run.actualDuration, 12286 / 20000.0, 1e-12);
            }
        }
        if (row.note != nullptr)
            EXPECT_EQ(notes.texts, (std::vector<qel_CString>{row.note}));
        else
            EXPECT_TRUE(notes.texts.empty());
    }
}

// A batch run: the channels set up twice over, the sampling command, the progress
// watched, then the stored counts fetched and converted, with a time column; 'ExpF' says
// the data is there.
TEST_F(PwLabProInterface, RecordsABatchRun)
{
    device.SetSensorIds("{ 2, 0, 0, 0, 0, 0 }");
    Connect();
    heard.ListenTo(&labPro, kNotifyExperimentFinished);
    vl_SMeterSlot slot;
    slot.interface = &labPro;
    slot.source = pw_CProbeTestWorld::Source("Sensor.Voltage", kLabProInterfaceKey);
    slot.channel = pw_Channel(1);
    vl_SExperParams run;
    run.actualRate = 1000;
    run.actualDuration = 0.5;
    run.expectedSamples = 501;
    run.AddRunSource(nullptr, slot);
    ASSERT_TRUE(labPro.Validate(run));
    ASSERT_TRUE(run.batch);
    labPro.Begin(run);
    auto* state = dynamic_cast<pw_CLabProExperState*>(run.GetInterfaceState(&labPro));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->setupCommand, "s{3,0.001,501,0,0,0,0,0,0,0,0}\r");
    // Counts 0 and 65535 alternate: -10 V and just under +10 V on the 10 V scale.
    device.SetBatchCounts({0, 65535});
    device.ClearCommands();
    heard.codes.clear();
    labPro.Start(run);
    EXPECT_FALSE(labPro.IsReady());
    ASSERT_TRUE(pw_PumpUntil([&] { return !heard.codes.empty(); }));
    EXPECT_EQ(heard.codes, (std::vector<uint32_t>{kNotifyExperimentFinished}));
    EXPECT_TRUE(ContainsInOrder(device.GetCommands(), {"s{1,1,1}", "s{1,1,1}", "s{4,0,-1}",
                                                       "s{3,0.001,501,0,0,0,0,0,0,0,0}", "s{8,1,0}", "g"}));
    labPro.Collect(run);
    EXPECT_EQ(run.largestCaseCount, 501);
    ASSERT_EQ(state->columns.size(), 2u);
    const std::vector<double> values = state->columns[0]->ToVector();
    const std::vector<double> times = state->columns[1]->ToVector();
    ASSERT_EQ(values.size(), 501u);
    ASSERT_EQ(times.size(), 501u);
    EXPECT_DOUBLE_EQ(values[0], -10.0);
    EXPECT_NEAR(values[1], 65535 * 20.0 / 65520 - 10, 1e-12);
    EXPECT_DOUBLE_EQ(times[0], 0);
    EXPECT_NEAR(times[500], 0.5, 1e-12);
    labPro.End(run);
    EXPECT_TRUE(labPro.IsReady());
}

// A photogate run: the device's transitions on gate 0 fetched as they come, and a row of
// mid-time, blocked time and event time at each transition into the edge state.
TEST_F(PwLabProInterface, TimesAPhotogateRun)
{
    device.SetSensorIds("{ 0, 0, 0, 0, 4, 0 }");
    labPro.StartUp();
    ASSERT_TRUE(pw_PumpUntil([&] { return labPro.GetLabProSensors().FindChannelSensor(11) != nullptr; }));
    vl_SMeterSlot slot;
    slot.interface = &labPro;
    slot.source = pw_CProbeTestWorld::Source("Sensor.Photogate", kLabProInterfaceKey);
    slot.channel = pw_Channel(11);
    vl_SExperParams run;
    run.actualRate = 10;
    run.actualDuration = 10;
    run.AddRunSource(nullptr, slot);
    ASSERT_TRUE(labPro.Validate(run));
    ASSERT_TRUE(run.event);
    labPro.Begin(run);
    auto* state = dynamic_cast<pw_CLabProExperState*>(run.GetInterfaceState(&labPro));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->channelNumbers, (std::vector<int32_t>{1, 11}));
    ASSERT_EQ(state->columns.size(), 3u);
    // Blocked at 1000, unblocked at 3000, blocked at 6000, unblocked at 10000 units.
    device.SetGateRecords({1000, 2000, 3000, 4000}, {1, 0, 1, 0});
    labPro.Start(run);
    ASSERT_TRUE(pw_PumpUntil([&] {
        labPro.Collect(run);
        return state->columns[2]->Count() >= 2;
    }));
    labPro.End(run);
    constexpr double u = 0.0000004;
    EXPECT_NEAR(state->columns[0]->Get(0), 2000 * u, 1e-15);
    EXPECT_NEAR(state->columns[1]->Get(0), 2000 * u, 1e-15);
    EXPECT_NEAR(state->columns[2]->Get(0), 3000 * u, 1e-15);
    EXPECT_NEAR(state->columns[0]->Get(1), 8000 * u, 1e-15);
    EXPECT_NEAR(state->columns[1]->Get(1), 4000 * u, 1e-15);
    EXPECT_NEAR(state->columns[2]->Get(1), 10000 * u, 1e-15);
    EXPECT_EQ(state->columns[2]->Count(), 2u);
    EXPECT_TRUE(ContainsInOrder(device.GetCommands(), {"s{12,41,0}", "s{12,41,-1,1,4}", "s{12,41,-3,1,4}"}));
}

// A hand-picked sensor goes to the first free channel of its kind, or to the channel
// asked for when it is free; a sensor the LabPro cannot serve is refused.
TEST_F(PwLabProInterface, AssignsChannelsToHandPickedSensors)
{
    pw_CLabProAvailableSensors list(pw_CProbeTestWorld::Database());
    list.SetSensor(pw_Channel(1), pw_CProbeTestWorld::Sensor(10), true);
    list.SetSensor(pw_Channel(2), pw_CProbeTestWorld::Sensor(2), true);
    const vl_CMeterSource& source = *pw_CProbeTestWorld::Source("Sensor.Temperature", kLabProInterfaceKey);
    vl_SSensorChannel channel;
    ASSERT_TRUE(list.AssignChannel(source, pw_CProbeTestWorld::Sensor(10), channel));
    EXPECT_EQ(channel.number, 3);
    channel = pw_Channel(4);
    ASSERT_TRUE(list.AssignChannel(source, pw_CProbeTestWorld::Sensor(4, false), channel));
    EXPECT_EQ(channel.number, 4);
    channel.Clear();
    ASSERT_TRUE(list.AssignChannel(source, pw_CProbeTestWorld::Sensor(4, false), channel));
    EXPECT_EQ(channel.number, 11);
    channel.Clear();
    EXPECT_FALSE(list.AssignChannel(source, pw_CProbeTestWorld::Sensor(60), channel));
    EXPECT_TRUE(channel.IsEmpty());
}

} // namespace
