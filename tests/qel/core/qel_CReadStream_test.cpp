/*
 * Checks that typed values survive the trip from write stream to bytes and back in either byte
 * order, and that reads, skips and counts are refused at the end of the data. Written runs a
 * writing callback over a growing sink and hands back the raw bytes, which the tests compare with
 * literal bytes or feed to a read stream through a sink. The swap flag must agree on both sides
 * for values to come back; one test makes them differ on purpose. The last test covers a stream
 * that only counts.
 */
#include "qel_CCountingStream.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_FourCharCode.h"
#include "qel_TestSinks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The bytes are copied out because the sink that holds them ends with this call.
std::vector<unsigned char> Written(const std::function<void(qel_CWriteStream&)>& write, bool swap)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, swap);
    write(stream);
    return {sink.GetBytes().begin(), sink.GetBytes().end()};
}

} // namespace

// Each typed value and its bytes in a swapped (big-endian) stream; an unswapped stream
// holds the same bytes reversed. Covers the sign boundary and a four-character code.
TEST(QelWriteStream, TypedValuesInBothByteOrders)
{
    struct Row {
        const char* name;
        std::function<void(qel_CWriteStream&)> write;
        std::vector<unsigned char> bigEndian;
    };
    const std::vector<Row> rows = {
        {"bool", [](qel_CWriteStream& s) { s.WriteBool(true); }, {0x01}},
        {"char", [](qel_CWriteStream& s) { s.WriteChar('\xE9'); }, {0xE9}},
        {"uint8", [](qel_CWriteStream& s) { s.WriteUInt8(200); }, {0xC8}},
        {"int16 -2", [](qel_CWriteStream& s) { s.WriteInt16(-2); }, {0xFF, 0xFE}},
        {"uint16", [](qel_CWriteStream& s) { s.WriteUInt16(0x1234); }, {0x12, 0x34}},
        {"int32 min", [](qel_CWriteStream& s) { s.WriteInt32(INT32_MIN); }, {0x80, 0, 0, 0}},
        {"code", [](qel_CWriteStream& s) { s.WriteUInt32(qel_FourChar("Prop")); }, {0x50, 0x72, 0x6F, 0x70}},
        {"float", [](qel_CWriteStream& s) { s.WriteFloat(1.5f); }, {0x3F, 0xC0, 0, 0}},
        {"double", [](qel_CWriteStream& s) { s.WriteDouble(-2.5); }, {0xC0, 0x04, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Written(row.write, true), row.bigEndian);
        // Reversing the whole row works because each row writes a single value: float 1.5 is 3F C0
        // 00 00 swapped and 00 00 C0 3F unswapped.
        const std::vector<unsigned char> little(row.bigEndian.rbegin(), row.bigEndian.rend());
        EXPECT_EQ(Written(row.write, false), little);
    }
    // Raw bytes have no byte order, so they stay as given even in a swapped stream.
    EXPECT_EQ(Written([](qel_CWriteStream& s) { s.WriteBytes("ab", 2); }, true), (std::vector<unsigned char>{'a', 'b'}));
}

TEST(QelReadStream, ReadsWhatWasWrittenWholeAndByteAtATime)
{
    const std::vector<unsigned char> bytes = Written(
        [](qel_CWriteStream& s) {
            s.WriteBool(true);
            s.WriteUInt8(0xFF);
            s.WriteInt16(-2);
            s.WriteUInt32(0xDEADBEEF);
            s.WriteFloat(0.25f);
            s.WriteDouble(std::nan(""));
            s.WriteDouble(1e300);
        },
        true);
    // One byte a call makes each multi-byte read gather its value over several calls, which must
    // give the same result as a whole read.
    for (const bool byteAtATime : {false, true}) {
        SCOPED_TRACE(byteAtATime ? "byte at a time" : "whole");
        qel_CTestReadSink sink(bytes, true, byteAtATime);
        qel_CReadStream stream(sink, true);
        EXPECT_TRUE(stream.ReadBool());
        // Written as unsigned 0xFF; the same bits read as signed are -1.
        EXPECT_EQ(stream.ReadSInt8(), -1);
        EXPECT_EQ(stream.ReadInt16(), -2);
        EXPECT_EQ(stream.ReadUInt32(), 0xDEADBEEFu);
        EXPECT_EQ(stream.ReadFloat(), 0.25f);
        // NaN compares unequal to itself, so EXPECT_EQ could not check it.
        EXPECT_TRUE(std::isnan(stream.ReadDouble()));
        EXPECT_EQ(stream.ReadDouble(), 1e300);
        EXPECT_EQ(stream.GetBytesLeft(), 0);
        QEL_EXPECT_THROW_MSG(stream.ReadUInt8(), qel_XUnderflowError, "");
    }
}

TEST(QelReadStream, SignAndByteOrderOfSmallValues)
{
    // The same two bytes twice: FF FE is -2 as signed and 65534 as unsigned.
    unsigned char bytes[] = {0xFF, 0xFE, 0xFF, 0xFE};
    qel_CMemorySink sink(bytes, 4, 4);
    qel_CReadStream stream(sink, true);
    EXPECT_EQ(stream.ReadInt16(), -2);
    EXPECT_EQ(stream.ReadUInt16(), 65534);

    // A double written big-endian and read in machine order comes back byte-reversed.
    const std::vector<unsigned char> big = Written([](qel_CWriteStream& s) { s.WriteDouble(3.0); }, true);
    qel_CMemorySink doubleSink(const_cast<unsigned char*>(big.data()), 8, 8);
    qel_CReadStream unswapped(doubleSink, false);
    const double reversed = unswapped.ReadDouble();
    unsigned char got[8];
    std::memcpy(got, &reversed, 8);
    // An unswapped read leaves the bytes in stream order, so the double's memory must match the
    // stream. Comparing bytes avoids relying on the odd number they form.
    EXPECT_EQ(std::vector<unsigned char>(got, got + 8), big);
}

TEST(QelReadStream, SkipsInBlocksAndFailsPastTheEnd)
{
    std::vector<unsigned char> bytes(10000, 7);
    // The one differing byte shows that the skip lands exactly on index 9999: stopping short would
    // read a 7.
    bytes.back() = 9;
    qel_CTestReadSink sink(bytes, true);
    qel_CReadStream stream(sink, false);
    stream.SkipBytes(9999);
    EXPECT_EQ(stream.ReadUInt8(), 9);
    EXPECT_NO_THROW(stream.SkipBytes(0));
    QEL_EXPECT_THROW_MSG(stream.SkipBytes(1), qel_XUnderflowError, "");
}

TEST(QelReadStream, CheckCountRefusesWhatTheStreamCannotHold)
{
    std::vector<unsigned char> bytes(20, 0);
    qel_CTestReadSink known(bytes, true);
    qel_CReadStream stream(known, true);
    stream.SkipBytes(4);
    // Two items of 8 bytes fill the 16 left exactly, so the limit is inclusive; three need 24 and
    // are refused.
    EXPECT_NO_THROW(stream.CheckCount(2, 8, "values"));
    EXPECT_NO_THROW(stream.CheckCount(16, 1, "bytes"));
    QEL_EXPECT_THROW_MSG(stream.CheckCount(3, 8, "qel_CTest: values"), qel_XFormatError,
                         "qel_CTest: values: 3 items of 8 bytes claimed at byte 4, but only 16 bytes remain");
    QEL_EXPECT_THROW_MSG(stream.CheckCount(-1, 1, "qel_CTest: length"), qel_XFormatError,
                         "qel_CTest: length: negative count -1 at byte 4");
    // The product overflows signed 64 bits, and cut to 32 bits it would be 1 and seem to fit, so
    // the check must not trust a wrapped product.
    QEL_EXPECT_THROW_MSG(stream.CheckCount(INT64_C(4294967295), 4294967295, "huge"), qel_XFormatError,
                         "huge: 4294967295 items of 4294967295 bytes claimed at byte 4, but only 16 bytes remain");

    // When the sink cannot tell what is left, only the sign is checked.
    qel_CTestReadSink unknown(bytes, false);
    qel_CReadStream open(unknown, true);
    EXPECT_NO_THROW(open.CheckCount(1000000, 8, "values"));
    QEL_EXPECT_THROW_MSG(open.CheckCount(-5, 8, "values"), qel_XFormatError, "values: negative count -5 at byte 0");
}

TEST(QelCountingStream, CountsEveryWrite)
{
    qel_CCountingStream stream;
    EXPECT_FALSE(stream.SwapsBytes());
    stream << qel_CString(std::string(200, 'x'));
    stream.WriteUInt16(1);
    // 200 characters, 5 bytes of length prefix (the 0x7F marker and a 32-bit length, as the text
    // is too long for the one-byte form) and 2 for the uint16 make 207.
    EXPECT_EQ(stream.GetCount(), 207);
}
