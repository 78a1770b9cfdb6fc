#include "CVelmoraApp.h"

#include "bdl_CComponentFrame.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_CTextComponent.h"
#include "bdl_MDocument.h"
#include "qel_CEditMenuHandler.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_qt_CMenuBar.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "QuarloCommandLineInfo.h"
#include "qel_CFrameView.h"
#include "qel_MEventHandler.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UDeferredCalls.h"
#include "qel_qt_DrawingTestSupport.h"
#include "vl_CAppInfo.h"
#include "vl_CCaseCommands.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCorralView.h"
#include "vl_CDocument.h"
#include "vl_CContainerContent.h"
#include "vl_CEmptyPageContent.h"
#include "vl_CToolbarWindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {
// What the page was asked to make.
struct SPlacement {
    qel_FourCC componentClass;
    double h;
    double v;
};
std::vector<SPlacement> gPlacements;

// An empty page that takes every new object the tools ask for and remembers where.
class CRecordingContent : public vl_CEmptyPageContent {
public:
    bool CreateComponent(qel_FourCC classID, double h, double v) override
    {
        gPlacements.push_back({classID, h, v});
        return true;
    }
};

struct CAlertRecorder : qel_MAlertPresenter {
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Runs the action once the next modal dialog is up (the dialog's own loop runs it).
void WhenModal(std::function<void(QWidget&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        action(*modal);
    });
    timer->start();
}

// The real application object, started headless, with its preferences in a folder of
// the test and alerts recorded.
class CVelmoraAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureDrawingPlatform();
        mFolder = std::filesystem::temp_directory_path() /
                  (std::string("quarlo-app-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                   std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder / "config");
        setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
        gPlacements.clear();
        vl_CDocument::SetContentFactory([] { return std::make_unique<CRecordingContent>(); });
        mApp = std::make_unique<CVelmoraApp>(QStringLiteral(QUARLO_RESOURCE_DIR));
    }
    void TearDown() override
    {
        if (mAppPresenter != nullptr)
            qel_MAlertPresenter::Install(mAppPresenter);
        // Whatever is left closes without questions.
        for (CVelmoraDoc* document : mApp->GetDocuments())
            document->GetDocument().SetChanged(false);
        mApp.reset();
        vl_CDocument::SetContentFactory(nullptr);
        std::filesystem::remove_all(mFolder);
    }
    void Start(const QStringList& arguments = {})
    {
        ASSERT_TRUE(mApp->InitInstance(arguments));
        mAppPresenter = qel_MAlertPresenter::Install(&mAlerts);
    }
    CChildFrame* Active() const { return mApp->GetMainFrame().GetActiveChild(); }
    static void Mouse(QWidget& widget, QEvent::Type type, QPointF local, Qt::MouseButton button)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, local, widget.mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    static void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&widget, &press);
    }
    static std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path mFolder;
    std::unique_ptr<CVelmoraApp> mApp;
    CAlertRecorder mAlerts;
    qel_MAlertPresenter* mAppPresenter = nullptr;
};

TEST_F(CVelmoraAppTest, StartsInOrderWithAnUntitledDocument)
{
    Start();
    EXPECT_EQ(mApp->GetStartupSteps(),
              (std::vector<std::string>{"resources", "registration", "locale", "preferences", "random", "units",
                                        "functions", "services", "main window", "menus", "idle", "escape",
                                        "documents"}));
    ASSERT_EQ(mApp->GetDocuments().size(), 1u);
    EXPECT_EQ(mApp->GetDocuments()[0]->GetDocument().GetTitle(), "Untitled");
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->windowTitle().toStdString(), "Untitled");
    EXPECT_TRUE(Active()->isMaximized());
    EXPECT_TRUE(mApp->GetMainFrame().isVisible());
    EXPECT_EQ(mApp->GetMainFrame().statusBar()->currentMessage().toStdString(), "Quarlo");
    std::vector<std::string> titles;
    for (QAction* action : mApp->GetMainFrame().menuBar()->actions())
        titles.push_back(action->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "Object", "Window", "Help"}));
    EXPECT_EQ(CVelmoraApp::GetOpenFilters().front().toStdString(), "Quarlo Files (*.qro *.zb *.zbl)");
}

