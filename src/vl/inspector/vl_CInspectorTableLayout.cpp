/*
 * Paints inspector tables and turns mouse clicks into row selection, cell edits, row-height drags
 * or a queued Edit Formula command. A click enters through the table view's ClickCell, passes to
 * the layout, which binds the view and finishes a running edit, and HandleMouseDown then routes it
 * by column. An edit runs through CreateEditor, LoadEditor and CommitEditor, which hands the text
 * to the derived layout's SetCellText. Painting is layered: EraseRange fills cells by content,
 * DrawCellBackground covers the selected ones, and the cell and line methods draw on top. Both
 * halves read the table's own selection and the inspected thing, so no second copy of either is
 * kept in step here.
 */
#include "vl_CInspectorTableLayout.h"

#include <optional>

#include "vl_UFormulaDrawing.h"

#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_CPropertyList.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UDeferredCommands.h"
#include "qel_USystemCursors.h"
#include "qel_UTextLines.h"
#include "vl_CCaseTableTrackers.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CListCellTextProperties.h"
#include "vl_CThing.h"
#include "vl_UAttributeNames.h"
#include "vl_UCaseValueCell.h"

#include <algorithm>
#include <string>

namespace {

// Fixed colours for content and grid lines. Highlight colours are not among them:
// GetHighlightColors takes those from the layout and its colour scheme.
constexpr qel_CColor kBlack = qel_CColor::From8Bit(0, 0, 0);
constexpr qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);
constexpr qel_CColor kGrey = qel_CColor::From8Bit(160, 160, 164);
constexpr qel_CColor kLightGrey = qel_CColor::From8Bit(229, 229, 229);
constexpr qel_CColor kLightYellow = qel_CColor::From8Bit(255, 255, 228);

// Foreground and background get the same colour, so the one-pixel line comes out solid in it.
void DrawLine(qel_CGraphicsContext& context, const qel_CPoint& from, const qel_CPoint& to, const qel_CColor& colour)
{
    qel_CPenColors paint;
    InitPenColors(paint, colour, colour, kTransferCopy);
    context.DrawLine(from, to, 1, paint);
}

// The name checks' alerts, shown as the program shows text resources.
class CResourceNameAlerts : public vl_MNameAlerts {
public:
    void ShowNoteAlert(int32_t textID) override { qel_UAlerts::ShowNoteAlertFromResource(textID); }
    void ShowStopAlert(int32_t textID) override { qel_UAlerts::ShowStopAlertFromResource(textID); }
};

} // namespace

vl_CInspectorTableLayout::vl_CInspectorTableLayout(qel_CTable* table) : qel_CEditLayoutHelper(table) {}

vl_CInspectorTableLayout::~vl_CInspectorTableLayout()
{
    // The edit ends without committing: committing calls into the derived layout, which is
    // already gone here.
    if (mTableView != nullptr)
        mTableView->RemoveEditor();
}

// ClickCell calls this on every click, so the early return keeps a view that is already bound from
// being registered again. The old view must be released before mTableView changes, because its
// notifier is found through that pointer. Null is accepted and just unbinds. A view that is not a
// qel_MNotifier is bound without being listened to, so whoever binds one must unbind it before it
// goes away.
void vl_CInspectorTableLayout::SetTableView(qel_CTableView* view)
{
    if (view == mTableView)
        return;
    if (auto* notifier = dynamic_cast<qel_MNotifier*>(mTableView))
        StopListening(notifier);
    mTableView = view;
    if (auto* notifier = dynamic_cast<qel_MNotifier*>(mTableView))
        ListenTo(notifier, kNotifyNotifierDying);
}

// Works through the view, which ends the edit and so comes back to the layout; the overload taking
// a view only removes the editors. Without a bound view there is nothing to end.
void vl_CInspectorTableLayout::EndEditing()
{
    if (mTableView != nullptr)
        mTableView->FinishEditing(0);
}

