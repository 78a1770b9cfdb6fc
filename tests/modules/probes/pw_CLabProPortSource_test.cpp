/*
 * Checks how a port source picks its serial device from a one-line file, and how it saves and
 * lists device names. Each test gets a temporary folder of its own, writes the saved-port file
 * there and compares what the class under test answers. Opening is tried against a
 * pseudo-terminal, so no real hardware is needed, while listing runs over plain files that merely
 * carry device names.
 */
#include "pw_CLabProPortSource.h"

#include "pw_SimulatedLabPro.h"
#include "qel_CPlatformPort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class PwLabProPortSource : public ::testing::Test {
protected:
    PwLabProPortSource()
        : folder(std::filesystem::temp_directory_path() /
                 ("pw_port_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        // A process number can come round again, so leftovers of an earlier run are removed before
        // the folder is made.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~PwLabProPortSource() override { std::filesystem::remove_all(folder); }

    void Write(const std::string& content) const
    {
        // The stream replaces the old content and closes on return, so the next read finds the
        // whole text.
        std::ofstream out(file, std::ios::binary);
        out << content;
    }

    // Must stay declared before file, whose initializer uses it.
    std::filesystem::path folder;
    std::filesystem::path file = folder / pw_CLabProPortSource::kSavedPortFile;
};

// The saved port's file: a name with blanks and a line end around it, and the files that
// name no device (missing, empty, relative, too long, with a zero byte).
TEST_F(PwLabProPortSource, ReadsTheSavedPortName)
{
    struct SRow {
        const char* name;
        std::string content;
        std::string expected;
    };
    // The zero-byte row passes its length, 8 + 1 + 2 = 11, because a plain literal would end at
    // the zero. The too-long row is one character past the limit: the slash plus
    // kMaxPortNameLength letters.
    const std::vector<SRow> rows = {
        {"plain", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"blanks and line end", "  /dev/ttyS1\t\r\nmore", "/dev/ttyS1"},
        {"empty", "", ""},
        {"relative", "ttyUSB0", ""},
        {"zero byte", std::string("/dev/tty\0S0", 11), ""},
        {"too long", "/" + std::string(pw_CLabProPortSource::kMaxPortNameLength, 'a'), ""},
    };
    EXPECT_EQ(pw_CLabProPortSource::ReadSavedPortName(file), "");
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Write(row.content);
        EXPECT_EQ(pw_CLabProPortSource::ReadSavedPortName(file), row.expected);
    }
    // The folder "sub" does not exist yet, so saving has to create it. Saving an empty name then
    // removes the file.
    ASSERT_TRUE(pw_CLabProPortSource::SavePortName(folder / "sub" / "port", "/dev/ttyACM0"));
    EXPECT_EQ(pw_CLabProPortSource::ReadSavedPortName(folder / "sub" / "port"), "/dev/ttyACM0");
    ASSERT_TRUE(pw_CLabProPortSource::SavePortName(folder / "sub" / "port", ""));
    EXPECT_FALSE(std::filesystem::exists(folder / "sub" / "port"));
}

// The saved serial device is opened; a saved device that is missing is no device (USB is
// not tried in its place).
TEST_F(PwLabProPortSource, OpensTheSavedSerialDevice)
{
    pw_CSimulatedLabPro device;
    ASSERT_FALSE(device.GetSlaveName().empty());
    pw_CLabProPortSource source(file);
    Write(device.GetSlaveName());
    std::unique_ptr<qel_CPlatformPort> port = source.OpenPort();
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->IsOpen());
    // This path is absolute, so it passes as a name and fails at the opening.
    Write((folder / "no-such-tty").string());
    EXPECT_EQ(source.OpenPort(), nullptr);
}

TEST_F(PwLabProPortSource, ListsSerialDevices)
{
    for (const char* name : {"ttyUSB1", "ttyUSB0", "ttyACM0", "ttyS0", "ttyS3", "ttyS4", "ttyS10", "tty0", "null"})
        std::ofstream(folder / name).put('x');
    const std::vector<std::string> devices = pw_CLabProPortSource::ListSerialDevices(folder);
    std::vector<std::string> expected;
    // Sorted by name, unlike the order of creation; ttyS4 and ttyS10 are left out although ttyS0
    // and ttyS3 are listed.
    for (const char* name : {"ttyACM0", "ttyS0", "ttyS3", "ttyUSB0", "ttyUSB1"})
        expected.push_back((folder / name).string());
    EXPECT_EQ(devices, expected);
    EXPECT_TRUE(pw_CLabProPortSource::ListSerialDevices(folder / "missing").empty());
}

} // namespace
