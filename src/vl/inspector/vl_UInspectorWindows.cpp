/*
 * Keeps the map from inspected components to their windows and does the opening, moving, placing
 * and closing around it. A posted request goes through a single slot to OpenInspectorCallback,
 * which finds the component again and calls OpenInspector; that selects, reuses or makes a window.
 * Document-wide calls pick windows by the owner id in each component's reference. The map holds
 * plain pointers, and deleting a window removes its entry, so code that deletes windows must not
 * be iterating the map at the time.
 */
#include "vl_UInspectorWindows.h"

#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainer.h"
#include "qel_CHostWindow.h"
#include "qel_CString.h"
#include "qel_Exceptions.h"
#include "qel_UDeferredCommands.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorModel.h"
#include "vl_CInspectorPanelModel.h"
#include "vl_CInspectorState.h"
#include "vl_CInspectorWindow.h"
#include "vl_MInspectorWindows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

using CWindowMap = std::map<const bdl_CComponent*, vl_CInspectorWindow*>;

// Created on first use and shared by all functions here. The keys are dereferenced when a
// document's windows are looked up, so an entry has to go before its component does.
CWindowMap& WindowMap()
{
    static CWindowMap map;
    return map;
}

// The reference of the last request posted; every posted call opens what it holds then.
bdl_CComponentReference& RequestSlot()
{
    static bdl_CComponentReference slot;
    return slot;
}

constexpr double kSideGap = 2.0;
constexpr double kVerticalGap = 20.0;
constexpr double kTitleStrip = 20.0;

// One infinite or NaN edge is enough to make the rectangle count as unset.
bool IsFinite(const qel_CRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

uint32_t OwnerOf(const bdl_CComponent* component)
{
    bdl_CComponentReference reference;
    component->GetReference(reference);
    return reference.GetOwnerID();
}

// The windows of a document's components, in map order; a copy, since closing one
// changes the map.
std::vector<vl_CInspectorWindow*> WindowsOfDocument(uint32_t ownerId)
{
    std::vector<vl_CInspectorWindow*> windows;
    for (const auto& [component, window] : WindowMap()) {
        if (OwnerOf(component) == ownerId)
            windows.push_back(window);
    }
    return windows;
}

// Compares addresses only and never dereferences the argument, so it can be asked about a window
// that may already be deleted.
bool IsOpenWindow(const vl_CInspectorWindow* window)
{
    const CWindowMap& map = WindowMap();
    return std::any_of(map.begin(), map.end(), [window](const auto& entry) { return entry.second == window; });
}

// Null without a container interface; OpenInspector accepts a null document window.
qel_CHostWindow* DocumentWindowOf(const bdl_CComponent& component)
{
    bdl_CContainerInterface* containers = bdl_CContainerInterface::Get();
    return containers == nullptr ? nullptr : containers->FindDocumentWindow(OwnerOf(&component));
}

// The inspector windows service of the component layer, over the functions above.
class CInspectorWindowsService : public vl_MInspectorWindows {
public:
    bool HasOpenInspector(const bdl_CComponent& component) const override
    {
        return vl_UInspectorWindows::HasInspectorWindow(&component);
    }
    void CloseInspector(const bdl_CComponent& component) override
    {
        vl_UInspectorWindows::CloseInspectorWindow(&component);
    }
    // Opens at once, without the request slot; a component whose content has no inspector state is
    // passed over.
    void OpenInspector(bdl_CComponent& component) override
    {
        auto* content = dynamic_cast<vl_CContent*>(component.GetContent());
        if (content == nullptr || content->GetInspectorState() == nullptr)
            return;
        vl_UInspectorWindows::OpenInspector(DocumentWindowOf(component), *content->GetInspectorState());
    }
    void PostOpenInspector(const bdl_CComponentReference& reference) override
    {
        vl_UInspectorWindows::PostOpenInspector(reference);
    }
    void CloseDerivedInspectors(const bdl_CComponent& component) override
    {
        vl_UInspectorWindows::CloseDependentInspectors(component);
    }
    void CommitInspectorEdits(uint32_t ownerId) override { vl_UInspectorWindows::SaveDocumentInspectorStates(ownerId); }
};

} // namespace

