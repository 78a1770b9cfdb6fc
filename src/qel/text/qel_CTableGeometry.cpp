#include "qel_CTableGeometry.h"

#include "qel_CPoint.h"
#include "qel_CTable.h"
#include "qel_LStreamableClass.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qel_FourCC kDoubleTag = qel_FourChar("dbl ");
constexpr qel_FourCC kRunTag = qel_FourChar("runl");

// Runs of equal raw sizes (a NaN ends a run), closed by 0.
template <class SizeOf>
void WriteRuns(qel_CWriteStream& stream, int32_t count, SizeOf sizeOf)
{
    int32_t i = 0;
    while (i < count) {
        const double size = sizeOf(i);
        int32_t n = 1;
        while (i + n < count && sizeOf(i + n) == size)
            ++n;
        stream.WriteInt32(n);
        stream.WriteDouble(size);
        i += n;
    }
    stream.WriteInt32(0);
}

// Reads runs into indices 0.. while they fit count; answers the indices covered.
template <class SetSize>
int32_t ReadRuns(qel_CReadStream& stream, int32_t count, SetSize setSize)
{
    int32_t covered = 0;
    for (;;) {
        const int32_t n = stream.ReadInt32();
        if (n <= 0 || n > count - covered)
            break;
        const double size = stream.ReadDouble();
        for (int32_t i = 0; i < n; ++i)
            setSize(covered + i, size);
        covered += n;
    }
    return covered;
}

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

const std::vector<double>& qel_CTableGeometry::ColumnEnds() const
{
    if (!mColumnEnds.valid) {
        const int32_t count = TableColumnCount();
        mColumnEnds.ends.resize(static_cast<size_t>(count));
        double sum = 0;
        for (int32_t c = 0; c < count; ++c) {
            sum += GetColumnWidth(c);
            mColumnEnds.ends[static_cast<size_t>(c)] = sum;
        }
        mColumnEnds.valid = true;
    }
    return mColumnEnds.ends;
}

const std::vector<double>& qel_CTableGeometry::RowEnds() const
{
    if (!mRowEnds.valid) {
        const int32_t count = TableRowCount();
        mRowEnds.ends.resize(static_cast<size_t>(count));
        double sum = 0;
        for (int32_t r = 0; r < count; ++r) {
            sum += GetRowHeight(r);
            mRowEnds.ends[static_cast<size_t>(r)] = sum;
        }
        mRowEnds.valid = true;
    }
    return mRowEnds.ends;
}

int32_t qel_CTableGeometry::IndexAt(const std::vector<double>& ends, double position)
{
    if (position < 0 || ends.empty())
        return kTableNone;
    // The first index whose right edge lies beyond the position; a NaN compares false
    // everywhere and lands past the end, as a walk would.
    return static_cast<int32_t>(std::upper_bound(ends.begin(), ends.end(), position) - ends.begin());
}

void qel_CTableGeometry::Extent(const std::vector<double>& ends, int32_t index, double& start, double& end)
{
    if (index < 0 || index >= static_cast<int32_t>(ends.size())) {
        start = end = 0;
        return;
    }
    start = index == 0 ? 0 : ends[static_cast<size_t>(index) - 1];
    end = ends[static_cast<size_t>(index)];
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
    const std::vector<double>& ends = ColumnEnds();
    return ends.empty() ? 0 : ends.back();
}

double qel_CTableGeometry::GetTotalHeight() const
{
    const std::vector<double>& ends = RowEnds();
    return ends.empty() ? 0 : ends.back();
}

void qel_CTableGeometry::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt32(kDoubleTag);
    stream.WriteUInt32(kRunTag);
    WriteRuns(stream, TableColumnCount(), [this](int32_t c) { return GetRawColumnWidth(c); });
    WriteRuns(stream, TableRowCount(), [this](int32_t r) { return GetRawRowHeight(r); });
}

