#include "qel_qt_CDeferredCallWaker.h"

#include <QCoreApplication>
#include <QMetaObject>

qel_qt_CDeferredCallWaker::qel_qt_CDeferredCallWaker() = default;

void qel_qt_CDeferredCallWaker::WakeMainThread()
{
    QCoreApplication* const app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            try {
                RunDeferredCallbacks();
            } catch (...) {
                // An exception must not cross Qt's event loop, and nothing up there could
                // tell what failed; the calls not yet made have asked for another run.
            }
        },
        Qt::QueuedConnection);
}