bool vl_UInspectorWindows::PostOpenInspector(const bdl_CComponent& component)
{
    bdl_CComponentReference reference;
    component.GetReference(reference);
    return PostOpenInspector(reference);
}

bool vl_UInspectorWindows::PostOpenInspector(const bdl_CComponentReference& reference)
{
    RequestSlot() = reference;
    // The call captures nothing and reads the slot when it runs. After requests for A and then B,
    // the first call opens B and the second finds B's window and just selects it.
    qel_UDeferredCommands::PostDeferredCall([] { OpenInspectorCallback(); });
    return true;
}

bool vl_UInspectorWindows::OpenInspectorCallback()
{
    bdl_CContainerInterface* containers = bdl_CContainerInterface::Get();
    if (containers == nullptr)
        return false;
    // Copied, so that a new request made while this one is opening cannot change the component
    // halfway.
    const bdl_CComponentReference reference = RequestSlot();
    qel_CHostWindow* documentWindow = containers->FindDocumentWindow(reference.GetOwnerID());
    bdl_CComponent* component = containers->FindReferencedComponent(reference);
    // The reference is resolved only now, since the component may have been deleted between the
    // request and this call.
    if (component == nullptr || component->GetContent() == nullptr)
        return false;
    auto* content = dynamic_cast<vl_CContent*>(component->GetContent());
    if (content == nullptr || content->GetInspectorState() == nullptr)
        return false;
    OpenInspector(documentWindow, *content->GetInspectorState());
    return true;
}

vl_CInspectorWindow* vl_UInspectorWindows::OpenInspector(qel_CHostWindow* documentWindow, vl_CInspectorState& state)
{
    bdl_CComponent* component = vl_UInspectorPanels::GetInspectedComponent(state);
    if (component == nullptr)
        return nullptr;
    // Checked before a model is made, so an inspector that is already open keeps its model, its
    // frame and its state's flag.
    if (vl_CInspectorWindow* open = FindInspectorWindow(component)) {
        open->Select();
        return open;
    }
    vl_MInspectorWindowFactory* factory = vl_MInspectorWindowFactory::Get();
    if (factory == nullptr)
        throw qel_XPlatformError(-1, "No inspector window can be made here.");

    // The model marks the state open; a failure below puts the flag back as it was.
    const bool wasOpen = state.IsInspectorOpen();
    try {
        auto model = std::make_unique<vl_CInspectorModel>(state);
        qel_CString title;
        // Title and preferred size are read before the frame is made, because the frame's
        // constructor gets the owning pointer itself and may take the model out of it.
        model->GetTitle(title);

        bdl_CComponent* replaced = nullptr;
        // A window found here belongs to another component of the same document and is reused;
        // `made` then stays null and no new bounds are worked out.
        vl_CInspectorWindow* window = FindInspectorWindowOfReplaced(component, replaced);
        std::unique_ptr<vl_CInspectorWindow> made;
        if (window == nullptr) {
            // Finite bounds kept in the state win over a computed place.
            qel_CRect bounds = state.GetWindowBounds();
            if (!IsFinite(bounds)) {
                // Placed at the size the window will have: no smaller than the platform's
                // least window, also when the panels ask for less (or there are none).
                const qel_CPoint preferred = model->GetPreferredSize();
                const qel_CPoint least = factory->GetMinimumSize();
                const qel_CPoint size(std::max(preferred.x, least.x), std::max(preferred.y, least.y));
                bounds = ComputeInspectorPlacement(documentWindow, component, size);
            }
            bounds = KeepTitleBarOnScreen(bounds);
            made = std::make_unique<vl_CInspectorWindow>(factory->MakeWindow(documentWindow, bounds, title));
            window = made.get();
        }
        // The frame is sized by the bounds the window really has, which need not be those asked
        // for, and starts at its own origin: a window from x 502 to 802 gives a frame from 0 to
        // 300.
        const qel_CRect placed = window->GetGlobalBounds();
        auto frame = std::make_unique<vl_CInspectorFrame>(&window->GetHostWindow(), documentWindow, component, model,
                                                          qel_CRect(0, 0, placed.GetWidth(), placed.GetHeight()));
        // Built before the map or the window is touched. If it throws, a reused window still shows
        // its old frame under its old entry, and a new window is deleted by `made`.
        frame->BuildContents();

        // Nothing below throws but what deleting the replaced frame might; the map and the
        // window change together.
        if (replaced != nullptr) {
            // The old key goes first, or the one window would be listed under two components.
            WindowMap().erase(replaced);
            window->SetTitle(title);
            // The new component takes over the place where the window stands, not the bounds its
            // own state held.
            state.SetWindowBounds(window->GetGlobalBounds());
        }
        window->SetInspectorFrame(std::move(frame));
        WindowMap()[component] = window;
        // From here the map entry stands for the window, and deleting the window is left to the
        // close functions. For a reused window `made` is null and this does nothing.
        made.release();
        window->Show();
        // Set once more after the old frame is gone, so that a successful opening always ends with
        // the flag true.
        state.SetInspectorOpen(true);
        return window;
    } catch (...) {
        state.SetInspectorOpen(wasOpen);
        throw;
    }
}

