/*
 * Tests a table of 32-bit counts through its stream form, its totals and bounds, its resizing and
 * its refusal of bad input. Several tests start from TwoByThree, whose cells 1 to 6 all differ, so
 * a swapped row and column or a misplaced cell shows up as a wrong number. The stream tests spell
 * out the expected bytes as hex text with quoted four-character tags. After a refused resize or
 * object read they look at the table again, since a failed call must leave its size as it was.
 */
#include "qel_C2DLongVector.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// 1 2 3 / 4 5 6
qel_C2DLongVector TwoByThree()
{
    qel_C2DLongVector table(2, 3);
    int32_t next = 1;
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 3; ++column)
            table.Cell(row, column) = next++;
    return table;
}

TEST(Qel2DLongVector, StreamsRowsAndColumnsThenTheCellsRowByRow)
{
    const qel_C2DLongVector table = TwoByThree();
    // Two counts and six cells of 4 bytes each make 8 + 24 = 32, the 00 20 after the tag below.
    EXPECT_EQ(table.GetLayerSize(), 32);
    EXPECT_EQ(qel_WrittenBytes(table), qel_HexBytes("00 00 00 01  '2DLV' 00 20"
                                                    "00 00 00 02  00 00 00 03"
                                                    "00 00 00 01  00 00 00 02  00 00 00 03"
                                                    "00 00 00 04  00 00 00 05  00 00 00 06"));
    for (const bool swap : {true, false}) {
        const qel_Bytes bytes = qel_WrittenBytes(table, swap);
        for (const EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(std::string(qel_ReadVariantName(variant)) + (swap ? ", big-endian" : ", machine order"));
            // The target starts larger and with a nonzero cell, so the read has to replace its
            // size and contents, not fill a corner of it.
            qel_C2DLongVector read(5, 5);
            read.Cell(4, 4) = 99;
            EXPECT_EQ(qel_ReadObject(read, bytes, variant, swap), static_cast<int32_t>(bytes.size()));
            // A wrong size must end the test here, because the loops below would ask for cells
            // that do not exist.
            ASSERT_EQ(read.GetRowCount(), 2);
            ASSERT_EQ(read.GetColumnCount(), 3);
            for (int32_t row = 0; row < 2; ++row)
                for (int32_t column = 0; column < 3; ++column)
                    EXPECT_EQ(read.GetCell(row, column), table.GetCell(row, column));
        }
    }
    // An empty table.
    EXPECT_EQ(qel_WrittenBytes(qel_C2DLongVector()), qel_HexBytes("00 00 00 01 '2DLV' 00 08  00 00 00 00  00 00 00 00"));
}

TEST(Qel2DLongVector, SizesATableOfManyEmptyRows)
{
    // Found by fuzzing: 637534208 rows of no columns overflowed the layer size.
    const qel_Bytes bytes = qel_HexBytes("00 00 00 01 '2DLV' 00 08  26 00 00 00 00 00 00 00");
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        qel_C2DLongVector table;
        qel_ReadObject(table, bytes, variant);
        // 0x26000000 rows times 0 columns is 0 cells, so the eight bytes of counts are a complete
        // layer and writing the table again must give the same bytes.
        EXPECT_EQ(table.GetRowCount(), 0x26000000);
        EXPECT_EQ(table.GetColumnCount(), 0);
        EXPECT_EQ(table.GetTotal(), 0);
        EXPECT_EQ(qel_WrittenBytes(table), bytes);
    }
}

TEST(Qel2DLongVector, TotalsAndCellBounds)
{
    const qel_C2DLongVector table = TwoByThree();
    EXPECT_EQ(table.GetTotal(), 21);
    EXPECT_EQ(table.GetRowTotal(1), 15);
    EXPECT_EQ(table.GetColumnTotal(1), 2 + 5);
    // Each boundary on both sides.
    EXPECT_TRUE(table.IsValidCell(0, 0));
    EXPECT_TRUE(table.IsValidCell(1, 2));
    EXPECT_FALSE(table.IsValidCell(-1, 0));
    EXPECT_FALSE(table.IsValidCell(2, 0));
    EXPECT_FALSE(table.IsValidCell(0, -1));
    EXPECT_FALSE(table.IsValidCell(0, 3));
    // Column 3 of row 0 would be cell 0 of row 1 in the storage.
    QEL_EXPECT_THROW_MSG(table.GetCell(0, 3), std::out_of_range, "qel_C2DLongVector: cell (0, 3) outside 2 x 3");
    // A total over a row or column that does not exist throws; returning 0 would look like an
    // empty one.
    QEL_EXPECT_THROW_MSG(table.GetRowTotal(2), std::out_of_range, "qel_C2DLongVector: row 2 outside 2");
    QEL_EXPECT_THROW_MSG(table.GetColumnTotal(-1), std::out_of_range, "qel_C2DLongVector: column -1 outside 3");

    // Totals of large counts do not overflow.
    qel_C2DLongVector big(1, 2);
    big.Cell(0, 0) = INT32_MAX;
    big.Cell(0, 1) = INT32_MAX;
    // The sum is 4294967294, which only a 64-bit total can hold.
    EXPECT_EQ(big.GetTotal(), 2 * int64_t{INT32_MAX});
    EXPECT_EQ(big.GetColumnTotal(0), INT32_MAX);
}

