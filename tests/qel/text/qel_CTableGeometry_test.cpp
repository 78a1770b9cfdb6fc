/*
 * Checks how a table geometry turns stored raw sizes into displayed ones, and those into
 * positions, hit tests, rectangles and ranges. Raw sizes are scaled and rounded, hidden rows show
 * 0, and running sums of the result give the edges. Two models state the expected answers: a plain
 * walk over displayed sizes, and an array with one raw height per row that takes the same random
 * edits as the geometry. Event recorders check which notifications go out, and the last tests also
 * compare the written bytes, which hold the row heights as runs.
 */
#include "qel_CTableGeometry.h"

#include "qel_CDequeSink.h"
#include "qel_CPoint.h"
#include "qel_CWriteStream.h"
#include "qel_ObjectTestSupport.h"
#include "qel_TableTestSupport.h"
#include "qel_UTextClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <set>

namespace {

TEST(QelTableGeometry, DisplayedSizesScaleOnlyAboveSixPixels)
{
    // Rows: raw size, scale, fixed, displayed size.
    struct Row {
        // Only the part above 6 is scaled, then the sum is rounded: 7 at 1.5 gives 1 * 1.5 + 6 =
        // 7.5, shown as 8. At scale 1 the rounding still applies, so 20.4 shows as 20.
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
    // The way back: (87 - 6) / 1.5 + 6 = 60. Small sizes and fixed ones come back unchanged.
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
    // Fixed before the scale changes, so the columns keep their 60 and send nothing. The single
    // event expected below reports both rows.
    geometry.SetFixedColumnWidths(true);
    // The scale is the quotient of the two sizes, 16.5 / 11 = 1.5.
    geometry.SetTextScale(16.5, 11);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].code, kTableRowHeightsChanged);
    EXPECT_EQ(recorder.events[0].count, 2);
    EXPECT_EQ(geometry.GetColumnWidth(0), 60);
    EXPECT_EQ(geometry.GetRowHeight(0), 27); // round(14 * 1.5 + 6)
    // The scale is stored for columns as well; fixing them only stops its use.
    EXPECT_EQ(geometry.GetColumnScale(), 1.5);
    recorder.events.clear();
    // The same scale again changes nothing and must stay silent.
    geometry.SetTextScale(16.5, 11);
    EXPECT_TRUE(recorder.events.empty());
    // Setting a displayed size stores its raw size.
    geometry.SetFixedColumnWidths(false);
    // The columns follow the scale again from here, so the displayed 87 is stored as 60.
    geometry.SetColumnWidth(1, 87);
    EXPECT_EQ(geometry.GetRawColumnWidth(1), 60);
    geometry.SetRowHeight(1, 87);
    EXPECT_EQ(geometry.GetRawRowHeight(1), 60);
}

