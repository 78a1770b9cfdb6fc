// bdl_CComponentWindow: a window that shows one component by itself, beside its frame on
// the document's page (View In Window).
#pragma once

#include "qel_CRect.h"
#include "qel_CString.h"
#include "qel_MNotifier.h"

#include <memory>

class bdl_CFrameContainer;
class bdl_CComponent;
class bdl_CComponentFrame;
class qel_CHostWindow;

// What the platform supplies for component windows: a new host window of a size, with its
// title, in front of the document window; and the main screen's bounds. The platform
// layer installs one; tests install theirs.
class bdl_MComponentWindowFactory {
public:
    virtual ~bdl_MComponentWindowFactory() = default;
    virtual std::unique_ptr<qel_CHostWindow> MakeWindow(const qel_CString& title, const qel_CRect& rect,
                                                        qel_CHostWindow* documentWindow) = 0;
    virtual qel_CRect GetMainScreenBounds() const = 0;

    // The installed factory; throws qel_XPlatformError when none is installed.
    static bdl_MComponentWindowFactory& Get();
    // Installs the factory (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static bdl_MComponentWindowFactory* Install(bdl_MComponentWindowFactory* factory);
};

// At most one window per component (a process-wide registry). The window owns its host
// window, whose root is a single-frame container holding a new frame of the component
// (marked as the frame of a component window, so it never collapses); it closes itself
// when its component leaves the document or goes away, before the component's content
// does, and removes its registry entry when destroyed.
// Clicks in it make the component's frame on the document page that page's target.
// Main thread only.
class bdl_CComponentWindow : public qel_MReceiver {
public:
    // The window of the frame's component, brought to the front when there is one, else
    // a new one; null without factory, or when the frame has no component. Throws what
    // making the window or the frame throws (nothing is registered then).
    static bdl_CComponentWindow* Open(qel_CHostWindow* documentWindow, bdl_CComponentFrame* frame);
    // Closes the component's window; nothing when it has none.
    static void Close(const bdl_CComponent* component);
    static bdl_CComponentWindow* Find(const bdl_CComponent* component);
    // The window's rectangle for the frame: its size (300 x 245 when collapsed) grown by
    // half, within the frame's size limits, at (0, 0), its right and bottom kept 64 inside
    // the screen's.
    static qel_CRect ComputeRect(const bdl_CComponentFrame& frame, const qel_CRect& screen);

    ~bdl_CComponentWindow() override;

    qel_CHostWindow& GetWindow() const { return *mWindow; }
    bdl_CComponentFrame* GetFrame() const;
    const qel_CString& GetTitle() const { return mTitle; }
    // The click step: the document page's target becomes the component's frame there.
    void NoteClick();
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    bdl_CComponentWindow(bdl_CComponent* component, const qel_CString& title, std::unique_ptr<qel_CHostWindow> window);

    bdl_CComponent* mComponent;
    qel_CString mTitle;
    std::unique_ptr<qel_CHostWindow> mWindow;
    qel_CHostWindow* mSourceWindow = nullptr;
};
