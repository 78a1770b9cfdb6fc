#include "qel_CAnimationController.h"

#include "qel_CCanvas.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_CIdleTaskList.h"
#include "qel_COffscreenBitmap.h"
#include "qel_UClock.h"

#include <algorithm>

// Runs its controller on each pass of the idle-task list, which holds it without owning it.
class qel_CAnimationController::CIdleDriver : public qel_CTask {
public:
    explicit CIdleDriver(qel_CAnimationController& controller) : qel_CTask(0.0, false), mController(controller) {}

    void Step() override { mController.RunTasks(); }

private:
    qel_CAnimationController& mController;
};

qel_CAnimationController::qel_CAnimationController() = default;

qel_CAnimationController::~qel_CAnimationController()
{
    StopRunningOnIdle();
}

bool qel_CAnimationController::IsFrameDue() const
{
    return !mHasRun || qel_UClock::GetMilliseconds() - mPreviousRun >= mFrameInterval;
}

void qel_CAnimationController::RunTasks()
{
    if (!IsFrameDue()) {
        return;
    }
    mHasRun = true;
    mPreviousRun = qel_UClock::GetMilliseconds();
    RunFrame();
}

void qel_CAnimationController::RunFrame()
{
    qel_CTaskList::RunTasks();
}

void qel_CAnimationController::ResetPacing()
{
    mHasRun = false;
}

void qel_CAnimationController::RunOnIdle()
{
    if (mOnIdle) {
        return;
    }
    if (!mDriver) {
        mDriver = std::make_unique<CIdleDriver>(*this);
    }
    qel_CIdleTaskList::Instance().AddTask(mDriver.get());
    mOnIdle = true;
}

void qel_CAnimationController::StopRunningOnIdle()
{
    if (!mOnIdle) {
        return;
    }
    qel_CIdleTaskList::Instance().RemoveTask(mDriver.get());
    mOnIdle = false;
}

qel_CIconAnimationTask::qel_CIconAnimationTask(qel_MPlatformWindow& window, const qel_CPoint& start,
                                               const qel_CPoint& end, int32_t frames, const qel_CIcon& icon)
    : qel_CTask(0.0, false), mIcon(icon), mWindow(window), mStart(start), mEnd(end), mFrames(std::max(frames, 1))
{
    const auto n = static_cast<double>(mIcon.GetPixelSize());
    mIconFrame = qel_CRect(0.0, 0.0, n, n);
    mSaveUnder = std::make_unique<qel_COffscreenBitmap>(mIconFrame, 32);
    mComposite = std::make_unique<qel_COffscreenBitmap>(mIconFrame, 32);
}

qel_CIconAnimationTask::~qel_CIconAnimationTask() = default;

qel_CRect qel_CIconAnimationTask::GetFrameRect(int32_t k) const
{
    const double t = static_cast<double>(k) / mFrames;
    qel_CRect rect = mIconFrame;
    rect.MoveTo(mStart.x + (mEnd.x - mStart.x) * t, mStart.y + (mEnd.y - mStart.y) * t);
    return rect;
}

void qel_CIconAnimationTask::Restore(int32_t k)
{
    qel_CGraphicsPort& window = mWindow.GetWindowPort();
    window.CopyBits(mSaveUnder->GetPort(), mSaveUnder->GetPort().GetBounds(), GetFrameRect(k).ToMacRect(),
                    kTransferCopy);
    window.Flush();
}

void qel_CIconAnimationTask::Step()
{
    if (!IsRunning()) {
        return;
    }
    if (mShown > 0) {
        Restore(mShown - 1);
    }
    qel_CGraphicsPort& window = mWindow.GetWindowPort();
    const qel_SPixelRect here = GetFrameRect(mShown).ToMacRect();
    qel_CGraphicsPort& saveUnder = mSaveUnder->GetPort();
    qel_CGraphicsPort& composite = mComposite->GetPort();
    saveUnder.CopyBits(window, here, saveUnder.GetBounds(), kTransferCopy);
    composite.CopyBits(saveUnder, saveUnder.GetBounds(), composite.GetBounds(), kTransferCopy);
    {
        qel_CDeviceBitmapCanvas canvas(*mComposite);
        qel_CGraphicsContext context(canvas);
        PlotIconInRect(context, mIcon, mIconFrame, kIconDrawNormal);
    }
    window.CopyBits(composite, composite.GetBounds(), here, kTransferCopy);
    window.Flush();
    ++mShown;
    if (mShown >= mFrames) {
        Complete(kFinished);
    }
}

void qel_CIconAnimationTask::OnFinished()
{
    if (mShown > 0) {
        Restore(mShown - 1);
    }
}

qel_CIconStreamController::qel_CIconStreamController() = default;

void qel_CIconStreamController::RunFrame()
{
    qel_CAnimationController::RunFrame();
    if (mStopped) {
        return;
    }
    if (mCountdown < kLaunchPeriod) {
        ++mCountdown;
        return;
    }
    if (mWindow == nullptr) {
        return;
    }
    auto flight = std::make_unique<qel_CIconAnimationTask>(*mWindow, mStart, mEnd, kFlightFrames, mIcon);
    qel_CTask* adopted = flight.get();
    AdoptTask(adopted);
    if (adopted == nullptr) {
        static_cast<void>(flight.release());
    }
    mCountdown = 0;
}

void qel_CIconStreamController::Stop()
{
    mStopped = true;
    CancelAll();
}

void qel_CIconStreamController::Restart()
{
    mCountdown = kLaunchPeriod;
    mStopped = false;
}
