#include "qel_qt_CPointerService.h"

#include "qel_qt_ControlTestSupport.h"

#include <QCursor>

#include <gtest/gtest.h>

namespace {

class QelQtPointerService : public CControlWindowTest {};

} // namespace

// The window under a point is the framework window shown there; a point off every window
// and an unset point find none.
TEST_F(QelQtPointerService, FindsTheFrameworkWindowUnderAPoint)
{
    const qel_qt_CPointerService pointer;
    EXPECT_EQ(&qel_MPointerService::Get(), &pointer);
    const qel_CPoint inside = window.LocalToGlobal(qel_CPoint(80, 50));
    EXPECT_EQ(pointer.FindWindowAt(inside), &window);
    const qel_CPoint outside = window.LocalToGlobal(qel_CPoint(500, 500));
    EXPECT_EQ(pointer.FindWindowAt(outside), nullptr);
    EXPECT_EQ(pointer.FindWindowAt(UndefinedPoint), nullptr);

    QCursor::setPos(QPoint(int(inside.x), int(inside.y)));
    const qel_CPoint mouse = pointer.GetGlobalMouse();
    EXPECT_EQ(mouse.x, std::floor(inside.x));
    EXPECT_EQ(mouse.y, std::floor(inside.y));
}
