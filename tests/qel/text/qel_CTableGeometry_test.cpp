#include "qel_CTableGeometry.h"

#include "qel_CPoint.h"
#include "qel_TableTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(QelTableGeometry, DisplayedSizesScaleOnlyAboveSixPixels)
{
    // Rows: raw size, scale, fixed, displayed size.
    struct Row {
        double raw, scale;
        bool fixed;
        double displayed;
    };
    const Row rows[] = {
        {60, 1.5, false, 87}, // round(54 * 1.5 + 6)
        {5, 1.5, false, 5},   // 6 or less never scales
        {6, 2.0, false, 6},
        {7, 1.5, false, 8},   // 7.5 rounds away from zero
        {60, 1.5, true, 60},  // fixed
        {0, 1.5, false, 0},   // a hidden row
        {20.4, 1.0, false, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(qel_CTableGeometry::Displayed(row.raw, row.scale, row.fixed), row.displayed);
    }
    EXPECT_EQ(qel_CTableGeometry::Raw(87, 1.5, false), 60);
    EXPECT_EQ(qel_CTableGeometry::Raw(5, 1.5, false), 5);
    EXPECT_EQ(qel_CTableGeometry::Raw(87, 1.5, true), 87);
}

TEST(QelTableGeometry, TextScaleNotifiesUnfixedDimensions)
{
    auto table = MakeStandardTable(3, 2);
    qel_CTableGeometry& geometry = *table->GetGeometry();
    CTableRecorder recorder;
    recorder.WatchTable(&geometry);
    geometry.SetFixedColumnWidths(true);
    geometry.SetTextScale(16.5, 11);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].code, kTableRowHeightsChanged);
    EXPECT_EQ(recorder.events[0].count, 2);
    EXPECT_EQ(geometry.GetColumnWidth(0), 60);
    EXPECT_EQ(geometry.GetRowHeight(0), 27); // round(14 * 1.5 + 6)
    EXPECT_EQ(geometry.GetColumnScale(), 1.5);
    recorder.events.clear();
    geometry.SetTextScale(16.5, 11);
    EXPECT_TRUE(recorder.events.empty());
    // Setting a displayed size stores its raw size.
    geometry.SetFixedColumnWidths(false);
    geometry.SetColumnWidth(1, 87);
    EXPECT_EQ(geometry.GetRawColumnWidth(1), 60);
    geometry.SetRowHeight(1, 87);
    EXPECT_EQ(geometry.GetRawRowHeight(1), 60);
}

TEST(QelTableGeometry, HitTestsAndExtentsAtTheEdges)
{
    auto table = MakeStandardTable(3, 3, 40, 20);
    qel_CTableGeometry& g = *table->GetGeometry();
    EXPECT_EQ(g.ColumnAt(-1), kTableNone);
    EXPECT_EQ(g.ColumnAt(0), 0);
    EXPECT_EQ(g.ColumnAt(39.5), 0);
    EXPECT_EQ(g.ColumnAt(40), 1); // a boundary belongs to the column on its right
    EXPECT_EQ(g.ColumnAt(120), 3);
    EXPECT_EQ(g.ColumnAt(NAN), 3);
    double start = -1, end = -1;
    g.GetColumnExtent(3, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    g.GetColumnExtent(2, start, end);
    EXPECT_EQ(start, 80);
    EXPECT_EQ(end, 120);
    EXPECT_EQ(g.GetCellRect({1, 2}).Equals(qel_CRect(40, 40, 80, 60)), true);
    EXPECT_TRUE(g.GetRangeRect({0, 1, 1, 2}).Equals(qel_CRect(0, 20, 80, 60)));
    EXPECT_EQ(g.RangeAt(qel_CRect(45, 5, 85, 45)), qel_STableRange(1, 0, 2, 2));
    // A column of width 0 is never hit.
    g.SetColumnWidth(1, 0);
    EXPECT_EQ(g.ColumnAt(40), 2);
    qel_CTable empty(std::make_unique<qel_CTableHeteroGeometry>(60, 20), nullptr, nullptr);
    EXPECT_EQ(empty.GetGeometry()->ColumnAt(0), kTableNone);
    EXPECT_EQ(empty.GetGeometry()->GetTotalWidth(), 0);
    // Outside the table the default size answers.
    EXPECT_EQ(empty.GetGeometry()->GetColumnWidth(5), 60);
}

TEST(QelTableGeometry, HiddenRowsHaveNoHeightAndNotifyOnChange)
{
    auto table = MakeStandardTable(1, 4);
    qel_CTableHideShowGeometry& g = HideShow(*table);
    CTableRecorder recorder;
    recorder.WatchTable(&g);
    g.SetRowHidden(1, true);
    g.SetRowHidden(1, true);
    EXPECT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(g.GetRowHeight(1), 0);
    EXPECT_EQ(g.RowAt(20), 2); // the hidden row's position belongs to the next shown row
    EXPECT_EQ(g.GetTotalHeight(), 60);
    g.SetRowHidden(1, false);
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[1].first, 1);
    EXPECT_EQ(recorder.events[1].count, 1);
    EXPECT_EQ(g.GetTotalHeight(), 80);
}

