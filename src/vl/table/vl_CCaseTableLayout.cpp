/*
 * Works out what a case table's body, row header and corner show, and turns clicks and typed text
 * into selections and commands. The body and the row header read cases and attributes through one
 * shared layout, so a selection made in either ends up there or in its data node. In the body,
 * ResolveCell maps a cell to an attribute and a case index, and text, tip, status, drawing and
 * commit all build on it. An edit runs from LoadEditor, which notes whether it began on the
 * new-case row, through CommitEditor to CommitText, which makes and runs the command.
 */
#include "vl_CCaseTableLayout.h"

#include "qel_CPropertyList.h"
#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_CIndexSet.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_CTableView.h"
#include "qel_UDeferredCommands.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CChangeValueCommand.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_EngineConstants.h"
#include "vl_CListCellTextProperties.h"
#include "vl_UCaseClipboard.h"
#include "vl_UCaseValueCell.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int16_t kTableTexts = vl_UResourceIDs::kTableTextsList;
// The status line's texts, items from 0: a cell's value, with its explanation, and the
// explanation of an incompatible-types error.
constexpr int16_t kStatusTexts = vl_UResourceIDs::kTableStatusList;
constexpr int32_t kCellStatus = 1;
constexpr int32_t kExplainedCellStatus = 2;
// Tokens 1 to 3 of this text take the attribute's name, the case number counted from 1 and the
// value as shown; see ExplainError.
constexpr int32_t kNotANumberText = 3;
constexpr int32_t kEditFormulaCommand = vl_UCommands::kEditFormula;
// Items counted from 0: the labels of header rows 0, 1 and 2.
constexpr int32_t kFirstRowLabelItem = 2;

// A sub-handler of the body's editor: copied cases carry their text too, and without it
// the editor would paste that text, tabs and all, into the one cell being edited.
class CPasteCasesForwarder : public qel_MEventHandler {
public:
    // The view is held by reference, so it must outlive this handler.
    explicit CPasteCasesForwarder(qel_CTableView& view) : mView(view) {}

    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        // Answering false leaves Paste to the editor, which is what plain text on the clipboard
        // needs.
        if (event.GetCommand() != kCommandPaste ||
            (!vl_UCaseClipboard::ClipboardHas(vl_UCaseClipboard::kCasesFormat) &&
             !vl_UCaseClipboard::ClipboardHas(vl_UCaseClipboard::kAttributesFormat)))
            return false;
        // The typed text goes to its cell first, as leaving the cell would: once the paste
        // adds cases, the edited row would name another case. A refused value keeps the
        // cell in edit and pastes nothing.
        if (!mView.EndEditing() && mView.GetEditor() != nullptr)
            return true;
        // The view is asked first, then each handler after it, until one takes the command. The
        // search starts at the view and not at the editor, where this handler sits and would be
        // asked again.
        for (qel_MEventHandler* handler = &mView; handler != nullptr; handler = handler->GetNextHandler())
            if (DeliverCommand(handler, event))
                return true;
        return false;
    }

private:
    qel_CTableView& mView;
};

} // namespace

vl_CCaseTableLayout::vl_CCaseTableLayout(qel_CTable* table, vl_CCaseTableSharedLayout& shared)
    : qel_CEditLayoutHelper(table), mShared(shared)
{
    SetAlignment(qel_CTextAlignment(0, 48));
}

// Fills the two results separately, and they can be of use even when the answer is false. On the
// new-case row under a bound column the attribute is set while caseIndex stays -1, and CommitText
// relies on that to recognise a new case. True also guarantees that the table and the node exist,
// so callers use both without testing them again.
bool vl_CCaseTableLayout::ResolveCell(const qel_STableCell& cell, vl_CAttributeReference& attribute,
                                      int32_t& caseIndex) const
{
    // Both results are reset before the first return, so a caller that reuses its variables never
    // sees the previous cell's values.
    attribute.Clear();
    caseIndex = -1;
    if (GetTable() == nullptr || !GetTable()->IsValidCell(cell) || mShared.GetCaseDataNode() == nullptr)
        return false;
    if (!mShared.IsNewAttributeColumn(cell.column))
        mShared.GetAttributeReference(cell.column, attribute);
    if (!mShared.IsNewCaseRow(cell.row) && mShared.ClampCaseRow(cell.row) != kTableNone)
        caseIndex = cell.row;
    return attribute.IsBound() && caseIndex != -1;
}