vl_CInspectorWindow* vl_UInspectorWindows::FindInspectorWindow(const bdl_CComponent* component)
{
    const auto at = WindowMap().find(component);
    return at == WindowMap().end() ? nullptr : at->second;
}

bool vl_UInspectorWindows::HasInspectorWindow(const bdl_CComponent* component)
{
    return FindInspectorWindow(component) != nullptr;
}

void vl_UInspectorWindows::CloseInspectorWindow(const bdl_CComponent* component)
{
    // The window's destructor removes the map entry; with no window this deletes null, which does
    // nothing.
    delete FindInspectorWindow(component);
}

// A serial, unlike a pointer, can be held by a posted call after its window has gone: it then
// matches no entry and nothing is deleted.
void vl_UInspectorWindows::CloseInspectorWindowWithSerial(uint32_t serial)
{
    vl_CInspectorWindow* closing = nullptr;
    for (const auto& entry : WindowMap()) {
        // Only remembered here, because deleting inside the loop would erase the entry that the
        // loop stands on.
        if (entry.second->GetSerial() == serial)
            closing = entry.second;
    }
    // The window's destructor takes its entry out of the map.
    delete closing;
}

// Drops the entry without deleting the window; a component without an entry is ignored.
void vl_UInspectorWindows::ForgetInspectorWindow(const bdl_CComponent* component) { WindowMap().erase(component); }

vl_CInspectorWindow* vl_UInspectorWindows::FindInspectorWindowOfReplaced(const bdl_CComponent* component,
                                                                        bdl_CComponent*& replaced)
{
    replaced = nullptr;
    const uint32_t owner = OwnerOf(component);
    for (const auto& [other, window] : WindowMap()) {
        if (other != component && OwnerOf(other) == owner) {
            // The map's keys are const, the out parameter is not; OpenInspector uses the result
            // only as a key to erase.
            replaced = const_cast<bdl_CComponent*>(other);
            return window;
        }
    }
    return nullptr;
}

vl_CInspectorWindow* vl_UInspectorWindows::FindFrontInspectorWindow()
{
    for (const auto& [component, window] : WindowMap()) {
        if (window->GetHostWindow().IsFront())
            return window;
    }
    return nullptr;
}

void vl_UInspectorWindows::CloseDependentInspectors(const bdl_CComponent& component)
{
    bdl_CComponentReference reference;
    component.GetReference(reference);
    // The components are collected first and closed afterwards, as each closing erases from the
    // map being walked.
    std::vector<const bdl_CComponent*> closing;
    for (const auto& [inspected, window] : WindowMap()) {
        // The component itself is matched by address, so it is closed even when it is not a
        // vl_CComponent and has no chain of sources to follow.
        if (inspected == &component) {
            closing.push_back(inspected);
            continue;
        }
        const auto* engine = dynamic_cast<const vl_CComponent*>(inspected);
        if (engine != nullptr && engine->IsDerivedFrom(reference))
            closing.push_back(inspected);
    }
    // Closing looks each component up again, so one whose window went with an earlier closing is
    // simply skipped.
    for (const bdl_CComponent* inspected : closing)
        CloseInspectorWindow(inspected);
}

