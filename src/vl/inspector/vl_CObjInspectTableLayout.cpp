/*
 * Builds the rows of a property table from a thing's attributes and turns what the user types or
 * picks there into undoable commands. Binding a thing fills mRows through Rebuild and
 * SetAttributes; later the thing's notifications refill or empty them. Questions about a row, such
 * as CanRename, look up its reference and ask the thing, so drawing, clicking and editing agree.
 * An edit ends in SetCellText, which checks the cell again and runs a command. The commands find
 * their attribute by name at each step and so do not depend on the rows.
 */
#include "vl_CObjInspectTableLayout.h"

#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_CMenu.h"
#include "qel_CPen.h"
#include "qel_CPropertyList.h"
#include "qel_CResourceFile.h"
#include "qel_CSystemEvent.h"
#include "qel_CTableSelection.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeList.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CListCellTextProperties.h"
#include "vl_COperand.h"
#include "vl_COperandThing.h"
#include "vl_CThing.h"
#include "vl_CUnitRegistry.h"
#include "vl_UAttributeNames.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <string>

namespace {

constexpr qel_FourCC kNotifyValueRenamed = qel_FourChar("NVnc");
constexpr qel_FourCC kNotifyAttributeListChanged = qel_FourChar("Talc");
constexpr int32_t kInvalidCharactersText = vl_UResourceIDs::kInvalidNameText;
constexpr int32_t kNameTakenText = vl_UResourceIDs::kNameTakenText;
constexpr int16_t kBooleanMenuID = 101;
constexpr int16_t kValueTexts = vl_UResourceIDs::kGeneralTextsList;
// These items only word the menu; the value stored comes from the literals passed to SetCellText
// in HandleValueClick.
constexpr int32_t kTrueItem = 12;
constexpr int32_t kFalseItem = 13;
constexpr int16_t kTableUndoTexts = vl_UResourceIDs::kTableUndoList;
// Index of the undo text. The commands take the redo text from the item after it, so 0 pairs with
// 1, and kUndoRename's 10 with 11.
constexpr int32_t kUndoValueChange = 0;
constexpr int32_t kUndoRename = 10;
constexpr qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);

// Both pen colours are white and the transfer mode copies, so what is drawn replaces the
// background instead of mixing with it.
qel_CPenColors WhitePaint()
{
    qel_CPenColors paint;
    InitPenColors(paint, kWhite, kWhite, kTransferCopy);
    return paint;
}

qel_CString ListText(int16_t list, int32_t item)
{
    return qel_CString(qel_CStringListItem(list, item).GetString());
}

} // namespace

// ---- vl_CObjInspectTableLayout

vl_CObjInspectTableLayout::vl_CObjInspectTableLayout(qel_CTable* table, uint32_t globalValueOwner)
    : vl_CInspectorTableLayout(table), mGlobalValueOwner(globalValueOwner)
{
}

// The listening ends while the layout can still tell which thing it is bound to. With nothing
// bound the call returns at once.
vl_CObjInspectTableLayout::~vl_CObjInspectTableLayout() { ListenToThing(GetInspectedThing(), false); }

void vl_CObjInspectTableLayout::ListenToThing(vl_CThing* thing, bool listen)
{
    if (thing == nullptr)
        return;
    if (listen) {
        ListenTo(thing, kNotifyValueRenamed);
        ListenTo(thing, kNotifyAttributeListChanged);
        // Without this code the rows would go on referring to the attributes of a thing that is
        // gone.
        ListenTo(thing, kNotifyNotifierDying);
    } else {
        StopListening(thing);
    }
}

void vl_CObjInspectTableLayout::SetInspectedThing(vl_CThing* thing)
{
    // The old thing must be released before the base call, because GetInspectedThing returns the
    // new one afterwards. Rebuild reads the binding and so has to follow that call. Null is
    // accepted: the rows are emptied and no listening starts.
    ListenToThing(GetInspectedThing(), false);
    vl_CInspectorTableLayout::SetInspectedThing(thing);
    Rebuild();
    ListenToThing(thing, true);
}

void vl_CObjInspectTableLayout::Rebuild()
{
    vl_CThing* thing = GetInspectedThing();
    // The iterator lives only until the end of this method, so SetAttributes has to copy what it
    // needs. No thing gives a null iterator, which empties the rows.
    std::unique_ptr<vl_CAttributeIterator> iterator = thing != nullptr ? thing->NewAttributeIterator() : nullptr;
    SetAttributes(iterator.get());
}

