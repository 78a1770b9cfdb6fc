/*
 * Draws, measures and handles clicks on the stacked summary values of a table's columns, rows and
 * grand total. The axis given at construction decides whether a cell's column or its row picks the
 * cases. Drawing and measuring walk the same formulas through the virtual GetSummaryText, so the
 * grand total replaces the text, selection test, background and click but shares the stacking. A
 * highlight has two sources: the whole cell when its cases are selected, and a band behind the
 * formula selected in the analysis. Clicks change the case selection in the analysis, not the
 * attribute flags.
 */
#include "vl_CMTSummaryLayout.h"

#include "qel_CGraphicsContext.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_StandardColors.h"
#include "qel_USystemCursors.h"
#include "vl_CMTLayout.h"
#include "vl_CMTSharedLayout.h"
#include "vl_CMeasuresAnalysis.h"

#include <algorithm>

namespace {
// One of these bits is enough to extend, since the click handlers compare the masked modifiers
// with 0.
constexpr uint16_t kExtendModifiers = 0x0200 | 0x0100;

qel_CPenColors Paint(const qel_CColor& colour)
{
    qel_CPenColors paint;
    InitPenColors(paint, colour, WhiteColor, kTransferCopy);
    return paint;
}
}  // namespace

vl_CMTSummaryLayout::vl_CMTSummaryLayout(qel_CTable* table, vl_CMTSharedLayout& shared, int32_t axis)
    : qel_CStdLayoutHelper(table), mShared(shared), mAxis(axis)
{
}

void vl_CMTSummaryLayout::GetSummaryText(const qel_STableCell& cell, int16_t formula, qel_CString& text) const
{
    mShared.GetSummaryText(cell, formula, mAxis, text);
}

// A selected attribute settles the answer before cases are counted. An axis other than 0 or 1 has
// no column or row to test and is not selected.
bool vl_CMTSummaryLayout::IsSummaryCellSelected(const qel_STableCell& cell) const
{
    if (mAxis == 0) {
        if (mShared.IsColumnAttributeSelected(cell.column))
            return true;
        const int32_t selected = mShared.GetColumnSelectedCount(cell.column);
        // A column without cases would match as 0 of 0, so the count must also be above 0: 5 of 5
        // is selected, 4 of 5 and 0 of 0 are not.
        return selected > 0 && selected == mShared.GetColumnCaseCount(cell.column);
    }
    if (mAxis == 1) {
        if (mShared.IsRowAttributeSelected(cell.row))
            return true;
        const int32_t selected = mShared.GetRowSelectedCount(cell.row);
        return selected > 0 && selected == mShared.GetRowCaseCount(cell.row);
    }
    return false;
}

// Adds a black line at the left edge of column 0 after the inherited lines, whichever columns are
// asked for. Without a table or geometry there is no edge to find, and only the inherited lines
// are drawn.
void vl_CMTSummaryLayout::DrawColumnLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first,
                                          int32_t last)
{
    qel_CStdLayoutHelper::DrawColumnLines(context, rect, first, last);
    if (GetTable() == nullptr || GetTable()->GetGeometry() == nullptr)
        return;
    double left = 0, right = 0;
    GetTable()->GetGeometry()->GetColumnExtent(0, left, right);
    context.DrawLine(qel_CPoint(left, rect.top), qel_CPoint(left, rect.bottom), 1, Paint(qel_CColor::From8Bit(0, 0, 0)));
}

void vl_CMTSummaryLayout::DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first,
                                       int32_t last)
{
    qel_CStdLayoutHelper::DrawRowLines(context, rect, first, last);
    if (GetTable() == nullptr || GetTable()->GetGeometry() == nullptr)
        return;
    double top = 0, bottom = 0;
    GetTable()->GetGeometry()->GetRowExtent(0, top, bottom);
    context.DrawLine(qel_CPoint(rect.left, top), qel_CPoint(rect.right, top), 1, Paint(qel_CColor::From8Bit(0, 0, 0)));
}

bool vl_CMTSummaryLayout::AdjustCursor(const qel_CPoint&, const qel_STableCell&)
{
    vl_CMTLayout::ShowCursor(qel_USystemCursors::GetAppCursor128);
    return true;
}

// The two colours are written only when the result is true, so a caller must not read them after
// false.
bool vl_CMTSummaryLayout::GetCellColors(const qel_STableCell& cell, qel_CColor& background, qel_CColor& text) const
{
    if (!IsSummaryCellSelected(cell))
        return false;
    background = GetColorScheme().GetHiliteColor();
    text = GetHiliteTextColor(GetColorScheme());
    return true;
}

void vl_CMTSummaryLayout::DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    // DrawCell turns its own highlights off when printing too, so the printed text is black with
    // no background behind it.
    if (context.IsPrinting())
        return;
    qel_CStdLayoutHelper::DrawCellBackground(context, cell);
}

