/*
 * Runs a mouse gesture as a begin, repeated moves and an end, either in Track's blocking loop or
 * one poll at a time through TrackStep. Points arrive in window coordinates; the step methods
 * convert them and pass them to the On hooks, which may adjust the start and last points. The
 * derived trackers extend these steps to feed sub-trackers, run idle tasks, work in a view's
 * coordinates or scroll.
 */
#include "qel_CTracker.h"

#include "qel_CHostWindow.h"
#include "qel_CIdleTaskList.h"
#include "qel_CSystemEvent.h"
#include "qel_CView.h"
#include "qel_CWindowInitCanvas.h"
#include "qel_UMouseSource.h"
#include "qel_UMouseTracking.h"
#include "qel_UUserCancel.h"

qel_CTracker::qel_CTracker(qel_CHostWindow* window, bool needsMovement)
    : mWindow(window), mNeedsMovement(needsMovement)
{
}

// Without a window there is nothing to sample, so the mouse seems to rest at the last point.
qel_CPoint qel_CTracker::MouseNow() const
{
    return mWindow != nullptr ? qel_MMouseSource::Get().GetMouseInWindow(*mWindow) : mLast;
}

bool qel_CTracker::Track(const qel_CMouseEvent& event)
{
    UpdateWindows();
    if (!ShouldStart(event)) {
        return false;
    }
    // If the button is up before the first pass, this mouse-down point is also the end point.
    // Otherwise the end step gets the loop's last sample; the mouse is not read again after the
    // release.
    qel_CPoint point = event.GetLocalWhere();
    mCancelled = false;
    if (mCancellable) {
        qel_UUserCancel::ResetUserCancel();
    }
    BeginTracking(point);
    while (IsStillDown()) {
        point = MouseNow();
        ContinueTracking(point);
        UpdateWindows();
        IdleStep();
        if (mCancellable && qel_UUserCancel::CheckUserCancel()) {
            CancelTracking(point);
            UpdateWindows();
            return false;
        }
    }
    const bool result = EndTracking(point);
    // The moves while the button was held belonged to the tracker: the views under the
    // mouse where it went up hear of it now.
    if (mWindow != nullptr) {
        qel_UMouseTracking::TrackMouseAt(*mWindow, point);
    }
    return result;
}

// One poll can begin and continue, or begin and end, at the same point. The answer is true while
// the gesture goes on and for a poll that both began and ended it; it is false when nothing began
// or an earlier gesture ended.
bool qel_CTracker::TrackStep()
{
    const qel_CPoint point = MouseNow();
    bool began = false;
    if (!mTracking) {
        if (!CanBeginStep()) {
            return false;
        }
        BeginTracking(point);
        began = true;
    }
    if (CanContinueStep()) {
        ContinueTracking(point);
        return true;
    }
    EndTracking(point);
    return began;
}

bool qel_CTracker::FinishTracking()
{
    if (!mTracking) {
        return false;
    }
    EndTracking(MouseNow());
    return true;
}

// OnBegin may shift the start, for example onto a grid, and both stored points take its answer.
// The tracking flag goes up only after the hook has returned.
void qel_CTracker::BeginTracking(const qel_CPoint& point)
{
    const qel_CPoint start = OnBegin(ConvertPoint(point));
    mStart = start;
    mLast = start;
    mTracking = true;
}

void qel_CTracker::ContinueTracking(const qel_CPoint& point)
{
    // Hooks draw straight into the window during the step; the scope shows what they drew.
    // A motionless mouse does not spin here: the mouse source waits for the next change.
    std::unique_ptr<qel_CWindowInitCanvas> scope;
    if (mWindow != nullptr) {
        scope = std::make_unique<qel_CWindowInitCanvas>(*mWindow);
    }
    const qel_CPoint current = ConvertPoint(point);
    // The hook's answer, not the raw mouse point, is what the next move gets as its last point, so
    // a constrained gesture stays constrained.
    mLast = OnMove(mStart, mLast, current);
}

bool qel_CTracker::EndTracking(const qel_CPoint& point)
{
    const qel_CPoint end = ConvertPoint(point);
    // OnEnd still sees IsTracking true and the last move's answer in GetLastPoint, as both change
    // after it returns.
    const bool result = OnEnd(mStart, end);
    mLast = end;
    mTracking = false;
    return result;
}

