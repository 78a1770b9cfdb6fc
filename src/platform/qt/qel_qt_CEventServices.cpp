/*
 * Answers timing and modifier questions straight from Qt, and keeps the application-wide override
 * cursor in step with mCursor.
 */
#include "qel_qt_CEventServices.h"

#include "qel_qt_CWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>

qel_qt_CEventServices::qel_qt_CEventServices() = default;

qel_qt_CEventServices::~qel_qt_CEventServices()
{
    // Takes back an override still set, which would otherwise outlive this object.
    SetCursor(kArrowCursor);
}

uint32_t qel_qt_CEventServices::GetDoubleClickTicks() const
{
    const int ms = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // A tick is 1/60 second; adding 999 rounds up, so 410 ms (24.6 ticks) gives 25.
    return ms > 0 ? static_cast<uint32_t>((ms * 60 + 999) / 1000) : 0;
}

uint16_t qel_qt_CEventServices::GetCurrentModifiers() const
{
    // Asks for the keys held now, not those at the last event Qt delivered.
    return qel_qt_CWindow::ToFrameworkModifiers(QGuiApplication::queryKeyboardModifiers());
}

void qel_qt_CEventServices::SetCursor(int32_t cursor)
{
    if (cursor == mCursor) {
        return;
    }
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (cursor) {
    case 128:
        // Over something that can be dragged, and while it is dragged.
        shape = Qt::OpenHandCursor;
        break;
    case 129:
        shape = Qt::ClosedHandCursor;
        break;
    case 130:
        shape = Qt::SizeHorCursor;
        break;
    case 131:
        shape = Qt::SizeVerCursor;
        break;
    case 132:
        shape = Qt::SizeFDiagCursor;
        break;
    case 133:
        shape = Qt::SizeBDiagCursor;
        break;
    case 139:
        shape = Qt::SizeAllCursor;
        break;
    default:
        break;
    }
    // One override cursor at most: the arrow is the windows' own cursor.
    if (mCursor != kArrowCursor) {
        QGuiApplication::restoreOverrideCursor();
    }
    // Numbers without a shape above are stored as the arrow, so mCursor differs from kArrowCursor
    // only while an override is set, and restore calls stay paired with set calls.
    mCursor = shape == Qt::ArrowCursor ? kArrowCursor : cursor;
    if (mCursor != kArrowCursor) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
}
