/*
 * Opens, finds and closes the separate windows of components, using a factory for the host windows
 * and a map from component to window. Open builds the host, its container view and a new frame
 * first, and only then constructs the window object, whose constructor enters it in the map and
 * starts listening to the component. From then on the object lives until Close or the component's
 * notification deletes it, and its destructor undoes the map entry and the document binding. A
 * click in the window is passed back to the page it was opened from.
 */
#include "bdl_CComponentWindow.h"
#include "qel_Exceptions.h"

#include <cerrno>
#include <utility>

#include "bdl_CContainerInterface.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_CFrameContainer.h"
#include "bdl_CFrameContainerView.h"
#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"

#include "qel_CHostWindow.h"

#include <algorithm>
#include <map>

namespace {

bdl_MComponentWindowFactory*& Factory()
{
    static bdl_MComponentWindowFactory* factory = nullptr;
    return factory;
}

// The map owns nothing: entries are added by the window's constructor and removed by its
// destructor.
std::map<const bdl_CComponent*, bdl_CComponentWindow*>& Registry()
{
    static std::map<const bdl_CComponent*, bdl_CComponentWindow*> registry;
    return registry;
}

}  // namespace

bdl_MComponentWindowFactory& bdl_MComponentWindowFactory::Get()
{
    if (Factory() == nullptr)
        throw qel_XPlatformError(ENODEV, "No component windows are available.");
    return *Factory();
}

bdl_MComponentWindowFactory* bdl_MComponentWindowFactory::Install(bdl_MComponentWindowFactory* factory)
{
    return std::exchange(Factory(), factory);
}

bdl_CComponentWindow* bdl_CComponentWindow::Find(const bdl_CComponent* component)
{
    const auto it = Registry().find(component);
    return it == Registry().end() ? nullptr : it->second;
}

qel_CRect bdl_CComponentWindow::ComputeRect(const bdl_CComponentFrame& frame, const qel_CRect& screen)
{
    // An uncollapsed 800 x 600 frame without tighter limits grows to 1200 x 900; on a screen whose
    // right and bottom are 1024 and 768 it is cut to 960 x 704. The screen is applied last, so it
    // wins over the frame's minimum size.
    const qel_CRect local = frame.IsCollapsed() ? qel_CRect(0, 0, 300, 245) : frame.GetLocalBounds();
    double width = local.GetWidth() * 1.5;
    double height = local.GetHeight() * 1.5;
    qel_CPoint minimum;
    qel_CPoint maximum;
    frame.GetSizeLimits(minimum, maximum);
    width = std::min(std::max(width, minimum.x), maximum.x);
    height = std::min(std::max(height, minimum.y), maximum.y);
    qel_CRect rect(0, 0, width, height);
    rect.bottom = std::min(rect.bottom, screen.bottom - 64);
    rect.right = std::min(rect.right, screen.right - 64);
    return rect;
}

bdl_CComponentWindow* bdl_CComponentWindow::Open(qel_CHostWindow* documentWindow, bdl_CComponentFrame* frame)
{
    bdl_CComponent* component = frame != nullptr ? frame->GetComponent() : nullptr;
    if (component == nullptr)
        return nullptr;
    // Looked up before the factory is consulted, so an open window can be brought forward even
    // when no factory is installed.
    if (bdl_CComponentWindow* existing = Find(component)) {
        existing->GetWindow().Select();
        return existing;
    }
    bdl_MComponentWindowFactory* factory = Factory();
    if (factory == nullptr)
        return nullptr;
    const qel_CRect rect = ComputeRect(*frame, factory->GetMainScreenBounds());
    qel_CString title;
    component->GetDisplayName(title, 0);
    std::unique_ptr<qel_CHostWindow> host = factory->MakeWindow(title, rect, documentWindow);
    auto root = std::make_unique<bdl_CFrameContainerView>(host.get(), qel_CRect(0, 0, rect.GetWidth(), rect.GetHeight()),
                                                          bdl_CFrameContainerView::kSingleFrame);
    // Kept because root gives up its pointer in the next step; the host owns the view from then
    // on.
    bdl_CFrameContainerView* view = root.get();
    host->AdoptFrameView(std::move(root));
    // Bound before the frame is made, so that a lookup by the new window can already lead to the
    // document while CreateFrameFor runs.
    if (auto* interface = bdl_CDefContainerInterface::GetInstalled())
        interface->BindWindow(host.get(), bdl_CContainerInterface::Get()->FindDocumentOfWindow(documentWindow));
    std::unique_ptr<bdl_CComponentFrame> sole = CreateFrameFor(component, host.get(), rect);
    if (!sole)
        return nullptr;
    sole->SetInComponentWindow(1);
    // The cast relies on the view having been made with kSingleFrame above; change both together.
    auto& container = static_cast<bdl_CSingleFrameContainer&>(view->GetContainer());
    container.SetSoleFrame(std::move(sole));
    auto* window = new bdl_CComponentWindow(component, title, std::move(host));
    window->mSourceWindow = documentWindow;
    view->SetClickHook([window] { window->NoteClick(); });
    container.SetTarget(container.GetFirstFrame());
    window->GetWindow().Select();
    return window;
}

// Deleting null does nothing, which covers a component without a window.
void bdl_CComponentWindow::Close(const bdl_CComponent* component) { delete Find(component); }

bdl_CComponentWindow::bdl_CComponentWindow(bdl_CComponent* component, const qel_CString& title,
                                           std::unique_ptr<qel_CHostWindow> window)
    : mComponent(component), mTitle(title), mWindow(std::move(window))
{
    Registry()[component] = this;
    // The code is -102 as unsigned, 4294967194; ReceiveNotification compares with the same cast,
    // so the two must stay equal.
    ListenTo(component, static_cast<uint32_t>(-102));
}

bdl_CComponentWindow::~bdl_CComponentWindow()
{
    const auto it = Registry().find(mComponent);
    // The entry is erased only while it still names this window, so another window's entry for the
    // component would survive.
    if (it != Registry().end() && it->second == this)
        Registry().erase(it);
    if (auto* interface = bdl_CDefContainerInterface::GetInstalled())
        interface->BindWindow(mWindow.get(), 0);
    // The views go while the host window still exists, and with them the click hook that holds a
    // pointer to this object.
    mWindow->DeleteFrameView();
}

bdl_CComponentFrame* bdl_CComponentWindow::GetFrame() const
{
    bdl_CFrameContainerView* view = bdl_CFrameContainerView::Of(mWindow.get());
    return view != nullptr ? view->GetContainer().GetFirstFrame() : nullptr;
}

void bdl_CComponentWindow::NoteClick()
{
    bdl_CFrameContainer* source = bdl_UContainerInterface::GetFrameOwner(mSourceWindow);
    if (source != nullptr)
        if (bdl_CComponentFrame* frame = source->FindFrameOfComponent(mComponent))
            source->SetTarget(frame);
}

void bdl_CComponentWindow::ReceiveNotification(qel_CNotification& notification)
{
    // The object is gone after this, so nothing may touch a member behind it.
    if (notification.GetCode() == static_cast<uint32_t>(-102) && notification.GetSender() == mComponent)
        delete this;
}