void vl_CInspectorTableLayout::SetNameStyle(const qel_CColor& colour, const qel_CTextStyle& style)
{
    mNameColour = colour;
    mNameStyle = style;
    mHasNameStyle = true;
}

void vl_CInspectorTableLayout::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying && mTableView != nullptr &&
        notification.GetSender() == dynamic_cast<qel_MNotifier*>(mTableView))
        mTableView = nullptr;
}

// Takes the function that supplies the cursor, not the cursor itself, so that fetching it also
// happens inside the try block. Only qel_XPlatformError is absorbed; other exceptions reach the
// caller.
void vl_CInspectorTableLayout::SetCursorIfThere(const qel_CCursor& (*cursor)())
{
    try {
        cursor().Set();
    } catch (const qel_XPlatformError&) {
        // Without the cursor the gesture still works.
    }
}

int32_t vl_CInspectorTableLayout::GetColumnIndex(int32_t kind)
{
    return kind >= 0 && kind <= 2 ? kind : -1;
}

// ---- selection

bool vl_CInspectorTableLayout::IsRowSelected(int32_t row) const
{
    // A table or selection that is absent counts as nothing selected. The ranges are tested by row
    // alone, so a range covering just some columns of the row is enough for true.
    const qel_CTableSelection* selection = GetTable() != nullptr ? GetTable()->GetSelection() : nullptr;
    if (selection == nullptr)
        return false;
    qel_STableRange range;
    for (bool more = selection->GetFirstRange(range); more; more = selection->GetNextRange(range))
        if (range.ContainsRow(row))
            return true;
    return false;
}

void vl_CInspectorTableLayout::SelectRow(int32_t row)
{
    qel_CTableSelection* selection = GetTable() != nullptr ? GetTable()->GetSelection() : nullptr;
    if (selection == nullptr)
        return;
    // The range is given as first column, first row, last column, last row: row 4 of a
    // three-column table is (0, 4, 2, 4). The notification follows the change, so receivers
    // already find the new selection.
    selection->Select(qel_STableRange(0, row, GetTable()->GetColumnCount() - 1, row));
    Notify(kNotifyInspectorSelection);
}

void vl_CInspectorTableLayout::DeselectRow(int32_t row)
{
    qel_CTableSelection* selection = GetTable() != nullptr ? GetTable()->GetSelection() : nullptr;
    if (selection == nullptr)
        return;
    selection->Deselect(qel_STableRange(0, row, GetTable()->GetColumnCount() - 1, row));
    Notify(kNotifyInspectorSelection);
}

// Sends the notification even when there is no selection object or nothing was selected, unlike
// SelectRow and DeselectRow, which stay silent without a selection object. A ClearSelection
// followed by SelectRow therefore notifies twice, the first time with the selection empty.
void vl_CInspectorTableLayout::ClearSelection()
{
    if (qel_CTableSelection* selection = GetTable() != nullptr ? GetTable()->GetSelection() : nullptr)
        selection->DeselectAll();
    Notify(kNotifyInspectorSelection);
}

bool vl_CInspectorTableLayout::IsCellTextEmpty(int32_t row) const
{
    return GetCellText(qel_STableCell(kValueColumn, row)).empty();
}

// In a table of three columns and ten rows, a value cell gives column 1, rows 0 to 9, so keys move
// the edit down the values without entering names or formulas. Other cells, and a cell outside the
// table, give the whole range.
qel_STableRange vl_CInspectorTableLayout::GetClickRange(const qel_STableCell& cell) const
{
    if (GetTable() == nullptr)
        return {};
    qel_STableRange range = GetTable()->GetWholeRange();
    if (range.Contains(cell) && cell.column == kValueColumn)
        range.firstColumn = range.lastColumn = kValueColumn;
    return range;
}

// ---- drawing

