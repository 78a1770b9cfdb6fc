/*
 * Keeps the rows of the inspector's attribute tables and turns typed text into commands. The
 * shared state is mRows, where table row n is entry n; the "<new>" row has no entry. Text arrives
 * in SetCellText, which either validates a new name or passes the row's reference to
 * SetAttributeCellText; there the kind and the inspected thing choose the target, and Execute runs
 * the command. Typing does not touch mRows here: the owner of the table reports changes through
 * SetAttributes, InsertAttribute and RemoveAttribute. The display table instead fills its rows in
 * SetDataSource, so it has none before that call.
 */
#include "vl_CAttributeTableLayout.h"

#include "qel_CMenu.h"
#include "qel_CPropertyList.h"
#include "qel_CResourceFile.h"
#include "qel_CTable.h"
#include "qel_CTableSelection.h"
#include "qel_UStringLists.h"
#include "vl_CAttrFormulaChangeCmd.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCaseIterator.h"
#include "vl_CChangeDisplayValueCmd.h"
#include "vl_CChangeValueCommand.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_CDispFormulaChangeCmd.h"
#include "vl_CFormula.h"
#include "vl_CInspectedCase.h"
#include "vl_CInspectorColumnLayout.h"
#include "vl_CListCellTextProperties.h"
#include "vl_CMeasureCommands.h"
#include "vl_CNewAttributeCommand.h"
#include "vl_CObjInspectTableLayout.h"

namespace {

// The collection at the root of the source's chain; null without one.
vl_CCollection* CollectionOf(vl_CCaseDataSource* source)
{
    if (source == nullptr)
        return nullptr;
    // When the source reports no root above it, the source itself is tried as the collection. A
    // root of another class fails the cast and also gives null.
    vl_CCaseDataNode* root = source->NextRootSource(nullptr);
    return dynamic_cast<vl_CCollection*>(root != nullptr ? root : source);
}

} // namespace

// ---- vl_CAbsAttributeTableLayout

vl_CAbsAttributeTableLayout::vl_CAbsAttributeTableLayout(qel_CTable* table, int32_t kind, bool lockSensitive)
    : vl_CCollInspectTableLayout(table, lockSensitive), mKind(kind)
{
}

// A null command is ignored. The pointer is not touched after Do, because the command then belongs
// to its command owner.
void vl_CAbsAttributeTableLayout::Execute(qel_CCommand* command)
{
    if (command != nullptr)
        command->Do(true);
}

// Any inspected thing that is not a vl_CCase gives null. SetAttributeCellText relies on this: a
// non-null node proves that the thing is a case.
vl_CCaseDataNode* vl_CAbsAttributeTableLayout::GetThingNode() const
{
    const auto* thing = dynamic_cast<const vl_CCase*>(GetInspectedThing());
    return thing != nullptr ? thing->GetNode() : nullptr;
}

qel_CString vl_CAbsAttributeTableLayout::GetCellText(const qel_STableCell& cell) const
{
    // The "<new>" row is handled before the range check, because it has no entry in mRows. With
    // three attributes it is a fourth row, and the check below would return empty text for it.
    if (IsNewRow(cell.row))
        return cell.column == kNameColumn
                   ? qel_CStringListItem(vl_CInspectorColumnLayout::kTitleList, vl_CInspectorColumnLayout::kNewRowText)
                         .GetString()
                   : qel_CString();
    if (cell.row < 0 || cell.row >= GetAttributeCount())
        return {};
    return GetAttributeCellText(mRows[static_cast<size_t>(cell.row)], GetColumnIndex(cell.column));
}

void vl_CAbsAttributeTableLayout::SetCellText(const qel_STableCell& cell, const qel_CString& text)
{
    if (IsNewRow(cell.row)) {
        if (cell.column != kNameColumn)
            return;
        // The check gets a copy, and that same copy names the attribute, so whatever ValidateName
        // leaves in it is what is used. The unbound reference tells the check that no existing
        // attribute is being renamed.
        qel_CString name = text;
        if (ValidateName(name, vl_CAttributeReference()))
            MakeNewAttribute(name);
        else
            SetNameRefused(true);
        return;
    }
    if (cell.row < 0 || cell.row >= GetAttributeCount())
        return;
    SetAttributeCellText(mRows[static_cast<size_t>(cell.row)], GetColumnIndex(cell.column), text);
}