TEST_F(CVelmoraAppTest, PlacesSavesClosesAndOpensADocument)
{
    Start();
    CVelmoraDoc* second = mApp->NewDocument();
    EXPECT_EQ(second->GetDocument().GetTitle(), "Untitled 2");
    CVelmoraView& view = Active()->GetView();
    CQuarloPageWindow& page = view.GetPage();
    vl_CToolbarWindow& shelf = mApp->GetMainFrame().GetToolShelf();

    // A tool placed with the mouse: the outline follows on the grid, the release makes it.
    shelf.GetToolAction(qel_FourChar("tfgb"))->trigger();
    EXPECT_EQ(shelf.GetCurrentTool(), qel_FourChar("tfgb"));
    Mouse(page, QEvent::MouseMove, QPointF(42, 1), Qt::NoButton);
    ASSERT_TRUE(view.GetPlacementOutline().has_value());
    EXPECT_EQ(view.GetPlacementOutline()->topLeft(), QPointF(40, 5));
    EXPECT_TRUE(view.IsPlacementTimerRunning());
    // Drawn inverting the white page: its corner is black, the page beside it white.
    QApplication::processEvents();
    const QImage shown = page.grab().toImage();
    auto blackAlong = [&shown](int x0, int y0, int dx, int dy) {
        int count = 0;
        for (int i = 0; i < 40; ++i)
            count += shown.pixelColor(x0 + i * dx, y0 + i * dy) == QColor(Qt::black) ? 1 : 0;
        return count;
    };
    // Dotted: every third pixel of the top and left edges, none just outside.
    EXPECT_GE(blackAlong(40, 5, 1, 0), 12);
    EXPECT_GE(blackAlong(40, 5, 0, 1), 12);
    EXPECT_EQ(blackAlong(40, 3, 1, 0), 0);
    EXPECT_EQ(blackAlong(38, 5, 0, 1), 0);
    Mouse(page, QEvent::MouseButtonPress, QPointF(123, 48), Qt::LeftButton);
    Mouse(page, QEvent::MouseButtonRelease, QPointF(123, 48), Qt::LeftButton);
    ASSERT_EQ(gPlacements.size(), 1u);
    EXPECT_EQ(gPlacements[0].componentClass, qel_FourChar("graf"));
    EXPECT_EQ(gPlacements[0].h, 125);
    EXPECT_EQ(gPlacements[0].v, 50);
    EXPECT_EQ(shelf.GetCurrentTool(), vl_CToolbarWindow::kPointerTool);
    EXPECT_FALSE(view.GetPlacementOutline().has_value());
    EXPECT_TRUE(second->GetDocument().IsChanged());
    EXPECT_EQ(Active()->windowTitle().toStdString(), "Untitled 2 *");
    EXPECT_EQ(mApp->GetMainFrame().windowTitle().toStdString(), "Quarlo - [Untitled 2 *]");

    // Save by its shortcut: the untitled document asks for a file; the name typed gets
    // ".qro".
    const std::filesystem::path saved = mFolder / "lesson.qro";
    WhenModal([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString((mFolder / "lesson").string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    Key(page, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(second->GetDocument().IsChanged());
    EXPECT_EQ(second->GetDocument().GetTitle(), "lesson.qro");
    const std::vector<uint8_t> bytes = ReadFile(saved);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "QrloVDoc");

    // Close with the question answered: a changed document asks, Discard closes it.
    second->GetDocument().MarkChanged();
    std::string question;
    WhenModal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        question = box->text().toStdString();
        box->button(QMessageBox::Discard)->click();
    });
    EXPECT_TRUE(Active()->close());
    QApplication::processEvents();
    EXPECT_EQ(question, "Save changes to lesson.qro?");
    ASSERT_EQ(mApp->GetDocuments().size(), 1u);
    EXPECT_EQ(ReadFile(saved), bytes);

    // Cancel keeps the document open.
    CVelmoraDoc* first = mApp->GetDocuments()[0];
    first->GetDocument().MarkChanged();
    WhenModal([](QWidget& modal) { qobject_cast<QMessageBox*>(&modal)->button(QMessageBox::Cancel)->click(); });
    EXPECT_FALSE(first->GetFrame()->close());
    EXPECT_EQ(mApp->GetDocuments().size(), 1u);
    first->GetDocument().SetChanged(false);

    // Open again: the file's name, unchanged, writable; a second open brings it forward.
    CVelmoraDoc* reopened = mApp->OpenDocument(QString::fromStdString(saved.string()));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetDocument().GetTitle(), "lesson.qro");
    EXPECT_FALSE(reopened->GetDocument().IsChanged());
    EXPECT_TRUE(reopened->GetDocument().IsWritable());
    EXPECT_EQ(mApp->OpenDocument(QString::fromStdString(saved.string())), reopened);
    EXPECT_EQ(mApp->GetDocuments().size(), 2u);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The documents of the program itself: the component container's page.
class CVelmoraAppPageTest : public CVelmoraAppTest {
protected:
    void SetUp() override
    {
        CVelmoraAppTest::SetUp();
        vl_CDocument::SetContentFactory(nullptr);
    }
    static vl_CContainerContent& Content(CVelmoraDoc& document)
    {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    }
    // Arms the Text tool and places a text box with the mouse at the point.
    void PlaceText(CQuarloPageWindow& page, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tftx"))->trigger();
        Mouse(page, QEvent::MouseMove, point, Qt::NoButton);
        Mouse(page, QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(page, QEvent::MouseButtonRelease, point, Qt::LeftButton);
    }
    static void Type(QWidget& widget, const std::string& text)
    {
        for (const char c : text)
            Key(widget, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    }
    // The page as shown, after the pending updates.
    static QImage Shown(CQuarloPageWindow& page)
    {
        QApplication::processEvents();
        return page.grab().toImage();
    }
    // Pixels of the rectangle darker than light grey.
    static int DarkPixels(const QImage& image, const QRect& rect)
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return count;
    }
};

TEST_F(CVelmoraAppPageTest, PlacesATextBoxTypesSavesClosesAndOpensIt)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();

    // The outline shows the text box's own size; placed with the mouse on the 5-unit grid,
    // the new text box fills it and starts editing once the event is over.
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tftx"))->trigger();
    Mouse(page, QEvent::MouseMove, QPointF(42, 61), Qt::NoButton);
    ASSERT_TRUE(Active()->GetView().GetPlacementOutline().has_value());
    EXPECT_EQ(*Active()->GetView().GetPlacementOutline(), QRectF(40, 60, 175, 50));
    Mouse(page, QEvent::MouseButtonPress, QPointF(42, 61), Qt::LeftButton);
    Mouse(page, QEvent::MouseButtonRelease, QPointF(42, 61), Qt::LeftButton);
    vl_CContainerContent& content = Content(*document);
    ASSERT_EQ(content.CountComponents(), 1);
    bdl_COverlapFrameContainer& shownPage = content.GetPage();
    EXPECT_EQ(content.GetShownWindow(), &page);
    auto* frame = dynamic_cast<bdl_CTextFrame*>(shownPage.GetFirstFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetFrameInCanvas().Equals(qel_CRect(40, 60, 215, 110)));
    EXPECT_TRUE(document->GetDocument().IsChanged());
    EXPECT_EQ(Active()->windowTitle().toStdString(), "Untitled *");
    QApplication::processEvents();
    ASSERT_TRUE(frame->IsEditing());
    Type(page, "hello");

    // Save takes the text being typed.
    const std::filesystem::path saved = mFolder / "hello.qro";
    WhenModal([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(saved.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    Key(page, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(document->GetDocument().IsChanged());
    EXPECT_EQ(frame->GetContent()->GetText(), "hello");

    // Closed without a question, opened again: the text box with its text, drawn.
    EXPECT_TRUE(Active()->close());
    QApplication::processEvents();
    EXPECT_TRUE(mApp->GetDocuments().empty());
    CVelmoraDoc* reopened = mApp->OpenDocument(QString::fromStdString(saved.string()));
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->GetDocument().IsChanged());
    vl_CContainerContent& again = Content(*reopened);
    ASSERT_EQ(again.CountComponents(), 1);
    auto* text = dynamic_cast<bdl_CTextComponent*>(again.GetComponents().GetFirstComponent());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextContent()->GetText(), "hello");
    CQuarloPageWindow& shown = Active()->GetView().GetPage();
    EXPECT_EQ(again.GetShownWindow(), &shown);
    ASSERT_EQ(again.CountFrames(), 1);
    EXPECT_TRUE(again.GetPage().GetFirstFrame()->GetFrameInCanvas().Equals(qel_CRect(40, 60, 215, 110)));
    // The text in black at the box's left, white paper after it and around the box.
    const QImage image = Shown(shown);
    EXPECT_GT(DarkPixels(image, QRect(40, 60, 60, 20)), 20);
    EXPECT_EQ(DarkPixels(image, QRect(120, 60, 95, 50)), 0);
    EXPECT_EQ(DarkPixels(image, QRect(40, 115, 175, 30)), 0);
    EXPECT_EQ(DarkPixels(image, QRect(220, 60, 60, 50)), 0);
    EXPECT_TRUE(mAlerts.texts.empty());
}

TEST_F(CVelmoraAppPageTest, UndoesAPlacementANudgeAndADeletionFromTheEditMenu)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    PlaceText(page, QPointF(100, 100));
    vl_CContainerContent& content = Content(*document);
    ASSERT_EQ(content.CountFrames(), 1);
    QApplication::processEvents();

    // Undo by its shortcut takes the new text box away, frame and component.
    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(content.CountFrames(), 0);
    EXPECT_EQ(content.CountComponents(), 0);
    EXPECT_EQ(DarkPixels(Shown(page), QRect(95, 90, 190, 70)), 0);
    page.DispatchEvent(kEventMenuCommand, qel_CMenuEvent(kCommandRedo, 0, 0, &page).GetRecord());
    ASSERT_EQ(content.CountFrames(), 1);

    // Selected with a click, deleted from the Edit menu, undone.
    content.GetPage().ClearTarget();
    Mouse(page, QEvent::MouseButtonPress, QPointF(150, 120), Qt::LeftButton);
    Mouse(page, QEvent::MouseButtonRelease, QPointF(150, 120), Qt::LeftButton);
    ASSERT_EQ(content.GetPage().GetSelection().size(), 1u);

    // An arrow key nudges the selected frame by 5, as one command undone from the menu.
    document->GetDocument().SetChanged(false);
    Key(page, Qt::Key_Right);
    EXPECT_TRUE(content.GetPage().GetFirstFrame()->GetFrameInCanvas().Equals(qel_CRect(105, 100, 280, 150)));
    EXPECT_TRUE(document->GetDocument().IsChanged());
    page.DispatchEvent(kEventMenuCommand, qel_CMenuEvent(kCommandUndo, 0, 0, &page).GetRecord());
    EXPECT_TRUE(content.GetPage().GetFirstFrame()->GetFrameInCanvas().Equals(qel_CRect(100, 100, 275, 150)));

    qel_CMenuBar& menus = mApp->GetMenuBar();
    ASSERT_TRUE(page.UpdateMenuBar(&menus));
    int32_t index = -1;
    const qel_CMenu* edit = menus.FindCommand(kCommandClear, index);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsItemEnabled(index));
    page.DispatchEvent(kEventMenuCommand, qel_CMenuEvent(kCommandClear, 0, 0, &page).GetRecord());
    EXPECT_EQ(content.CountFrames(), 0);
    EXPECT_EQ(content.CountComponents(), 0);
    document->GetDocument().GetUndoHistory().Undo();
    ASSERT_EQ(content.CountFrames(), 1);
    EXPECT_TRUE(content.GetPage().GetFirstFrame()->GetFrameInCanvas().Equals(qel_CRect(100, 100, 275, 150)));
}

TEST_F(CVelmoraAppPageTest, RevertShowsTheSavedTextBoxesOnTheSamePage)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    PlaceText(page, QPointF(100, 100));
    QApplication::processEvents();
    Type(page, "kept");
    const std::filesystem::path file = mFolder / "kept.qro";
    document->GetDocument().SaveAs(qel_CFileSpec(file));
    PlaceText(page, QPointF(300, 300));
    ASSERT_EQ(Content(*document).CountFrames(), 2);

    // Revert from the File menu, confirmed: the saved page, on the same window, editable.
    WhenModal([](QWidget& modal) { qobject_cast<QMessageBox*>(&modal)->button(QMessageBox::Ok)->click(); });
    page.DispatchEvent(kEventMenuCommand, qel_CMenuEvent(kCommandRevert, 0, 0, &page).GetRecord());
    vl_CContainerContent& reverted = Content(*document);
    EXPECT_EQ(reverted.GetShownWindow(), &page);
    ASSERT_EQ(reverted.CountFrames(), 1);
    EXPECT_TRUE(reverted.GetPage().GetFirstFrame()->GetFrameInCanvas().Equals(qel_CRect(100, 100, 275, 150)));
    EXPECT_FALSE(document->GetDocument().IsChanged());
    EXPECT_GT(DarkPixels(Shown(page), QRect(100, 100, 60, 20)), 10);
    PlaceText(page, QPointF(300, 300));
    EXPECT_EQ(reverted.CountFrames(), 2);
    EXPECT_TRUE(document->GetDocument().IsChanged());
    EXPECT_TRUE(mAlerts.texts.empty());
}

