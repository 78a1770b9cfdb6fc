/*
 * Keeps a two-table view of a thing's attributes: a body table with a row per attribute and a
 * one-row header table whose column widths the body copies. A layout lists the attributes and
 * supplies formula heights, which the body's geometry uses as lower bounds for its rows.
 * Notifications from the case, the data source, the header and the global value scope end in a
 * full Rebuild, a partial redraw or a plain change notice. Each model class handles the codes it
 * knows and passes the rest to its base. A layout has to be installed, as ResetLayout does, before
 * Rebuild can list rows.
 */
#include "vl_CAttributeTableModel.h"

#include "qel_CGraphicsContext.h"
#include "qel_CReadStream.h"
#include "qel_CStdFonts.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_CWriteStream.h"
#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCollection.h"
#include "vl_CComplexThing.h"
#include "vl_CNamespace.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CInspectedCase.h"
#include "vl_CInspectorColumnLayout.h"
#include "vl_UStdColors.h"

#include <algorithm>
#include <functional>
#include <map>

// The attribute table's geometry: a row too low for its laid-out formula is shown at the
// formula's height, while the height it stores, streams and gives back for the user's own
// sizes stays its own. The fitted heights are asked for on the first query after a change
// (FitFormulas, a change of the rows), when the rows name the attributes shown now.
class vl_CFittedRowGeometry : public qel_CTableHeteroGeometry {
public:
    using CFit = std::function<double(int32_t row)>;

    vl_CFittedRowGeometry(double defaultColumnWidth, double defaultRowHeight)
        : qel_CTableHeteroGeometry(defaultColumnWidth, defaultRowHeight)
    {
    }

    // The displayed height each row's formula needs (0: none); empty: no fitting.
    void SetFit(CFit fit)
    {
        // Only the flag is cleared here; the callback first runs when a height is next asked for,
        // so it may be set before its owner has a layout.
        mFit = std::move(fit);
        mFitted = false;
        RowsChanged();
    }
    // The formulas may have changed: fitted again on the next query, and views told.
    void FitFormulas()
    {
        mFitted = false;
        RowsChanged();
        // An empty table has no row range to report, so no notice is sent for it.
        if (TableRowCount() > 0)
            NotifyChange(kTableRowHeightsChanged, 0, TableRowCount());
    }
    // The height the row stores, whatever its formula asks for.
    double GetStoredRowHeight(int32_t row) const { return qel_CTableHeteroGeometry::GetRawRowHeight(row); }

    // The larger of the stored height and the formula's floor wins: stored 20 with floor 34 gives
    // 34, stored 50 with floor 34 gives 50. The stored value itself is not altered.
    double GetRawRowHeight(int32_t row) const override
    {
        const double stored = GetStoredRowHeight(row);
        // While the geometry is being sized or written, floors are left out, so a fitted height
        // never reaches the stream as if the user had chosen it.
        if (mStreaming != 0)
            return stored;
        const auto found = Floors().find(row);
        return found != Floors().end() ? std::max(stored, found->second) : stored;
    }
    // Reports how many rows from this one on share a height. The base class knows only stored
    // heights, so its runs have to be cut wherever a floor may make a row differ.
    int32_t GetRawRowRun(int32_t row, double& height) const override
    {
        if (mStreaming != 0)
            return qel_CTableHeteroGeometry::GetRawRowRun(row, height);
        const std::map<int32_t, double>& floors = Floors();
        // A row with a floor forms a run of its own, even if its neighbour happens to come out
        // equally high.
        if (floors.count(row) != 0) {
            height = GetRawRowHeight(row);
            return 1;
        }
        int32_t n = qel_CTableHeteroGeometry::GetRawRowRun(row, height);
        const auto next = floors.upper_bound(row);
        // The run stops before the next row with a floor. With floors at rows 5 and 9, a query at
        // row 6 that gets 10 from the base returns 9 - 6 = 3. upper_bound gives a row past this
        // one, so the result is at least 1.
        if (next != floors.end() && int64_t{next->first} - row < n)
            n = next->first - row;
        return n;
    }
    // Must count under the same streaming scope as Write; otherwise floors could split runs here
    // that Write leaves whole, and the size would not match the bytes.
    int32_t GetStreamedSize() const override
    {
        CStreaming scope(mStreaming);
        return qel_CTableHeteroGeometry::GetStreamedSize();
    }
    void Write(qel_CWriteStream& stream) const override
    {
        CStreaming scope(mStreaming);
        qel_CTableHeteroGeometry::Write(stream);
    }
    void InsertRows(int32_t at, int32_t count) override
    {
        qel_CTableHeteroGeometry::InsertRows(at, count);
        // Floors are keyed by row index, so shifted rows would pick up each other's heights. The
        // flag is cleared after the base call, which also discards a fit made while that call was
        // running.
        mFitted = false;
    }
    void RemoveRows(int32_t at, int32_t count) override
    {
        qel_CTableHeteroGeometry::RemoveRows(at, count);
        mFitted = false;
    }
    void MoveRows(int32_t from, int32_t to, int32_t count) override
    {
        qel_CTableHeteroGeometry::MoveRows(from, to, count);
        mFitted = false;
    }

private:
    // Marks the geometry as streaming for the length of a scope. It counts depth instead of
    // setting a flag, so a GetStreamedSize call made inside Write does not end the outer scope,
    // and the destructor restores the count on an exception too.
    class CStreaming {
    public:
        explicit CStreaming(int32_t& depth) : mDepth(depth) { ++mDepth; }
        ~CStreaming() { --mDepth; }
        CStreaming(const CStreaming&) = delete;
        CStreaming& operator=(const CStreaming&) = delete;