bool vl_CAbsAttributeTableLayout::CanDragCell(const qel_STableCell& cell) const
{
    return cell.column == kNameColumn && cell.row >= 0 && cell.row < GetAttributeCount();
}

vl_CComplexThing* vl_CAbsAttributeTableLayout::GetMeasures() const
{
    // Both conditions count: a table of another kind gets null even when its thing is a
    // vl_CComplexThing. Callers use a non-null result as the sign that they work on measures.
    return (mKind & kMeasuresKind) != 0 ? dynamic_cast<vl_CComplexThing*>(GetInspectedThing()) : nullptr;
}

bool vl_CAbsAttributeTableLayout::CanShowAttribute(const vl_CAttributeReference& ref) const
{
    // The measures table lists the measures of the collection's own thing.
    const bool shown = GetMeasures() != nullptr ? dynamic_cast<const vl_CThingAttribute*>(ref.GetAttribute()) != nullptr
                                                : dynamic_cast<const vl_CCaseAttribute*>(ref.GetAttribute()) != nullptr;
    if (!shown)
        return false;
    // The answer is negated: an attribute for which IsEligibleAttribute returns true stays out of
    // the rows.
    return !ref.IsEligibleAttribute();
}

void vl_CAbsAttributeTableLayout::SetAttributes(vl_CAttributeIterator* iterator)
{
    // The old rows go before the iterator is looked at, so a null iterator leaves an empty table
    // instead of the previous thing's attributes.
    mRows.clear();
    if (iterator == nullptr)
        return;
    vl_CAttributeReference ref;
    for (iterator->First(ref); !iterator->IsDone(); iterator->Next(ref))
        if (CanShowAttribute(ref))
            mRows.push_back(ref);
}

void vl_CAbsAttributeTableLayout::InsertAttribute(const vl_CAttributeReference& ref, vl_CAttributeIterator* iterator)
{
    if (!CanShowAttribute(ref))
        return;
    if (iterator == nullptr) {
        mRows.push_back(ref);
        return;
    }
    // Walk the owner's order and the rows together: the new attribute goes where they part.
    size_t at = 0;
    vl_CAttributeReference current;
    // With rows A, C and an iterator giving A, B, C, inserting B passes A, stops at B against C
    // with at = 1, and the rows become A, B, C. For an attribute that comes last, the walk ends at
    // mRows.size() and the insert appends.
    for (iterator->First(current); !iterator->IsDone() && at < mRows.size() && current == mRows[at];
         iterator->Next(current))
        ++at;
    mRows.insert(mRows.begin() + static_cast<std::ptrdiff_t>(at), ref);
}

void vl_CAbsAttributeTableLayout::RemoveAttribute(const vl_CAttributeReference& ref)
{
    for (auto it = mRows.begin(); it != mRows.end(); ++it) {
        if (*it == ref) {
            // The erase invalidates the loop's iterator, so the method must leave at once. A
            // reference that is not in the rows changes nothing.
            mRows.erase(it);
            return;
        }
    }
}

// The visitor gets references into mRows, which stay good only until the list next changes. It
// must not insert or remove rows during the walk.
void vl_CAbsAttributeTableLayout::ForEachRow(
    const std::function<void(int32_t, const vl_CAttributeReference&)>& visit) const
{
    for (size_t i = 0; i < mRows.size(); ++i)
        visit(static_cast<int32_t>(i), mRows[i]);
}

bool vl_CAbsAttributeTableLayout::OwnsAttribute(vl_CAttributeReference& ref) const
{
    const vl_CThing* thing = GetInspectedThing();
    // ValidateReference may change the caller's reference, which is why the parameter is not
    // const. Without an inspected thing the reference is left as it was.
    return thing != nullptr && thing->ValidateReference(ref);
}

