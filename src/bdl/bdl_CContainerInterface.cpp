/*
 * Answers every lookup by one of two routes. An owner id goes through GetComponentContainer to a
 * component container, and a window goes through bdl_CFrameContainerView::Of to a host view and
 * its frame container. Methods that take a frame go by the window route too, but act only after
 * OwnerOfFrame has confirmed that the container holds the frame. No component, frame or container
 * is cached, so each call sees the present state; the object's own state is the window bindings,
 * the interface entries and the chain parent. The free functions at the end fetch the installed
 * object anew on each call.
 */
#include "bdl_CContainerInterface.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CComponentContainer.h"
#include "bdl_CFrameContainer.h"
#include "bdl_CFrameContainerView.h"
#include "bdl_MDocument.h"
#include "bdl_CComponentFrame.h"

#include "qel_CHostWindow.h"

#include <algorithm>

namespace {

// A function-local static is built on first use, so the slot is ready even for a call made while
// other global objects are still being constructed. It starts out null.
std::unique_ptr<bdl_CContainerInterface>& Installed()
{
    static std::unique_ptr<bdl_CContainerInterface> installed;
    return installed;
}

// The container of the frame's window, but only if it really holds the frame. Callers treat null
// as "do nothing", so a null frame or one that was already removed changes no container. The
// window is looked up through the installed interface, not through the object whose method is
// running: on an object that is not installed, the frame methods follow the installed one.
bdl_CFrameContainer* OwnerOfFrame(const bdl_CComponentFrame* frame)
{
    if (frame == nullptr)
        return nullptr;
    bdl_CFrameContainer* owner = bdl_UContainerInterface::GetFrameOwner(frame->GetPlatformWindow());
    return owner != nullptr && owner->ContainsFrame(frame) ? owner : nullptr;
}

}  // namespace

bdl_CContainerInterface::~bdl_CContainerInterface() = default;

bdl_CContainerInterface* bdl_CContainerInterface::Get() { return Installed().get(); }

void bdl_CContainerInterface::SetGlobal(std::unique_ptr<bdl_CContainerInterface> object)
{
    if (object.get() != Installed().get())
        Installed() = std::move(object);
}

// ---- bdl_CDefContainerInterface

bdl_CDefContainerInterface* bdl_CDefContainerInterface::GetInstalled()
{
    // dynamic_cast turns null into null, so an empty slot needs no test of its own.
    return dynamic_cast<bdl_CDefContainerInterface*>(Get());
}

void bdl_CDefContainerInterface::BindWindow(const qel_CHostWindow* window, uint32_t ownerId)
{
    // Id 0 is never stored, so a 0 from FindDocumentOfWindow can only mean "not bound". The key is
    // a bare pointer and only a call with 0 removes it; the document that binds a window has to
    // unbind it before the window goes away. Binding a window again replaces its old id.
    if (ownerId == 0)
        mWindowDocuments.erase(window);
    else
        mWindowDocuments[window] = ownerId;
}

int32_t bdl_CDefContainerInterface::GetInterfaceEntry(uint32_t key, int32_t missing) const
{
    // The caller picks the answer for an absent key, so it can tell absence from a stored 0.
    const auto it = mEntries.find(key);
    return it == mEntries.end() ? missing : it->second;
}

// The container is looked up first because the storage spec is built with it. The new component
// belongs to the local unique_ptr until it is moved into the container, so an early exit leaks
// nothing.
bdl_CComponent* bdl_CDefContainerInterface::CreateComponent(uint32_t ownerId, qel_FourCC classId)
{
    bdl_CComponentContainer* container = GetComponentContainer(ownerId);
    if (container == nullptr)
        return nullptr;
    const bdl_CStorageSpec storageSpec(0, 0, container);
    std::unique_ptr<bdl_CComponent> component = bdl_CComponentArchiver::Get().Create(classId, storageSpec);
    return component ? container->AddNewComponent(std::move(component)) : nullptr;
}

void bdl_CDefContainerInterface::DeleteComponent(uint32_t ownerId, bdl_CComponent* component)
{
    // An owner id without a container leaves the component alone: it is not deleted here.
    if (bdl_CComponentContainer* container = GetComponentContainer(ownerId))
        container->RemoveComponent(component);
}