    private:
        int32_t& mDepth;
    };

    // Raw heights of the rows whose formula needs more than the default row.
    const std::map<int32_t, double>& Floors() const
    {
        if (!mFitted) {
            // Set before the loop so that a callback which itself asks for a row height gets the
            // floors found so far instead of starting the fit again without end.
            mFitted = true;
            mFloors.clear();
            const int32_t rows = TableRowCount();
            // Without a callback the loop ends at once and the map stays empty, which leaves each
            // row at its stored height.
            for (int32_t row = 0; mFit && row < rows; ++row) {
                const double needed = mFit(row);
                // Zero or less means the formula needs nothing, and such a row gets no entry. The
                // callback answers in displayed units, while the map is compared with raw heights,
                // hence the conversion.
                if (needed > 0)
                    mFloors[row] = DisplayedToRawRowHeight(needed);
            }
        }
        return mFloors;
    }

    CFit mFit;
    mutable std::map<int32_t, double> mFloors;
    // Starts as true with an empty map: there is nothing to fit until SetFit, FitFormulas or a
    // change of the rows clears it. Mutable, like the map, because const height queries do the
    // fitting.
    mutable bool mFitted = true;
    mutable int32_t mStreaming = 0;
};

namespace {

// Builds a table with plain geometry. Without selection it gets a null selection object, which is
// how the header table is made.
std::unique_ptr<qel_CTable> MakeTable(bool selection)
{
    return std::make_unique<qel_CTable>(
        std::make_unique<qel_CTableHeteroGeometry>(60, vl_CAbsAttributeTableModel::kDefaultRowHeight),
        selection ? std::make_unique<qel_CTableRangeSelection>() : nullptr, nullptr);
}

// Hands the geometry back through the reference because the table takes ownership of it. The raw
// pointer is valid only as long as the table keeps that geometry.
std::unique_ptr<qel_CTable> MakeFittedTable(vl_CFittedRowGeometry*& geometry)
{
    auto fitted = std::make_unique<vl_CFittedRowGeometry>(60, vl_CAbsAttributeTableModel::kDefaultRowHeight);
    geometry = fitted.get();
    return std::make_unique<qel_CTable>(std::move(fitted), std::make_unique<qel_CTableRangeSelection>(), nullptr);
}

double TextWidth(const qel_CString& text)
{
    return qel_CGraphicsContext::MeasureStringOffscreen(text, GetDefaultTextFont()).x;
}

} // namespace

// The width a name column needs: its title and "<new>", each with 8 to spare, and at least
// the minimum.
double vl_FitNameColumnWidth(double minimum, const qel_CString& headerText)
{
    const qel_CString newRow =
        qel_CStringListItem(vl_CInspectorColumnLayout::kTitleList, vl_CInspectorColumnLayout::kNewRowText).GetString();
    // With a minimum of 60, "<new>" measuring 35 and a title measuring 70, the candidates are 60,
    // 43 and 78, so the column becomes 78 wide.
    return std::max({minimum, TextWidth(newRow) + 8, TextWidth(headerText) + 8});
}

// ---- vl_CAbsAttributeTableModel

