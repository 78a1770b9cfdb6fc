/*
 * Shows the inspector model's panels as tabs, with tab i standing for panel i. CreateTabControl
 * and CreatePanelView build the two halves from the model, and InstallHandlers adds the attribute
 * and caption commands and then selects the model's current panel. After that the notifications
 * keep both sides together: a tab change is passed to the model, and a model change rebuilds the
 * tabs. The model is not owned, and the pointer is cleared when the model announces its end.
 */
#include "vl_CInspectorTabView.h"

#include "vl_CInspectAttrHandler.h"

#include "qel_CString.h"
#include "qel_CTabView.h"
#include "qel_MTabKeyHandler.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCasesPanelModel.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CInspectorModel.h"
#include "vl_CInspectorPanelModel.h"
#include "vl_CUseAsCaptionHandler.h"

namespace {

// Compared with incoming notification codes in ReceiveNotification, where it reports a change of
// the tab control.
constexpr uint32_t kViewChanged = qel_FourChar("VwCh");
constexpr uint16_t kFollowAllEdges = kBindLeft | kBindRight | kBindTop | kBindBottom;
constexpr uint16_t kFollowSidesKeepHeight = kBindLeft | kBindRight | kBindFixedHeight;

// Attributes whose values the program computes make no captions.
constexpr uint32_t kNotCaptionFlag = 0x10;

// Use As Caption of the cases panel: the selected rows' attributes, in row order, of the
// collection the panel shows; nothing while another panel is current.
class CCasesPanelUseAsCaptionHandler : public vl_CUseAsCaptionHandler {
public:
    CCasesPanelUseAsCaptionHandler(qel_MCommandOwner* target, const vl_CInspectorTabView& tabView)
        : vl_CUseAsCaptionHandler(target, kCommand), mTabView(tabView)
    {
    }

    // Counts the selected rows without looking at their attributes, so it can exceed the number
    // that GetSelectedAttributes adds.
    int32_t GetSelectedAttributeCount() const override
    {
        const vl_CAttributeTableModel* table = CasesTable();
        return table != nullptr ? table->CountSelectedRows() : 0;
    }
    int32_t GetSelectedAttributes(std::vector<vl_CAttributeReference>& list) const override
    {
        if (const vl_CAttributeTableModel* table = CasesTable()) {
            for (int32_t row = 0; row < table->GetRowCount(); ++row) {
                if (!table->IsRowSelected(row))
                    continue;
                vl_CAttributeReference ref;
                table->GetAttributeAt(row, ref);
                // Rows without a bound attribute are passed over; the bound test must come first,
                // as the flags are read through the attribute.
                if (ref.IsBound() && (ref.GetAttribute()->GetFlags() & kNotCaptionFlag) == 0)
                    list.push_back(ref);
            }
        }
        // New entries are appended, so the result also counts what the caller's list already held.
        return static_cast<int32_t>(list.size());
    }
    vl_CCaseDataNode* GetCaseDataNode() const override
    {
        const vl_CAttributeTableModel* table = CasesTable();
        return table != nullptr ? table->GetCaseDataSource() : nullptr;
    }
    vl_CCollectionAppearances* GetAppearances() const override
    {
        vl_CCaseDataNode* node = GetCaseDataNode();
        if (node == nullptr)
            return nullptr;
        // The appearances are taken from the first root source if there is one, otherwise from the
        // node itself. If that object is not a vl_CCollection, the result is null.
        vl_CCaseDataNode* root = node->NextRootSource(nullptr);
        const auto* collection = dynamic_cast<const vl_CCollection*>(root != nullptr ? root : node);
        return collection != nullptr ? vl_CCollectionAppearances::Of(*collection) : nullptr;
    }

private:
    const vl_CAttributeTableModel* CasesTable() const
    {
        // The cast gives null both for another kind of panel and for no panel at all, which is how
        // the methods above come to report nothing. It is looked up anew on each call, so the
        // handler follows tab changes.
        const auto* panel = dynamic_cast<const vl_CCasesPanelModel*>(mTabView.GetCurrentPanelModel());
        return panel != nullptr ? &panel->GetTableModel() : nullptr;
    }

    const vl_CInspectorTabView& mTabView;
};

} // namespace

vl_CInspectorTabView::vl_CInspectorTabView(qel_CSuperView* superView, const qel_CRect& bounds, void* owner,
                                           vl_CInspectorModel* model, qel_FourCC viewId)
    : qel_CTabbedSuperView(superView, bounds, viewId), mOwner(owner), mModel(model)
{
    if (mModel != nullptr) {
        ListenTo(mModel, vl_CInspectorModel::kModelChanged);
        // Without this message mModel would dangle if the model died before the view; the methods
        // here test it for null instead.
        ListenTo(mModel, kNotifyNotifierDying);
    }
}

