#include "pw_CGoIOInterface.h"

#include "pw_CGoIOLibrary.h"
#include "pw_GoIOStubControls.h"
#include "pw_ProbeTestSupport.h"
#include "qel_CThreadMessageQueue.h"
#include "vl_CColumnBuffer.h"
#include "vl_CDataElement.h"
#include "vl_SExperParams.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace {

class PwGoIOInterface : public ::testing::Test {
protected:
    PwGoIOInterface()
    {
        pw_UGoIOLibrary::Release();
        if (controls.IsLoaded())
            controls.reset();
    }
    ~PwGoIOInterface() override { pw_UGoIOLibrary::Release(); }

    pw_CProbeTestWorld world;
    CStubControls controls{PW_GOIO_STUB};
    pw_CRecordingOwner owner;
};

// The stand-in library's device is found by the scan as a temperature sensor (product 2:
// sensor 60), opened when a meter binds it, read through the sensor's calibration with
// zero and direction, and closed again when it is unplugged.
TEST_F(PwGoIOInterface, FindsReadsAndReleasesADevice)
{
    ASSERT_TRUE(controls.IsLoaded());
    controls.set(2, 34, 0, 1, 1 << 30);
    const int openBefore = controls.count(2);
    auto goio = std::make_unique<pw_CGoIOInterface>();
    goio->SetLibraryFile(PW_GOIO_STUB);
    EXPECT_FALSE(goio->IsConnected(false));
    goio->StartUp();
    EXPECT_TRUE(goio->IsConnected(false));

    vl_SSensorChannel channel;
    channel.number = 2 << 16;
    channel.name = "/stub/goio/0";
    ASSERT_TRUE(pw_PumpUntil([&] { return goio->GetGoIOSensors().GetSensor(channel) != nullptr; }));
    EXPECT_EQ(goio->GetGoIOSensors().GetSensor(channel)->number, 60);
    EXPECT_EQ(goio->GetGoIOSensors().CountWorkers(), 0u);
    ASSERT_TRUE(pw_PumpUntil([&] { return goio->GetGoIOSensors().IsSensorListKnown(); }));

    vl_SMeterSlot slot;
    slot.interface = goio.get();
    slot.source = pw_CProbeTestWorld::Source("Sensor.Temperature", kGoIOInterfaceKey);
    ASSERT_NE(slot.source, nullptr);
    ASSERT_TRUE(goio->FindChannel(owner, *slot.source, slot.channel));
    EXPECT_TRUE(slot.channel.IsSameChannel(channel));
    EXPECT_EQ(goio->GetGoIOSensors().CountWorkers(), 1u);

    // 2000 counts: 2 V through -50 + 40 x.
    const int32_t raw[] = {1000, 2000};
    controls.setMeasurements(raw, 2);
    vl_CDataElement value;
    ASSERT_TRUE(pw_PumpUntil([&] { return goio->ReadValue(slot, value) && !value.IsEmpty() && value.GetReal() == 30.0; }));
    EXPECT_EQ(controls.count(2), openBefore + 1);
    goio->Zero(slot, 30.0);
    goio->SetDirection(slot, -1);
    ASSERT_TRUE(goio->ReadValue(slot, value));
    EXPECT_DOUBLE_EQ(value.GetReal(), 0.0);

    controls.set(2, 34, 0, 0, 1 << 30);
    ASSERT_TRUE(pw_PumpUntil([&] { return goio->GetGoIOSensors().CountWorkers() == 0; }));
    EXPECT_EQ(controls.count(2), openBefore);
    EXPECT_FALSE(goio->ReadValue(slot, value));
    const int uninitsBefore = controls.count(1);
    goio.reset();
    EXPECT_EQ(controls.count(1), uninitsBefore + 1);
}