qel_CString vl_CCaseTableLayout::GetCellText(const qel_STableCell& cell) const
{
    vl_CAttributeReference attribute;
    int32_t i = -1;
    if (!ResolveCell(cell, attribute, i))
        return {};
    const vl_CCaseDataNode& node = *mShared.GetCaseDataNode();
    // A resolved cell may still hold nothing, so this is a separate test from ResolveCell.
    if (!node.HasValue(i, attribute))
        return {};
    vl_CDataElement value;
    node.GetValue(i, attribute, value, kUnitModeAsStored);
    const vl_CListCellTextProperties properties(node.GetAttributeProperties(attribute));
    qel_CString text;
    qel_CString unit;
    value.FormatValueAndUnit(properties, text, unit);
    if (!unit.empty())
        text += " " + unit;
    return text;
}

qel_CString vl_CCaseTableLayout::GetCellTip(const qel_STableCell& cell) const
{
    qel_CString text = GetCellText(cell);
    if (text.empty() || GetTable() == nullptr)
        return {};
    // An explained error always gets a tip, however wide the cell is, so this comes before the
    // width test.
    qel_CString explanation;
    if (ExplainError(cell, explanation))
        return text + "\n" + explanation;
    // The space the drawing leaves for the text (vl_UCaseValueCell): 3 pixels each side.
    const double room = GetTable()->GetGeometry()->GetCellRect(cell).GetWidth() - 6;
    // A cell 80 pixels wide leaves 74 for the text: a text 74 wide fits and gets no tip, one 75
    // wide gets the whole text as its tip.
    if (qel_CGraphicsContext::MeasureStringOffscreen(text, GetDefaultTextFont()).x <= room)
        return {};
    return text;
}

qel_CString vl_CCaseTableLayout::GetCellStatusText(const qel_STableCell& cell) const
{
    vl_CAttributeReference attribute;
    int32_t i = -1;
    const qel_CString text = GetCellText(cell);
    if (text.empty() || !ResolveCell(cell, attribute, i))
        return {};
    qel_CString name;
    mShared.GetCaseDataNode()->GetAttributeName(attribute, name);
    qel_CString explanation;
    const bool explained = ExplainError(cell, explanation);
    qel_CString status = qel_CStringListItem(kStatusTexts, explained ? kExplainedCellStatus : kCellStatus).GetString();
    // Case indexes count from 0 and shown case numbers from 1, so index 2 reads as case 3.
    ReplaceParamToken(status, 1, i + 1);
    ReplaceParamToken(status, 2, name);
    ReplaceParamToken(status, 3, text);
    if (explained)
        ReplaceParamToken(status, 4, explanation);
    return status;
}

