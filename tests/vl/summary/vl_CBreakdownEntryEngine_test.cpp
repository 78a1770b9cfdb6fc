// The typed-in table of counts: sizes and default names, cell texts with expected counts,
// totals, chi-square statistics and degrees of freedom, and its 'BrEn' layer.
#include "vl_CBreakdownEntryEngine.h"

#include "qel_ExpectThrow.h"
#include "vl_CDataElement.h"
#include "vl_SummaryTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Counts = std::vector<std::vector<int32_t>>;

// A table of the counts, row by row.
std::unique_ptr<vl_CBreakdownEntryEngine> Table(const Counts& counts)
{
    // Axis 1 is the rows and axis 0 the columns. Both sizes are set before any count is stored.
    // The width comes from the first row, so the rows passed in need equal lengths, and an empty
    // list must not reach counts[0].
    auto table = std::make_unique<vl_CBreakdownEntryEngine>();
    table->SetSize(1, static_cast<int32_t>(counts.size()));
    table->SetSize(0, counts.empty() ? 0 : static_cast<int32_t>(counts[0].size()));
    for (size_t i = 0; i < counts.size(); ++i)
        for (size_t j = 0; j < counts[i].size(); ++j)
            table->SetCount(static_cast<int32_t>(i), static_cast<int32_t>(j), counts[i][j]);
    return table;
}

// Reads the cell under formula 0 as text, whether the engine delivered a number or a string, so
// plain counts and counts with expected values can be compared alike.
std::string CellText(const vl_CBreakdownEntryEngine& table, int32_t row, int32_t column)
{
    vl_CDataElement value;
    table.GetCellText(value, 0, row, column);
    qel_CString text;
    value.GetText(text);
    return text;
}

using VlBreakdownEntryEngine = vl_CSummaryTest;

} // namespace

TEST_F(VlBreakdownEntryEngine, SizesKeepCountsAndNameNewCategories)
{
    vl_CBreakdownEntryEngine table;
    EXPECT_EQ(table.GetSize(0), 0);
    EXPECT_EQ(table.GetSize(1), 0);
    EXPECT_EQ(table.GetSize(2), 0);
    // Three columns and two rows make (1, 2) the last cell. Adding a fourth column afterwards must
    // keep that 7 at its row and column, not merely at its place in a sequence of cells.
    table.SetSize(0, 3);
    table.SetSize(1, 2);
    table.SetCount(1, 2, 7);
    table.SetCategoryName(0, 1, "Blue");
    table.SetSize(0, 4);
    EXPECT_EQ(table.GetCount(1, 2), 7);
    EXPECT_EQ(table.GetCount(1, 3), 0);
    // Reading outside the table gives -1, which differs from the 0 of a cell that was never
    // filled.
    EXPECT_EQ(table.GetCount(2, 0), -1);
    EXPECT_EQ(table.GetCount(-1, 0), -1);

    // Table: names along each axis; a renamed one stays, new ones get defaults.
    struct SRow {
        int32_t axis, index;
        const char* name;
    };
    const SRow rows[] = {{0, 0, "ColumnCategory1"}, {0, 1, "Blue"}, {0, 3, "ColumnCategory4"},
                         {1, 0, "RowCategory1"},    {1, 1, "RowCategory2"}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CString name;
        table.GetCategoryName(row.axis, row.index, name);
        EXPECT_EQ(name, row.name);
    }
    // With two rows, index 2 is out of range and the caller's string stays untouched; the preset
    // text makes that visible.
    qel_CString kept = "kept";
    table.GetCategoryName(1, 2, kept);
    EXPECT_EQ(kept, "kept");
    // The lookup is case-sensitive and confined to one axis.
    EXPECT_TRUE(table.HasCategoryName(0, "Blue"));
    EXPECT_FALSE(table.HasCategoryName(0, "blue"));
    EXPECT_FALSE(table.HasCategoryName(1, "Blue"));
}

