/*
 * Presents a collection's category sets as a two-column table and turns edits into commands on the
 * collection. The layout keeps no copy of the sets: it looks up names and texts by row on each
 * request, and an unlocked collection gets one more row for typing a new set's name. SetCellText
 * checks the names and runs the commands. When the collection reports a change, the model fits the
 * row count first and then notifies its own listeners. Header and body are separate tables, with
 * the column widths copied from the header to the body.
 */
#include "vl_CCategoryTableModel.h"

#include "qel_CMenu.h"
#include "qel_CResourceFile.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_UAlerts.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationCommands.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CInspectorColumnLayout.h"
#include "vl_UAttributeNames.h"
#include "vl_UCategorizationNames.h"
#include "vl_UStdColors.h"

namespace {

using namespace vl_UCategorizationNames;

constexpr int32_t kSetColumn = 0;
constexpr int32_t kCategoriesColumn = 1;
// The new row's text: string list 1088, item 14.
constexpr int32_t kNewRowText = 14;
constexpr double kSetColumnWidth = 95;
constexpr double kCategoriesColumnWidth = 60;
constexpr double kDefaultWidth = 60;
constexpr double kDefaultHeight = 20;

// The name checks' alerts, shown as the program shows text resources.
class CResourceNameAlerts : public vl_MNameAlerts {
public:
    void ShowNoteAlert(int32_t textID) override { qel_UAlerts::ShowNoteAlertFromResource(textID); }
    void ShowStopAlert(int32_t textID) override { qel_UAlerts::ShowStopAlertFromResource(textID); }
};

const vl_CCategorization* SetAt(const vl_CCollection& collection, int32_t row)
{
    const vl_CCategorizationList::Entries& entries = collection.GetCategorizations().GetEntries();
    // A row is a position in the order of the entries. With three sets, rows 0 to 2 give a set,
    // while row 3, the one for a new set, gives null like other rows out of range.
    if (row < 0 || row >= static_cast<int32_t>(entries.size()))
        return nullptr;
    auto it = entries.begin();
    std::advance(it, row);
    return it->second.get();
}

} // namespace

// --- vl_CCategoryTableLayout

vl_CCategoryTableLayout::vl_CCategoryTableLayout(qel_CTable* table, vl_CCollection& collection)
    : vl_CInspectorTableLayout(table), mCollection(collection)
{
}

// The one lock flag decides both things: no cell can be edited, and the row for a new set
// disappears.
bool vl_CCategoryTableLayout::IsReadOnly() const
{
    return mCollection.IsLocked(vl_CCollection::kLockValuesFlag);
}

int32_t vl_CCategoryTableLayout::GetLastRow() const
{
    // The last row that holds a set, never the new row. With no sets this is -1, so a loop from 0
    // up to it does not run.
    return GetCategorizationCount(mCollection.GetCategorizations()) - 1;
}

int32_t vl_CCategoryTableLayout::GetRowCount() const
{
    // Three sets give four rows when unlocked and three when locked.
    return GetCategorizationCount(mCollection.GetCategorizations()) + (IsReadOnly() ? 0 : 1);
}

int32_t vl_CCategoryTableLayout::GetNewRow() const
{
    // Rows count from 0, so the number of sets is also the index of the row just after them.
    return IsReadOnly() ? kTableNone : GetCategorizationCount(mCollection.GetCategorizations());
}

int32_t vl_CCategoryTableLayout::GetMaxNameLength() const
{
    return kMaxNameLength;
}

qel_CString vl_CCategoryTableLayout::GetSetNameAt(int32_t row) const
{
    const vl_CCategorization* set = SetAt(mCollection, row);
    // An empty name stands for "no set here", and SetCellText relies on that to ignore such rows.
    return set != nullptr ? set->GetName() : qel_CString();
}

bool vl_CCategoryTableLayout::CanEditCell(const qel_STableCell& cell) const
{
    return !IsReadOnly() && cell.row >= 0 && cell.row < GetRowCount() && vl_CInspectorTableLayout::CanEditCell(cell);
}

qel_CString vl_CCategoryTableLayout::GetCellText(const qel_STableCell& cell) const
{
    // The new row has to be tested first, because SetAt finds no set for it and the text would
    // come out empty.
    if (IsNewRow(cell.row))
        return cell.column == kSetColumn ? qel_CStringListItem(1088, kNewRowText).GetString() : qel_CString();
    // GetCategoriesText refreshes what the set caches; the set itself is not changed.
    auto* set = const_cast<vl_CCategorization*>(SetAt(mCollection, cell.row));
    if (set == nullptr)
        return qel_CString();
    if (cell.column == kSetColumn)
        return set->GetName();
    if (cell.column == kCategoriesColumn) {
        qel_CString text;
        set->GetCategoriesText(text);
        return text;
    }
    return qel_CString();
}

