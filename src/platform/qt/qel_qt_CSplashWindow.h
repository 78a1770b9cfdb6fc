// qel_qt_CSplashWindow: a splash window on the screen, and the application event filter
// that feeds the framework's splash terminator.
#pragma once

#include "qel_USplash.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

// A frameless window that stays on top, centred on the screen, and kept clear of the one
// widget named to KeepClearOf (the main window's tool shelf) while that one is visible: it
// then sits centred in the room below the widget, else above it, else as high as the room
// below lets it, just under the widget. Subclasses draw it and answer its clicks. Closing
// hides it and deletes it once the event in hand is done; a window deleted in any way
// takes itself off the framework's splash list. Main thread.
class qel_qt_CSplashWindow : public QWidget, public qel_USplash::MSplashWindow {
public:
    explicit qel_qt_CSplashWindow(const QSize& size);
    ~qel_qt_CSplashWindow() override;

    // Lists the window with the framework's splash windows, attaches a terminator with the
    // duration (milliseconds, 0 or less for none) to the application's events, centres the
    // window, shows it and draws it at once. The window owns itself from here on.
    static void Show(qel_qt_CSplashWindow* window, int32_t durationMs);

    // The widget every splash window keeps clear of (none: null); the splash windows shown
    // now are placed again at once.
    static void KeepClearOf(QWidget* widget);
    // Where a window of the size goes on the screen's area: centred, or, when it would
    // overlap keepClear (global coordinates; an empty one overlaps nothing), as above.
    static QPoint PlaceClearOf(const QSize& size, const QRect& area, const QRect& keepClear);
    // Centres the window again on its screen, clear of the widget KeepClearOf names.
    void Place();

    bool ContainsGlobalPoint(const qel_CPoint& point) const override;
    void CloseWindow() override;
};

// Sees every event of the application before it is delivered and passes it to a
// qel_CSplashTerminator: mouse presses (with their place on the screen) and key presses as
// such, everything else as other events. A timer makes an event every 200 ms while a
// deadline is pending, so the splash goes at its time even when nothing else happens.
// When another top-level window of the program is shown, the splash windows are raised
// above it and placed again at the next turn of the event loop.
// Once the terminator has finished, the filter removes itself and is deleted after the
// event in hand. Made by qel_qt_CSplashWindow::Show; it owns itself. Main thread.
class qel_qt_CSplashTerminator : public QObject {
public:
    explicit qel_qt_CSplashTerminator(int32_t durationMs);
    ~qel_qt_CSplashTerminator() override;

    // The terminator attached now, or none.
    static qel_qt_CSplashTerminator* GetCurrent();
    // Deletes the attached terminator, which closes what is left of the splash, and then
    // the windows it let go; for the application's end, when no event loop runs again.
    static void DeleteAll();

    const qel_CSplashTerminator& GetTerminator() const { return mTerminator; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Finish();

    qel_CSplashTerminator mTerminator;
    QTimer mTimer;
    bool mDetached = false;
};
