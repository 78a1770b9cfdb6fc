#include "qel_qt_CCancelKeyWatcher.h"

#include "qel_UUserCancel.h"

#include <QCoreApplication>
#include <QKeyEvent>

qel_qt_CCancelKeyWatcher::qel_qt_CCancelKeyWatcher()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

qel_qt_CCancelKeyWatcher::~qel_qt_CCancelKeyWatcher()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool qel_qt_CCancelKeyWatcher::IsCancelKey(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape)
        return true;
    return event.key() == Qt::Key_Period && event.modifiers().testFlag(Qt::ControlModifier);
}

bool qel_qt_CCancelKeyWatcher::eventFilter(QObject* watched, QEvent* event)
{
    (void)watched;
    // The filter may see one press several times (at the window, then the widget, then
    // the parents a widget passes it up to); noting is idempotent.
    if (event->type() == QEvent::KeyPress && IsCancelKey(*static_cast<QKeyEvent*>(event)))
        qel_UUserCancel::NoteUserCancel();
    return false;
}