void vl_CCategoryTableLayout::SetCellText(const qel_STableCell& cell, const qel_CString& text)
{
    if (IsReadOnly())
        return;
    CResourceNameAlerts alerts;
    // The name checks are given this copy and the commands take it afterwards, so the typed text
    // itself stays as it came.
    qel_CString name = text;
    // The column is not looked at here: whatever is typed in the new row is taken as the new set's
    // name. A refused name runs no command and is only recorded with SetNameRefused.
    if (IsNewRow(cell.row)) {
        if (AcceptCategorizationName(mCollection.GetCategorizations(), name, alerts))
            (new vl_CNewCategorizationCmd(GetCommandOwner(), mCollection, name))->Do(true);
        else
            SetNameRefused(true);
        return;
    }
    // The commands identify the set by its name and not by its row, since rows are mere positions
    // that shift as sets come and go.
    const qel_CString current = GetSetNameAt(cell.row);
    if (current.empty())
        return;
    if (cell.column == kCategoriesColumn) {
        (new vl_CSetCategorizationCmd(GetCommandOwner(), mCollection, current, text))->Do(true);
    } else if (cell.column == kSetColumn) {
        // An edit that leaves the name as it was ends here, with no check, no alert and no
        // command.
        if (name == current)
            return;
        if (AcceptCategorizationName(mCollection.GetCategorizations(), name, alerts))
            (new vl_CRenameCategorizationCmd(GetCommandOwner(), mCollection, current, name))->Do(true);
        else
            SetNameRefused(true);
    }
}

std::unique_ptr<qel_CPopupMenu> vl_CCategoryTableLayout::MakeCellContextMenu(const qel_CMouseEvent& /*event*/,
                                                                             const qel_STableCell& cell)
{
    SetCurrentCell(cell);
    // A click on a set outside the selection selects that set alone, so that the menu acts on what
    // was clicked. A click on a selected row keeps the whole selection, and a click on the new row
    // leaves it alone.
    if (!IsNewRow(cell.row) && cell.row >= 0 && cell.row < GetRowCount() && !IsRowSelected(cell.row)) {
        ClearSelection();
        SelectRow(cell.row);
    }
    return std::make_unique<qel_CPopupMenu>(qel_CResourceFile::Get(), kContextMenuID);
}

// --- vl_CCategoryTableModel

struct vl_CCategoryTableModel::SImpl {
    // The two layouts are built with raw pointers to these tables. Members are destroyed in
    // reverse order, so declaring the tables first makes them outlast the layouts.
    std::unique_ptr<qel_CTable> table;
    std::unique_ptr<qel_CTable> header;
    std::unique_ptr<vl_CInspectorColumnLayout> headerLayout;
    std::unique_ptr<vl_CCategoryTableLayout> layout;
};

vl_CCategoryTableModel::vl_CCategoryTableModel(vl_CCollection& collection, const bdl_CComponentReference& component)
    : mCollection(collection), mComponent(component), mImpl(std::make_unique<SImpl>())
{
    mImpl->table = std::make_unique<qel_CTable>(std::make_unique<qel_CTableHeteroGeometry>(kDefaultWidth, kDefaultHeight),
                                                std::make_unique<qel_CTableRangeSelection>(), nullptr);
    mImpl->header = std::make_unique<qel_CTable>(
        std::make_unique<qel_CTableHeteroGeometry>(kDefaultWidth, kDefaultHeight), nullptr, nullptr);
    mImpl->headerLayout = std::make_unique<vl_CInspectorColumnLayout>(
        mImpl->header.get(), vl_CInspectorColumnLayout::kTitleList, vl_CInspectorColumnLayout::kSetTitle,
        vl_CInspectorColumnLayout::kCategoriesTitle, -1);
    // A changed column width in the header arrives under this code and is passed on to the body by
    // CopyHeaderWidths.
    ListenTo(mImpl->header.get(), qel_FourChar("TBcw"));
    ListenTo(collection.AsNotifier(), kNotifyCategoriesChanged);
    ListenTo(collection.AsNotifier(), kNotifySourcesChanged);
    ListenTo(collection.AsNotifier(), kNotifyCategoriesSwitched);
    // Must come before the widths below, because it gives the header the two columns they are set
    // on.
    ResetLayout();
    mImpl->header->GetGeometry()->SetRawColumnWidth(0, kSetColumnWidth, true);
    mImpl->header->GetGeometry()->SetRawColumnWidth(1, kCategoriesColumnWidth, true);
}

vl_CCategoryTableModel::~vl_CCategoryTableModel() = default;

qel_CTable* vl_CCategoryTableModel::GetHeaderTable() const
{
    return mImpl->header.get();
}

vl_CInspectorColumnLayout* vl_CCategoryTableModel::GetHeaderLayout() const
{
    return mImpl->headerLayout.get();
}

qel_CTable* vl_CCategoryTableModel::GetTable() const
{
    return mImpl->table.get();
}

