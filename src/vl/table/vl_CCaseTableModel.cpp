/*
 * Turns notifications from a case-data node into row, column and redraw operations on four tables.
 * ReceiveNotification is the entry point and sorts by code and sender; what the node itself
 * reports goes on to HandleCaseData. Case changes edit the row header and body directly, while
 * attribute changes take a detour: the shared layout is updated, announces the columns it shows or
 * hides, and only then do the column header and body follow. Column widths travel from the column
 * header to the body through the header's own width notification. Status messages are held back
 * while the node is in a change batch and go out when it ends.
 */
#include "vl_CCaseTableModel.h"

#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_CCaseTableLayout.h"
#include "vl_CCaseTableSelection.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <vector>

namespace {

// ReceiveNotification treats the three codes alike: the units and formula rows of the header
// redraw.
constexpr qel_FourCC kGlobalValueAdded = qel_FourChar("GVva");
constexpr qel_FourCC kGlobalValueRemoved = qel_FourChar("GVvr");
constexpr qel_FourCC kGlobalValueRenamed = qel_FourChar("GVnc");

// Case table texts: list 641; items counted from 0 here.
constexpr int16_t kTableTexts = vl_UResourceIDs::kTableTextsList;
constexpr int32_t kUnitsLabelItem = 3;
constexpr int32_t kNewAttributeItem = 18;

// Header rows.
constexpr int32_t kNameRow = 0;
// The order of the rows matters: redraws pass ranges such as kUnitsRow to kFormulaRow, which rely
// on these two being neighbours with the formulas last.
constexpr int32_t kUnitsRow = 1;
constexpr int32_t kFormulaRow = 2;
constexpr int32_t kHeaderRows = 3;

// Measures offscreen, so no view has to exist yet. A text 70 wide gives 78; a text 40 wide gives
// 48, which the floor raises to 60.
double LabelWidth(int32_t item)
{
    const qel_CString text = qel_CStringListItem(kTableTexts, item).GetString();
    const double width = qel_CGraphicsContext::MeasureStringOffscreen(text, GetDefaultTextStyle().textStyle).x;
    return std::max(60.0, width + 8);
}

// The batch scope of each table, opened and closed together.
class CTablesBatch {
public:
    // The batches open here and close when the object leaves its scope, also on an early return or
    // an exception, so no table is left in an open batch.
    explicit CTablesBatch(std::initializer_list<qel_CTable*> tables)
    {
        for (qel_CTable* table : tables)
            mScopes.emplace_back(std::make_unique<qel_CChangeBatchScope>(table));
    }

private:
    // Held by pointer so that growth of the vector moves pointers, not the open scopes themselves.
    std::vector<std::unique_ptr<qel_CChangeBatchScope>> mScopes;
};

} // namespace

// The order of construction matters: the shared layout comes first because the body's selection
// and the layouts refer to it, and the tables come before the layouts that are given pointers to
// them. Until the last step the layouts are null, which FitFormulaRow checks for.
vl_CCaseTableModel::vl_CCaseTableModel(qel_MNotifier* globalValues)
{
    // Members are unique pointers: a failure part way deletes what was made.
    if (globalValues != nullptr) {
        ListenTo(globalValues, kGlobalValueAdded);
        ListenTo(globalValues, kGlobalValueRemoved);
        ListenTo(globalValues, kGlobalValueRenamed);
    }
    // Column insertions and removals reach the tables only through this subscription, so the model
    // must listen before a node is bound.
    mShared = std::make_unique<vl_CCaseTableSharedLayout>();
    for (qel_FourCC code : {kNotifyChangeBatchBegins, kNotifyChangeBatchEnds, kNotifyTableColumnsShown,
                            kNotifyTableColumnsHidden, kNotifyTableSelectionMode, kNotifyTableAttrSelection})
        ListenTo(mShared.get(), code);

    mCorner = std::make_unique<qel_CTable>(std::make_unique<qel_CTableHideShowGeometry>(40, 20), nullptr, nullptr);
    mCorner->InsertColumns(0, 1);
    mCorner->InsertRows(0, kHeaderRows);
    GetCornerGeometry().SetRowHidden(kUnitsRow, true);
    GetCornerGeometry().SetRowHidden(kFormulaRow, true);

    mColumnHeader =
        std::make_unique<qel_CTable>(std::make_unique<qel_CTableHideShowGeometry>(60, 20), nullptr, nullptr);
    ListenTo(mColumnHeader.get(), kTableColumnWidthsChanged);
    ListenTo(mColumnHeader.get(), kTableRowHeightsChanged);
    mColumnHeader->InsertRows(0, kHeaderRows);
    GetColumnHeaderGeometry().SetRowHidden(kUnitsRow, true);
    GetColumnHeaderGeometry().SetRowHidden(kFormulaRow, true);

    mRowHeader = std::make_unique<qel_CTable>(std::make_unique<qel_CTableHeteroGeometry>(40, 20), nullptr, nullptr);
    mRowHeader->InsertColumns(0, 1);

    // The selection keeps to the shared layout passed here, which is why the destructor lets go of
    // the body before the shared layout.
    mBody = std::make_unique<qel_CTable>(std::make_unique<qel_CTableHeteroGeometry>(60, 20),
                                         std::make_unique<vl_CCaseTableSelection>(*mShared), nullptr);
    MakeEmptyTables();

    mCornerLayout = std::make_unique<vl_CCaseTableCornerLayout>(mCorner.get(), *mShared);
    mColumnHeaderLayout = std::make_unique<vl_CCaseTableColHeaderLayout>(mColumnHeader.get(), *mShared);
    mRowHeaderLayout = std::make_unique<vl_CCaseTableRowHeaderLayout>(mRowHeader.get(), *mShared);
    mBodyLayout = std::make_unique<vl_CCaseTableLayout>(mBody.get(), *mShared);
    // The casts give the four unrelated pointer types one common type, which the braced list
    // needs.
    for (qel_CTableLayoutHelper* layout :
         {static_cast<qel_CTableLayoutHelper*>(mCornerLayout.get()), static_cast<qel_CTableLayoutHelper*>(mColumnHeaderLayout.get()),
          static_cast<qel_CTableLayoutHelper*>(mRowHeaderLayout.get()), static_cast<qel_CTableLayoutHelper*>(mBodyLayout.get())})
        layout->SetGridLines(true, true);
}