TEST(QelTableGeometry, HitTestsAndExtentsAtTheEdges)
{
    auto table = MakeStandardTable(3, 3, 40, 20);
    qel_CTableGeometry& g = *table->GetGeometry();
    // The two sides answer differently: before the first column comes kTableNone, past the last
    // one the column count, which is not a valid index.
    EXPECT_EQ(g.ColumnAt(-1), kTableNone);
    EXPECT_EQ(g.ColumnAt(0), 0);
    EXPECT_EQ(g.ColumnAt(39.5), 0);
    EXPECT_EQ(g.ColumnAt(40), 1); // a boundary belongs to the column on its right
    EXPECT_EQ(g.ColumnAt(120), 3);
    // NaN counts as a position past the end.
    EXPECT_EQ(g.ColumnAt(NAN), 3);
    // Starting from -1 shows that an index outside the table writes 0 to both results and does not
    // leave them alone.
    double start = -1, end = -1;
    g.GetColumnExtent(3, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    g.GetColumnExtent(2, start, end);
    EXPECT_EQ(start, 80);
    EXPECT_EQ(end, 120);
    EXPECT_EQ(g.GetCellRect({1, 2}).Equals(qel_CRect(40, 40, 80, 60)), true);
    // A range names the column and row of both corners, ends included: columns 0 to 1 and rows 1
    // to 2 reach from 0, 20 to 80, 60.
    EXPECT_TRUE(g.GetRangeRect({0, 1, 1, 2}).Equals(qel_CRect(0, 20, 80, 60)));
    // The right edge 85 falls in column 2 and the bottom 45 in row 2, so cells that are only
    // partly covered belong to the range.
    EXPECT_EQ(g.RangeAt(qel_CRect(45, 5, 85, 45)), qel_STableRange(1, 0, 2, 2));
    // A column of width 0 is never hit.
    g.SetColumnWidth(1, 0);
    // Columns 0 and 1 now both end at 40, and the first column to end beyond 40 is 2.
    EXPECT_EQ(g.ColumnAt(40), 2);
    // Without columns even position 0 hits nothing: the answer is kTableNone, not the count 0.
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
    // The second call finds the row hidden already and sends no event.
    g.SetRowHidden(1, true);
    g.SetRowHidden(1, true);
    EXPECT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(g.GetRowHeight(1), 0);
    // The rows now end at 20, 20, 40 and 60.
    EXPECT_EQ(g.RowAt(20), 2); // the hidden row's position belongs to the next shown row
    EXPECT_EQ(g.GetTotalHeight(), 60);
    g.SetRowHidden(1, false);
    ASSERT_EQ(recorder.events.size(), 2u);
    // The event names the one row that changed, not the rows below it that shift.
    EXPECT_EQ(recorder.events[1].first, 1);
    EXPECT_EQ(recorder.events[1].count, 1);
    EXPECT_EQ(g.GetTotalHeight(), 80);
}

TEST(QelTableGeometry, MovesBlocksOfSizes)
{
    // Rows: from, to, count, the widths afterwards (the widths start 0, 1, ..., 6).
    struct Row {
        // The target is where the block ends up. Moving towards 0, its first column lands there;
        // moving away from 0, its last one does: from 1 to 5 with count 2, columns 1 and 2 end at
        // 4 and 5.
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
        // Each width equals the column's index, so the widths after the move read as the new
        // order.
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
    // The answer is the first index whose running end lies beyond the position. A size of 0 leaves
    // the sum where it was and is never hit: sizes 10, 0, 10 give index 2 for position 10. Past
    // the last end the answer is the number of sizes.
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
    // An index outside gives 0 for both ends, as the geometry must.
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
        // Scales go from 9/11 to 20/11, so sizes shrink as well as grow.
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
        // The model takes raw sizes, scales and hidden flags from the geometry itself, after all
        // edits. What the test checks is the positions computed from them, not the stored sizes.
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
        // Displayed sizes are whole numbers here, so their sums are exact and can be compared
        // without a tolerance.
        EXPECT_EQ(g.GetTotalWidth(), totalWidth);
        EXPECT_EQ(g.GetTotalHeight(), totalHeight);
        for (int probe = 0; probe < 60; ++probe) {
            // The cast to int comes before the subtraction, because the generator's unsigned
            // values would wrap below 0. Positions run from -10 to 1189, and odd probes divide
            // them by 3 to land between whole pixels.
            const double x = static_cast<double>(static_cast<int>(random() % 1200) - 10) / (probe % 2 == 0 ? 1 : 3);
            const double y = static_cast<double>(static_cast<int>(random() % 1000) - 10);
            const qel_STableCell cell = g.CellAt(qel_CPoint(x, y));
            EXPECT_EQ(cell.column, columnWalk.At(x)) << x;
            EXPECT_EQ(cell.row, rowWalk.At(y)) << y;
            // Columns are drawn from -1 to 12 and rows from -1 to 40, so cells outside the table
            // are asked for as well.
            const int32_t c = static_cast<int32_t>(random() % 14) - 1;
            const int32_t r = static_cast<int32_t>(random() % 42) - 1;
            double s1, e1, s2, e2;
            columnWalk.Extent(c, s1, e1);
            rowWalk.Extent(r, s2, e2);
            // Each axis answers for itself: a column outside gives 0 and 0 across, while a valid
            // row keeps its own top and bottom.
            EXPECT_TRUE(g.GetCellRect({c, r}).Equals(qel_CRect(s1, s2, e1, e2))) << c << "," << r;
            const qel_STableRange range = g.RangeAt(qel_CRect(x, y, x + 50, y + 70));
            // The corners are two separate hit tests, so a range may start at kTableNone or end at
            // the column or row count.
            EXPECT_EQ(range, qel_STableRange(columnWalk.At(x), rowWalk.At(y), columnWalk.At(x + 50), rowWalk.At(y + 70)));
        }
    }
}

// The rows of a hide/show geometry as one raw height per row, edited as such arrays were:
// the positions are running sums per row, hit tests a binary search over them.
struct SPerRowRows {
    // The height given to each row, kept while the row is hidden.
    std::vector<double> raw;
    // Hidden rows are known by index, apart from the heights. When rows are inserted, removed or
    // moved, these indices stay as they are, and the geometry must do the same.
    std::set<int32_t> hidden;
    double scale = 1;
    bool fixed = false;

    double Shown(size_t row) const
    {
        return hidden.count(static_cast<int32_t>(row)) != 0 ? 0 : qel_CTableGeometry::Displayed(raw[row], scale, fixed);
    }
    // Adds from the top in row order. With sizes such as 1e17 the order of the additions changes
    // the result, so the geometry has to reach the very same sums, not merely close ones.
    std::vector<double> Ends() const
    {
        std::vector<double> ends(raw.size());
        double sum = 0;
        for (size_t r = 0; r < raw.size(); ++r)
            ends[r] = sum += Shown(r);
        return ends;
    }
};

// Takes two NaNs as equal, and 0 and -0 as well. It serves for sums and positions, while stored
// heights are compared by bits.
bool SameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

void ExpectRowsAnswerAsPerRow(const qel_CTableHideShowGeometry& g, const SPerRowRows& rows)
{
    const std::vector<double> ends = rows.Ends();
    const int32_t count = static_cast<int32_t>(ends.size());
    // A hidden row reads as 0 although its height stays stored. The others must match to the bit,
    // so a change from -0 to 0 would show.
    for (int32_t r = 0; r < count; ++r)
        ASSERT_EQ(std::bit_cast<uint64_t>(g.GetRawRowHeight(r)),
                  std::bit_cast<uint64_t>(g.IsRowHidden(r) ? 0.0 : rows.raw[static_cast<size_t>(r)]))
            << "row " << r;
    ASSERT_TRUE(SameNumber(g.GetTotalHeight(), ends.empty() ? 0 : ends.back()));
    // Every row's extent, and hit tests at every end, either side of it, between and past.
    std::vector<double> probes = {-1, -0.5, 0, 0.5, NAN, INFINITY};
    // Starts one before the first row and ends one past the last; both must give an empty extent
    // at 0.
    for (int32_t r = -1; r <= count; ++r) {
        double start = 0, end = 0;
        g.GetRowExtent(r, start, end);
        const bool inside = r >= 0 && r < count;
        const double expectedStart = !inside || r == 0 ? 0 : ends[static_cast<size_t>(r) - 1];
        const double expectedEnd = inside ? ends[static_cast<size_t>(r)] : 0;
        ASSERT_TRUE(SameNumber(start, expectedStart)) << "row " << r << ": " << start << " for " << expectedStart;
        ASSERT_TRUE(SameNumber(end, expectedEnd)) << "row " << r << ": " << end << " for " << expectedEnd;
        // Puts probes around each edge. With ordinary heights a position exactly at an end belongs
        // to the next shown row, and one 0.25 less to the row that ends there.
        if (inside)
            for (const double d : {-1.0, -0.25, 0.0, 0.25, 7.0, 13.5})
                probes.push_back(ends[static_cast<size_t>(r)] + d);
    }
    for (const double y : probes) {
        // upper_bound counts the ends that are not beyond y, which is the index of the row holding
        // it. For NaN and infinity no end is greater, so the result is the row count.
        const int32_t expected =
            y < 0 || ends.empty() ? kTableNone
                                  : static_cast<int32_t>(std::upper_bound(ends.begin(), ends.end(), y) - ends.begin());
        ASSERT_EQ(g.RowAt(y), expected) << "y " << y;
    }
}

// What the geometry writes of the rows: runs of heights comparing equal (a NaN alone), 0;
// a run reads back as its first height (0 and -0 share one).
qel_Bytes RowRunBytes(const std::vector<double>& raw, std::vector<double>& readBack)
{
    // Each run is a count and a height: 20, 20, 31 becomes 2 and 20, 1 and 31, then the closing 0.
    // A height that is equal but has other bits joins the run and loses them, so 0, -0 reads back
    // as 0, 0. readBack holds what a reader must get.
    readBack.clear();
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    for (size_t i = 0; i < raw.size();) {
        size_t n = 1;
        // A NaN does not equal the NaN beside it, so the loop stops at once and each makes a run
        // of 1.
        while (i + n < raw.size() && raw[i + n] == raw[i])
            ++n;
        stream.WriteInt32(static_cast<int32_t>(n));
        stream.WriteDouble(raw[i]);
        readBack.insert(readBack.end(), n, raw[i]);
        i += n;
    }
    stream.WriteInt32(0);
    return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

TEST(QelTableGeometry, RowsAnswerAsPerRowArraysAfterRandomEdits)
{
    qel_RegisterCoreClasses();
    qel_RegisterTableClasses();
    // Mostly one height, so rows share runs that edits split and join; then heights that
    // scale, a hidden size, fractions, 0 and -0, a negative one, and sizes whose sums are
    // not exact or not numbers, which the positions must follow as the per-row sums do.
    const double heights[] = {20, 20, 20, 20, 20, 20, 31, 31, 5, 0, -0.0, 12.5, 6, -4, 1e17, INFINITY, NAN};
    std::mt19937 random(53020);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        // Starts without rows; they come in through the inserts below.
        auto table = MakeStandardTable(3, 0);
        qel_CTableHideShowGeometry& g = HideShow(*table);
        SPerRowRows rows;
        // Ordinary heights only in half the rounds, so the run positions answer long stretches.
        const size_t choices = round % 2 == 0 ? 9 : std::size(heights);
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE(step);
            const int32_t count = table->GetRowCount();
            // May equal the count, for an insert at the end. The index row drawn next is valid
            // only when there are rows, which the cases that use it check first.
            const int32_t at = static_cast<int32_t>(random() % static_cast<unsigned>(count + 1));
            const int32_t row = count == 0 ? 0 : static_cast<int32_t>(random() % static_cast<unsigned>(count));
            const int32_t n = 1 + static_cast<int32_t>(random() % 40);
            // Even rounds draw from the first nine entries only, which are 20, 31 and 5.
            const double height = heights[random() % choices];
            switch (random() % 9) {
            case 0:
            case 1:
                table->InsertRows(at, n);
                // New rows take the default height of the moment, which the last case changes from
                // time to time.
                rows.raw.insert(rows.raw.begin() + at, static_cast<size_t>(n), g.GetDefaultRowHeight());
                break;
            case 2:
                if (count > 0) {
                    // Takes 1 to 11 rows, cut off at the last one.
                    const int32_t removed = std::min(n / 4 + 1, count - row);
                    table->RemoveRows(row, removed);
                    rows.raw.erase(rows.raw.begin() + row, rows.raw.begin() + row + removed);
                }
                break;
            case 3:
                if (count > 0) {
                    const int32_t moved = std::min(n / 4 + 1, count - row);
                    // The target may lie inside the moved block, which leaves the rows in place.
                    const int32_t to = static_cast<int32_t>(random() % static_cast<unsigned>(count));
                    table->MoveRows(row, to, moved);
                    MoveSizeBlock(rows.raw, row, to, moved);
                }
                break;
            case 4:
                if (count > 0) {
                    // This call takes a displayed height, so the model converts it with the
                    // geometry's own function before storing it.
                    g.SetRowHeight(row, height);
                    const double raw = g.DisplayedToRawRowHeight(height);
                    // An equal height is not stored again: a row holding 0 keeps those bits when
                    // -0 comes. A NaN equals nothing and is stored each time.
                    if (!(rows.raw[static_cast<size_t>(row)] == raw))
                        rows.raw[static_cast<size_t>(row)] = raw;
                }
                break;
            case 5:
                if (count > 0) {
                    const int32_t stretch = std::min(n, count - row);
                    // These heights are raw and replace the stored ones to the bit, equal or not,
                    // unlike the single height above.
                    g.SetRawRowHeights(row, stretch, height);
                    std::fill_n(rows.raw.begin() + row, stretch, height);
                }
                break;
            case 6: {
                // Reaches up to count + 1, so a row can be hidden before it exists. The mark takes
                // effect once inserts bring rows to that index.
                const int32_t index = static_cast<int32_t>(random() % static_cast<unsigned>(count + 2));
                const bool hide = random() % 2 == 0;
                g.SetRowHidden(index, hide);
                if (hide)
                    rows.hidden.insert(index);
                else
                    rows.hidden.erase(index);
                break;
            }
            case 7:
                g.SetTextScale(static_cast<double>(8 + random() % 10), 11);
                // Read back and not computed again, so the model multiplies by the very same
                // factor.
                rows.scale = g.GetRowScale();
                break;
            default:
                // Fixing changes how the rows that exist are shown. The default height set below
                // reaches only rows inserted later, so the model's heights stay as they are.
                rows.fixed = random() % 3 == 0;
                g.SetFixedRowHeights(rows.fixed);
                g.SetDefaultRowHeight(height);
                break;
            }
            ExpectRowsAnswerAsPerRow(g, rows);
            if (HasFatalFailure())
                return;
        }
        // The stored heights go out as runs of the per-row heights, hidden ones included,
        // and come back bit for bit.
        const qel_Bytes bytes = qel_WrittenBytes(g);
        std::vector<double> readBack;
        const qel_Bytes expected = RowRunBytes(rows.raw, readBack);
        // The row runs are the last thing written, so they are compared with the tail of the
        // bytes. This check keeps the start of that tail inside the buffer.
        ASSERT_GE(bytes.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.end() - static_cast<long>(expected.size())));
        // Reads into a fresh table with as many rows. A row hidden in the written geometry shows
        // its stored height here, not 0.
        auto read = MakeStandardTable(3, table->GetRowCount());
        qel_ReadObject(*read->GetGeometry(), bytes);
        for (int32_t r = 0; r < table->GetRowCount(); ++r)
            ASSERT_EQ(std::bit_cast<uint64_t>(read->GetGeometry()->GetRawRowHeight(r)),
                      std::bit_cast<uint64_t>(readBack[static_cast<size_t>(r)]))
                << "row " << r;
    }
}