void vl_CObjInspectTableLayout::SetAttributes(vl_CAttributeIterator* iterator)
{
    // Cleared before the null test, so a null iterator leaves an empty table and not the previous
    // rows.
    mRows.clear();
    if (iterator == nullptr)
        return;
    vl_CAttributeReference ref;
    // GetCurrent both fills ref and ends the loop when it returns false. The iterator's order
    // becomes the row number: the third reference is row 2.
    for (iterator->First(ref); iterator->GetCurrent(ref); iterator->Next(ref))
        mRows.push_back(ref);
}

void vl_CObjInspectTableLayout::ReceiveNotification(qel_CNotification& notification)
{
    vl_CInspectorTableLayout::ReceiveNotification(notification);
    vl_CThing* thing = GetInspectedThing();
    // The cast takes the thing to its qel_MNotifier part, whose address may differ from the
    // thing's own, before it is compared with the sender. Notifications from other senders stop
    // here.
    if (thing == nullptr || notification.GetSender() != static_cast<qel_MNotifier*>(thing))
        return;
    switch (notification.GetCode()) {
    case kNotifyNotifierDying:
        // The rows refer to the thing's attributes: forget both.
        mRows.clear();
        // Calls the base directly: this class's override would go through ListenToThing and work
        // on the thing while it is dying.
        vl_CInspectorTableLayout::SetInspectedThing(nullptr);
        return;
    case kNotifyValueRenamed:
    case kNotifyAttributeListChanged:
        Rebuild();
        return;
    default:
        return;
    }
}

// A row outside the table yields a default-made reference instead of an error. With 4 rows, row 3
// is the last real one and row 4 gives the default. The test for negative rows has to come before
// the cast to size_t.
vl_CAttributeReference vl_CObjInspectTableLayout::GetAttributeAt(int32_t row) const
{
    if (row < 0 || row >= GetRowCount())
        return {};
    return mRows[static_cast<size_t>(row)];
}

// Two references count as the same row when their GetAttribute results are equal; nothing else is
// compared. The first match wins, and kTableNone means there is none.
int32_t vl_CObjInspectTableLayout::IndexOf(const vl_CAttributeReference& reference) const
{
    for (size_t i = 0; i < mRows.size(); ++i) {
        if (mRows[i].GetAttribute() == reference.GetAttribute())
            return static_cast<int32_t>(i);
    }
    return kTableNone;
}

// Stops at the first row that can have a formula. Nothing is cached, so the column count and
// formula column are worked out from the current rows at each call; an empty table has two
// columns.
bool vl_CObjInspectTableLayout::HasFormulas() const
{
    for (int32_t row = 0; row < GetRowCount(); ++row) {
        if (CanHaveFormula(row))
            return true;
    }
    return false;
}

bool vl_CObjInspectTableLayout::CanHaveFormula(int32_t row) const
{
    // Only the operands of an object take formulas; a plain thing's values do not.
    const auto* operands = dynamic_cast<const vl_COperandThing*>(GetInspectedThing());
    return operands != nullptr && operands->AllowsFormula(GetAttributeAt(row));
}

bool vl_CObjInspectTableLayout::CanRename(int32_t row) const
{
    // An object's named values are its global values (a slider's or a meter's name), which
    // the user may rename as long as the value is editable.
    const auto* operands = dynamic_cast<const vl_COperandThing*>(GetInspectedThing());
    // An attribute without an operand cannot be renamed, nor can a row of a thing that is no
    // vl_COperandThing.
    const vl_COperand* operand = operands != nullptr ? operands->FindOperandOf(GetAttributeAt(row)) : nullptr;
    return operand != nullptr && operand->IsEditable();
}

bool vl_CObjInspectTableLayout::CanTypeValue(int32_t row) const
{
    const vl_CThing* thing = GetInspectedThing();
    const vl_CAttributeReference ref = GetAttributeAt(row);
    // Needs no operand, unlike CanRename, so a plain thing's values can be typed too. An unbound
    // reference is turned away before the thing is asked.
    return thing != nullptr && ref.IsBound() && thing->CanEditValue(ref);
}