void bdl_CDefContainerInterface::DeleteFrameAndComponent(bdl_CComponentFrame* frame)
{
    if (frame == nullptr)
        return;
    // The component has to be fetched before DeleteFrame, since the frame may no longer exist
    // afterwards. The owner id then comes from the component's own reference rather than from the
    // frame's window.
    bdl_CComponent* component = frame->GetComponent();
    DeleteFrame(frame);
    if (component != nullptr) {
        bdl_CComponentReference reference;
        component->GetReference(reference);
        DeleteComponent(reference.GetOwnerID(), component);
    }
}

bdl_CComponent* bdl_CDefContainerInterface::GetFirstComponent(uint32_t ownerId)
{
    bdl_CComponentContainer* container = GetComponentContainer(ownerId);
    return container == nullptr ? nullptr : container->GetFirstComponent();
}

bdl_CComponent* bdl_CDefContainerInterface::GetNextComponent(uint32_t ownerId, const bdl_CComponent* component)
{
    bdl_CComponentContainer* container = GetComponentContainer(ownerId);
    return container == nullptr ? nullptr : container->GetNextComponent(component);
}

// A linear walk in container order that compares archive ids exactly; a component of a derived
// class with another id is passed over.
bdl_CComponent* bdl_CDefContainerInterface::GetFirstComponentOfClass(uint32_t ownerId, qel_FourCC classId)
{
    bdl_CComponent* component = GetFirstComponent(ownerId);
    while (component != nullptr && component->GetArchiveID() != classId)
        component = GetNextComponent(ownerId, component);
    return component;
}

bdl_CComponent* bdl_CDefContainerInterface::GetNextComponentOfClass(uint32_t ownerId, const bdl_CComponent* component,
                                                                    qel_FourCC classId)
{
    // Starts after the given component, so passing each result back in visits each match once. The
    // given component need not be of the class itself.
    bdl_CComponent* next = GetNextComponent(ownerId, component);
    while (next != nullptr && next->GetArchiveID() != classId)
        next = GetNextComponent(ownerId, next);
    return next;
}

// Walks the whole container. With archive ids A, B, A and class A, the first call finds component
// 1, the next skips B and finds component 3, and the one after gives null: the count is 2.
int32_t bdl_CDefContainerInterface::CountComponentsOfClass(uint32_t ownerId, qel_FourCC classId)
{
    int32_t count = 0;
    for (bdl_CComponent* c = GetFirstComponentOfClass(ownerId, classId); c != nullptr;
         c = GetNextComponentOfClass(ownerId, c, classId))
        ++count;
    return count;
}

bool bdl_CDefContainerInterface::HasComponent(uint32_t ownerId, uint32_t id)
{
    bdl_CComponentContainer* container = GetComponentContainer(ownerId);
    return container != nullptr && container->HasComponent(id);
}

bdl_CComponent* bdl_CDefContainerInterface::FindComponentInDocument(uint32_t ownerId, uint32_t id)
{
    bdl_CComponentContainer* container = GetComponentContainer(ownerId);
    return container == nullptr ? nullptr : container->FindComponent(id);
}

bdl_CComponent* bdl_CDefContainerInterface::FindReferencedComponent(const bdl_CComponentReference& reference)
{
    // The reference holds ids and not a pointer, so the component is searched for again on each
    // call.
    return FindComponentInDocument(reference.GetOwnerID(), reference.GetComponentID());
}

void* bdl_CDefContainerInterface::QueryReferencedInterface(const bdl_CComponentReference& reference, qel_FourCC code)
{
    // Null can mean that the component was not found or that its own QueryInterface answered null;
    // the caller cannot tell which.
    bdl_CComponent* component = FindReferencedComponent(reference);
    return component == nullptr ? nullptr : component->QueryInterface(code);
}

bdl_CComponentFrame* bdl_CDefContainerInterface::CreateFrame(qel_CHostWindow* window, bdl_CComponent* component,
                                                            const qel_CRect& bounds)
{
    bdl_CFrameContainer* owner = GetFrameOwner(window);
    // The container takes the component first and the window second, the reverse of this method's
    // order.
    return owner == nullptr ? nullptr : owner->CreateFrame(component, window, bounds);
}

void bdl_CDefContainerInterface::DeleteFrame(bdl_CComponentFrame* frame)
{
    if (bdl_CFrameContainer* owner = OwnerOfFrame(frame))
        owner->RemoveFrame(frame);
}

