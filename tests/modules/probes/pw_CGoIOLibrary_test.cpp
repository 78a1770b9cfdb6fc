#include "pw_CGoIOLibrary.h"

#include "pw_GoIOStubControls.h"
#include "qel_Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

class PwGoIOLibrary : public ::testing::Test {
protected:
    PwGoIOLibrary() { pw_UGoIOLibrary::Release(); }
    ~PwGoIOLibrary() override { pw_UGoIOLibrary::Release(); }
    const std::filesystem::path stub = PW_GOIO_STUB;
};

// Binding: every entry of the complete library; a missing optional entry stays empty; a
// missing required one fails with its name; a missing file fails to load.
TEST_F(PwGoIOLibrary, BindsTheEntryPointsByName)
{
    pw_CGoIOLibrary complete(stub);
    EXPECT_NE(complete.Entries().getSensorNumber, nullptr);
    EXPECT_NE(complete.Entries().getCalPage, nullptr);
    EXPECT_EQ(complete.GetInitResult(), -1);

    pw_CGoIOLibrary noCalPage{std::filesystem::path(PW_GOIO_STUB_NO_CAL_PAGE)};
    EXPECT_EQ(noCalPage.Entries().getCalPage, nullptr);
    EXPECT_NE(noCalPage.Entries().getActiveCalPage, nullptr);

    try {
        pw_CGoIOLibrary incomplete{std::filesystem::path(PW_GOIO_STUB_NO_SENSOR_NUMBER)};
        ADD_FAILURE() << "bound without a required entry";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "GoIO_Sensor_DDSMem_GetSensorNumber");
    }
    EXPECT_THROW(pw_CGoIOLibrary(stub.parent_path() / "no-such-library.so"), qel_XPlatformError);
}

// The shared copy: the version check (2.16 and later), a rejected version given up for
// good, and an initialisation that fails until it succeeds.
TEST_F(PwGoIOLibrary, ChecksTheVersionAndRetriesInitialisation)
{
    CStubControls controls(PW_GOIO_STUB);
    ASSERT_TRUE(controls.IsLoaded());
    uint16_t major = 0;
    uint16_t minor = 0;
    bool accepted = false;
    EXPECT_FALSE(pw_UGoIOLibrary::GetVersion(major, minor, accepted));
    EXPECT_EQ(pw_UGoIOLibrary::GetVersionText(), "unavailable");
    EXPECT_EQ(pw_UGoIOLibrary::Get(), nullptr);

    struct SRow {
        int major;
        int minor;
        bool accepted;
        const char* text;
    };
    const std::vector<SRow> rows = {
        {2, 15, false, "version 2.15 (incompatible)"},
        {2, 16, true, "version 2.16"},
        {2, 34, true, "version 2.34"},
        {3, 0, true, "version 3.0"},
        {1, 99, false, "version 1.99 (incompatible)"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        pw_UGoIOLibrary::Release();
        controls.set(row.major, row.minor, 0, 1, 1 << 30);
        EXPECT_EQ(pw_UGoIOLibrary::Get(&stub) != nullptr, row.accepted);
        EXPECT_EQ(pw_UGoIOLibrary::GetVersionText(), row.text);
        // A rejected library is not loaded again.
        controls.set(2, 40, 0, 1, 1 << 30);
        EXPECT_EQ(pw_UGoIOLibrary::Get(&stub) != nullptr, row.accepted);
    }

    pw_UGoIOLibrary::Release();
    controls.set(2, 34, 7, 1, 1 << 30);
    const int initsBefore = controls.count(0);
    EXPECT_EQ(pw_UGoIOLibrary::Get(&stub), nullptr);
    EXPECT_EQ(pw_UGoIOLibrary::Get(), nullptr);
    controls.set(2, 34, 0, 1, 1 << 30);
    pw_CGoIOLibrary* library = pw_UGoIOLibrary::Get();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(controls.count(0) - initsBefore, 3);
    // Initialised once: later uses do not initialise again.
    EXPECT_EQ(pw_UGoIOLibrary::Get(), library);
    EXPECT_EQ(controls.count(0) - initsBefore, 3);
    const int uninitsBefore = controls.count(1);
    pw_UGoIOLibrary::Uninitialize();
    pw_UGoIOLibrary::Uninitialize();
    EXPECT_EQ(controls.count(1) - uninitsBefore, 1);
}

// A stand-in device found, opened, read and released through the bound entries; the
// read keeps only the measurements the library says it filled.
TEST_F(PwGoIOLibrary, FindsReadsAndReleasesADevice)
{
    CStubControls controls(PW_GOIO_STUB);
    ASSERT_TRUE(controls.IsLoaded());
    controls.set(2, 34, 0, 3, 2);
    pw_CGoIOLibrary* library = pw_UGoIOLibrary::Get(&stub);
    ASSERT_NE(library, nullptr);
    // Device 1 cannot give its name and is left out; product 3 has none.
    EXPECT_EQ(library->ListDevices(2), (std::vector<std::string>{"/stub/goio/0", "/stub/goio/2"}));
    EXPECT_TRUE(library->ListDevices(3).empty());

    const pw_SGoIOEntries& e = library->Entries();
    const int openBefore = controls.count(2);
    pw_SGoIOEntries::Handle device = e.open("/stub/goio/0", pw_CGoIOLibrary::kVendorId, 2, 0);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(controls.count(2), openBefore + 1);
    EXPECT_EQ(e.sendCommand(device, pw_CGoIOLibrary::kStartMeasurements, nullptr, 0, nullptr, nullptr,
                            pw_CGoIOLibrary::kTimeoutMs),
              0);
    const int32_t raw[] = {1000, 1500, 2000, 2500, 3000};
    controls.setMeasurements(raw, 5);
    EXPECT_EQ(e.countMeasurements(device), 5);
    EXPECT_EQ(library->ReadRawMeasurements(device, 5), (std::vector<int32_t>{1000, 1500}));
    EXPECT_TRUE(library->ReadRawMeasurements(device, 0).empty());
    EXPECT_DOUBLE_EQ(e.calibrateData(device, e.convertToVoltage(device, e.getLatestRawMeasurement(device))), 6.0);
    uint8_t sensor = 0;
    ASSERT_EQ(e.getSensorNumber(device, &sensor, 1, pw_CGoIOLibrary::kTimeoutMs), 0);
    EXPECT_EQ(sensor, 60);
    e.close(device);
    EXPECT_EQ(controls.count(2), openBefore);
}

} // namespace