vl_CCaseTableModel::~vl_CCaseTableModel()
{
    // Listening stops first, so that nothing reaches a half-destroyed model.
    SetReceiverEnabled(false);
    // Dependents go before what they were built on: first the layouts, which were given the tables
    // and the shared layout, then the body with its selection, then the shared layout. The
    // remaining three tables go with the members.
    mBodyLayout.reset();
    mRowHeaderLayout.reset();
    mColumnHeaderLayout.reset();
    mCornerLayout.reset();
    mBody.reset();
    mShared.reset();
}

// The casts here and in the next three accessors are unchecked. They rest on the geometry types
// the constructor gives each table, so a change there must be made here too.
qel_CTableHideShowGeometry& vl_CCaseTableModel::GetColumnHeaderGeometry() const
{
    return static_cast<qel_CTableHideShowGeometry&>(*mColumnHeader->GetGeometry());
}

qel_CTableHideShowGeometry& vl_CCaseTableModel::GetCornerGeometry() const
{
    return static_cast<qel_CTableHideShowGeometry&>(*mCorner->GetGeometry());
}

qel_CTableHeteroGeometry& vl_CCaseTableModel::GetBodyGeometry() const
{
    return static_cast<qel_CTableHeteroGeometry&>(*mBody->GetGeometry());
}

qel_CTableHeteroGeometry& vl_CCaseTableModel::GetRowHeaderGeometry() const
{
    return static_cast<qel_CTableHeteroGeometry&>(*mRowHeader->GetGeometry());
}

vl_CCaseDataNode* vl_CCaseTableModel::GetCaseDataNode() const
{
    return mShared->GetCaseDataNode();
}

bool vl_CCaseTableModel::AcceptsNewCases() const
{
    const vl_CCaseDataNode* node = GetCaseDataNode();
    return node == nullptr || (!mShared->IsLocked() && !node->IsFiltered());
}

// Derived from the counts instead of stored: 5 header columns for 4 visible attributes mean that
// the last column is the extra one. The answer is therefore only meaningful once the header and
// the shared layout agree again after a change.
bool vl_CCaseTableModel::HasNewAttributeColumn() const
{
    return mColumnHeader->GetColumnCount() > mShared->GetVisibleCount();
}

// Same principle as for the columns, with the body's rows against the shared case count. During an
// insertion, after the count was raised and before the rows were added, the answer can be false
// although the row exists.
bool vl_CCaseTableModel::HasNewCaseRow() const
{
    return mBody->GetRowCount() > mShared->GetCaseCount();
}

// Leaves the corner alone, since its one column and three rows do not depend on the data.
void vl_CCaseTableModel::ClearTables()
{
    mColumnHeader->SetColumnCount(0);
    mRowHeader->SetRowCount(0);
    mBody->SetColumnCount(0);
    mBody->SetRowCount(0);
}

// The table without data: one header column and one row, which stand for the new attribute and the
// new case, and a body without columns.
void vl_CCaseTableModel::MakeEmptyTables()
{
    mColumnHeader->SetColumnCount(1);
    mRowHeader->SetRowCount(1);
    mBody->SetColumnCount(0);
    mBody->SetRowCount(1);
}

