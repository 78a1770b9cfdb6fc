// The stored bytes of the table, its geometries and selections.
#include "qel_CTable.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "qel_TableTestSupport.h"
#include "qel_UTextClasses.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class QelTableStreams : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        qel_RegisterTableClasses();
    }
};

// 60.0 and 80.0 and 20.0 as big-endian doubles.
const char* const k60 = "40 4E 00 00 00 00 00 00";
const char* const k80 = "40 54 00 00 00 00 00 00";
const char* const k20 = "40 34 00 00 00 00 00 00";

std::string Str(const std::string& a) { return a; }

TEST_F(QelTableStreams, GeometryWritesRunsOfEqualWidths)
{
    auto table = MakeStandardTable(4, 2);
    table->GetGeometry()->SetRawColumnWidth(3, 80, false);
    // Header: 5 layers ('TbHl', 'TbGm', 'TGht', 'TGhs' have layers; the root none).
    const qel_Bytes expected = qel_HexBytes(
        "00 00 00 04  'TbHl' 00 00  'TbGm' 00 34  'TGht' 00 00  'TGhs' 00 00"
        "'dbl ' 'runl'"
        "00 00 00 03 " + Str(k60) + // three columns of 60
        "00 00 00 01 " + Str(k80) + // one of 80
        "00 00 00 00"
        "00 00 00 02 " + Str(k20) + "00 00 00 00");
    EXPECT_EQ(qel_WrittenBytes(*table->GetGeometry()), expected);
}

TEST_F(QelTableStreams, HiddenRowsWriteTheirStoredHeights)
{
    auto table = MakeStandardTable(1, 3);
    HideShow(*table).SetRowHidden(1, true);
    const qel_Bytes bytes = qel_WrittenBytes(*table->GetGeometry());
    const qel_Bytes rows = qel_HexBytes("00 00 00 03 " + Str(k20) + "00 00 00 00");
    EXPECT_TRUE(std::search(bytes.begin(), bytes.end(), rows.begin(), rows.end()) != bytes.end());
    EXPECT_EQ(table->GetGeometry()->GetRowHeight(1), 0); // still hidden afterwards
}

TEST_F(QelTableStreams, TableLayerGoldenBytesAndRoundTrip)
{
    auto table = MakeStandardTable(2, 1);
    table->SetSaveSelection(true);
    RangeSelection(*table).Select({0, 0, 1, 0});
    const std::string geometry = "00 00 00 04  'TbHl' 00 00  'TbGm' 00 28  'TGht' 00 00  'TGhs' 00 00"
                                 "'dbl ' 'runl' 00 00 00 02 " + Str(k60) + "00 00 00 00"
                                 "00 00 00 01 " + Str(k20) + "00 00 00 00";
    const std::string selection = "00 00 00 03  'TbHl' 00 00  'TbSl' 00 00  'TbRS' 00 10"
                                  "00 00 00 00  00 00 00 00  00 00 00 01  00 00 00 00";
    const qel_Bytes expected = qel_HexBytes("00 00 00 01  'Tabl' 00 73"
                                            "00 00 00 02  00 00 00 01" +
                                            geometry + "01" + selection);
    ASSERT_EQ(qel_WrittenBytes(*table), expected);

    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        auto read = MakeStandardTable(5, 4);
        CTableRecorder recorder;
        recorder.WatchTable(read.get());
        qel_ReadObject(*read, expected, variant);
        EXPECT_EQ(read->GetColumnCount(), 2);
        EXPECT_EQ(read->GetRowCount(), 1);
        EXPECT_TRUE(read->GetSaveSelection());
        EXPECT_EQ(RangeSelection(*read).GetRange(), qel_STableRange(0, 0, 1, 0));
        EXPECT_EQ(qel_WrittenBytes(*read), expected);
        // The surplus columns and rows went from the end, with their notifications.
        ASSERT_GE(recorder.events.size(), 2u);
        EXPECT_EQ(recorder.events[0].code, kTableColumnsRemoved);
        EXPECT_EQ(recorder.events[0].first, 2);
        EXPECT_EQ(recorder.events[1].code, kTableRowsRemoved);
    }
}

