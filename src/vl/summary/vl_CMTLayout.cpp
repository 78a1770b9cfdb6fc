/*
 * Draws, measures and edits the body cells of a summary table, taking texts, case counts and
 * editability from the shared layout and the selected formula from its analysis. DrawCell stacks
 * the formula texts and MeasureCellText reserves the room that this stacking needs, so the spacing
 * in the two has to agree. A click either clears the selection or selects cases in the analysis,
 * and a committed number ends in a command or directly in the shared layout. The grid line
 * function is free-standing and gets its table, direction and groups as arguments.
 */
#include "vl_CMTLayout.h"

#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_CTableView.h"
#include "qel_StandardColors.h"
#include "qel_CSystemEvent.h"
#include "qel_Exceptions.h"
#include "qel_UNumberText.h"
#include "qel_USystemCursors.h"
#include "vl_CChangeCellCountCmd.h"
#include "vl_CMTSharedLayout.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_UCaseValueCell.h"

#include <algorithm>

namespace {
// Either bit alone extends the selection, because ClickCell tests the mask for non-zero.
constexpr uint16_t kExtendModifiers = 0x0200 | 0x0100;
constexpr qel_CColor kBandEdgeColor = qel_CColor::From8Bit(160, 160, 164);

qel_CPenColors Paint(const qel_CColor& colour)
{
    qel_CPenColors paint;
    InitPenColors(paint, colour, WhiteColor, kTransferCopy);
    return paint;
}

void FillRect(qel_CGraphicsContext& context, const qel_CRect& rect, const qel_CColor& colour)
{
    context.DrawRect(rect, 2, Paint(colour));
}
}  // namespace

// Walks from line first to line last + 1, since n columns or rows have n + 1 edges, and keeps a
// running position by adding sizes. Without a geometry, or with first beyond last + 1, it draws
// nothing.
void vl_DrawSummaryGridLines(qel_CGraphicsContext& context, const qel_CTable& table, bool columns,
                             const qel_CRect& rect, int32_t first, int32_t last, const vl_CMTSharedLayout& shared,
                             double innerStart)
{
    const qel_CTableGeometry* geometry = table.GetGeometry();
    if (geometry == nullptr || first > last + 1)
        return;
    const qel_CPenColors paint = Paint(kBandEdgeColor);
    const int32_t count = columns ? shared.CountColumns() : shared.CountRows();
    double start = 0, end = 0;
    if (columns)
        geometry->GetColumnExtent(first, start, end);
    else
        geometry->GetRowExtent(first, start, end);
    // A line sits one pixel before the column or row it precedes: two columns 60 wide that start
    // at 0 get lines at -1, 59 and 119.
    double at = start - 1;
    for (int32_t i = first; i <= last + 1; ++i) {
        const bool group = columns ? shared.IsColumnGroupStart(i) : shared.IsRowGroupStart(i);
        // The closing edge (i equal to the count) runs the full length like a group start, but is
        // 1 pixel wide unless it is one. The remaining lines begin at innerStart, or at the
        // rectangle's edge if that lies further in.
        const bool outer = group || i == count;
        const double from = outer ? (columns ? rect.top : rect.left)
                                  : std::max(columns ? rect.top : rect.left, innerStart);
        qel_CPen pen = StandardPen;
        pen.width = group ? 2 : 1;
        if (columns)
            context.DrawLine(qel_CPoint(at, from), qel_CPoint(at, rect.bottom), 1, paint, pen);
        else
            context.DrawLine(qel_CPoint(from, at), qel_CPoint(rect.right, at), 1, paint, pen);
        at += columns ? geometry->GetColumnWidth(i) : geometry->GetRowHeight(i);
    }
}

vl_CMTLayout::vl_CMTLayout(qel_CTable* table, vl_CMTSharedLayout& shared) : qel_CEditLayoutHelper(table), mShared(shared)
{
}