// Asks what the row's operand requires, not what its value is at the moment. A thing that is no
// vl_COperandThing always answers false, so its values are typed rather than picked from the menu.
bool vl_CObjInspectTableLayout::IsBooleanRow(int32_t row) const
{
    const auto* operands = dynamic_cast<const vl_COperandThing*>(GetInspectedThing());
    const vl_COperand* operand = operands != nullptr ? operands->FindOperandOf(GetAttributeAt(row)) : nullptr;
    return operand != nullptr && operand->IsBooleanRequired();
}

int32_t vl_CObjInspectTableLayout::GetColumnCount() const { return HasFormulas() ? 3 : 2; }

int32_t vl_CObjInspectTableLayout::GetFormulaColumn() const
{
    // Callers compare the result with kFormulaColumn to learn whether this layout shows its own
    // formula column.
    return HasFormulas() ? kFormulaColumn : vl_CInspectorTableLayout::GetFormulaColumn();
}

bool vl_CObjInspectTableLayout::CanEditCell(const qel_STableCell& cell) const
{
    if (cell.row < 0 || cell.row >= GetRowCount())
        return false;
    switch (cell.column) {
    case kNameColumn: return CanRename(cell.row);
    case kValueColumn: return CanTypeValue(cell.row);
    case kFormulaColumn:
        // Formulas go through the formula editor, never by typing.
        if (GetFormulaColumn() == kFormulaColumn)
            return false;
        // While no property can have a formula, column 2 is not this layout's own, and the base
        // decides as it does for unknown columns.
        break;
    default: break;
    }
    return vl_CInspectorTableLayout::CanEditCell(cell);
}

qel_CString vl_CObjInspectTableLayout::GetCellText(const qel_STableCell& cell) const
{
    const vl_CThing* thing = GetInspectedThing();
    const vl_CAttributeReference ref = GetAttributeAt(cell.row);
    if (thing == nullptr || !ref.IsBound())
        return {};
    if (cell.column == kNameColumn) {
        qel_CString name;
        thing->GetAttributeName(ref, name);
        return name;
    }
    // Names were returned above this test, so a thing that is not valid still shows its names,
    // with empty value cells.
    if (cell.column != kValueColumn || !thing->IsValid())
        return {};
    vl_CDataElement value;
    thing->GetValue(ref, value);
    // The unit is taken off the local element only, so the text is formed without it. Date and
    // time units stay on for the formatting.
    if (value.GetUnit() != 0 && !vl_CUnitRegistry::Instance().IsDateTimeUnit(value.GetUnit()))
        value.SetUnit(0);
    qel_CString text;
    value.GetTextWithProperties(vl_CListCellTextProperties(thing->GetAttributeProperties(ref)), text);
    return text;
}

void vl_CObjInspectTableLayout::SetCellText(const qel_STableCell& cell, const qel_CString& text)
{
    vl_CThing* thing = GetInspectedThing();
    const vl_CAttributeReference ref = GetAttributeAt(cell.row);
    // The cell is checked again because this method can be called without a click having tested
    // it. Without a command owner nothing is stored.
    if (thing == nullptr || !ref.IsBound() || GetCommandOwner() == nullptr || !CanEditCell(cell))
        return;
    if (cell.column == kNameColumn) {
        // A copy, because ValidateName may rewrite it into its legal form, and that form is what
        // gets stored.
        qel_CString name = text;
        if (!ValidateName(name, ref))
            return;
        qel_CString current;
        thing->GetAttributeName(ref, current);
        // Compared after the name was made legal, so a text that turns into the current name
        // leaves no undo step.
        if (name == current)
            return;
        (new vl_CRenameThingAttributeCommand(GetCommandOwner(), *thing, ref, name))->Do(true);
    } else if (cell.column == kValueColumn) {
        (new vl_CChangeThingValueCommand(GetCommandOwner(), *thing, ref, std::string_view(text.c_str())))->Do(true);
    }
}

// Works on a copy, so the caller's name changes only when true is returned. A text that had to be
// made legal and then proves taken shows both notes, one after the other, and is refused.
bool vl_CObjInspectTableLayout::ValidateName(qel_CString& name, const vl_CAttributeReference& attribute) const
{
    if (name.empty())
        return false;
    std::string legal(name.c_str());
    // Nothing legal is left of a name made only of other characters: refused like an empty one.
    if (!vl_UAttributeNames::MakeLegalIdentifier(legal))
        return false;
    if (legal != name.c_str())
        qel_UAlerts::ShowNoteAlertFromResource(kInvalidCharactersText);
    // The names of sliders and meters are global values of the document: another one of the
    // name would make formulas ambiguous.
    const auto* operands = dynamic_cast<const vl_COperandThing*>(GetInspectedThing());
    const vl_COperand* own = operands != nullptr ? operands->FindOperandOf(attribute) : nullptr;
    // Without a scope for this owner the uniqueness test is skipped and any legal name is
    // accepted.
    const vl_CGlobalValueScope* scope = vl_CGlobalValueScope::GetScopeFor(mGlobalValueOwner);
    if (scope != nullptr && !scope->IsNameFree(own, legal)) {
        qel_UAlerts::ShowNoteAlertFromResource(kNameTakenText);
        return false;
    }
    name = qel_CString(legal);
    return true;
}

