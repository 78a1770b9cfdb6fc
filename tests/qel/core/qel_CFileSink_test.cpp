/*
 * Checks a sink through which the stream classes read and write an open file. The streams turn
 * values into bytes, the sink passes them on and keeps a readable and a writable count, and the
 * file supplies position, length and permission. The counts follow a change of position or length
 * and drop to zero after a failure, so a caller can ask before it reads or writes. Each test
 * declares the file before the sink, so the sink is destroyed first.
 */
#include "qel_CFileSink.h"

#include "qel_CBufferedSink.h"
#include "qel_CFile.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_FileTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

class QelFileSink : public ::testing::Test {
protected:
    qel_CFileSpec Spec(const char* name) const { return qel_CFileSpec(temp.Path() / name); }

    CTempFolder temp;
};

} // namespace

TEST_F(QelFileSink, StreamsWriteAndReadAFile)
{
    {
        qel_SFileCreationInfo info;
        info.replaceExisting = true;
        qel_CFile file(Spec("prefs"), info, qel_CFile::kReadWritePermission, qel_CFile::kDenyReadWrite);
        qel_CFileSink sink(file);
        qel_CWriteStream out(sink, true);
        out.WriteUInt32(qel_FourChar("Prop"));
        out.WriteInt16(-2);
        out.WriteDouble(0.5);
        // 4 bytes for the code, 2 for the short integer and 8 for the double make 14.
        EXPECT_EQ(sink.GetLength(), 14);
        EXPECT_EQ(sink.GetPosition(), 14);
        file.Commit();
    }
    // Looked at only after the commit and after the block has ended the file object. -2 is 0xFFFE
    // and appears as FF FE, high byte first.
    EXPECT_EQ(CTempFolder::Read(temp.Path() / "prefs").substr(0, 6), std::string("Prop\xFF\xFE", 6));

    qel_CFile file(Spec("prefs"), qel_CFile::kReadPermission, qel_CFile::kDenyWrite);
    qel_CFileSink sink(file);
    EXPECT_EQ(sink.ReadableCount(), 14);
    EXPECT_EQ(sink.WritableCount(), 0);
    qel_CReadStream in(sink, true);
    EXPECT_EQ(in.ReadUInt32(), qel_FourChar("Prop"));
    EXPECT_EQ(in.ReadInt16(), -2);
    EXPECT_EQ(sink.ReadableCount(), 8);
    EXPECT_EQ(in.ReadDouble(), 0.5);
    EXPECT_FALSE(sink.CanRead());
    // The double used up the last 8 bytes, so one more read must throw, not deliver a made-up
    // value.
    QEL_EXPECT_THROW_MSG(in.ReadUInt8(), qel_XUnderflowError, "");
}

// The counts follow the permission the file was opened with.
TEST_F(QelFileSink, CountsFollowThePermission)
{
    temp.Write("data.bin", "0123456789");
    struct SRow {
        const char* name;
        int32_t permission;
        int32_t readable;
        int32_t writable;
    };
    const SRow rows[] = {
        {"reading", qel_CFile::kReadPermission, 10, 0},
        {"writing (emptied)", qel_CFile::kWritePermission, 0, qel_CSink::kUnknownCount},
        {"reading and writing", qel_CFile::kReadWritePermission, 10, qel_CSink::kUnknownCount},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The writing row empties the file, so the ten digits are put back on each pass. The
        // previous row's file object is already gone by then.
        temp.Write("data.bin", "0123456789");
        qel_CFile file(Spec("data.bin"), row.permission, qel_CFile::kDenyReadWrite);
        qel_CFileSink sink(file);
        EXPECT_EQ(sink.ReadableCount(), row.readable);
        EXPECT_EQ(sink.WritableCount(), row.writable);
    }
}

TEST_F(QelFileSink, SettingPositionOrLengthRefreshesTheCounts)
{
    temp.Write("data.bin", "0123456789");
    qel_CFile file(Spec("data.bin"), qel_CFile::kReadWritePermission, qel_CFile::kDenyReadWrite);
    qel_CFileSink sink(file);
    // Ten bytes with the position at 6 leave 4 to read. Cutting the length to 8 leaves 2 and keeps
    // the position, so the four letters land at offsets 6 to 9 and the file grows back to 10.
    sink.SetPosition(6);
    EXPECT_EQ(sink.ReadableCount(), 4);
    sink.SetLength(8);
    EXPECT_EQ(sink.ReadableCount(), 2);
    EXPECT_EQ(sink.GetLength(), 8);
    sink.Write("abcd", 4);
    EXPECT_EQ(sink.GetLength(), 10);
    sink.Reset();
    EXPECT_EQ(sink.GetPosition(), 0);
    EXPECT_EQ(sink.ReadableCount(), 10);
    // Read while the file is still open: the letters must have reached it without a close.
    EXPECT_EQ(CTempFolder::Read(temp.Path() / "data.bin"), "012345abcd");
}

TEST_F(QelFileSink, BufferedReadPositionAccountsForReadAhead)
{
    temp.Write("doc.qro", std::string(40000, 'd'));
    qel_CFile file(Spec("doc.qro"), qel_CFile::kReadPermission, qel_CFile::kDenyWrite);
    qel_CFileSink sink(file);
    qel_CBufferedReadSink buffered(sink, 16384);
    char byte = 0;
    buffered.Read(&byte, 1);
    EXPECT_EQ(byte, 'd');
    EXPECT_EQ(buffered.GetPosition(), 1);
    // One byte was asked for, but the buffer took 16384 from the sink. The buffered position has
    // to leave out the 16383 bytes not yet handed on, or callers would see the wrong place in the
    // document.
    EXPECT_EQ(sink.GetPosition(), 16384);
}

// A failed read or write drops its count, so the sink stops offering it.
TEST_F(QelFileSink, FailuresZeroTheirCount)
{
    const auto path = temp.Write("data.bin", "0123456789");
    // Each descriptor is opened with the opposite access from the one tried on it below. The sink
    // offers both at first, and only the system's EBADF reveals the mismatch.
    const int writeOnly = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const int readOnly = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writeOnly, 0);
    ASSERT_GE(readOnly, 0);
    {
        // The inner block ends the wrappers and sinks before the descriptors are closed.
        qel_CBaseFile writer(writeOnly);
        qel_CFileSink sink(writer);
        ASSERT_TRUE(sink.CanRead());
        char buffer[4];
        int32_t count = 4;
        try {
            sink.ReadSome(buffer, count);
            ADD_FAILURE() << "expected qel_XPlatformError";
        } catch (const qel_XPlatformError& e) {
            EXPECT_EQ(e.GetCode(), EBADF);
            EXPECT_EQ(std::string(e.what()),
                      "Cannot read file descriptor " + std::to_string(writeOnly) + ": Bad file descriptor");
        }
        // If the count stayed, a loop that runs while the sink can read would repeat the same
        // failure for ever.
        EXPECT_FALSE(sink.CanRead());

        qel_CBaseFile reader(readOnly);
        qel_CFileSink readSink(reader);
        ASSERT_TRUE(readSink.CanWrite());
        QEL_EXPECT_THROW_MSG(readSink.Write("x", 1), qel_XPlatformError,
                             "Cannot write file descriptor " + std::to_string(readOnly) + ": Bad file descriptor");
        EXPECT_FALSE(readSink.CanWrite());
    }
    ::close(writeOnly);
    ::close(readOnly);
}
