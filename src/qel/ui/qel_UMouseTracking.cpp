/*
 * Turns mouse positions into enter, within and leave calls for a window and the deepest view under
 * the mouse. Two file-wide pointers remember what was last entered, and each new position is
 * compared with them. TrackMouseAt tests a canvas point against the root frame, then either builds
 * a record for TrackMouseMoved or leaves everything. Both pointers are borrowed, so ForgetWindow
 * and ForgetView have to run before the object they name is gone.
 */
#include "qel_UMouseTracking.h"

#include "qel_CFrameView.h"
#include "qel_CHostWindow.h"
#include "qel_CSystemEvent.h"
#include "qel_CView.h"
#include "qel_UClock.h"
#include "qel_UEventServices.h"

#include <algorithm>
#include <cmath>

namespace {

qel_CHostWindow* sCurrentWindow = nullptr;
qel_CView* sCurrentView = nullptr;

} // namespace

void qel_UMouseTracking::TrackMouseMoved(qel_CHostWindow& window, const qel_SEventRecord& record)
{
    const qel_CSystemEvent event(kEventMouseMoved, record, &window);
    qel_CFrameView* root = window.GetFrameView();
    qel_CPoint point = GetLocalWhereFromEventRecord(record, &window);
    qel_CView* under = nullptr;
    // The views hear the point in their own frame's coordinates: an inner frame's (a
    // component's frame on a page) when the mouse is over one.
    qel_CPoint viewPoint;
    if (root != nullptr) {
        const qel_CPoint place = root->GetLocationInCanvas();
        point.x -= place.x;
        point.y -= place.y;
        viewPoint = point;
        under = root->FindDeepestSubviewAt(point, true);
        // An inner frame's view and coordinates replace the root's; point itself stays in root
        // coordinates for the window's calls.
        if (qel_CFrameView* inner = root->FindInnerFrameAt(point)) {
            viewPoint = root->ToInnerFrame(*inner, point);
            under = inner->FindDeepestSubviewAt(viewPoint, true);
        }
    }
    // Each pointer is cleared before its leave call, so that a handler that throws or
    // moves the mouse again never sees a view left twice.
    if (sCurrentView != nullptr && sCurrentView != under) {
        qel_CView* left = sCurrentView;
        sCurrentView = nullptr;
        left->MouseLeave();
    }
    // Going from view a in window A to view b in window B calls leave on a, leave on A, enter on
    // B, enter on b, then within on B and b.
    if (sCurrentWindow != &window) {
        if (qel_CHostWindow* left = sCurrentWindow) {
            sCurrentWindow = nullptr;
            left->MouseLeave();
        }
        sCurrentWindow = &window;
        window.MouseEnter(point, event);
    }
    if (under != nullptr && under != sCurrentView) {
        sCurrentView = under;
        under->MouseEnter(viewPoint, event);
    }
    window.MouseWithin(point, event);
    // Tests the shared pointer again instead of under, because a handler called above may have
    // cleared it through ForgetView or LeaveAllTracking.
    if (sCurrentView != nullptr) {
        sCurrentView->MouseWithin(viewPoint, event);
    }
}

void qel_UMouseTracking::TrackMouseAt(qel_CHostWindow& window, const qel_CPoint& canvasPoint)
{
    qel_CFrameView* root = window.GetFrameView();
    const qel_CRect frame = root != nullptr ? root->GetFrameInCanvas() : qel_CRect();
    // Right and bottom edges count as outside: a frame from 0 to 100 holds 99.5 but not 100.
    const bool inside = canvasPoint.x >= frame.left && canvasPoint.x < frame.right && canvasPoint.y >= frame.top &&
                        canvasPoint.y < frame.bottom;
    if (!inside) {
        LeaveAllTracking();
        return;
    }
    const qel_CPoint global = window.LocalToGlobal(canvasPoint);
    qel_SEventRecord record;
    // Floor sends -0.5 to -1, where a plain cast would give 0. The clamp comes before the cast
    // because converting an out-of-range double to int16_t is undefined.
    record.whereH = static_cast<int16_t>(std::clamp(std::floor(global.x), -32768.0, 32767.0));
    record.whereV = static_cast<int16_t>(std::clamp(std::floor(global.y), -32768.0, 32767.0));
    record.when = static_cast<uint32_t>(qel_UClock::GetTicks());
    record.modifiers = qel_MEventServices::Get().GetCurrentModifiers();
    TrackMouseMoved(window, record);
}

void qel_UMouseTracking::LeaveAllTracking()
{
    if (qel_CView* left = sCurrentView) {
        sCurrentView = nullptr;
        left->MouseLeave();
    }
    if (qel_CHostWindow* left = sCurrentWindow) {
        sCurrentWindow = nullptr;
        left->MouseLeave();
    }
}

qel_CHostWindow* qel_UMouseTracking::GetCurrentWindow()
{
    return sCurrentWindow;
}

qel_CView* qel_UMouseTracking::GetCurrentView()
{
    return sCurrentView;
}

void qel_UMouseTracking::ForgetWindow(const qel_CHostWindow* window)
{
    // Sends no MouseLeave, and does nothing when the window is not the tracked one.
    if (sCurrentWindow == window) {
        sCurrentWindow = nullptr;
    }
}

void qel_UMouseTracking::ForgetView(const qel_CView* view)
{
    if (sCurrentView == view) {
        sCurrentView = nullptr;
    }
}
