// qel_C2DLongVector: a streamable two-dimensional table of 32-bit integers.
#pragma once

#include "qel_LStreamableClass.h"

#include <cstdint>
#include <vector>

// Rows of int32 cells, every row exactly as long as the column count (the cell counts of a
// breakdown by two categories, for instance). Its '2DLV' layer holds the row count and the
// column count (int32 each), then the cells row by row. A value type. Main thread.
class qel_C2DLongVector : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("2DLV");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_C2DLongVector, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The most cells a table holds, so that its layer stays within an int32 length.
    static constexpr int64_t kMaxCells = (INT32_MAX - 8) / 4;

    qel_C2DLongVector() = default;
    // Throws like Resize.
    qel_C2DLongVector(int32_t rows, int32_t columns);

    int32_t GetRowCount() const { return mRows; }
    int32_t GetColumnCount() const { return mColumns; }
    // 0 <= row < rows and 0 <= column < columns.
    bool IsValidCell(int32_t row, int32_t column) const;
    // Throw std::out_of_range for a cell that IsValidCell refuses.
    int32_t GetCell(int32_t row, int32_t column) const;
    int32_t& Cell(int32_t row, int32_t column);
    // Sums as 64-bit numbers, so that large counts cannot overflow. GetRowTotal and
    // GetColumnTotal throw std::out_of_range for a row or column outside the table.
    int64_t GetTotal() const;
    int64_t GetRowTotal(int32_t row) const;
    int64_t GetColumnTotal(int32_t column) const;
    // Keeps the cells that are inside both the old and the new bounds; new cells are 0.
    // Throws qel_XMemoryError for a negative count or more than kMaxCells cells, leaving
    // the table as it was.
    void Resize(int32_t rows, int32_t columns);
    // Resize with only the row count (rows true) or the column count changed to count.
    void ResizeDimension(bool rows, int32_t count);

    // From the cells held, so that many rows of no columns (or the reverse) cannot overflow.
    int32_t GetLayerSize() const { return 8 + 4 * static_cast<int32_t>(mCells.size()); }
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError, before reading a cell, for a negative count, more cells than
    // the layer holds bytes for, or more than kMaxCells. A layer whose cells run out
    // leaves the table as it was.
    void ReadLayer(qel_CReadStream& stream);

private:
    size_t Index(int32_t row, int32_t column) const;

    int32_t mRows = 0;
    int32_t mColumns = 0;
    std::vector<int32_t> mCells;
};