void qel_CTableGeometry::ReadLayer(qel_CReadStream& stream)
{
    if (stream.ReadUInt32() != kDoubleTag || stream.ReadUInt32() != kRunTag)
        return;
    const int32_t columns = TableColumnCount();
    const int32_t covered = ReadRuns(stream, columns, [this](int32_t c, double w) { SetRawColumnWidth(c, w, false); });
    if (covered == columns)
        ReadRuns(stream, TableRowCount(), [this](int32_t r, double h) { SetRawRowHeight(r, h, false); });
}

// ---- qel_CTableHeteroGeometry

qel_CTableHeteroGeometry::qel_CTableHeteroGeometry(double defaultColumnWidth, double defaultRowHeight)
    : qel_CTableGeometry(defaultColumnWidth, defaultRowHeight)
{
}

void qel_CTableHeteroGeometry::SetRawColumnWidth(int32_t column, double width, bool notify)
{
    double& stored = mWidths.at(static_cast<size_t>(column));
    if (stored == width)
        return;
    stored = width;
    ColumnsChanged();
    if (notify)
        NotifyChange(kTableColumnWidthsChanged, column, 1);
}

void qel_CTableHeteroGeometry::SetRawRowHeight(int32_t row, double height, bool notify)
{
    double& stored = mHeights.at(static_cast<size_t>(row));
    if (stored == height)
        return;
    stored = height;
    RowsChanged();
    if (notify)
        NotifyChange(kTableRowHeightsChanged, row, 1);
}

namespace {
void InsertSizes(std::vector<double>& sizes, int32_t at, int32_t count, double size)
{
    if (count <= 0)
        return;
    const size_t where = std::min(static_cast<size_t>(std::max(at, 0)), sizes.size());
    sizes.insert(sizes.begin() + static_cast<long>(where), static_cast<size_t>(count), size);
}

void RemoveSizes(std::vector<double>& sizes, int32_t at, int32_t count)
{
    if (count <= 0 || at < 0 || static_cast<size_t>(at) >= sizes.size())
        return;
    const size_t n = std::min(static_cast<size_t>(count), sizes.size() - static_cast<size_t>(at));
    sizes.erase(sizes.begin() + at, sizes.begin() + at + static_cast<long>(n));
}
} // namespace

void qel_CTableHeteroGeometry::InsertColumns(int32_t at, int32_t count)
{
    InsertSizes(mWidths, at, count, GetDefaultColumnWidth());
    ColumnsChanged();
}

void qel_CTableHeteroGeometry::InsertRows(int32_t at, int32_t count)
{
    InsertSizes(mHeights, at, count, GetDefaultRowHeight());
    RowsChanged();
}

void qel_CTableHeteroGeometry::RemoveColumns(int32_t at, int32_t count)
{
    RemoveSizes(mWidths, at, count);
    ColumnsChanged();
}

void qel_CTableHeteroGeometry::RemoveRows(int32_t at, int32_t count)
{
    RemoveSizes(mHeights, at, count);
    RowsChanged();
}

void qel_CTableHeteroGeometry::MoveBlock(std::vector<double>& sizes, int32_t from, int32_t to, int32_t count)
{
    const int64_t size = static_cast<int64_t>(sizes.size());
    if (count <= 0 || from < 0 || to < 0 || from + static_cast<int64_t>(count) > size)
        return;
    const auto begin = sizes.begin();
    if (to < from) {
        std::rotate(begin + to, begin + from, begin + from + count);
    } else if (to >= from + count) {
        if (to >= size)
            return;
        std::rotate(begin + from, begin + from + count, begin + to + 1);
    }
}

void qel_CTableHeteroGeometry::MoveColumns(int32_t from, int32_t to, int32_t count)
{
    MoveBlock(mWidths, from, to, count);
    ColumnsChanged();
}

void qel_CTableHeteroGeometry::MoveRows(int32_t from, int32_t to, int32_t count)
{
    MoveBlock(mHeights, from, to, count);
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
