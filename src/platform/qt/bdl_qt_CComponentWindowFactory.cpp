/*
 * Makes visible top-level windows from rectangles and turns Qt's screen geometry into framework
 * rectangles.
 */
#include "bdl_qt_CComponentWindowFactory.h"

#include "qel_qt_CWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

std::unique_ptr<qel_CHostWindow> bdl_qt_CComponentWindowFactory::MakeWindow(const qel_CString& title,
                                                                            const qel_CRect& rect, qel_CHostWindow*)
{
    // Rounded to the nearest pixel and at least 1, so an empty or inverted rectangle still gives a
    // window.
    const int width = std::max(1, static_cast<int>(std::lround(rect.GetWidth())));
    const int height = std::max(1, static_cast<int>(std::lround(rect.GetHeight())));
    auto window = std::make_unique<qel_qt_CWindow>(width, height);
    window->SetTitle(title);
    window->show();
    return window;
}

qel_CRect bdl_qt_CComponentWindowFactory::GetMainScreenBounds() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return qel_CRect(0, 0, 1024, 768);
    const QRect area = screen->availableGeometry();
    // QRect::right() is left + width - 1: for left 0 and width 1920 it is 1919, so adding 1 gives
    // the edge 1920.
    return qel_CRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
}