void qel_CTracker::CancelTracking(const qel_CPoint& point)
{
    (void)point;
    OnCancel(mStart, mLast);
    mTracking = false;
    mCancelled = true;
}

void qel_CTracker::OnCancel(const qel_CPoint&, const qel_CPoint&)
{
}

qel_CPoint qel_CTracker::ConvertPoint(const qel_CPoint& point) const
{
    return point;
}

bool qel_CTracker::ShouldStart(const qel_CMouseEvent& event)
{
    return !mNeedsMovement || qel_MMouseSource::Get().WaitMouseMoved(event.GetGlobalWhere());
}

bool qel_CTracker::IsStillDown()
{
    return qel_MMouseSource::Get().StillDown();
}

void qel_CTracker::IdleStep()
{
}

void qel_CTracker::UpdateWindows()
{
    qel_CHostWindow::UpdateAllWindowsNow();
}

qel_CPoint qel_CTracker::OnBegin(const qel_CPoint& start)
{
    return start;
}

qel_CPoint qel_CTracker::OnMove(const qel_CPoint&, const qel_CPoint&, const qel_CPoint& current)
{
    return current;
}

bool qel_CTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    return end.x != start.x || end.y != start.y;
}

// Empties the caller's pointer, which must not be null, since the steps call each entry unchecked.
// A sub-tracker is driven by the begin, move and end steps alone; its own start test and idle step
// are not run.
void qel_CCompoundTracker::AdoptSubTracker(std::unique_ptr<qel_CTracker>& tracker)
{
    mSubTrackers.push_back(std::move(tracker));
}

void qel_CCompoundTracker::BeginTracking(const qel_CPoint& point)
{
    for (const auto& sub : mSubTrackers) {
        sub->BeginTracking(point);
    }
    qel_CTracker::BeginTracking(point);
}

void qel_CCompoundTracker::ContinueTracking(const qel_CPoint& point)
{
    // Sub-trackers go first, so one that scrolls has done so before the base step converts the
    // point and calls OnMove.
    for (const auto& sub : mSubTrackers) {
        sub->ContinueTracking(point);
    }
    qel_CTracker::ContinueTracking(point);
}

bool qel_CCompoundTracker::EndTracking(const qel_CPoint& point)
{
    for (const auto& sub : mSubTrackers) {
        sub->EndTracking(point);
    }
    return qel_CTracker::EndTracking(point);
}

qel_CIdleTracker::qel_CIdleTracker(qel_CHostWindow* window, bool needsMovement, bool runIdleTasks)
    : qel_CCompoundTracker(window, needsMovement), mRunIdleTasks(runIdleTasks)
{
}

void qel_CIdleTracker::IdleStep()
{
    qel_CIdleTaskList& tasks = qel_CIdleTaskList::Instance();
    if (mRunIdleTasks && tasks.HasTasks()) {
        tasks.RunTasks();
    }
}

// The view is held by reference and must outlive the tracker.
qel_CViewTracker::qel_CViewTracker(qel_CView& view, bool needsMovement, bool runIdleTasks)
    : qel_CIdleTracker(view.GetPlatformWindow(), needsMovement, runIdleTasks), mView(view)
{
}

qel_CPoint qel_CViewTracker::ConvertPoint(const qel_CPoint& point) const
{
    return mView.CanvasToLocal(point);
}

qel_CAutoScrollTracker::qel_CAutoScrollTracker(qel_CHostWindow* window, bool needsMovement, bool autoScroll)
    : qel_CTracker(window, needsMovement), mAutoScroll(autoScroll)
{
}

void qel_CAutoScrollTracker::BeginTracking(const qel_CPoint& point)
{
    if (mAutoScroll) {
        AutoScroll(point);
    }
    qel_CTracker::BeginTracking(point);
}

void qel_CAutoScrollTracker::ContinueTracking(const qel_CPoint& point)
{
    // AutoScroll takes the point still in window coordinates; its answer is not used.
    if (mAutoScroll) {
        AutoScroll(point);
    }
    qel_CTracker::ContinueTracking(point);
}

bool qel_CAutoScrollTracker::AutoScroll(const qel_CPoint& point)
{
    return GetWindow() != nullptr && GetWindow()->AutoScroll(point);
}
