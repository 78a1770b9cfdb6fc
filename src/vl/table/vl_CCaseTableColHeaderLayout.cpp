/*
 * Supplies the text, colours, drawing, measuring and edits of a case table's column header. Each
 * call asks the shared layout which attribute a column shows and then reads that attribute through
 * the node, so nothing has to be refreshed here after a change. The new-attribute column has no
 * attribute behind it and is therefore tested for before a reference is used. Accepted text leaves
 * through CommitHeaderText or CommitFormula as commands, while a double click on a formula only
 * sets the current cell and posts Edit Formula for the table's formula handler.
 */
#include "vl_CCaseTableColHeaderLayout.h"

#include "vl_CNamespace.h"
#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_UTextLines.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_UDeferredCommands.h"
#include "qel_UStringLists.h"
#include "vl_CAttrFormulaChangeCmd.h"
#include "vl_CAttribute.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNewAttributeCommand.h"
#include "vl_CSetUnitsForAttributeCmd.h"
#include "vl_CUnitRegistry.h"
#include "vl_UFormulaDrawing.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {

constexpr int16_t kTableTexts = vl_UResourceIDs::kTableTextsList;
constexpr int32_t kNewAttributeItem = 18;
// The formula-change kind of a formula typed into the header: that of Edit Formula.
constexpr int32_t kFormulaChangeKind = vl_CCaseTableColHeaderLayout::kEditFormulaCommand;

} // namespace

vl_CCaseTableColHeaderLayout::vl_CCaseTableColHeaderLayout(qel_CTable* table, vl_CCaseTableSharedLayout& shared)
    : qel_CEditLayoutHelper(table), mShared(shared)
{
    // The light blue header shades.
    SetColors(kHeaderShade, kDarkHeaderShade);
}

qel_CString vl_CCaseTableColHeaderLayout::GetCellText(const qel_STableCell& cell) const
{
    if (GetTable() == nullptr || !GetTable()->IsValidCell(cell))
        return {};
    // Answered before the reference is looked up, since this column has no attribute; its units
    // and formula cells stay empty.
    if (mShared.IsNewAttributeColumn(cell.column))
        return cell.row == kNameRow ? qel_CStringListItem(kTableTexts, kNewAttributeItem).GetString() : qel_CString();
    vl_CAttributeReference reference;
    mShared.GetAttributeReference(cell.column, reference);
    if (!reference.IsBound())
        return {};
    // A bound reference is taken to mean that the shared layout has a node.
    const vl_CCaseDataNode& node = *mShared.GetCaseDataNode();
    switch (cell.row) {
    case kNameRow: {
        qel_CString name;
        node.GetAttributeName(reference, name);
        return name;
    }
    case kUnitsRow: {
        if (!mShared.IsUnitsRowShown())
            return {};
        // Unit 0 means no unit. An id the registry does not know is shown as empty too, and its
        // record is never asked for.
        const uint16_t unit = node.GetUnitId(reference);
        const vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
        return unit != 0 && registry.IsValidUnitID(unit) ? registry.GetUnitRecord(unit).GetName(2) : qel_CString();
    }
    case kFormulaRow:
        return mShared.IsFormulaRowShown() ? GetShownFormulaText(cell.column) : qel_CString();
    default:
        return {};
    }
}

bool vl_CCaseTableColHeaderLayout::IsCellEditable(const qel_STableCell& cell) const
{
    if (GetTable() == nullptr || !GetTable()->IsValidCell(cell))
        return false;
    // Tested before the lock, so that a new attribute can be named even in a locked collection.
    // CanSelectCell and CommitHeaderText rely on this same answer.
    if (mShared.IsNewAttributeColumn(cell.column))
        return cell.row == kNameRow;
    if (mShared.IsLocked())
        return false;
    return cell.row == kNameRow || (cell.row == kUnitsRow && mShared.IsUnitsRowShown());
}

void vl_CCaseTableColHeaderLayout::LoadEditor(const qel_STableCell& cell, qel_CEditView& editor)
{
    // The text shown in this cell is only a prompt and must not become part of the new name. Left
    // empty, the cell makes no attribute, because CommitHeaderText refuses empty text there.
    if (mShared.IsNewAttributeColumn(cell.column)) {
        editor.SetText("");
        return;
    }
    qel_CEditLayoutHelper::LoadEditor(cell, editor);
}