vl_CInspectorTabView::~vl_CInspectorTabView() = default;

vl_CInspectorPanelModel* vl_CInspectorTabView::GetCurrentPanelModel() const
{
    // This relies on the tabs having been added in panel order, without gaps.
    return mModel == nullptr ? nullptr : mModel->GetPanel(GetCurrentTab());
}

qel_MStreamable* vl_CInspectorTabView::GetCurrentTableModel() const
{
    const vl_CInspectorPanelModel* panel = GetCurrentPanelModel();
    return panel == nullptr ? nullptr : panel->GetStreamedModel();
}

bool vl_CInspectorTabView::HandleTabKey() { return qel_MTabKeyHandler::PassTabToPage(GetCurrentPanelView()); }

qel_CTabView* vl_CInspectorTabView::CreateTabControl(const qel_CRect& rect)
{
    auto* tabs = new qel_CTabView(this, rect, kTabControlID, 0, 0, 0);
    if (mModel != nullptr) {
        for (int32_t i = 0; i < mModel->GetPanelCount(); ++i) {
            qel_CString title;
            mModel->GetPanel(i)->GetTitle(title);
            tabs->AddTab(title);
        }
    }
    // A rebuilt control thus starts on the first tab, and callers that want another one select it
    // afterwards.
    if (tabs->CountTabs() > 0)
        tabs->SelectTab(0);
    tabs->SetBinding(kFollowSidesKeepHeight);
    return tabs;
}

qel_CView* vl_CInspectorTabView::CreatePanelView(int32_t index, const qel_CRect& rect)
{
    vl_CInspectorPanelModel* panel = mModel == nullptr ? nullptr : mModel->GetPanel(index);
    if (panel == nullptr)
        return nullptr;
    // The view is made from the panel's id and is given the panel model by reference, so it must
    // not outlive that model.
    std::unique_ptr<qel_CView> view =
        vl_UInspectorPanels::MakeInspectorPanelView(panel->GetPanelID(), this, rect, *panel, mOwner);
    if (!view)
        return nullptr;
    // A creator makes its view in this super view, which owns it from then on.
    qel_CView* made = view.release();
    // A view that was already created inside this super view must not be added a second time.
    if (made->GetSuperView() != this)
        AddSubview(made);
    made->SetBinding(kFollowAllEdges);
    return made;
}

void vl_CInspectorTabView::InstallHandlers()
{
    qel_CTabbedSuperView::InstallHandlers();
    // Cut, Copy and Delete of the current panel's attributes and measures.
    AdoptHandler(new vl_CInspectAttrHandler(GetCommandOwner(), this));
    // Use As Caption of the cases panel's selected attributes.
    AdoptHandler(new CCasesPanelUseAsCaptionHandler(GetCommandOwner(), *this));
    // CreateTabControl chose tab 0; this brings up the panel that the model has as current.
    if (mModel != nullptr)
        SelectTab(mModel->GetCurrentPanelIndex());
}

void vl_CInspectorTabView::ReceiveNotification(qel_CNotification& notification)
{
    qel_CTabbedSuperView::ReceiveNotification(notification);
    switch (notification.GetCode()) {
    case vl_CInspectorModel::kModelChanged:
        Rebuild();
        break;
    case kViewChanged:
        // The same code from another sender is ignored, since it says nothing about which tab is
        // chosen.
        if (mModel != nullptr && GetTabControl() != nullptr && notification.GetSender() == GetTabControl())
            mModel->SelectPanel(GetCurrentTab());
        break;
    case kNotifyNotifierDying:
        if (notification.GetSender() == mModel)
            mModel = nullptr;
        break;
    default:
        break;
    }
}

void vl_CInspectorTabView::Rebuild()
{
    // The index is read before the rebuild, because CreateTabControl selects tab 0 and the model
    // follows tab changes.
    int32_t shown = mModel == nullptr ? 0 : mModel->GetCurrentPanelIndex();
    RemovePanels();
    BuildContents();
    // If panel 3 was shown and two tabs remain, tab 1 is selected. With no tabs the value becomes
    // -1, and for 0 the first tab is already selected, so neither needs the call below.
    if (shown >= GetTabCount())
        shown = GetTabCount() - 1;
    if (shown > 0)
        SelectTab(shown);
}
