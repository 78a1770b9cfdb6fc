#include "qel_CPort.h"

#include "qel_ExpectThrow.h"
#include "qel_FakePort.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

class QelPort : public ::testing::Test {
protected:
    QelPort() : log(std::make_shared<SFakePortLog>()), port(std::make_unique<CFakePort>(log, clock))
    {
        port.Open();
    }

    // The error ReadUntil raised, checked to be a time-out, or a failure when none came.
    void ExpectReadUntilTimesOut(int32_t timeoutMs)
    {
        std::string text = "stale";
        try {
            port.ReadUntil(text, timeoutMs, '\r');
            ADD_FAILURE() << "read \"" << text << "\" without a time-out";
        } catch (const qel_XCommTimeoutError& e) {
            EXPECT_EQ(e.GetCode(), ETIMEDOUT);
            EXPECT_STREQ(e.what(), "");
        }
        EXPECT_EQ(text, "");
    }

    CFakeClock clock{1000};
    std::shared_ptr<SFakePortLog> log;
    qel_CPort port;
};

} // namespace

// Lines cut from the chunks a device sends, with the carriage return as delimiter: a
// line and the start of the next in one chunk, a line split over chunks, empty lines,
// several lines in one chunk, and a line longer than the read buffer.
TEST_F(QelPort, ReadUntilCutsLinesAcrossAndWithinPackets)
{
    struct SRow {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
    };
    const std::string longLine(300, 'y');
    const std::vector<SRow> rows = {
        {"rest kept for the next call", {"abcde\rfg", "h\r"}, {"abcde", "fgh"}},
        {"split over chunks", {"ab", "c", "\r"}, {"abc"}},
        {"empty lines", {"\r\r"}, {"", ""}},
        {"several in one chunk", {"a\rbb\rccc\r"}, {"a", "bb", "ccc"}},
        {"longer than the buffer", {longLine + "\rz\r"}, {longLine, "z"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        port.DiscardBuffered();
        log->readSizes.clear();
        log->incoming.assign(row.chunks.begin(), row.chunks.end());
        for (const std::string& expected : row.lines) {
            std::string text;
            EXPECT_TRUE(port.ReadUntil(text, 1000, '\r'));
            EXPECT_EQ(text, expected);
        }
        EXPECT_TRUE(log->incoming.empty());
        for (const size_t size : log->readSizes)
            EXPECT_EQ(size, qel_CPort::kBufferSize);
    }
}

// The time-out bounds the whole call: after a partial line, the next refill only waits
// for what is left of it.
TEST_F(QelPort, ReadUntilTimesOutOverTheWholeLine)
{
    ExpectReadUntilTimesOut(100);
    EXPECT_EQ(log->readTimeouts, (std::vector<int32_t>{100}));

    log->readTimeouts.clear();
    log->msPerRead = 30;
    log->incoming = {"abc"};
    ExpectReadUntilTimesOut(100);
    EXPECT_EQ(log->readTimeouts, (std::vector<int32_t>{100, 70}));
    // What the failed call read is gone.
    log->incoming = {"d\r"};
    std::string text;
    EXPECT_TRUE(port.ReadUntil(text, 100, '\r'));
    EXPECT_EQ(text, "d");
}

// A device that keeps sending without the delimiter ends the read: by the time-out when
// its bytes take time, by the length limit when they come faster than the clock moves.
TEST_F(QelPort, ReadUntilEndsOnADeviceThatKeepsStreaming)
{
    log->streaming = true;
    log->msPerRead = 10;
    ExpectReadUntilTimesOut(100);
    EXPECT_EQ(log->readTimeouts.size(), 10u);

    log->msPerRead = 0;
    std::string text;
    QEL_EXPECT_THROW_MSG(port.ReadUntil(text, 100, '\r'), qel_XOverflowError,
                         "No delimiter came from the port within 65536 bytes.");
    EXPECT_EQ(text, "");
}

TEST_F(QelPort, ClosedOrMissingPortReadsNothing)
{
    std::string text = "stale";
    port.Close();
    EXPECT_EQ(log->closes, 1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.ReadUntil(text, 100, '\r'));
    EXPECT_EQ(text, "");

    qel_CPort none(nullptr);
    EXPECT_FALSE(none.Open());
    EXPECT_FALSE(none.IsOpen());
    EXPECT_FALSE(none.ReadUntil(text, 100, '\r'));
    uint8_t byte = 0;
    QEL_EXPECT_THROW_MSG(none.ReadBlock(&byte, 1, 100), qel_XUnderflowError, "");
    none.DrainInput();
}

// Blocks are read as whole 64-byte packets: the part of the last packet beyond the count
// is dropped, and a short packet fails.
TEST_F(QelPort, ReadBlockReadsWholePacketsAndDropsTheRest)
{
    std::string stream;
    for (int i = 0; i < 4 * 64; ++i)
        stream += static_cast<char>(i);
    for (size_t at = 0; at < stream.size(); at += 64)
        log->incoming.push_back(stream.substr(at, 64));

    std::vector<uint8_t> block(100);
    port.ReadBlock(block.data(), block.size(), 500);
    EXPECT_EQ(std::string(block.begin(), block.end()), stream.substr(0, 100));
    EXPECT_EQ(log->readSizes, (std::vector<size_t>{64, 64}));
    EXPECT_EQ(log->readTimeouts, (std::vector<int32_t>{500, 500}));

    // The 28 bytes left of the second packet are not read again.
    port.ReadBlock(block.data(), 64, 500);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 64), stream.substr(128, 64));

    log->incoming = {"short"};
    QEL_EXPECT_THROW_MSG(port.ReadBlock(block.data(), 64, 500), qel_XUnderflowError, "");
}

// Draining reads until the device is silent for one 200 ms read, or gives up on one that
// keeps sending; either way it purges, and bytes buffered before are dropped too.
TEST_F(QelPort, DrainInputEndsOnSilenceOrAfterItsLimit)
{
    log->incoming = {"old\rleft over", "more"};
    std::string text;
    ASSERT_TRUE(port.ReadUntil(text, 100, '\r'));
    log->readTimeouts.clear();
    port.DrainInput();
    EXPECT_EQ(log->readTimeouts, (std::vector<int32_t>{200, 200}));
    EXPECT_EQ(log->purges, 1);
    log->incoming = {"new\r"};
    ASSERT_TRUE(port.ReadUntil(text, 100, '\r'));
    EXPECT_EQ(text, "new");

    log->readTimeouts.clear();
    log->streaming = true;
    log->msPerRead = 10;
    port.DrainInput();
    EXPECT_EQ(log->readTimeouts.size(), static_cast<size_t>(qel_CPort::kDrainLimitMs / 10));
    EXPECT_EQ(log->purges, 2);
}

TEST_F(QelPort, WritesTextAndClosesOnlyWhatItOpened)
{
    EXPECT_EQ(port.WriteString("s\r"), 0);
    EXPECT_EQ(log->written, "s\r");
    auto other = std::make_shared<SFakePortLog>();
    {
        qel_CPort neverOpened(std::make_unique<CFakePort>(other, clock));
        qel_CPort opened(std::make_unique<CFakePort>(other, clock));
        opened.Open();
    }
    EXPECT_EQ(other->opens, 1);
    EXPECT_EQ(other->closes, 1);
}
