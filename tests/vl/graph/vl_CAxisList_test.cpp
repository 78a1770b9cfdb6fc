/*
 * Checks how an axis list is stored and read back, and who owns the axes in it. Written lists are
 * compared byte for byte with hand-built hex, and that same layout, intact, cut short or damaged,
 * is fed back through the reader. Indices 0 and 1 form the main part, where position implies the
 * index, while extra axes from 2 on carry their index with them. Ownership set in memory follows
 * an entry through swaps and extraction, but a borrowed flag does not survive reading.
 */
#include "vl_CAxisList.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCellAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CNullAxis.h"
#include "vl_UGraphClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A null axis in archiver form: its class id, then a header of two layers (AXIS, axnl).
std::string NullAxisBytes(const char* index)
{
    // 40 bytes in all: 20 of class id and layer headers, then the 20 (hex 14) that the AXIS layer
    // declares; the axnl layer is empty. The list lengths in the tests below build on this size.
    return std::string("'axnl' 0000 0002 'AXIS' 0014 'axnl' 0000"
                       "00 00 0000000000000000") + index + "00 00 00000000";
}

class VlAxisList : public ::testing::Test {
protected:
    void SetUp() override { vl_RegisterGraphClasses(); }
};

TEST_F(VlAxisList, WritesMainAndExtraAxes)
{
    // Axes at 0, 1 and 2; only at 0; at 0 and 2 (the legend without a vertical axis).
    vl_CAxisList list;
    list.SetAt(0, new vl_CNullAxis(0), true);
    list.SetAt(1, new vl_CNullAxis(1), true);
    vl_CNullAxis legend(2);
    list.SetAt(2, &legend, false);
    EXPECT_TRUE(list.IsBorrowed(2));
    // The borrowed axis is written in full, just with flag 00 instead of 01. Length hex 87 is 135:
    // 4 for the main count, 2 x 41 for flag and axis, 4 for the extra count, and 45 for index,
    // flag and axis.
    EXPECT_EQ(qel_WrittenBytes(list),
              qel_HexBytes("0000 0001 'Axls' 0087"
                           "00000002"                                  // main count
                           "01" + NullAxisBytes("00000000") + "01" + NullAxisBytes("00000001") +
                           "00000001"                                  // extra count
                           "00000002 00" + NullAxisBytes("00000002"))); // index 2, borrowed

    vl_CAxisList single;
    single.SetAt(0, new vl_CNullAxis(0), true);
    // The extra count is written even when it is zero: hex 31 is 49, or 4 + 41 + 4.
    EXPECT_EQ(qel_WrittenBytes(single),
              qel_HexBytes("0000 0001 'Axls' 0031 00000001 01" + NullAxisBytes("00000000") + "00000000"));
    // The legend is declared after the list and so destroyed before it; emptying the entry keeps
    // the list from outliving an axis it still points to.
    list.SetAt(2, nullptr, false);
}

TEST_F(VlAxisList, ReadsEveryAxisAsOwned)
{
    // All three flags are 00, yet the axes must come back owned: reading creates them, so nobody
    // else could delete them.
    const qel_Bytes bytes = qel_HexBytes("0000 0001 'Axls' 0087 00000002"
                                         "00" + NullAxisBytes("00000000") + "00" + NullAxisBytes("00000001") +
                                         "00000001 00000002 00" + NullAxisBytes("00000002"));
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CAxisList list;
        // An entry beyond those in the bytes; if reading kept it, the count would not be 3.
        list.SetAt(5, new vl_CNullAxis(5), true);
        qel_ReadObject(list, bytes, variant);
        ASSERT_EQ(list.GetCount(), 3) << "reading starts from an empty list";
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_NE(list.GetAt(i), nullptr);
            EXPECT_EQ(list.GetAt(i)->GetAxisIndex(), i);
            EXPECT_FALSE(list.IsBorrowed(i));
        }
        EXPECT_TRUE(list.IsComplete());
    }
}