bool bdl_CDefContainerInterface::ContainsFrame(qel_CHostWindow* window, const bdl_CComponentFrame* frame)
{
    bdl_CFrameContainer* owner = GetFrameOwner(window);
    return owner != nullptr && owner->ContainsFrame(frame);
}

bool bdl_CDefContainerInterface::IsTargetFrame(const bdl_CComponentFrame* frame)
{
    // The null test comes first because the frame is asked for its window. It also keeps a null
    // frame from matching a window that has no target.
    return frame != nullptr && GetTargetFrame(frame->GetPlatformWindow()) == frame;
}

bdl_CComponentFrame* bdl_CDefContainerInterface::GetTargetFrame(qel_CHostWindow* window)
{
    bdl_CFrameContainer* owner = GetFrameOwner(window);
    return owner == nullptr ? nullptr : owner->GetTarget();
}

void bdl_CDefContainerInterface::SetTargetFrame(bdl_CComponentFrame* frame)
{
    if (bdl_CFrameContainer* owner = OwnerOfFrame(frame))
        owner->SetTarget(frame);
}

bdl_CComponentFrame* bdl_CDefContainerInterface::FindFrameOfComponent(qel_CHostWindow* window,
                                                                    const bdl_CComponent* component)
{
    bdl_CFrameContainer* owner = GetFrameOwner(window);
    return owner == nullptr ? nullptr : owner->FindFrameOfComponent(component);
}

void bdl_CDefContainerInterface::MoveFrame(bdl_CComponentFrame* frame, const qel_CPoint& location)
{
    if (bdl_CFrameContainer* owner = OwnerOfFrame(frame))
        owner->MoveFrame(frame, location, true);
}

void bdl_CDefContainerInterface::ResizeFrame(bdl_CComponentFrame* frame, qel_CPoint& size)
{
    // Unlike the other frame methods, this one also acts on a frame without an owner, so null has
    // to be ruled out here: the else branch calls the frame itself. There the frame gets the
    // requested size directly, with no container to clamp it.
    if (frame == nullptr)
        return;
    if (bdl_CFrameContainer* owner = OwnerOfFrame(frame))
        owner->ResizeFrame(frame, size);
    else
        frame->RequestSize(size);
}

void bdl_CDefContainerInterface::ShowFrame(bdl_CComponentFrame* frame, bool show)
{
    if (bdl_CFrameContainer* owner = OwnerOfFrame(frame))
        owner->ShowFrame(frame, show);
}

bool bdl_CDefContainerInterface::IsFreeForm(qel_CHostWindow* window)
{
    bdl_CFrameContainer* owner = GetFrameOwner(window);
    return owner != nullptr && owner->IsFreeForm();
}

qel_CHostWindow* bdl_CDefContainerInterface::GetWindowOfFrame(const bdl_CComponentFrame* frame)
{
    // FindDocumentWindow answers null for id 0, so a null frame gives a null window.
    if (frame == nullptr)
        return FindDocumentWindow(0);
    return frame->GetPlatformWindow();
}

// Tries the container's own window first and the bound windows after it. Id 0 is turned away at
// once, as it names no document.
qel_CHostWindow* bdl_CDefContainerInterface::FindDocumentWindow(uint32_t ownerId)
{
    if (ownerId == 0)
        return nullptr;
    if (bdl_CComponentContainer* container = GetComponentContainer(ownerId))
        if (qel_CHostWindow* window = container->GetPlatformWindow())
            return window;
    // Of the bound windows only one with a free-form frame container will do. The map is ordered
    // by window address, so when several qualify, the one with the lowest address wins, not the
    // one bound first. The keys are const because lookups come with const windows, hence the cast
    // on the way out.
    for (const auto& [window, owner] : mWindowDocuments)
        if (owner == ownerId && GetFrameOwner(window) != nullptr && GetFrameOwner(window)->IsFreeForm())
            return const_cast<qel_CHostWindow*>(window);
    return nullptr;
}

qel_CHostWindow* bdl_CDefContainerInterface::GetWindowOfEnclosingDocument(qel_CHostWindow* window)
{
    // A window may be bound to a document without being its main window; this goes from window to
    // owner id and back to the document's window. An unbound window gives id 0 and so null.
    return FindDocumentWindow(FindDocumentOfWindow(window));
}

uint32_t bdl_CDefContainerInterface::FindDocumentOfWindow(const qel_CHostWindow* window)
{
    // Uses find and not operator[], which would add an entry with id 0 for every window asked
    // about.
    const auto it = mWindowDocuments.find(window);
    return it == mWindowDocuments.end() ? 0 : it->second;
}

