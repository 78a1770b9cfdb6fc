/*
 * Has the factory make one window and checks its size, title and visibility through the Qt widget
 * behind it, then that the reported screen has positive width and height.
 */
#include "bdl_qt_CComponentWindowFactory.h"

#include "qel_qt_DrawingTestSupport.h"
#include "qel_qt_CWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(BdlQtComponentWindowFactory, MakesShownWindowsOfTheSizeAndTitle)
{
    EnsureDrawingPlatform();
    bdl_qt_CComponentWindowFactory factory;
    const std::unique_ptr<qel_CHostWindow> window = factory.MakeWindow("Text Object", qel_CRect(0, 0, 300, 150), nullptr);
    // The cast gives null both for no window and for one of another type, so the assertion stops
    // the test before the pointer is used.
    auto* widget = dynamic_cast<qel_qt_CWindow*>(window.get());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->width(), 300);
    EXPECT_EQ(widget->height(), 150);
    EXPECT_EQ(widget->windowTitle().toStdString(), "Text Object");
    EXPECT_TRUE(widget->isVisible());
    const qel_CRect screen = factory.GetMainScreenBounds();
    EXPECT_GT(screen.GetWidth(), 0.0);
    EXPECT_GT(screen.GetHeight(), 0.0);
}

}  // namespace
