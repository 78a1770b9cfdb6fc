// vl_CMTSharedLayout: what the six layouts and three selections of a summary table share:
// the attribute selection and the analysis they show.
#pragma once

#include "qel_CRect.h"
#include "qel_STableCell.h"
#include "vl_CAnalTableSharedLayout.h"

#include <cstdint>

class qel_CGraphicsContext;
class qel_CString;
class vl_CAttributeReference;
class vl_CDataElement;
class vl_CMeasuresAnalysis;

// Sizes the attribute flags to the analysis's attribute counts and answers the layouts'
// questions through the analysis (borrowed; set by the model, null before). A body column
// counts as selected when the flag of the column attribute it belongs to is on, a row
// likewise. Every query answers as for an empty table while there is no analysis. Main
// thread only.
class vl_CMTSharedLayout : public vl_CAnalTableSharedLayout {
public:
    static constexpr int32_t kNoPosition = static_cast<int32_t>(0x80000000u);

    vl_CMTSharedLayout() = default;

    void SetAnalysis(vl_CMeasuresAnalysis* analysis) { mAnalysis = analysis; }
    vl_CMeasuresAnalysis* GetAnalysis() const { return mAnalysis; }

    // The analysis's case selection is cleared.
    void ClearCellSelection() override;
    int32_t CountColumns() const;
    int32_t CountRows() const;
    int32_t CountBodyRows() const { return CountRows(); }
    int32_t GetColumnHeaderDepth() const;
    int32_t GetRowHeaderDepth() const;
    int32_t GetAxisKind(int32_t axis) const;
    int32_t GetAttributeCount(int32_t axis) const;
    int32_t GetAttributeCategoryCount(int32_t axis, int32_t attribute) const;
    // The attribute position along the axis that the cell's column (axis 0) or row (axis
    // 1) belongs to.
    int32_t GetWorldIndex(int32_t axis, const qel_STableCell& cell) const;
    // Each pair is {column-axis value, row-axis value}; a local value of -1: no attribute.
    void LocateCell(const qel_STableCell& cell, qel_STableCell& worlds, qel_STableCell& local) const;
    // The column shows the first category of an attribute (false at the column count).
    bool IsColumnGroupStart(int32_t column) const;
    bool IsRowGroupStart(int32_t row) const;

    int32_t GetShownFormulaCount(const qel_STableCell& cell) const;
    void GetFormulaText(const qel_STableCell& cell, int16_t formula, qel_CString& text) const;
    void GetFormulaValue(const qel_STableCell& cell, int16_t formula, vl_CDataElement& value) const;
    void GetCellEditText(const qel_STableCell& cell, qel_CString& text) const;
    void GetSummaryText(const qel_STableCell& cell, int16_t formula, int32_t axis, qel_CString& text) const;
    void GetSummaryValue(const qel_STableCell& cell, int16_t formula, int32_t axis, vl_CDataElement& value) const;
    void GetHeaderText(int32_t axis, const qel_STableCell& header, qel_CString& text) const;

    // Every flag off, the cell selection cleared, the kind 0 ('ATsc' when it changed).
    void ClearSelection();
    bool IsCellEditable(const qel_STableCell& cell) const;
    bool IsHeaderEditable(int32_t axis, const qel_STableCell& header) const;
    double GetCellNumber(const qel_STableCell& cell) const;
    void SetCellNumber(const qel_STableCell& cell, double number);
    bool IsCategoryNameTaken(int32_t axis, const qel_CString& name) const;
    void RenameCategory(int32_t axis, int32_t index, const qel_CString& name);
    void SelectColumnCases(int32_t column, bool extend);
    void SelectRowCases(int32_t row, bool extend);

    // The first flagged column attribute (axis 0), else the first flagged row attribute
    // (axis 1), else axis -1 and position kNoPosition.
    void GetSelectedAttribute(int32_t& axis, int32_t& position) const;
    // Nothing is written when no attribute is selected.
    void GetSelectedAttributeReference(vl_CAttributeReference& reference) const;
    bool IsColumnAttributeSelected(int32_t column) const;
    bool IsRowAttributeSelected(int32_t row) const;
    bool IsHeaderCellSelected(int32_t axis, const qel_STableCell& header) const;
    // The header cells an attribute covers: its one cell on a numeric axis, both levels of
    // its categories on a categorical one, the cell {0, 0} on an empty axis.
    qel_STableRange GetAttributeSpan(int32_t axis, int32_t position) const;
    // The flags resized to the attribute counts, all off.
    void ResetAttributeFlags();

    int32_t GetCaseCount() const;
    int32_t GetSelectedCount() const;
    int32_t GetCellCaseCount(const qel_STableCell& cell) const;
    int32_t GetCellSelectedCount(const qel_STableCell& cell) const;
    int32_t GetColumnCaseCount(int32_t column) const;
    int32_t GetColumnSelectedCount(int32_t column) const;
    int32_t GetRowCaseCount(int32_t row) const;
    int32_t GetRowSelectedCount(int32_t row) const;

private:
    vl_CMeasuresAnalysis* mAnalysis = nullptr;
};