bool bdl_CDefContainerInterface::IsViewVisible(const qel_CView& view)
{
    bdl_CFrameContainer* owner = GetFrameOwner(view.GetPlatformWindow());
    if (owner == nullptr)
        return false;
    // Both rectangles are in canvas coordinates, so the scroll position needs no part in this. The
    // whole view must lie inside the container's bounds; one that sticks out on any side counts as
    // not visible.
    return owner->GetBounds().ContainsRect(view.GetFrameInCanvas());
}

// Scrolls by the least distance that shows the view, working in page coordinates. With scroll (0,
// 0), a container of 400 by 300 and a view at page (50, 350) to (150, 400), the bottom lies 100
// too low and the scroll becomes (0, 100). True means that the window has a container view,
// whether or not it had to scroll.
bool bdl_CDefContainerInterface::ScrollViewIntoView(const qel_CView& view)
{
    bdl_CFrameContainerView* host = bdl_CFrameContainerView::Of(view.GetPlatformWindow());
    if (host == nullptr)
        return false;
    bdl_CFrameContainer& container = host->GetContainer();
    // The point starts as the view's own origin, (0, 0), which ViewToPage turns into its place on
    // the page.
    qel_CPoint topLeft;
    ViewToPage(view, topLeft);
    const qel_CPoint size = view.GetSize();
    const qel_CRect page(topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y);
    const qel_CPoint scroll = container.GetScrollPosition();
    qel_CRect visible(scroll.x, scroll.y, scroll.x + container.GetBounds().GetWidth(),
                      scroll.y + container.GetBounds().GetHeight());
    if (visible.ContainsRect(page))
        return true;
    // Bottom and right come before top and left so that a view larger than the visible area ends
    // with its top left corner showing. With 300 visible from 0 and a view from 350 to 800, the
    // bottom step moves the area to 500..800 and the top step brings it back to 350..650.
    if (page.bottom > visible.bottom)
        visible.Offset(0, page.bottom - visible.bottom);
    if (page.right > visible.right)
        visible.Offset(page.right - visible.right, 0);
    if (page.top < visible.top)
        visible.Offset(0, page.top - visible.top);
    if (page.left < visible.left)
        visible.Offset(page.left - visible.left, 0);
    host->ScrollTo(visible.TopLeft());
    return true;
}

// Puts the view's top left corner at the corner of the visible area, even when the view already
// shows. An axis whose bit is clear keeps its present scroll. A view at page (-20, 500) with flags
// 3 gives (0, 500).
void bdl_CDefContainerInterface::ScrollToView(const qel_CView& view, int32_t flags)
{
    bdl_CFrameContainerView* host = bdl_CFrameContainerView::Of(view.GetPlatformWindow());
    if (host == nullptr)
        return;
    qel_CPoint topLeft;
    ViewToPage(view, topLeft);
    qel_CPoint target = host->GetContainer().GetScrollPosition();
    if ((flags & 1) != 0)
        target.x = std::max(0.0, topLeft.x);
    if ((flags & 2) != 0)
        target.y = std::max(0.0, topLeft.y);
    host->ScrollTo(target);
}

void bdl_CDefContainerInterface::SetInterfaceEntry(int32_t value, uint32_t key) { mEntries[key] = value; }

void bdl_CDefContainerInterface::RemoveInterfaceEntry(uint32_t key) { mEntries.erase(key); }

// Adds the view's canvas origin and the scroll, and takes off the container's canvas origin. With
// the view at (120, 80), the container at (20, 30) and scroll (0, 200), the point (5, 5) becomes
// (105, 255). Without a frame container, scroll and container origin are both zero, and page
// coordinates equal canvas coordinates.
void bdl_CDefContainerInterface::ViewToPage(const qel_CView& view, qel_CPoint& point)
{
    const qel_CPoint origin = view.GetFrameInCanvas().TopLeft();
    const qel_CPoint scroll = GetScrollPosition(view.GetPlatformWindow());
    bdl_CFrameContainer* owner = GetFrameOwner(view.GetPlatformWindow());
    const qel_CPoint bounds = owner != nullptr ? owner->GetBounds().TopLeft() : qel_CPoint();
    point.x += origin.x + scroll.x - bounds.x;
    point.y += origin.y + scroll.y - bounds.y;
}

