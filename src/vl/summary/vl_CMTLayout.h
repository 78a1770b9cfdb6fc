// vl_CMTLayout: how the body of a summary table draws, measures and answers clicks: each
// cell's formula values stacked, attribute boundaries in wider lines, cells whose cases are
// all selected highlighted.
#pragma once

#include "qel_CEditLayoutHelper.h"

class qel_CCursor;
class vl_CMTSharedLayout;

// The table and the shared layout are borrowed (the model owns them and the layout). A
// click on an editable cell (typed-in counts) clears the table's selection and lets the
// table view edit it; any other click selects the cell's cases (Shift or Command extends).
// A committed edit that reads as one number becomes a count change; any other text is
// dropped. Main thread only.
class vl_CMTLayout : public qel_CEditLayoutHelper {
public:
    vl_CMTLayout(qel_CTable* table, vl_CMTSharedLayout& shared);

    vl_CMTSharedLayout& GetSharedLayout() const { return mShared; }

    // In the table's selection (a selected attribute), or every case of the cell selected
    // (a cell without cases never is).
    bool IsBodyCellSelected(const qel_STableCell& cell) const;
    // The selected formula's band: the highlight from the rectangle's left edge (one pixel
    // further in column 0) to its right edge less one, edged in grey above and below.
    static void DrawSelectedFormulaBand(qel_CGraphicsContext& context, const qel_STableCell& cell,
                                        const qel_CRect& rect, double top, double height);

    void DrawSelectionBackground(qel_CGraphicsContext& context, const qel_STableRange& range) override;
    void DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    void DrawColumnLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) override;
    void DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) override;
    // Each shown formula's text on a line of its own, from 3 below the top.
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    qel_CString GetCellText(const qel_STableCell& cell) const override;
    void SetCellText(const qel_STableCell&, const qel_CString&) override {}
    qel_CPoint MeasureCell(const qel_STableCell& cell) const override { return MeasureCellText(cell); }
    // 6 + the widest line by 3 + the lines' heights, 3 apart; an empty text, or a cell
    // without formulas, measures as "100".
    qel_CPoint MeasureCellText(const qel_STableCell& cell) const override;
    void ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                   const qel_STableCell& cell) override;
    bool CanSelectCell(const qel_STableCell& cell) const override;
    // The framework's text cursor (1) over an editable cell, the application's cursor 128
    // over any other; always set.
    bool AdjustCursor(const qel_CPoint& point, const qel_STableCell& cell) override;
    // Shows the cursor; one whose art the program lacks (or a program without cursor
    // services) leaves the cursor shown as it is, which nothing depends on.
    static void ShowCursor(const qel_CCursor& (*cursor)());
    // A typed number becomes the cell's count through vl_CChangeCellCountCmd on the editor's
    // command owner (set directly without one); text that is not a number changes nothing.
    void CommitEditor(const qel_STableCell& cell, qel_CEditView& editor) override;

private:
    vl_CMTSharedLayout& mShared;
};

// The grid lines of a summary-table pane along one direction: with group starts 2 pixels
// wide; lines inside a group begin at innerStart. Shared by the body and the headers.
void vl_DrawSummaryGridLines(qel_CGraphicsContext& context, const qel_CTable& table, bool columns,
                             const qel_CRect& rect, int32_t first, int32_t last, const vl_CMTSharedLayout& shared,
                             double innerStart);