const vl_CFormula* vl_CObjInspectTableLayout::GetCellFormula(const qel_STableCell& cell) const
{
    const auto* operands = dynamic_cast<const vl_COperandThing*>(GetInspectedThing());
    if (operands == nullptr || cell.column != GetFormulaColumn())
        return nullptr;
    return operands->GetAttributeFormula(GetAttributeAt(cell.row));
}

void vl_CObjInspectTableLayout::HandleNameClick(qel_CTableView& view, const qel_CMouseEvent& event,
                                                const qel_CPoint& point, const qel_STableCell& cell)
{
    // TrackRowHeight stands last so that it runs only for a single click in an editable cell;
    // editing begins when it returns false.
    if (event.GetClickCount() == 1 && CanEditCell(cell) && !TrackRowHeight(view, event, point)) {
        ClearSelection();
        view.BeginEditing(cell);
        return;
    }
    vl_CInspectorTableLayout::HandleNameClick(view, event, point, cell);
}

void vl_CObjInspectTableLayout::HandleValueClick(qel_CTableView& view, const qel_CMouseEvent& event,
                                                 const qel_CPoint& point, const qel_STableCell& cell)
{
    // A click on a value that cannot be edited ends here and does not reach the base.
    if (!CanEditCell(cell))
        return;
    if (!IsBooleanRow(cell.row)) {
        vl_CInspectorTableLayout::HandleValueClick(view, event, point, cell);
        return;
    }
    ClearSelection();
    qel_CPopupMenu menu(kBooleanMenuID, qel_CString());
    menu.AppendItem(ListText(kValueTexts, kTrueItem), kTrueCommand);
    menu.AppendItem(ListText(kValueTexts, kFalseItem), kFalseCommand);
    qel_CRect rect = GetTable()->GetGeometry()->GetCellRect(cell);
    // The cell's corner goes from view to canvas to global coordinates; without a host window the
    // canvas position is used as it is.
    rect = view.LocalToCanvas(rect);
    qel_CHostWindow* window = view.GetPlatformWindow();
    const qel_CPoint at = window != nullptr ? window->LocalToGlobal(qel_CPoint(rect.left, rect.top))
                                            : qel_CPoint(rect.left, rect.top);
    const int32_t chosen = TrackPopupMenu(menu, window, at);
    // A result that is neither command leaves the value alone. A choice takes the same path as
    // typed text, with the same checks and undo.
    if (chosen == kTrueCommand)
        SetCellText(cell, "true");
    else if (chosen == kFalseCommand)
        SetCellText(cell, "false");
}

void vl_CObjInspectTableLayout::EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range)
{
    vl_CInspectorTableLayout::EraseRange(context, range);
    if (GetTable() == nullptr || !GetTable()->IsValidRange(range) || !range.ContainsColumn(kNameColumn))
        return;
    const qel_CRect clip = context.GetClipRect();
    // The last row is capped to the rows that exist: with 4 rows, a range from 2 to 6 visits rows
    // 2 and 3.
    for (int32_t row = range.firstRow; row <= std::min(range.lastRow, GetRowCount() - 1); ++row) {
        if (!CanRename(row))
            continue;
        qel_CRect cellRect = GetTable()->GetGeometry()->GetCellRect(qel_STableCell(kNameColumn, row));
        cellRect.Intersect(clip);
        if (!cellRect.IsEmpty())
            context.DrawRect(cellRect, 2, WhitePaint());
    }
}