void vl_CInspectorTableLayout::EraseRange(qel_CGraphicsContext& context, const qel_STableRange& rangeIn)
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr || !GetTable()->IsValidRange(rangeIn))
        return;
    const qel_CRect clip = context.GetClipRect();
    qel_STableRange range = rangeIn;
    // Content colours stop at GetLastRow, while the new row is checked against the uncut rangeIn
    // further down. With a last row of 4, a new row 5 and a request for rows 3 to 5, rows 3 and 4
    // are coloured by content and row 5 is filled white separately.
    range.lastRow = std::min(range.lastRow, GetLastRow());
    qel_CRect bounds = range.IsEmpty() ? qel_CRect() : geometry->GetRangeRect(range);
    bounds.Intersect(clip);
    // Each part is cut to the clip rectangle, so rows and columns outside it cost a rectangle test
    // but no painting.
    const auto fill = [&](const qel_STableRange& part, const qel_CColor& colour) {
        if (part.IsEmpty())
            return;
        qel_CRect rect = geometry->GetRangeRect(part);
        rect.Intersect(clip);
        if (!rect.IsEmpty())
            Fill(context, rect, colour);
    };
    // A column outside the requested range gives an empty range, which fill ignores; callers need
    // no test of their own.
    const auto columnPart = [&](int32_t column) {
        return range.ContainsColumn(column) ? qel_STableRange(column, range.firstRow, column, range.lastRow)
                                            : qel_STableRange();
    };
    if (!bounds.IsEmpty()) {
        fill(columnPart(kNameColumn), GetBackgroundColor());
        const qel_STableRange values = columnPart(kValueColumn);
        if (!values.IsEmpty()) {
            const int32_t formulaColumn = GetFormulaColumn();
            for (int32_t row = values.firstRow; row <= values.lastRow; ++row) {
                const vl_CFormula* formula = GetCellFormula(qel_STableCell(formulaColumn, row));
                // The formula is tested first, so a row whose formula yields an empty text is
                // light grey, not light yellow.
                const qel_CColor& colour = formula != nullptr && !formula->IsEmpty() ? kLightGrey
                                           : IsCellTextEmpty(row)                   ? kLightYellow
                                                                                    : kWhite;
                fill(qel_STableRange(kValueColumn, row, kValueColumn, row), colour);
            }
        }
        const int32_t formulaColumn = GetFormulaColumn();
        if (formulaColumn >= 0)
            fill(columnPart(formulaColumn), kWhite);
    }
    // Stands outside the bounds test because a request for the new row alone leaves the cut range
    // empty, and the row still has to be painted.
    const int32_t newRow = GetNewRow();
    if (newRow != kTableNone && GetTable()->IsValidRow(newRow) && rangeIn.ContainsRow(newRow))
        fill(qel_STableRange(0, newRow, GetColumnCount() - 1, newRow), kWhite);
}

// The two colours are set only when the answer is true, so callers must test it before using them.
// Name cells use the layout's own selection shade with white; other cells use the scheme's
// highlight with a text colour picked to contrast with it.
bool vl_CInspectorTableLayout::GetHighlightColors(const qel_CGraphicsContext& context, const qel_STableCell& cell,
                                                  qel_CColor& first, qel_CColor& second) const
{
    const qel_CTableSelection* selection = GetTable() != nullptr ? GetTable()->GetSelection() : nullptr;
    if (context.IsPrinting() || selection == nullptr || selection->IsEmpty() || !selection->Contains(cell))
        return false;
    if (cell.column == kNameColumn) {
        GetBackgroundColors(true, first, nullptr);
        second = kWhite;
    } else {
        first = GetColorScheme().GetHiliteColor();
        second = PickContrastColor(GetColorScheme(), kBlack);
    }
    return true;
}

// Paints over what EraseRange put down, so it has to run after it. Unselected cells are left alone
// and keep their content colour.
void vl_CInspectorTableLayout::DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    qel_CColor first, second;
    if (geometry == nullptr || !GetHighlightColors(context, cell, first, second))
        return;
    qel_CRect rect = geometry->GetCellRect(cell);
    rect.Intersect(context.GetClipRect());
    if (!rect.IsEmpty())
        Fill(context, rect, first);
}