void vl_CAbsAttributeTableLayout::RebindRows()
{
    // The result is ignored on purpose of the list's shape: a row whose attribute the thing does
    // not own stays in place, so row numbers and the count do not move.
    for (vl_CAttributeReference& ref : mRows)
        OwnsAttribute(ref);
}

vl_CAttributeReference vl_CAbsAttributeTableLayout::GetAttributeAt(int32_t row) const
{
    // Because this is a copy, a caller can keep using it after a command has caused mRows to
    // change.
    return row >= 0 && row < GetAttributeCount() ? mRows[static_cast<size_t>(row)] : vl_CAttributeReference();
}

int32_t vl_CAbsAttributeTableLayout::IndexOf(const vl_CAttributeReference& ref) const
{
    for (size_t i = 0; i < mRows.size(); ++i)
        if (mRows[i] == ref)
            return static_cast<int32_t>(i);
    return kTableNone;
}

int32_t vl_CAbsAttributeTableLayout::CountSelectedRows() const
{
    int32_t count = 0;
    // The loop ends at the last attribute, so a selected "<new>" row is not counted.
    for (int32_t row = 0; row < GetAttributeCount(); ++row)
        if (IsRowSelected(row))
            ++count;
    return count;
}

// ---- vl_CAttributeTableLayout

vl_CAttributeTableLayout::vl_CAttributeTableLayout(qel_CTable* table, int32_t kind, bool lockSensitive)
    : vl_CAbsAttributeTableLayout(table, kind, lockSensitive)
{
}

bool vl_CAttributeTableLayout::ThingHasNode() const
{
    // An inspected case answers for itself through HasNode. Any other case needs a node that is
    // also available.
    if (const auto* inspected = dynamic_cast<const vl_CInspectedCase*>(GetInspectedThing()))
        return inspected->HasNode();
    const vl_CCaseDataNode* node = GetThingNode();
    return node != nullptr && node->IsAvailable();
}

int32_t vl_CAttributeTableLayout::GetRowCount() const
{
    // Three attributes give four rows while unlocked and three while locked.
    return GetAttributeCount() + (IsLocked() ? 0 : 1);
}

bool vl_CAttributeTableLayout::CanEditCell(const qel_STableCell& cell) const
{
    // Measures can be edited without a node. Passing this test also proves that the inspected
    // thing is not null, which the formula check further down needs when it calls
    // AttributeHasFormula.
    if ((!ThingHasNode() && GetMeasures() == nullptr) || IsLocked())
        return false;
    const bool attributeRow = cell.row >= 0 && cell.row < GetAttributeCount() && !IsNewRow(cell.row);
    const vl_CAttributeReference ref = GetAttributeAt(cell.row);
    // The attribute is null on the "<new>" row, so the flag and formula tests skip it and the base
    // class decides about that row.
    const vl_CAttribute* attribute = attributeRow ? ref.GetAttribute() : nullptr;
    if (cell.column == kNameColumn && attribute != nullptr && (attribute->GetFlags() & 0x02) != 0)
        return false;
    // Formulas go through the formula editor.
    if (cell.column == kFormulaColumn)
        return false;
    // A value that a formula computes cannot be typed over.
    if (cell.column == kValueColumn && attribute != nullptr && GetInspectedThing()->AttributeHasFormula(ref))
        return false;
    return vl_CCollInspectTableLayout::CanEditCell(cell);
}

bool vl_CAttributeTableLayout::CanDragCell(const qel_STableCell& cell) const
{
    // The mask is 1 | 2 = 3, so a table of the display kind (4) gives 0 and does not drag.
    return vl_CAbsAttributeTableLayout::CanDragCell(cell) && (GetKind() & (kCasesKind | kMeasuresKind)) != 0 &&
           ThingHasNode();
}