TEST_F(VlBreakdownEntryEngine, CellTextsShowExpectedCountsFromTwoByTwo)
{
    // Row totals 30 and 70, column totals 40 and 60, grand total 100.
    const auto table = Table({{10, 20}, {30, 40}});
    // An expected count is row total times column total over the grand total, shown with one
    // decimal: 30 * 40 / 100 = 12.0 here and 70 * 60 / 100 = 42.0 below.
    EXPECT_EQ(CellText(*table, 0, 0), "10 (12.0)");
    EXPECT_EQ(CellText(*table, 1, 1), "40 (42.0)");

    // Fewer than two rows: plain counts.
    const auto row = Table({{5, 10, 15, 30}});
    vl_CDataElement value;
    row->GetCellText(value, 0, 0, 3);
    ASSERT_TRUE(value.IsNumeric());
    EXPECT_EQ(value.GetReal(), 30);

    // Outside the table the value is emptied; another formula or a -1 leaves it.
    value.SetReal(4);
    // The arguments after the value are formula, row and column. The 4 has to survive both ignored
    // calls before row 1, just past the only row, empties the value.
    row->GetCellText(value, 1, 0, 0);
    EXPECT_EQ(value.GetReal(), 4);
    row->GetCellText(value, 0, -1, 0);
    EXPECT_EQ(value.GetReal(), 4);
    row->GetCellText(value, 0, 1, 0);
    EXPECT_TRUE(value.IsEmpty());

    // An all-zero table has no expected counts.
    EXPECT_EQ(CellText(*Table({{0, 0}, {0, 0}}), 0, 0), "0");
}

TEST_F(VlBreakdownEntryEngine, TotalsAndGrandTotal)
{
    const auto table = Table({{3, 7, 9}, {1, 2, 4}});
    vl_CDataElement value;
    // Axis 1 with index 0 sums the first row, 3 + 7 + 9 = 19. Axis 0 with index 2 sums the last
    // column, 9 + 4 = 13, and index 3 lies past the three columns, so the value is emptied.
    table->GetTotal(1, value, 0);
    EXPECT_EQ(value.GetReal(), 19);
    table->GetTotal(0, value, 2);
    EXPECT_EQ(value.GetReal(), 13);
    table->GetTotal(0, value, 3);
    EXPECT_TRUE(value.IsEmpty());
    // Only formula 0 has a grand total here; formula 1 answers NaN, not 0.
    EXPECT_EQ(table->GetGrandTotal(0), 26);
    EXPECT_TRUE(std::isnan(table->GetGrandTotal(1)));
    qel_CString text;
    table->GetGrandTotalText(text);
    EXPECT_EQ(text, "26");
    std::vector<double> p;
    table->GetColumnProportions(p);
    EXPECT_EQ(p, (std::vector<double>{4.0 / 26, 9.0 / 26, 13.0 / 26}));
}