TEST(QelTableGeometry, CopiedHeightsNotifyAsRowByRowCopies)
{
    qel_RegisterCoreClasses();
    qel_RegisterTableClasses();
    // Rows: what differs between source and target, and the stretch copied.
    struct Row {
        const char* name;
        std::vector<std::pair<int32_t, double>> sourceHeights, targetHeights;
        std::vector<int32_t> hiddenInSource, hiddenInTarget;
        int32_t first, count;
    };
    const std::vector<Row> rows = {
        {"all equal", {}, {}, {}, {}, 0, 500},
        {"one row differs", {{250, 31}}, {}, {}, {}, 0, 500},
        {"stretch ends before a difference", {{300, 31}}, {}, {}, {}, 0, 300},
        {"target differs in two places", {}, {{3, 31}, {499, 5}}, {}, {}, 0, 500},
        {"hidden source rows copy as 0", {}, {}, {7, 8}, {}, 0, 500},
        // The target's stored heights count, not the 0 its hidden rows show.
        {"hidden in both", {}, {}, {7, 8}, {8, 9}, 0, 500},
        {"stretch past the end and before 0", {{0, 9}, {499, 9}}, {}, {}, {}, -3, 600},
        {"nothing to copy", {{10, 9}}, {}, {}, {}, 20, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto source = MakeStandardTable(1, 500);
        auto byRuns = MakeStandardTable(1, 500);
        auto byRows = MakeStandardTable(1, 500);
        for (const auto& [r, h] : row.sourceHeights)
            source->GetGeometry()->SetRawRowHeight(r, h, false);
        for (const int32_t r : row.hiddenInSource)
            HideShow(*source).SetRowHidden(r, true);
        // Both targets start out the same; they differ only in how the heights are copied into
        // them.
        for (qel_CTable* target : {byRuns.get(), byRows.get()}) {
            for (const auto& [r, h] : row.targetHeights)
                target->GetGeometry()->SetRawRowHeight(r, h, false);
            for (const int32_t r : row.hiddenInTarget)
                HideShow(*target).SetRowHidden(r, true);
        }
        CTableRecorder runEvents, rowEvents;
        // Watching starts after the setup, so the lists hold only the events of the copy.
        runEvents.WatchTable(byRuns->GetGeometry());
        rowEvents.WatchTable(byRows->GetGeometry());
        byRuns->GetGeometry()->CopyRawRowHeights(*source->GetGeometry(), row.first, row.count);
        // Summed in 64 bits and cut at the 500 rows: -3 with 600 gives 597, so the end is 500.
        const int64_t end = std::min<int64_t>(int64_t{row.first} + row.count, 500);
        // The reference sets one row after the other, from row 0 when the stretch starts before
        // it. It reads a hidden source row as 0 and stores that.
        for (int32_t r = std::max(row.first, 0); r < end; ++r)
            byRows->GetGeometry()->SetRawRowHeight(r, source->GetGeometry()->GetRawRowHeight(r), true);
        // Stops here if the lists differ in length, because the loop below indexes both.
        ASSERT_EQ(runEvents.events.size(), rowEvents.events.size());
        for (size_t i = 0; i < runEvents.events.size(); ++i) {
            EXPECT_EQ(runEvents.events[i].code, rowEvents.events[i].code);
            EXPECT_EQ(runEvents.events[i].first, rowEvents.events[i].first);
            EXPECT_EQ(runEvents.events[i].count, rowEvents.events[i].count);
        }
        const qel_Bytes byRowsBytes = qel_WrittenBytes(*byRows->GetGeometry());
        // The bytes also show the heights stored under hidden rows, which GetRawRowHeight would
        // report as 0.
        EXPECT_EQ(qel_WrittenBytes(*byRuns->GetGeometry()), byRowsBytes);
    }
}

} // namespace
