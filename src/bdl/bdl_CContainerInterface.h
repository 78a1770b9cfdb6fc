// bdl_CContainerInterface: the one process-wide object through which components, frames
// and commands reach documents, windows and frame containers.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <map>
#include <memory>

class bdl_CComponentContainer;
class bdl_CFrameContainer;
class bdl_MDocument;
class bdl_CComponent;
class bdl_CComponentFrame;
class bdl_CComponentReference;
class qel_CHostWindow;
class qel_CView;
class qel_MEventHandler;

// Owner ids are the tokens that component containers take from the owner id table
// (bdl_CComponentContainer::AllocateOwnerID): a document is found by its token, never by
// an address stored in a 32-bit field. Windows are the framework's host windows; the
// frame owner of a window is the container of its root view when that is a frame
// container view (bdl_CFrameContainerView). Lookups answer null (or false) when what they
// look for is missing. Main thread only.
class bdl_CContainerInterface {
public:
    // The installed object; null before installation.
    static bdl_CContainerInterface* Get();
    static bool HasContainerInterface() { return Get() != nullptr; }
    // Takes ownership; the object installed before (when another) is deleted. Null
    // uninstalls.
    static void SetGlobal(std::unique_ptr<bdl_CContainerInterface> object);

    // Components. CreateComponent makes one by class id (an unregistered id gives an
    // unrecognised component) and adds it to the owner's container under a new id; null
    // without a container.
    virtual bdl_CComponent* CreateComponent(uint32_t ownerId, qel_FourCC classId) = 0;
    // Removes the component from the owner's container and deletes it.
    virtual void DeleteComponent(uint32_t ownerId, bdl_CComponent* component) = 0;
    virtual void DeleteFrameAndComponent(bdl_CComponentFrame* frame) = 0;
    virtual bdl_CComponent* GetFirstComponent(uint32_t ownerId) = 0;
    virtual bdl_CComponent* GetNextComponent(uint32_t ownerId, const bdl_CComponent* component) = 0;
    virtual bdl_CComponent* GetFirstComponentOfClass(uint32_t ownerId, qel_FourCC classId) = 0;
    virtual bdl_CComponent* GetNextComponentOfClass(uint32_t ownerId, const bdl_CComponent* component,
                                                    qel_FourCC classId) = 0;
    virtual int32_t CountComponentsOfClass(uint32_t ownerId, qel_FourCC classId) = 0;
    virtual bool HasComponent(uint32_t ownerId, uint32_t id) = 0;
    virtual bdl_CComponent* FindComponentInDocument(uint32_t ownerId, uint32_t id) = 0;
    virtual bdl_CComponent* FindReferencedComponent(const bdl_CComponentReference& reference) = 0;
    virtual void* QueryReferencedInterface(const bdl_CComponentReference& reference, qel_FourCC code) = 0;

    // Frames.
    virtual bdl_CComponentFrame* CreateFrame(qel_CHostWindow* window, bdl_CComponent* component,
                                             const qel_CRect& bounds) = 0;
    // The window's frame owner removes the frame, then it is deleted.
    virtual void DeleteFrame(bdl_CComponentFrame* frame) = 0;
    virtual bool ContainsFrame(qel_CHostWindow* window, const bdl_CComponentFrame* frame) = 0;
    virtual bool IsTargetFrame(const bdl_CComponentFrame* frame) = 0;
    virtual bdl_CComponentFrame* GetTargetFrame(qel_CHostWindow* window) = 0;
    virtual void SetTargetFrame(bdl_CComponentFrame* frame) = 0;
    virtual bdl_CComponentFrame* FindFrameOfComponent(qel_CHostWindow* window, const bdl_CComponent* component) = 0;
    virtual void MoveFrame(bdl_CComponentFrame* frame, const qel_CPoint& location) = 0;
    // The size is clamped by the container and written back.
    virtual void ResizeFrame(bdl_CComponentFrame* frame, qel_CPoint& size) = 0;
    virtual void ShowFrame(bdl_CComponentFrame* frame, bool show) = 0;
    virtual bool IsFreeForm(qel_CHostWindow* window) = 0;
    virtual qel_CHostWindow* GetWindowOfFrame(const bdl_CComponentFrame* frame) = 0;

    // Documents and windows.
    virtual qel_CHostWindow* FindDocumentWindow(uint32_t ownerId) = 0;
    virtual qel_CHostWindow* GetWindowOfEnclosingDocument(qel_CHostWindow* window) = 0;
    // 0 when the window belongs to no document.
    virtual uint32_t FindDocumentOfWindow(const qel_CHostWindow* window) = 0;
    virtual bool IsViewVisible(const qel_CView& view) = 0;
    virtual bool ScrollViewIntoView(const qel_CView& view) = 0;
    // Bit 0 horizontal, bit 1 vertical; negative positions become 0.
    virtual void ScrollToView(const qel_CView& view, int32_t flags) = 0;
    virtual void SetInterfaceEntry(int32_t value, uint32_t key) = 0;
    virtual void RemoveInterfaceEntry(uint32_t key) = 0;
    // View (canvas) coordinates <-> page coordinates of the view's window.
    virtual void ViewToPage(const qel_CView& view, qel_CPoint& point) = 0;
    virtual void PageToView(const qel_CView& view, qel_CPoint& point) = 0;
    // (0, 0) for a window without frame container.
    virtual qel_CPoint GetScrollPosition(const qel_CHostWindow* window) = 0;
    virtual bdl_MDocument* FindDocument(uint32_t ownerId) = 0;
    virtual bdl_CComponentContainer* GetComponentContainer(uint32_t ownerId) = 0;
    virtual bdl_CFrameContainer* GetFrameOwner(const qel_CHostWindow* window) = 0;
    virtual bool MakeContainerViewTarget(qel_CHostWindow* window) = 0;
    virtual qel_MEventHandler* GetEventChainParent(qel_CHostWindow* window) = 0;

