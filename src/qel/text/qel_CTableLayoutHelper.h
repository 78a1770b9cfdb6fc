// qel_CTableLayoutHelper and qel_CStdLayoutHelper: what the cells of a table view look
// like, how they are measured and which cell a point concerns.
#pragma once

#include "qel_CColor.h"
#include "qel_CPen.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CTextAlignment.h"
#include "qel_CTextStyle.h"
#include "qel_MNotifier.h"
#include "qel_STableCell.h"

#include <memory>

class qel_CEditView;
class qel_CGraphicsContext;
class qel_CMouseEvent;
class qel_CPopupMenu;
class qel_CTable;
class qel_CTableView;

// The abstract layout of one table (not owned; it must outlive the layout). Rectangles and
// points are in the view's content coordinates, which equal the geometry's. Broadcasts
// -102 when destroyed, so that a view showing it can forget it. Main thread only.
class qel_CTableLayoutHelper : public qel_MNotifier {
public:
    explicit qel_CTableLayoutHelper(qel_CTable* table) : mTable(table) {}
    ~qel_CTableLayoutHelper() override = default;

    virtual void SetTable(qel_CTable* table) { mTable = table; }
    qel_CTable* GetTable() const { return mTable; }
    void SetGridLines(bool rowLines, bool columnLines)
    {
        mDrawRowLines = rowLines;
        mDrawColumnLines = columnLines;
    }
    bool DrawsRowLines() const { return mDrawRowLines; }
    bool DrawsColumnLines() const { return mDrawColumnLines; }

    virtual void EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range) = 0;
    virtual void DrawSelectionBackground(qel_CGraphicsContext& context, const qel_STableRange& range) = 0;
    virtual void DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell) = 0;
    virtual void DrawGrid(qel_CGraphicsContext& context, const qel_STableRange& range) = 0;
    virtual void DrawColumnLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) = 0;
    virtual void DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) = 0;
    // The column (row) whose right (bottom) boundary a point may grab; none in the base.
    virtual int32_t ColumnBoundaryAt(const qel_CPoint&) const { return kTableNone; }
    virtual int32_t RowBoundaryAt(const qel_CPoint&) const { return kTableNone; }
    virtual void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) = 0;
    virtual void InvertSelection(qel_CGraphicsContext& context, const qel_STableRange& range) = 0;
    virtual qel_CString GetCellText(const qel_STableCell& cell) const = 0;
    // The text of a tool tip over the cell while the mouse rests there (the whole of a text
    // the cell cannot show, say); empty for none, as here.
    virtual qel_CString GetCellTip(const qel_STableCell&) const { return {}; }
    virtual void SetCellText(const qel_STableCell& cell, const qel_CString& text) = 0;
    virtual qel_CPoint MeasureCell(const qel_STableCell& cell) const = 0;
    virtual qel_CPoint MeasureRange(const qel_STableRange& range) const = 0;
    // The widest and tallest MeasureCellText of the column's cells, plus 8 by 4.
    virtual qel_CPoint MeasureColumn(int32_t column) const;
    virtual bool AdjustCursor(const qel_CPoint& point, const qel_STableCell& cell) = 0;
    virtual void ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                           const qel_STableCell& cell) = 0;
    // The context menu of a click on the cell (point and cell in content coordinates), or
    // none (the base), which leaves the click to the view's super views.
    virtual std::unique_ptr<qel_CPopupMenu> MakeCellContextMenu(const qel_CMouseEvent& event,
                                                                const qel_STableCell& cell);
    virtual bool CanSelectCell(const qel_STableCell& cell) const = 0;
    virtual bool UsesCellCursor(const qel_STableCell&) const { return false; }
    // The editor view for the cell, or null.
    virtual qel_CEditView* BeginEditing(qel_CTableView& view, const qel_STableCell& cell) = 0;
    // The editor's rectangle; answers whether it holds more than one line.
    virtual bool GetEditRect(const qel_STableCell& cell, qel_CRect& rect) const = 0;
    virtual void EndEditing(qel_CTableView&) {}
    virtual void LoadEditor(const qel_STableCell& cell, qel_CEditView& editor) = 0;
    virtual void CommitEditor(const qel_STableCell& cell, qel_CEditView& editor) = 0;
    // 60 by 20 in the base.
    virtual qel_CPoint MeasureCellText(const qel_STableCell&) const { return qel_CPoint(60, 20); }
    virtual void FillColumns(qel_CGraphicsContext& context, const qel_CRect& rect, const qel_CColor& colour,
                             int32_t first, int32_t last) = 0;
    virtual void FillRows(qel_CGraphicsContext& context, const qel_CRect& rect, const qel_CColor& colour,
                          int32_t first, int32_t last) = 0;
    virtual qel_CTextAlignment GetCellAlignment(const qel_STableCell& cell) const = 0;
    virtual qel_CPoint GetTextOrigin(const qel_STableCell& cell) const = 0;
    virtual qel_CTextStyle GetCellTextStyle(const qel_STableCell& cell) const = 0;
    // Ascent + descent of the cell's style.
    virtual double GetCellLineHeight(const qel_STableCell& cell) const = 0;
    // True when the cell has colours of its own: background, and text (text may be left
    // as its default candidate, the scheme's text colour).
    virtual bool GetCellColors(const qel_STableCell& cell, qel_CColor& background, qel_CColor& text) const = 0;