TEST_F(CVelmoraAppTest, OpensTheFilesOfTheCommandLine)
{
    vl_CDocument::SetContentFactory(nullptr);
    const std::filesystem::path file = mFolder / "given.qro";
    {
        vl_CDocument document;
        document.SaveAs(qel_CFileSpec(file));
    }
    Start({QStringLiteral("-f"), QString::fromStdString(mFolder.string()), QString::fromStdString(file.string())});
    ASSERT_EQ(mApp->GetDocuments().size(), 1u);
    EXPECT_EQ(mApp->GetDocuments()[0]->GetDocument().GetTitle(), "given.qro");
    EXPECT_EQ(mApp->GetDialogFolder(true).toStdString(), std::filesystem::canonical(mFolder).string());
    EXPECT_EQ(mApp->GetDialogFolder(false).toStdString(), std::filesystem::canonical(mFolder).string());
    EXPECT_EQ(mApp->GetStartupSteps().back(), "documents");

    // A file that is not there: its message, and no document.
    const std::filesystem::path missing = mFolder / "missing.qro";
    EXPECT_EQ(mApp->OpenDocument(QString::fromStdString(missing.string())), nullptr);
    EXPECT_EQ(mApp->GetDocuments().size(), 1u);
    ASSERT_EQ(mAlerts.texts.size(), 1u);
    EXPECT_EQ(mAlerts.texts[0].substr(0, mAlerts.texts[0].find('\n')), "The specified file could not be found.");
}

