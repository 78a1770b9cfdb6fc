#include "qel_CTableGeometry.h"

#include "qel_CPoint.h"
#include "qel_CTable.h"
#include "qel_LStreamableClass.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qel_FourCC kDoubleTag = qel_FourChar("dbl ");
constexpr qel_FourCC kRunTag = qel_FourChar("runl");

// Runs of equal raw sizes (a NaN ends a run), closed by 0. runFrom(i, size) answers how
// many indices from i share the size it gives.
template <class RunFrom>
void WriteRuns(qel_CWriteStream& stream, int32_t count, RunFrom runFrom)
{
    int32_t i = 0;
    while (i < count) {
        double size = 0;
        int32_t n = std::min(runFrom(i, size), count - i);
        if (std::isnan(size))
            n = 1;
        // Stored runs whose sizes compare equal (0 and -0) are one run here.
        while (i + n < count) {
            double next = 0;
            const int32_t m = runFrom(i + n, next);
            if (!(next == size))
                break;
            n += std::min(m, count - i - n);
        }
        stream.WriteInt32(n);
        stream.WriteDouble(size);
        i += n;
    }
    stream.WriteInt32(0);
}

// Reads runs into indices 0.. while they fit count; answers the indices covered.
template <class SetRun>
int32_t ReadRuns(qel_CReadStream& stream, int32_t count, SetRun setRun)
{
    int32_t covered = 0;
    for (;;) {
        const int32_t n = stream.ReadInt32();
        if (n <= 0 || n > count - covered)
            break;
        setRun(covered, n, stream.ReadDouble());
        covered += n;
    }
    return covered;
}

// Above this total a run's positions (start + k * size) might not be exact.
constexpr double kExactTotal = 4503599627370496.0; // 2^52

} // namespace

const qel_MStreamable::CClassNode& qel_CTableGeometry::ClassNode()
{
    return qel_LStreamableClass<qel_CTableGeometry, qel_CTableHelper>::Instance();
}

const qel_MStreamable::CClassNode& qel_CTableHeteroGeometry::ClassNode()
{
    return qel_LStreamableClass<qel_CTableHeteroGeometry, qel_CTableGeometry>::Instance();
}

namespace {
// The homogeneous geometry only needs a node: it has no objects.
class CHomoNode final : public qel_MStreamable::CClassNode {
public:
    CHomoNode() : CClassNode(&qel_CTableGeometry::ClassNode()) {}
    qel_FourCC GetClassID() const override { return qel_CTableHomoGeometry::kClassID; }
    int32_t GetLayerSize(const qel_MStreamable&) const override { return 0; }
};
} // namespace

const qel_MStreamable::CClassNode& qel_CTableHomoGeometry::ClassNode()
{
    static const CHomoNode node;
    return node;
}

const qel_MStreamable::CClassNode& qel_CTableHideShowGeometry::ClassNode()
{
    return qel_LStreamableClass<qel_CTableHideShowGeometry, qel_CTableHeteroGeometry>::Instance();
}

// ---- qel_CTableGeometry

qel_CTableGeometry::qel_CTableGeometry(double defaultColumnWidth, double defaultRowHeight)
    : mDefaultColumnWidth(defaultColumnWidth), mDefaultRowHeight(defaultRowHeight)
{
}

qel_CTableGeometry::~qel_CTableGeometry() = default;

void qel_CTableGeometry::SetTable(qel_CTable* table)
{
    qel_CTableHelper::SetTable(table);
    ColumnsChanged();
    RowsChanged();
}

int32_t qel_CTableGeometry::TableColumnCount() const
{
    return GetTable() != nullptr ? GetTable()->GetColumnCount() : 0;
}

int32_t qel_CTableGeometry::TableRowCount() const
{
    return GetTable() != nullptr ? GetTable()->GetRowCount() : 0;
}

double qel_CTableGeometry::Displayed(double raw, double scale, bool fixed)
{
    if (!fixed && raw > 6)
        return std::round((raw - 6) * scale + 6);
    return std::round(raw);
}

double qel_CTableGeometry::Raw(double displayed, double scale, bool fixed)
{
    if (!fixed && displayed > 6)
        return (displayed - 6) / scale + 6;
    return displayed;
}

