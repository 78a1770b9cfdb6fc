// CSplashWindow: the program's start-up splash: its name, version and notice, and the hot
// spots that open help pages.
#pragma once

#include "qel_qt_CSplashWindow.h"

#include <functional>

// 500 x 334, drawn in the about box's colours. A click in the first hot spot (string list
// 448 item 1) opens help item 0, one in the second (item 2) help item 2; an empty hot spot
// is never hit. The opener is the application's help-item command; it runs at the next
// turn of the event loop, once the click has been handled. Main thread.
class CSplashWindow : public qel_qt_CSplashWindow {
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 334;
    // How long the splash of the start-up stays, in milliseconds.
    static constexpr int32_t kStartupDurationMs = 20000;

    explicit CSplashWindow(std::function<void(int32_t)> openHelpItem);

    // The help item a click at a point of the window opens (0 or 2), or -1 for none.
    static int32_t FindHotSpot(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void(int32_t)> mOpenHelpItem;
};
