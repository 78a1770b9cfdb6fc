/*
 * Builds the Measures panel: the model makes an attribute table over the collection's own thing,
 * and the view shows that table in a list above a coloured band. The view borrows the model's
 * table and layout, so the model has to outlive it.
 */
#include "vl_CMeasuresPanelModel.h"

#include "bdl_CComponent.h"
#include "qel_CViewContext.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CCaseDataSource.h"
#include "vl_CComplexThing.h"
#include "vl_CInspectAttributesView.h"
#include "vl_CInspectorColumnLayout.h"
#include "vl_CInspectorState.h"
#include "vl_UCasePanelBar.h"
#include "vl_UResourceIDs.h"
#include "vl_UStdColors.h"

namespace {

constexpr int16_t kTitles = vl_UResourceIDs::kInspectorTitlesList;
constexpr int32_t kMeasuresTitle = 3;
constexpr int32_t kMeasureHeader = 8;
constexpr int32_t kMeasuresTable = 2;

} // namespace

vl_CMeasuresPanelModel::vl_CMeasuresPanelModel(vl_CInspectorState& state) : vl_CInspectorPanelModel(state)
{
    // May be null; the table is then still built, with no inspected case.
    vl_CCaseDataSource* source = vl_UCasePanelBar::SourceOf(state);
    mTable = std::make_unique<vl_CAttributeTableModel>(kMeasuresTable, state.GetComponentReference(), source,
                                                       kMeasureHeader, false);
    // Comes before the next line, which uses GetLayout() unchecked and so needs a layout to exist.
    mTable->ResetLayout();
    mTable->GetLayout()->SetCommandOwner(state.GetComponentReference().Resolve());
    mTable->SetInspectedCase(source != nullptr ? source->GetThing() : nullptr, false);
}

// Defined here, where vl_CAttributeTableModel is complete, as the unique_ptr needs to delete it.
vl_CMeasuresPanelModel::~vl_CMeasuresPanelModel() = default;

void vl_CMeasuresPanelModel::GetTitle(qel_CString& title) const
{
    title = qel_CStringListItem(kTitles, kMeasuresTitle).GetString();
}

qel_MStreamable* vl_CMeasuresPanelModel::GetStreamedModel() const
{
    // Lent to the caller; mTable keeps ownership.
    return mTable.get();
}

// ---- vl_CMeasuresPanelView

vl_CMeasuresPanelView::vl_CMeasuresPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                             vl_CMeasuresPanelModel& model)
    : qel_CSuperView(superView, bounds, kViewID), mModel(model)
{
}

qel_CRect vl_CMeasuresPanelView::ListFrame() const
{
    qel_CRect frame = GetLocalBounds();
    // A 100-unit-high view gives the list 80. One only 15 high gives it 0, since the clamp keeps
    // bottom from rising above top.
    frame.bottom = std::max(frame.top, frame.bottom - kBandHeight);
    return frame;
}

void vl_CMeasuresPanelView::CreateSubviews()
{
    vl_CAttributeTableModel& table = mModel.GetTableModel();
    // This view is passed as the superview; mList is a plain pointer that is not deleted here.
    mList = new vl_CAttributeListView(this, ListFrame(), &table, table.GetAttributeLayout(), table.GetTable(),
                                      kMeasuresTable, vl_UCasePanelBar::kListID);
}

void vl_CMeasuresPanelView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    // A resize may come before CreateSubviews has made the list.
    if (mList != nullptr)
        mList->SetFrame(ListFrame());
}

void vl_CMeasuresPanelView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CColor& shade = vl_UStdColors::GetHeaderShadeColor(true, false, false);
    // Fills the whole view, though the list covers all but the band at the bottom. Pen and
    // background share one colour, so the fill is even.
    context.DrawRect(GetLocalBounds(), kDrawFill, qel_CPenColors{shade, shade});
}

bool vl_CMeasuresPanelView::TakeTabFocus()
{
    return mList != nullptr && mList->TakeTabFocus();
}
