/*
 * Shows a panel supplied by the origin of the inspected collection. The model looks the origin up
 * once, at construction, and forgets it when it dies, so its methods have an answer for a null
 * origin. The wrapper asks the origin for the real panel view when its subviews are created, and
 * the registration ties model and wrapper to one panel id.
 */
#include "vl_COriginPanelModel.h"

#include "qel_CString.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CInspectorState.h"
#include "vl_COriginPanelView.h"
#include "vl_COriginViewCreator.h"
#include "vl_LStdInspectorPanelCreator.h"

namespace {

// The inner panel stretches with the wrapper.
constexpr uint16_t kFollowAllEdges = kBindLeft | kBindRight | kBindTop | kBindBottom;

vl_CCollectionOrigin* FindOrigin(const vl_CInspectorState& state)
{
    // The cast gives null both for a reference that resolves to nothing and for a component of
    // another kind, so one test covers both.
    auto* component = dynamic_cast<vl_CCollectionComponent*>(state.GetComponentReference().Resolve());
    if (component == nullptr || component->GetCollectionContent() == nullptr)
        return nullptr;
    return &component->GetCollectionContent()->GetOrigin();
}

} // namespace

// ---- vl_COriginPanelModel

vl_COriginPanelModel::vl_COriginPanelModel(vl_CInspectorState& state, qel_FourCC panelID)
    : vl_CInspectorPanelModel(state), mOrigin(FindOrigin(state)), mPanelID(panelID)
{
    // The origin is not owned, so its death must be heard or mOrigin would dangle.
    if (mOrigin != nullptr)
        ListenTo(mOrigin, kNotifyNotifierDying);
}

vl_COriginPanelModel::~vl_COriginPanelModel() = default;

void vl_COriginPanelModel::GetTitle(qel_CString& title) const
{
    if (mOrigin == nullptr) {
        // Clears the caller's string so that no earlier title stays in it.
        title.clear();
        return;
    }
    mOrigin->GetPanelTitle(0, title);
}

qel_CPoint vl_COriginPanelModel::GetPreferredSize() const
{
    if (mOrigin == nullptr)
        return vl_CInspectorPanelModel::GetPreferredSize();
    double width = 0;
    double height = 0;
    mOrigin->GetPanelSize(width, height);
    return qel_CPoint(width, height);
}

void vl_COriginPanelModel::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == mOrigin)
        mOrigin = nullptr;
}

// ---- vl_COriginPanelWrapper

vl_COriginPanelWrapper::vl_COriginPanelWrapper(qel_CSuperView* superView, const qel_CRect& bounds,
                                               vl_COriginPanelModel& model, qel_CFrameView* owner)
    : qel_CSuperView(superView, bounds, 0), mModel(model), mOwner(owner)
{
}

void vl_COriginPanelWrapper::CreateSubviews()
{
    qel_CSuperView::CreateSubviews();
    vl_CCollectionOrigin* origin = mModel.GetOrigin();
    // The mPanel test keeps a repeated call from adding a second panel. Without an origin the
    // wrapper stays empty.
    if (mPanel != nullptr || origin == nullptr)
        return;
    vl_COriginPanelView* panel = vl_UOriginPanels::MakePanelView(*origin, this, GetLocalBounds());
    if (panel == nullptr)
        return;
    // The panel starts with the wrapper's full bounds, and binding all four edges keeps it filling
    // them.
    panel->SetBinding(kFollowAllEdges);
    panel->SetOwner(mOwner);
    mPanel = panel;
}

// ---- Registration

void vl_RegisterOriginPanels()
{
    vl_UInspectorPanels::RegisterInspectorPanelCreator(
        vl_COriginPanelModel::kPanelID,
        std::make_unique<vl_LStdInspectorPanelCreator<vl_COriginPanelModel, vl_COriginPanelWrapper>>());
}