TEST_F(QelTableStreams, UnsavedSelectionWritesMarkerZero)
{
    auto table = MakeStandardTable(1, 1);
    RangeSelection(*table).Select({0, 0, 0, 0});
    const qel_Bytes bytes = qel_WrittenBytes(*table);
    EXPECT_EQ(bytes.back(), 0);
    auto read = MakeStandardTable(1, 1);
    RangeSelection(*read).Select({0, 0, 0, 0});
    read->SetSaveSelection(true);
    qel_ReadObject(*read, bytes);
    EXPECT_FALSE(read->GetSaveSelection());
    EXPECT_EQ(RangeSelection(*read).GetRange(), qel_STableRange(0, 0, 0, 0));
}

TEST_F(QelTableStreams, RunsPastTheCountStopTheRead)
{
    // Column runs of 5 into a table of 3: nothing changes, and the rows are not read.
    auto table = MakeStandardTable(3, 2);
    const qel_Bytes bytes = qel_HexBytes("00 00 00 04  'TbHl' 00 00  'TbGm' 00 28  'TGht' 00 00  'TGhs' 00 00"
                                         "'dbl ' 'runl' 00 00 00 05 " + Str(k80) + "00 00 00 00"
                                         "00 00 00 02 " + Str(k80) + "00 00 00 00");
    qel_ReadObject(*table->GetGeometry(), bytes);
    EXPECT_EQ(table->GetGeometry()->GetRawColumnWidth(0), 60);
    EXPECT_EQ(table->GetGeometry()->GetRawRowHeight(0), 20);
    // Unknown tags: nothing is read.
    const qel_Bytes tags = qel_HexBytes("00 00 00 04  'TbHl' 00 00  'TbGm' 00 14  'TGht' 00 00  'TGhs' 00 00"
                                        "'dbl_' 'runl' 00 00 00 03 " + Str(k80));
    qel_ReadObject(*table->GetGeometry(), tags);
    EXPECT_EQ(table->GetGeometry()->GetRawColumnWidth(0), 60);
}

