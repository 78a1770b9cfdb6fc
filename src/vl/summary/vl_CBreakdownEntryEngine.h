// vl_CBreakdownEntryEngine: a typed-in table of counts with its totals and chi-square.
#pragma once

#include "qel_C2DLongVector.h"
#include "qel_CStringVector.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <vector>

class vl_CDataElement;

// A rows x columns table of 32-bit counts that the user types in, with a name for each
// axis and for each row and column category (axis 0 the columns, axis 1 the rows). The
// summary-table analysis shows it in entry mode; the chi-square test uses its statistics.
// Totals and statistics are computed in reals; a grand total of 0 makes expected counts
// NaN or infinite. Main thread only.
//
// Layer 'BrEn': the axis names as a whole 'StVc' object, the number of category-name
// vectors k (int32, always 2), k 'StVc' objects (columns first), then the counts as a whole
// '2DLV' object.
class vl_CBreakdownEntryEngine : public qel_MNotifier, public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("BrEn");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CBreakdownEntryEngine, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CBreakdownEntryEngine();
    ~vl_CBreakdownEntryEngine() override;

    // -1 outside the table.
    int32_t GetCount(int32_t row, int32_t column) const;
    // Nothing outside the table.
    void SetCount(int32_t row, int32_t column, int32_t count);
    // Columns for axis 0, rows for axis 1, 0 for any other axis.
    int32_t GetSize(int32_t axis) const;
    // Keeps the counts that still fit (new ones 0), then ResizeCategoryNames. Throws
    // qel_XMemoryError for a negative size or a table too large to store.
    void SetSize(int32_t axis, int32_t n);
    // The names are n long afterwards (new ones empty); every empty name then gets its
    // default name.
    void ResizeCategoryNames(int32_t axis, int32_t n);

    // The axis-name and category-name getters leave the text as it was for an axis or
    // index outside the table; the setters change nothing there.
    void GetAxisName(int32_t axis, qel_CString& name) const;
    void SetAxisName(int32_t axis, const qel_CString& name);
    void GetCategoryName(int32_t axis, int32_t index, qel_CString& name) const;
    void SetCategoryName(int32_t axis, int32_t index, const qel_CString& name);
    // Exact comparison.
    bool HasCategoryName(int32_t axis, const qel_CString& name) const;
    // "Row" for axis 1, "Column" for axis 0, then "Category" and index + 1 (RowCategory1).
    static void MakeDefaultCategoryName(int32_t axis, int32_t index, qel_CString& name);

    // The caller empties the value. Formula 0 only, nothing for row or column -1. Inside
    // the table: the count as an integer when the table has fewer than 2 rows or columns,
    // else the text "n (E)" with the expected count E to 1 decimal ("n" alone when E is
    // NaN). Outside the table, or for a negative count, the value is emptied.
    void GetCellText(vl_CDataElement& value, int16_t formula, int32_t row, int32_t column) const;
    // The value is emptied, then set to the integer row total (axis 1) or column total
    // (axis 0) when the index lies inside the table.
    void GetTotal(int32_t axis, vl_CDataElement& value, int32_t index) const;
    // The grand total for flag 0, NaN otherwise.
    double GetGrandTotal(int32_t flag) const;
    // The grand total as a real in its default display text.
    void GetGrandTotalText(qel_CString& text) const;

    // Column total over grand total, per column.
    void GetColumnProportions(std::vector<double>& proportions) const;
    // Against the proportions (one per column, or per row), or equal shares without them;
    // 0 for a table without columns (rows).
    double ComputeRowGoodnessOfFit(int32_t row, const std::vector<double>* proportions) const;
    double ComputeColumnGoodnessOfFit(int32_t column, const std::vector<double>* proportions) const;
    double ComputeIndependenceChiSquare() const;
    // NaN for an empty table and a single cell; one row: goodness of fit of the row; one
    // column: of the column; otherwise independence (the proportions unused).
    double ComputeChiSquare(const std::vector<double>* proportions) const;
    int32_t GetDegreesOfFreedom() const;
    // cells is the number of cells, count those whose expected count is below threshold.
    void CountSmallExpected(int32_t threshold, int32_t& count, int32_t& cells) const;
    bool HasSeveralRows() const { return mCounts.GetRowCount() > 1; }
    bool HasSeveralColumns() const { return mCounts.GetColumnCount() > 1; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a vector count that is negative or beyond the bytes left;
    // errors of the stored objects pass through.
    void ReadLayer(qel_CReadStream& stream);

private:
    double RowTotal(int32_t row) const;
    double ColumnTotal(int32_t column) const;

    qel_CStringVector mAxisNames;
    std::vector<qel_CStringVector> mCategoryNames;
    qel_C2DLongVector mCounts;
};