private:
    qel_CTable* mTable;
    bool mDrawRowLines = false;
    bool mDrawColumnLines = false;
};

// The standard layout: each cell's text in one style, centred, with 3-pixel margins,
// optional grid lines and the highlight colour under selected cells. Subclasses change
// the look through the per-cell queries.
class qel_CStdLayoutHelper : public qel_CTableLayoutHelper {
public:
    static constexpr double kMargin = 3.0;

    explicit qel_CStdLayoutHelper(qel_CTable* table);

    void SetColors(const qel_CColor& background, const qel_CColor& selectionBackground);
    void SetColor(const qel_CColor& colour) { SetColors(colour, colour); }
    void SetGridStyle(const qel_CPenColors& paint, const qel_CPen& pen);
    void SetTextStyle(const qel_CPenColors& paint, const qel_CPen& pen);
    void SetAlignment(const qel_CTextAlignment& alignment) { mAlignment = alignment; }
    const qel_CColor& GetBackgroundColor() const { return mBackground; }
    void GetBackgroundColors(bool selected, qel_CColor& background, qel_CColor* text) const;

    void EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range) override;
    void DrawSelectionBackground(qel_CGraphicsContext& context, const qel_STableRange& range) override;
    void DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    void DrawGrid(qel_CGraphicsContext& context, const qel_STableRange& range) override;
    void DrawColumnLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) override;
    void DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) override;
    // The grab zone reaches 4 pixels into the column left of a boundary and 1 into the
    // column right of it.
    int32_t ColumnBoundaryAt(const qel_CPoint& point) const override;
    int32_t RowBoundaryAt(const qel_CPoint& point) const override;
    // Wrapped text when the inset cell is at least 1.5 lines high, else one line cut to
    // the width with an ellipsis. Draws over whatever was drawn before.
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    void InvertSelection(qel_CGraphicsContext& context, const qel_STableRange& range) override;
    qel_CString GetCellText(const qel_STableCell& cell) const override { return cell.GetDefaultText(); }
    void SetCellText(const qel_STableCell&, const qel_CString&) override {}
    qel_CPoint MeasureCell(const qel_STableCell& cell) const override;
    qel_CPoint MeasureRange(const qel_STableRange& range) const override;
    qel_CPoint MeasureCellText(const qel_STableCell& cell) const override { return MeasureCell(cell); }
    bool AdjustCursor(const qel_CPoint&, const qel_STableCell&) override { return false; }
    void ClickCell(qel_CTableView&, const qel_CMouseEvent&, const qel_CPoint&, const qel_STableCell&) override {}
    bool CanSelectCell(const qel_STableCell&) const override { return false; }
    qel_CEditView* BeginEditing(qel_CTableView&, const qel_STableCell&) override { return nullptr; }
    bool GetEditRect(const qel_STableCell&, qel_CRect& rect) const override
    {
        rect = qel_CRect();
        return false;
    }
    void LoadEditor(const qel_STableCell&, qel_CEditView&) override {}
    void CommitEditor(const qel_STableCell&, qel_CEditView&) override {}
    void FillColumns(qel_CGraphicsContext& context, const qel_CRect& rect, const qel_CColor& colour, int32_t first,
                     int32_t last) override;
    void FillRows(qel_CGraphicsContext& context, const qel_CRect& rect, const qel_CColor& colour, int32_t first,
                  int32_t last) override;
    qel_CTextAlignment GetCellAlignment(const qel_STableCell&) const override { return mAlignment; }
    qel_CPoint GetTextOrigin(const qel_STableCell& cell) const override;
    qel_CTextStyle GetCellTextStyle(const qel_STableCell& cell) const override;
    double GetCellLineHeight(const qel_STableCell& cell) const override;
    bool GetCellColors(const qel_STableCell&, qel_CColor&, qel_CColor&) const override { return false; }

protected:
    static void Fill(qel_CGraphicsContext& context, const qel_CRect& rect, const qel_CColor& colour);

private:
    qel_CColor mBackground;
    qel_CColor mSelectionBackground;
    qel_CPenColors mGridPaint;
    qel_CPen mGridPen;
    qel_CTextAlignment mAlignment{2, 48};
    qel_CPenColors mTextPaint;
    qel_CPenColors mHighlightedTextPaint;
    qel_CPen mTextPen;
    // The line height of the last style measured: measuring makes an offscreen surface,
    // and every visible cell asks.
    mutable qel_CTextStyle mMeasuredStyle;
    mutable double mMeasuredLineHeight = -1;
    mutable double mMeasuredWidestChar = 0;
    void MeasureStyle(const qel_CTextStyle& style) const;
};
