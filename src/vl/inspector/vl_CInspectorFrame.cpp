/*
 * Ties an inspector window's views to the inspector model, the inspected component and the
 * document window. The constructor takes the model and sets up the handler chain and
 * notifications; CreateSubviews then builds the tab view on that model and adds the formula
 * handler, which needs the tab view. Activation and deactivation manage the keyboard targets of
 * the document page and the inspector. On destruction the views go before the model they show.
 */
#include "vl_CInspectorFrame.h"

#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainer.h"
#include "qel_CEventDispatcher.h"
#include "qel_CHostWindow.h"
#include "qel_CString.h"
#include "qel_CSystemEvent.h"
#include "vl_CAppPreferences.h"
#include "vl_CInspectorModel.h"
#include "vl_CInspectEditFormulaHdlr.h"
#include "vl_CInspectorTabView.h"
#include "vl_CInspectorWindow.h"

// The model and the dispatcher are owned here. The other pointers are plain references; the tab
// view belongs to the frame's view tree and stays null until CreateSubviews.
struct vl_CInspectorFrame::SImpl {
    qel_CHostWindow* documentWindow = nullptr;
    bdl_CComponent* component = nullptr;
    std::unique_ptr<vl_CInspectorModel> model;
    vl_CInspectorTabView* tabView = nullptr;
    vl_CInspectorWindow* window = nullptr;
    // Routes the context menus' item updates to the inspector's keyboard target.
    std::unique_ptr<qel_CEventDispatcher> dispatcher = std::make_unique<qel_CEventDispatcher>();
};

vl_CInspectorFrame::vl_CInspectorFrame(qel_CHostWindow* window, qel_CHostWindow* documentWindow,
                                       bdl_CComponent* component, std::unique_ptr<vl_CInspectorModel>& model,
                                       const qel_CRect& bounds)
    : qel_CFrameView(window, bounds), mImpl(std::make_unique<SImpl>())
{
    mImpl->documentWindow = documentWindow;
    mImpl->component = component;
    mImpl->model = std::move(model);
    // What the inspector's views leave goes on to the document's window (its Undo, Save
    // and the like), as the inspector stands in front of that window.
    if (documentWindow != nullptr && documentWindow->GetFrameView() != nullptr)
        SetNextHandler(documentWindow->GetFrameView());
    // The preferences are listened to even without a model; the rename message needs one.
    ListenTo(&GetAppPreferences(), vl_CAppPreferences::kChangedFinalMessage);
    if (mImpl->model)
        ListenTo(mImpl->model.get(), vl_CInspectorModel::kNameChanged);
}

// The order matters: members are destroyed before the base classes, so leaving the subviews to the
// base class would let them outlive the model held in mImpl.
vl_CInspectorFrame::~vl_CInspectorFrame()
{
    // A target inside the inspector gives up the keyboard while its view still exists. The frame
    // itself is skipped.
    if (qel_MTargetableHandler* target = GetTarget(); target != nullptr && target != this)
        target->ResignTarget();
    // The panel views refer to the panel models: they go before the model does.
    DeleteAllSubviews();
    mImpl->tabView = nullptr;
    mImpl->model.reset();
}

bdl_CComponent* vl_CInspectorFrame::GetInspectedComponent() const { return mImpl->component; }
qel_CEventDispatcher* vl_CInspectorFrame::GetEventDispatcher() const { return mImpl->dispatcher.get(); }
vl_CInspectorModel* vl_CInspectorFrame::GetInspectorModel() const { return mImpl->model.get(); }
qel_CHostWindow* vl_CInspectorFrame::GetDocumentWindow() const { return mImpl->documentWindow; }
vl_CInspectorTabView* vl_CInspectorFrame::GetTabView() const { return mImpl->tabView; }
void vl_CInspectorFrame::SetInspectorWindow(vl_CInspectorWindow* window) { mImpl->window = window; }

void vl_CInspectorFrame::CreateSubviews()
{
    void* owner = nullptr;
    // The owner stays null if the container interface, the document window or the component is
    // missing. The cast to qel_CFrameView* fixes the pointer type before it becomes void*, so code
    // that casts it back must use that same type.
    if (bdl_CContainerInterface* containers = bdl_CContainerInterface::Get();
        containers != nullptr && mImpl->documentWindow != nullptr && mImpl->component != nullptr)
        owner = static_cast<qel_CFrameView*>(containers->FindFrameOfComponent(mImpl->documentWindow, mImpl->component));
    mImpl->tabView = new vl_CInspectorTabView(this, GetLocalBounds(), owner, mImpl->model.get());
    mImpl->tabView->SetBinding(kBindLeft | kBindRight | kBindTop | kBindBottom);
    // The formula items of the current panel's table.
    AdoptHandler(new vl_CInspectEditFormulaHdlr(*mImpl->tabView));
}

bool vl_CInspectorFrame::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    // Before CreateSubviews has run there is no panel to move into, so Tab is reported as not
    // handled, like the other keys.
    if (event.GetKeyCode() == kKeyTab && mImpl->tabView != nullptr)
        return mImpl->tabView->HandleTabKey();
    return false;
}

void vl_CInspectorFrame::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CFrameView::SizeChanged(oldSize);
    Invalidate();
}

qel_MCommandOwner* vl_CInspectorFrame::GetCommandOwner() const { return mImpl->component; }

void vl_CInspectorFrame::ActivateInspector()
{
    // The document page lets go of its target before the inspector's views become active.
    if (bdl_CFrameContainer* page = bdl_UContainerInterface::GetFrameOwner(mImpl->documentWindow))
        page->ClearTarget();
    qel_CSuperView::Activate();
}

void vl_CInspectorFrame::DeactivateInspector()
{
    qel_CSuperView::Deactivate();
    // GetTarget is asked after the views are inactive, so a target that Deactivate already cleared
    // is not resigned again.
    if (qel_MTargetableHandler* target = GetTarget(); target != nullptr && target != this)
        target->ResignTarget();
}

void vl_CInspectorFrame::ReceiveNotification(qel_CNotification& notification)
{
    switch (notification.GetCode()) {
    case vl_CInspectorModel::kNameChanged:
        // The window is set separately through SetInspectorWindow, so a rename can arrive while
        // there is none to title.
        if (mImpl->window != nullptr && mImpl->model) {
            qel_CString title;
            mImpl->model->GetTitle(title);
            mImpl->window->SetTitle(title);
        }
        break;
    case vl_CAppPreferences::kChangedFinalMessage:
        PreferencesChanged();
        break;
    default:
        break;
    }
}