bool vl_CMTLayout::IsBodyCellSelected(const qel_STableCell& cell) const
{
    const qel_CTableSelection* selection = GetTable() != nullptr ? GetTable()->GetSelection() : nullptr;
    if (selection != nullptr && selection->Contains(cell))
        return true;
    // A cell with 3 of 3 cases selected counts as selected, one with 2 of 3 does not; the test for
    // more than zero keeps a cell with 0 of 0 from matching.
    const int32_t selected = mShared.GetCellSelectedCount(cell);
    return selected > 0 && selected == mShared.GetCellCaseCount(cell);
}

void vl_CMTLayout::DrawSelectedFormulaBand(qel_CGraphicsContext& context, const qel_STableCell& cell,
                                           const qel_CRect& rect, double top, double height)
{
    const qel_CRect band(rect.left + (cell.column == 0 ? 1 : 0), top, rect.right - 1, top + height);
    FillRect(context, band, GetColorScheme().GetHiliteColor());
    const qel_CPenColors edge = Paint(kBandEdgeColor);
    context.DrawLine(qel_CPoint(band.left, band.top), qel_CPoint(band.right, band.top), 1, edge);
    context.DrawLine(qel_CPoint(band.left, band.bottom), qel_CPoint(band.right, band.bottom), 1, edge);
}

void vl_CMTLayout::DrawSelectionBackground(qel_CGraphicsContext&, const qel_STableRange&)
{
    // The cells' own backgrounds show the selection, whatever made it.
}

void vl_CMTLayout::DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    // Printed output shows no selection, so the background is left alone.
    if (context.IsPrinting() || GetTable() == nullptr || GetTable()->GetGeometry() == nullptr)
        return;
    if (IsBodyCellSelected(cell))
        FillRect(context, GetTable()->GetGeometry()->GetCellRect(cell), GetColorScheme().GetHiliteColor());
}

void vl_CMTLayout::DrawColumnLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last)
{
    // Group lines need axis kind 1; other kinds, and a layout without a table, keep the inherited
    // grid. With rect.top as innerStart the inner lines are as long as the group lines.
    if (mShared.GetAxisKind(0) != 1 || GetTable() == nullptr)
        qel_CEditLayoutHelper::DrawColumnLines(context, rect, first, last);
    else
        vl_DrawSummaryGridLines(context, *GetTable(), true, rect, first, last, mShared, rect.top);
}

void vl_CMTLayout::DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last)
{
    // The row axis is judged apart from the column axis, so the two directions can be drawn in
    // different styles.
    if (mShared.GetAxisKind(1) != 1 || GetTable() == nullptr)
        qel_CEditLayoutHelper::DrawRowLines(context, rect, first, last);
    else
        vl_DrawSummaryGridLines(context, *GetTable(), false, rect, first, last, mShared, rect.left);
}

void vl_CMTLayout::DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    if (GetTable() == nullptr || GetTable()->GetGeometry() == nullptr)
        return;
    const qel_CRect rect = GetTable()->GetGeometry()->GetCellRect(cell);
    const qel_CTextStyle& font = GetDefaultTextFont();
    // The line height comes from a fixed sample with an ascender and descenders, so the lines keep
    // one pitch whatever their texts are.
    const double h = qel_CGraphicsContext::MeasureStringOffscreen("yY", font).y;
    const int32_t n = mShared.GetShownFormulaCount(cell);
    const vl_CMeasuresAnalysis* analysis = mShared.GetAnalysis();
    // The index i below starts at 0 and cannot equal -2, so no band is drawn without an analysis.
    const int32_t selectedFormula = analysis == nullptr ? -2 : analysis->GetSelectedIndex();
    const bool cellSelected = !context.IsPrinting() && IsBodyCellSelected(cell);
    // With h = 12 and a cell top of 40, the texts start at 43, 58 and 73.
    double top = rect.top + 3;
    for (int32_t i = 0; i < n; ++i) {
        // Set afresh for each formula, so the band's text colour does not carry over to the next
        // line.
        bool selected = cellSelected;
        if (!context.IsPrinting() && i == selectedFormula) {
            // The band is painted before the text, which it would otherwise cover.
            DrawSelectedFormulaBand(context, cell, rect, top, h);
            selected = true;
        }
        qel_CString text;
        mShared.GetFormulaText(cell, static_cast<int16_t>(i), text);
        const qel_CColor colour = selected ? GetHiliteTextColor(GetColorScheme()) : qel_CColor::From8Bit(0, 0, 0);
        context.DrawString(text, qel_CPoint(rect.left + 3, top), font, qel_CTextAlignment(0, 0), 1, Paint(colour));
        top += h + 3;
    }
}