void vl_CInspectorTableLayout::DrawColumnLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first,
                                               int32_t last)
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    // An inverted range draws nothing, but first equal to last + 1 still passes and draws the
    // single line at that boundary.
    if (geometry == nullptr || first > last + 1)
        return;
    double start = 0, end = 0;
    geometry->GetColumnExtent(first, start, end);
    double x = start;
    // Boundary n is the left edge of column n, and its line takes the last pixel of the column
    // before. For columns 0 to 2 starting at 0 with widths 100, 80 and 60, the lines stand at -1,
    // 99, 179 and 239; the first two are black, the others grey.
    for (int32_t boundary = first; boundary <= last + 1; ++boundary) {
        DrawLine(context, qel_CPoint(x - 1, rect.top), qel_CPoint(x - 1, rect.bottom), boundary <= 1 ? kBlack : kGrey);
        x += geometry->GetColumnWidth(boundary);
    }
}

void vl_CInspectorTableLayout::DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first,
                                            int32_t last)
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr || first > last + 1)
        return;
    // The new row ends the table without a line of its own below it.
    const int32_t lastBoundary = IsNewRow(last) ? last : last + 1;
    double nameLeft = 0, nameRight = 0;
    geometry->GetColumnExtent(kNameColumn, nameLeft, nameRight);
    // The name column is cut to the drawn rectangle. When they do not overlap, nameRight ends up
    // no greater than nameLeft and the black stretch is skipped.
    nameLeft = std::max(nameLeft, rect.left);
    nameRight = std::min(nameRight, rect.right);
    double start = 0, end = 0;
    geometry->GetRowExtent(first, start, end);
    double y = start;
    // With rows 3 to 5 and row 5 the new row, lines are drawn above 3, 4 and 5 only; if row 5 were
    // ordinary, one more would follow below it. The black stretch must come after the grey line,
    // which runs across the full width beneath it.
    for (int32_t boundary = first; boundary <= lastBoundary; ++boundary) {
        DrawLine(context, qel_CPoint(rect.left, y - 1), qel_CPoint(rect.right, y - 1), kGrey);
        if (nameRight > nameLeft)
            DrawLine(context, qel_CPoint(nameLeft, y - 1), qel_CPoint(nameRight, y - 1), kBlack);
        y += geometry->GetRowHeight(boundary);
    }
}

void vl_CInspectorTableLayout::DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    switch (cell.column) {
    case 0:
        DrawNameCell(context, cell);
        break;
    case 1:
        DrawValueCell(context, cell);
        break;
    case 2:
        DrawFormulaCell(context, cell);
        break;
    default:
        break;
    }
}

void vl_CInspectorTableLayout::DrawNameCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr)
        return;
    const qel_CRect c = geometry->GetCellRect(cell);
    qel_CRect inner = c;
    inner.Inset(3, 3, 3, 3);
    qel_CString text = GetCellText(cell);
    const bool newRow = IsNewRow(cell.row);
    // The new row keeps the default font and a scheme colour even when a name style is set, which
    // tells its text apart from real names.
    const qel_CTextStyle style = newRow || !mHasNameStyle ? GetDefaultTextFont() : mNameStyle;
    qel_CPenColors paint;
    InitPenColors(paint, newRow ? GetSchemeColor12(GetColorScheme()) : mNameColour, kWhite, kTransferCopy);
    qel_CColor first, second;
    // Comes after the pen is set up, so the highlight's text colour wins over both the name colour
    // and the new row's colour.
    if (GetHighlightColors(context, cell, first, second))
        paint.foreground = second;
    // Width and centre are both measured from the inset left edge to the full right edge. A cell
    // from 0 to 100 leaves 97 for the text and centres it at 51.5.
    qel_UTextUtilities::TruncateTextToWidth(context, c.right - inner.left, style, text);
    context.DrawString(text, qel_CPoint((c.right + inner.left) / 2, (c.top + c.bottom) / 2), style,
                       qel_CTextAlignment(2, 48), 1, paint);
}

