/*
 * Shows splash windows clear of one chosen widget, and watches the application's events for the
 * moment they should go. Show lists a window with the framework and creates a terminator, which
 * installs itself on qApp and passes what it sees to the framework's terminator; closing comes
 * back through CloseWindow. Two function-level statics hold the shared state: the live terminators
 * and the widget to keep clear of. Neither is locked, so all of this belongs on the main thread.
 */
#include "qel_qt_CSplashWindow.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

// Holds a terminator from its constructor to its destructor, newest last; a finished one stays
// listed until its deferred deletion runs.
std::vector<qel_qt_CSplashTerminator*>& Terminators()
{
    static std::vector<qel_qt_CSplashTerminator*> terminators;
    return terminators;
}

QPointer<QWidget>& KeptClear()
{
    static QPointer<QWidget> widget;
    return widget;
}

void PlaceShownSplashWindows()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* splash = dynamic_cast<qel_qt_CSplashWindow*>(top); splash != nullptr && splash->isVisible())
            splash->Place();
}

} // namespace

void qel_qt_CSplashWindow::KeepClearOf(QWidget* widget)
{
    KeptClear() = widget;
    PlaceShownSplashWindows();
}

QPoint qel_qt_CSplashWindow::PlaceClearOf(const QSize& size, const QRect& area, const QRect& keepClear)
{
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(area.center());
    if (keepClear.isEmpty() || !placed.intersects(keepClear))
        return placed.topLeft();
    // QRect::bottom() is the last row inside, so these are counts of free rows. In an area of rows
    // 0 to 799, with the widget on rows 0 to 299, a splash 300 high gets below = 500 and its top
    // at 300 + 100 = 400. With the widget on rows 0 to 599, below is 200 and above is 0: the top
    // becomes min(600, 500) = 500, which overlaps the widget but stays on the screen.
    const int below = area.bottom() - keepClear.bottom();
    const int above = keepClear.top() - area.top();
    if (below >= size.height())
        placed.moveTop(keepClear.bottom() + 1 + (below - size.height()) / 2);
    else if (above >= size.height())
        placed.moveTop(area.top() + (above - size.height()) / 2);
    else
        placed.moveTop(std::max(area.top(), std::min(keepClear.bottom() + 1, area.bottom() + 1 - size.height())));
    return placed.topLeft();
}

void qel_qt_CSplashWindow::Place()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QWidget* widget = KeptClear().data();
    const QRect keepClear = widget != nullptr && widget->isVisible()
                                ? QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())
                                : QRect();
    move(PlaceClearOf(size(), screen->availableGeometry(), keepClear));
}

qel_qt_CSplashWindow::qel_qt_CSplashWindow(const QSize& size)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    resize(size);
}

qel_qt_CSplashWindow::~qel_qt_CSplashWindow()
{
    qel_USplash::RemoveSplashWindow(*this);
}

void qel_qt_CSplashWindow::Show(qel_qt_CSplashWindow* window, int32_t durationMs)
{
    qel_USplash::AddSplashWindow(*window);
    new qel_qt_CSplashTerminator(durationMs);
    window->Place();
    window->show();
    // The event loop may not run for a while yet (documents open first).
    window->repaint();
}

bool qel_qt_CSplashWindow::ContainsGlobalPoint(const qel_CPoint& point) const
{
    const QRect area(mapToGlobal(QPoint(0, 0)), size());
    return isVisible() && area.contains(QPoint(static_cast<int>(point.x), static_cast<int>(point.y)));
}

void qel_qt_CSplashWindow::CloseWindow()
{
    // The terminator closes the splash from inside the delivery of some event, maybe one
    // for this very window: it goes once that delivery is over.
    qel_USplash::RemoveSplashWindow(*this);
    hide();
    deleteLater();
}

qel_qt_CSplashTerminator::qel_qt_CSplashTerminator(int32_t durationMs) : mTerminator(durationMs)
{
    Terminators().push_back(this);
    qApp->installEventFilter(this);
    if (durationMs > 0) {
        // No slot is connected to this timer: its timer events pass through eventFilter like
        // others and reach SeeEvent as kOther, which lets the terminator check its time.
        mTimer.setInterval(200);
        mTimer.start();
    }
}

qel_qt_CSplashTerminator::~qel_qt_CSplashTerminator()
{
    mTimer.stop();
    if (!mDetached)
        qApp->removeEventFilter(this);
    auto& terminators = Terminators();
    terminators.erase(std::remove(terminators.begin(), terminators.end(), this), terminators.end());
}

qel_qt_CSplashTerminator* qel_qt_CSplashTerminator::GetCurrent()
{
    return Terminators().empty() ? nullptr : Terminators().back();
}

void qel_qt_CSplashTerminator::DeleteAll()
{
    // Ends because the destructor takes the terminator off the list; without that erase the same
    // pointer would be deleted again.
    while (!Terminators().empty())
        delete Terminators().back();
    qel_USplash::CloseSplashWindows();
    // CloseWindow leaves the deletion to deleteLater, which needs an event loop; sending the
    // posted deletions here takes its place. The null receiver covers pending deletions of other
    // objects as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool qel_qt_CSplashTerminator::eventFilter(QObject* watched, QEvent* event)
{
    if (mDetached)
        return QObject::eventFilter(watched, event);
    bool goOn = true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress: {
        // A press travels up the widget tree as one notification per widget; the first one
        // decides, and the later ones see the same answer.
        const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
        goOn = mTerminator.SeeEvent(qel_CSplashTerminator::EEvent::kMouseDown, qel_CPoint(global.x(), global.y()));
        break;
    }
    case QEvent::KeyPress:
        goOn = mTerminator.SeeEvent(qel_CSplashTerminator::EEvent::kKeyDown);
        break;
    case QEvent::Show:
        // Without a window manager the stay-on-top hint does nothing, and a window of the
        // program shown later would cover the splash: it comes up again once that window
        // is on the screen.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            dynamic_cast<qel_qt_CSplashWindow*>(watched) == nullptr) {
            // With this as the context, the call is dropped if the terminator is deleted first.
            // Splash windows are left out by the test above, so their own Show doesn't trigger it.
            QTimer::singleShot(0, this, [] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    auto* splash = dynamic_cast<qel_qt_CSplashWindow*>(top);
                    if (splash != nullptr && splash->isVisible()) {
                        splash->Place();
                        splash->raise();
                    }
                }
            });
        }
        goOn = mTerminator.SeeEvent(qel_CSplashTerminator::EEvent::kOther);
        break;
    default:
        goOn = mTerminator.SeeEvent(qel_CSplashTerminator::EEvent::kOther);
        break;
    }
    if (mTerminator.IsFinished())
        Finish();
    // Returning true swallows the event: when SeeEvent answers false, the press or key doesn't
    // reach its target.
    return !goOn || QObject::eventFilter(watched, event);
}

// The steps may run twice: a window closed inside SeeEvent can send events that come back into
// eventFilter and finish there first.
void qel_qt_CSplashTerminator::Finish()
{
    mDetached = true;
    mTimer.stop();
    qApp->removeEventFilter(this);
    deleteLater();
}