vl_CAbsAttributeTableModel::vl_CAbsAttributeTableModel(const bdl_CComponentReference& component,
                                                       int32_t firstHeaderItem)
    : mComponent(component), mTable(MakeFittedTable(mRowGeometry)), mHeaderTable(MakeTable(false)),
      mScopeKey(component.GetOwnerID())
{
    // The callback reads mLayout on each call, so replacing the layout needs no new SetFit. Until
    // there is a layout it answers 0, meaning no floor.
    mRowGeometry->SetFit(
        [this](int32_t row) { return mLayout != nullptr ? mLayout->GetFormulaRowHeight(row) : 0.0; });
    mHeaderLayout = std::make_unique<vl_CInspectorColumnLayout>(
        mHeaderTable.get(), vl_CInspectorColumnLayout::kTitleList, firstHeaderItem,
        vl_CInspectorColumnLayout::kValueTitle, vl_CInspectorColumnLayout::kFormulaTitle);
    // This is the link by which a width changed in the header reaches the body:
    // ReceiveNotification answers it with CopyHeaderWidths.
    ListenTo(mHeaderTable.get(), kTableColumnWidthsChanged);
    mTable->AppendColumns(3);
    mHeaderLayout->SetGridLines(true, true);
    if (vl_CGlobalValueScope* scope = vl_CGlobalValueScope::GetScopeFor(mScopeKey))
        ListenTo(scope, qel_FourChar("GVnc"));
}

// Order matters. The case is let go first, the height callback is removed while the geometry it
// sits in still exists, and each layout goes before the table it was built on.
vl_CAbsAttributeTableModel::~vl_CAbsAttributeTableModel()
{
    ForgetCase();
    if (mHeaderTable)
        StopListening(mHeaderTable.get());
    mRowGeometry->SetFit(nullptr);
    mHeaderLayout.reset();
    mHeaderTable.reset();
    mLayout.reset();
    mTable.reset();
}

// Safe to call with no case. Listening stops before the delete, so an owned case does not send its
// dying notice back to this model.
void vl_CAbsAttributeTableModel::ForgetCase()
{
    if (mCase == nullptr)
        return;
    StopListening(mCase);
    if (mOwnsCase)
        delete mCase;
    mCase = nullptr;
    mOwnsCase = false;
}

vl_CInspectorTableLayout* vl_CAbsAttributeTableModel::GetLayout() const
{
    return mLayout.get();
}

vl_CAbsAttributeTableLayout* vl_CAbsAttributeTableModel::GetAttributeLayout() const
{
    return dynamic_cast<vl_CAbsAttributeTableLayout*>(mLayout.get());
}

// The inspected thing need not be a case; for any other kind this is null, and the case navigation
// below then treats it as no case shown.
vl_CCase* vl_CAbsAttributeTableModel::GetShownCase() const
{
    return dynamic_cast<vl_CCase*>(mCase);
}

void vl_CAbsAttributeTableModel::SetLayoutObject(std::unique_ptr<vl_CInspectorTableLayout> layout)
{
    mLayout = std::move(layout);
}

// Gives the new layout its thing at once, since what it shows depends on it. Overrides extend this
// step, while MakeLayoutObject only chooses the class.
std::unique_ptr<vl_CInspectorTableLayout> vl_CAbsAttributeTableModel::MakeLayout()
{
    std::unique_ptr<vl_CInspectorTableLayout> layout = MakeLayoutObject();
    layout->SetInspectedThing(mCase);
    return layout;
}

// Replaces the layout and brings everything that depends on it into line: grid, shading for header
// and body alike, then column and row counts and default widths. It does not list the attributes;
// Rebuild does that.
void vl_CAbsAttributeTableModel::ResetLayout()
{
    std::unique_ptr<vl_CInspectorTableLayout> layout = MakeLayout();
    mLayout = std::move(layout);
    mLayout->SetGridLines(true, true);
    const bool green = IsMeasuresTable();
    const qel_CColor& light = vl_UStdColors::GetHeaderShadeColor(green, false, false);
    const qel_CColor& dark = vl_UStdColors::GetHeaderShadeColor(green, true, false);
    mLayout->SetColors(light, dark);
    mHeaderLayout->SetColors(light, dark);
    SetDefaultColumnWidths();
}

void vl_CAbsAttributeTableModel::ResizeTables()
{
    mHeaderTable->SetColumnCount(GetColumnCount());
    mHeaderTable->SetRowCount(1);
    mTable->SetColumnCount(GetColumnCount());
    mTable->SetRowCount(mLayout != nullptr ? mLayout->GetRowCount() : 0);
    // The current cell is cleared because it may name a row or column that the new counts no
    // longer have.
    if (mLayout != nullptr)
        mLayout->SetCurrentCell(qel_STableCell());
}