// Unbinds the old node, empties the tables and builds them up again inside one batch. The batch
// object also closes on the early return for a null node.
void vl_CCaseTableModel::SetCaseDataNode(vl_CCaseDataNode* node)
{
    CTablesBatch batch{mColumnHeader.get(), mRowHeader.get(), mBody.get()};
    if (vl_CCaseDataNode* old = mShared->GetCaseDataNode()) {
        StopListening(old);
        if (mAttributeOwner != nullptr)
            StopListening(mAttributeOwner);
        mAttributeOwner = nullptr;
        mShared->SetCaseDataNode(nullptr);
    }
    // Emptying first means that columns the shared layout announces while it binds the new node
    // are not added to those of the old one.
    ClearTables();
    if (node == nullptr) {
        MakeEmptyTables();
        return;
    }
    mShared->SetCaseDataNode(node);
    // Sets the final counts from the shared layout, whatever was inserted while it was being
    // bound, and adds the extra column and row where they apply.
    ResizeTables();
    SendStatus(true);
    // Subscribed only after the tables are built, so that HandleCaseData does not edit tables that
    // are still being filled.
    for (qel_FourCC code :
         {kNotifyChangeBatchBegins, kNotifyChangeBatchEnds, kNotifySourceAttached, kNotifySourceDetached,
          kNotifySourcesChanged, kNotifyCasesInserted, kNotifyCasesRemoved, kNotifyCasesMoved, kNotifyCaseValuesChanged,
          kNotifyAttributeAdded, kNotifyAttributeRemoved, kNotifyAttributeOrder, kNotifyAllCleared,
          kNotifyAttributeRenamed, kNotifyAttributeChanged, kNotifyAttributeFormula, kNotifySelectionChanged,
          kNotifyFilterChanged, kNotifyLockChanged, kNotifyCategoriesChanged})
        ListenTo(node, code);
    ListenToAttributeOwner();
}

// Follows the first root source of the node, if that is another node. It runs again whenever the
// sources change, so it must cope with an owner that is new, unchanged or gone.
void vl_CCaseTableModel::ListenToAttributeOwner()
{
    vl_CCaseDataNode* node = GetCaseDataNode();
    vl_CCaseDataNode* owner = node != nullptr ? node->NextRootSource(nullptr) : nullptr;
    // A node that is its own root is listened to already. Keeping it as owner too would mean that
    // letting go of the owner also silences the node.
    if (owner == node)
        owner = nullptr;
    if (mAttributeOwner != nullptr && mAttributeOwner != owner)
        StopListening(mAttributeOwner);
    mAttributeOwner = owner;
    if (owner == nullptr)
        return;
    for (qel_FourCC code : {kNotifyAttributeAdded, kNotifyAttributeRemoved, kNotifyAttributeRenamed}) {
        // A repeated call with the same owner must not subscribe a second time.
        if (!owner->HasReceiver(this, code))
            ListenTo(owner, code);
    }
}

void vl_CCaseTableModel::AttachToDocument()
{
    if (!mShared->HasSelectableSource()) {
        ClearTables();
        MakeEmptyTables();
    }
    GetCornerGeometry().SetColumnWidth(0, GetRowHeaderWidth());
    GetRowHeaderGeometry().SetColumnWidth(0, GetRowHeaderWidth());
    SetNewAttributeColumnWidth();
}

void vl_CCaseTableModel::ResizeTables()
{
    const vl_CCaseDataNode* node = GetCaseDataNode();
    if (node == nullptr) {
        MakeEmptyTables();
        return;
    }
    const int32_t a = mShared->GetVisibleCount();
    const int32_t b = mShared->GetCaseCount();
    int32_t columns = a;
    int32_t rows = b;
    // With 4 visible attributes and 10 cases, an unlocked and unfiltered node gives 5 header
    // columns and 11 rows; a filter brings the rows down to 10; a lock leaves 4 columns and 10
    // rows. The body has 4 columns in each case, as it never holds the new-attribute column.
    if (!mShared->IsLocked()) {
        columns = a + 1;
        if (!node->IsFiltered())
            rows = b + 1;
    }
    mColumnHeader->SetColumnCount(columns);
    mRowHeader->SetRowCount(rows);
    mBody->SetColumnCount(a);
    mBody->SetRowCount(rows);
    GetCornerGeometry().SetColumnWidth(0, GetRowHeaderWidth());
    GetRowHeaderGeometry().SetColumnWidth(0, GetRowHeaderWidth());
    SetNewAttributeColumnWidth();
}

// The width belongs to whichever column is last, so this must run again after each change to the
// number of header columns.
void vl_CCaseTableModel::SetNewAttributeColumnWidth()
{
    if (HasNewAttributeColumn())
        GetColumnHeaderGeometry().SetColumnWidth(mColumnHeader->GetColumnCount() - 1, GetNewAttributeColumnWidth());
}

