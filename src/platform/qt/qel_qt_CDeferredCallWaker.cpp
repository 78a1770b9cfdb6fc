#include "qel_qt_CDeferredCallWaker.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
// Main thread only.
int sHolds = 0;
bool sMissedWakeUp = false;
} // namespace

qel_qt_CDeferredCallWaker::qel_qt_CDeferredCallWaker() = default;

void qel_qt_CDeferredCallWaker::Hold()
{
    ++sHolds;
}

void qel_qt_CDeferredCallWaker::Release()
{
    if (sHolds == 0 || --sHolds > 0 || !sMissedWakeUp)
        return;
    sMissedWakeUp = false;
    qel_MDeferredCallWaker::Get().WakeMainThread();
}

bool qel_qt_CDeferredCallWaker::IsHeld()
{
    return sHolds > 0;
}

void qel_qt_CDeferredCallWaker::WakeMainThread()
{
    QCoreApplication* const app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            if (sHolds > 0) {
                sMissedWakeUp = true;
                return;
            }
            try {
                RunDeferredCallbacks();
            } catch (...) {
                // An exception must not cross Qt's event loop, and nothing up there could
                // tell what failed; the calls not yet made have asked for another run.
            }
        },
        Qt::QueuedConnection);
}
