// qel_qt_CCursorServices: the program's cursors, compiled in as Qt resources and shown as
// the application's override cursor; qel_qt_CKeyboardState: the modifier keys from Qt.
#pragma once

#include "qel_CCursor.h"
#include "qel_UKeys.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <Qt>

// A cursor image with its hot spot. Kept as an image (not a QCursor) so that cursors
// kept until exit outlive the application safely.
class qel_qt_CPlatformCursor : public qel_MPlatformCursor {
public:
    qel_qt_CPlatformCursor(QImage image, QPoint hotSpot) : mImage(std::move(image)), mHotSpot(hotSpot) {}

    const QImage& GetImage() const { return mImage; }
    QPoint GetHotSpot() const { return mHotSpot; }

private:
    QImage mImage;
    QPoint mHotSpot;
};

// Cursors are ":/cursors/framework/<n>.png" and ":/cursors/<n>.png" (the art of
// resources/cursors), with the hot spot in the PNG text "HotSpot" as "x,y" (the image's
// centre when it is missing or lies outside the image). A cursor other than the arrow is
// the application's override cursor, so it shows over every window; the arrow removes
// the override, so that each window shows its own. Needs a QGuiApplication. Main thread
// only.
class qel_qt_CCursorServices : public qel_MCursorServices {
public:
    qel_qt_CCursorServices() = default;
    // A cursor still shown goes with the services: the override cursor is removed, so that
    // the windows left (or a program started after) show their own.
    ~qel_qt_CCursorServices() override;
    qel_qt_CCursorServices(const qel_qt_CCursorServices&) = delete;
    qel_qt_CCursorServices& operator=(const qel_qt_CCursorServices&) = delete;

    std::unique_ptr<qel_MPlatformCursor> LoadCursor(bool framework, int32_t number) override;
    void SetCursor(const qel_MPlatformCursor& cursor) override;
    void SetArrowCursor() override;

    // The cursor made current last; null while the arrow is.
    const qel_MPlatformCursor* GetCurrent() const { return mCurrent; }

    static QString CursorPath(bool framework, int32_t number);
    // The hot spot the text names, or the image's centre.
    static QPoint ParseHotSpot(const QString& text, const QSize& size);

private:
    const qel_MPlatformCursor* mCurrent = nullptr;
};

// The modifier keys held now, as QGuiApplication::queryKeyboardModifiers reports them.
class qel_qt_CKeyboardState : public qel_MKeyboardState {
public:
    uint32_t GetCurrentKeyModifiers() const override;

    // Ctrl gives command, Shift shift, Alt option and Meta control.
    static uint32_t ToModifierBits(Qt::KeyboardModifiers modifiers);
};