double qel_CTableGeometry::GetColumnWidth(int32_t column) const
{
    const bool stored = GetTable() != nullptr && GetTable()->IsValidColumn(column);
    return Displayed(stored ? GetRawColumnWidth(column) : mDefaultColumnWidth, mColumnScale, mFixedColumns);
}

double qel_CTableGeometry::GetRowHeight(int32_t row) const
{
    const bool stored = GetTable() != nullptr && GetTable()->IsValidRow(row);
    return Displayed(stored ? GetRawRowHeight(row) : mDefaultRowHeight, mRowScale, mFixedRows);
}

void qel_CTableGeometry::SetColumnWidth(int32_t column, double width)
{
    SetRawColumnWidth(column, DisplayedToRawColumnWidth(width), true);
}

void qel_CTableGeometry::SetRowHeight(int32_t row, double height)
{
    SetRawRowHeight(row, DisplayedToRawRowHeight(height), true);
}

void qel_CTableGeometry::SetFixedColumnWidths(bool fixed)
{
    mFixedColumns = fixed;
    ColumnsChanged();
}

void qel_CTableGeometry::SetFixedRowHeights(bool fixed)
{
    mFixedRows = fixed;
    RowsChanged();
}

void qel_CTableGeometry::SetTextScale(double size, double nominal)
{
    const double ratio = size / nominal;
    if (ratio != mColumnScale) {
        mColumnScale = ratio;
        ColumnsChanged();
        if (!mFixedColumns && TableColumnCount() > 0)
            NotifyChange(kTableColumnWidthsChanged, 0, TableColumnCount());
    }
    if (ratio != mRowScale) {
        mRowScale = ratio;
        RowsChanged();
        if (!mFixedRows && TableRowCount() > 0)
            NotifyChange(kTableRowHeightsChanged, 0, TableRowCount());
    }
}

namespace {
// Fills ends from the raw runs, each shown at its displayed size; sizeAt(i) gives the
// displayed size of one index for the per-index ends.
template <class RunFrom, class Shown, class SizeAt, class Ends>
void BuildEnds(Ends& ends, int32_t count, RunFrom runFrom, Shown shown, SizeAt sizeAt)
{
    ends.runs.clear();
    ends.ends.clear();
    ends.count = count;
    ends.byRuns = true;
    double sum = 0;
    for (int32_t i = 0; i < count;) {
        double raw = 0;
        const int32_t n = std::min(runFrom(i, raw), count - i);
        const double size = shown(raw);
        if (!(size >= 0) || !std::isfinite(size) || size * n > kExactTotal - sum) {
            ends.byRuns = false;
            break;
        }
        if (!ends.runs.empty() && ends.runs.back().size == size) {
            ends.runs.back().count += n;
            ends.runs.back().end += size * n;
        } else {
            ends.runs.push_back({i, n, size, sum, sum + size * n});
        }
        sum += size * n;
        i += n;
    }
    if (ends.byRuns)
        return;
    ends.runs.clear();
    ends.ends.resize(static_cast<size_t>(count));
    sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        sum += sizeAt(i);
        ends.ends[static_cast<size_t>(i)] = sum;
    }
}
} // namespace

const qel_CTableGeometry::SEnds& qel_CTableGeometry::ColumnEnds() const
{
    if (!mColumnEnds.valid) {
        BuildEnds(
            mColumnEnds, TableColumnCount(), [this](int32_t c, double& w) { return GetRawColumnRun(c, w); },
            [this](double raw) { return Displayed(raw, mColumnScale, mFixedColumns); },
            [this](int32_t c) { return GetColumnWidth(c); });
        mColumnEnds.valid = true;
    }
    return mColumnEnds;
}

const qel_CTableGeometry::SEnds& qel_CTableGeometry::RowEnds() const
{
    if (!mRowEnds.valid) {
        BuildEnds(
            mRowEnds, TableRowCount(), [this](int32_t r, double& h) { return GetRawRowRun(r, h); },
            [this](double raw) { return Displayed(raw, mRowScale, mFixedRows); },
            [this](int32_t r) { return GetRowHeight(r); });
        mRowEnds.valid = true;
    }
    return mRowEnds;
}