// Works in three steps: check that the value is a numeric NaN carrying the incompatible-types
// code, collect the other attributes the formula names, then search their values for one that is
// not a number. The cell's own case is searched first, as the likeliest cause for a formula worked
// out case by case. The explanation is written only when the answer is true.
bool vl_CCaseTableLayout::ExplainError(const qel_STableCell& cell, qel_CString& explanation) const
{
    vl_CAttributeReference attribute;
    int32_t i = -1;
    if (!ResolveCell(cell, attribute, i) || !IsFormulaCell(cell))
        return false;
    const vl_CCaseDataNode& node = *mShared.GetCaseDataNode();
    vl_CDataElement value;
    node.GetValue(i, attribute, value, kUnitModeAsStored);
    // The error travels inside a NaN, so the value counts as numeric. IsNumeric comes first
    // because the real number is read only from a numeric value, and the code is read only once
    // the number is known to be a NaN.
    if (!value.IsNumeric() || !std::isnan(value.GetReal()) ||
        GetNaNCode(value.GetReal()) != static_cast<uint8_t>(vl_EFormulaError::kIncompatibleTypes))
        return false;
    const vl_CFormula* formula = attribute.GetAttribute()->GetFormulaConst();
    if (formula == nullptr)
        return false;
    // The attributes the formula names, as its compilation bound them.
    std::vector<vl_CAttributeReference> inputs;
    const vl_CNamespace& names = formula->GetNamespace();
    for (int32_t k = 0; k < names.GetIdentifierCount(); ++k) {
        const vl_CNamespace::CIdentifier* identifier = names.GetIdentifierAt(k);
        vl_CAttributeReference input;
        // Identifiers that are unbound or name no attribute of this node are passed over, and so
        // is the formula's own attribute, whose value is the error being explained.
        if (identifier != nullptr && identifier->IsBound() &&
            node.FindAttribute(identifier->GetDisplayName(), input, true) && !(input == attribute))
            inputs.push_back(input);
    }
    // An empty value is not blamed: only a value that is present and not numeric counts. The value
    // read is left in found for the caller, whatever the answer.
    const auto notANumber = [&](const vl_CAttributeReference& input, int32_t j, vl_CDataElement& found) {
        node.GetValue(j, input, found, kUnitModeAsStored);
        return !found.IsEmpty() && !found.IsNumeric();
    };
    const auto explain = [&](const vl_CAttributeReference& input, int32_t j, const vl_CDataElement& found) {
        qel_CString name;
        node.GetAttributeName(input, name);
        qel_CString shown;
        found.GetTextWithProperties(vl_CListCellTextProperties(node.GetAttributeProperties(input)), shown);
        explanation = qel_CStringListItem(kStatusTexts, kNotANumberText).GetString();
        ReplaceParamToken(explanation, 1, name);
        ReplaceParamToken(explanation, 2, j + 1);
        ReplaceParamToken(explanation, 3, shown);
        return true;
    };
    vl_CDataElement found;
    for (const vl_CAttributeReference& input : inputs)
        if (notANumber(input, i, found))
            return explain(input, i, found);
    const int32_t n = node.GetCaseCount();
    // An attribute is blamed here only if it holds numbers as well. One holding nothing but text,
    // such as a column of names, is passed over, since its text is no stray among numbers.
    for (const vl_CAttributeReference& input : inputs) {
        int32_t first = -1;
        bool numbers = false;
        // Stops as soon as both a non-number and a number have been seen, so a mixed column is
        // rarely read to its end. A column of one kind is read whole.
        for (int32_t j = 0; j < n && (first < 0 || !numbers); ++j) {
            if (notANumber(input, j, found)) {
                if (first < 0)
                    first = j;
            } else {
                numbers = numbers || found.IsNumeric();
            }
        }
        if (first >= 0 && numbers) {
            // The scan may have gone past the first non-number, so its value is read again. With
            // "abc" in case 0 and 3 in case 1, first is 0 but found holds 3 when the loop ends.
            notANumber(input, first, found);
            return explain(input, first, found);
        }
    }
    return false;
}

// Column rules come first, as a formula column or the new-attribute column refuses typing on every
// row, the new-case row included. CanSelectCell gives the same answer, so a cell that can't be
// typed into can't be selected as a cell either.
bool vl_CCaseTableLayout::IsCellEditable(const qel_STableCell& cell) const
{
    const vl_CCaseDataNode* node = mShared.GetCaseDataNode();
    if (node == nullptr || GetTable() == nullptr || !GetTable()->IsValidCell(cell) || mShared.IsLocked() ||
        mShared.IsNewAttributeColumn(cell.column))
        return false;
    vl_CAttributeReference attribute;
    mShared.GetAttributeReference(cell.column, attribute);
    if (!attribute.IsBound() || node->AttributeHasFormula(attribute))
        return false;
    // This row lies past the existing cases, so it must be settled before the range test below,
    // which would refuse it.
    if (mShared.IsNewCaseRow(cell.row))
        return !node->IsFiltered();
    return cell.row >= 0 && cell.row < node->GetCaseCount();
}

// The answer depends on the column's attribute; the row matters only in that the new-case row
// never counts, even under a formula column.
bool vl_CCaseTableLayout::IsFormulaCell(const qel_STableCell& cell) const
{
    if (!mShared.HasSelectableSource() || mShared.IsNewCaseRow(cell.row) || mShared.IsNewAttributeColumn(cell.column))
        return false;
    vl_CAttributeReference attribute;
    mShared.GetAttributeReference(cell.column, attribute);
    return attribute.IsBound() && mShared.GetCaseDataNode()->AttributeHasFormula(attribute);
}