void vl_UInspectorWindows::SaveDocumentInspectorStates(uint32_t ownerId)
{
    for (vl_CInspectorWindow* window : WindowsOfDocument(ownerId)) {
        // A window can be without a frame, and a frame without a model; neither has panels to
        // save.
        if (vl_CInspectorFrame* frame = window->GetInspectorFrame(); frame != nullptr && frame->GetInspectorModel())
            frame->GetInspectorModel()->SavePanels();
    }
}

void vl_UInspectorWindows::ShowDocumentInspectors(uint32_t ownerId)
{
    for (vl_CInspectorWindow* window : WindowsOfDocument(ownerId))
        window->Show();
}

void vl_UInspectorWindows::HideDocumentInspectors(uint32_t ownerId)
{
    for (vl_CInspectorWindow* window : WindowsOfDocument(ownerId))
        window->Hide();
}

void vl_UInspectorWindows::CloseDocumentInspectors(uint32_t ownerId)
{
    for (vl_CInspectorWindow* window : WindowsOfDocument(ownerId)) {
        // The list is a copy, so each window is looked up in the live map before it is deleted, in
        // case an earlier deletion took it along.
        if (IsOpenWindow(window))
            delete window;
    }
}

void vl_UInspectorWindows::CloseAllInspectorWindows()
{
    while (!WindowMap().empty()) {
        vl_CInspectorWindow* window = WindowMap().begin()->second;
        // Erased before the delete, so the map shrinks on every pass whatever the destructor does.
        // The next pass starts from the beginning again, since no iterator is kept across the
        // deletion.
        WindowMap().erase(WindowMap().begin());
        delete window;
    }
}

int32_t vl_UInspectorWindows::CountInspectorWindows() { return static_cast<int32_t>(WindowMap().size()); }

qel_CRect vl_UInspectorWindows::ComputeInspectorPlacement(qel_CHostWindow* documentWindow,
                                                          const bdl_CComponent* component, const qel_CPoint& size)
{
    // Stays the zero rectangle when the document window, the component or its frame there is
    // missing.
    qel_CRect frame(0, 0, 0, 0);
    bdl_CContainerInterface* containers = bdl_CContainerInterface::Get();
    if (containers != nullptr && documentWindow != nullptr && component != nullptr) {
        if (const bdl_CComponentFrame* found = containers->FindFrameOfComponent(documentWindow, component)) {
            const qel_CRect inCanvas = found->GetFrameInCanvas();
            // Both corners are converted, so the frame's size is in global units too and can be
            // compared with the screen.
            const qel_CPoint topLeft = documentWindow->LocalToGlobal(qel_CPoint(inCanvas.left, inCanvas.top));
            const qel_CPoint bottomRight = documentWindow->LocalToGlobal(qel_CPoint(inCanvas.right, inCanvas.bottom));
            frame = qel_CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
        }
    }
    vl_MInspectorWindowFactory* factory = vl_MInspectorWindowFactory::Get();
    // Without a factory to ask, a 1024 by 768 screen at the origin is assumed.
    const qel_CRect screen =
        factory != nullptr ? factory->GetScreenBoundsAt(frame.GetCenter()) : qel_CRect(0, 0, 1024, 768);
    // The limit applies only to a document window that has a frame owner; minus infinity leaves
    // the top edge free.
    double minimumTop = -std::numeric_limits<double>::infinity();
    if (documentWindow != nullptr && bdl_UContainerInterface::GetFrameOwner(documentWindow) != nullptr)
        minimumTop = documentWindow->LocalToGlobal(qel_CPoint(0, 0)).y + kVerticalGap;
    return PlaceBesideFrame(frame, screen, size, minimumTop);
}