void vl_CInspectorTableLayout::DrawFormulaCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    const vl_CFormula* formula = GetCellFormula(cell);
    if (geometry == nullptr || formula == nullptr || formula->IsEmpty())
        return;
    qel_CRect rect = geometry->GetCellRect(cell);
    rect.Inset(3, 3, 3, 3);
    rect.Offset(0, -1);
    // The formula laid out as mathematics; its text, cut to the cell, where it cannot be.
    vl_UFormulaDrawing::SPlacement placement;
    // GetFormulaRowHeight measures with this same size; the two must change together, or rows no
    // longer fit their formulas.
    placement.textSize = static_cast<int32_t>(GetDefaultTextFont().GetSize());
    if (vl_UFormulaDrawing::DrawFormulaInRect(context, *formula, rect, placement))
        return;
    qel_CString text = formula->GetShownText();
    qel_UTextUtilities::TruncateTextToWidth(context, rect.GetWidth(), GetDefaultTextFont(), text);
    context.DrawString(text, qel_CPoint(rect.left, (rect.top + rect.bottom) / 2), GetDefaultTextFont(),
                       qel_CTextAlignment(0, 48));
}

// For a formula measured 20 high the answer is 27. DrawFormulaCell then insets that cell by 3 on
// each side and moves it up by 1, leaving a rectangle from 2 to 23, which is 21 high and holds the
// formula.
double vl_CInspectorTableLayout::GetFormulaRowHeight(int32_t row) const
{
    const int32_t column = GetFormulaColumn();
    const vl_CFormula* formula = column >= 0 ? GetCellFormula(qel_STableCell(column, row)) : nullptr;
    if (formula == nullptr || formula->IsEmpty())
        return 0;
    const std::optional<qel_CPoint> size =
        vl_UFormulaDrawing::MeasureFormula(*formula, static_cast<int32_t>(GetDefaultTextFont().GetSize()));
    // DrawFormulaCell draws 3 pixels inside the cell, a pixel higher; the grid line takes
    // the cell's last row.
    return size ? size->y + 7 : 0;
}

void vl_CInspectorTableLayout::DrawValueCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr || IsNewRow(cell.row) || mThing == nullptr || !mThing->IsValid())
        return;
    const vl_CAttributeReference ref = GetAttributeAt(cell.row);
    if (!ref.IsBound())
        return;
    vl_CDataElement value;
    mThing->GetValue(ref, value);
    const vl_CListCellTextProperties properties(mThing->GetAttributeProperties(ref));
    const qel_CTableSelection* selection = GetTable()->GetSelection();
    // Selection is worked out here and not through GetHighlightColors, so an override of that
    // method does not change how the value text is drawn. Printing counts as unselected.
    const bool selected = selection != nullptr && selection->Contains(cell) && !context.IsPrinting();
    vl_UCaseValueCell::DrawCellValueAndUnits(context, value, properties, geometry->GetCellRect(cell),
                                             mThing->AttributeHasFormula(ref), selected,
                                             mThing->AcceptsValue(ref, value), EmphasizesValues());
}

// ---- mouse

bool vl_CInspectorTableLayout::IsOnRowBoundary(const qel_CPoint& point) const
{
    // RowBoundaryAt answers with a row; an answer that is not a valid row of the table means the
    // point is on no boundary.
    return mTableView != nullptr && GetTable() != nullptr && GetTable()->IsValidRow(RowBoundaryAt(point));
}

// The name column's tests follow the order of HandleNameClick, so the cursor announces what a
// press would do: the new row is edited even near a boundary, and a boundary goes before dragging.
bool vl_CInspectorTableLayout::AdjustCursor(const qel_CPoint& point, const qel_STableCell& cell)
{
    using namespace qel_USystemCursors;
    if (cell.column == kNameColumn) {
        if (IsNewRow(cell.row))
            SetCursorIfThere(GetFrameworkCursor1);
        else if (IsOnRowBoundary(point))
            SetCursorIfThere(GetAppCursor138);
        else if (CanDragCell(cell))
            SetCursorIfThere(GetAppCursor128);
        else
            SetCursorIfThere(GetArrowCursor);
        return true;
    }
    SetCursorIfThere(CanEditCell(cell) ? GetFrameworkCursor1 : GetArrowCursor);
    return true;
}

