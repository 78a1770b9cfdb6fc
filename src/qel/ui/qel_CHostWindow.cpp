/*
 * Invalid rectangles gather in a pixel region until UpdateNow draws the root's tree clipped to it.
 * The platform is asked for an update only when the region turns from empty to non-empty, which
 * relies on UpdateNow emptying it before it draws. Events, menu updates and menu keys go to the
 * dispatcher together with the window and its current root. The constructor and destructor keep a
 * shared list of living windows, which the update of all windows walks.
 */
#include "qel_CHostWindow.h"

#include "qel_CClipSaver.h"
#include "qel_CFrameView.h"
#include "qel_CGraphicsPort.h"
#include "qel_UMouseTracking.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<qel_CHostWindow*>& Windows()
{
    // Built at the first call, so even a window constructed during static initialisation finds the
    // list ready.
    static std::vector<qel_CHostWindow*> windows;
    return windows;
}

int16_t ClampToPlane(double value)
{
    // The negated test also catches NaN, which would be undefined to cast to int16_t, as would a
    // value out of range. 40000.0 gives 32767 and -40000.0 gives -32768.
    if (!(value > -32768.0)) {
        return -32768;
    }
    if (value > 32767.0) {
        return 32767;
    }
    return static_cast<int16_t>(value);
}

} // namespace

qel_CHostWindow::qel_CHostWindow()
{
    Windows().push_back(this);
}

qel_CHostWindow::~qel_CHostWindow()
{
    DeleteFrameView();
    qel_UMouseTracking::ForgetWindow(this);
    auto& windows = Windows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void qel_CHostWindow::MouseEnter(const qel_CPoint&, const qel_CSystemEvent&)
{
}

void qel_CHostWindow::MouseWithin(const qel_CPoint&, const qel_CSystemEvent&)
{
}

void qel_CHostWindow::MouseLeave()
{
}

bool qel_CHostWindow::AutoScroll(const qel_CPoint&)
{
    return false;
}

qel_CRect qel_CHostWindow::GetVisibleCanvasRect()
{
    const qel_CGraphicsPort& port = GetWindowPort();
    return qel_CRect(0, 0, port.GetPixelWidth(), port.GetPixelHeight());
}

void qel_CHostWindow::AdoptFrameView(std::unique_ptr<qel_CFrameView> frameView)
{
    DeleteFrameView();
    mFrameView = std::move(frameView);
    if (mFrameView) {
        mFrameView->Invalidate();
    }
}

void qel_CHostWindow::DeleteFrameView()
{
    // Reset through a local: views that are being deleted must not find the root again.
    std::unique_ptr<qel_CFrameView> frameView = std::move(mFrameView);
    frameView.reset();
}

bool qel_CHostWindow::DispatchEvent(uint16_t kind, const qel_SEventRecord& record)
{
    return mDispatcher.Dispatch(kind, record, this, mFrameView.get());
}

bool qel_CHostWindow::UpdateMenuBar(qel_CMenuBar* menuBar)
{
    return mDispatcher.UpdateMenuBar(this, mFrameView.get(), menuBar);
}

bool qel_CHostWindow::DispatchMenuKey(const qel_SEventRecord& record)
{
    return mDispatcher.DispatchMenuKey(record, this, mFrameView.get());
}

void qel_CHostWindow::InvalidateCanvasRect(const qel_CRect& rect)
{
    // Written so that a NaN edge is dropped here along with empty and inverted rectangles.
    if (!(rect.left < rect.right) || !(rect.top < rect.bottom)) {
        return;
    }
    // Outward to whole pixels: a partly covered pixel must be redrawn too.
    qel_SPixelRect pixels;
    // A rectangle from 10.2 to 20.1 across becomes 10 to 21.
    pixels.left = ClampToPlane(std::floor(rect.left));
    pixels.top = ClampToPlane(std::floor(rect.top));
    pixels.right = ClampToPlane(std::ceil(rect.right));
    pixels.bottom = ClampToPlane(std::ceil(rect.bottom));
    qel_CRegion added = qel_CRegion::FromPixelRect(pixels);
    added.Intersect(qel_CRegion::FromPixelRect(GetWindowPort().GetBounds()));
    if (added.IsEmpty()) {
        return;
    }
    const bool wasEmpty = mUpdateRegion.IsEmpty();
    mUpdateRegion.Unite(added);
    if (wasEmpty) {
        ScheduleUpdate();
    }
}

void qel_CHostWindow::UpdateNow()
{
    qel_CGraphicsPort& port = GetWindowPort();
    if (mUpdateRegion.IsEmpty()) {
        port.Flush();
        return;
    }
    // Taken out before drawing: a rectangle that a view invalidates while it draws then lands in
    // an empty region, stays pending and schedules its own update. Emptying the region after the
    // drawing would lose it.
    qel_CRegion region = mUpdateRegion;
    mUpdateRegion.SetEmpty();
    qel_CWindowCanvas canvas(*this);
    qel_CClipSaver saver(canvas);
    canvas.SetClipRegion(region);
    const qel_SPortState state = port.GetState();
    port.GetState().pen.SetNormal();
    port.GetState().foreColor = qel_CColor(0xFFFF, 0xFFFF, 0xFFFF);
    port.PaintRegion(region);
    // The views must start from the port state found on entry, not from the white colour and pen
    // used for erasing.
    port.GetState() = state;
    if (mFrameView) {
        mFrameView->DrawTree(canvas);
    }
    saver.Restore();
    port.Flush();
}

void qel_CHostWindow::UpdateAllWindowsNow()
{
    // A copy: drawing may open or close windows.
    const std::vector<qel_CHostWindow*> windows = Windows();
    for (qel_CHostWindow* window : windows) {
        // The pointer is only compared with the live list, not followed, because an earlier
        // UpdateNow may have deleted the window. Windows opened during the loop are not in the
        // copy and are not drawn by it.
        if (std::find(Windows().begin(), Windows().end(), window) != Windows().end()) {
            window->UpdateNow();
        }
    }
}

const std::vector<qel_CHostWindow*>& qel_CHostWindow::GetAllWindows()
{
    return Windows();
}