bool vl_CCaseTableLayout::IsCellValueMissing(const qel_STableCell& cell) const
{
    vl_CAttributeReference attribute;
    int32_t i = -1;
    // A cell that names no value is not a missing one. This keeps the new-case row and the
    // new-attribute column free of the missing-value colour.
    if (!ResolveCell(cell, attribute, i))
        return false;
    const vl_CCaseDataNode& node = *mShared.GetCaseDataNode();
    vl_CDataElement value;
    // Without a stored value the element stays as constructed, and the test below decides on that.
    if (node.HasValue(i, attribute))
        node.GetValue(i, attribute, value, kUnitModeAsStored);
    return value.IsEmpty();
}

bool vl_CCaseTableLayout::GetCellColors(const qel_STableCell& cell, qel_CColor& background, qel_CColor&) const
{
    // The formula test comes first, so an empty cell in a formula column shows the formula colour
    // and not the missing-value one. The text colour is never set here, and on false the
    // background is left as it was too.
    if (IsFormulaCell(cell)) {
        background = kFormulaColumnColor;
        return true;
    }
    if (IsCellValueMissing(cell)) {
        background = kMissingValueColor;
        return true;
    }
    return false;
}

void vl_CCaseTableLayout::DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    vl_CAttributeReference attribute;
    int32_t i = -1;
    if (!ResolveCell(cell, attribute, i))
        return;
    const vl_CCaseDataNode& node = *mShared.GetCaseDataNode();
    if (!node.HasValue(i, attribute))
        return;
    vl_CDataElement value;
    node.GetValue(i, attribute, value, kUnitModeAsStored);
    const vl_CListCellTextProperties properties(node.GetAttributeProperties(attribute));
    const qel_CTableSelection* selection = GetTable()->GetSelection();
    // The last but one argument tells whether the attribute accepts its stored value, which is
    // asked anew at each drawing.
    vl_UCaseValueCell::DrawCellValueAndUnits(context, value, properties, GetTable()->GetGeometry()->GetCellRect(cell),
                                             IsFormulaCell(cell), selection != nullptr && selection->Contains(cell),
                                             node.AcceptsValue(attribute, value), true);
}

void vl_CCaseTableLayout::ClickCell(qel_CTableView&, const qel_CMouseEvent& event, const qel_CPoint&,
                                    const qel_STableCell& cell)
{
    // Shift and command are merged into one flag here, so the body treats them alike; the row
    // header keeps them apart.
    CellClicked(cell, event.IsShiftKeyDown() || event.IsCommandKeyDown(), event.GetClickCount());
}

bool vl_CCaseTableLayout::CellClicked(const qel_STableCell& cell, bool extend, uint16_t clickCount)
{
    if (mShared.GetCaseDataNode() == nullptr || mShared.IsNewAttributeColumn(cell.column) || GetTable() == nullptr ||
        GetTable()->GetSelection() == nullptr)
        return false;
    vl_CAttributeReference attribute;
    mShared.GetAttributeReference(cell.column, attribute);
    if (attribute.IsBound() && mShared.GetCaseDataNode()->AttributeHasFormula(attribute)) {
        // Formula cells are never typed into: the click selects the column, and a double
        // click edits its formula.
        if (mShared.ClickAttribute(cell, extend) && clickCount > 1 && mShared.IsAttributeSelected(cell.column))
            return qel_UDeferredCommands::PostCommand(kEditFormulaCommand);
        return false;
    }
    // The shared selection goes before the cell is selected. The extend flag plays no part here:
    // for a column without a formula a shift click acts as a plain one.
    mShared.ClearSelection();
    GetTable()->GetSelection()->ExtendTo(cell);
    return false;
}

void vl_CCaseTableLayout::LoadEditor(const qel_STableCell& cell, qel_CEditView& editor)
{
    qel_CEditLayoutHelper::LoadEditor(cell, editor);
    // Noted now because the row's meaning can change before the commit. CommitEditor can't tell
    // from the row alone what it was when the edit began.
    mEditingNewCase = mShared.IsNewCaseRow(cell.row);
}

void vl_CCaseTableLayout::CommitEditor(const qel_STableCell& cell, qel_CEditView& editor)
{
    qel_STableCell target = cell;
    // Leaving the new-case row with nothing typed makes no case.
    if (mEditingNewCase && editor.GetText().empty())
        return;
    // The new-case row may have moved down meanwhile. If the edit began on row 5 with five cases
    // and two were added, row 5 now names an existing case, so the target becomes row 7 and that
    // case is not overwritten.
    if (mEditingNewCase)
        target.row = mShared.GetCaseCount();
    else if (mShared.IsNewCaseRow(cell.row))
        return;
    CommitText(editor.GetCommandOwner(), target, editor.GetText());
}