void vl_CAbsAttributeTableModel::SetDefaultColumnWidths()
{
    // The counts come first, so that columns 0 and 1 exist before their widths are set. Only the
    // header is given widths here; the body follows through CopyHeaderWidths.
    ResizeTables();
    qel_CTableGeometry& header = *mHeaderTable->GetGeometry();
    const qel_CString title = mHeaderLayout->GetCellText(qel_STableCell(0, 0));
    header.SetColumnWidth(0, vl_FitNameColumnWidth(GetDefaultColumnWidth(), title));
    header.SetRawColumnWidth(1, GetDefaultColumnWidth(), true);
}

void vl_CAbsAttributeTableModel::CopyHeaderWidths()
{
    const qel_CTableGeometry& header = *mHeaderTable->GetGeometry();
    qel_CTableGeometry& body = *mTable->GetGeometry();
    // Raw widths are copied between geometries created with the same defaults. A header column
    // that the body lacks is skipped.
    for (int32_t column = 0; column < mHeaderTable->GetColumnCount(); ++column)
        if (mTable->IsValidColumn(column))
            body.SetRawColumnWidth(column, header.GetRawColumnWidth(column), true);
}

std::unique_ptr<vl_CNamespace> vl_CAbsAttributeTableModel::MakeNamespace(const vl_CAttributeReference&) const
{
    return nullptr;
}

// Null when nothing is inspected; Rebuild hands that null on to the layout as an empty source of
// attributes.
std::unique_ptr<vl_CAttributeIterator> vl_CAbsAttributeTableModel::MakeAttributeIterator() const
{
    return mCase != nullptr ? mCase->NewAttributeIterator() : nullptr;
}

// Lists the attributes again in four steps: remember heights by name, refill the layout, match the
// table's row count, put the heights back. The order is fixed, because the old names are lost once
// the layout is refilled and heights can only be set on rows that exist. The argument is not used
// here.
void vl_CAbsAttributeTableModel::Rebuild(bool)
{
    if (mLayout == nullptr) {
        Notify(kNotifyTableChanged);
        return;
    }
    // Heights stay with the names the rows had: a row whose attribute now bears a name
    // takes the height remembered for that name.
    std::map<std::string, double> heights;
    qel_CTableGeometry& geometry = *mTable->GetGeometry();
    mLayout->ForEachRow([&](int32_t row, const vl_CAttributeReference& ref) {
        // Takes the stored height, not the shown one. A row stored at 20 but shown at 48 for its
        // formula is remembered as 20, so it can shrink again when the formula does. If two rows
        // bear one name, the later one's height is kept.
        if (mTable->IsValidRow(row))
            heights[ref.GetName()] = mRowGeometry->GetStoredRowHeight(row);
    });
    // The layout knows the thing before it lists its attributes: which of them it shows
    // depends on the thing (a case's attributes, or measures).
    mLayout->SetInspectedThing(mCase);
    std::unique_ptr<vl_CAttributeIterator> iterator = MakeAttributeIterator();
    mLayout->SetAttributes(iterator.get());
    iterator.reset();
    mLayout->SetCurrentCell(qel_STableCell());
    mTable->SetRowCount(mLayout->GetRowCount());
    mLayout->ForEachRow([&](int32_t row, const vl_CAttributeReference& ref) {
        const auto found = heights.find(ref.GetName());
        if (found != heights.end() && mTable->IsValidRow(row))
            geometry.SetRawRowHeight(row, found->second, true);
    });
    // Fitting is requested after the rows name their new attributes, since the callback asks the
    // layout by row number.
    FitFormulaRows();
    ValidateInspectedCase();
    Notify(kNotifyTableChanged);
}

void vl_CAbsAttributeTableModel::ListenToInspectedCase()
{
    if (mCase == nullptr)
        return;
    // kNotifyNotifierDying has to stay in this list: it is what makes the model drop its pointer
    // when a case it does not own is destroyed. Codes without a branch of their own in
    // ReceiveNotification go to the base class.
    static constexpr qel_FourCC kCodes[] = {
        kNotifyAttributeAdded,   kNotifyAttributeRemoved, kNotifyAttributeOrder, kNotifyAttributeRenamed,
        kNotifyAttributeFormula, kNotifyLockChanged,      kNotifyThingValues,    kNotifyThingDetached,
        kNotifyNotifierDying,    kNotifyInspectedCaseChanged,
    };
    for (const qel_FourCC code : kCodes)
        ListenTo(mCase, code);
}

void vl_CAbsAttributeTableModel::SetInspectedCase(vl_CThing* inspected, bool owned)
{
    // Passing the same thing again keeps the present listeners and the present ownership, so the
    // owned argument has no effect then. The rows are rebuilt either way.
    if (inspected != mCase) {
        ForgetCase();
        mOwnsCase = owned;
        mCase = inspected;
        ListenToInspectedCase();
    }
    Rebuild(true);
}