void vl_CObjInspectTableLayout::DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first,
                                             int32_t last)
{
    vl_CInspectorTableLayout::DrawRowLines(context, rect, first, last);
    if (GetFormulaColumn() != kFormulaColumn || GetTable() == nullptr)
        return;
    // Both ends are clamped: with 5 rows, a request from -1 to 9 visits rows 0 to 4.
    for (int32_t row = std::max(first, 0); row <= std::min(last, GetRowCount() - 1); ++row) {
        if (CanHaveFormula(row))
            continue;
        const qel_CRect cell = GetTable()->GetGeometry()->GetCellRect(qel_STableCell(kFormulaColumn, row));
        // The clipped copy only tells whether the cell is touched. The line runs between the
        // corners of the whole cell, since corners of a clipped part would change its slant.
        qel_CRect clipped = cell;
        clipped.Intersect(rect);
        if (clipped.IsEmpty())
            continue;
        context.DrawLine(qel_CPoint(cell.left, cell.top), qel_CPoint(cell.right, cell.bottom), 1, WhitePaint());
    }
}

std::unique_ptr<qel_CPopupMenu> vl_CObjInspectTableLayout::MakeCellContextMenu(const qel_CMouseEvent&,
                                                                              const qel_STableCell& cell)
{
    ClearSelection();
    SetCurrentCell(cell);
    // A cell outside the rows leaves the selection just cleared, so no menu is returned below.
    if (cell.row >= 0 && cell.row < GetRowCount())
        SelectRow(cell.row);
    const qel_CTableSelection* selection = GetTable()->GetSelection();
    if (selection == nullptr || selection->IsEmpty())
        return nullptr;
    return std::make_unique<qel_CPopupMenu>(qel_CResourceFile::Get(), kContextMenuID);
}

// ---- vl_CChangeThingValueCommand

vl_CChangeThingValueCommand::vl_CChangeThingValueCommand(qel_MCommandOwner* target, vl_CThing& thing,
                                                         const vl_CAttributeReference& attribute,
                                                         std::string_view text)
    : qel_CCommand(target, kUndoSingleAction, true, true), mThing(thing), mAttribute(attribute),
      mOld(std::make_unique<vl_CDataElement>()), mNew(std::make_unique<vl_CDataElement>())
{
    // The same kind of properties shapes the text in GetCellText, so a value is read in the
    // formats it is shown in.
    const vl_CListCellTextProperties properties(thing.GetAttributeProperties(attribute));
    mNew->ParseTextWithProperties(properties, text, nullptr);
    // Throwing from the constructor means that no command exists and the thing is unchanged;
    // SetCellText passes the exception on to its caller.
    if (!thing.AcceptsValue(attribute, *mNew))
        throw qel_XErrorReport("The value \"" + std::string(text) + "\" does not fit \"" + attribute.GetName() +
                               "\" and was not stored.");
    // The old value is taken here and not in DoIt, so the command should run before anything else
    // changes the value, as SetCellText does.
    thing.GetValue(attribute, *mOld);
    SetUndoRedoNames(kTableUndoTexts, kUndoValueChange, kUndoValueChange + 1);
}

// Defined here because deleting the unique_ptr members needs the complete vl_CDataElement, which
// the header only declares.
vl_CChangeThingValueCommand::~vl_CChangeThingValueCommand() = default;

void vl_CChangeThingValueCommand::Apply(const vl_CDataElement& value)
{
    // The attribute may have changed since the last step, so it is bound again before each write.
    if (mThing.BindByName(mAttribute, false))
        mThing.SetValue(mAttribute, value);
}

void vl_CChangeThingValueCommand::DoIt() { Apply(*mNew); }

void vl_CChangeThingValueCommand::UndoIt() { Apply(*mOld); }

// ---- vl_CRenameThingAttributeCommand

vl_CRenameThingAttributeCommand::vl_CRenameThingAttributeCommand(qel_MCommandOwner* target, vl_CThing& thing,
                                                                 const vl_CAttributeReference& attribute,
                                                                 const qel_CString& newName)
    : qel_CCommand(target, kUndoSingleAction, true, true), mThing(thing), mNewName(newName)
{
    thing.GetAttributeName(attribute, mOldName);
    SetUndoRedoNames(kTableUndoTexts, kUndoRename, kUndoRename + 1);
}

// Serves both directions: for a rename from "Gain" to "Level", DoIt looks for "Gain" and UndoIt
// looks for "Level". The reference is found afresh each time and none is kept between steps.
void vl_CRenameThingAttributeCommand::Rename(const qel_CString& from, const qel_CString& to)
{
    vl_CAttributeReference ref;
    if (mThing.FindAttribute(from, ref, false))
        mThing.RenameAttribute(ref, to);
}
