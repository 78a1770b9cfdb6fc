// Icon animation: controllers that run animation tasks at a steady frame pace, a task
// that flies one icon across a window, and a stream of such flights (cases travelling
// between collections in simulations).
#pragma once

#include "qel_CIcon.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CTask.h"
#include "qel_CTaskList.h"

#include <cstdint>
#include <memory>

class qel_COffscreenBitmap;
class qel_MPlatformWindow;

// A task list whose passes (frames) are at least the frame interval apart by
// qel_UClock::GetMilliseconds. A pass asked for sooner does nothing and returns at once:
// the controller never waits for its frame, so the main thread stays free; whoever
// drives it (its idle task, see RunOnIdle) simply asks again. Main thread only.
class qel_CAnimationController : public qel_CTaskList {
public:
    static constexpr double kDefaultFrameInterval = 20.0;

    qel_CAnimationController();
    // Leaves the idle-task list first. Must not run from within its own pass.
    ~qel_CAnimationController() override;

    // One frame, when due: the first pass, or one at least the frame interval after the
    // previous frame; otherwise nothing.
    void RunTasks() override;
    // The next pass is due at once.
    virtual void ResetPacing();

    bool IsFrameDue() const;
    double GetFrameInterval() const { return mFrameInterval; }

    // Puts a task on the process's idle-task list that runs this controller on every
    // idle pass (frames keep their pace); nothing when it is there already.
    void RunOnIdle();
    // Takes that task off the idle-task list again.
    void StopRunningOnIdle();
    bool IsRunningOnIdle() const { return mOnIdle; }

protected:
    // The frame's work: a pass over the tasks.
    virtual void RunFrame();

private:
    class CIdleDriver;

    double mFrameInterval = kDefaultFrameInterval;
    double mPreviousRun = 0.0;
    bool mHasRun = false;
    std::unique_ptr<CIdleDriver> mDriver;
    bool mOnIdle = false;
};

// Flies an icon in a straight line from a start to an end point (the icon's top-left)
// over a number of frames, one frame a step, on a window's port: each frame saves the
// pixels under the icon, composes the icon over them offscreen and copies the result in,
// and the next frame (or the end) puts the saved pixels back, so nothing beneath is
// redrawn. After the last frame the task finishes and the icon is gone. Cancellable:
// cancelling erases the icon where it was last shown. The window (not owned) must outlive
// the task. Main thread only.
class qel_CIconAnimationTask : public qel_CTask {
public:
    // Throws what offscreen bitmaps throw. A frame count below 1 counts as 1.
    qel_CIconAnimationTask(qel_MPlatformWindow& window, const qel_CPoint& start, const qel_CPoint& end,
                           int32_t frames, const qel_CIcon& icon);
    ~qel_CIconAnimationTask() override;

    bool CanCancel() const override { return true; }
    void Step() override;
    // Erases the icon when a frame was shown.
    void OnFinished() override;

    int32_t GetFramesShown() const { return mShown; }
    // Where the icon's rectangle lies after k frames.
    qel_CRect GetFrameRect(int32_t k) const;

private:
    void Restore(int32_t k);

    qel_CIcon mIcon;
    qel_MPlatformWindow& mWindow;
    qel_CPoint mStart;
    qel_CPoint mEnd;
    int32_t mFrames;
    std::unique_ptr<qel_COffscreenBitmap> mSaveUnder;
    std::unique_ptr<qel_COffscreenBitmap> mComposite;
    qel_CRect mIconFrame;
    int32_t mShown = 0;
};

// Launches a flying icon (20 frames, start to end) on its first frame and then one
// every 16 frames, while it is not stopped and has a window. Main thread only.
class qel_CIconStreamController : public qel_CAnimationController {
public:
    static constexpr int32_t kLaunchPeriod = 15;
    static constexpr int32_t kFlightFrames = 20;

    qel_CIconStreamController();

    void SetStart(double x, double y) { mStart = qel_CPoint(x, y); }
    void SetEnd(double x, double y) { mEnd = qel_CPoint(x, y); }
    // The window the icons fly over (not owned; it must outlive the flights); null for none.
    void SetWindow(qel_MPlatformWindow* window) { mWindow = window; }
    void SetIcon(const qel_CIcon& icon) { mIcon = icon; }

    // No more launches; the flights in the air are cancelled (their icons erased).
    virtual void Stop();
    // The next frame launches an icon again.
    virtual void Restart();
    bool IsStopped() const { return mStopped; }

protected:
    void RunFrame() override;

private:
    qel_CIcon mIcon;
    qel_MPlatformWindow* mWindow = nullptr;
    qel_CPoint mStart;
    qel_CPoint mEnd;
    int32_t mCountdown = kLaunchPeriod;
    bool mStopped = false;
};
