// vl_CInspectorWindow: the window beside a document in which an inspector shows one
// component, and the platform's side of such windows.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CString.h"

#include <cstdint>
#include <memory>

class qel_CHostWindow;
class vl_CInspectorFrame;
class vl_CInspectorWindow;

// One platform window that hosts the framework window an inspector draws in. Bounds are
// the window's content rectangle in global (screen) coordinates. The host tells its owner
// of moves and resizes (BoundsChanged), of the user's close request (CloseRequested) and
// of coming to the front or leaving it (TargetGained, TargetLost).
class vl_MInspectorWindowHost {
public:
    virtual ~vl_MInspectorWindowHost() = default;

    // The framework window that fills the host; its root is the inspector frame.
    virtual qel_CHostWindow& GetHostWindow() = 0;
    virtual void SetTitle(const qel_CString& title) = 0;
    virtual qel_CString GetTitle() const = 0;
    virtual qel_CRect GetGlobalBounds() const = 0;
    virtual void SetGlobalBounds(const qel_CRect& bounds) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    // To the front, and active.
    virtual void Select() = 0;
    // Where the host reports its events (not owned; null: nowhere).
    virtual void SetOwner(vl_CInspectorWindow* owner) = 0;
};

// Makes inspector windows and tells the screens apart; a service (qel_UServices.h) that
// the platform layer installs at start-up; tests install theirs. Without one no inspector
// opens (OpenInspector throws qel_XPlatformError).
class vl_MInspectorWindowFactory {
public:
    virtual ~vl_MInspectorWindowFactory() = default;

    // A hidden window at the bounds with the title, beside the document window (which may
    // be null). Throws when no window can be made.
    virtual std::unique_ptr<vl_MInspectorWindowHost> MakeWindow(qel_CHostWindow* documentWindow,
                                                                 const qel_CRect& bounds,
                                                                 const qel_CString& title) = 0;
    // The bounds of the screen that holds the global point, or of the main screen when no
    // screen does; the part of the screen a menu bar takes is left out.
    virtual qel_CRect GetScreenBoundsAt(const qel_CPoint& point) const = 0;
    // The least width and height a window can have; none here.
    virtual qel_CPoint GetMinimumSize() const { return qel_CPoint(0, 0); }

    // The installed factory, or null.
    static vl_MInspectorWindowFactory* Get();
    // Installs the factory (borrowed; null for none) and answers the one it replaces.
    static vl_MInspectorWindowFactory* Install(vl_MInspectorWindowFactory* factory);
};

// Owns its platform window and, through it, the inspector frame with the inspector model.
// While it exists the inspector window map holds it under its frame's component
// (vl_UInspectorWindows); its destructor removes that entry, stores the window's bounds in
// the inspector state and deletes the frame (whose model saves its panels into the
// state). Every move and resize stores the bounds at once. A close request of the user
// hides the window and deletes it from the event loop. Main thread only.
class vl_CInspectorWindow {
public:
    explicit vl_CInspectorWindow(std::unique_ptr<vl_MInspectorWindowHost> host);
    ~vl_CInspectorWindow();
    vl_CInspectorWindow(const vl_CInspectorWindow&) = delete;
    vl_CInspectorWindow& operator=(const vl_CInspectorWindow&) = delete;

    // Adopts the frame as the window's root; a frame held before is deleted (the frame
    // already held: nothing). The frame is sized to the window.
    void SetInspectorFrame(std::unique_ptr<vl_CInspectorFrame> frame);
    // Null until a frame is given.
    vl_CInspectorFrame* GetInspectorFrame() const { return mFrame; }
    qel_CHostWindow& GetHostWindow() const;
    vl_MInspectorWindowHost& GetHost() const { return *mHost; }
    // A number of its own, never reused while the program runs.
    uint32_t GetSerial() const { return mSerial; }

    void SetTitle(const qel_CString& title);
    qel_CString GetTitle() const;
    qel_CRect GetGlobalBounds() const;
    void SetGlobalBounds(const qel_CRect& bounds);
    void Show();
    void Hide();
    bool IsShown() const;
    void Select();
    // The window's bounds into the inspector state of its frame's model; nothing without
    // a frame.
    void SaveBounds();

    // The host's reports.
    void BoundsChanged();
    void CloseRequested();
    void TargetGained();
    void TargetLost();

private:
    std::unique_ptr<vl_MInspectorWindowHost> mHost;
    vl_CInspectorFrame* mFrame = nullptr;
    uint32_t mSerial;
};
