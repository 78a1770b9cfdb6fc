/*
 * Drives the running program's tool shelf and checks which tools it shows under the statistics
 * preference and which pictures they carry. The fixture notes the preference once the base fixture
 * is up and writes it back before the base is torn down, so a test may set it freely. Tools are
 * looked up by their four-character code among the standard tools, and the shelf then gives the
 * action whose state is checked.
 */
#include "vl_CToolbarWindow.h"

#include "CQuarloAppFixture.h"
#include "vl_CAppPreferences.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The main window's shelf under the program's preferences, which the test puts back.
class VlToolbarWindowTest : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        mShown = GetAppPreferences().GetShowStatObjectsOnShelf();
    }
    void TearDown() override
    {
        // Runs even when an assertion ended the test early, so a changed setting does not reach
        // the tests that follow.
        GetAppPreferences().SetShowStatObjectsOnShelf(mShown);
        CQuarloAppFixture::TearDown();
    }
    vl_CToolbarWindow& Shelf() const { return mApp->GetMainFrame().GetToolShelf(); }
    // Entries with code 0 stand for no tool and are passed over. A code that is not among the
    // standard tools answers false, just as a hidden tool does.
    bool Visible(const char* tool) const
    {
        QAction* action = nullptr;
        for (const vl_CToolbarWindow::STool& entry : vl_CToolbarWindow::GetStandardTools()) {
            if (entry.tool != 0 && qel_FourCharText(entry.tool) == tool)
                action = Shelf().GetToolAction(entry.tool);
        }
        return action != nullptr && action->isVisible();
    }

    bool mShown = false;
};

// The statistics tools follow the preference both ways; the others always show, and an
// armed statistics tool is put down when its button goes.
TEST_F(VlToolbarWindowTest, ShowsTheStatisticsToolsAsThePreferenceSays)
{
    GetAppPreferences().SetShowStatObjectsOnShelf(true);
    for (const char* tool : {"tfes", "tfht", "tflm", "tfcl", "tftx"}) {
        SCOPED_TRACE(tool);
        EXPECT_TRUE(Visible(tool));
    }
    // Arms a statistics tool while its button still shows; without this the pointer check further
    // down would prove nothing.
    Shelf().GetToolAction(qel_FourChar("tfht"))->trigger();
    ASSERT_EQ(Shelf().GetCurrentTool(), qel_FourChar("tfht"));

    GetAppPreferences().SetShowStatObjectsOnShelf(false);
    for (const char* tool : {"tfes", "tfht", "tflm"}) {
        SCOPED_TRACE(tool);
        EXPECT_FALSE(Visible(tool));
    }
    for (const char* tool : {"tfcl", "tftb", "tfgb", "tfmt", "tfsl", "tfme", "tftx"}) {
        SCOPED_TRACE(tool);
        EXPECT_TRUE(Visible(tool));
    }
    EXPECT_EQ(Shelf().GetCurrentTool(), vl_CToolbarWindow::kPointerTool);
    int separators = 0;
    // Hidden separators stay in the action list, so only the visible ones count.
    for (QAction* action : Shelf().actions())
        separators += action->isSeparator() && action->isVisible() ? 1 : 0;
    EXPECT_EQ(separators, 2) << "after the pointer and after the summary";
}

// Every tool's button shows its picture, another one while the tool is armed; the
// collection's button shows its gold cases on the shelf.
TEST_F(VlToolbarWindowTest, ShowsEachToolsPictureOffAndOn)
{
    GetAppPreferences().SetShowStatObjectsOnShelf(true);
    for (const vl_CToolbarWindow::STool& entry : vl_CToolbarWindow::GetStandardTools()) {
        if (entry.tool == 0 || entry.tool == vl_CToolbarWindow::kPointerTool)
            continue;
        SCOPED_TRACE(entry.label);
        const QIcon icon = Shelf().GetToolAction(entry.tool)->icon();
        const QImage off = icon.pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off).toImage();
        const QImage on = icon.pixmap(QSize(32, 32), QIcon::Normal, QIcon::On).toImage();
        // A null image differs from any real one, so the comparison below would pass with one
        // picture absent.
        ASSERT_FALSE(off.isNull());
        ASSERT_FALSE(on.isNull());
        EXPECT_NE(off, on);
    }
    // The button is grabbed only after the shelf is shown and its events have run, so that it has
    // its layout.
    Shelf().show();
    QApplication::processEvents();
    QWidget* button = Shelf().widgetForAction(Shelf().GetToolAction(qel_FourChar("tfcl")));
    ASSERT_NE(button, nullptr);
    const QImage shown = button->grab().toImage();
    int gold = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor colour = shown.pixelColor(x, y);
            // Gold is a range, not one colour: (230, 170, 40) counts, while white fails on both
            // green and blue.
            gold += colour.red() > 200 && colour.green() > 120 && colour.green() < 220 && colour.blue() < 90 ? 1 : 0;
        }
    EXPECT_GT(gold, 20);
}

} // namespace