qel_FourCC vl_CCaseTableColHeaderLayout::GetEditorViewID(const qel_STableCell& cell) const
{
    if (!mShared.IsNewAttributeColumn(cell.column) && cell.row == kUnitsRow && mShared.IsUnitsRowShown())
        return kUnitsEditorKind;
    // Formula cells have an editor kind although IsCellEditable refuses them; their text is taken
    // by CommitFormula, not by CommitHeaderText.
    if (!mShared.IsNewAttributeColumn(cell.column) && cell.row == kFormulaRow && mShared.IsFormulaRowShown())
        return kFormulaEditorKind;
    return kEditorID;
}

void vl_CCaseTableColHeaderLayout::ClickCell(qel_CTableView&, const qel_CMouseEvent& event, const qel_CPoint&,
                                             const qel_STableCell& cell)
{
    AttributeCellClicked(cell, event.IsShiftKeyDown() || event.IsCommandKeyDown(), event.GetClickCount());
}

bool vl_CCaseTableColHeaderLayout::AttributeCellClicked(const qel_STableCell& cell, bool extend, uint16_t clickCount)
{
    // The selection changes first and is tested afterwards, so a double click that leaves the
    // column unselected opens nothing. The count must be exactly 2, which keeps a third click from
    // posting the command again.
    mShared.ClickAttribute(cell, extend);
    if (cell.row != kFormulaRow || clickCount != 2 || mShared.GetCaseDataNode() == nullptr ||
        mShared.IsNewAttributeColumn(cell.column) || !mShared.IsAttributeSelected(cell.column))
        return false;
    // The Edit Formula handler runs after this click and reads the current cell, so the
    // cell stays set for it.
    mShared.SetCurrentCell(qel_STableCell(cell.column, kFormulaRow));
    // Tested only after the current cell is set: in a locked table a double click still moves the
    // current cell but posts nothing. Without a valid current cell the handler would take the
    // first selected column, which need not be the one clicked.
    if (mShared.IsLocked())
        return false;
    return qel_UDeferredCommands::PostCommand(kEditFormulaCommand);
}

bool vl_CCaseTableColHeaderLayout::GetCellColors(const qel_STableCell& cell, qel_CColor& background,
                                                 qel_CColor& text) const
{
    // Only the background is set here; the text colour stays as the caller passed it. A false
    // answer further down leaves both colours untouched.
    if (mShared.IsNewAttributeColumn(cell.column) && cell.row == kNameRow) {
        background = kPlainCellPaint;
        return true;
    }
    if (!mShared.IsAttributeSelected(cell.column))
        return false;
    if (cell.row == kNameRow) {
        background = kDarkHeaderShade;
        text = qel_CColor::From8Bit(255, 255, 255);
    } else {
        background = qel_CColor::From8Bit(0, 0, 0);
        text = qel_CColor::From8Bit(255, 255, 255);
    }
    return true;
}

bool vl_CCaseTableColHeaderLayout::CommitHeaderText(qel_MCommandOwner* target, const qel_STableCell& cell,
                                                    std::string_view text)
{
    // IsCellEditable also keeps out formula cells, hidden units rows and, in a locked collection,
    // all attribute cells. The branches below therefore meet only name and units cells.
    if (target == nullptr || !IsCellEditable(cell))
        return false;
    vl_CCaseDataNode& node = *mShared.GetCaseDataNode();
    qel_CCommand* command = nullptr;
    if (mShared.IsNewAttributeColumn(cell.column)) {
        if (text.empty())
            return false;
        command = new vl_CNewAttributeCommand(target, node, qel_CString(text), vl_CAttributeReference(), false);
    } else {
        vl_CAttributeReference reference;
        mShared.GetAttributeReference(cell.column, reference);
        if (!reference.IsBound())
            return false;
        if (cell.row == kNameRow) {
            // Accepting the editor without changing the name must not leave an undo step that does
            // nothing.
            if (text.empty() || GetCellText(cell) == text)
                return false;
            command = new vl_CRenameAttributeCommand(target, node, reference, qel_CString(text));
        } else {
            vl_CDataElement unit;
            // The text has to be read first, as that fills in the unit which is then compared.
            // Typing the unit the attribute already has ends here without a command.
            if (!vl_ParseUnitText(text, unit) || unit.GetUnit() == node.GetUnitId(reference))
                return false;
            command = new vl_CSetUnitsForAttributeCmd(target, node, reference, unit.GetUnit());
        }
    }
    command->Do(true);
    return true;
}

