/*
 * Ties a platform window to the inspector frame shown in it. Calls go out through the host; the
 * host's reports come back and reach the frame or its model only while mFrame is set. The host
 * window owns the frame, and mFrame merely borrows it, so mFrame is cleared before the frame is
 * deleted.
 */
#include "vl_CInspectorWindow.h"

#include "qel_CHostWindow.h"
#include "qel_UDeferredCommands.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorModel.h"
#include "vl_UInspectorWindows.h"

namespace {

vl_MInspectorWindowFactory* gFactory = nullptr;

uint32_t NextSerial()
{
    // Unlocked, so it relies on the main thread; the first window gets 1.
    static uint32_t serial = 0;
    return ++serial;
}

} // namespace

vl_MInspectorWindowFactory* vl_MInspectorWindowFactory::Get() { return gFactory; }

vl_MInspectorWindowFactory* vl_MInspectorWindowFactory::Install(vl_MInspectorWindowFactory* factory)
{
    vl_MInspectorWindowFactory* previous = gFactory;
    // Only the pointer is kept: the factory must outlive its installation, and a test can
    // reinstall the returned one afterwards.
    gFactory = factory;
    return previous;
}

vl_CInspectorWindow::vl_CInspectorWindow(std::unique_ptr<vl_MInspectorWindowHost> host)
    : mHost(std::move(host)), mSerial(NextSerial())
{
    mHost->SetOwner(this);
}

vl_CInspectorWindow::~vl_CInspectorWindow()
{
    // The order matters: reports stop first, then the map entry and bounds are dealt with while
    // frame, model and host still exist, and only then is the frame deleted.
    mHost->SetOwner(nullptr);
    if (mFrame != nullptr) {
        vl_UInspectorWindows::ForgetInspectorWindow(mFrame->GetInspectedComponent());
        SaveBounds();
    }
    mFrame = nullptr;
    mHost->GetHostWindow().DeleteFrameView();
    mHost.reset();
}

void vl_CInspectorWindow::SetInspectorFrame(std::unique_ptr<vl_CInspectorFrame> frame)
{
    if (frame.get() == mFrame) {
        // The host window already owns this frame; without the release, the unique_ptr would
        // delete it on return.
        frame.release();
        return;
    }
    vl_CInspectorFrame* adopted = frame.get();
    if (adopted != nullptr)
        adopted->SetInspectorWindow(this);
    if (mFrame != nullptr)
        mFrame->SetInspectorWindow(nullptr);
    // The old frame (and with it the old model, which saves its panels) goes here.
    mFrame = nullptr;
    // With mFrame null during the swap, a report such as TargetLost finds no frame instead of one
    // being deleted.
    mHost->GetHostWindow().AdoptFrameView(std::move(frame));
    mFrame = adopted;
}

qel_CHostWindow& vl_CInspectorWindow::GetHostWindow() const { return mHost->GetHostWindow(); }
void vl_CInspectorWindow::SetTitle(const qel_CString& title) { mHost->SetTitle(title); }
qel_CString vl_CInspectorWindow::GetTitle() const { return mHost->GetTitle(); }
qel_CRect vl_CInspectorWindow::GetGlobalBounds() const { return mHost->GetGlobalBounds(); }
void vl_CInspectorWindow::SetGlobalBounds(const qel_CRect& bounds) { mHost->SetGlobalBounds(bounds); }
void vl_CInspectorWindow::Show() { mHost->Show(); }
void vl_CInspectorWindow::Hide() { mHost->Hide(); }
bool vl_CInspectorWindow::IsShown() const { return mHost->IsShown(); }
void vl_CInspectorWindow::Select() { mHost->Select(); }

void vl_CInspectorWindow::SaveBounds()
{
    if (mFrame != nullptr && mFrame->GetInspectorModel() != nullptr)
        mFrame->GetInspectorModel()->SetWindowBounds(GetGlobalBounds());
}

void vl_CInspectorWindow::BoundsChanged() { SaveBounds(); }

void vl_CInspectorWindow::CloseRequested()
{
    // The host is inside its own event now: it goes from the event loop, by its serial,
    // so that a window already gone by then is left alone.
    Hide();
    // The deferred call captures the number, not this, which may be deleted before it runs.
    const uint32_t serial = mSerial;
    qel_UDeferredCommands::PostDeferredCall([serial] { vl_UInspectorWindows::CloseInspectorWindowWithSerial(serial); });
}

void vl_CInspectorWindow::TargetGained()
{
    if (mFrame != nullptr)
        mFrame->ActivateInspector();
}

void vl_CInspectorWindow::TargetLost()
{
    if (mFrame != nullptr)
        mFrame->DeactivateInspector();
}
