/*
 * Numbered cursor images are loaded from Qt resources and shown through the application's override
 * cursor, and Qt's modifier flags are turned into the framework's key bits. mCurrent records
 * whether this object has an entry on Qt's stack of override cursors. The first cursor pushes that
 * entry, later ones replace it, and the arrow or the destructor takes it off.
 */
#include "qel_qt_CCursorServices.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QStringList>

QString qel_qt_CCursorServices::CursorPath(bool framework, int32_t number)
{
    return framework ? QStringLiteral(":/cursors/framework/%1.png").arg(number)
                     : QStringLiteral(":/cursors/%1.png").arg(number);
}

QPoint qel_qt_CCursorServices::ParseHotSpot(const QString& text, const QSize& size)
{
    const QPoint centre(size.width() / 2, size.height() / 2);
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) {
        return centre;
    }
    bool xOk = false;
    bool yOk = false;
    const int x = parts[0].trimmed().toInt(&xOk);
    const int y = parts[1].trimmed().toInt(&yOk);
    // For a 16 by 16 image "15,0" is accepted, while "16,0", "-1,4" and "a,3" give the centre (8,
    // 8).
    if (!xOk || !yOk || x < 0 || y < 0 || x >= size.width() || y >= size.height()) {
        return centre;
    }
    return QPoint(x, y);
}

std::unique_ptr<qel_MPlatformCursor> qel_qt_CCursorServices::LoadCursor(bool framework, int32_t number)
{
    QImage image(CursorPath(framework, number));
    if (image.isNull()) {
        return nullptr;
    }
    const QPoint hotSpot = ParseHotSpot(image.text(QStringLiteral("HotSpot")), image.size());
    return std::make_unique<qel_qt_CPlatformCursor>(image, hotSpot);
}

qel_qt_CCursorServices::~qel_qt_CCursorServices() { SetArrowCursor(); }

void qel_qt_CCursorServices::SetCursor(const qel_MPlatformCursor& cursor)
{
    if (mCurrent == &cursor) {
        return;
    }
    // The cast is unchecked: the cursor must be of the class that LoadCursor makes.
    const auto& ours = static_cast<const qel_qt_CPlatformCursor&>(cursor);
    const QCursor shown(QPixmap::fromImage(ours.GetImage()), ours.GetHotSpot().x(), ours.GetHotSpot().y());
    // Changing the top entry keeps the stack one deep, so a single restore in SetArrowCursor
    // undoes any number of changes.
    if (mCurrent != nullptr) {
        QGuiApplication::changeOverrideCursor(shown);
    } else {
        QGuiApplication::setOverrideCursor(shown);
    }
    mCurrent = &cursor;
}

void qel_qt_CCursorServices::SetArrowCursor()
{
    if (mCurrent != nullptr) {
        QGuiApplication::restoreOverrideCursor();
        mCurrent = nullptr;
    }
}

uint32_t qel_qt_CKeyboardState::GetCurrentKeyModifiers() const
{
    // This asks the window system for the present state, not the state at the last event Qt
    // handled.
    return ToModifierBits(QGuiApplication::queryKeyboardModifiers());
}

uint32_t qel_qt_CKeyboardState::ToModifierBits(Qt::KeyboardModifiers modifiers)
{
    uint32_t bits = 0;
    if (modifiers.testFlag(Qt::ControlModifier)) {
        bits |= kCommandKeyBit;
    }
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        bits |= kShiftKeyBit;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        bits |= kOptionKeyBit;
    }
    if (modifiers.testFlag(Qt::MetaModifier)) {
        bits |= kControlKeyBit;
    }
    return bits;
}