void vl_CCaseTableColHeaderLayout::EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range)
{
    // The base class paints the whole range first; the plain areas are then painted over it, so
    // this order must stay.
    qel_CEditLayoutHelper::EraseRange(context, range);
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr || range.IsEmpty())
        return;
    const qel_CRect clip = context.GetClipRect();
    // Each part is cut to the clip rectangle, and nothing is painted when no part of it is left.
    const auto fill = [&](const qel_STableRange& part) {
        qel_CRect rect = geometry->GetRangeRect(part);
        rect.Intersect(clip);
        if (!rect.IsEmpty())
            Fill(context, rect, kPlainCellPaint);
    };
    // Starts below the name row whatever the range covers: rows 0 to 2 give max(0, 1) = 1 and fill
    // rows 1 to 2, while a range of row 2 alone stays at 2.
    if (range.lastRow > kNameRow)
        fill(qel_STableRange(range.firstColumn, std::max(range.firstRow, kNameRow + 1), range.lastColumn, range.lastRow));
    // The column just after the visible attributes: with four of them in columns 0 to 3 it is
    // column 4. IsNewAttributeColumn is still asked before that column is painted.
    const int32_t newColumn = mShared.GetVisibleCount();
    if (range.ContainsRow(kNameRow) && range.ContainsColumn(newColumn) && mShared.IsNewAttributeColumn(newColumn))
        fill(qel_STableRange(newColumn, kNameRow, newColumn, kNameRow));
}

void vl_CCaseTableColHeaderLayout::DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr || !GetTable()->IsValidCell(cell)) {
        qel_CEditLayoutHelper::DrawCell(context, cell);
        return;
    }
    qel_CRect rect = geometry->GetCellRect(cell);
    // Must come before the test for an empty formula, which would otherwise give this column's
    // formula cell the dark shade.
    if (mShared.IsNewAttributeColumn(cell.column) && (cell.row == kUnitsRow || cell.row == kFormulaRow)) {
        Fill(context, rect, kPlainCellPaint);
        return;
    }
    if (cell.row == kFormulaRow && mShared.IsFormulaRowShown() && GetFormulaText(cell.column).empty()) {
        rect.right -= 1;
        rect.bottom -= 1;
        Fill(context, rect, kDarkHeaderShade);
        return;
    }
    // Only cells with formula text get here. If the formula is missing or DrawFormulaInRect
    // answers false, control runs on to the base class's DrawCell at the end, which the units
    // branch does not intercept.
    if (cell.row == kFormulaRow && mShared.IsFormulaRowShown()) {
        // The formula laid out as mathematics on white, in the cell inset by 2, 1, 2, 1;
        // its text where formulas cannot be laid out.
        const vl_CFormula* formula = GetColumnFormula(cell.column);
        qel_CRect inside = rect;
        inside.Inset(2, 1, 2, 1);
        vl_UFormulaDrawing::SPlacement placement;
        placement.textSize = static_cast<int32_t>(GetDefaultTextFont().GetSize());
        placement.fillWhite = true;
        if (formula != nullptr && vl_UFormulaDrawing::DrawFormulaInRect(context, *formula, inside, placement))
            return;
    }
    if (cell.row == kUnitsRow && mShared.IsUnitsRowShown()) {
        // The unit's name in the units colour (or whichever of it and white stands out on
        // a selected column's highlight), cut to the cell with an ellipsis, centred.
        qel_CString text = GetCellText(cell);
        if (text.empty())
            return;
        qel_CPenColors colours = PlainPenColors;
        colours.foreground = mShared.IsAttributeSelected(cell.column)
                                 ? PickContrastColor(GetColorScheme(), kUnitsColor)
                                 : kUnitsColor;
        const qel_CTextStyle& font = GetDefaultTextFont();
        // Keeps 6 pixels of the width free, so a cell 80 wide leaves 74 for the name. The text is
        // shortened before it is drawn because the font decides how much fits.
        qel_UTextUtilities::TruncateTextToWidth(context, rect.GetWidth() - 6, font, text);
        context.DrawString(text, GetTextOrigin(cell), font, qel_CTextAlignment(2, 48), 1, colours);
        return;
    }
    qel_CEditLayoutHelper::DrawCell(context, cell);
}