// Counts attributes only. The table's own row count is taken from the layout's GetRowCount, so use
// this one for loops that call GetAttributeAt.
int32_t vl_CAbsAttributeTableModel::GetRowCount() const
{
    return mLayout != nullptr ? mLayout->GetAttributeCount() : 0;
}

bool vl_CAbsAttributeTableModel::IsRowSelected(int32_t row) const
{
    return mLayout != nullptr && mLayout->IsRowSelected(row);
}

void vl_CAbsAttributeTableModel::GetAttributeAt(int32_t row, vl_CAttributeReference& out) const
{
    out = mLayout != nullptr ? mLayout->GetAttributeAt(row) : vl_CAttributeReference();
}

void vl_CAbsAttributeTableModel::GetFirstSelectedAttribute(vl_CAttributeReference& out) const
{
    // Cleared first, so the caller gets a default reference when no row is selected. With several
    // selected, the topmost wins.
    out = vl_CAttributeReference();
    for (int32_t row = 0; row < GetRowCount(); ++row) {
        if (IsRowSelected(row)) {
            GetAttributeAt(row, out);
            return;
        }
    }
}

void vl_CAbsAttributeTableModel::RedrawColumns(int32_t first, int32_t last)
{
    // Without this test an empty table would produce a range ending at row -1.
    if (mTable->GetRowCount() == 0 || first > last)
        return;
    mTable->NotifyRangeChange(kTableCellsChanged, qel_STableRange(first, 0, last, mTable->GetRowCount() - 1));
}

void vl_CAbsAttributeTableModel::FitFormulaRows()
{
    mRowGeometry->FitFormulas();
}

void vl_CAbsAttributeTableModel::RedrawFormulas()
{
    // The fit is renewed before the redraw, because a changed formula may need another row height.
    // The redraw then runs from the formula column to the last column, and is skipped when the
    // layout has no formula column.
    FitFormulaRows();
    const int32_t formulaColumn = mLayout != nullptr ? mLayout->GetFormulaColumn() : -1;
    if (formulaColumn >= 0)
        RedrawColumns(formulaColumn, mTable->GetColumnCount() - 1);
}

void vl_CAbsAttributeTableModel::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    // The cast yields the notifier part of the thing, whose address is what the sender pointer can
    // be compared with.
    const bool fromCase = mCase != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(mCase);
    if (code == qel_FourChar("GVnc")) {
        RedrawFormulas();
        return;
    }
    if (code == kTableColumnWidthsChanged && notification.GetSender() == mHeaderTable.get()) {
        // An open edit is closed before the columns move under it.
        if (mLayout != nullptr)
            mLayout->EndEditing();
        CopyHeaderWidths();
        return;
    }
    // From here on the codes are read as the case's own. The same code from another sender goes to
    // the base class.
    if (!fromCase) {
        vl_CInspectorTableModel::ReceiveNotification(notification);
        return;
    }
    switch (code) {
    case kNotifyAttributeOrder:
        // Row numbers stand for other attributes after a reorder, so a selection kept by row would
        // mark the wrong ones.
        if (mLayout != nullptr)
            mLayout->ClearSelection();
        Rebuild(true);
        return;
    case kNotifyThingDetached:
    case kNotifyAttributeAdded:
        Rebuild(true);
        return;
    case kNotifyAttributeRemoved: {
        const auto* thing = dynamic_cast<const vl_CThingNotification*>(&notification);
        const bool bound = thing != nullptr && thing->GetAttribute().IsBound();
        const int32_t row = bound && mLayout != nullptr ? mLayout->IndexOf(thing->GetAttribute()) : kTableNone;
        // A shown attribute is taken out without a full rebuild. Layout and table both lose the
        // row, for example row 3 in each, so that their counts stay equal. A bound attribute that
        // has no row here needs only the change notice in the last branch.
        if (row != kTableNone) {
            mLayout->RemoveAttribute(thing->GetAttribute());
            mTable->RemoveRows(row, 1);
            Notify(kNotifyTableChanged);
        } else if (!bound) {
            // The owner names a deleted attribute only by its name: the rows are listed
            // again, so that none keeps a reference to the attribute that went.
            Rebuild(true);
        } else {
            Notify(kNotifyTableChanged);
        }
        return;
    }
    case kNotifyInspectedCaseChanged:
        Notify(kNotifyTableChanged);
        return;
    case kNotifyNotifierDying:
        // The case is going: drop it without touching it again, and so does the layout,
        // which would otherwise draw from a case that is gone.
        mCase = nullptr;
        mOwnsCase = false;
        if (mLayout != nullptr)
            mLayout->SetInspectedThing(nullptr);
        // Ownership was dropped with the pointer, so a later ForgetCase will not delete the dying
        // case a second time.
        return;
    default:
        vl_CInspectorTableModel::ReceiveNotification(notification);
        return;
    }
}