qel_CString vl_CMTLayout::GetCellText(const qel_STableCell& cell) const
{
    qel_CString text;
    mShared.GetCellEditText(cell, text);
    return text;
}

qel_CPoint vl_CMTLayout::MeasureCellText(const qel_STableCell& cell) const
{
    const int32_t n = mShared.GetShownFormulaCount(cell);
    const qel_CTextStyle& font = GetDefaultTextFont();
    double width = 0;
    double height = 3;
    // At least one pass runs, so a cell without formulas gets the size of the sample text instead
    // of no width.
    for (int32_t i = 0; i < std::max(n, 1); ++i) {
        qel_CString text;
        if (n != 0)
            mShared.GetFormulaText(cell, static_cast<int16_t>(i), text);
        if (text.empty())
            text = "100";
        const qel_CPoint size = qel_CGraphicsContext::MeasureStringOffscreen(text, font);
        width = std::max(width, size.x);
        height += size.y + 3;
    }
    return qel_CPoint(6 + width, height);
}

void vl_CMTLayout::ClickCell(qel_CTableView&, const qel_CMouseEvent& event, const qel_CPoint&,
                             const qel_STableCell& cell)
{
    if (CanSelectCell(cell)) {
        mShared.ClearSelection();
        return;
    }
    // The selection kind turns to cells even without an analysis, when there are no cases to
    // select.
    mShared.SetSelectionKind(vl_CAnalTableSharedLayout::kSelectCells);
    if (vl_CMeasuresAnalysis* analysis = mShared.GetAnalysis(); analysis != nullptr)
        analysis->SelectCellCases(cell, (event.GetModifiers() & kExtendModifiers) != 0);
}

bool vl_CMTLayout::CanSelectCell(const qel_STableCell& cell) const { return mShared.IsCellEditable(cell); }

bool vl_CMTLayout::AdjustCursor(const qel_CPoint&, const qel_STableCell& cell)
{
    // Passes the getter itself and not its result, so that it runs inside ShowCursor's try block
    // and a platform error it throws is caught there.
    ShowCursor(mShared.IsCellEditable(cell) ? qel_USystemCursors::GetFrameworkCursor1
                                            : qel_USystemCursors::GetAppCursor128);
    return true;
}

void vl_CMTLayout::ShowCursor(const qel_CCursor& (*cursor)())
{
    try {
        cursor().Set();
    } catch (const qel_XPlatformError&) {
        // Without the cursor's art the cursor stays as it is: nothing depends on it.
    }
}

void vl_CMTLayout::CommitEditor(const qel_STableCell& cell, qel_CEditView& editor)
{
    double number = 0;
    // Text that is not a number returns here, before a command exists, so it leaves no step to
    // undo.
    if (!qel_UNumberText::StringToReal(editor.GetText(), number))
        return;
    vl_CMeasuresAnalysis* analysis = mShared.GetAnalysis();
    qel_MCommandOwner* owner = editor.GetCommandOwner();
    if (analysis == nullptr || owner == nullptr) {
        mShared.SetCellNumber(cell, number);
        return;
    }
    // The history takes the command over.
    (new vl_CChangeCellCountCmd(owner, *analysis, cell, number))->Do(true);
}