qel_CPoint vl_CCaseTableColHeaderLayout::MeasureCellText(const qel_STableCell& cell) const
{
    if (cell.row == kFormulaRow && mShared.IsFormulaRowShown() && !mShared.IsNewAttributeColumn(cell.column)) {
        const qel_CPoint size = MeasureFormula(cell.column);
        // A width of 0 is MeasureFormula's sign that nothing could be laid out. A formula that was
        // laid out is at least 4 wide through its insets, so the two cannot be confused; the
        // fallback measures the cell's text.
        if (size.x > 0)
            return size;
    }
    return qel_CEditLayoutHelper::MeasureCellText(cell);
}

qel_CPoint vl_CCaseTableColHeaderLayout::MeasureFormula(int32_t column) const
{
    const vl_CFormula* formula = GetColumnFormula(column);
    if (formula == nullptr)
        return qel_CPoint(0, 0);
    // Uses the same text size as DrawCell; if the two differed, a column fitted to this measure
    // would not suit the formula drawn in it. A formula of 60 by 20 needs a cell of 64 by 23.
    const std::optional<qel_CPoint> size =
        vl_UFormulaDrawing::MeasureFormula(*formula, static_cast<int32_t>(GetDefaultTextFont().GetSize()));
    if (!size)
        return qel_CPoint(0, 0);
    // DrawCell insets the formula by 2, 1, 2, 1, and the grid line takes the cell's last
    // pixel row.
    return qel_CPoint(size->x + 4, size->y + 3);
}

// Hands out the attribute's own formula, not a copy. DrawCell and MeasureFormula use it within the
// call and do not keep it.
const vl_CFormula* vl_CCaseTableColHeaderLayout::GetColumnFormula(int32_t column) const
{
    vl_CAttributeReference reference;
    mShared.GetAttributeReference(column, reference);
    if (!reference.IsBound() || !reference.GetAttribute()->HasFormula())
        return nullptr;
    return reference.GetAttribute()->GetFormulaConst();
}

// DrawCell uses this form to tell whether the cell is empty and CommitFormula to tell whether the
// formula changed. The row's visible text comes from GetShownFormulaText, which may differ, so the
// two must not be compared with each other.
qel_CString vl_CCaseTableColHeaderLayout::GetFormulaText(int32_t column) const
{
    vl_CAttributeReference reference;
    mShared.GetAttributeReference(column, reference);
    if (!reference.IsBound() || !reference.GetAttribute()->HasFormula())
        return {};
    const vl_CFormula* formula = reference.GetAttribute()->GetFormulaConst();
    return formula != nullptr ? formula->GetText() : qel_CString();
}

qel_CString vl_CCaseTableColHeaderLayout::GetShownFormulaText(int32_t column) const
{
    vl_CAttributeReference reference;
    mShared.GetAttributeReference(column, reference);
    if (!reference.IsBound() || !reference.GetAttribute()->HasFormula())
        return {};
    const vl_CFormula* formula = reference.GetAttribute()->GetFormulaConst();
    return formula != nullptr ? formula->GetShownText() : qel_CString();
}

bool vl_CCaseTableColHeaderLayout::CommitFormula(qel_MCommandOwner* target, int32_t column, std::string_view text)
{
    vl_CAttributeReference reference;
    mShared.GetAttributeReference(column, reference);
    if (!reference.IsBound() || mShared.IsNewAttributeColumn(column))
        return false;
    // The text is read over the collection's names, so that the names it holds are bound
    // as the formula editor binds them.
    vl_CCaseDataNode& node = *mShared.GetCaseDataNode();
    // The same choice of root as in the formula handler: a node without a further source is its
    // own root.
    vl_CCaseDataNode* root = node.NextRootSource(nullptr);
    auto* collection = dynamic_cast<vl_CCollection*>(root != nullptr ? root : &node);
    vl_CFormula formula(collection != nullptr ? collection->MakeNamespace() : nullptr);
    // The namespace has to be in the formula before this, since the names are looked up while the
    // text is read.
    formula.SetText(text);
    // Both sides are texts given by GetText, not the raw typed text, so a difference that
    // disappears in reading does not count as a change and makes no undo step.
    if (formula.GetText() == GetFormulaText(column))
        return false;
    // The kind is 7164, so the undo text is "Formula Change", the same as for a change made in the
    // formula editor.
    auto* command = new vl_CAttrFormulaChangeCmd(target, node, reference, formula, kFormulaChangeKind);
    command->Do(true);
    return true;
}