// The exact inverse of ViewToPage, so the two must change together. The whole sum on the right is
// subtracted: with the numbers given there, (105, 255) less (100, 250) is (5, 5) again.
void bdl_CDefContainerInterface::PageToView(const qel_CView& view, qel_CPoint& point)
{
    const qel_CPoint origin = view.GetFrameInCanvas().TopLeft();
    const qel_CPoint scroll = GetScrollPosition(view.GetPlatformWindow());
    bdl_CFrameContainer* owner = GetFrameOwner(view.GetPlatformWindow());
    const qel_CPoint bounds = owner != nullptr ? owner->GetBounds().TopLeft() : qel_CPoint();
    point.x -= origin.x + scroll.x - bounds.x;
    point.y -= origin.y + scroll.y - bounds.y;
}

qel_CPoint bdl_CDefContainerInterface::GetScrollPosition(const qel_CHostWindow* window)
{
    bdl_CFrameContainer* owner = GetFrameOwner(window);
    return owner == nullptr ? qel_CPoint() : owner->GetScrollPosition();
}

bdl_MDocument* bdl_CDefContainerInterface::FindDocument(uint32_t ownerId)
{
    // The run-time cast gives null both for a missing container and for one that is not a
    // bdl_MDocument.
    return dynamic_cast<bdl_MDocument*>(GetComponentContainer(ownerId));
}

// The component methods of this class all reach their container through this virtual method, so an
// override redirects them together.
bdl_CComponentContainer* bdl_CDefContainerInterface::GetComponentContainer(uint32_t ownerId)
{
    return bdl_CComponentContainer::FindByOwnerID(ownerId);
}

bdl_CFrameContainer* bdl_CDefContainerInterface::GetFrameOwner(const qel_CHostWindow* window)
{
    // The container belongs to the host view; the pointer is good only as long as that view and
    // must not be kept.
    bdl_CFrameContainerView* host = bdl_CFrameContainerView::Of(window);
    return host == nullptr ? nullptr : &host->GetContainer();
}

bool bdl_CDefContainerInterface::MakeContainerViewTarget(qel_CHostWindow* window)
{
    bdl_CFrameContainerView* host = bdl_CFrameContainerView::Of(window);
    if (host == nullptr)
        return false;
    // Null stands in place of a frame, so no frame is named as the target.
    host->SetTarget(nullptr, true);
    return true;
}

// The window plays no part: every window gets the same parent.
qel_MEventHandler* bdl_CDefContainerInterface::GetEventChainParent(qel_CHostWindow*) { return mChainParent; }

// ---- bdl_UContainerInterface

namespace bdl_UContainerInterface {

// Like the functions after it, this asks for the installed object at the time of the call, so
// components can call it before installation or after removal.
bdl_CComponent* FindInContainer(uint32_t ownerId, uint32_t id)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    return interface == nullptr ? nullptr : interface->FindComponentInDocument(ownerId, id);
}

bdl_CComponent* FindReferencedComponent(const bdl_CComponentReference& reference)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    return interface == nullptr ? nullptr : interface->FindReferencedComponent(reference);
}

bdl_CComponentContainer* GetComponentContainer(uint32_t ownerId)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    return interface == nullptr ? nullptr : interface->GetComponentContainer(ownerId);
}

bdl_CFrameContainer* GetFrameOwner(const qel_CHostWindow* window)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    return interface == nullptr ? nullptr : interface->GetFrameOwner(window);
}

qel_CPoint GetScrollPosition(const qel_CHostWindow* window)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    return interface == nullptr ? qel_CPoint() : interface->GetScrollPosition(window);
}

void ResizeFrame(bdl_CComponentFrame* frame, qel_CPoint& size)
{
    // With nothing installed the size stays as the caller passed it and the frame is not resized.
    if (bdl_CContainerInterface* interface = bdl_CContainerInterface::Get())
        interface->ResizeFrame(frame, size);
}

void DeleteFrame(bdl_CComponentFrame* frame)
{
    if (bdl_CContainerInterface* interface = bdl_CContainerInterface::Get())
        interface->DeleteFrame(frame);
}

uint32_t FindDocumentOfWindow(const qel_CHostWindow* window)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    return interface == nullptr ? 0 : interface->FindDocumentOfWindow(window);
}

}  // namespace bdl_UContainerInterface