// Must add up exactly what WriteLayer writes: the body table, then the header table.
int32_t vl_CAbsAttributeTableModel::GetLayerSize() const
{
    return mTable->GetStreamedSize() + mHeaderTable->GetStreamedSize();
}

void vl_CAbsAttributeTableModel::WriteLayer(qel_CWriteStream& stream) const
{
    mTable->Write(stream);
    mHeaderTable->Write(stream);
}

void vl_CAbsAttributeTableModel::ReadLayer(qel_CReadStream& stream)
{
    // Read in the order of WriteLayer, body before header; swapping them would load each table
    // with the other's data.
    mTable->Read(stream);
    mHeaderTable->Read(stream);
    // A file written with other attributes: the counts follow the attributes shown now.
    ResizeTables();
}

// ---- vl_CDataSrcAttrTableModel

vl_CDataSrcAttrTableModel::vl_CDataSrcAttrTableModel(const bdl_CComponentReference& component,
                                                     int32_t firstHeaderItem, vl_CCaseDataSource* source)
    : vl_CAbsAttributeTableModel(component, firstHeaderItem), mSource(source)
{
    // Renaming is not in this list; vl_CAttributeTableModel adds it for itself, although the
    // branch that handles it is in this class.
    if (mSource != nullptr)
        for (const qel_FourCC code : {kNotifyChangeBatchEnds, kNotifyCasesInserted, kNotifyCasesRemoved,
                                      kNotifySourcesChanged, kNotifyCaseValuesChanged, kNotifyAttributeFormula})
            ListenTo(mSource->AsNotifier(), code);
}

void vl_CDataSrcAttrTableModel::SetDefaultColumnWidths()
{
    vl_CAbsAttributeTableModel::SetDefaultColumnWidths();
    const int32_t formulaColumn = GetLayout() != nullptr ? GetLayout()->GetFormulaColumn() : -1;
    // Applied after the base defaults so that it overrides them. Without a layout the column is
    // -1, which the validity test is there to screen out.
    if (GetHeaderTable()->IsValidColumn(formulaColumn))
        GetHeaderTable()->GetGeometry()->SetRawColumnWidth(formulaColumn, kFormulaColumnWidth, true);
}

std::unique_ptr<vl_CInspectorTableLayout> vl_CDataSrcAttrTableModel::MakeLayout()
{
    std::unique_ptr<vl_CInspectorTableLayout> layout = vl_CAbsAttributeTableModel::MakeLayout();
    // Only a layout of the collection kind takes the data source; others are left as the base made
    // them.
    if (auto* collectionLayout = dynamic_cast<vl_CCollInspectTableLayout*>(layout.get()))
        collectionLayout->SetDataSource(mSource);
    layout->SetNameStyle(vl_UStdColors::GetAttributeColor(), GetDefaultTextFont());
    return layout;
}

int32_t vl_CDataSrcAttrTableModel::GetInspectedCaseIndex() const
{
    return GetShownCase() != nullptr ? GetShownCase()->GetIndex() : -1;
}

int32_t vl_CDataSrcAttrTableModel::GetCaseCount() const
{
    const vl_CCase* shown = GetShownCase();
    return shown != nullptr && shown->GetNode() != nullptr ? shown->GetNode()->GetCaseCount() : 0;
}

bool vl_CDataSrcAttrTableModel::HasNextCase() const
{
    // For 5 cases, index 3 gives 4 < 5 and has a next one, while index 4 gives 5 < 5 and has none.
    return GetShownCase() != nullptr && GetInspectedCaseIndex() + 1 < GetCaseCount();
}

bool vl_CDataSrcAttrTableModel::HasPreviousCase() const
{
    // Both the first case, index 0, and the -1 for no case give false.
    return GetInspectedCaseIndex() > 0;
}

bool vl_CDataSrcAttrTableModel::IsInspectedCaseSelected() const
{
    const vl_CCase* shown = GetShownCase();
    // The index is tested before the node is asked, so a case without a place in its collection
    // counts as unselected.
    return shown != nullptr && shown->GetNode() != nullptr && shown->GetIndex() >= 0 &&
           shown->GetNode()->IsSelected(shown->GetIndex());
}