qel_CRect vl_UInspectorWindows::PlaceBesideFrame(const qel_CRect& frame, const qel_CRect& screen,
                                                 const qel_CPoint& size, double minimumTop)
{
    // Example: a 300 by 400 window beside the frame (200, 100, 500, 300) on a 1024 by 768 screen.
    // Left has 200 - 300 = -100 and right 1024 - 500 - 300 = 224, more than the gap of 2, so the
    // window goes to (502, 100, 802, 500).
    const double w = size.x;
    const double h = size.y;
    // The room on each side once the window is there; a side that fits by more than the
    // gap wins in the order left, right, below, above, else the roomiest side.
    const double left = frame.left - screen.left - w;
    const double right = screen.right - frame.right - w;
    const double above = frame.top - screen.top - h;
    const double below = screen.bottom - frame.bottom - h;
    // When no side fits, the test against the largest room picks the side where the window
    // overhangs the screen least. Above needs no test of its own: it is reached only when the
    // three others are neither wide enough nor the roomiest.
    const double most = std::max({left, right, above, below});
    double x = 0;
    double y = 0;
    if (left > kSideGap || left >= most) {
        x = frame.left - w - kSideGap;
        y = frame.top;
    } else if (right > kSideGap || right >= most) {
        x = frame.right + kSideGap;
        y = frame.top;
    } else if (below > kVerticalGap || below >= most) {
        x = frame.left;
        y = frame.bottom + kVerticalGap;
    } else {
        x = frame.left;
        y = frame.top - h - kVerticalGap;
    }
    // Applied last and whichever side was chosen, so the window may be pushed down over the frame;
    // its height is kept.
    y = std::max(y, minimumTop);
    return qel_CRect(x, y, x + w, y + h);
}

qel_CRect vl_UInspectorWindows::KeepTitleBarOnScreen(const qel_CRect& bounds)
{
    vl_MInspectorWindowFactory* factory = vl_MInspectorWindowFactory::Get();
    if (factory == nullptr)
        return bounds;
    // The screen is picked by the centre of the bounds, so a window on a second screen is tested
    // against that one.
    return KeepTitleBarOnScreen(bounds, factory->GetScreenBoundsAt(bounds.GetCenter()));
}

qel_CRect vl_UInspectorWindows::KeepTitleBarOnScreen(const qel_CRect& bounds, const qel_CRect& screen)
{
    const qel_CRect strip(bounds.left, bounds.top - kTitleStrip, bounds.right, bounds.top);
    // Any overlap will do, but touching edges do not count. Bounds with top 0 on a screen with top
    // 0 have a strip from -20 to 0, which misses, and the window moves to 20, 20 with its size
    // unchanged.
    const bool meets = strip.left < screen.right && strip.right > screen.left && strip.top < screen.bottom &&
                       strip.bottom > screen.top;
    if (meets)
        return bounds;
    const double x = screen.left + kVerticalGap;
    const double y = screen.top + kVerticalGap;
    return qel_CRect(x, y, x + bounds.GetWidth(), y + bounds.GetHeight());
}

void vl_UInspectorWindows::ReopenDocumentInspectors(uint32_t ownerId)
{
    bdl_CContainerInterface* containers = bdl_CContainerInterface::Get();
    if (containers == nullptr)
        return;
    // Posting only fills the slot and queues a call, so no window opens during this walk. If A and
    // then B were marked open, both calls find B in the slot and the document gets the one window,
    // for B.
    for (bdl_CComponent* component = containers->GetFirstComponent(ownerId); component != nullptr;
         component = containers->GetNextComponent(ownerId, component)) {
        auto* content = dynamic_cast<vl_CContent*>(component->GetContent());
        if (content != nullptr && content->GetInspectorState() != nullptr &&
            content->GetInspectorState()->IsInspectorOpen())
            PostOpenInspector(*component);
    }
}

void vl_RegisterInspectorLayer()
{
    // Static, because only its address is handed over and it has to outlive this call; registering
    // again installs the same object.
    static CInspectorWindowsService service;
    vl_MInspectorWindows::Install(&service);
}
