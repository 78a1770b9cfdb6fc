// qel_UMouseTracking: which framework window and which view the mouse is over, and the
// enter, within and leave calls as it moves between them, also from one window to another.
#pragma once

class qel_CHostWindow;
class qel_CPoint;
class qel_CView;
struct qel_SEventRecord;

// The program keeps one current window (the one the mouse was last inside) and one current
// view (the deepest shown view it was last over); neither is owned. A window or view being
// destroyed is forgotten without a leave call. Main thread only.
namespace qel_UMouseTracking {

// The mouse moved over the window (record.where is global): the current view, when it is
// no longer the one under the mouse, gets MouseLeave; when the window is not the current
// one, the previous current window gets MouseLeave and this one MouseEnter; a new view under
// the mouse gets MouseEnter; then the window and the current view get MouseWithin. Points
// handed on are in the window coordinates of the window's root frame view. The event
// dispatcher calls it for every mouse-moved event; handlers may throw (the dispatcher's
// guard reports it), and what ran before the throw stays done.
void TrackMouseMoved(qel_CHostWindow& window, const qel_SEventRecord& record);
// The mouse is at the point of the window's canvas, as the mouse source reports it after a
// tracking loop: TrackMouseMoved there when the point lies on the root frame view, and
// LeaveAllTracking when it lies outside (over another window or the desktop, which the
// platform reports when the mouse moves there).
void TrackMouseAt(qel_CHostWindow& window, const qel_CPoint& canvasPoint);
// The mouse is over no framework window: MouseLeave on the current view, then on the
// current window; both become none.
void LeaveAllTracking();

qel_CHostWindow* GetCurrentWindow();
qel_CView* GetCurrentView();

// Called by the destructors of windows and views.
void ForgetWindow(const qel_CHostWindow* window);
void ForgetView(const qel_CView* view);

} // namespace qel_UMouseTracking
