#include "qel_linux_CSerialPort.h"

#include "qel_CPort.h"
#include "qel_CWorkingThread.h"
#include "qel_ExpectThrow.h"
#include "qel_ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

// A pseudo-terminal: the test plays the device on the master side, the port opens the
// slave side as its serial line.
class QelSerialPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        slavePath = ptsname(master);
        port = std::make_unique<qel_CPort>(std::make_unique<qel_linux_CSerialPort>(slavePath, 38400));
        ASSERT_TRUE(port->Open());
    }

    void TearDown() override
    {
        port.reset();
        CloseMaster();
    }

    void Send(const std::string& bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

    // What the port wrote, read from the device side until count bytes have come.
    std::string Receive(size_t count)
    {
        std::string got;
        while (got.size() < count) {
            pollfd entry{master, POLLIN, 0};
            if (poll(&entry, 1, 5000) <= 0)
                break;
            char chunk[64];
            const ssize_t n = read(master, chunk, sizeof chunk);
            if (n <= 0)
                break;
            got.append(chunk, static_cast<size_t>(n));
        }
        return got;
    }

    void CloseMaster()
    {
        if (master >= 0)
            close(master);
        master = -1;
    }

    int master = -1;
    std::string slavePath;
    std::unique_ptr<qel_CPort> port;
};

} // namespace

TEST_F(QelSerialPort, ReadsLinesTheDeviceSends)
{
    Send("abcde\rfg");
    std::string text;
    ASSERT_TRUE(port->ReadUntil(text, 5000, '\r'));
    EXPECT_EQ(text, "abcde");
    Send("h\r");
    ASSERT_TRUE(port->ReadUntil(text, 5000, '\r'));
    EXPECT_EQ(text, "fgh");
}

// The line is raw: no echo, no translation of carriage returns or line feeds.
TEST_F(QelSerialPort, WritesReachTheDeviceUnchanged)
{
    const std::string command = "s{7}\r\n\x03";
    EXPECT_EQ(port->WriteString(command), 0);
    EXPECT_EQ(Receive(command.size()), command);
    Send("ok\n");
    std::string text;
    ASSERT_TRUE(port->ReadUntil(text, 5000, '\n'));
    EXPECT_EQ(text, "ok");
}

// A silent line times out: at once with a time-out of 0, after the wait otherwise.
TEST_F(QelSerialPort, ReadOnASilentLineTimesOut)
{
    for (const int32_t timeoutMs : {0, 20}) {
        SCOPED_TRACE(timeoutMs);
        std::string text;
        try {
            port->ReadUntil(text, timeoutMs, '\r');
            ADD_FAILURE() << "read \"" << text << "\" from a silent line";
        } catch (const qel_XCommTimeoutError& e) {
            EXPECT_EQ(e.GetCode(), ETIMEDOUT);
            EXPECT_STREQ(e.what(), "");
        }
    }
}

// The device going away ends a read with an error instead of a hang or an endless run of
// empty reads.
TEST_F(QelSerialPort, HangUpRaisesAPlatformError)
{
    CloseMaster();
    std::string text;
    try {
        port->ReadUntil(text, 5000, '\r');
        FAIL() << "read from a line that hung up";
    } catch (const qel_XCommTimeoutError&) {
        FAIL() << "a hang-up was taken for a time-out";
    } catch (const qel_XPlatformError& e) {
        EXPECT_EQ(e.GetCode(), EIO);
        EXPECT_STREQ(e.what(), "");
    }
}

// Lines are read on a working thread, as the sensor interfaces do, while the main thread
// plays the device; a read there that times out is reported by the task and the thread
// goes on.
TEST_F(QelSerialPort, ReadsOnAWorkingThreadInOrder)
{
    qel_CWorkingThread worker;
    std::vector<std::string> lines;
    auto readLineWithin = [&](int32_t timeoutMs) {
        std::string text;
        try {
            port->ReadUntil(text, timeoutMs, '\r');
            lines.push_back(text);
        } catch (const qel_XCommTimeoutError&) {
            lines.push_back("timed out");
        }
    };
    auto readLine = [&] { readLineWithin(5000); };
    Send("one\rtwo\r");
    worker.Post(std::make_unique<CFunctionTask>(readLine));
    worker.Post(std::make_unique<CFunctionTask>(readLine));
    CFunctionTask shortRead([&] { readLineWithin(0); });
    worker.PerformSync(&shortRead);
    Send("three\r");
    worker.Post(std::make_unique<CFunctionTask>(readLine));
    worker.PerformSync(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "timed out", "three"}));
}

// Rows: a missing device, a file that is not a terminal, a speed the line cannot take.
TEST(QelSerialPortOpen, FailsWithoutThrowingOnWhatIsNotAUsableLine)
{
    struct SRow {
        const char* name;
        const char* path;
        int32_t speed;
    };
    const SRow rows[] = {
        {"missing", "/dev/quarlo-no-such-tty", 9600},
        {"not a terminal", "/dev/null", 9600},
        {"odd speed", "/dev/ptmx", 12345},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_linux_CSerialPort line(row.path, row.speed);
        EXPECT_FALSE(line.Open());
        EXPECT_FALSE(line.IsOpen());
        uint8_t byte = 0;
        size_t size = 1;
        EXPECT_FALSE(line.Read(&byte, size, 0));
        EXPECT_EQ(size, 0u);
        QEL_EXPECT_THROW_MSG(line.Write(&byte, 1), qel_XPlatformError, "");
    }
}
