// vl_CAnovaTable: the read-only analysis-of-variance table of a test (source, degrees of
// freedom, sums of squares, mean squares, F, P), with its layouts vl_CColumnarResultsLayout
// and vl_CAnovaTableLayout and the bundle vl_LAnovaTable of a table and its layout.
#pragma once

#include "qel_CTable.h"
#include "qel_CTableLayoutHelper.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CSimplePropertyList;
class qel_CTableHideShowGeometry;
class qel_CTableSelection;
class vl_CAnovaTable;
class vl_COperand;
class vl_CDataElement;
class vl_CStatTest;

// One number format per table column, in column order ('BsFr' the notation, '#dig' the
// digits; a new one is fixed with 4 decimals). The table keeps the formats in step with its
// columns. Main thread only.
class vl_CColumnarResultsLayout : public qel_CStdLayoutHelper {
public:
    explicit vl_CColumnarResultsLayout(qel_CTable* table);
    ~vl_CColumnarResultsLayout() override;

    // Nothing for a count of 0 or less; at outside the table's columns appends.
    virtual void InsertColumnFormats(int32_t at, int32_t count);
    // Nothing for a count of 0 or less; the range is cut to the formats there are.
    virtual void RemoveColumnFormats(int32_t at, int32_t count);

    int32_t GetColumnFormatCount() const;
    // The column must have a format.
    const qel_CSimplePropertyList& GetColumnFormat(int32_t column) const;
    void SetColumnFormat(int32_t column, uint32_t notation, int32_t digits);
    void SetColumnFormatCount(int32_t count);

private:
    std::vector<std::unique_ptr<qel_CSimplePropertyList>> mFormats;
};

// Rows 0 and 1 are headings (row 0 only shown verbose), then k source rows, the Error row
// and the Total row; columns: source, DF, SS, MS, F, P. Every number is an operand of the
// owning test, which a subclass names (GetCellOperand); nothing is stored in the table.
// Neither the table nor the test is owned. Main thread only.
class vl_CAnovaTableLayout : public vl_CColumnarResultsLayout {
public:
    // The table's texts (string list 850).
    static constexpr int16_t kTextsList = vl_UResourceIDs::kAnovaLabelsList;
    enum EColumn : int32_t { kSourceColumn, kDFColumn, kSSColumn, kMSColumn, kFColumn, kPColumn, kColumnCount };

    explicit vl_CAnovaTableLayout(qel_CTable* table);

    vl_CStatTest* GetTest() const { return mTest; }
    void SetTest(vl_CStatTest* test) { mTest = test; }

    // Headings and labels are drawn as text; values as DrawCellValue draws them.
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    qel_CString GetCellText(const qel_STableCell& cell) const override;
    // Row 0 centred at the bottom, row 1 centred; labels left, values right, all
    // vertically centred.
    qel_CTextAlignment GetCellAlignment(const qel_STableCell& cell) const override;
    // The standard origin, row 0 one margin lower.
    qel_CPoint GetTextOrigin(const qel_STableCell& cell) const override;
    // Headings and labels in the default text style, values in the default text font.
    qel_CTextStyle GetCellTextStyle(const qel_STableCell& cell) const override;

    // The table's rows less the four heading, Error and Total rows.
    int32_t GetSourceRowCount() const;
    // The verbose (two-line) or terse heading of the test's verbose flag.
    virtual void GetHeadingText(const qel_STableCell& cell, qel_CString& text) const;
    virtual void GetRowLabel(const qel_STableCell& cell, qel_CString& text) const;
    // "Groups", "Error", "Total".
    virtual void GetSourceLabel(int32_t index, qel_CString& text) const;
    virtual void GetErrorLabel(qel_CString& text) const;
    virtual void GetTotalLabel(qel_CString& text) const;
    // The operand's value as FormatCellValue gives it; empty without an operand.
    virtual void GetValueText(const qel_STableCell& cell, qel_CString& text) const;
    // None here; the test's own layout names them.
    virtual vl_COperand* GetCellOperand(const qel_STableCell& cell) const;
    // A copy of the operand's value; empty without an operand.
    virtual void GetCellValue(const qel_STableCell& cell, vl_CDataElement& value) const;

    // Each column's format from the largest magnitude of its numbers (values that are not
    // numbers are passed over): DF whole numbers; SS and MS general with 6 digits below
    // 0.001 (but above 0) or from 10000, else 2, 3 or 4 decimals from 1000, 100 and below;
    // F general with 6 digits from 10000, else 2 decimals from 1000, else 3; the rest 4.
    void ChooseColumnFormats();

protected:
    // The value's text with its unit in the cell column's format; in the P column a
    // P-value below 0.0001 reads "< 0.0001", as the result text shows it. Empty for a
    // column without a format.
    void FormatCellValue(const qel_STableCell& cell, const vl_CDataElement& value, qel_CString& text) const;
    // Draws a value cell (row 2 on, a column with a format): a number with its unit in its
    // column's format, right, or, for a small P-value, its text as FormatCellValue gives it.
    void DrawCellValue(qel_CGraphicsContext& context, const qel_STableCell& cell, const vl_CDataElement& value,
                       bool selected);

private:
    vl_CStatTest* mTest = nullptr;
};

// The table itself: a hide/show geometry (columns 60 wide, rows 20 high), the selection it
// is given (owned), no storage. It has no class node and is never streamed; its owner builds
// it again. The layout is not owned. Main thread only.
class vl_CAnovaTable : public qel_CTable {
public:
    explicit vl_CAnovaTable(std::unique_ptr<qel_CTableSelection> selection);
    ~vl_CAnovaTable() override;

    // The base, then the layout's formats, so that they match the columns one to one.
    void InsertColumns(int32_t at, int32_t count) override;
    void RemoveColumns(int32_t at, int32_t count) override;
    virtual vl_CAnovaTableLayout* GetLayout() const { return mLayout; }
    void SetLayout(vl_CAnovaTableLayout* layout) { mLayout = layout; }
    qel_CTableHideShowGeometry& GetHideShowGeometry() const;

    // Inserts rows above the Error row, or removes source rows from the last one up.
    void SetSourceRowCount(int32_t count);
    void UpdateColumnFormats();
    // Each column as wide as its widest text plus 8.
    void FitColumnWidths();
    // Terse hides row 0 and makes row 1 20 high; verbose shows row 0 and makes row 1 16
    // high. Then the widths are fitted.
    void SetVerbose(bool verbose);

protected:
    static constexpr double kVerboseHeadingHeight = 16;
    static constexpr double kTerseHeadingHeight = 20;
    // The height of row 1, the second heading line.
    void SetHeadingRowHeight(double height);

private:
    vl_CAnovaTableLayout* mLayout = nullptr;
};

// A table with its layout L (a vl_CAnovaTableLayout that names the test's operands) as a
// member: five rows (one source) and six columns, row 1 16 high.
template <class L>
class vl_LAnovaTable : public vl_CAnovaTable {
public:
    template <class Test>
    vl_LAnovaTable(std::unique_ptr<qel_CTableSelection> selection, Test* test)
        : vl_CAnovaTable(std::move(selection)), mLayout(this)
    {
        mLayout.SetTest(test);
        mLayout.SetOwner(test);
        SetLayout(&mLayout);
        InsertRows(0, 5);
        InsertColumns(0, vl_CAnovaTableLayout::kColumnCount);
        SetHeadingRowHeight(kVerboseHeadingHeight);
    }
    L& GetTableLayout() { return mLayout; }

private:
    L mLayout;
};