// With force, a status is due now; without it, only one that was put off earlier is sent.
void vl_CCaseTableModel::SendStatus(bool force)
{
    const vl_CCaseDataNode* node = GetCaseDataNode();
    // Inside a batch the request is only remembered. Three forced calls within one batch end in a
    // single broadcast, made by SendStatus(false) when the batch ends.
    if (node != nullptr && node->IsInChangeBatch()) {
        mStatusPending = mStatusPending || force;
        return;
    }
    if (!force && !mStatusPending)
        return;
    // The count is read afresh, so that receivers get the node's state after the whole batch.
    mShared->RefreshCaseCount();
    SNotification notification(mShared->GetCaseCount());
    Broadcast(notification);
    mStatusPending = false;
}

void vl_CCaseTableModel::AddNewCaseRow()
{
    {
        qel_CChangeBatchScope batch(mRowHeader.get());
        mRowHeader->AppendRows(1);
    }
    qel_CChangeBatchScope batch(mBody.get());
    mBody->AppendRows(1);
}

// Removes the last row, so callers must first make sure with HasNewCaseRow that it is not a case.
// Row header and body change together to keep equal row counts.
void vl_CCaseTableModel::RemoveNewCaseRow()
{
    {
        qel_CChangeBatchScope batch(mRowHeader.get());
        mRowHeader->RemoveRows(mRowHeader->GetRowCount() - 1, 1);
    }
    qel_CChangeBatchScope batch(mBody.get());
    mBody->RemoveRows(mBody->GetRowCount() - 1, 1);
}

void vl_CCaseTableModel::RedrawHeaderRows(int32_t first, int32_t last)
{
    // Without columns the range would end at column -1.
    if (mColumnHeader->GetColumnCount() > 0)
        mColumnHeader->NotifyRangeChange(kTableCellsChanged,
                                         qel_STableRange(0, first, mColumnHeader->GetColumnCount() - 1, last));
}

void vl_CCaseTableModel::RedrawBody()
{
    mBody->NotifyRangeChange(kTableCellsChanged, mBody->GetWholeRange());
}

void vl_CCaseTableModel::RedrawAll()
{
    mColumnHeader->NotifyRangeChange(kTableCellsChanged, mColumnHeader->GetWholeRange());
    mRowHeader->NotifyRangeChange(kTableCellsChanged, mRowHeader->GetWholeRange());
    RedrawBody();
}

int32_t vl_CCaseTableModel::BodyRowFor(int32_t first) const
{
    // Cases arrive at a case row of the table, or at the top. A row just past the body's
    // rows is where cases appended to a table without a new-case row (a locked collection)
    // go: at the end, not at the top.
    return mShared->ClampCaseRow(first) != kTableNone && first <= mBody->GetRowCount() ? first : 0;
}

// Called only for notifications the bound node sent, so the helpers may use the node without a
// null check.
void vl_CCaseTableModel::HandleCaseData(qel_CNotification& notification)
{
    // A notification of a plainer type carries no range; first and count are then 0 and the row
    // helpers insert or remove nothing.
    const auto* data = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    const int32_t first = data != nullptr ? data->GetFirst() : 0;
    const int32_t count = data != nullptr ? data->GetCount() : 0;
    switch (notification.GetCode()) {
    case kNotifyAllCleared:
    case kNotifySourceDetached:
        RemakeEmptyTables();
        break;
    case kNotifyCasesInserted:
        InsertCaseRows(first, count);
        break;
    case kNotifyCasesRemoved:
        RemoveCaseRows(first, count);
        break;
    case kNotifyCaseValuesChanged:
        RedrawBody();
        RedrawHeaderRows(kUnitsRow, kUnitsRow);
        break;
    case kNotifyFilterChanged:
        FollowFilter();
        break;
    case kNotifySourceAttached:
    case kNotifySourcesChanged:
        RebindToSources();
        break;
    case kNotifyAttributeFormula:
        RedrawHeaderRows(kUnitsRow, kFormulaRow);
        FitFormulaRow();
        break;
    case kNotifyAttributeAdded:
        // Changes no table by itself. The shared layout's notification comes back to
        // ReceiveNotification, which inserts the columns; the formula row is fitted afterwards so
        // that the new formulas count.
        mShared->AddNewColumns();
        FitFormulaRow();
        break;
    case kNotifyAttributeRenamed:
        // The names must be refreshed before the header is asked to redraw them.
        mShared->RefreshAllNames();
        RedrawHeaderRows(kNameRow, kFormulaRow);
        break;
    case kNotifyAttributeChanged:
        RedrawHeaderRows(kUnitsRow, kUnitsRow);
        RedrawBody();
        break;
    case kNotifyAttributeRemoved:
        mShared->RemoveStaleColumns();
        FitFormulaRow();
        break;
    case kNotifyLockChanged:
        FollowLock();
        break;
    case kNotifySelectionChanged:
        ShowCaseSelection(first, count);
        break;
    case kNotifyAttributeOrder:
        ReorderColumnsKeepingWidths();
        break;
    case kNotifyCategoriesChanged:
        RedrawBody();
        break;
    default:
        break;
    }
}