TEST_F(CVelmoraAppTest, EscapeDisarmsTheToolAndSetsTheLatchUntilIdle)
{
    Start();
    CVelmoraView& view = Active()->GetView();
    vl_CToolbarWindow& shelf = mApp->GetMainFrame().GetToolShelf();
    shelf.SelectTool(qel_FourChar("tftx"));
    Mouse(view.GetPage(), QEvent::MouseMove, QPointF(60, 60), Qt::NoButton);
    EXPECT_TRUE(view.GetPlacementOutline().has_value());
    CVelmoraApp::ResetUserCancel();
    Key(view.GetPage(), Qt::Key_Escape);
    EXPECT_EQ(shelf.GetCurrentTool(), vl_CToolbarWindow::kPointerTool);
    EXPECT_FALSE(view.GetPlacementOutline().has_value());
    EXPECT_TRUE(gPlacements.empty());
    EXPECT_TRUE(CVelmoraApp::UserCancelled());
    // The first idle pass notes that the queue went quiet; the next one clears the latch.
    mApp->OnIdle();
    mApp->OnIdle();
    EXPECT_FALSE(CVelmoraApp::UserCancelled());
}

TEST_F(CVelmoraAppTest, LeavingThePageHidesTheOutlineButKeepsTheTool)
{
    Start();
    CVelmoraView& view = Active()->GetView();
    vl_CToolbarWindow& shelf = mApp->GetMainFrame().GetToolShelf();
    shelf.SelectTool(qel_FourChar("tfcl"));
    QCursor::setPos(view.GetPage().mapToGlobal(QPoint(50, 50)));
    Mouse(view.GetPage(), QEvent::MouseMove, QPointF(50, 50), Qt::NoButton);
    view.CheckPlacementOutline();
    EXPECT_TRUE(view.GetPlacementOutline().has_value());
    EXPECT_TRUE(view.IsPlacementTimerRunning());
    // The timer's check once the mouse is elsewhere.
    QCursor::setPos(view.GetPage().mapToGlobal(QPoint(-500, -500)));
    view.CheckPlacementOutline();
    EXPECT_FALSE(view.GetPlacementOutline().has_value());
    EXPECT_FALSE(view.IsPlacementTimerRunning());
    EXPECT_EQ(shelf.GetCurrentTool(), qel_FourChar("tfcl"));
}