// Moves only when the thing is a vl_CInspectedCase, which changes the case it stands for while the
// pointer held here stays the same. That is why Rebuild is called directly and not through
// SetInspectedCase. The two methods below work alike.
void vl_CDataSrcAttrTableModel::ShowPreviousCase(bool selectedOnly)
{
    if (auto* shown = dynamic_cast<vl_CInspectedCase*>(GetInspectedCase()))
        shown->ShowPrevious(selectedOnly);
    Rebuild(true);
}

void vl_CDataSrcAttrTableModel::ShowNextCase(bool selectedOnly)
{
    if (auto* shown = dynamic_cast<vl_CInspectedCase*>(GetInspectedCase()))
        shown->ShowNext(selectedOnly);
    Rebuild(true);
}

void vl_CDataSrcAttrTableModel::ShowFirstSelectedCase()
{
    if (auto* shown = dynamic_cast<vl_CInspectedCase*>(GetInspectedCase()))
        shown->ShowFirstSelected();
    Rebuild(true);
}

// Sorted by sender first, as the source and the case can send the same code. Value changes redraw
// column 1 alone, formula changes refit the rows, and what neither switch handles falls through to
// the base, which deals with added, removed and reordered attributes.
void vl_CDataSrcAttrTableModel::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    const bool fromSource = mSource != nullptr && notification.GetSender() == mSource->AsNotifier();
    const bool fromCase =
        GetInspectedCase() != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(GetInspectedCase());
    vl_CAbsAttributeTableLayout* layout = GetAttributeLayout();
    if (fromSource) {
        switch (code) {
        case kNotifyCasesInserted:
            Rebuild(false);
            return;
        case kNotifySourcesChanged:
            Rebuild(true);
            return;
        case kNotifyCasesRemoved:
            Notify(kNotifyTableChanged);
            return;
        case kNotifyChangeBatchEnds:
            RedrawColumns(1, 1);
            return;
        case kNotifyAttributeRenamed:
        case kNotifyAttributeFormula:
            RedrawFormulas();
            return;
        default:
            break;
        }
    }
    if (fromCase) {
        switch (code) {
        case kNotifyThingValues:
            RedrawColumns(1, 1);
            return;
        case kNotifyAttributeRenamed:
            // The rows are bound again before the redraw, so that it draws from references that
            // match the new name.
            if (layout != nullptr)
                layout->RebindRows();
            RedrawColumns(0, GetTable()->GetColumnCount() - 1);
            return;
        case kNotifyAttributeFormula:
            RedrawFormulas();
            return;
        default:
            break;
        }
    }
    vl_CAbsAttributeTableModel::ReceiveNotification(notification);
}

// ---- vl_CAttributeTableModel

vl_CAttributeTableModel::vl_CAttributeTableModel(int32_t kind, const bdl_CComponentReference& component,
                                                 vl_CCaseDataSource* source, int32_t firstHeaderItem,
                                                 bool lockSensitive)
    : vl_CDataSrcAttrTableModel(component, firstHeaderItem, source), mKind(kind), mLockSensitive(lockSensitive)
{
    if (source != nullptr)
        ListenTo(source->AsNotifier(), kNotifyAttributeRenamed);
}

// Rebuild calls this hook after the rows are in place and before it announces the change, so
// listeners find the case already revalidated.
void vl_CAttributeTableModel::ValidateInspectedCase()
{
    if (auto* shown = dynamic_cast<vl_CInspectedCase*>(GetInspectedCase()))
        shown->Revalidate();
}

void vl_CAttributeTableModel::ReceiveNotification(qel_CNotification& notification)
{
    // The base model listens for this code but has no branch for it, so the value column is
    // redrawn from here.
    if (notification.GetCode() == kNotifyCaseValuesChanged && GetCaseDataSource() != nullptr &&
        notification.GetSender() == GetCaseDataSource()->AsNotifier()) {
        RedrawColumns(1, 1);
        return;
    }
    vl_CDataSrcAttrTableModel::ReceiveNotification(notification);
}

bool vl_CAttributeTableModel::CanEditFormulas() const
{
    const vl_CThing* shown = GetInspectedCase();
    // Locks count only for a lock-sensitive model; otherwise having something to show is enough.
    return shown != nullptr && (!mLockSensitive || !shown->IsLocked(vl_CCollInspectTableLayout::kDataLockMask));
}