void vl_CCaseTableModel::RemakeEmptyTables()
{
    mShared->ClearColumns();
    mShared->RefreshCaseCount();
    ClearTables();
    MakeEmptyTables();
    SendStatus(true);
}

// Columns are brought up to date even when no case was inserted, since the call for new columns
// stands before the test of count.
void vl_CCaseTableModel::InsertCaseRows(int32_t first, int32_t count)
{
    mShared->AddNewColumns();
    mShared->AddToCaseCount(count);
    if (count < 1)
        return;
    const int32_t at = BodyRowFor(first);
    // The row header is limited by its own row count, so that an insertion point valid for the
    // body never lies past the header's end.
    mRowHeader->InsertRows(std::min(at, mRowHeader->GetRowCount()), count);
    mBody->InsertRows(at, count);
    RedrawBody();
    SendStatus(true);
}

void vl_CCaseTableModel::RemoveCaseRows(int32_t first, int32_t count)
{
    mShared->RemoveStaleColumns();
    mShared->SubtractFromCaseCount(count);
    if (count > 0) {
        CTablesBatch batch{mRowHeader.get(), mBody.get()};
        const int32_t at = first >= 0 && first < mBody->GetRowCount() ? first : 0;
        // Each table is tested on its own, so an empty one is left alone while the other still
        // loses its rows.
        if (mRowHeader->IsValidRow(at))
            mRowHeader->RemoveRows(at, count);
        if (mBody->IsValidRow(at))
            mBody->RemoveRows(at, count);
        RedrawBody();
        SendStatus(true);
    }
    RedrawHeaderRows(kUnitsRow, kUnitsRow);
}

// Compares what is there with what should be there, so a second notification with the same filter
// state changes no rows. Clearing the filter of a locked collection does not bring the new-case
// row back.
void vl_CCaseTableModel::FollowFilter()
{
    // A filtered collection takes no new cases from the table.
    const vl_CCaseDataNode* node = GetCaseDataNode();
    if (node->IsFiltered() && HasNewCaseRow())
        RemoveNewCaseRow();
    else if (!node->IsFiltered() && !HasNewCaseRow() && !mShared->IsLocked())
        AddNewCaseRow();
    SendStatus(true);
}

void vl_CCaseTableModel::RebindToSources()
{
    CTablesBatch batch{mCorner.get(), mColumnHeader.get(), mBody.get()};
    // New sources can mean another root source, so the subscription moves before the columns are
    // matched again.
    ListenToAttributeOwner();
    mShared->RemoveStaleColumns();
    mShared->RebindAllByName();
    mShared->AddNewColumns();
    mShared->RefreshCaseCount();
    RedrawAll();
    // Comes after the columns and the case count are refreshed, because ResizeTables takes both
    // sizes from the shared layout.
    ResizeTables();
    SendStatus(true);
}

void vl_CCaseTableModel::FollowLock()
{
    // A locked collection takes neither new cases nor new attributes from the table.
    if (mShared->IsLocked()) {
        if (HasNewCaseRow())
            RemoveNewCaseRow();
        if (HasNewAttributeColumn())
            mColumnHeader->RemoveColumns(mColumnHeader->GetColumnCount() - 1, 1);
    } else {
        // The two extras return independently: unlocking a filtered collection restores the
        // new-attribute column but not the new-case row.
        if (!HasNewCaseRow() && !GetCaseDataNode()->IsFiltered())
            AddNewCaseRow();
        if (!HasNewAttributeColumn()) {
            mColumnHeader->AppendColumns(1);
            SetNewAttributeColumnWidth();
        }
    }
    SendStatus(true);
}

void vl_CCaseTableModel::ShowCaseSelection(int32_t first, int32_t count)
{
    mShared->SetSelectionMode(vl_CCaseTableSharedLayout::kSelectCases);
    int32_t firstRow = mShared->ClampCaseRow(first);
    // The last row is inclusive: first 4 and count 3 cover rows 4 to 6. A count of 0 marks the
    // single row first.
    int32_t lastRow = mShared->ClampCaseRow(count > 0 ? first + count - 1 : first);
    mRowHeader->NotifyRangeChange(kTableSelectionChanged, qel_STableRange(0, firstRow, 0, lastRow));
    mBody->NotifyRangeChange(kTableSelectionChanged,
                             qel_STableRange(0, firstRow, mBody->GetColumnCount() - 1, lastRow));
}

