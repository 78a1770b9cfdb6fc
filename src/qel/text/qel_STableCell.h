// qel_STableCell, qel_STableRange and qel_STableRangeIterator: the cell and range records
// that all table code passes around. The column always comes first.
#pragma once

#include "qel_CString.h"

#include <cstdint>

// The "none" value of every table index field.
inline constexpr int32_t kTableNone = INT32_MIN;

// One cell: a column and a row. Plain value.
struct qel_STableCell {
    int32_t column = kTableNone;
    int32_t row = kTableNone;

    constexpr qel_STableCell() = default;
    constexpr qel_STableCell(int32_t inColumn, int32_t inRow) : column(inColumn), row(inRow) {}

    void Reset() { column = row = kTableNone; }
    // Both fields 0 or more.
    bool IsValid() const { return column >= 0 && row >= 0; }
    bool operator==(const qel_STableCell&) const = default;
    // "column,row" in decimal, without blanks ("3,12"); none shows as the smallest int32.
    qel_CString GetDefaultText() const;
};

// A rectangular block of cells from its first to its last cell, inclusive. Empty when the
// first column or row is none or a last index falls before its first. Plain value; no
// operation here notifies anyone.
struct qel_STableRange {
    int32_t firstColumn = kTableNone;
    int32_t firstRow = kTableNone;
    int32_t lastColumn = kTableNone;
    int32_t lastRow = kTableNone;

    constexpr qel_STableRange() = default;
    constexpr qel_STableRange(int32_t c1, int32_t r1, int32_t c2, int32_t r2)
        : firstColumn(c1), firstRow(r1), lastColumn(c2), lastRow(r2) {}
    constexpr qel_STableRange(const qel_STableCell& first, const qel_STableCell& last)
        : firstColumn(first.column), firstRow(first.row), lastColumn(last.column), lastRow(last.row) {}

    void Reset() { firstColumn = firstRow = lastColumn = lastRow = kTableNone; }
    qel_STableCell GetFirstCell() const { return {firstColumn, firstRow}; }
    qel_STableCell GetLastCell() const { return {lastColumn, lastRow}; }

    bool IsEmpty() const;
    bool ContainsColumn(int32_t column) const { return firstColumn <= column && column <= lastColumn; }
    bool ContainsRow(int32_t row) const { return firstRow <= row && row <= lastRow; }
    bool Contains(const qel_STableCell& cell) const { return ContainsColumn(cell.column) && ContainsRow(cell.row); }
    // Both corners of the other range lie inside this one.
    bool ContainsRange(const qel_STableRange& other) const;
    // 0 for an empty range; counted in 64 bits so that a whole large table cannot overflow.
    int64_t GetCellCount() const;
    bool operator==(const qel_STableRange&) const = default;

    // The overlap; empty (all none) when either is empty or they do not meet.
    void Intersect(const qel_STableRange& other);
    // The bounding range; an empty range takes the other, an empty other changes nothing.
    void Union(const qel_STableRange& other);
    // Takes the other range away when what is left is still a rectangle: a range wholly
    // covered becomes empty, one cut along one whole side shrinks, and a hole or a corner
    // leaves it as it was.
    void Subtract(const qel_STableRange& other);
};

// Visits the cells of a range row by row, left to right. An empty range yields none.
struct qel_STableRangeIterator {
    qel_STableRange range;
    qel_STableCell cell;

    explicit qel_STableRangeIterator(const qel_STableRange& inRange) : range(inRange) {}
    // Sets the cell to the range's first cell; false for an empty range.
    bool First();
    // Moves one column on, past the last column to the first column of the next row;
    // false once the cell has left the range.
    bool Next();
};