// Tries the narrowest scope first: a measures table uses the namespace of the inspected thing if
// it yields one. Otherwise it comes from the first root source, or from the source itself when
// there is no root. The result is null if that object is not a collection, so callers must allow
// for it.
std::unique_ptr<vl_CNamespace> vl_CAttributeTableModel::MakeNamespace(const vl_CAttributeReference&) const
{
    if (IsMeasuresTable())
        if (const auto* measures = dynamic_cast<const vl_CComplexThing*>(GetInspectedCase()))
            if (std::unique_ptr<vl_CNamespace> own = measures->MakeNamespace())
                return own;
    vl_CCaseDataSource* source = GetCaseDataSource();
    if (source == nullptr)
        return nullptr;
    vl_CCaseDataNode* root = source->NextRootSource(nullptr);
    auto* collection = dynamic_cast<vl_CCollection*>(root != nullptr ? root : source);
    return collection != nullptr ? collection->MakeNamespace() : nullptr;
}

std::unique_ptr<vl_CInspectorTableLayout> vl_CAttributeTableModel::MakeLayoutObject()
{
    return std::make_unique<vl_CAttributeTableLayout>(GetTable(), mKind, mLockSensitive);
}

std::unique_ptr<vl_CInspectorTableLayout> vl_CAttributeTableModel::MakeLayout()
{
    std::unique_ptr<vl_CInspectorTableLayout> layout = vl_CDataSrcAttrTableModel::MakeLayout();
    const qel_CColor colour = mKind == 1 || mKind == 4 ? vl_UStdColors::GetAttributeColor()
                              : mKind == 2            ? vl_UStdColors::GetThingAttributeColor()
                                                      : vl_UStdColors::GetTextBlackColor();
    // Replaces the name style that the base MakeLayout has just set. Kinds 1 and 4 keep the
    // attribute colour, kind 2 gets the thing attribute colour, and any other kind, such as 3, is
    // black.
    layout->SetNameStyle(colour, GetDefaultTextFont());
    return layout;
}

void vl_CAttributeTableModel::RemoveSelectedAttributes()
{
    vl_CThing* shown = GetInspectedCase();
    vl_CAbsAttributeTableLayout* layout = GetAttributeLayout();
    if (shown != nullptr && layout != nullptr) {
        // Collected first and removed afterwards, because a removal can notify this model and take
        // the row out during the loop. With rows 1 and 2 selected, removing 1 at once would move 2
        // into its place and the loop would step past it.
        std::vector<vl_CAttributeReference> doomed;
        for (int32_t row = 0; row < layout->GetAttributeCount(); ++row) {
            const vl_CAttributeReference ref = layout->GetAttributeAt(row);
            // Unbound rows have no attribute to remove, and attributes with flag 0x01 set are kept
            // even when selected.
            if (layout->IsRowSelected(row) && ref.IsBound() && (ref.GetAttribute()->GetFlags() & 0x01) == 0)
                doomed.push_back(ref);
        }
        for (const vl_CAttributeReference& ref : doomed)
            shown->RemoveAttribute(ref);
    }
    Rebuild(true);
}

// ---- vl_CDispAttrTableModel

vl_CDispAttrTableModel::vl_CDispAttrTableModel(const bdl_CComponentReference& component, vl_CCaseDataSource* source)
    : vl_CAttributeTableModel(4, component, source, vl_CInspectorColumnLayout::kAttributeTitle, false)
{
}

// Does not go through the base versions, so the layout starts with no thing and no data source
// from here; Rebuild supplies both.
std::unique_ptr<vl_CInspectorTableLayout> vl_CDispAttrTableModel::MakeLayout()
{
    auto layout = std::make_unique<vl_CDispAttrTableLayout>(GetTable());
    layout->SetNameStyle(vl_UStdColors::GetAttributeColor(), GetDefaultTextFont());
    return layout;
}

// Unlike the base version, it does not carry heights over by name or revalidate the case. Source
// and thing are set before the row count is read, because the layout finds its rows from them.
void vl_CDispAttrTableModel::Rebuild(bool)
{
    vl_CAbsAttributeTableLayout* layout = GetAttributeLayout();
    if (layout == nullptr) {
        Notify(kNotifyTableChanged);
        return;
    }
    // The display attributes belong to the collection's case store, which an import, its
    // undo or a replacement of the cases exchanges for another: the rows are found again
    // on every rebuild, so that none refers to an attribute of a store that has gone.
    layout->SetDataSource(GetCaseDataSource());
    layout->SetInspectedThing(GetInspectedCase());
    layout->SetCurrentCell(qel_STableCell());
    GetTable()->SetRowCount(layout->GetRowCount());
    FitFormulaRows();
    Notify(kNotifyTableChanged);
}