// Widths belong to column positions in the geometry, so they are collected before the order
// changes and put back afterwards. Setting them on the header also brings the body along, through
// the width notification.
void vl_CCaseTableModel::ReorderColumnsKeepingWidths()
{
    mShared->RemoveStaleColumns();
    std::vector<double> widths;
    for (int32_t c = 0; c < mShared->GetVisibleCount() && c < mColumnHeader->GetColumnCount(); ++c)
        widths.push_back(GetColumnHeaderGeometry().GetColumnWidth(c));
    mShared->ReorderColumns(widths);
    for (size_t c = 0; c < widths.size() && static_cast<int32_t>(c) < mColumnHeader->GetColumnCount(); ++c) {
        // An entry of 0 or less carries no width, and the column keeps the one it has.
        if (widths[c] > 0)
            GetColumnHeaderGeometry().SetColumnWidth(static_cast<int32_t>(c), widths[c]);
    }
    // Added only after the widths are back, since a column inserted earlier would shift the
    // positions the widths are meant for.
    mShared->AddNewColumns();
    RedrawAll();
    SendStatus(true);
}

void vl_CCaseTableModel::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    qel_MNotifier* sender = notification.GetSender();
    // Tested before everything else and finished here for any sender. The sender is only compared
    // by address, not called, as it is being destroyed.
    if (code == kNotifyNotifierDying) {
        if (sender == GetCaseDataNode()) {
            mShared->SetCaseDataNode(nullptr);
            mAttributeOwner = nullptr;
            ClearTables();
            MakeEmptyTables();
        } else if (sender == mAttributeOwner) {
            mAttributeOwner = nullptr;
        }
        return;
    }
    // Both the node and the shared layout send these. Each begin opens a batch on three tables,
    // which stays open until the matching end arrives.
    if (code == kNotifyChangeBatchBegins) {
        mColumnHeader->BeginChangeBatch();
        mRowHeader->BeginChangeBatch();
        mBody->BeginChangeBatch();
        return;
    }
    if (code == kNotifyChangeBatchEnds) {
        mColumnHeader->EndChangeBatch();
        mRowHeader->EndChangeBatch();
        mBody->EndChangeBatch();
        // Not forced: a batch in which nothing asked for a status ends silently.
        SendStatus(false);
        return;
    }
    if (sender == mShared.get()) {
        if (code == kNotifyTableSelectionMode || code == kNotifyTableAttrSelection) {
            mColumnHeader->NotifyRangeChange(kTableSelectionChanged, mColumnHeader->GetWholeRange());
            return;
        }
        const auto* table = dynamic_cast<const qel_CTableNotification*>(&notification);
        if (table == nullptr)
            return;
        if (code == kNotifyTableColumnsShown) {
            // With 3 attributes and the extra column the header has 4 columns: a column shown at 3
            // goes in front of the extra one, and at the end of the body's 3. A position past the
            // end is cut to the column count.
            mColumnHeader->InsertColumns(std::min(table->first, mColumnHeader->GetColumnCount()), table->count);
            mBody->InsertColumns(std::min(table->first, mBody->GetColumnCount()), table->count);
            // Must follow the insertion into the body. The width set on the header is copied over
            // by the width notification, which skips columns the body does not have yet.
            const double saved = mShared->GetSavedWidth(table->first);
            if (saved > 0)
                GetColumnHeaderGeometry().SetColumnWidth(table->first, saved);
        } else if (code == kNotifyTableColumnsHidden) {
            if (mColumnHeader->IsValidColumn(table->first))
                mColumnHeader->RemoveColumns(table->first, table->count);
            if (mBody->IsValidColumn(table->first))
                mBody->RemoveColumns(table->first, table->count);
        }
        // An insertion or removal may have changed which column is last.
        SetNewAttributeColumnWidth();
        return;
    }
    if (sender == mColumnHeader.get() && code == kTableRowHeightsChanged) {
        // A height the user gave the formula row (dragged, or put back by undo) is the
        // row's own; a height fitted to the formulas is not.
        const auto* table = dynamic_cast<const qel_CTableNotification*>(&notification);
        // The notification names a range of rows. First 0 and count 3 include the formula row,
        // since 2 is less than 3; first 0 and count 2 do not.
        if (!mFittingFormulaRow && table != nullptr && table->first <= kFormulaRow &&
            kFormulaRow < table->first + table->count && !GetColumnHeaderGeometry().IsRowHidden(kFormulaRow)) {
            mFormulaRowHeight = GetColumnHeaderGeometry().GetRawRowHeight(kFormulaRow);
            // The row may spring back: if it was dragged to 30 while the tallest formula needs 45,
            // the own height becomes 30 but the row shows at 45.
            FitFormulaRow();
        }
        return;
    }
    if (sender == mColumnHeader.get()) {
        const auto* table = dynamic_cast<const qel_CTableNotification*>(&notification);
        if (code == kTableColumnWidthsChanged && table != nullptr) {
            // Raw widths: while the text size changes, the two tables may for a moment
            // scale differently, and a displayed width copied across would be scaled twice.
            for (int32_t c = table->first; c < table->first + table->count; ++c) {
                // False for the new-attribute column, which has no counterpart in the body.
                if (mBody->IsValidColumn(c))
                    GetBodyGeometry().SetRawColumnWidth(c, GetColumnHeaderGeometry().GetRawColumnWidth(c), true);
            }
            // Widths set here come back as 'TBcw' for the new-attribute column only.
            if (!(table->count == 1 && table->first == mColumnHeader->GetColumnCount() - 1))
                SetNewAttributeColumnWidth();
        }
        return;
    }
    // Global values are recognised by code alone, the attribute owner by sender. The owner's
    // changes only redraw here, because columns are added and removed on the node's own
    // notifications.
    if (code == kGlobalValueAdded || code == kGlobalValueRemoved || code == kGlobalValueRenamed ||
        (sender == mAttributeOwner && sender != GetCaseDataNode())) {
        RedrawHeaderRows(kUnitsRow, kFormulaRow);
        return;
    }
    if (sender == GetCaseDataNode())
        HandleCaseData(notification);
}