void vl_CInspectorTableLayout::ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                                         const qel_STableCell& cell)
{
    // The order matters. The running edit is finished before the click is handled, so its text is
    // committed before the selection changes or another editor opens. The current cell is already
    // the clicked one by then; code run by that commit must use the cell passed to CommitEditor,
    // not GetCurrentCell.
    SetTableView(&view);
    mCurrentCell = cell;
    view.FinishEditing(0);
    HandleMouseDown(view, event, point, cell);
}

// The formula column is tested last and by the derived layout's index; the base's -1 matches no
// real column, so a layout without formulas ignores clicks there.
void vl_CInspectorTableLayout::HandleMouseDown(qel_CTableView& view, const qel_CMouseEvent& event,
                                               const qel_CPoint& point, const qel_STableCell& cell)
{
    if (cell.column == kNameColumn)
        HandleNameClick(view, event, point, cell);
    else if (cell.column == kValueColumn)
        HandleValueClick(view, event, point, cell);
    else if (cell.column == GetFormulaColumn())
        HandleDoubleClick(view, event, point, cell);
}

bool vl_CInspectorTableLayout::TrackRowHeight(qel_CTableView& view, const qel_CMouseEvent& event,
                                              const qel_CPoint& point)
{
    const int32_t row = RowBoundaryAt(point);
    // The height change is a command of the view's owner: without one nothing is dragged.
    if (GetTable() == nullptr || !GetTable()->IsValidRow(row) || view.GetCommandOwner() == nullptr)
        return false;
    SetCursorIfThere(qel_USystemCursors::GetAppCursor138);
    vl_CRowHeightTracker tracker(view, *GetTable(), row);
    tracker.Track(event);
    // True means that the press was used for dragging, whatever height came of it. HandleNameClick
    // relies on this to leave the selection untouched.
    return true;
}

void vl_CInspectorTableLayout::HandleNameClick(qel_CTableView& view, const qel_CMouseEvent& event,
                                               const qel_CPoint& point, const qel_STableCell& cell)
{
    const uint16_t clicks = event.GetClickCount();
    const bool editableNewRow = IsNewRow(cell.row) && CanEditCell(cell);
    // A single click tries the row boundary first, then selection. On an editable new row it skips
    // both and opens the editor below, where other rows need a double click. Higher click counts
    // do nothing.
    if (clicks == 1 && !editableNewRow) {
        if (TrackRowHeight(view, event, point))
            return;
        const bool selected = IsRowSelected(cell.row);
        const bool modified = event.IsShiftKeyDown() || event.IsCommandKeyDown();
        if (!modified && !selected) {
            ClearSelection();
            SelectRow(cell.row);
        } else if (modified && selected) {
            DeselectRow(cell.row);
        } else if (modified) {
            SelectRow(cell.row);
        }
        // A plain click on a selected row keeps the selection, which may be dragged.
        return;
    }
    if ((clicks == 2 || (clicks == 1 && editableNewRow)) && CanEditCell(cell)) {
        ClearSelection();
        view.BeginEditing(cell);
    }
}

// Any click count starts the edit, and the row selection is dropped first. The new row's value
// cell is refused by CanEditCell and leaves the selection as it was.
void vl_CInspectorTableLayout::HandleValueClick(qel_CTableView& view, const qel_CMouseEvent&, const qel_CPoint&,
                                                const qel_STableCell& cell)
{
    if (!CanEditCell(cell))
        return;
    ClearSelection();
    view.BeginEditing(cell);
}

