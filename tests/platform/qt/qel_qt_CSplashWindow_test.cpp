// The splash window on the screen and the event filter that takes it down: Qt events sent
// through the application reach the terminator before their receivers.
#include "qel_qt_CSplashWindow.h"

#include "CSplashWindow.h"
#include "qel_qt_DrawingTestSupport.h"

#include "qel_UClock.h"
#include "quarlo_Resources.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CFakeClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return milliseconds; }
    double milliseconds = 1000000;
};

// A splash that logs the presses it receives.
class CLoggingSplash : public qel_qt_CSplashWindow {
public:
    explicit CLoggingSplash(std::vector<std::string>& log) : qel_qt_CSplashWindow(QSize(200, 100)), mLog(log) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        mLog.push_back("splash press " + std::to_string(event->position().toPoint().x()));
    }

private:
    std::vector<std::string>& mLog;
};

// A window of the program under the splash, logging presses and keys.
class CLoggingWidget : public QWidget {
public:
    explicit CLoggingWidget(std::vector<std::string>& log) : mLog(log) { resize(300, 300); }

protected:
    void mousePressEvent(QMouseEvent*) override { mLog.push_back("window press"); }
    void keyPressEvent(QKeyEvent*) override { mLog.push_back("window key"); }

private:
    std::vector<std::string>& mLog;
};

class QelQtSplashWindow : public CDrawingTest {
protected:
    QelQtSplashWindow()
    {
        mPrevious = qel_MClock::Install(&clock);
        other.show();
    }
    ~QelQtSplashWindow() override
    {
        qel_qt_CSplashWindow::KeepClearOf(nullptr);
        qel_qt_CSplashTerminator::DeleteAll();
        qel_MClock::Install(mPrevious);
    }

    CLoggingSplash* ShowSplash(int32_t duration)
    {
        auto* splash = new CLoggingSplash(log);
        qel_qt_CSplashWindow::Show(splash, duration);
        window = splash;
        return splash;
    }
    void Press(QWidget& widget, QPoint local)
    {
        QMouseEvent press(QEvent::MouseButtonPress, local, widget.mapToGlobal(QPointF(local)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
    }
    void KeyTo(QWidget& widget)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&widget, &key);
    }
    // Any event at all, to a plain object.
    void SomeEvent()
    {
        QObject object;
        QEvent event(QEvent::User);
        QApplication::sendEvent(&object, &event);
    }
    // Whether the splash is still up; the windows it let go are deleted first.
    bool SplashUp()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qel_USplash::CountSplashWindows() > 0;
    }

    CFakeClock clock;
    std::vector<std::string> log;
    CLoggingWidget other{log};
    QPointer<qel_qt_CSplashWindow> window;

private:
    qel_MClock* mPrevious = nullptr;
};

using Strings = std::vector<std::string>;

} // namespace