// The stand-in's devices, started and bound to a temperature meter each; the first is
// device 0, the second (with three devices listed) device 2.
class PwGoIORun : public PwGoIOInterface {
protected:
    void StartDevices(int devices, int bound)
    {
        ASSERT_TRUE(controls.IsLoaded());
        controls.set(2, 34, 0, devices, 1 << 30);
        goio = std::make_unique<pw_CGoIOInterface>();
        goio->SetLibraryFile(PW_GOIO_STUB);
        goio->StartUp();
        for (int i = 0; i < bound; ++i) {
            vl_SMeterSlot slot;
            slot.interface = goio.get();
            slot.source = pw_CProbeTestWorld::Source("Sensor.Temperature", kGoIOInterfaceKey);
            slot.channel.number = 2 << 16;
            slot.channel.name = i == 0 ? "/stub/goio/0" : "/stub/goio/2";
            ASSERT_TRUE(pw_PumpUntil([&] { return goio->GetGoIOSensors().GetSensor(slot.channel) != nullptr; }));
            ASSERT_TRUE(goio->FindChannel(owners[i], *slot.source, slot.channel));
            ASSERT_TRUE(pw_PumpUntil([&] { return goio->GetGoIOSensors().FindEntry(slot.channel)->deviceData != nullptr; }));
            slots.push_back(slot);
        }
    }
    void AddSources(vl_SExperParams& run)
    {
        for (size_t i = 0; i < slots.size(); ++i)
            run.AddRunSource(&owners[i], slots[i]);
    }

    std::unique_ptr<pw_CGoIOInterface> goio;
    pw_CRecordingOwner owners[2];
    std::vector<vl_SMeterSlot> slots;
};

// Validate keeps the rate within what the device (periods 0.01 s to 100 s) and the sensor
// (at least 0.01 s between samples) allow, and counts the samples of a moved rate anew.
TEST_F(PwGoIORun, ValidateKeepsTheRateWithinTheDevicesBounds)
{
    StartDevices(1, 1);
    struct {
        double requested;
        double granted;
        int32_t expected;
    } const cases[] = {
        {1000, 100, 201},  // the fastest the device and sensor take, 2 s: 200 samples and the first
        {20, 20, 7},       // within bounds: the record's own count stays
        {0.001, 0.01, 1},  // slower than one sample in 100 s
    };
    for (const auto& c : cases) {
        vl_SExperParams run;
        run.actualRate = c.requested;
        run.actualDuration = 2;
        run.expectedSamples = 7;
        AddSources(run);
        goio->Prepare(run);
        EXPECT_TRUE(goio->Validate(run)) << c.requested;
        EXPECT_DOUBLE_EQ(run.actualRate, c.granted) << c.requested;
        EXPECT_EQ(run.expectedSamples, c.expected) << c.requested;
    }

    // A LabPro channel, and a device that has gone, cannot be recorded; the rate stays.
    vl_SExperParams labPro;
    labPro.actualRate = 5;
    vl_SMeterSlot wrong = slots[0];
    wrong.channel.number = 1;
    labPro.AddRunSource(nullptr, wrong);
    EXPECT_FALSE(goio->Validate(labPro));
    controls.set(2, 34, 0, 0, 1 << 30);
    ASSERT_TRUE(pw_PumpUntil([&] { return goio->GetGoIOSensors().CountWorkers() == 0; }));
    vl_SExperParams gone;
    gone.actualRate = 1000;
    AddSources(gone);
    goio->Prepare(gone);
    EXPECT_FALSE(goio->Validate(gone));
    EXPECT_EQ(gone.actualRate, 1000);
}