    virtual ~bdl_CContainerInterface();
};

// The implementation on the framework's own windows: the container of an owner id from the
// owner id table; the frame owner of a window from its root view; the document of a
// window from the binding its document makes (BindWindow). The platform layer installs
// one at start-up; tests install their own.
class bdl_CDefContainerInterface : public bdl_CContainerInterface {
public:
    // The installed interface when it is this class (as bdl_RegisterContainerClasses
    // installs it), else null: documents bind their windows through it.
    static bdl_CDefContainerInterface* GetInstalled();
    // The document of the window is ownerId from now on (0 unbinds).
    void BindWindow(const qel_CHostWindow* window, uint32_t ownerId);
    // The event handler after every frame's dispatcher (the application's menu bar
    // handler); none until set. Not owned.
    void SetEventChainParent(qel_MEventHandler* parent) { mChainParent = parent; }
    int32_t GetInterfaceEntry(uint32_t key, int32_t missing) const;

    bdl_CComponent* CreateComponent(uint32_t ownerId, qel_FourCC classId) override;
    void DeleteComponent(uint32_t ownerId, bdl_CComponent* component) override;
    void DeleteFrameAndComponent(bdl_CComponentFrame* frame) override;
    bdl_CComponent* GetFirstComponent(uint32_t ownerId) override;
    bdl_CComponent* GetNextComponent(uint32_t ownerId, const bdl_CComponent* component) override;
    bdl_CComponent* GetFirstComponentOfClass(uint32_t ownerId, qel_FourCC classId) override;
    bdl_CComponent* GetNextComponentOfClass(uint32_t ownerId, const bdl_CComponent* component,
                                            qel_FourCC classId) override;
    int32_t CountComponentsOfClass(uint32_t ownerId, qel_FourCC classId) override;
    bool HasComponent(uint32_t ownerId, uint32_t id) override;
    bdl_CComponent* FindComponentInDocument(uint32_t ownerId, uint32_t id) override;
    bdl_CComponent* FindReferencedComponent(const bdl_CComponentReference& reference) override;
    void* QueryReferencedInterface(const bdl_CComponentReference& reference, qel_FourCC code) override;
    bdl_CComponentFrame* CreateFrame(qel_CHostWindow* window, bdl_CComponent* component,
                                     const qel_CRect& bounds) override;
    void DeleteFrame(bdl_CComponentFrame* frame) override;
    bool ContainsFrame(qel_CHostWindow* window, const bdl_CComponentFrame* frame) override;
    bool IsTargetFrame(const bdl_CComponentFrame* frame) override;
    bdl_CComponentFrame* GetTargetFrame(qel_CHostWindow* window) override;
    void SetTargetFrame(bdl_CComponentFrame* frame) override;
    bdl_CComponentFrame* FindFrameOfComponent(qel_CHostWindow* window, const bdl_CComponent* component) override;
    void MoveFrame(bdl_CComponentFrame* frame, const qel_CPoint& location) override;
    void ResizeFrame(bdl_CComponentFrame* frame, qel_CPoint& size) override;
    void ShowFrame(bdl_CComponentFrame* frame, bool show) override;
    bool IsFreeForm(qel_CHostWindow* window) override;
    qel_CHostWindow* GetWindowOfFrame(const bdl_CComponentFrame* frame) override;
    qel_CHostWindow* FindDocumentWindow(uint32_t ownerId) override;
    qel_CHostWindow* GetWindowOfEnclosingDocument(qel_CHostWindow* window) override;
    uint32_t FindDocumentOfWindow(const qel_CHostWindow* window) override;
    bool IsViewVisible(const qel_CView& view) override;
    bool ScrollViewIntoView(const qel_CView& view) override;
    void ScrollToView(const qel_CView& view, int32_t flags) override;
    void SetInterfaceEntry(int32_t value, uint32_t key) override;
    void RemoveInterfaceEntry(uint32_t key) override;
    void ViewToPage(const qel_CView& view, qel_CPoint& point) override;
    void PageToView(const qel_CView& view, qel_CPoint& point) override;
    qel_CPoint GetScrollPosition(const qel_CHostWindow* window) override;
    bdl_MDocument* FindDocument(uint32_t ownerId) override;
    bdl_CComponentContainer* GetComponentContainer(uint32_t ownerId) override;
    bdl_CFrameContainer* GetFrameOwner(const qel_CHostWindow* window) override;
    bool MakeContainerViewTarget(qel_CHostWindow* window) override;
    qel_MEventHandler* GetEventChainParent(qel_CHostWindow* window) override;

private:
    std::map<const qel_CHostWindow*, uint32_t> mWindowDocuments;
    std::map<uint32_t, int32_t> mEntries;
    qel_MEventHandler* mChainParent = nullptr;
};

// Free forwarding functions: each calls the installed interface (and answers null, false
// or nothing when none is installed).
namespace bdl_UContainerInterface {
bdl_CComponent* FindInContainer(uint32_t ownerId, uint32_t id);
bdl_CComponent* FindReferencedComponent(const bdl_CComponentReference& reference);
bdl_CComponentContainer* GetComponentContainer(uint32_t ownerId);
bdl_CFrameContainer* GetFrameOwner(const qel_CHostWindow* window);
qel_CPoint GetScrollPosition(const qel_CHostWindow* window);
void ResizeFrame(bdl_CComponentFrame* frame, qel_CPoint& size);
void DeleteFrame(bdl_CComponentFrame* frame);
uint32_t FindDocumentOfWindow(const qel_CHostWindow* window);
}  // namespace bdl_UContainerInterface
