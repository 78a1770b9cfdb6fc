#include "qel_USplash.h"

#include "qel_UClock.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<qel_USplash::MSplashWindow*>& Windows()
{
    static std::vector<qel_USplash::MSplashWindow*> windows;
    return windows;
}

} // namespace

void qel_USplash::AddSplashWindow(MSplashWindow& window)
{
    Windows().push_back(&window);
}

void qel_USplash::RemoveSplashWindow(MSplashWindow& window)
{
    auto& windows = Windows();
    const auto it = std::find(windows.begin(), windows.end(), &window);
    if (it != windows.end())
        windows.erase(it);
}

size_t qel_USplash::CountSplashWindows()
{
    return Windows().size();
}

qel_USplash::MSplashWindow* qel_USplash::GetFirstSplashWindow()
{
    return Windows().empty() ? nullptr : Windows().front();
}

void qel_USplash::CloseSplashWindows()
{
    auto& windows = Windows();
    while (!windows.empty()) {
        MSplashWindow* last = windows.back();
        windows.pop_back();
        last->CloseWindow();
    }
}

qel_CSplashTerminator::qel_CSplashTerminator(int32_t durationMs)
    : mDuration(durationMs),
      // Ticks wrap at 2^31; the sum wraps the same way and is compared as a difference.
      mDeadline(static_cast<int32_t>((static_cast<uint32_t>(qel_UClock::GetTicks()) +
                                      static_cast<uint32_t>(static_cast<int64_t>(durationMs) * 60 / 1000)) &
                                     0x7FFFFFFFu))
{
}

qel_CSplashTerminator::~qel_CSplashTerminator()
{
    // Called from the platform's event handling and at exit, where nothing could report
    // a failure: the windows left after one that failed to close stay up.
    try {
        qel_USplash::CloseSplashWindows();
    } catch (...) {
    }
}

bool qel_CSplashTerminator::SeeEvent(EEvent kind, const qel_CPoint& where)
{
    if (mFinished)
        return true;
    if (qel_USplash::CountSplashWindows() == 0) {
        // The splash was taken down by other means (a document's error report): with
        // nothing on the screen a click must not vanish.
        mFinished = true;
        return true;
    }
    if (kind == EEvent::kMouseDown) {
        mDismissed = true;
        const qel_USplash::MSplashWindow* first = qel_USplash::GetFirstSplashWindow();
        return first != nullptr && first->ContainsGlobalPoint(where);
    }
    bool timedOut = false;
    if (mDuration > 0) {
        // The tick count lives in 31 bits; the difference taken in those bits tells which
        // side of the deadline now lies, across a wrap too.
        const uint32_t past = (static_cast<uint32_t>(qel_UClock::GetTicks()) - static_cast<uint32_t>(mDeadline)) &
                              0x7FFFFFFFu;
        timedOut = past < 0x40000000u;
    }
    if (mDismissed || timedOut || kind == EEvent::kKeyDown) {
        mFinished = true;
        qel_USplash::CloseSplashWindows();
    }
    return true;
}
