// vl_CMTSummaryLayout and vl_CMTGrandTotalLayout: how a summary table's column summary,
// row summary and grand total draw their stacked values and answer clicks.
#pragma once

#include "qel_CTableLayoutHelper.h"

class qel_CString;
class vl_CDataElement;
class vl_CMTSharedLayout;

// The summary of one axis (0 the column summary below the body, 1 the row summary right of
// it, -1 the grand total): each cell shows the summary formulas' values of its column (row)
// stacked, highlighted when every case it counts is selected. A click selects the
// column's (row's) cases, Shift or Command extending. The table and the shared layout are
// borrowed. Main thread only.
class vl_CMTSummaryLayout : public qel_CStdLayoutHelper {
public:
    vl_CMTSummaryLayout(qel_CTable* table, vl_CMTSharedLayout& shared, int32_t axis);

    int32_t GetAxis() const { return mAxis; }
    vl_CMTSharedLayout& GetSharedLayout() const { return mShared; }

    virtual void GetSummaryText(const qel_STableCell& cell, int16_t formula, qel_CString& text) const;
    // The column (axis 0) or row (axis 1) attribute is selected, or all its cases are.
    virtual bool IsSummaryCellSelected(const qel_STableCell& cell) const;

    void DrawColumnLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) override;
    void DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) override;
    void DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    qel_CString GetCellText(const qel_STableCell&) const override { return qel_CString(); }
    // As the body's, but an empty summary text is measured as it is.
    qel_CPoint MeasureCellText(const qel_STableCell& cell) const override;
    qel_CPoint MeasureCell(const qel_STableCell& cell) const override { return MeasureCellText(cell); }
    void ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                   const qel_STableCell& cell) override;
    bool GetCellColors(const qel_STableCell& cell, qel_CColor& background, qel_CColor& text) const override;
    // The application's cursor 128 (a click selects cases); always set.
    bool AdjustCursor(const qel_CPoint& point, const qel_STableCell& cell) override;

private:
    vl_CMTSharedLayout& mShared;
    int32_t mAxis;
};

// The grand total: the whole collection's summary values; it shows as selected (its
// background) when every case is selected, and a click selects every case.
class vl_CMTGrandTotalLayout : public vl_CMTSummaryLayout {
public:
    vl_CMTGrandTotalLayout(qel_CTable* table, vl_CMTSharedLayout& shared);

    // Empty for a cell outside the table.
    void GetSummaryText(const qel_STableCell& cell, int16_t formula, qel_CString& text) const override;
    bool IsSummaryCellSelected(const qel_STableCell&) const override { return false; }
    bool IsGrandTotalSelected() const;
    void DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    void ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                   const qel_STableCell& cell) override;
};
