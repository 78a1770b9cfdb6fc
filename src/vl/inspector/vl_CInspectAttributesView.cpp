/*
 * Builds and lays out an inspector page: a column header above a scroller that holds the attribute
 * table. CreateSubviews makes the views with provisional frames, InstallHandlers lays them out and
 * adds the keyboard handlers, and SizeChanged lays them out again after a resize. A completed
 * layout ends by stretching the last column of the table and of the header to fill the page. The
 * list view also listens to the table model, to redraw when the table changes.
 */
#include "vl_CInspectAttributesView.h"

#include "qel_CScrollerView.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CAttributeTableView.h"
#include "vl_CInspectorColumnLayout.h"

#include <cmath>

namespace {

constexpr uint16_t kFollowAllSides = 53;

} // namespace

// ---- vl_CInspectTableView

vl_CInspectTableView::vl_CInspectTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
    : qel_CSuperView(superView, frame, viewId)
{
}

void vl_CInspectTableView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    // LayoutSubviews does nothing in this class; a derived page places its views there, after the
    // base class has handled the new size.
    LayoutSubviews();
}

// Gives the last column the page width less the other columns. On a page 300 wide with columns of
// 100, 80 and 60, the others take 180, so the last one becomes 120.
void vl_CInspectTableView::StretchLastColumn()
{
    qel_CTableView* tableView = GetTableView();
    qel_CTableView* headerView = GetHeaderView();
    qel_CTable* table = tableView != nullptr ? tableView->GetTable() : nullptr;
    if (table == nullptr || table->GetGeometry() == nullptr || table->GetColumnCount() == 0)
        return;
    qel_CTableGeometry& geometry = *table->GetGeometry();
    const int32_t last = table->GetColumnCount() - 1;
    const double others = geometry.GetTotalWidth() - geometry.GetColumnWidth(last);
    const double width = GetLocalBounds().GetWidth() - others;
    // A width of zero or less is refused outright, one below the scaled default width only while
    // KeepsMinimumWidth holds. The column then keeps the width it has.
    if (width <= 0 || (KeepsMinimumWidth() && width < geometry.GetScaledDefaultColumnWidth()))
        return;
    geometry.SetColumnWidth(last, width);
    qel_CTable* header = headerView != nullptr ? headerView->GetTable() : nullptr;
    // The header is a separate table with its own geometry, so it is given the same width to stay
    // in line with the column below. It is left alone when it has no column of that index.
    if (header != nullptr && header->IsValidColumn(last) && header->GetGeometry() != nullptr)
        header->GetGeometry()->SetColumnWidth(last, width);
}

// ---- vl_CInspectAttributesView

vl_CInspectAttributesView::vl_CInspectAttributesView(qel_CSuperView* superView, const qel_CRect& frame,
                                                     vl_CAbsAttributeTableModel* model,
                                                     vl_CInspectorTableLayout* layout, qel_CTable* table,
                                                     int32_t pageKind, qel_FourCC viewId)
    : vl_CInspectTableView(superView, frame, viewId), mModel(model), mTable(table), mLayout(layout),
      mPageKind(pageKind)
{
}

void vl_CInspectAttributesView::CreateSubviews()
{
    const qel_CRect bounds = GetLocalBounds();
    // The height of 20 is provisional; LayoutSubviews replaces it with the table's scaled default
    // row height.
    mHeaderView = new vl_CInspectorColHeaderView(this, qel_CRect(0, 0, bounds.right, 20), qel_FourChar("colv"));
    mHeaderView->SetBinding(kFollowAllSides);
    mHeaderView->SetTable(mModel->GetHeaderTable());
    mHeaderView->SetLayout(mModel->GetHeaderLayout(), false);
    mScroller = new qel_CScrollerView(this, qel_CRect(0, 20, bounds.right, bounds.bottom), qel_FourChar("ScVw"),
                                      nullptr, std::make_unique<qel_CTableScrollInfo>(kScrollVertical));
    mScroller->SetBinding(kFollowAllSides);
    auto* tableView = new vl_CAttributeTableView(mScroller, qel_CRect(0, 0, bounds.right, bounds.bottom - 20),
                                                 qel_FourChar("tabl"), mModel->GetComponentReference());
    tableView->SetBinding(kFollowAllSides);
    tableView->SetTable(mTable);
    tableView->SetLayout(mLayout, false);
    mTableView = tableView;
    // The page accepts a null layout here, but LayoutSubviews then leaves the provisional frames
    // as they are.
    if (mLayout != nullptr)
        mLayout->SetTableView(mTableView);
    mScroller->SetScrolledView(mTableView);
}

