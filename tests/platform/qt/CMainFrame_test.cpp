#include "CMainFrame.h"

#include "CQuarloAppFixture.h"
#include "qel_CStatusBar.h"
#include "vl_CToolbarWindow.h"

#include <QElapsedTimer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CMainFrameStatusBar = CQuarloAppFixture;

// The framework's status texts reach the main window's bar two blanks in; an empty or
// missing text shows the program's name; a caption already shown is not set again (the
// bar announces no change). Rows run in order, each after the one before.
TEST_F(CMainFrameStatusBar, ShowsTextsTwoBlanksInAndLeavesAnUnchangedCaption)
{
    QStatusBar& bar = *mApp->GetMainFrame().statusBar();
    int changes = 0;
    QObject::connect(&bar, &QStatusBar::messageChanged, [&changes] { ++changes; });
    struct Row {
        const char* name;
        const char* text;
        std::string caption;
        int changes;
    };
    const std::vector<Row> rows = {
        {"a text", "Cases: 3", "  Cases: 3", 1},
        {"the same text again", "Cases: 3", "  Cases: 3", 0},
        {"another text", "Cases: 4", "  Cases: 4", 1},
        {"an empty text", "", "  Quarlo", 1},
        {"no text, the default already shown", nullptr, "  Quarlo", 0},
        {"a text that begins with blanks", "  x", "    x", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        changes = 0;
        qel_CStatusBar::Get().SetText(nullptr, row.text);
        EXPECT_EQ(bar.currentMessage().toStdString(), row.caption);
        EXPECT_EQ(changes, row.changes);
    }
    // The default text, twice: shown once.
    changes = 0;
    qel_CStatusBar::Get().ShowDefaultText(nullptr);
    qel_CStatusBar::Get().ShowDefaultText(nullptr);
    EXPECT_EQ(bar.currentMessage().toStdString(), "  Quarlo");
    EXPECT_EQ(changes, 1);
}

using CMainFrameFileDrop = CQuarloAppFixture;

// Files dropped on the main window outside a page open as documents; a drop that holds no
// local file (a web address, text) is refused and opens nothing.
TEST_F(CMainFrameFileDrop, OpensDroppedDocumentsAndRefusesOtherDrops)
{
    CMainFrame& frame = mApp->GetMainFrame();
    const QString folder = QStringLiteral(QUARLO_RESOURCE_DIR "/Sample Documents/");
    // Rows: what is dropped, whether the drop is taken, and the titles open afterwards.
    struct Row {
        const char* name;
        QList<QUrl> urls;
        QString text;
        bool accepted;
        std::vector<std::string> titles;
    };
    const std::vector<Row> rows = {
        {"a web address", {QUrl(QStringLiteral("https://example.org/a.qro"))}, {}, false, {"Untitled"}},
        {"text", {}, QStringLiteral("/tmp/a.qro"), false, {"Untitled"}},
        {"two documents",
         {QUrl::fromLocalFile(folder + QStringLiteral("Plant Heights.qro")),
          QUrl::fromLocalFile(folder + QStringLiteral("Town Weather.qro"))},
         {},
         true,
         {"Untitled", "Plant Heights.qro", "Town Weather.qro"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QMimeData data;
        if (!row.urls.isEmpty())
            data.setUrls(row.urls);
        if (!row.text.isEmpty())
            data.setText(row.text);
        const QPoint at(frame.width() / 2, frame.height() - 40);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        EXPECT_EQ(enter.isAccepted(), row.accepted);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QApplication::sendEvent(&frame, &drop);
        EXPECT_EQ(drop.isAccepted(), row.accepted);
        std::vector<std::string> titles;
        for (CVelmoraDoc* document : mApp->GetDocuments())
            titles.push_back(document->GetDocument().GetTitle());
        EXPECT_EQ(titles, row.titles);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

using CMainFrameToolShelf = CQuarloAppFixture;

// A right click anywhere on the tool shelf (the strip below its buttons, a separator, the
// room after the last button) opens no menu that could hide it; and were one to come up,
// choosing its items (as a user unchecking the shelf would) still leaves the shelf shown.
TEST_F(CMainFrameToolShelf, StaysShownWhereverItIsRightClicked)
{
    vl_CToolbarWindow& shelf = mApp->GetMainFrame().GetToolShelf();
    ASSERT_TRUE(shelf.isVisible());
    QWidget* pointer = shelf.widgetForAction(shelf.GetToolAction(vl_CToolbarWindow::kPointerTool));
    ASSERT_NE(pointer, nullptr);
    const QRect button = pointer->geometry();
    struct Row {
        const char* name;
        QPoint at;
    };
    const std::vector<Row> rows = {
        {"the strip below the buttons", QPoint(button.center().x(), shelf.height() - 1)},
        {"the gap after the first button", QPoint(button.right() + 3, button.center().y())},
        {"the room past the last button", QPoint(shelf.width() - 2, shelf.height() / 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RightButton(shelf, QEvent::MouseButtonPress, row.at);
        QContextMenuEvent context(QContextMenuEvent::Mouse, row.at, shelf.mapToGlobal(row.at));
        QApplication::sendEvent(&shelf, &context);
        RightButton(shelf, QEvent::MouseButtonRelease, row.at);
        std::vector<std::string> offered;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 50) {
            QApplication::processEvents();
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions()) {
                    offered.push_back(action->text().toStdString());
                    action->trigger();
                }
                menu->close();
            }
        }
        EXPECT_TRUE(offered.empty());
        EXPECT_TRUE(shelf.isVisible());
    }
}

// The program started afresh in the same settings folder, as a second run of it is.
class CMainFramePlace : public CQuarloAppFixture {
protected:
    void Restart()
    {
        RunDeferredCallbacks();
        qel_MAlertPresenter::Install(mAppPresenter);
        mApp.reset();
        RunDeferredCallbacks();
        mApp = std::make_unique<CVelmoraApp>(DataFolder());
        ASSERT_TRUE(mApp->InitInstance({}));
        mAppPresenter = qel_MAlertPresenter::Install(&mAlerts);
        QApplication::processEvents();
    }
    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static std::unique_ptr<QSettings> Settings()
    {
        return std::make_unique<QSettings>(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                               QStringLiteral("/Harrowfield Press/Quarlo.conf"),
                                           QSettings::IniFormat);
    }
};

// The first window of a first run fits the screen it opens on (the screen here is smaller
// than the default size).
TEST_F(CMainFramePlace, OpensWithinTheScreenTheFirstTime)
{
    ASSERT_LT(Available().width(), CMainFrame::kDefaultWidth);
    const QRect shown = mApp->GetMainFrame().geometry();
    EXPECT_TRUE(Available().contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                             << shown.height();
    EXPECT_GT(shown.width(), Available().width() / 2);
}

// Closing the window keeps its place, size and maximised state for the next run; a place
// kept from a larger screen comes back inside this one.
TEST_F(CMainFramePlace, ComesBackAsItWasClosed)
{
    const QRect area = Available();
    struct Row {
        const char* name;
        QRect left;      // the window as the user left it (empty: kept by an earlier run)
        bool maximized;
        QRect kept;      // written to the settings by that earlier run
        QRect expected;  // the window's normal place in the next run
    };
    const std::vector<Row> rows = {
        {"moved and shrunk", QRect(40, 50, 500, 380), false, {}, QRect(40, 50, 500, 380)},
        {"maximised over a smaller place", QRect(60, 70, 520, 360), true, {}, QRect(60, 70, 520, 360)},
        {"kept from a larger screen, past its corner", {}, false, QRect(900, 700, 1600, 1200), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMainFrame& frame = mApp->GetMainFrame();
        if (row.left.isValid()) {
            frame.showNormal();
            frame.setGeometry(row.left);
            if (row.maximized)
                frame.showMaximized();
            QApplication::processEvents();
            ASSERT_TRUE(frame.close());
        } else {
            Settings()->setValue(QStringLiteral("MainWindow/geometry"), row.kept);
            Settings()->setValue(QStringLiteral("MainWindow/maximized"), false);
        }
        Restart();
        CMainFrame& next = mApp->GetMainFrame();
        EXPECT_EQ(next.isMaximized(), row.maximized);
        const QRect normal = next.isMaximized() ? next.normalGeometry() : next.geometry();
        if (row.expected.isValid()) {
            EXPECT_EQ(normal, row.expected);
        }
        EXPECT_TRUE(area.contains(normal)) << normal.x() << "," << normal.y() << " " << normal.width() << "x"
                                           << normal.height();
        EXPECT_TRUE(next.GetToolShelf().isVisible());
    }
}

// Document windows keep being maximised or not: a document opened from a file that keeps
// its window's bounds leaves every document window maximised, and the state the user left
// the front one in is how document windows show after a restart, new and opened ones alike.
TEST_F(CMainFramePlace, KeepsTheDocumentWindowsMaximisedOrNot)
{
    const QString sample = QStringLiteral(QUARLO_RESOURCE_DIR "/Sample Documents/Plant Heights.qro");
    const auto front = [this] { return mApp->GetMainFrame().GetActiveChild(); };
    ASSERT_NE(front(), nullptr);
    ASSERT_TRUE(front()->isMaximized());
    CChildFrame* untitled = front();
    ASSERT_NE(mApp->OpenDocument(sample), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(front()->isMaximized()) << "the opened document";
    mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(untitled);
    QApplication::processEvents();
    EXPECT_TRUE(untitled->isMaximized()) << "the other document";

    for (const bool maximized : {false, true, false}) {
        SCOPED_TRACE(maximized ? "left maximised" : "left restored");
        // The user maximises or restores the window in front, then quits.
        if (maximized)
            front()->showMaximized();
        else
            front()->showNormal();
        QApplication::processEvents();
        ASSERT_TRUE(mApp->GetMainFrame().close());
        Restart();
        ASSERT_NE(front(), nullptr);
        EXPECT_EQ(front()->isMaximized(), maximized) << "the document of the start";
        Key(Page(), Qt::Key_N, Qt::ControlModifier, QStringLiteral("\x0e"));
        ASSERT_EQ(mApp->GetDocuments().size(), 2u);
        EXPECT_EQ(front()->isMaximized(), maximized) << "a new document";
        ASSERT_NE(mApp->OpenDocument(sample), nullptr);
        QApplication::processEvents();
        EXPECT_EQ(front()->isMaximized(), maximized) << "an opened document";
        EXPECT_TRUE(mApp->GetMainFrame().GetDocumentArea().rect().contains(front()->geometry()));
    }
}

// The rule that keeps a window on the screen: the size shrinks to the area, then the place
// moves as little as brings it inside.
TEST(CMainFrameFitInto, KeepsTheWindowInsideTheArea)
{
    const QRect area(0, 20, 800, 580);
    struct Row {
        const char* name;
        QRect wanted;
        QRect expected;
    };
    const std::vector<Row> rows = {
        {"inside already", QRect(10, 30, 300, 200), QRect(10, 30, 300, 200)},
        {"exactly the area", area, area},
        {"too wide and too tall", QRect(0, 0, 2048, 1440), area},
        {"past the right and bottom edges", QRect(700, 550, 300, 200), QRect(500, 400, 300, 200)},
        {"above and left of the area", QRect(-50, -10, 300, 200), QRect(0, 20, 300, 200)},
        {"one pixel too far right", QRect(501, 30, 300, 200), QRect(500, 30, 300, 200)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CMainFrame::FitInto(row.wanted, area), row.expected);
    }
    EXPECT_EQ(CMainFrame::FitInto(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10));
}

} // namespace