TEST_F(CVelmoraAppTest, ScrollsOneWindowBeyondTheEmptyPage)
{
    Start();
    CVelmoraView& view = Active()->GetView();
    view.UpdateScrollSizes();
    EXPECT_EQ(view.GetPage().size(), view.viewport()->size());
    EXPECT_EQ(view.verticalScrollBar()->singleStep(), CVelmoraView::kLineStep);
    EXPECT_EQ(view.horizontalScrollBar()->singleStep(), CVelmoraView::kLineStep);
    EXPECT_EQ(view.verticalScrollBar()->pageStep(), view.viewport()->height());
}

TEST_F(CVelmoraAppTest, MenusOpenThroughTheTargetChain)
{
    Start();
    QMenu* file = mApp->GetMainFrame().menuBar()->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    // Before it shows: the document's chain enables its items; Revert needs a changed
    // document with a file, Save an untitled one is offered, Import a page of components
    // (this test's page is a recording one).
    emit file->aboutToShow();
    std::vector<std::string> items;
    for (QAction* action : file->actions()) {
        if (!action->isSeparator())
            items.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " ~"));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"New\tCtrl+N", "Open...\tCtrl+O", "Open Sample Document...",
                                               "Import From File... ~", "Close\tCtrl+W", "Save\tCtrl+S",
                                               "Save As...\tCtrl+Shift+S", "Revert ~", "Page Setup...",
                                               "Print Preview", "Print...\tCtrl+P", "Quit\tCtrl+Q"}));
    // Choosing New makes a second document.
    file->actions()[0]->trigger();
    EXPECT_EQ(mApp->GetDocuments().size(), 2u);
    // With every document closed, the application's window serves New by its key.
    for (CVelmoraDoc* document : mApp->GetDocuments())
        document->GetFrame()->close();
    QApplication::processEvents();
    ASSERT_TRUE(mApp->GetDocuments().empty());
    Key(mApp->GetMainFrame(), Qt::Key_N, Qt::ControlModifier, QStringLiteral("\x0e"));
    EXPECT_EQ(mApp->GetDocuments().size(), 1u);
}