void vl_CCaseTableLayout::InstallEditorKeys(qel_CTableView& view, qel_CEditView& editor)
{
    qel_CEditLayoutHelper::InstallEditorKeys(view, editor);
    editor.AdoptHandler(new CPasteCasesForwarder(view));
}

// Two kinds of cell pass: one that resolves to an existing value, which is changed, and one on the
// new-case row with a bound attribute, which makes a case. Without a node the attribute stays
// unbound and both tests fail, so the node is dereferenced only when it exists.
bool vl_CCaseTableLayout::CommitText(qel_MCommandOwner* target, const qel_STableCell& cell, std::string_view text)
{
    vl_CAttributeReference attribute;
    int32_t i = -1;
    const bool resolves = ResolveCell(cell, attribute, i);
    const bool newCase = mShared.IsNewCaseRow(cell.row) && attribute.IsBound();
    if (target == nullptr || (!resolves && !newCase))
        return false;
    vl_CCaseDataNode& node = *mShared.GetCaseDataNode();
    // Typed into a case table, a value with a unit shows the table's units row by itself,
    // as part of the step.
    const auto* table = dynamic_cast<const bdl_CComponent*>(target);
    const bdl_CComponentReference unitsRowTable = table != nullptr ? bdl_CComponentReference(table)
                                                                   : bdl_CComponentReference();
    qel_CCommand* command = nullptr;
    if (newCase) {
        auto* made = new vl_CNewInputCaseCommand(target, node, attribute, text);
        made->ShowUnitsRowOf(unitsRowTable);
        command = made;
    } else {
        auto* made = new vl_CChangeValueCommand(target, node, attribute, i, text);
        made->ShowUnitsRowOf(unitsRowTable);
        command = made;
    }
    command->Do(true);
    return true;
}

// --- vl_CCaseTableRowHeaderLayout

vl_CCaseTableRowHeaderLayout::vl_CCaseTableRowHeaderLayout(qel_CTable* table, vl_CCaseTableSharedLayout& shared)
    : qel_CStdLayoutHelper(table), mShared(shared)
{
    // The shades come from the column header's layout, so both headers keep the same look when
    // those constants change.
    SetColors(vl_CCaseTableColHeaderLayout::kHeaderShade, vl_CCaseTableColHeaderLayout::kDarkHeaderShade);
}

qel_CString vl_CCaseTableRowHeaderLayout::GetCellText(const qel_STableCell& cell) const
{
    if (GetTable() == nullptr || !GetTable()->IsValidCell(cell) || mShared.IsNewCaseRow(cell.row))
        return {};
    return std::to_string(cell.row + 1);
}

bool vl_CCaseTableRowHeaderLayout::GetCellColors(const qel_STableCell& cell, qel_CColor& background,
                                                 qel_CColor& text) const
{
    // On false neither colour is touched; only selected cases override the header's own colours.
    if (!mShared.IsCaseSelected(cell.row))
        return false;
    background = qel_CColor::From8Bit(152, 176, 191);
    text = qel_CColor::From8Bit(255, 255, 255);
    return true;
}

void vl_CCaseTableRowHeaderLayout::ClickCell(qel_CTableView&, const qel_CMouseEvent& event, const qel_CPoint&,
                                             const qel_STableCell& cell)
{
    ClickCase(cell, event.IsCommandKeyDown(), event.IsShiftKeyDown());
}

