/*
 * Sets up the table of an inspected object's properties and redraws its view when the table model
 * reports a change. The panel model owns the table model and binds it once, at construction; the
 * view borrows the table, the layout and the model from it.
 */
#include "vl_CObjectPanelModel.h"

#include "bdl_CComponent.h"
#include "qel_CTableView.h"
#include "qel_UStringLists.h"
#include "vl_CInspectorState.h"
#include "vl_CObjAttributeTableModel.h"
#include "vl_CObjInspectTableLayout.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kTitles = vl_UResourceIDs::kInspectorTitlesList;
constexpr int32_t kPropertiesTitle = 17;
constexpr int32_t kPropertyHeader = 18;
constexpr int32_t kObjectPage = 1;

} // namespace

vl_CObjectPanelModel::vl_CObjectPanelModel(vl_CInspectorState& state) : vl_CInspectorPanelModel(state)
{
    const bdl_CComponentReference& component = state.GetComponentReference();
    mTable = std::make_unique<vl_CObjAttributeTableModel>(component, kPropertyHeader);
    mTable->ResetLayout();
    // The owner is set on the layout obtained after the reset, before the thing is bound. If it is
    // null, vl_CObjInspectTableLayout::SetCellText stores nothing.
    mTable->GetLayout()->SetCommandOwner(component.Resolve());
    mTable->SetInspectedCase(vl_CObjAttributeTableModel::FindObjectThing(component), false);
}

vl_CObjectPanelModel::~vl_CObjectPanelModel() = default;

void vl_CObjectPanelModel::GetTitle(qel_CString& title) const
{
    title = qel_CStringListItem(kTitles, kPropertiesTitle).GetString();
}

qel_MStreamable* vl_CObjectPanelModel::GetStreamedModel() const
{
    // The panel model keeps ownership; the caller only borrows the pointer.
    return mTable.get();
}

const bdl_CComponentReference& vl_CObjectPanelModel::GetComponentReference() const
{
    return GetState().GetComponentReference();
}

// ---- vl_CObjectPanelView

vl_CObjectPanelView::vl_CObjectPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                         vl_CObjectPanelModel& model)
    : vl_CInspectAttributesView(superView, bounds, &model.GetTableModel(), model.GetTableModel().GetLayout(),
                                model.GetTableModel().GetTable(), kObjectPage, kViewID),
      mModel(model)
{
    // The view listens to the table model, not to the thing. A code added here must also be added
    // to ReceiveNotification, or it redraws nothing.
    for (const qel_FourCC code : {qel_FourChar("NVvc"), qel_FourChar("NVnc"), qel_FourChar("OpFC")})
        ListenTo(&mModel.GetTableModel(), code);
}

vl_CObjectPanelView::~vl_CObjectPanelView() = default;

void vl_CObjectPanelView::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    if (code == qel_FourChar("NVvc") || code == qel_FourChar("NVnc") || code == qel_FourChar("OpFC"))
        Invalidate();
}
