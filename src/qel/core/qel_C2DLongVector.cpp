/*
 * Keeps a table in one flat vector, row after row, whose size is always the row count times the
 * column count. Single-cell access goes through Index, which checks the bounds; the totals check
 * their row or column once and then walk the vector directly. Resize and ReadLayer build a
 * separate vector and put it in place last, so a failure on the way leaves the old table whole.
 */
#include "qel_C2DLongVector.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

qel_C2DLongVector::qel_C2DLongVector(int32_t rows, int32_t columns)
{
    Resize(rows, columns);
}

bool qel_C2DLongVector::IsValidCell(int32_t row, int32_t column) const
{
    return row >= 0 && row < mRows && column >= 0 && column < mColumns;
}

size_t qel_C2DLongVector::Index(int32_t row, int32_t column) const
{
    if (!IsValidCell(row, column)) {
        throw std::out_of_range("qel_C2DLongVector: cell (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") outside " + std::to_string(mRows) + " x " + std::to_string(mColumns));
    }
    // In a table of 4 columns, cell (2, 1) is at 2 * 4 + 1 = 9.
    return static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column);
}

int32_t qel_C2DLongVector::GetCell(int32_t row, int32_t column) const
{
    return mCells[Index(row, column)];
}

int32_t& qel_C2DLongVector::Cell(int32_t row, int32_t column)
{
    return mCells[Index(row, column)];
}

int64_t qel_C2DLongVector::GetTotal() const
{
    // The type of the start value is the type of the sum: a plain 0 would add up in int.
    return std::accumulate(mCells.begin(), mCells.end(), int64_t{0});
}

int64_t qel_C2DLongVector::GetRowTotal(int32_t row) const
{
    if (row < 0 || row >= mRows)
        throw std::out_of_range("qel_C2DLongVector: row " + std::to_string(row) + " outside " + std::to_string(mRows));
    const auto first = mCells.begin() + static_cast<ptrdiff_t>(row) * mColumns;
    return std::accumulate(first, first + mColumns, int64_t{0});
}

int64_t qel_C2DLongVector::GetColumnTotal(int32_t column) const
{
    if (column < 0 || column >= mColumns) {
        throw std::out_of_range("qel_C2DLongVector: column " + std::to_string(column) + " outside " +
                                std::to_string(mColumns));
    }
    int64_t total = 0;
    for (int32_t row = 0; row < mRows; ++row)
        total += mCells[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)];
    return total;
}

void qel_C2DLongVector::Resize(int32_t rows, int32_t columns)
{
    // The signs are tested first, because -2 by -3 would give an acceptable 6. The product is
    // taken in 64 bits: 65536 by 65536 would not fit in 32.
    if (rows < 0 || columns < 0 || int64_t{rows} * columns > kMaxCells) {
        throw qel_XMemoryError("qel_C2DLongVector: cannot hold " + std::to_string(rows) + " x " +
                               std::to_string(columns) + " cells");
    }
    // Compares both counts, not their product: going from 2 by 6 to 3 by 4 keeps 12 cells but
    // moves them to other rows.
    if (rows == mRows && columns == mColumns)
        return;
    std::vector<int32_t> cells(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0);
    const int32_t keptRows = std::min(rows, mRows);
    const int32_t keptColumns = std::min(columns, mColumns);
    // Copied row by row because the rows start elsewhere once the column count changes: from 3 to
    // 5 columns, row 1 moves from offset 3 to offset 5.
    for (int32_t row = 0; row < keptRows; ++row) {
        const auto from = mCells.begin() + static_cast<ptrdiff_t>(row) * mColumns;
        std::copy(from, from + keptColumns, cells.begin() + static_cast<ptrdiff_t>(row) * columns);
    }
    // The allocation that can throw is behind us, so the three members change together.
    mCells = std::move(cells);
    mRows = rows;
    mColumns = columns;
}

void qel_C2DLongVector::ResizeDimension(bool rows, int32_t count)
{
    if (rows)
        Resize(count, mColumns);
    else
        Resize(mRows, count);
}

void qel_C2DLongVector::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mRows);
    stream.WriteInt32(mColumns);
    for (const int32_t cell : mCells)
        stream.WriteInt32(cell);
}

void qel_C2DLongVector::ReadLayer(qel_CReadStream& stream)
{
    const int32_t rows = stream.ReadInt32();
    const int32_t columns = stream.ReadInt32();
    stream.CheckCount(rows, 0, "qel_C2DLongVector: rows");
    stream.CheckCount(columns, 0, "qel_C2DLongVector: columns");
    const int64_t count = int64_t{rows} * columns;
    stream.CheckCount(count, 4, "qel_C2DLongVector: cells");
    if (count > kMaxCells) {
        throw qel_XFormatError("qel_C2DLongVector: " + std::to_string(rows) + " x " + std::to_string(columns) +
                               " cells exceed the largest table");
    }
    // A source that cannot tell how much it holds may claim more cells than it delivers:
    // the cells grow as they arrive, and the table changes only once all are read.
    constexpr int64_t kReserveLimit = 1 << 16;
    std::vector<int32_t> cells;
    // Reserves at most 65536 cells, 256 KB, however many the counts claim; beyond that the vector
    // grows with the data.
    cells.reserve(static_cast<size_t>(std::min(count, kReserveLimit)));
    for (int64_t i = 0; i < count; ++i)
        cells.push_back(stream.ReadInt32());
    mRows = rows;
    mColumns = columns;
    mCells = std::move(cells);
}