int32_t qel_CTableGeometry::IndexAt(const SEnds& ends, double position)
{
    if (position < 0 || ends.count == 0)
        return kTableNone;
    // The first index whose right edge lies beyond the position; a NaN compares false
    // everywhere and lands past the end, as a walk would.
    if (!ends.byRuns)
        return static_cast<int32_t>(std::upper_bound(ends.ends.begin(), ends.ends.end(), position) -
                                    ends.ends.begin());
    const auto run = std::upper_bound(ends.runs.begin(), ends.runs.end(), position,
                                      [](double p, const SEnds::SRun& r) { return p < r.end; });
    if (run == ends.runs.end())
        return ends.count;
    // start <= position < end, so the run's size is above 0. The quotient is a guess that
    // exact comparisons with the ends inside the run put right.
    const double guess = std::floor((position - run->start) / run->size);
    int32_t k = guess <= 0 ? 0 : guess >= run->count - 1 ? run->count - 1 : static_cast<int32_t>(guess);
    while (k > 0 && run->start + k * run->size > position)
        --k;
    while (k < run->count - 1 && run->start + (k + 1) * run->size <= position)
        ++k;
    return run->first + k;
}

void qel_CTableGeometry::Extent(const SEnds& ends, int32_t index, double& start, double& end)
{
    if (index < 0 || index >= ends.count) {
        start = end = 0;
        return;
    }
    if (!ends.byRuns) {
        start = index == 0 ? 0 : ends.ends[static_cast<size_t>(index) - 1];
        end = ends.ends[static_cast<size_t>(index)];
        return;
    }
    const auto run = std::upper_bound(ends.runs.begin(), ends.runs.end(), index,
                                      [](int32_t i, const SEnds::SRun& r) { return i < r.first; }) -
                     1;
    const int32_t k = index - run->first;
    start = index == 0 ? 0 : run->start + k * run->size;
    end = run->start + (k + 1) * run->size;
}

double qel_CTableGeometry::Total(const SEnds& ends)
{
    if (!ends.byRuns)
        return ends.ends.empty() ? 0 : ends.ends.back();
    return ends.runs.empty() ? 0 : ends.runs.back().end;
}

int32_t qel_CTableGeometry::ColumnAt(double x) const
{
    return IndexAt(ColumnEnds(), x);
}

int32_t qel_CTableGeometry::RowAt(double y) const
{
    return IndexAt(RowEnds(), y);
}

qel_STableCell qel_CTableGeometry::CellAt(const qel_CPoint& point) const
{
    return {ColumnAt(point.x), RowAt(point.y)};
}

qel_STableRange qel_CTableGeometry::RangeAt(const qel_CRect& rect) const
{
    return {CellAt(qel_CPoint(rect.left, rect.top)), CellAt(qel_CPoint(rect.right, rect.bottom))};
}

void qel_CTableGeometry::GetColumnExtent(int32_t column, double& start, double& end) const
{
    Extent(ColumnEnds(), column, start, end);
}

void qel_CTableGeometry::GetRowExtent(int32_t row, double& start, double& end) const
{
    Extent(RowEnds(), row, start, end);
}

qel_CRect qel_CTableGeometry::GetCellRect(const qel_STableCell& cell) const
{
    qel_CRect rect;
    GetColumnExtent(cell.column, rect.left, rect.right);
    GetRowExtent(cell.row, rect.top, rect.bottom);
    return rect;
}

qel_CRect qel_CTableGeometry::GetRangeRect(const qel_STableRange& range) const
{
    qel_CRect rect = GetCellRect(range.GetFirstCell());
    const qel_CRect last = GetCellRect(range.GetLastCell());
    rect.right = last.right;
    rect.bottom = last.bottom;
    return rect;
}

double qel_CTableGeometry::GetTotalWidth() const
{
    return Total(ColumnEnds());
}

double qel_CTableGeometry::GetTotalHeight() const
{
    return Total(RowEnds());
}

void qel_CTableGeometry::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt32(kDoubleTag);
    stream.WriteUInt32(kRunTag);
    WriteRuns(stream, TableColumnCount(), [this](int32_t c, double& w) { return GetRawColumnRun(c, w); });
    WriteRuns(stream, TableRowCount(), [this](int32_t r, double& h) { return GetRawRowRun(r, h); });
}