// Takes the page's mouse events after the framework's own handlers.
class CEventRecorder : public qel_MEventHandler {
public:
    explicit CEventRecorder(std::vector<std::string>& log) : mLog(log) {}
    bool HandleMouseDown(const qel_CMouseEvent& /*event*/) override { return Note("down"); }
    bool HandleMouseUp(const qel_CMouseEvent& /*event*/) override { return Note("up"); }
    bool HandleContextClick(const qel_CMouseEvent& /*event*/) override { return Note("context"); }

private:
    bool Note(const char* what)
    {
        mLog.emplace_back(what);
        return true;
    }
    std::vector<std::string>& mLog;
};

TEST_F(CVelmoraAppTest, ListsTheDocumentWindowsInTheWindowMenu)
{
    Start();
    CVelmoraDoc* second = mApp->NewDocument();
    const QList<QAction*> bar = mApp->GetMainFrame().menuBar()->actions();
    ASSERT_EQ(bar.size(), 5);
    EXPECT_EQ(bar[3]->text().toStdString(), "Window");
    QMenu* window = bar[3]->menu();
    emit window->aboutToShow();
    std::vector<std::string> items;
    for (QAction* action : window->actions())
        items.push_back(action->text().toStdString() + (action->isChecked() ? " *" : ""));
    EXPECT_EQ(items, (std::vector<std::string>{"Untitled", "Untitled 2 *"}));
    // Choosing the first brings its window to the front.
    window->actions()[0]->trigger();
    EXPECT_NE(Active(), second->GetFrame());
    EXPECT_EQ(&Active()->GetDocument(), mApp->GetDocuments()[0]);
}

TEST_F(CVelmoraAppTest, PassesThePagesClicksToTheFrameworkOnlyWithThePointer)
{
    Start();
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    std::vector<std::string> log;
    page.GetFrameView()->AdoptHandler(new CEventRecorder(log));
    Mouse(page, QEvent::MouseButtonPress, QPointF(30, 30), Qt::LeftButton);
    Mouse(page, QEvent::MouseButtonRelease, QPointF(30, 30), Qt::LeftButton);
    // The right button makes no mouse-down; its context-menu request is a context click.
    Mouse(page, QEvent::MouseButtonPress, QPointF(30, 30), Qt::RightButton);
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(30, 30), page.mapToGlobal(QPoint(30, 30)));
    QApplication::sendEvent(&page, &context);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "context"}));

    // With a tool armed the frames see nothing of the click.
    log.clear();
    mApp->GetMainFrame().GetToolShelf().SelectTool(qel_FourChar("tfsl"));
    Mouse(page, QEvent::MouseButtonPress, QPointF(30, 30), Qt::LeftButton);
    Mouse(page, QEvent::MouseButtonRelease, QPointF(30, 30), Qt::LeftButton);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(gPlacements.size(), 1u);
    EXPECT_EQ(gPlacements[0].componentClass, qel_FourChar("slid"));
}

TEST_F(CVelmoraAppTest, ClosesAChangedUntitledDocumentBySavingIt)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    document->GetDocument().MarkChanged();
    const std::filesystem::path target = mFolder / "kept.qro";
    // Save in the question leads to the Save As dialog, whose file the document is
    // written to before it closes.
    WhenModal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), "Save changes to Untitled?");
        WhenModal([&](QWidget& next) {
            auto* dialog = qobject_cast<QFileDialog*>(&next);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(target.string()));
            static_cast<QDialog*>(dialog)->accept();
        });
        box->button(QMessageBox::Save)->click();
    });
    EXPECT_TRUE(document->GetFrame()->close());
    QApplication::processEvents();
    EXPECT_TRUE(mApp->GetDocuments().empty());
    const std::vector<uint8_t> bytes = ReadFile(target);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "QrloVDoc");
}