bool vl_CAttributeTableLayout::IsValueCellEmphasized(const qel_STableCell& cell) const
{
    const vl_CThing* thing = GetInspectedThing();
    // True is the neutral answer. Only a value cell with an attribute row and a valid thing goes
    // on to the real test, so only such a cell can return false.
    if (cell.column != kValueColumn || cell.row < 0 || cell.row >= GetAttributeCount() || thing == nullptr ||
        !thing->IsValid())
        return true;
    const vl_CAttributeReference ref = GetAttributeAt(cell.row);
    vl_CDataElement value;
    thing->GetValue(ref, value);
    return thing->AcceptsValue(ref, value);
}

void vl_CAttributeTableLayout::HandleDoubleClick(qel_CTableView& view, const qel_CMouseEvent& event,
                                                 const qel_CPoint& point, const qel_STableCell& cell)
{
    if (IsLocked())
        return;
    vl_CAbsAttributeTableLayout::HandleDoubleClick(view, event, point, cell);
}

bool vl_CAttributeTableLayout::RequiresAggregateFormulas() const
{
    // The mask is 1 | 4 = 5: cases (1) and display (4) leave a bit set and return false, while
    // measures (2) gives 0 and returns true.
    return (GetKind() & (kCasesKind | kDisplayKind)) == 0;
}

const vl_CFormula* vl_CAttributeTableLayout::GetCellFormula(const qel_STableCell& cell) const
{
    if (cell.column != kFormulaColumn || cell.row < 0 || cell.row >= GetAttributeCount())
        return nullptr;
    const vl_CAttributeReference ref = GetAttributeAt(cell.row);
    const vl_CAttribute* attribute = ref.GetAttribute();
    // IsBound is tested first, so the attribute pointer is only followed for a bound reference.
    return ref.IsBound() && attribute->HasFormula() ? attribute->GetFormulaConst() : nullptr;
}

qel_CString vl_CAttributeTableLayout::GetAttributeCellText(const vl_CAttributeReference& ref, int32_t column) const
{
    const vl_CThing* thing = GetInspectedThing();
    qel_CString text;
    if (thing == nullptr) {
        // Without a case the rows show the names they last had.
        if (column == kNameColumn)
            text = ref.GetName();
        return text;
    }
    if (column == kNameColumn) {
        // An unbound row still shows the last name its reference carries. The value column stays
        // empty for it, and the formula column gets no text here because its formula is supplied
        // by GetCellFormula.
        if (ref.IsBound())
            thing->GetAttributeName(ref, text);
        else
            text = ref.GetName();
    } else if (column == kValueColumn && ref.IsBound() && thing->IsValid()) {
        vl_CDataElement value;
        thing->GetValue(ref, value);
        value.GetTextWithProperties(vl_CListCellTextProperties(thing->GetAttributeProperties(ref)), text);
    }
    return text;
}