void qel_CTableGeometry::ReadLayer(qel_CReadStream& stream)
{
    if (stream.ReadUInt32() != kDoubleTag || stream.ReadUInt32() != kRunTag)
        return;
    const int32_t columns = TableColumnCount();
    const int32_t covered =
        ReadRuns(stream, columns, [this](int32_t c, int32_t n, double w) { SetRawColumnWidths(c, n, w); });
    if (covered == columns)
        ReadRuns(stream, TableRowCount(), [this](int32_t r, int32_t n, double h) { SetRawRowHeights(r, n, h); });
}

// ---- qel_CTableHeteroGeometry

qel_CTableHeteroGeometry::qel_CTableHeteroGeometry(double defaultColumnWidth, double defaultRowHeight)
    : qel_CTableGeometry(defaultColumnWidth, defaultRowHeight)
{
}

void qel_CTableHeteroGeometry::SetRawColumnWidth(int32_t column, double width, bool notify)
{
    if (mWidths.At(column) == width)
        return;
    mWidths.Assign(column, 1, width);
    ColumnsChanged();
    if (notify)
        NotifyChange(kTableColumnWidthsChanged, column, 1);
}

void qel_CTableHeteroGeometry::SetRawRowHeight(int32_t row, double height, bool notify)
{
    if (mHeights.At(row) == height)
        return;
    mHeights.Assign(row, 1, height);
    RowsChanged();
    if (notify)
        NotifyChange(kTableRowHeightsChanged, row, 1);
}

void qel_CTableHeteroGeometry::SetRawColumnWidths(int32_t first, int32_t count, double width)
{
    mWidths.Assign(first, count, width);
    ColumnsChanged();
}

void qel_CTableHeteroGeometry::SetRawRowHeights(int32_t first, int32_t count, double height)
{
    mHeights.Assign(first, count, height);
    RowsChanged();
}

namespace {
// The copy of one dimension: sourceRun and storedRun give the runs from an index of the
// source and of the stored sizes, limit the count both tables have now (a notice may
// change it), set stores one size with its notice.
template <class SourceRun, class StoredRun, class Limit, class Set>
void CopySizes(int32_t first, int32_t count, SourceRun sourceRun, StoredRun storedRun, Limit limit, Set set)
{
    const int64_t end = int64_t{first} + count;
    for (int32_t i = std::max(first, 0); i < std::min<int64_t>(end, limit());) {
        double from = 0, stored = 0;
        const int32_t n = std::min(sourceRun(i, from), storedRun(i, stored));
        if (stored == from) {
            i = static_cast<int32_t>(std::min<int64_t>(int64_t{i} + n, end));
            continue;
        }
        set(i, from);
        ++i;
    }
}
} // namespace

void qel_CTableHeteroGeometry::CopyRawColumnWidths(const qel_CTableGeometry& source, int32_t first, int32_t count)
{
    CopySizes(
        first, count, [&source](int32_t c, double& w) { return source.GetRawColumnRun(c, w); },
        [this](int32_t c, double& w) { return mWidths.RunFrom(c, w); },
        [this, &source] {
            return source.GetTable() == nullptr ? 0 : std::min(TableColumnCount(), source.GetTable()->GetColumnCount());
        },
        [this](int32_t c, double w) { SetRawColumnWidth(c, w, true); });
}

void qel_CTableHeteroGeometry::CopyRawRowHeights(const qel_CTableGeometry& source, int32_t first, int32_t count)
{
    CopySizes(
        first, count, [&source](int32_t r, double& h) { return source.GetRawRowRun(r, h); },
        [this](int32_t r, double& h) { return mHeights.RunFrom(r, h); },
        [this, &source] {
            return source.GetTable() == nullptr ? 0 : std::min(TableRowCount(), source.GetTable()->GetRowCount());
        },
        [this](int32_t r, double h) { SetRawRowHeight(r, h, true); });
}

void qel_CTableHeteroGeometry::InsertColumns(int32_t at, int32_t count)
{
    mWidths.Insert(at, count, GetDefaultColumnWidth());
    ColumnsChanged();
}