TEST_F(CVelmoraAppTest, ControlHomeRestoresTheWindowToAtMost640By480)
{
    Start();
    mApp->GetMainFrame().resize(1200, 900);
    CChildFrame* frame = Active();
    ASSERT_TRUE(frame->isMaximized());
    Key(frame->GetView().GetPage(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_LE(frame->width(), 640);
    EXPECT_LE(frame->height(), 480);
    // Home alone scrolls to the top-left corner and changes no size.
    const QSize size = frame->size();
    Key(frame->GetView().GetPage(), Qt::Key_Home);
    EXPECT_EQ(frame->size(), size);
    EXPECT_EQ(frame->GetView().verticalScrollBar()->value(), 0);
}

TEST_F(CVelmoraAppTest, RevertsAfterTheUserConfirms)
{
    vl_CDocument::SetContentFactory(nullptr);
    const std::filesystem::path file = mFolder / "r.qro";
    {
        vl_CDocument document;
        document.SaveAs(qel_CFileSpec(file));
    }
    Start({QString::fromStdString(file.string())});
    CVelmoraDoc& document = *mApp->GetDocuments()[0];
    document.GetDocument().GetUndoHistory().NoteNonUndoableChange();
    document.GetDocument().MarkChanged();
    struct SRow {
        const char* name;
        QMessageBox::StandardButton answer;
        bool reverted;
    };
    for (const SRow row : {SRow{"cancel", QMessageBox::Cancel, false}, SRow{"revert", QMessageBox::Ok, true}}) {
        SCOPED_TRACE(row.name);
        std::string question;
        WhenModal([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr);
            question = box->text().toStdString();
            box->button(row.answer)->click();
        });
        EXPECT_EQ(document.DoRevert(), row.reverted);
        EXPECT_EQ(question, "Revert to the last saved version of r.qro? Your changes since then will be lost.");
        EXPECT_EQ(document.GetDocument().IsChanged(), !row.reverted);
        EXPECT_EQ(Active()->windowTitle().toStdString(), row.reverted ? "r.qro" : "r.qro *");
    }
}

TEST_F(CVelmoraAppTest, StartsWhateverThePreferencesFileHolds)
{
    std::filesystem::create_directories(mFolder / "config" / "Quarlo");
    std::ofstream(mFolder / "config" / "Quarlo" / "Quarlo Preferences", std::ios::binary) << "QrloVPrf\xff\xff garbage";
    Start();
    EXPECT_EQ(mApp->GetStartupSteps().back(), "documents");
    EXPECT_EQ(mApp->GetDocuments().size(), 1u);
}

TEST_F(CVelmoraAppTest, RunsDeferredCallsOnTheMainThread)
{
    Start();
    struct SCall {
        std::thread::id thread;
        bool ran = false;
    } call;
    std::thread worker([&call] {
        PostDeferredCallback(
            [](void* data) {
                auto* record = static_cast<SCall*>(data);
                record->thread = std::this_thread::get_id();
                record->ran = true;
            },
            &call);
    });
    worker.join();
    for (int i = 0; i < 100 && !call.ran; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(call.ran);
    EXPECT_EQ(call.thread, std::this_thread::get_id());
}

TEST(CVelmoraAppGuard, TurnsAnEscapedExceptionIntoTheErrorAlert)
{
    // Each kind of failure with the alert it shows; the event counts as not handled.
    struct SRow {
        const char* name;
        std::function<bool()> deliver;
        std::string alert;
    };
    const std::vector<SRow> rows{
        {"memory", [] () -> bool { throw std::bad_alloc(); }, "7176 -108"},
        {"platform", [] () -> bool { throw qel_XPlatformError(28); }, "7177 28"},
        {"other", [] () -> bool { throw std::runtime_error("x"); }, "7177 0"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CAlertRecorder alerts;
        qel_MAlertPresenter* previous = qel_MAlertPresenter::Install(&alerts);
        const bool handled = CVelmoraApp::GuardEvent(row.deliver);
        qel_MAlertPresenter::Install(previous);
        EXPECT_FALSE(handled);
        ASSERT_EQ(alerts.texts.size(), 1u);
        const std::string id = row.alert.substr(0, 4);
        const std::string code = row.alert.substr(5);
        EXPECT_EQ(alerts.texts[0], qel_UAlerts::MakeErrorAlertText(std::stoi(id), std::stoi(code)));
    }
    EXPECT_TRUE(CVelmoraApp::GuardEvent([] { return true; }));
}

TEST(CVelmoraAppSeeds, DifferBetweenStartsAndAreNeverZero)
{
    // Starts in the same second (clock values nanoseconds apart), the same clock in two
    // processes, and the zero clock.
    struct SRow {
        const char* name;
        uint64_t clockA, pidA, clockB, pidB;
    };
    const uint64_t second = 1766100000ULL * 1000000000ULL;
    const std::vector<SRow> rows{
        {"same second", second + 1000, 42, second + 2000, 42},
        {"same clock, other process", second, 42, second, 43},
        {"one nanosecond apart", second, 7, second + 1, 7},
        {"zero clock", 0, 0, 0, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto a = CVelmoraApp::MakeRandomSeeds(row.clockA, row.pidA);
        const auto b = CVelmoraApp::MakeRandomSeeds(row.clockB, row.pidB);
        EXPECT_NE(a, b);
        EXPECT_NE(a.first, 0u);
        EXPECT_NE(a.second, 0u);
        EXPECT_NE(b.first, 0u);
        EXPECT_NE(b.second, 0u);
    }
    for (uint64_t t = 0; t < 10000; ++t) {
        const auto seeds = CVelmoraApp::MakeRandomSeeds(second + t, 1000);
        ASSERT_NE(seeds.first, 0u);
        ASSERT_NE(seeds.second, 0u);
    }
}

TEST(QuarloCommandLineInfo, ReadsTheFolderOptionAndTheFiles)
{
    struct SRow {
        const char* name;
        QStringList words;
        QString folder;
        QStringList files;
    };
    const std::vector<SRow> rows{
        {"folder and file", {"-f", "/data", "lesson.qro"}, "/data", {"lesson.qro"}},
        {"slash form", {"/f", "/data", "a.qro"}, "/data", {"a.qro"}},
        {"capital F is no option", {"-F", "/data"}, "", {"/data"}},
        {"f last", {"a.qro", "-f"}, "", {"a.qro"}},
        {"f then another option", {"-f", "-x", "b.qro"}, "", {"b.qro"}},
        {"only the first word", {"-f", "/one", "/two.qro"}, "/one", {"/two.qro"}},
        {"absolute paths are files", {"/home/u/c.qro"}, "", {"/home/u/c.qro"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        QuarloCommandLineInfo info;
        info.Parse(row.words);
        EXPECT_EQ(info.GetDialogFolder(), row.folder);
        EXPECT_EQ(info.GetFiles(), row.files);
    }
}
} // namespace

// A collection box from the tool shelf: cases added to it show as icons, a marquee selects
// them, the status line counts them, and deleting the selected ones is undone from the
// Edit menu's shortcut.
TEST_F(CVelmoraAppPageTest, FillsSelectsAndDeletesTheCasesOfANewCollection)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
    Mouse(page, QEvent::MouseMove, QPointF(40, 40), Qt::NoButton);
    Mouse(page, QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton);
    Mouse(page, QEvent::MouseButtonRelease, QPointF(40, 40), Qt::LeftButton);
    vl_CContainerContent& content = Content(*document);
    ASSERT_EQ(content.CountComponents(), 1);
    auto* frame = dynamic_cast<vl_CCollectionFrame*>(content.GetPage().GetFirstFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetCollection(), nullptr);
    vl_CCollection& collection = *frame->GetCollection();
    // A new collection comes collapsed; expanded, the first grid row shows whole.
    ASSERT_TRUE(frame->IsCollapsed());
    frame->Expand(qel_CPoint(300, 160));
    const qel_CRect box = frame->GetFrameInCanvas();

    // Three new cases, one undo step, placed on the grid of the box.
    ASSERT_TRUE((new vl_CNewCaseCommand(&document->GetDocument(), collection, 3, -1))->Do(true));
    ASSERT_EQ(collection.GetCaseCount(), 3);
    const qel_CRect first = frame->GetCorralView()->GetCases().GetCaseBounds(0);
    // The dark rim of a case's ball where the first case stands.
    const qel_CRect place = frame->GetCorralView()->LocalToCanvas(first);
    const QRect firstIcon(static_cast<int>(place.left), static_cast<int>(place.top), 32, 32);
    EXPECT_GT(DarkPixels(Shown(page), firstIcon), 10);
    EXPECT_TRUE(box.Equals(qel_CRect(40, 40, 340, 200)));

    // A marquee over the first two selects them; the status line follows.
    vl_CCorralSelectionMarquee marquee(*frame->GetCorralView(), collection, false,
                                       frame->GetCorralView()->GetCases());
    marquee.UpdateSelection(qel_CRect(first.left, first.top, first.right + 40, first.bottom));
    EXPECT_EQ(collection.CountSelected(), 2);
    ASSERT_TRUE(frame->UpdateStatusText(qel_CPoint(0, 0)));
    EXPECT_EQ(mApp->GetMainFrame().statusBar()->currentMessage().toStdString(),
              "Cases: 3    Selected: 2    Filtered: 3    Attributes: 0");

    // Deleted as one command, then undone by its shortcut.
    qel_CIndexSet selected = *collection.GetSelection();
    ASSERT_TRUE((new vl_CDeleteCasesCommand(&document->GetDocument(), collection, selected, 0))->Do(true));
    EXPECT_EQ(collection.GetCaseCount(), 1);
    EXPECT_EQ(mApp->GetMainFrame().statusBar()->currentMessage().toStdString(),
              "Cases: 1    Selected: 0    Filtered: 1    Attributes: 0");
    EXPECT_EQ(DarkPixels(Shown(page), firstIcon), 0);
    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(collection.GetCaseCount(), 3);
    EXPECT_EQ(collection.CountSelected(), 2);
    // The cases brought back stand where they stood.
    EXPECT_GT(DarkPixels(Shown(page), firstIcon), 10);
    EXPECT_TRUE(mAlerts.texts.empty());
}