TEST_F(VlBreakdownEntryEngine, ChiSquareAndDegreesOfFreedomAgreeWithR)
{
    // Reference values from R, tolerance 1e-12:
    //   chisq.test(matrix(c(10,30,20,40),2), correct=FALSE)$statistic  0.79365079365079361
    //   chisq.test(c(5,10,15,30))$statistic                             23.333333333333332
    //   chisq.test(c(8,12,20))$statistic                                5.5999999999999996
    //   chisq.test(matrix(c(3,1,7,2,9,4),2), correct=FALSE)$statistic   0.20634920634920634
    struct SRow {
        const char* name;
        Counts counts;
        double chiSquare;
        int32_t degrees;
    };
    // Two or more rows and columns give (rows - 1) * (columns - 1) degrees. A single row or column
    // is tested against equal shares with cells - 1 degrees: for 5, 10, 15, 30 each expected count
    // is 15, and (100 + 25 + 0 + 225) / 15 = 23.33. One cell or none leaves NaN and 0 degrees.
    const SRow rows[] = {
        {"2 x 2", {{10, 20}, {30, 40}}, 0.79365079365079361, 1},
        {"1 x 4", {{5, 10, 15, 30}}, 23.333333333333332, 3},
        {"3 x 1", {{8}, {12}, {20}}, 5.5999999999999996, 2},
        {"2 x 3", {{3, 7, 9}, {1, 2, 4}}, 0.20634920634920634, 2},
        {"1 x 1", {{4}}, NAN, 0},
        {"empty", {}, NAN, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto table = Table(row.counts);
        const double x = table->ComputeChiSquare(nullptr);
        // NaN is near nothing, so these rows need their own check.
        if (std::isnan(row.chiSquare))
            EXPECT_TRUE(std::isnan(x));
        else
            EXPECT_NEAR(x, row.chiSquare, 1e-12);
        EXPECT_EQ(table->GetDegreesOfFreedom(), row.degrees);
    }

    // Goodness of fit against given proportions:
    //   chisq.test(c(5,10,15,30), p=c(0.1,0.2,0.3,0.4))$statistic  2.5
    const std::vector<double> q{0.1, 0.2, 0.3, 0.4};
    // The total of 60 gives expected counts 6, 12, 18 and 24, hence 1/6 + 4/12 + 9/18 + 36/24 =
    // 2.5. The same counts as a column must give the same statistic.
    EXPECT_NEAR(Table({{5, 10, 15, 30}})->ComputeChiSquare(&q), 2.5, 1e-12);
    EXPECT_NEAR(Table({{5}, {10}, {15}, {30}})->ComputeColumnGoodnessOfFit(0, &q), 2.5, 1e-12);
    // On an empty table the row function returns 0, unlike ComputeChiSquare, which returns NaN.
    EXPECT_EQ(Table({})->ComputeRowGoodnessOfFit(0, nullptr), 0);
}

TEST_F(VlBreakdownEntryEngine, CountsSmallExpectedCounts)
{
    // Expected counts from R (chisq.test(...)$expected): 2.92 6.58 9.5 / 1.08 2.42 3.5.
    const auto table = Table({{3, 7, 9}, {1, 2, 4}});
    // The -1 start values show that both outputs are written.
    int32_t small = -1;
    int32_t cells = -1;
    // Below 5 are 2.92, 1.08, 2.42 and 3.5, so four of the six cells count. The smallest is 7 * 4
    // / 26 = 1.08, so a limit of 1 finds none.
    table->CountSmallExpected(5, small, cells);
    EXPECT_EQ(cells, 6);
    EXPECT_EQ(small, 4);
    table->CountSmallExpected(1, small, cells);
    EXPECT_EQ(small, 0);
}

TEST_F(VlBreakdownEntryEngine, LayerHasGoldenBytesAndRoundTrips)
{
    auto table = Table({{1, 2}});
    table->SetAxisName(0, "Eye");
    // The four hex digits after each id give the byte length of the body that follows. The outer
    // 007A is 122: the nested layers take 19, 46, 27 and 26 bytes with their 10-byte headers, and
    // the vector count takes 4. Changing a name or a count's width therefore changes the outer
    // length too.
    const qel_Bytes expected = qel_HexBytes(
        "0000 0001 'BrEn' 007A"
        "0000 0001 'StVc' 0009  00000002 03 'Eye' 00" // axis names: columns "Eye", rows ""
        "00000002"                                    // two category-name vectors
        "0000 0001 'StVc' 0024  00000002 0F 'ColumnCategory1' 0F 'ColumnCategory2'"
        "0000 0001 'StVc' 0011  00000001 0C 'RowCategory1'"
        "0000 0001 '2DLV' 0010  00000001 00000002 00000001 00000002"); // 1 x 2: 1, 2
    EXPECT_EQ(qel_WrittenBytes(*table), expected);

    // Each variant reads into a new table, so nothing carries over from the previous pass, and
    // writing it again must reproduce the same bytes.
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CBreakdownEntryEngine read;
        qel_ReadObject(read, expected, variant);
        EXPECT_EQ(read.GetSize(0), 2);
        EXPECT_EQ(read.GetCount(0, 1), 2);
        qel_CString name;
        read.GetAxisName(0, name);
        EXPECT_EQ(name, "Eye");
        read.GetCategoryName(1, 0, name);
        EXPECT_EQ(name, "RowCategory1");
        EXPECT_EQ(qel_WrittenBytes(read), expected);
    }
    vl_ExpectEveryCutRefused<vl_CBreakdownEntryEngine>(expected,
                                                       [] { return std::make_unique<vl_CBreakdownEntryEngine>(); });

    vl_CBreakdownEntryEngine read;
    // The body is 18 bytes: an empty name list of 14 and the count 00100000, or 1048576. Nothing
    // follows the count, so it must be refused against the bytes left before any name vector is
    // read.
    QEL_EXPECT_THROW_MSG(qel_ReadObject(read, qel_HexBytes("0000 0001 'BrEn' 0012"
                                                           "0000 0001 'StVc' 0004 00000000"
                                                           "00100000")),
                         qel_XFormatError,
                         "vl_CBreakdownEntryEngine: category-name vector count 1048576 is negative or exceeds the "
                         "bytes left");
}