TEST_F(VlAxisList, ShortLayerKeepsTheMainAxes)
{
    // The layer ends after the main axis: the extra count is missing.
    const qel_Bytes bytes = qel_HexBytes("0000 0001 'Axls' 002D 00000001 01" + NullAxisBytes("00000000"));
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CAxisList list;
        qel_ReadObject(list, bytes, variant);
        EXPECT_EQ(list.GetCount(), 1);
        ASSERT_NE(list.GetAt(0), nullptr);
        EXPECT_EQ(list.GetAt(0)->GetAxisKind(), kAxisKindNull);
        EXPECT_TRUE(list.IsComplete());
    }
}

TEST_F(VlAxisList, UnknownAxisReadsAsNullAxis)
{
    std::string unknown = NullAxisBytes("00000000");
    // Replaces the class id together with its quotes, six characters; the layer headers stay as
    // they were.
    unknown.replace(0, 6, "'axzz'");
    vl_CAxisList list;
    qel_ReadObject(list, qel_HexBytes("0000 0001 'Axls' 0031 00000001 01" + unknown + "00000000"));
    ASSERT_NE(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(0)->GetAxisKind(), kAxisKindNull);
    EXPECT_TRUE(list.IsComplete());
}

TEST_F(VlAxisList, RejectsBadCountsAndIndices)
{
    struct SRow {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // A main count of 5 breaks both limits, and the expected message shows that the bytes left are
    // checked first. Three axes really are present in the third row, so only the limit of 2 can
    // reject them.
    const SRow rows[] = {
        {"negative main count", "0000 0001 'Axls' 0008 FFFFFFFF 00000000",
         "vl_CAxisList: main axis count -1 is negative or exceeds the bytes left"},
        {"main count past the end", "0000 0001 'Axls' 0008 00000005 00000000",
         "vl_CAxisList: main axis count 5 is negative or exceeds the bytes left"},
        {"three main axes", "0000 0001 'Axls' 0083 00000003" + std::string("01") + NullAxisBytes("00000000") +
                                "01" + NullAxisBytes("00000001") + "01" + NullAxisBytes("00000002") + "00000000",
         "vl_CAxisList: main axis count 3 is outside 0 ... 2"},
        {"extra count past the end", "0000 0001 'Axls' 0008 00000000 00000009",
         "vl_CAxisList: extra axis count 9 is negative or exceeds the bytes left"},
        {"extra index 1", "0000 0001 'Axls' 0035 00000000 00000001 00000001 01" + NullAxisBytes("00000001"),
         "vl_CAxisList: extra axis index 1 is outside 2 ... 255"},
        {"extra index far out", "0000 0001 'Axls' 0035 00000000 00000001 7FFFFFFF 01" + NullAxisBytes("00000001"),
         "vl_CAxisList: extra axis index 2147483647 is outside 2 ... 255"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAxisList list;
        QEL_EXPECT_THROW_MSG(qel_ReadObject(list, qel_HexBytes(row.bytes)), qel_XFormatError, row.message);
    }
}

TEST_F(VlAxisList, EntriesKeepTheirOwnership)
{
    vl_CAxisList list;
    vl_CNullAxis borrowed(1);
    list.SetAt(0, new vl_CNullAxis(0), true);
    list.SetAt(1, &borrowed, false);
    // The ownership flag has to move with its axis, otherwise the list would treat the stack
    // object as its own.
    list.Swap(0, 1);
    EXPECT_TRUE(list.IsBorrowed(0));
    EXPECT_FALSE(list.IsBorrowed(1));
    EXPECT_EQ(list.IndexOf(&borrowed), 0);

    std::unique_ptr<vl_CAxis> owned = list.ExtractAt(1);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(list.GetAt(1), nullptr);
    vl_CAxis* lent = nullptr;
    EXPECT_EQ(list.ExtractAt(0, &lent), nullptr) << "a borrowed axis stays its owner's";
    EXPECT_EQ(lent, &borrowed);

    std::unique_ptr<vl_CAxis> adopted = std::make_unique<vl_CCellAxis>(3);
    list.Adopt(3, adopted);
    EXPECT_EQ(adopted, nullptr);
    // The count is the highest index in use plus one, not the number of axes: 3 gives 4 although
    // entry 1 was emptied. An index past the end reads as null.
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetAt(7), nullptr);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.IsComplete());
}

} // namespace
