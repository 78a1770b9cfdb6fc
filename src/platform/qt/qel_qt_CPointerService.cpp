/*
 * Finds the pointer and the framework window under a point by climbing from the widget there
 * through its parents.
 */
#include "qel_qt_CPointerService.h"

#include "qel_qt_CWindow.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <cmath>

qel_CPoint qel_qt_CPointerService::GetGlobalMouse() const
{
    const QPoint pos = QCursor::pos();
    return qel_CPoint(pos.x(), pos.y());
}

qel_CHostWindow* qel_qt_CPointerService::FindWindowAt(const qel_CPoint& global) const
{
    // Converting NaN or infinity to int is undefined. Floor keeps negative places right: -0.5
    // becomes -1, where a plain cast gives 0.
    if (!std::isfinite(global.x) || !std::isfinite(global.y))
        return nullptr;
    for (QWidget* widget = QApplication::widgetAt(QPoint(int(std::floor(global.x)), int(std::floor(global.y))));
         widget != nullptr; widget = widget->parentWidget()) {
        if (auto* window = dynamic_cast<qel_qt_CWindow*>(widget))
            return window;
    }
    return nullptr;
}