void vl_CInspectAttributesView::LayoutSubviews()
{
    // The views are null until CreateSubviews has run, so a resize before that changes nothing.
    if (mTableView == nullptr || mHeaderView == nullptr || mLayout == nullptr || mScroller == nullptr ||
        mTable == nullptr || mTable->GetGeometry() == nullptr)
        return;
    const double h = mTable->GetGeometry()->GetScaledDefaultRowHeight();
    const qel_CRect bounds = GetLocalBounds();
    mHeaderView->SetFrame(qel_CRect(bounds.left, bounds.top, bounds.right, bounds.top + h));
    // The bottom is kept from rising above the top: with h at 18, no bottom band and a page only
    // 10 high, the scroller runs from 18 to 18 and not back up to 10.
    mScroller->SetFrame(
        qel_CRect(bounds.left, bounds.top + h, bounds.right, std::max(bounds.bottom - GetBottomBand(), bounds.top + h)));
    StretchLastColumn();
}

void vl_CInspectAttributesView::InstallHandlers()
{
    // CreateSubviews does no layout itself, so this call replaces its provisional frames.
    LayoutSubviews();
    if (mTableView != nullptr)
        mTableView->AdoptHandler(new vl_CAttributeListKeyHandler(mTableView));
    if (mScroller != nullptr && mScroller->GetScroller() != nullptr)
        mScroller->AdoptHandler(new qel_CScrollKeyHandler(*mScroller->GetScroller()));
}

qel_CTableView* vl_CInspectAttributesView::GetTableView() const
{
    return mTableView;
}

qel_CTableView* vl_CInspectAttributesView::GetHeaderView() const
{
    return mHeaderView;
}

// False means that there is no table view or that it did not become the target.
bool vl_CInspectAttributesView::TakeTabFocus()
{
    return mTableView != nullptr && mTableView->BecomeTarget(true);
}

void vl_CInspectAttributesView::EndCellEdit()
{
    if (mTableView != nullptr)
        mTableView->FinishEditing(0);
}

// ---- vl_CAttributeListView

vl_CAttributeListView::vl_CAttributeListView(qel_CSuperView* superView, const qel_CRect& frame,
                                             vl_CAbsAttributeTableModel* model, vl_CInspectorTableLayout* layout,
                                             qel_CTable* table, int32_t pageKind, qel_FourCC viewId)
    : vl_CInspectAttributesView(superView, frame, model, layout, table, pageKind, viewId)
{
    if (model != nullptr)
        ListenTo(model, vl_CAbsAttributeTableModel::kNotifyTableChanged);
}

void vl_CAttributeListView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != vl_CAbsAttributeTableModel::kNotifyTableChanged)
        return;
    // The redraw below follows whether or not the page can take the keyboard.
    if (CanBeTarget())
        BecomeTarget(false);
    Invalidate();
}

void vl_CAttributeListView::StartNewAttribute()
{
    qel_CTableView* view = GetTableView();
    // The row for a new attribute is the last one: with 4 rows, editing starts in column 0 of row
    // 3. An empty table has no cell to edit.
    if (view != nullptr && view->GetTable() != nullptr && view->GetTable()->GetRowCount() > 0)
        view->BeginEditing(qel_STableCell(0, view->GetTable()->GetRowCount() - 1));
}