void vl_CAttributeTableLayout::SetAttributeCellText(const vl_CAttributeReference& ref, int32_t column,
                                                    const qel_CString& text)
{
    qel_MCommandOwner* owner = GetCommandOwner();
    vl_CComplexThing* measures = GetMeasures();
    vl_CCaseDataNode* node = GetThingNode();
    // Past this point there is a measures thing or a node, and the reference is bound. The
    // branches below use the node without testing it again once measures have been ruled out.
    if (owner == nullptr || (measures == nullptr && node == nullptr) || !ref.IsBound())
        return;
    if (column == kNameColumn) {
        qel_CString name = text;
        if (!ValidateName(name, ref)) {
            SetNameRefused(true);
            return;
        }
        if (measures != nullptr) {
            Execute(new vl_CRenameThingAttributeCommand(owner, *measures, ref, name));
            return;
        }
        // The cases table renames on its data source, and other tables rename on the case's own
        // node. The node is also the fallback for a cases table without a source.
        vl_CCaseDataNode* renamed = GetKind() == kCasesKind && GetDataSource() != nullptr ? GetDataSource() : node;
        Execute(new vl_CRenameAttributeCommand(owner, *renamed, ref, name));
        return;
    }
    if (column == kValueColumn && measures != nullptr) {
        Execute(new vl_CChangeThingValueCommand(owner, *measures, ref, text.c_str()));
        return;
    }
    if (column != kValueColumn)
        return;
    const auto* inspected = dynamic_cast<const vl_CInspectedCase*>(GetInspectedThing());
    if (inspected != nullptr && inspected->GetCaseIndex() < 0 && GetDataSource() != nullptr) {
        // The collection has no case yet: the value makes the first one.
        Execute(new vl_CNewInputCaseCommand(owner, *node, ref, text.c_str()));
        return;
    }
    // The static_cast holds because the measures branch has returned, so the node is not null, and
    // GetThingNode only gives a node for a vl_CCase.
    const int32_t index = inspected != nullptr ? inspected->GetCaseIndex()
                                               : static_cast<const vl_CCase*>(GetInspectedThing())->GetIndex();
    // Only an inspected case goes through the virtual MakeChangeValueCommand, which lets the
    // display table substitute its own command. A plain case gets the ordinary value change
    // directly.
    if (inspected != nullptr)
        Execute(MakeChangeValueCommand(owner, *node, ref, index, text.c_str()));
    else
        Execute(new vl_CChangeValueCommand(owner, *node, ref, index, text.c_str()));
}

void vl_CAttributeTableLayout::MakeNewAttribute(const qel_CString& name)
{
    qel_MCommandOwner* owner = GetCommandOwner();
    if (owner == nullptr)
        return;
    // The kinds are tried in order: source, measures, then the thing's node. A cases table without
    // a source makes nothing; it does not fall through to the node.
    if (GetKind() == kCasesKind) {
        if (GetDataSource() != nullptr)
            Execute(new vl_CNewAttributeCommand(owner, *GetDataSource(), name, vl_CAttributeReference(), false));
    } else if (vl_CComplexThing* measures = GetMeasures()) {
        Execute(new vl_CNewMeasureCommand(owner, *measures, name));
    } else if (vl_CCaseDataNode* node = GetThingNode()) {
        Execute(new vl_CNewAttributeCommand(owner, *node, name, vl_CAttributeReference(), true));
    }
}

std::unique_ptr<vl_CChangeFormulaCommand> vl_CAttributeTableLayout::MakeFormulaChangeCommand(
    qel_MCommandOwner* owner, const vl_CAttributeReference& ref, const vl_CFormula& formula, int32_t kind)
{
    // Unlike typed names and values, the formula command is only built here and not run. The
    // caller receives ownership and must handle null, which means there is no owner or no target
    // for the change.
    if (vl_CComplexThing* measures = GetMeasures()) {
        if (owner == nullptr || !ref.IsBound())
            return nullptr;
        return std::make_unique<vl_CThingAttrFormulaChgCmd>(owner, *measures, ref, formula, kind);
    }
    vl_CCaseDataNode* node = (GetKind() & (kCasesKind | kDisplayKind)) != 0 ? GetDataSource() : GetThingNode();
    if (owner == nullptr || node == nullptr)
        return nullptr;
    return std::make_unique<vl_CAttrFormulaChangeCmd>(owner, *node, ref, formula, kind);
}

qel_CCommand* vl_CAttributeTableLayout::MakeChangeValueCommand(qel_MCommandOwner* owner, vl_CCaseDataNode& node,
                                                               const vl_CAttributeReference& ref, int32_t caseIndex,
                                                               std::string_view text)
{
    return new vl_CChangeValueCommand(owner, node, ref, caseIndex, text);
}

// ---- vl_CDispAttrTableLayout

qel_CCommand* vl_CDispAttrTableLayout::MakeChangeValueCommand(qel_MCommandOwner* owner, vl_CCaseDataNode& node,
                                                              const vl_CAttributeReference& ref, int32_t caseIndex,
                                                              std::string_view text)
{
    return new vl_CChangeDisplayValueCmd(owner, node, ref, caseIndex, text);
}