// Each line is as high as the digit 1, not as its own text, so an empty value still takes its
// place. With a line height of 12, the lines start 3, 18 and 33 below the cell's top.
// MeasureCellText has to use the same spacing or lines would be cut off.
void vl_CMTSummaryLayout::DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    if (GetTable() == nullptr || GetTable()->GetGeometry() == nullptr || !GetTable()->IsValidCell(cell) ||
        cell.row >= mShared.CountBodyRows())
        return;
    const qel_CRect rect = GetTable()->GetGeometry()->GetCellRect(cell);
    const qel_CTextStyle& font = GetDefaultTextFont();
    const double h = qel_CGraphicsContext::MeasureStringOffscreen("1", font).y;
    const vl_CMeasuresAnalysis* analysis = mShared.GetAnalysis();
    // A typed table of counts has no formulas, yet shows its totals.
    const int32_t n = mShared.GetShownFormulaCount(cell);
    // The -2 for a missing analysis can't equal a loop index, which starts at 0, so no band is
    // drawn.
    const int32_t selectedFormula = analysis == nullptr ? -2 : analysis->GetSelectedIndex();
    const bool cellSelected = !context.IsPrinting() && IsSummaryCellSelected(cell);
    double top = rect.top + 3;
    for (int32_t i = 0; i < n; ++i) {
        bool selected = cellSelected;
        if (!context.IsPrinting() && i == selectedFormula) {
            qel_CPenColors band;
            InitPenColors(band, GetColorScheme().GetHiliteColor(), GetColorScheme().GetHiliteColor(), kTransferCopy);
            // In column 0 the band starts 1 further right, clear of the line DrawColumnLines puts
            // on that edge. It is drawn before the text, which would otherwise be covered.
            context.DrawRect(qel_CRect(rect.left + (cell.column == 0 ? 1 : 0), top, rect.right - 1, top + h), 2, band);
            selected = true;
        }
        qel_CString text;
        GetSummaryText(cell, static_cast<int16_t>(i), text);
        const qel_CColor colour = selected ? GetHiliteTextColor(GetColorScheme()) : qel_CColor::From8Bit(0, 0, 0);
        context.DrawString(text, qel_CPoint(rect.left + 3, top), font, qel_CTextAlignment(0, 0), 1, Paint(colour));
        top += h + 3;
    }
}

qel_CPoint vl_CMTSummaryLayout::MeasureCellText(const qel_STableCell& cell) const
{
    const int32_t n = mShared.GetShownFormulaCount(cell);
    const qel_CTextStyle& font = GetDefaultTextFont();
    double width = 0;
    double height = 3;
    // Runs once even without formulas, so that such a cell is measured as if it held "100" and
    // does not shrink to its margins.
    for (int32_t i = 0; i < std::max(n, 1); ++i) {
        qel_CString text = "100";
        if (n != 0) {
            text.clear();
            GetSummaryText(cell, static_cast<int16_t>(i), text);
        }
        const qel_CPoint size = qel_CGraphicsContext::MeasureStringOffscreen(text, font);
        width = std::max(width, size.x);
        height += std::max(size.y, qel_CGraphicsContext::MeasureStringOffscreen("1", font).y) + 3;
    }
    return qel_CPoint(6 + width, height);
}

// The kind is set first, because a changed kind makes the table selections clear their own range
// before the cases change.
void vl_CMTSummaryLayout::ClickCell(qel_CTableView&, const qel_CMouseEvent& event, const qel_CPoint&,
                                    const qel_STableCell& cell)
{
    const bool extend = (event.GetModifiers() & kExtendModifiers) != 0;
    mShared.SetSelectionKind(vl_CAnalTableSharedLayout::kSelectCells);
    if (mAxis == 0)
        mShared.SelectColumnCases(cell.column, extend);
    else if (mAxis == 1)
        mShared.SelectRowCases(cell.row, extend);
}

// Axis -1 keeps the inherited code from using a column or row; the overrides below supply the
// whole collection's values instead.
vl_CMTGrandTotalLayout::vl_CMTGrandTotalLayout(qel_CTable* table, vl_CMTSharedLayout& shared)
    : vl_CMTSummaryLayout(table, shared, -1)
{
}

void vl_CMTGrandTotalLayout::GetSummaryText(const qel_STableCell& cell, int16_t formula, qel_CString& text) const
{
    vl_CMeasuresAnalysis* analysis = GetSharedLayout().GetAnalysis();
    if (analysis == nullptr || GetTable() == nullptr || !GetTable()->IsValidCell(cell)) {
        text.clear();
        return;
    }
    // The cell only had to be valid: the total depends on the formula alone.
    analysis->GetGrandTotalText(formula, text);
}

bool vl_CMTGrandTotalLayout::IsGrandTotalSelected() const
{
    const int32_t selected = GetSharedLayout().GetSelectedCount();
    return selected > 0 && selected == GetSharedLayout().GetCaseCount();
}

// Fills the cell itself because IsSummaryCellSelected is false here, so GetCellColors offers no
// highlight. The text over it stays black, except on the selected formula's band.
void vl_CMTGrandTotalLayout::DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    if (context.IsPrinting() || !IsGrandTotalSelected() || GetTable() == nullptr || GetTable()->GetGeometry() == nullptr)
        return;
    qel_CPenColors paint;
    InitPenColors(paint, GetColorScheme().GetHiliteColor(), GetColorScheme().GetHiliteColor(), kTransferCopy);
    context.DrawRect(GetTable()->GetGeometry()->GetCellRect(cell), 2, paint);
}

void vl_CMTGrandTotalLayout::ClickCell(qel_CTableView&, const qel_CMouseEvent& event, const qel_CPoint&,
                                       const qel_STableCell&)
{
    // The kind changes even when there is no analysis whose cases could be selected.
    GetSharedLayout().SetSelectionKind(vl_CAnalTableSharedLayout::kSelectCells);
    if (vl_CMeasuresAnalysis* analysis = GetSharedLayout().GetAnalysis(); analysis != nullptr)
        analysis->SelectAllCases((event.GetModifiers() & kExtendModifiers) != 0);
}