bool vl_CCaseTableModel::IsUnitsRowShown() const
{
    return mShared->IsUnitsRowShown();
}

bool vl_CCaseTableModel::IsFormulaRowShown() const
{
    return mShared->IsFormulaRowShown();
}

// Leaves the automatic switching on. Only ChooseUnitsRowShown and ReadLayer end it, so a row
// hidden through this method can be shown again by ShowUnitsRowIfAutomatic.
void vl_CCaseTableModel::SetUnitsRowShown(bool shown)
{
    mShared->SetUnitsRowShown(shown);
    GetCornerGeometry().SetRowHidden(kUnitsRow, !shown);
    GetColumnHeaderGeometry().SetRowHidden(kUnitsRow, !shown);
}

double vl_CCaseTableModel::GetFormulaRowHeight() const { return mFormulaRowHeight; }

// Stops at the visible attributes, so the new-attribute column is not measured.
double vl_CCaseTableModel::GetFittedFormulaRowHeight() const
{
    double tallest = 0;
    for (int32_t column = 0; column < mShared->GetVisibleCount(); ++column)
        tallest = std::max(tallest, mColumnHeaderLayout->MeasureFormula(column).y);
    return tallest;
}

void vl_CCaseTableModel::ShowFormulaRowHeight(double height)
{
    // An unchanged height is not set again, which saves a needless round of notifications.
    if (!mShared->IsFormulaRowShown() || height == GetColumnHeaderGeometry().GetRawRowHeight(kFormulaRow))
        return;
    // Not the row's own height: the notification it sends must not be taken for one.
    mFittingFormulaRow = true;
    try {
        GetCornerGeometry().SetRawRowHeight(kFormulaRow, height, false);
        GetColumnHeaderGeometry().SetRawRowHeight(kFormulaRow, height, true);
    } catch (...) {
        // The flag must be lowered on failure too; left raised, later drags of the row's edge
        // would no longer be stored as its own height.
        mFittingFormulaRow = false;
        throw;
    }
    mFittingFormulaRow = false;
}

void vl_CCaseTableModel::FitFormulaRow()
{
    // The constructor makes this layout after the tables, so a fit asked for before that has
    // nothing to measure.
    if (mColumnHeaderLayout == nullptr)
        return;
    // The row is as high as the user made it, or as the tallest laid-out formula needs.
    ShowFormulaRowHeight(std::max(mFormulaRowHeight, GetFittedFormulaRowHeight()));
}

void vl_CCaseTableModel::UnfitFormulaRow() { ShowFormulaRowHeight(mFormulaRowHeight); }

void vl_CCaseTableModel::FitFormulaRowTo(double editingHeight)
{
    if (mColumnHeaderLayout == nullptr)
        return;
    // With an own height of 20, formulas needing 34 and an editor needing 52, the row shows at 52.
    // The next plain fit brings it back to 34, as the editing height is not kept.
    ShowFormulaRowHeight(std::max({mFormulaRowHeight, GetFittedFormulaRowHeight(), editingHeight}));
}

void vl_CCaseTableModel::SetFormulaRowShown(bool shown)
{
    // The row keeps its own height while hidden, not the one fitted to its formulas.
    mFittingFormulaRow = true;
    try {
        for (qel_CTableHideShowGeometry* geometry : {&GetCornerGeometry(), &GetColumnHeaderGeometry()}) {
            if (!shown)
                geometry->SetRawRowHeight(kFormulaRow, mFormulaRowHeight, false);
            geometry->SetRowHidden(kFormulaRow, !shown);
        }
    } catch (...) {
        mFittingFormulaRow = false;
        throw;
    }
    mFittingFormulaRow = false;
    // Set before the fit, because ShowFormulaRowHeight does nothing while the shared layout says
    // the row is hidden. After hiding, the fit therefore leaves the restored own height in place.
    mShared->SetFormulaRowShown(shown);
    FitFormulaRow();
}

void vl_CCaseTableModel::ChooseUnitsRowShown(bool shown)
{
    SetUnitsRowShown(shown);
    mUnitsRowAutomatic = false;
}