// A run at 10 samples a second: the device is stopped, set to 0.1 s and started; every
// buffered measurement reaches the run's column in order (a library that fills only two
// at a time included), with the channel's zero, and the time column counts periods; at
// the end the device measures again at its meter period.
TEST_F(PwGoIORun, RecordsARunAndRestoresMeterMode)
{
    StartDevices(1, 1);
    const double meterPeriod = controls.period(0);
    EXPECT_DOUBLE_EQ(meterPeriod, 0.05);
    goio->Zero(slots[0], 10.0);

    vl_SExperParams run;
    run.actualRate = 10;
    run.actualDuration = 1;
    run.expectedSamples = 11;
    AddSources(run);
    goio->Prepare(run);
    ASSERT_TRUE(goio->Validate(run));
    goio->Begin(run);
    EXPECT_DOUBLE_EQ(controls.period(0), 0.1);
    EXPECT_EQ(controls.measuring(0), 0);
    vl_CMeterInterface::CExperState* state = run.GetInterfaceState(goio.get());
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->columns.size(), 2u);
    EXPECT_EQ(state->columns[0]->GetCapacity(), 2048u);
    EXPECT_LT(state->startTime, 0);

    goio->Start(run);
    ASSERT_TRUE(pw_PumpUntil([&] { return controls.measuring(0) == 1; }));
    controls.set(2, 34, 0, 1, 2);
    // -50 + 40 V, less the zero of 10.
    const int32_t raw[] = {1000, 1500, 2000, 2500, 3000};
    controls.push(0, raw, 5);
    ASSERT_TRUE(pw_PumpUntil([&] {
        goio->Collect(run);
        return state->columns[0]->Count() >= 5;
    }));
    EXPECT_EQ(state->columns[0]->ToVector(), (std::vector<double>{-20, 0, 20, 40, 60}));
    const std::vector<double> times = state->columns[1]->ToVector();
    ASSERT_EQ(times.size(), 5u);
    for (size_t k = 0; k < times.size(); ++k)
        EXPECT_NEAR(times[k], 0.1 * static_cast<double>(k), 1e-12);
    EXPECT_GT(state->startTime, 0);

    goio->End(run);
    EXPECT_DOUBLE_EQ(controls.period(0), meterPeriod);
    EXPECT_EQ(controls.measuring(0), 1);
    // Meter mode again: measurements stay with the device's latest reading only.
    controls.push(0, raw, 2);
    goio->Collect(run);
    EXPECT_EQ(state->columns[0]->Count(), 5u);
    vl_CDataElement value;
    ASSERT_TRUE(pw_PumpUntil([&] { return goio->ReadValue(slots[0], value) && value.GetReal() == 0.0; }));
}

// Two devices: nothing moves until both have a reading, and both columns then fill while
// the times come from the first device alone.
TEST_F(PwGoIORun, WaitsForEveryDeviceOfTheRun)
{
    StartDevices(3, 2);
    vl_SExperParams run;
    run.actualRate = 10;
    run.actualDuration = 1;
    AddSources(run);
    goio->Prepare(run);
    ASSERT_TRUE(goio->Validate(run));
    goio->Begin(run);
    goio->Start(run);
    ASSERT_TRUE(pw_PumpUntil([&] { return controls.measuring(0) == 1 && controls.measuring(2) == 1; }));
    vl_CMeterInterface::CExperState* state = run.GetInterfaceState(goio.get());
    ASSERT_EQ(state->columns.size(), 3u);
    const int32_t first[] = {1000, 1250, 1500};
    controls.push(0, first, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    DispatchAllThreadMessageQueues();
    goio->Collect(run);
    EXPECT_EQ(state->columns[0]->Count(), 0u);
    EXPECT_EQ(state->columns[2]->Count(), 0u);

    const int32_t second[] = {2000, 2000, 2000};
    controls.push(2, second, 3);
    ASSERT_TRUE(pw_PumpUntil([&] {
        goio->Collect(run);
        return state->columns[1]->Count() >= 3;
    }));
    EXPECT_EQ(state->columns[0]->ToVector(), (std::vector<double>{-10, 0, 10}));
    EXPECT_EQ(state->columns[1]->ToVector(), (std::vector<double>{30, 30, 30}));
    EXPECT_EQ(state->columns[2]->Count(), 3u);
    goio->End(run);
    EXPECT_EQ(controls.measuring(0), 1);
    EXPECT_EQ(controls.measuring(2), 1);
}

// Without the library the interface is not connected and lists nothing.
TEST_F(PwGoIOInterface, RunsWithoutTheLibrary)
{
    pw_CGoIOInterface goio;
    goio.SetLibraryFile(std::filesystem::path(PW_GOIO_STUB).parent_path() / "libGoIO_DLL.so");
    goio.StartUp();
    EXPECT_FALSE(goio.IsConnected(false));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    DispatchAllThreadMessageQueues();
    EXPECT_TRUE(goio.GetGoIOSensors().GetEntries().empty());
    EXPECT_EQ(pw_UGoIOLibrary::GetVersionText(), "unavailable");
}

} // namespace