TEST(Qel2DLongVector, ResizeKeepsTheOverlapAndZeroesNewCells)
{
    qel_C2DLongVector table = TwoByThree();
    // With cells stored row by row, dropping a column moves the start of row 1 from index 3 to
    // index 2. Cutting the storage without moving cells would leave 3, 4 in row 1 where 4, 5
    // belong.
    table.Resize(3, 2);
    ASSERT_EQ(table.GetRowCount(), 3);
    ASSERT_EQ(table.GetColumnCount(), 2);
    const int32_t expected[3][2] = {{1, 2}, {4, 5}, {0, 0}};
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 2; ++column)
            EXPECT_EQ(table.GetCell(row, column), expected[row][column]) << row << ", " << column;

    // The flag chooses the dimension: false sets the columns and true the rows, while the other
    // count stays.
    table.ResizeDimension(false, 3);
    EXPECT_EQ(table.GetColumnCount(), 3);
    // This cell held 6 before the table was narrowed; widening it again brings a zero, not the old
    // value.
    EXPECT_EQ(table.GetCell(1, 2), 0);
    table.ResizeDimension(true, 1);
    EXPECT_EQ(table.GetRowCount(), 1);
    // Row 0 is now 1, 2, 0: its old 3 was lost with the third column.
    EXPECT_EQ(table.GetRowTotal(0), 3);

    // INT32_MAX x 2 is 4294967294 cells, so the product must be checked in more than 32 bits, or
    // it would wrap to -2.
    for (const auto& [rows, columns] : {std::pair{-1, 2}, std::pair{2, -1}, std::pair{INT32_MAX, 2}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
        try {
            table.Resize(rows, columns);
            FAIL() << "resized";
        } catch (const qel_XMemoryError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "qel_C2DLongVector: cannot hold " + std::to_string(rows) + " x " + std::to_string(columns) + " cells");
        }
        // The refusal comes before any change, so the 1 x 3 table from above is still there for
        // the next pair.
        EXPECT_EQ(table.GetRowCount(), 1);
        EXPECT_EQ(table.GetColumnCount(), 3);
    }
}

TEST(Qel2DLongVector, RejectsCountsBeforeAllocating)
{
    struct SRow {
        const char* name;
        const char* counts;
        const char* message;
    };
    // The layer holds the two counts and two cells.
    const SRow rows[] = {
        {"negative rows", "FF FF FF FF 00 00 00 01", "qel_C2DLongVector: rows: negative count -1 at byte 18"},
        {"negative columns", "00 00 00 01 80 00 00 00",
         "qel_C2DLongVector: columns: negative count -2147483648 at byte 18"},
        {"three cells in eight bytes", "00 00 00 01 00 00 00 03",
         "qel_C2DLongVector: cells: 3 items of 4 bytes claimed at byte 18, but only 8 bytes remain"},
        {"a huge table", "7F FF FF FF 7F FF FF FF",
         "qel_C2DLongVector: cells: 4611686014132420609 items of 4 bytes claimed at byte 18, but only 8 bytes remain"},
    };
    // The header takes 10 bytes and the counts 8, so the cells begin at byte 18. A negative count
    // is reported there too, after both counts have been read. In the last row the product of the
    // counts fits in 64 bits, but four times it passes INT64_MAX, so the check against the
    // remaining bytes must not depend on that signed product.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_Bytes bytes = qel_HexBytes(std::string("00 00 00 01 '2DLV' 00 10") + row.counts +
                                             "00 00 00 07 00 00 00 08");
        qel_C2DLongVector table;
        QEL_EXPECT_THROW_MSG(qel_ReadObject(table, bytes), qel_XFormatError, row.message);
        // The target was empty before the read, and a refused count must not have resized it.
        EXPECT_EQ(table.GetRowCount(), 0);
    }
}

TEST(Qel2DLongVector, SourceOfUnknownLengthThatRunsOutLeavesTheTable)
{
    // A layer claiming 16384 x 16384 cells from a source that cannot tell its length, and
    // that ends after two of them: the layer is read ahead, so the cells are checked
    // against the bytes that came, and the table is kept.
    const qel_Bytes bytes = qel_HexBytes("00 00 00 01 '2DLV' FF FF 40 00 00 08  00 00 40 00 00 00 40 00"
                                         "00 00 00 07 00 00 00 08");
    // The size FF FF is followed by a 4-byte one: 16384 x 16384 x 4 + 8 = 0x40000008. That makes
    // the header 14 bytes, so the cells start at byte 22 here instead of 18.
    for (const EReadVariant variant : {EReadVariant::kUnknownLength, EReadVariant::kByteAtATime}) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        qel_C2DLongVector table = TwoByThree();
        QEL_EXPECT_THROW_MSG(qel_ReadObject(table, bytes, variant), qel_XFormatError,
                             "qel_C2DLongVector: cells: 268435456 items of 4 bytes claimed at byte 22, "
                             "but only 8 bytes remain");
        ASSERT_EQ(table.GetRowCount(), 2);
        ASSERT_EQ(table.GetColumnCount(), 3);
        EXPECT_EQ(table.GetTotal(), 21);
    }
    // Read directly from such a source, a table past the largest is refused.
    qel_CTestReadSink sink(qel_HexBytes("00 01 00 00 00 01 00 00"));
    qel_CReadStream stream(sink, true);
    qel_C2DLongVector table;
    // ReadLayer starts at the counts, so these bytes have no header and no layer size to check
    // them against. 65536 x 65536 is 4294967296 cells, and the table's own limit has to stop it.
    QEL_EXPECT_THROW_MSG(table.ReadLayer(stream), qel_XFormatError,
                         "qel_C2DLongVector: 65536 x 65536 cells exceed the largest table");
}

} // namespace