vl_CInspectorTableLayout* vl_CCategoryTableModel::GetLayout() const
{
    return mImpl->layout.get();
}

vl_CCategoryTableLayout* vl_CCategoryTableModel::GetCategoryLayout() const
{
    return mImpl->layout.get();
}

void vl_CCategoryTableModel::ResetLayout()
{
    // The owner is taken from the old layout before that is destroyed, or later edits would have
    // none. In the constructor there is no old layout, and the owner stays null until it is set
    // from outside. Pointers obtained from GetLayout do not survive this call.
    qel_MCommandOwner* owner = mImpl->layout != nullptr ? mImpl->layout->GetCommandOwner() : nullptr;
    mImpl->layout = std::make_unique<vl_CCategoryTableLayout>(mImpl->table.get(), mCollection);
    mImpl->layout->SetCommandOwner(owner);
    // The category panel's table wears the green shades of the inspector's headers.
    const qel_CColor& light = vl_UStdColors::GetHeaderShadeColor(true, false, false);
    const qel_CColor& dark = vl_UStdColors::GetHeaderShadeColor(true, true, false);
    mImpl->layout->SetColors(light, dark);
    mImpl->headerLayout->SetColors(light, dark);
    ResetSizes();
}

void vl_CCategoryTableModel::ResetSizes()
{
    mImpl->header->SetColumnCount(2);
    mImpl->header->SetRowCount(1);
    mImpl->table->SetColumnCount(2);
    mImpl->table->SetRowCount(mImpl->layout->GetRowCount());
    // Copied after the counts are set, since a column that the body does not have yet is skipped.
    CopyHeaderWidths();
}

void vl_CCategoryTableModel::CopyHeaderWidths()
{
    qel_CTableGeometry* from = mImpl->header->GetGeometry();
    qel_CTableGeometry* to = mImpl->table->GetGeometry();
    for (int32_t column = 0; column < mImpl->header->GetColumnCount(); ++column) {
        if (mImpl->table->IsValidColumn(column))
            to->SetRawColumnWidth(column, from->GetRawColumnWidth(column), true);
    }
}

qel_CString vl_CCategoryTableModel::GetSelectedCategorizationName() const
{
    const vl_CCategoryTableLayout& layout = *mImpl->layout;
    // The search goes from the top and stops at the first selected set: with rows 1 and 3 selected
    // the answer is the name in row 1. The new row is beyond GetLastRow and is not considered.
    for (int32_t row = 0; row <= layout.GetLastRow(); ++row) {
        if (layout.IsRowSelected(row))
            return layout.GetSetNameAt(row);
    }
    return qel_CString();
}

void vl_CCategoryTableModel::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    // The sender is checked as well, so that only the header's own widths are copied to the body.
    if (code == qel_FourChar("TBcw") && notification.GetSender() == mImpl->header.get()) {
        CopyHeaderWidths();
    } else if (code == kNotifyCategoriesChanged || code == kNotifySourcesChanged) {
        // The row count is brought up to date before the notification goes out, so a listener that
        // lays itself out already finds the new size. A change of sources is passed on as a change
        // of categories.
        ResetSizes();
        Notify(kNotifyCategoriesChanged);
    } else if (code == kNotifyCategoriesSwitched) {
        Notify(kNotifyCategoriesSwitched);
    } else {
        vl_CInspectorTableModel::ReceiveNotification(notification);
    }
}

// --- vl_CCategoryTableView

vl_CCategoryTableView::vl_CCategoryTableView(qel_CSuperView* superView, const qel_CRect& frame)
    : vl_CInspectorTableView(superView, frame, kViewID)
{
}

// --- vl_CInspectCategoriesHdlr

vl_CInspectCategoriesHdlr::vl_CInspectCategoriesHdlr(qel_MCommandOwner& owner, vl_CCategoryTableModel& model)
    : qel_CMenuItemHandler(kDeleteSetCommand), mOwner(owner), mModel(model)
{
}

bool vl_CInspectCategoriesHdlr::IsItemEnabled()
{
    // An empty name means that no set is selected, so the item needs both an unlocked collection
    // and a selected set.
    return !mModel.GetCollection().IsLocked(vl_CCollection::kLockValuesFlag) &&
           !mModel.GetSelectedCategorizationName().empty();
}

bool vl_CInspectCategoriesHdlr::DoCommand(const qel_CMenuEvent& /*event*/)
{
    const qel_CString name = mModel.GetSelectedCategorizationName();
    if (name.empty())
        return false;
    // The name is read before this line because it is found through the selection. The selection
    // goes by row: with sets A, B and C and row 1 selected, deleting B moves C into row 1, and a
    // selection left there would now mean C.
    mModel.GetCategoryLayout()->ClearSelection();
    (new vl_CDeleteCategorizationCmd(&mOwner, mModel.GetCollection(), name))->Do(true);
    return true;
}
