/*
 * Checks which entries of a key-to-value map reach a stream and what reading does to a map that
 * already holds entries. Two helpers turn a map into bytes and back, so the tests can compare
 * exact bytes or feed handmade ones.
 */
#include "vl_CSavedChoiceMap.h"

#include "qel_ObjectTestSupport.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

namespace {

qel_Bytes WrittenMap(const vl_CSavedChoiceMap& map)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    map.Write(stream);
    qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    // The announced size must equal the bytes really written, so each test that writes a map
    // checks this too.
    EXPECT_EQ(map.GetStreamedSize(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

void ReadMap(vl_CSavedChoiceMap& map, const qel_Bytes& bytes)
{
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, true);
    map.Read(stream);
}

} // namespace

TEST(VlSavedChoiceMap, WritesOnlyKeptEntriesInKeyOrder)
{
    vl_CSavedChoiceMap map;
    map.Set("zeta", "1", true);
    map.Set("temp", "x", false);
    map.Set("alpha", "ab", true);
    EXPECT_EQ(map.CountKept(), 2);
    // Big-endian count 2, then each string behind a length byte; "temp" was set with false and is
    // left out.
    EXPECT_EQ(WrittenMap(map), qel_HexBytes("00000002 05'alpha' 02'ab' 04'zeta' 01'1'"));

    qel_CString value;
    EXPECT_TRUE(map.Lookup("temp", value));
    EXPECT_EQ(value, "x");

    vl_CSavedChoiceMap copy;
    ReadMap(copy, WrittenMap(map));
    EXPECT_FALSE(copy.Lookup("temp", value));
    EXPECT_TRUE(value.empty());
    EXPECT_TRUE(copy.Lookup("alpha", value));
    EXPECT_EQ(value, "ab");
}

TEST(VlSavedChoiceMap, EmptyMapWritesACountOfZero)
{
    vl_CSavedChoiceMap map;
    map.Set("a", "b", false);
    EXPECT_EQ(WrittenMap(map), qel_HexBytes("00000000"));
}

TEST(VlSavedChoiceMap, ReadingReplacesTheSameKeyAndKeepsIt)
{
    vl_CSavedChoiceMap map;
    map.Set("k", "old", false);
    map.Set("other", "o", false);
    // "k" was set with false, yet counts as kept after the read; "other" is not in the bytes and
    // stays.
    ReadMap(map, qel_HexBytes("00000001 01'k' 03'new'"));
    qel_CString value;
    ASSERT_TRUE(map.Lookup("k", value));
    EXPECT_EQ(value, "new");
    EXPECT_EQ(map.CountKept(), 1);
    EXPECT_TRUE(map.Lookup("other", value));
}

TEST(VlSavedChoiceMap, RejectsACountBeyondTheBytes)
{
    vl_CSavedChoiceMap map;
    // An entry needs at least two length bytes, so the count is refused before any entry is
    // stored.
    QEL_EXPECT_THROW_MSG(
        ReadMap(map, qel_HexBytes("7FFFFFFF 01'k'")), qel_XFormatError,
        "vl_CSavedChoiceMap: entry count: 2147483647 items of 2 bytes claimed at byte 4, but only 2 bytes remain");
    QEL_EXPECT_THROW_MSG(ReadMap(map, qel_HexBytes("FFFFFFFF")), qel_XFormatError,
                         "vl_CSavedChoiceMap: entry count: negative count -1 at byte 4");
    EXPECT_EQ(map.CountKept(), 0);
}