// Shown: listed, visible, centred on the screen, with a terminator attached.
TEST_F(QelQtSplashWindow, ShowsCentredWithATerminator)
{
    CLoggingSplash* splash = ShowSplash(0);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(qel_USplash::GetFirstSplashWindow(), splash);
    ASSERT_NE(qel_qt_CSplashTerminator::GetCurrent(), nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(splash->geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(splash->geometry().center().y() - screen.center().y()), 1);
    EXPECT_TRUE(splash->ContainsGlobalPoint(qel_CPoint(splash->mapToGlobal(QPoint(5, 5)).x(),
                                                       splash->mapToGlobal(QPoint(5, 5)).y())));
    EXPECT_FALSE(splash->ContainsGlobalPoint(qel_CPoint(splash->mapToGlobal(QPoint(-1, 5)).x(),
                                                        splash->mapToGlobal(QPoint(-1, 5)).y())));
}

// Kept clear of a widget: centred where that overlaps nothing; else centred in the room
// below it, else in the room above it, else just under it as high as the screen lets it.
// The rows: a 500 x 334 splash on the 800 x 500 screen of a scale of 2, the tool shelf
// across the top, in the middle, at the bottom, and a screen too low for either room.
TEST(QelQtSplashPlacement, KeepsClearOfTheWidget)
{
    struct SRow {
        const char* name;
        QRect area;
        QRect keepClear;
        QPoint expected;
    };
    const QSize size(500, 334);
    const SRow rows[] = {
        {"nothing to keep clear of", QRect(0, 0, 800, 500), QRect(), QPoint(150, 83)},
        {"a shelf the centred splash misses", QRect(0, 0, 800, 500), QRect(0, 20, 800, 40), QPoint(150, 83)},
        {"a shelf across the top", QRect(0, 0, 800, 500), QRect(0, 24, 800, 84), QPoint(150, 137)},
        {"a shelf across the middle", QRect(0, 0, 800, 800), QRect(0, 300, 800, 80), QPoint(150, 423)},
        {"a shelf at the bottom", QRect(0, 0, 800, 500), QRect(0, 400, 800, 80), QPoint(150, 33)},
        {"no room either side", QRect(0, 0, 800, 400), QRect(0, 100, 800, 80), QPoint(150, 66)},
        {"an area off the origin", QRect(100, 50, 800, 500), QRect(100, 74, 800, 84), QPoint(250, 187)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint placed = qel_qt_CSplashWindow::PlaceClearOf(size, row.area, row.keepClear);
        EXPECT_EQ(placed, row.expected);
        const QRect splash(placed, size);
        EXPECT_TRUE(row.area.contains(splash)) << "on the screen";
        if (std::string(row.name) != "no room either side") {
            EXPECT_FALSE(splash.intersects(row.keepClear));
        }
    }
}

// A splash shown while the widget to keep clear of lies across where the centred splash's
// top would be sits below it; one shown first is placed again when another window of the program shows, at
// the next turn of the event loop.
TEST_F(QelQtSplashWindow, KeepsClearOfTheNamedWidget)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget shelf(nullptr, Qt::Window | Qt::FramelessWindowHint);
    shelf.setGeometry(screen.left(), screen.center().y() - 186, screen.width(), 60);
    shelf.show();
    qel_qt_CSplashWindow::KeepClearOf(&shelf);
    CLoggingSplash* splash = ShowSplash(0);
    const QRect shelfRect(shelf.mapToGlobal(QPoint(0, 0)), shelf.size());
    EXPECT_FALSE(splash->geometry().intersects(shelfRect));
    EXPECT_GT(splash->geometry().top(), shelfRect.bottom());

    shelf.hide();
    qel_qt_CSplashWindow::KeepClearOf(&shelf);
    EXPECT_LE(std::abs(splash->geometry().center().y() - screen.center().y()), 1) << "centred while it is hidden";
    shelf.show();
    QApplication::processEvents();
    EXPECT_FALSE(splash->geometry().intersects(QRect(shelf.mapToGlobal(QPoint(0, 0)), shelf.size())));
    qel_qt_CSplashWindow::KeepClearOf(nullptr);
}

// A press on another window is swallowed and the splash goes at the next event; a press on
// the splash reaches it first; a key goes on to its window and closes the splash at once.
TEST_F(QelQtSplashWindow, GoesOnAClickOrAKeyAndSwallowsClicksElsewhere)
{
    CLoggingSplash* splash = ShowSplash(0);
    Press(other, QPoint(10, 10));
    EXPECT_TRUE(log.empty());
    SomeEvent();
    EXPECT_FALSE(SplashUp());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(qel_qt_CSplashTerminator::GetCurrent(), nullptr);
    // Without a splash the program's windows hear their presses again.
    Press(other, QPoint(10, 10));
    EXPECT_EQ(log, (Strings{"window press"}));

    log.clear();
    splash = ShowSplash(0);
    Press(*splash, QPoint(40, 30));
    EXPECT_EQ(log, (Strings{"splash press 40"}));
    EXPECT_EQ(qel_USplash::CountSplashWindows(), 1u);
    SomeEvent();
    EXPECT_FALSE(SplashUp());

    log.clear();
    ShowSplash(0);
    KeyTo(other);
    EXPECT_EQ(log, (Strings{"window key"}));
    EXPECT_FALSE(SplashUp());
}

// With a duration the splash goes at the first event at or after its deadline; without one
// it never times out.
TEST_F(QelQtSplashWindow, GoesAtTheFirstEventAfterTheDeadline)
{
    ShowSplash(1000);
    clock.milliseconds += 999;
    SomeEvent();
    EXPECT_TRUE(SplashUp());
    clock.milliseconds += 1;
    SomeEvent();
    EXPECT_FALSE(SplashUp());

    ShowSplash(0);
    clock.milliseconds += 1e9;
    SomeEvent();
    EXPECT_TRUE(SplashUp());
}

// Deleting the terminators closes and deletes what is still up.
TEST_F(QelQtSplashWindow, DeletingTheTerminatorsTakesTheSplashDown)
{
    ShowSplash(0);
    ShowSplash(5000);
    EXPECT_EQ(qel_USplash::CountSplashWindows(), 2u);
    qel_qt_CSplashTerminator::DeleteAll();
    EXPECT_EQ(qel_USplash::CountSplashWindows(), 0u);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(qel_qt_CSplashTerminator::GetCurrent(), nullptr);
}

// The program's splash: the hot spots of string list 448 (edges included; the second one,
// "0 0 0 0", is empty and never hit) and its look.
TEST_F(QelQtSplashWindow, FindsTheProgramsHotSpots)
{
    quarlo_RegisterResources();
    struct SRow {
        QPoint point;
        int32_t item;
    };
    // "325 230 128 20": each corner, one past each edge, and the empty second spot's place.
    const SRow rows[] = {
        {{325, 230}, 0}, {{453, 250}, 0}, {{400, 240}, 0}, {{324, 240}, -1},
        {{454, 240}, -1}, {{400, 229}, -1}, {{400, 251}, -1}, {{0, 0}, -1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.point.x()) + " " + std::to_string(row.point.y()));
        EXPECT_EQ(CSplashWindow::FindHotSpot(row.point), row.item);
    }

    std::vector<int32_t> opened;
    auto* splash = new CSplashWindow([&opened](int32_t item) { opened.push_back(item); });
    qel_qt_CSplashWindow::Show(splash, 0);
    window = splash;
    EXPECT_EQ(splash->size(), QSize(500, 334));
    const QImage image = splash->grab().toImage();
    EXPECT_EQ(image.pixelColor(250, 5), QColor(70, 82, 150));
    // The version line at the baseline 125 is inked.
    int dark = 0;
    for (int y = 112; y < 128; ++y)
        for (int x = 10; x < 120; ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 20);

    Press(*splash, QPoint(330, 235));
    Press(*splash, QPoint(100, 300));
    EXPECT_TRUE(opened.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, (std::vector<int32_t>{0}));
}
