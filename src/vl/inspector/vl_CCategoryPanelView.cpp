/*
 * Shows a category table as two table views, a fixed header and a scrolled body, both fed by the
 * same table model. CreateSubviews wires the views to the model's tables and layouts with
 * provisional frames, and LayoutSubviews then sets the real ones from the header's row height.
 * Notifications from the table model cause either a new layout or a plain redraw. Without a table
 * model no subviews are made, and the null tests throughout rely on that.
 */
#include "vl_CCategoryPanelView.h"

#include "qel_CScrollerView.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CViewContext.h"
#include "vl_CAttributeTableView.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCategoryPanelModel.h"
#include "vl_CCategoryTableModel.h"
#include "vl_CInspectorColumnLayout.h"
#include "vl_UStdColors.h"

#include <algorithm>

namespace {

constexpr uint16_t kFollowAllSides = 53;
// The band left under the table.
constexpr double kBottomBand = 12;

} // namespace

vl_CCategoryPanelView::vl_CCategoryPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                             vl_CCategoryPanelModel& model)
    : vl_CInspectTableView(superView, bounds, kViewID), mModel(model), mTableModel(model.GetTableModel())
{
    if (mTableModel != nullptr) {
        ListenTo(mTableModel, kNotifyCategoriesChanged);
        ListenTo(mTableModel, kNotifyCategoriesSwitched);
    }
}

vl_CCategoryPanelView::~vl_CCategoryPanelView()
{
    // The layout belongs to the table model, which outlives this view, so its pointer to the table
    // view is cleared before that view goes away.
    if (mTableModel != nullptr && mTableModel->GetLayout() != nullptr)
        mTableModel->GetLayout()->SetTableView(nullptr);
}

void vl_CCategoryPanelView::CreateSubviews()
{
    if (mTableModel == nullptr)
        return;
    const qel_CRect bounds = GetLocalBounds();
    // The height of 20 is provisional, as is the scroller's top below; LayoutSubviews replaces
    // both.
    mHeaderView = new vl_CInspectorColHeaderView(this, qel_CRect(0, 0, bounds.right, 20), qel_FourChar("colv"));
    mHeaderView->SetBinding(kFollowAllSides);
    mHeaderView->SetTable(mTableModel->GetHeaderTable());
    mHeaderView->SetLayout(mTableModel->GetHeaderLayout(), false);
    mScroller = new qel_CScrollerView(this, qel_CRect(0, 20, bounds.right, bounds.bottom - kBottomBand),
                                      qel_FourChar("ScVw"), nullptr,
                                      std::make_unique<qel_CTableScrollInfo>(kScrollVertical));
    mScroller->SetBinding(kFollowAllSides);
    mTableView = new vl_CCategoryTableView(mScroller, qel_CRect(0, 0, bounds.right, bounds.bottom - 20 - kBottomBand));
    mTableView->SetBinding(kFollowAllSides);
    mTableView->SetTable(mTableModel->GetTable());
    mTableView->SetLayout(mTableModel->GetLayout(), false);
    // The link runs both ways: the view knows its layout and the layout its view. The destructor
    // undoes this half.
    mTableModel->GetLayout()->SetTableView(mTableView);
    mScroller->SetScrolledView(mTableView);
    LayoutSubviews();
}

void vl_CCategoryPanelView::LayoutSubviews()
{
    if (mHeaderView == nullptr || mScroller == nullptr || mTableView == nullptr || mTableModel == nullptr)
        return;
    const double h = mTableModel->GetHeaderTable()->GetGeometry()->GetScaledDefaultRowHeight();
    const qel_CRect bounds = GetLocalBounds();
    mHeaderView->SetFrame(qel_CRect(bounds.left, bounds.top, bounds.right, bounds.top + h));
    // With a header height of 20 and bounds from 0 to 200, the scroller runs from 20 to 188. In a
    // panel only 25 high the bottom would be 13, above the top, so the maximum makes it 20 and the
    // scroller has no height.
    mScroller->SetFrame(
        qel_CRect(bounds.left, bounds.top + h, bounds.right, std::max(bounds.bottom - kBottomBand, bounds.top + h)));
    StretchLastColumn();
}

void vl_CCategoryPanelView::InstallHandlers()
{
    LayoutSubviews();
    if (mTableView != nullptr)
        mTableView->AdoptHandler(new vl_CAttributeListKeyHandler(mTableView));
    if (mScroller != nullptr && mScroller->GetScroller() != nullptr)
        mScroller->AdoptHandler(new qel_CScrollKeyHandler(*mScroller->GetScroller()));
    // The handler holds the command owner by reference, so it can be made only when there is one.
    // Without an owner the delete command is not offered here.
    if (mTableModel != nullptr && mTableModel->GetLayout()->GetCommandOwner() != nullptr)
        AdoptHandler(new vl_CInspectCategoriesHdlr(*mTableModel->GetLayout()->GetCommandOwner(), *mTableModel));
}

void vl_CCategoryPanelView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CColor& shade = vl_UStdColors::GetHeaderShadeColor(true, true, false);
    context.DrawRect(GetLocalBounds(), kDrawFill, qel_CPenColors{shade, shade});
}

bool vl_CCategoryPanelView::TakeTabFocus()
{
    if (mTableView == nullptr || mTableModel == nullptr)
        return false;
    const int32_t rows = mTableModel->GetLayout()->GetRowCount();
    // The last row is the one for a new set while the collection is unlocked: three sets give four
    // rows, and editing starts in row 3. In a locked collection the last row is an existing set,
    // for which CanEditCell answers no.
    if (rows > 0)
        mTableView->BeginEditing(qel_STableCell(0, rows - 1));
    return true;
}

void vl_CCategoryPanelView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyCategoriesChanged) {
        // A change of the sets can alter the number of rows, so the frames are worked out again.
        // The switch below leaves the count alone and needs only a redraw.
        LayoutSubviews();
        Invalidate();
    } else if (notification.GetCode() == kNotifyCategoriesSwitched) {
        Invalidate();
    }
}

qel_CTableView* vl_CCategoryPanelView::GetTableView() const
{
    return mTableView;
}

qel_CTableView* vl_CCategoryPanelView::GetHeaderView() const
{
    return mHeaderView;
}
