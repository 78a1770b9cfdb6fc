/*
 * Shows one case's display attributes in a table above a bar with two step buttons and a counter.
 * The model builds the table over the case data source and points it at the first case; the view
 * borrows that table and listens to it. A button click steps the table model, and both the click
 * and a table-changed notification bring the buttons and counter up to date. The shown case is
 * held by the table model, so the view keeps no index of its own.
 */
#include "vl_CDisplayPanelModel.h"

#include "bdl_CComponent.h"
#include "qel_CButtonView.h"
#include "qel_CIcon.h"
#include "qel_CIconButtonView.h"
#include "qel_CStdFonts.h"
#include "qel_CViewContext.h"
#include "qel_UEventServices.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CCaseDataSource.h"
#include "vl_CInspectAttributesView.h"
#include "vl_CInspectedCase.h"
#include "vl_CInspectorState.h"
#include "vl_UCasePanelBar.h"
#include "vl_UResourceIDs.h"
#include "vl_UStdColors.h"

#include <string>

namespace {

constexpr int16_t kTitles = vl_UResourceIDs::kInspectorTitlesList;
constexpr int32_t kDisplayTitle = 5;
constexpr int32_t kDisplayTable = 4;
// The bar under the table.
constexpr double kBarHeight = 20;

} // namespace

vl_CDisplayPanelModel::vl_CDisplayPanelModel(vl_CInspectorState& state) : vl_CInspectorPanelModel(state)
{
    vl_CCaseDataSource* source = vl_UCasePanelBar::SourceOf(state);
    mTable = std::make_unique<vl_CDispAttrTableModel>(state.GetComponentReference(), source);
    mTable->ResetLayout();
    // The owner is set on the layout that is in place after ResetLayout, so the reset has to come
    // first.
    mTable->GetLayout()->SetCommandOwner(state.GetComponentReference().Resolve());
    // The first case; none while there are no cases, so that the counter never names a case
    // that does not exist.
    const int32_t first = source != nullptr && source->GetCaseCount() > 0 ? 0 : -1;
    // An inspected case object is made even when there are no cases; it then carries index -1 in
    // place of a null pointer.
    mTable->SetInspectedCase(new vl_CInspectedCase(source, first), true);
}

// Defaulted here because the header only forward-declares the table model, and unique_ptr needs
// the complete type to delete it.
vl_CDisplayPanelModel::~vl_CDisplayPanelModel() = default;

void vl_CDisplayPanelModel::GetTitle(qel_CString& title) const
{
    title = qel_CStringListItem(kTitles, kDisplayTitle).GetString();
}

qel_MStreamable* vl_CDisplayPanelModel::GetStreamedModel() const
{
    return mTable.get();
}

// --- vl_CDisplayPanelView

vl_CDisplayPanelView::vl_CDisplayPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                           vl_CDisplayPanelModel& model)
    : qel_CSuperView(superView, bounds, kViewID), mModel(model), mTableModel(model.GetTableModel())
{
    ListenTo(&mTableModel, vl_CAbsAttributeTableModel::kNotifyTableChanged);
}

void vl_CDisplayPanelView::CreateSubviews()
{
    mList = new vl_CAttributeListView(this, qel_CRect(), &mTableModel, mTableModel.GetAttributeLayout(),
                                      mTableModel.GetTable(), kDisplayTable, vl_UCasePanelBar::kListID);
    mPrevious = vl_UCasePanelBar::MakePreviousButton(*this);
    mNext = vl_UCasePanelBar::MakeNextButton(*this);
    // Both buttons report to the same receiver as the table model; ReceiveNotification tells the
    // senders apart.
    ListenTo(mPrevious, kNotifyViewChanged);
    ListenTo(mNext, kNotifyViewChanged);
    Layout();
    UpdateControls();
}

void vl_CDisplayPanelView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    Layout();
}

void vl_CDisplayPanelView::Layout()
{
    // The list, and the buttons dereferenced below, are null until CreateSubviews has run, so an
    // earlier size change does nothing here.
    if (mList == nullptr)
        return;
    const qel_CRect bounds = GetLocalBounds();
    const qel_CRect bar(bounds.left, bounds.bottom - kBarHeight, bounds.right, bounds.bottom);
    vl_UCasePanelBar::PlaceButtons(bar, *mPrevious, *mNext);
    mList->SetFrame(qel_CRect(bounds.left, bounds.top, bounds.right, bounds.bottom - 18));
}

qel_CString vl_CDisplayPanelView::GetCounterText() const
{
    return vl_UCasePanelBar::CounterText(mTableModel);
}

void vl_CDisplayPanelView::Draw(qel_CCanvas& canvas)
{
    const qel_CRect bounds = GetLocalBounds();
    vl_UCasePanelBar::DrawBar(canvas, *this, qel_CRect(bounds.left, bounds.bottom - kBarHeight, bounds.right, bounds.bottom),
                              mNext, GetCounterText());
}

void vl_CDisplayPanelView::UpdateControls()
{
    if (mPrevious == nullptr)
        return;
    mPrevious->SetEnabled(mTableModel.HasPreviousCase());
    mNext->SetEnabled(mTableModel.HasNextCase());
    const qel_CRect bounds = GetLocalBounds();
    // Only the bar is redrawn, since the counter is drawn there: in a view from 0 to 300 that is
    // the strip from 280 to 300.
    InvalidateRect(qel_CRect(bounds.left, bounds.bottom - kBarHeight, bounds.right, bounds.bottom));
}

void vl_CDisplayPanelView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == vl_CAbsAttributeTableModel::kNotifyTableChanged) {
        UpdateControls();
        return;
    }
    const auto* click = dynamic_cast<const qel_CButtonNotification*>(&notification);
    if (click == nullptr)
        return;
    // The edit ends before the step, while the table still shows the case the typed value belongs
    // to.
    if (mList != nullptr)
        mList->EndCellEdit();
    // The view ID tells Step which of the two buttons was clicked.
    vl_UCasePanelBar::Step(mTableModel, click->GetViewID(), (click->GetModifiers() & kOptionKey) != 0);
    UpdateControls();
}