TEST(QelTableGeometry, MovesBlocksOfSizes)
{
    // Rows: from, to, count, the widths afterwards (the widths start 0, 1, ..., 6).
    struct Row {
        int32_t from, to, count;
        std::vector<double> after;
    };
    const std::vector<Row> rows = {
        {2, 5, 1, {0, 1, 3, 4, 5, 2, 6}},
        {5, 2, 1, {0, 1, 5, 2, 3, 4, 6}},
        {2, 3, 2, {0, 1, 2, 3, 4, 5, 6}}, // the target lies inside the block
        {1, 5, 2, {0, 3, 4, 5, 1, 2, 6}},
        {4, 0, 3, {4, 5, 6, 0, 1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " to " + std::to_string(row.to));
        auto table = MakeStandardTable(7, 1);
        for (int32_t c = 0; c < 7; ++c)
            table->GetGeometry()->SetRawColumnWidth(c, c, false);
        table->MoveColumns(row.from, row.to, row.count);
        std::vector<double> widths;
        for (int32_t c = 0; c < 7; ++c)
            widths.push_back(table->GetGeometry()->GetRawColumnWidth(c));
        EXPECT_EQ(widths, row.after);
    }
}

// The plain walk over the displayed sizes that the answers must equal.
struct SWalk {
    std::vector<double> sizes;
    int32_t At(double position) const
    {
        if (position < 0 || sizes.empty())
            return kTableNone;
        double sum = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            sum += sizes[i];
            if (sum > position)
                return static_cast<int32_t>(i);
        }
        return static_cast<int32_t>(sizes.size());
    }
    void Extent(int32_t index, double& start, double& end) const
    {
        start = end = 0;
        if (index < 0 || index >= static_cast<int32_t>(sizes.size()))
            return;
        for (int32_t i = 0; i < index; ++i)
            start += sizes[static_cast<size_t>(i)];
        end = start + sizes[static_cast<size_t>(index)];
    }
};

TEST(QelTableGeometry, AnswersEqualAPlainWalkOnRandomTables)
{
    std::mt19937 random(20261219);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int32_t columns = static_cast<int32_t>(random() % 12);
        const int32_t rows = static_cast<int32_t>(random() % 40);
        auto table = MakeStandardTable(columns, rows);
        qel_CTableHideShowGeometry& g = HideShow(*table);
        g.SetTextScale(static_cast<double>(9 + random() % 12), 11);
        SWalk columnWalk, rowWalk;
        for (int32_t c = 0; c < columns; ++c)
            g.SetRawColumnWidth(c, static_cast<double>(random() % 90), false);
        for (int32_t r = 0; r < rows; ++r) {
            g.SetRawRowHeight(r, static_cast<double>(random() % 30), false);
            if (random() % 4 == 0)
                g.SetRowHidden(r, true);
        }
        // Structure changes after the sizes, so the positions must follow them too.
        if (rows > 3) {
            table->MoveRows(0, 2, 1);
            table->RemoveRows(1, 1);
        }
        for (int32_t c = 0; c < table->GetColumnCount(); ++c)
            columnWalk.sizes.push_back(qel_CTableGeometry::Displayed(g.GetRawColumnWidth(c), g.GetColumnScale(), false));
        for (int32_t r = 0; r < table->GetRowCount(); ++r)
            rowWalk.sizes.push_back(
                g.IsRowHidden(r) ? 0 : qel_CTableGeometry::Displayed(g.GetRawRowHeight(r), g.GetRowScale(), false));
        double totalWidth = 0, totalHeight = 0;
        for (const double w : columnWalk.sizes)
            totalWidth += w;
        for (const double h : rowWalk.sizes)
            totalHeight += h;
        EXPECT_EQ(g.GetTotalWidth(), totalWidth);
        EXPECT_EQ(g.GetTotalHeight(), totalHeight);
        for (int probe = 0; probe < 60; ++probe) {
            const double x = static_cast<double>(static_cast<int>(random() % 1200) - 10) / (probe % 2 == 0 ? 1 : 3);
            const double y = static_cast<double>(static_cast<int>(random() % 1000) - 10);
            const qel_STableCell cell = g.CellAt(qel_CPoint(x, y));
            EXPECT_EQ(cell.column, columnWalk.At(x)) << x;
            EXPECT_EQ(cell.row, rowWalk.At(y)) << y;
            const int32_t c = static_cast<int32_t>(random() % 14) - 1;
            const int32_t r = static_cast<int32_t>(random() % 42) - 1;
            double s1, e1, s2, e2;
            columnWalk.Extent(c, s1, e1);
            rowWalk.Extent(r, s2, e2);
            EXPECT_TRUE(g.GetCellRect({c, r}).Equals(qel_CRect(s1, s2, e1, e2))) << c << "," << r;
            const qel_STableRange range = g.RangeAt(qel_CRect(x, y, x + 50, y + 70));
            EXPECT_EQ(range, qel_STableRange(columnWalk.At(x), rowWalk.At(y), columnWalk.At(x + 50), rowWalk.At(y + 70)));
        }
    }
}

} // namespace