void vl_CInspectorTableLayout::HandleDoubleClick(qel_CTableView& view, const qel_CMouseEvent& event,
                                                 const qel_CPoint&, const qel_STableCell& cell)
{
    if (event.GetClickCount() != 2 || IsNewRow(cell.row) || mThing == nullptr)
        return;
    if (!GetAttributeAt(cell.row).IsBound())
        return;
    ClearSelection();
    SelectRow(cell.row);
    // The row is selected before the command is posted, so that the selection names the row by the
    // time the command is carried out. Without a platform window the row is still selected, but
    // nothing is posted.
    if (const qel_CHostWindow* window = view.GetPlatformWindow())
        qel_UDeferredCommands::PostCommandForWindow(*window, kEditFormulaCommand);
}

// ---- editing

bool vl_CInspectorTableLayout::CanEditCell(const qel_STableCell& cell) const
{
    // Also decides CanSelectCell and the value column's cursor, so an override changes all of
    // these together.
    if (GetTable() == nullptr || !GetTable()->IsValidCell(cell))
        return false;
    return !IsNewRow(cell.row) || cell.column == kNameColumn;
}

// The name editor's id must match the one given in CreateEditor, since EndEditing finds the editor
// to delete by it.
qel_FourCC vl_CInspectorTableLayout::GetEditorViewID(const qel_STableCell& cell) const
{
    return cell.column == kNameColumn ? kNameEditorID : qel_CEditLayoutHelper::GetEditorViewID(cell);
}

qel_CEditView* vl_CInspectorTableLayout::CreateEditor(qel_CTableView& view, const qel_STableCell& cell)
{
    if (cell.column != kNameColumn)
        return qel_CEditLayoutHelper::CreateEditor(view, cell);
    auto* editor = new qel_CSimpleEditView(&view, qel_CRect(), qel_CString(), GetDefaultTextFont(), 0, kNameEditorID,
                                           GetMaxNameLength(), kEditAutoScroll);
    // The editor starts hidden, with an empty frame and no text; LoadEditor supplies the text.
    // Being made a subview of the view is what lets EndEditing find it again.
    editor->SetShown(false);
    InstallEditorKeys(view, *editor);
    return editor;
}

// The name editor is this class's own, so it is detached and deleted here. The base is called in
// either case, to finish its part of the edit.
void vl_CInspectorTableLayout::EndEditing(qel_CTableView& view)
{
    if (qel_CView* editor = view.FindSubviewByID(kNameEditorID)) {
        view.RemoveSubview(editor);
        delete editor;
    }
    qel_CEditLayoutHelper::EndEditing(view);
}

void vl_CInspectorTableLayout::LoadEditor(const qel_STableCell& cell, qel_CEditView& editor)
{
    // The new row starts empty whatever text its name cell displays, so that text is never taken
    // for a typed name.
    editor.SetText(IsNewRow(cell.row) ? qel_CString() : GetCellText(cell));
    editor.SelectAll();
}

void vl_CInspectorTableLayout::CommitEditor(const qel_STableCell& cell, qel_CEditView& editor)
{
    if (IsInChangeBatch())
        return;
    const qel_CString text = editor.GetText();
    // The batch stays open until SetCellText has returned. If that change ends the edit and
    // commits again, the test above finds the batch open and returns, so the text is set once.
    qel_CChangeBatchScope batch(this);
    SetCellText(cell, text);
}

// The check runs on a std::string copy, so a refused name leaves the caller's string as it was;
// only an accepted one is written back, in its corrected form.
bool vl_CInspectorTableLayout::ValidateName(qel_CString& name, const vl_CAttributeReference& attribute) const
{
    std::string checked(name.c_str());
    CResourceNameAlerts alerts;
    if (!vl_UAttributeNames::ValidateNewAttributeName(mThing, attribute, checked, alerts))
        return false;
    name = qel_CString(checked);
    return true;
}

// ---- vl_CInspectorTableView

vl_CInspectorTableView::vl_CInspectorTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
    : qel_CTableView(superView, frame, viewId)
{
}

// The base's own answer is dropped on purpose: the layout may have begun an edit already, or
// decided against one.
bool vl_CInspectorTableView::ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point,
                                       const qel_STableCell& cell)
{
    qel_CTableView::ClickCell(event, point, cell);
    return true;
}