void qel_CTableHeteroGeometry::InsertRows(int32_t at, int32_t count)
{
    mHeights.Insert(at, count, GetDefaultRowHeight());
    RowsChanged();
}

void qel_CTableHeteroGeometry::RemoveColumns(int32_t at, int32_t count)
{
    mWidths.Remove(at, count);
    ColumnsChanged();
}

void qel_CTableHeteroGeometry::RemoveRows(int32_t at, int32_t count)
{
    mHeights.Remove(at, count);
    RowsChanged();
}

void qel_CTableHeteroGeometry::MoveColumns(int32_t from, int32_t to, int32_t count)
{
    mWidths.Move(from, to, count);
    ColumnsChanged();
}

void qel_CTableHeteroGeometry::MoveRows(int32_t from, int32_t to, int32_t count)
{
    mHeights.Move(from, to, count);
    RowsChanged();
}

// ---- qel_CTableHideShowGeometry

qel_CTableHideShowGeometry::qel_CTableHideShowGeometry(double defaultColumnWidth, double defaultRowHeight)
    : qel_CTableHeteroGeometry(defaultColumnWidth, defaultRowHeight)
{
}

void qel_CTableHideShowGeometry::SetRowHidden(int32_t row, bool hidden)
{
    if (IsRowHidden(row) == hidden)
        return;
    if (hidden)
        mHiddenRows.insert(row);
    else
        mHiddenRows.erase(row);
    RowsChanged();
    NotifyChange(kTableRowHeightsChanged, row, 1);
}

double qel_CTableHideShowGeometry::GetRawColumnWidth(int32_t column) const
{
    if (mStreamingDepth == 0 && mHiddenColumns.count(column) != 0)
        return 0;
    return qel_CTableHeteroGeometry::GetRawColumnWidth(column);
}

double qel_CTableHideShowGeometry::GetRawRowHeight(int32_t row) const
{
    if (mStreamingDepth == 0 && mHiddenRows.count(row) != 0)
        return 0;
    return qel_CTableHeteroGeometry::GetRawRowHeight(row);
}

namespace {
// The stored run from index cut before the next hidden index; a hidden index alone
// reports 0. While streaming, hidden indices report their stored sizes.
template <class StoredRun>
int32_t ShownRun(const std::set<int32_t>& hidden, bool streaming, int32_t index, double& size, StoredRun storedRun)
{
    if (!streaming && hidden.count(index) != 0) {
        size = 0;
        return 1;
    }
    int32_t n = storedRun(index, size);
    if (!streaming) {
        const auto next = hidden.upper_bound(index);
        if (next != hidden.end() && int64_t{*next} - index < n)
            n = *next - index;
    }
    return n;
}
} // namespace

int32_t qel_CTableHideShowGeometry::GetRawColumnRun(int32_t column, double& width) const
{
    return ShownRun(mHiddenColumns, mStreamingDepth != 0, column, width, [this](int32_t c, double& w) {
        return qel_CTableHeteroGeometry::GetRawColumnRun(c, w);
    });
}

int32_t qel_CTableHideShowGeometry::GetRawRowRun(int32_t row, double& height) const
{
    return ShownRun(mHiddenRows, mStreamingDepth != 0, row, height, [this](int32_t r, double& h) {
        return qel_CTableHeteroGeometry::GetRawRowRun(r, h);
    });
}

namespace {
class CDepthScope {
public:
    explicit CDepthScope(int32_t& depth) : mDepth(depth) { ++mDepth; }
    ~CDepthScope() { --mDepth; }
    CDepthScope(const CDepthScope&) = delete;
    CDepthScope& operator=(const CDepthScope&) = delete;

private:
    int32_t& mDepth;
};
} // namespace

int32_t qel_CTableHideShowGeometry::GetStreamedSize() const
{
    CDepthScope scope(mStreamingDepth);
    return qel_CTableHeteroGeometry::GetStreamedSize();
}

void qel_CTableHideShowGeometry::Write(qel_CWriteStream& stream) const
{
    CDepthScope scope(mStreamingDepth);
    qel_CTableHeteroGeometry::Write(stream);
}