void vl_CCaseTableModel::ShowUnitsRowIfAutomatic()
{
    if (mUnitsRowAutomatic && !IsUnitsRowShown())
        SetUnitsRowShown(true);
}

int32_t vl_CCaseTableModel::HideAttribute(int32_t visibleIndex)
{
    // Read before hiding, because the column is gone from the header afterwards. 0 stands for no
    // width: when a column is shown, only a saved width above 0 is applied.
    const double width = mColumnHeader->IsValidColumn(visibleIndex)
                             ? GetColumnHeaderGeometry().GetRawColumnWidth(visibleIndex)
                             : 0;
    return mShared->HideColumn(visibleIndex, width);
}

int32_t vl_CCaseTableModel::ShowAttribute(int32_t entryIndex)
{
    return mShared->ShowColumn(entryIndex);
}

double vl_CCaseTableModel::GetNewAttributeColumnWidth() const
{
    return LabelWidth(kNewAttributeItem);
}

double vl_CCaseTableModel::GetRowHeaderWidth() const
{
    return LabelWidth(kUnitsLabelItem);
}

// The width is filled in whatever the answer. A header needing 84 and a body needing 120 give 120,
// and the answer is false only if the column is already that wide. For the new-attribute column
// the header alone decides.
bool vl_CCaseTableModel::GetFittedColumnWidth(int32_t column, double& width) const
{
    const double header = mColumnHeaderLayout->MeasureColumn(column).x;
    const double body = mBody->IsValidColumn(column) ? mBodyLayout->MeasureColumn(column).x : 0;
    width = std::max(header, body);
    return width != GetColumnHeaderGeometry().GetColumnWidth(column);
}

void vl_CCaseTableModel::SetHeaderHeights(double row0, double row2)
{
    mFittingFormulaRow = true;
    try {
        for (qel_CTableHideShowGeometry* geometry : {&GetCornerGeometry(), &GetColumnHeaderGeometry()}) {
            geometry->SetRawRowHeight(kNameRow, row0, true);
            geometry->SetRawRowHeight(kFormulaRow, row2, true);
        }
    } catch (...) {
        mFittingFormulaRow = false;
        throw;
    }
    mFittingFormulaRow = false;
    // Assigned directly because the notification handler ignores height changes while the flag is
    // up, and those of a hidden formula row as well.
    mFormulaRowHeight = row2;
    FitFormulaRow();
}

int32_t vl_CCaseTableModel::GetLayerSize() const
{
    // The 22 bytes are the fixed part of WriteLayer: two bools of 1, an int32 of 4 and two doubles
    // of 8. It must change together with what is written there.
    return 22 + mBody->GetStreamedSize() + mShared->GetStreamedSize();
}

void vl_CCaseTableModel::WriteLayer(qel_CWriteStream& stream) const
{
    mBody->Write(stream);
    mShared->Write(stream);
    stream.WriteBool(mShared->IsFormulaRowShown());
    // ReadLayer takes two doubles in any case and a third if this number is 3 or more, so it has
    // to agree with the heights written next.
    stream.WriteInt32(2);
    stream.WriteDouble(GetColumnHeaderGeometry().GetRawRowHeight(kNameRow));
    // The own height, not the one on screen: a row of 20 stretched to 48 by a formula is stored as
    // 20, and the stretch is worked out again after reading.
    stream.WriteDouble(GetFormulaRowHeight());
    stream.WriteBool(mShared->IsUnitsRowShown());
}

void vl_CCaseTableModel::ReadLayer(qel_CReadStream& stream)
{
    // Whatever part of the layer is there is applied; the rest keeps its defaults.
    mUnitsRowAutomatic = false;
    // The order must mirror WriteLayer, and the body comes first because the two header tables are
    // rebuilt from it.
    mBody->Read(stream);
    mShared->Read(stream);
    mColumnHeader->SetColumnCount(mBody->GetColumnCount());
    mRowHeader->SetRowCount(mBody->GetRowCount());
    // The reverse of the usual direction: only the body is streamed, so its widths and heights are
    // handed back to the headers. The counts had to be set first so that the rows and columns
    // exist.
    GetColumnHeaderGeometry().CopyRawColumnWidths(GetBodyGeometry(), 0, mBody->GetColumnCount());
    GetRowHeaderGeometry().CopyRawRowHeights(GetBodyGeometry(), 0, mBody->GetRowCount());
    SetFormulaRowShown(stream.ReadBool());
    const int32_t n = stream.ReadInt32();
    const double h0 = stream.ReadDouble();
    double h = stream.ReadDouble();
    // A third value replaces the second as the formula row's height: with 3 and the heights 18, 20
    // and 36, the name row gets 18 and the formula row 36.
    if (n >= 3)
        h = stream.ReadDouble();
    // Comes after SetFormulaRowShown, which still worked with the previous own height; this stores
    // the height read and fits the row again.
    SetHeaderHeights(h0, h);
    SetUnitsRowShown(stream.ReadBool());
}