vl_CDispAttrTableLayout::vl_CDispAttrTableLayout(qel_CTable* table) : vl_CAttributeTableLayout(table, kDisplayKind, true)
{
}

bool vl_CDispAttrTableLayout::CanEditCell(const qel_STableCell& cell) const
{
    if (cell.column == kNameColumn)
        return false;
    // IsBound matters because GetAttributeAt returns an unbound reference for a row outside the
    // list, and that must not be taken for the image when the collection has none.
    if (cell.column == kValueColumn && mImage.IsBound() && GetAttributeAt(cell.row) == mImage)
        return false;
    return vl_CAttributeTableLayout::CanEditCell(cell);
}

void vl_CDispAttrTableLayout::RebindRows()
{
    // The display rows stay as their lookup found them.
}

void vl_CDispAttrTableLayout::SetDataSource(vl_CCaseDataSource* source)
{
    vl_CAttributeTableLayout::SetDataSource(source);
    // Rows and image are cleared before the early return, so a source without a collection or
    // appearances leaves no references from the previous one.
    Rows().clear();
    mImage = vl_CAttributeReference();
    const vl_CCollection* collection = CollectionOf(source);
    const vl_CCollectionAppearances* appearances =
        collection != nullptr ? vl_CCollectionAppearances::Of(*collection) : nullptr;
    if (appearances == nullptr)
        return;
    vl_CAttributeReference x, y, width, height, caption;
    appearances->FindOriginX(x);
    appearances->FindOriginY(y);
    const bool image = appearances->FindImage(mImage);
    const bool hasWidth = appearances->FindWidth(width);
    const bool hasHeight = appearances->FindHeight(height);
    appearances->FindCaption(caption);
    // The order is fixed: x and y first, caption last, because CanHaveFormula takes the last row
    // for the caption. Without an image but with width and height the rows are x, y, width,
    // height, caption, and the caption is row 4.
    Rows().push_back(x);
    Rows().push_back(y);
    if (image)
        Rows().push_back(mImage);
    if (hasWidth)
        Rows().push_back(width);
    if (hasHeight)
        Rows().push_back(height);
    Rows().push_back(caption);
}

std::unique_ptr<vl_CChangeFormulaCommand> vl_CDispAttrTableLayout::MakeFormulaChangeCommand(
    qel_MCommandOwner* owner, const vl_CAttributeReference&, const vl_CFormula& formula, int32_t kind)
{
    // The reference is unused: the change applies to the collection's appearances whichever row
    // asked for it, so callers should first ask CanHaveFormula.
    const vl_CCollection* collection = CollectionOf(GetDataSource());
    vl_CCollectionAppearances* appearances =
        collection != nullptr ? vl_CCollectionAppearances::Of(*collection) : nullptr;
    if (owner == nullptr || appearances == nullptr)
        return nullptr;
    return std::make_unique<vl_CDispFormulaChangeCmd>(owner, *appearances, formula, kind);
}

std::unique_ptr<qel_CPopupMenu> vl_CAttributeTableLayout::MakeCellContextMenu(const qel_CMouseEvent&,
                                                                              const qel_STableCell& cell)
{
    SetCurrentCell(cell);
    if (!IsNewRow(cell.row)) {
        // A click inside a multiple selection keeps it. With rows 1 to 3 selected, a click on row
        // 2 keeps all three, while a click on row 5 leaves only row 5 selected.
        if (!IsRowSelected(cell.row) && GetTable()->GetSelection() != nullptr)
            GetTable()->GetSelection()->DeselectAll();
        SelectRow(cell.row);
    }
    // The selection is read after the changes above, so the menu matches what is now selected. A
    // click on the "<new>" row leaves the selection alone, and the menu then depends on the rows
    // selected before.
    const qel_CTableSelection* selection = GetTable()->GetSelection();
    const bool empty = selection == nullptr || selection->IsEmpty();
    return std::make_unique<qel_CPopupMenu>(qel_CResourceFile::Get(),
                                            empty ? kMenuWithoutSelection : kMenuWithSelection);
}