TEST_F(QelTableStreams, RefusesCountsOutsideTheLimits)
{
    // Rows: the column and row counts stored, the message.
    struct Row {
        const char* counts;
        const char* message;
    };
    const Row rows[] = {
        {"FF FF FF FF  00 00 00 01", "qel_CTable: a column count of -1 is outside 0..16777216"},
        {"00 00 00 01  7F FF FF FF", "qel_CTable: a row count of 2147483647 is outside 0..16777216"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.counts);
        auto table = MakeStandardTable(2, 2);
        const qel_Bytes bytes = qel_HexBytes(std::string("00 00 00 01 'Tabl' 00 09 ") + row.counts + " 00");
        try {
            qel_ReadObject(*table, bytes);
            ADD_FAILURE() << "no exception";
        } catch (const qel_XFormatError& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        EXPECT_EQ(table->GetColumnCount(), 2);
        EXPECT_EQ(table->GetRowCount(), 2);
    }
}

// A table layer of the given counts and nothing else: the layer header is 10 bytes, so the
// counts start at byte 10; the geometry that would follow is cut short, which a reader
// takes as a layer written without it.
qel_Bytes CountsOnlyTable(const std::string& counts)
{
    return qel_HexBytes("00 00 00 01 'Tabl' 00 08 " + counts);
}

TEST_F(QelTableStreams, RefusesMoreColumnsAndRowsThanAReadMayBringWithoutBytes)
{
    // Rows: the column and row counts stored, the message.
    struct Row {
        const char* counts;
        const char* message;
    };
    const Row rows[] = {
        // 3 columns and 0x00FF0044 rows: within each count's limit, a table of 16.7 million
        // rows from a few bytes (the shape of fuzz/corpus/table/slow_input.bin).
        {"00 00 00 03  00 FF 00 44",
         "qel_CTable: 3 columns and 16711748 rows claimed at byte 10 bring the read to 16711751 columns and rows "
         "without stored bytes, more than the 1048576 allowed"},
        // 2^19 columns and 2^19 + 1 rows: one past the limit.
        {"00 08 00 00  00 08 00 01",
         "qel_CTable: 524288 columns and 524289 rows claimed at byte 10 bring the read to 1048577 columns and rows "
         "without stored bytes, more than the 1048576 allowed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.counts);
        auto table = MakeStandardTable(2, 2);
        QEL_EXPECT_THROW_MSG(qel_ReadObject(*table, CountsOnlyTable(row.counts)), qel_XFormatError, row.message);
        EXPECT_EQ(table->GetColumnCount(), 2);
        EXPECT_EQ(table->GetRowCount(), 2);
    }

    // Exactly the limit is read.
    auto table = MakeStandardTable(2, 2);
    qel_ReadObject(*table, CountsOnlyTable("00 08 00 00  00 08 00 00"));
    EXPECT_EQ(table->GetColumnCount(), 524288);
    EXPECT_EQ(table->GetRowCount(), 524288);
}

TEST_F(QelTableStreams, TablesOfOneReadShareTheLimit)
{
    // Within one read scope the second table's columns and rows add to the first's.
    qel_MStreamable::CReadScope scope;
    auto first = MakeStandardTable(2, 2);
    qel_ReadObject(*first, CountsOnlyTable("00 08 00 00  00 00 00 00"));
    EXPECT_EQ(first->GetColumnCount(), 524288);
    auto second = MakeStandardTable(2, 2);
    QEL_EXPECT_THROW_MSG(qel_ReadObject(*second, CountsOnlyTable("00 08 00 00  00 00 00 02")), qel_XFormatError,
                         "qel_CTable: 524288 columns and 2 rows claimed at byte 10 bring the read to 1048578 "
                         "columns and rows without stored bytes, more than the 1048576 allowed");
    EXPECT_EQ(second->GetColumnCount(), 2);
}

} // namespace

namespace {

// Every class of the table layers under its parent, as the stored chains require.
TEST(QelTableClasses, RegisterEachNodeUnderItsParent)
{
    qel_RegisterTextClasses();
    // Rows: the node, its class id, its parent's class id (0 for the root).
    struct Row {
        const qel_MStreamable::CClassNode* node;
        const char* id;
        const char* parent;
    };
    const Row rows[] = {
        {&qel_CTable::ClassNode(), "Tabl", ""},
        {&qel_CTableHelper::ClassNode(), "TbHl", ""},
        {&qel_CTableGeometry::ClassNode(), "TbGm", "TbHl"},
        {&qel_CTableHeteroGeometry::ClassNode(), "TGht", "TbGm"},
        {&qel_CTableHomoGeometry::ClassNode(), "TGhm", "TbGm"},
        {&qel_CTableHideShowGeometry::ClassNode(), "TGhs", "TGht"},
        {&qel_CTableSelection::ClassNode(), "TbSl", "TbHl"},
        {&qel_CTableRangeSelection::ClassNode(), "TbRS", "TbSl"},
        {&qel_CTableSingleSelection::ClassNode(), "TbSS", "TbSl"},
        {&qel_CTableStorage::ClassNode(), "TbSt", "TbHl"},
    };
    const auto& registered = qel_UClassRegistry::GetRegisteredClassNodes();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(qel_FourCharText(row.node->GetClassID()), row.id);
        const qel_FourCC parent = row.node->GetParent()->GetClassID();
        EXPECT_EQ(parent == 0 ? std::string() : qel_FourCharText(parent), row.parent);
        EXPECT_NE(std::find(registered.begin(), registered.end(), row.node), registered.end());
    }
}

} // namespace
