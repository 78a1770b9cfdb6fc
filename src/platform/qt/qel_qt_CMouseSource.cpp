#include "qel_qt_CMouseSource.h"

#include "qel_CHostWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

namespace {

qel_qt_CMouseSource* sCurrent = nullptr;

} // namespace

qel_qt_CMouseSource::qel_qt_CMouseSource()
{
    sCurrent = this;
}

qel_qt_CMouseSource::~qel_qt_CMouseSource()
{
    if (sCurrent == this) {
        sCurrent = nullptr;
    }
}

void qel_qt_CMouseSource::NoteButtonPressed(const QPointF& global)
{
    if (sCurrent != nullptr) {
        sCurrent->mDown = true;
        sCurrent->mGlobal = global;
    }
}

void qel_qt_CMouseSource::NoteButtonReleased(const QPointF& global)
{
    if (sCurrent != nullptr) {
        sCurrent->mDown = false;
        sCurrent->mGlobal = global;
    }
}

void qel_qt_CMouseSource::NoteMouseMoved(const QPointF& global)
{
    if (sCurrent != nullptr) {
        sCurrent->mGlobal = global;
    }
}

bool qel_qt_CMouseSource::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // One change a wait: events that were queued together (a busy moment) are handed
        // to the following waits one by one, so that the tracker sees each place.
        if (mChanged) {
            QCoreApplication::postEvent(watched, mouse->clone());
            return true;
        }
        mChanged = true;
        mGlobal = mouse->globalPosition();
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            mDown = false;
            // The release stays queued for its window: it is delivered as a mouse-up once
            // tracking has returned, so handlers and click series see it in order.
            QCoreApplication::postEvent(watched, mouse->clone());
        }
        if (mLoop != nullptr) {
            mLoop->quit();
        }
        // Moves during a drag belong to the tracker; the release is delivered later.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void qel_qt_CMouseSource::WaitForChange()
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(10);
    QEventLoop* const outer = mLoop;
    mLoop = &loop;
    mChanged = false;
    qApp->installEventFilter(this);
    loop.exec(QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(this);
    mLoop = outer;
}

bool qel_qt_CMouseSource::StillDown()
{
    if (mDown) {
        WaitForChange();
    }
    return mDown;
}

qel_CPoint qel_qt_CMouseSource::GetMouseInWindow(const qel_CHostWindow& window)
{
    return window.GlobalToLocal(qel_CPoint(mGlobal.x(), mGlobal.y()));
}

bool qel_qt_CMouseSource::WaitMouseMoved(const qel_CPoint& globalStart)
{
    const int threshold = QApplication::startDragDistance();
    while (StillDown()) {
        if (std::abs(mGlobal.x() - globalStart.x) > threshold || std::abs(mGlobal.y() - globalStart.y) > threshold) {
            return true;
        }
    }
    return false;
}
