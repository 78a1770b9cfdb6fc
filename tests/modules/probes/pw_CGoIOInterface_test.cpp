#include "pw_CGoIOInterface.h"

#include "pw_CGoIOLibrary.h"
#include "pw_GoIOStubControls.h"
#include "pw_ProbeTestSupport.h"
#include "qel_CThreadMessageQueue.h"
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
    PwGoIOInterface() { pw_UGoIOLibrary::Release(); }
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

    // A run with a GoIO source is not recorded.
    vl_SExperParams run;
    run.actualRate = 10;
    run.AddRunSource(nullptr, slot);
    EXPECT_FALSE(goio->Validate(run));

    controls.set(2, 34, 0, 0, 1 << 30);
    ASSERT_TRUE(pw_PumpUntil([&] { return goio->GetGoIOSensors().CountWorkers() == 0; }));
    EXPECT_EQ(controls.count(2), openBefore);
    EXPECT_FALSE(goio->ReadValue(slot, value));
    const int uninitsBefore = controls.count(1);
    goio.reset();
    EXPECT_EQ(controls.count(1), uninitsBefore + 1);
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