// Command is tested before shift, so with both held the click toggles the one case. The node's
// selection is changed directly, except for a click on the new-case row, which goes through the
// shared layout.
void vl_CCaseTableRowHeaderLayout::ClickCase(const qel_STableCell& cell, bool command, bool shift)
{
    // The new-case row has no case to select: a plain click there drops the selection, and one
    // with a modifier leaves it as it is.
    if (mShared.IsNewCaseRow(cell.row)) {
        if (!command && !shift)
            mShared.ClearSelection();
        return;
    }
    // The mode is switched before the selection is read or changed, so that what follows works on
    // cases.
    mShared.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectCases);
    vl_CCaseDataNode* node = mShared.GetCaseDataNode();
    if (node == nullptr || !node->IsValidCaseIndex(cell.row))
        return;
    const int32_t a = cell.row;
    const bool selected = node->IsSelected(a);
    if (command) {
        node->SelectCases(a, !selected, 1);
    } else if (shift) {
        // The first selected case, from the node's selection set where it has one.
        int32_t first = -1;
        if (const qel_CIndexSet* set = node->GetSelection()) {
            if (!set->IsEmpty() && set->GetFirst() != set->GetEndValue())
                first = set->GetFirst();
        } else {
            // Without a set the cases are asked one by one, and the loop ends at the first
            // selected one. If none is selected, first stays -1.
            for (int32_t i = 0; i < node->GetCaseCount() && first < 0; ++i)
                first = node->IsSelected(i) ? i : -1;
        }
        // Shift on a selected case takes that case out, and shift with nothing selected starts a
        // selection with the clicked case alone.
        if (first < 0 || selected)
            node->SelectCases(a, !selected, 1);
        else
            node->SelectCases(std::min(a, first), true, std::abs(a - first) + 1);
    } else if (!selected) {
        node->ClearSelection();
        node->SelectCases(a, true, 1);
    }
}

qel_CTextStyle vl_CCaseTableRowHeaderLayout::GetCellTextStyle(const qel_STableCell&) const
{
    qel_CTextStyle style = GetDefaultTextFont();
    // Bold is added to the face bits already there, so the default font's other face settings
    // stay.
    style.SetFace(style.GetFace() | kFaceBold);
    return style;
}

void vl_CCaseTableRowHeaderLayout::EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range)
{
    // The base erases the whole range first and the new-case row is painted over it; the other way
    // round the header shade would cover it. Only the range's last row is tested, since no case
    // row follows the new-case row.
    qel_CStdLayoutHelper::EraseRange(context, range);
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr || range.IsEmpty() || !mShared.IsNewCaseRow(range.lastRow))
        return;
    qel_CRect rect = geometry->GetRangeRect(qel_STableRange(range.firstColumn, range.lastRow, range.lastColumn,
                                                            range.lastRow));
    // Keeps the fill within the part being redrawn.
    rect.Intersect(context.GetClipRect());
    if (!rect.IsEmpty())
        Fill(context, rect, vl_CCaseTableColHeaderLayout::kPlainCellPaint);
}

void vl_CCaseTableRowHeaderLayout::DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    // All but a valid new-case cell goes to the base drawing, including the case where there is no
    // table or geometry to measure with.
    if (geometry == nullptr || !GetTable()->IsValidCell(cell) || !mShared.IsNewCaseRow(cell.row)) {
        qel_CStdLayoutHelper::DrawCell(context, cell);
        return;
    }
    const qel_CRect rect = geometry->GetCellRect(cell);
    Fill(context, rect, vl_CCaseTableColHeaderLayout::kPlainCellPaint);
    // The line is one pixel wide and leaves the last pixel free on the right and at the bottom. In
    // a cell whose right edge is 50 and bottom 20 it covers x from 48 to 49 and ends at y 19.
    if (mShared.GetVisibleCount() > 0)
        Fill(context, qel_CRect(rect.right - 2, rect.top, rect.right - 1, rect.bottom - 1), qel_CColor());
}

// --- vl_CCaseTableCornerLayout

vl_CCaseTableCornerLayout::vl_CCaseTableCornerLayout(qel_CTable* table, vl_CCaseTableSharedLayout& shared)
    : qel_CStdLayoutHelper(table), mShared(shared)
{
    SetColor(qel_CColor::From8Bit(205, 221, 232));
}

qel_CString vl_CCaseTableCornerLayout::GetCellText(const qel_STableCell& cell) const
{
    // Only header rows 0 to 2 have labels. They map to items 2 to 4 of the table's texts, so the
    // units row, row 1, reads item 3.
    if (GetTable() == nullptr || !GetTable()->IsValidCell(cell) || cell.row > 2)
        return {};
    return qel_CStringListItem(kTableTexts, kFirstRowLabelItem + cell.row).GetString();
}

void vl_CCaseTableCornerLayout::DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    // A hidden row has no height, and text is not clipped to its cell: the units label of
    // a hidden units row showed cut in half along the names row's bottom.
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr || geometry->GetCellRect(cell).IsEmpty())
        return;
    qel_CStdLayoutHelper::DrawCell(context, cell);
}
