#include "CVelmoraApp.h"
#include "CQuarloAppFixture.h"

#include "bdl_CComponentFrame.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_CTextComponent.h"
#include "qel_CMFSEditSession.h"
#include "qel_CMFSView.h"
#include "qel_UMFSCodec.h"
#include "qel_UMFSPalette.h"
#include "bdl_CContainerInterface.h"
#include "vl_CEngineContent.h"
#include "bdl_MDocument.h"
#include "qel_CEditMenuHandler.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_qt_CAlertPresenter.h"
#include "qel_qt_CEventServices.h"
#include "qel_UFormatProperties.h"
#include "qel_CPropertyList.h"
#include "qel_qt_CMenuBar.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "CSplashWindow.h"
#include "qel_UApplicationFolders.h"
#include "QuarloCommandLineInfo.h"
#include "qel_CFrameView.h"
#include "qel_MEventHandler.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UDeferredCalls.h"
#include "qel_qt_DrawingTestSupport.h"
#include "qel_qt_UMimeData.h"
#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "vl_CAppInfo.h"
#include "qel_CDequeSink.h"
#include "vl_CCaseCommands.h"
#include "vl_UDocumentFile.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionContent.h"
#include "vl_CFormula.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_CCorralView.h"
#include "vl_CDocument.h"
#include "vl_CContainerContent.h"
#include "vl_CDataElement.h"
#include "vl_CEmptyPageContent.h"
#include "vl_CToolbarWindow.h"
#include "vl_CMeterInterface.h"
#include "vl_CMeterInterfaceRegistry.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QMimeData>
#include <QUrl>
#include <QCursor>
#include <QApplication>
#include <QClipboard>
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
    // A click as the user makes it: the release is already queued when the press comes, so
    // a view that follows the mouse while the button is down sees it let go.
    static void Click(QWidget& widget, QPointF local)
    {
        QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonRelease, local, widget.mapToGlobal(local),
                                                             Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        Mouse(widget, QEvent::MouseButtonPress, local, Qt::LeftButton);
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
    EXPECT_EQ(mApp->GetMainFrame().statusBar()->currentMessage().toStdString(), "  Quarlo");
    std::vector<std::string> titles;
    for (QAction* action : mApp->GetMainFrame().menuBar()->actions())
        titles.push_back(action->text().remove(QLatin1Char('&')).toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "Object", "Window", "Help"}));
    EXPECT_EQ(CVelmoraApp::GetOpenFilters().front().toStdString(), "Quarlo Files (*.qro *.zb *.zbl)");
    // The framework finds the program's folders in the data folder.
    qel_CDirectorySpec folder;
    ASSERT_TRUE(GetApplicationFolder(folder));
    EXPECT_EQ(folder.GetPath(), std::filesystem::path(QUARLO_RESOURCE_DIR));
    ASSERT_TRUE(GetApplicationSubfolder("Helpers", folder));
    EXPECT_EQ(folder.GetPath(), std::filesystem::path(QUARLO_RESOURCE_DIR) / "Helpers");
}

// The meter interfaces registered before the program starts begin watching their devices
// with it and are deleted when it ends.
TEST_F(CVelmoraAppTest, StartsTheMeterInterfacesAndDeletesThemAtTheEnd)
{
    class CInterface : public vl_CMeterInterface {
    public:
        CInterface(int& starts, bool& deleted)
            : vl_CMeterInterface(qel_FourChar("VLPr")), mStarts(starts), mDeleted(deleted)
        {
        }
        ~CInterface() override { mDeleted = true; }
        void StartUp() override { ++mStarts; }

    private:
        int& mStarts;
        bool& mDeleted;
    };
    int starts = 0;
    bool deleted = false;
    std::unique_ptr<vl_CMeterInterface> held = std::make_unique<CInterface>(starts, deleted);
    vl_CMeterInterfaceRegistry::Instance().Register(qel_FourChar("VLPr"), held);
    Start();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(vl_CMeterInterfaceRegistry::Instance().Find(qel_FourChar("VLPr"))->IsStarted());
    EXPECT_FALSE(deleted);

    // Closed as TearDown closes it.
    qel_MAlertPresenter::Install(mAppPresenter);
    mAppPresenter = nullptr;
    for (CVelmoraDoc* document : mApp->GetDocuments())
        document->GetDocument().SetChanged(false);
    mApp.reset();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(vl_CMeterInterfaceRegistry::Instance().CountInterfaces(), 0);
    // TearDown closes an application of its own.
    mApp = std::make_unique<CVelmoraApp>(QStringLiteral(QUARLO_RESOURCE_DIR));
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
    // The pointer really is over the page, so that the outline's check (which hides it once
    // the pointer has left) keeps it while the test looks, however late its timer fires.
    QCursor::setPos(page.mapToGlobal(QPoint(42, 1)));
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
    // Arms the tool shelf's tool and places its object with a click at the point.
    void PlaceWithTool(CQuarloPageWindow& page, qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        Mouse(page, QEvent::MouseMove, point, Qt::NoButton);
        Mouse(page, QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(page, QEvent::MouseButtonRelease, point, Qt::LeftButton);
    }
    // A collection box placed from the tool shelf at (40, 40) and opened to 300 by 160;
    // null when none was made.
    vl_CCollectionFrame* NewExpandedBox(CVelmoraDoc& document, CQuarloPageWindow& page)
    {
        PlaceWithTool(page, qel_FourChar("tfcl"), QPointF(40, 40));
        auto* frame = dynamic_cast<vl_CCollectionFrame*>(Content(document).GetPage().GetFirstFrame());
        if (frame != nullptr)
            frame->Expand(qel_CPoint(300, 160));
        return frame;
    }
    // Arms the Text tool and places a text box with the mouse at the point.
    void PlaceText(CQuarloPageWindow& page, QPointF point) { PlaceWithTool(page, qel_FourChar("tftx"), point); }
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
    // Presses the mouse at grab, moves it 3 pixels on (the drag starts) and drops what it
    // drags at dropAt; false when no drag started.
    static bool DragCase(CQuarloPageWindow& page, const QPointF& grab, const QPointF& dropAt)
    {
        CCapturingTracker tracker;
        std::unique_ptr<QMimeData> dragged;
        tracker.onTrack = [&dragged](const qel_CDragReference& drag) {
            dragged = qel_qt_UMimeData::MakeMimeData(drag.GetFlavors());
        };
        {
            CScriptedMouse mouse({{grab.x() + 3, grab.y() + 3}});
            Mouse(page, QEvent::MouseButtonPress, grab, Qt::LeftButton);
            Mouse(page, QEvent::MouseButtonRelease, grab, Qt::LeftButton);
        }
        if (dragged == nullptr)
            return false;
        const QPoint at = dropAt.toPoint();
        QDragEnterEvent enter(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &move);
        QDropEvent drop(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &drop);
        return true;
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

TEST_F(CVelmoraAppPageTest, StylesAFractionInATextBoxUndoesItAndReopensIt)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    PlaceText(page, QPointF(40, 60));
    QApplication::processEvents();
    vl_CContainerContent& content = Content(*document);
    auto* frame = dynamic_cast<bdl_CTextFrame*>(content.GetPage().GetFirstFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsEditing());
    // The rows of the box that hold ink, and the red pixels in it.
    const QRect box(40, 61, 175, 49);
    const auto inkRows = [&] {
        const QImage image = Shown(page);
        int top = box.bottom() + 1, bottom = box.top() - 1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left() + 1; x < box.right(); ++x)
                if (qGray(image.pixel(x, y)) < 160) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    const auto redPixels = [&] {
        const QImage image = Shown(page);
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 160 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
            }
        return count;
    };

    // Typed, then coloured red from the palette's client.
    Type(page, "ab");
    const int oneLine = inkRows();
    EXPECT_GT(oneLine, 5);
    EXPECT_EQ(redPixels(), 0);
    qel_MTextStylePaletteClient* palette = GetPaletteClient();
    ASSERT_NE(palette, nullptr);
    frame->GetEditView()->EditSelectAll();
    palette->ApplyStyle(MakeMFSColorStyle(0xFFFF, 0, 0));
    EXPECT_GT(redPixels(), 10);
    // A fraction from the palette after the text, its numerator typed: the text grows taller.
    Key(page, Qt::Key_End);
    palette->SendKey(kMFSKeyFraction, false);
    Key(page, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    const std::string styled = EncodeMFS(frame->GetEditView()->GetRoot());
    EXPECT_EQ(styled, "<VL<SR100G1L1<H<T2xab></<T1x1><T1x?>>>>>");
    EXPECT_GT(inkRows(), oneLine + 4);

    // Undone from the keyboard, step by step, and redone.
    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(EncodeMFS(frame->GetEditView()->GetRoot()), "<VL<SR100G1L1<T2xab>>>");
    EXPECT_EQ(inkRows(), oneLine);
    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(redPixels(), 0);
    Key(page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x1a"));
    Key(page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(EncodeMFS(frame->GetEditView()->GetRoot()), styled);

    // Saved, closed and opened again: the same styled text, red and two storeys tall.
    const std::filesystem::path file = mFolder / "fraction.qro";
    document->GetDocument().SaveAs(qel_CFileSpec(file));
    EXPECT_TRUE(Active()->close());
    QApplication::processEvents();
    CVelmoraDoc* reopened = mApp->OpenDocument(QString::fromStdString(file.string()));
    ASSERT_NE(reopened, nullptr);
    vl_CContainerContent& again = Content(*reopened);
    auto* text = dynamic_cast<bdl_CTextFrame*>(again.GetPage().GetFirstFrame());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(EncodeMFS(text->GetContent()->GetExpression().GetRoot()), styled);
    CQuarloPageWindow& shown = Active()->GetView().GetPage();
    const QImage image = Shown(shown);
    int red = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 160 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
        }
    EXPECT_GT(red, 10);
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
    // The text box made again starts editing once the event is over.
    QApplication::processEvents();

    // Selected with a click on its edge (a click inside edits its text), deleted from the
    // Edit menu, undone.
    content.GetPage().ClearTarget();
    Click(page, QPointF(120, 100));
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

// The offscreen platform shows no splash unless asked; asked, it shows before the
// documents, clear of the tool shelf, and goes before an error report that it would cover, and the click after it
// reaches the program.
TEST_F(CVelmoraAppPageTest, ShowsTheSplashWhenAskedAndTakesItDownForAnErrorReport)
{
    EXPECT_FALSE(mApp->ShowsSplash());
    mApp->SetShowsSplash(true);
    Start();
    ASSERT_EQ(qel_USplash::CountSplashWindows(), 1u);
    const auto* splash = dynamic_cast<const CSplashWindow*>(qel_USplash::GetFirstSplashWindow());
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    // It keeps clear of the tool shelf, whatever the screen's size.
    QApplication::processEvents();
    const QWidget& shelf = mApp->GetMainFrame().GetToolShelf();
    EXPECT_FALSE(splash->geometry().intersects(QRect(shelf.mapToGlobal(QPoint(0, 0)), shelf.size())));

    EXPECT_EQ(mApp->OpenDocument(QString::fromStdString((mFolder / "missing.qro").string())), nullptr);
    EXPECT_EQ(qel_USplash::CountSplashWindows(), 0u);
    ASSERT_EQ(mAlerts.texts.size(), 1u);
    EXPECT_EQ(mAlerts.texts[0].substr(0, mAlerts.texts[0].find('\n')), "The specified file could not be found.");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    PlaceText(Active()->GetView().GetPage(), QPointF(200, 200));
    EXPECT_EQ(Content(*mApp->GetDocuments()[0]).CountFrames(), 1);
    EXPECT_EQ(qel_qt_CSplashTerminator::GetCurrent(), nullptr);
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
                                               "Import From File... ~", "Import From URL... ~",
                                               "Export Collection... ~", "Revert Collection... ~",
                                               "Close\tCtrl+W",
                                               "Save\tCtrl+S",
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
    EXPECT_EQ(bar[3]->text().remove(QLatin1Char('&')).toStdString(), "Window");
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

// A press that places an object ends the click series like any other press: a click, a
// placement elsewhere and a quick click back at the spot are two single clicks there, not
// a double click.
TEST_F(CVelmoraAppTest, APlacementBetweenTwoClicksEndsTheirSeries)
{
    Start();
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    const auto click = [&page](QPointF point) {
        Mouse(page, QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(page, QEvent::MouseButtonRelease, point, Qt::LeftButton);
    };
    const QPointF spot(30, 30);
    click(spot);
    click(spot);
    ASSERT_EQ(page.GetDispatcher().GetClickCount(), 2u) << "two quick clicks at a spot are a double click";
    click(QPointF(260, 200));
    click(spot);
    ASSERT_EQ(page.GetDispatcher().GetClickCount(), 1u) << "a click elsewhere between";

    mApp->GetMainFrame().GetToolShelf().SelectTool(qel_FourChar("tfsl"));
    click(QPointF(260, 200));
    ASSERT_EQ(gPlacements.size(), 1u) << "the slider was placed";
    click(spot);
    EXPECT_EQ(page.GetDispatcher().GetClickCount(), 1u) << "a placement between";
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

// A document's own command that fails reports in that document's window: the stop alert is
// a child of the document's frame and modal to it, also while another document is in
// front; an alert for no window in particular belongs to the front document.
TEST_F(CVelmoraAppTest, AlertsOfADocumentBelongToItsWindow)
{
    vl_CDocument::SetContentFactory(nullptr);
    const std::filesystem::path folder = mFolder / "gone";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "s.qro";
    {
        vl_CDocument document;
        document.SaveAs(qel_CFileSpec(file));
    }
    Start({QString::fromStdString(file.string())});
    CVelmoraDoc& saved = *mApp->GetDocuments()[0];
    CChildFrame* savedFrame = saved.GetFrame();
    ASSERT_NE(savedFrame, nullptr);
    CVelmoraDoc* other = mApp->NewDocument();
    ASSERT_EQ(Active(), other->GetFrame());
    mApp->GetMainFrame().activateWindow();
    QApplication::setActiveWindow(&mApp->GetMainFrame());
    ASSERT_TRUE(other->GetFrame()->GetView().GetPage().IsFront());
    std::filesystem::remove_all(folder);
    saved.GetDocument().GetUndoHistory().NoteNonUndoableChange();
    saved.GetDocument().MarkChanged();

    const qel_qt_CAlertPresenter presenter;
    struct SSeen {
        QWidget* parent = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        std::string text;
    };
    auto watch = [](SSeen& seen) {
        WhenModal([&seen](QWidget& modal) {
            seen.parent = modal.parentWidget();
            seen.modality = modal.windowModality();
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr);
            seen.text = box->text().toStdString();
            box->button(QMessageBox::Ok)->click();
        });
    };
    SSeen report;
    watch(report);
    CQuarloPageWindow& page = savedFrame->GetView().GetPage();
    page.DispatchEvent(kEventMenuCommand, qel_CMenuEvent(kCommandSave, 0, 0, &page).GetRecord());
    EXPECT_EQ(report.parent, savedFrame);
    EXPECT_EQ(report.modality, Qt::WindowModal);
    EXPECT_FALSE(report.text.empty());
    EXPECT_TRUE(saved.GetDocument().IsChanged());
    EXPECT_EQ(Active(), other->GetFrame());

    // The box took the activation; the main window gets it back as when the user goes on.
    mApp->GetMainFrame().activateWindow();
    QApplication::setActiveWindow(&mApp->GetMainFrame());
    SSeen note;
    watch(note);
    qel_UAlerts::ShowNoteAlert("Noted.");
    EXPECT_EQ(note.parent, other->GetFrame());
    EXPECT_EQ(note.modality, Qt::WindowModal);
    EXPECT_EQ(note.text, "Noted.");
    EXPECT_TRUE(mAlerts.texts.empty());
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
        qel_CString alert;
    };
    // An error report's message is the whole text the user reads: it shows as it stands.
    const std::string refused = "The value \"40 s\" does not fit the attribute \"height\" and was not stored.";
    const std::vector<SRow> rows{
        {"memory", [] () -> bool { throw std::bad_alloc(); }, qel_UAlerts::MakeErrorAlertText(7176, -108)},
        {"platform", [] () -> bool { throw qel_XPlatformError(28); }, qel_UAlerts::MakeErrorAlertText(7177, 28)},
        {"report", [refused] () -> bool { throw qel_XErrorReport(refused); }, qel_CString(refused)},
        {"other", [] () -> bool { throw std::runtime_error("x"); }, qel_UAlerts::MakeErrorAlertText(7177, 0)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CAlertRecorder alerts;
        qel_MAlertPresenter* previous = qel_MAlertPresenter::Install(&alerts);
        const bool handled = CVelmoraApp::GuardEvent(row.deliver);
        qel_MAlertPresenter::Install(previous);
        EXPECT_FALSE(handled);
        ASSERT_EQ(alerts.texts.size(), 1u);
        EXPECT_EQ(alerts.texts[0], row.alert);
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
    PlaceWithTool(page, qel_FourChar("tfcl"), QPointF(40, 40));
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
    // The mouse over the box shows its counts; over the empty page, the program's name.
    Mouse(page, QEvent::MouseMove, QPointF(box.left + 60, box.top + 60), Qt::NoButton);
    EXPECT_EQ(mApp->GetMainFrame().statusBar()->currentMessage().toStdString(),
              "  Cases: 3    Selected: 2    Filtered: 3    Attributes: 0");
    Mouse(page, QEvent::MouseMove, QPointF(box.right + 100, box.bottom + 100), Qt::NoButton);
    EXPECT_EQ(mApp->GetMainFrame().statusBar()->currentMessage().toStdString(), "  Quarlo");
    // Over the box's size box, the resize cursor; beside the box, the arrow again.
    Mouse(page, QEvent::MouseMove, QPointF(box.right + 3, box.bottom + 3), Qt::NoButton);
    EXPECT_EQ(dynamic_cast<qel_qt_CEventServices&>(qel_MEventServices::Get()).GetCursor(), vl_CCollectionFrame::kSizeBoxCursor);
    Mouse(page, QEvent::MouseMove, QPointF(box.right + 100, box.bottom + 100), Qt::NoButton);
    EXPECT_EQ(dynamic_cast<qel_qt_CEventServices&>(qel_MEventServices::Get()).GetCursor(), kArrowCursor);

    // Deleted as one command, then undone by its shortcut.
    qel_CIndexSet selected = *collection.GetSelection();
    ASSERT_TRUE((new vl_CDeleteCasesCommand(&document->GetDocument(), collection, selected, 0))->Do(true));
    EXPECT_EQ(collection.GetCaseCount(), 1);
    // With the mouse away from the box the bar names the program; back over it, the counts.
    EXPECT_EQ(mApp->GetMainFrame().statusBar()->currentMessage().toStdString(), "  Quarlo");
    Mouse(page, QEvent::MouseMove, QPointF(box.left + 60, box.top + 60), Qt::NoButton);
    EXPECT_EQ(mApp->GetMainFrame().statusBar()->currentMessage().toStdString(),
              "  Cases: 1    Selected: 0    Filtered: 1    Attributes: 0");
    EXPECT_EQ(DarkPixels(Shown(page), firstIcon), 0);
    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(collection.GetCaseCount(), 3);
    EXPECT_EQ(collection.CountSelected(), 2);
    // The cases brought back stand where they stood.
    EXPECT_GT(DarkPixels(Shown(page), firstIcon), 10);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The collection box as a user works it: made from the tool shelf, cases added from its
// context menu (the number typed into the question), one dragged to a new place, the
// collection renamed by Tab, the document saved, closed and opened again: the cases stand
// where they were left.
TEST_F(CVelmoraAppPageTest, AddsMovesRenamesAndReopensTheCasesOfACollection)
{
    Start();
    // The questions are the program's own text entries.
    qel_StInstalled<qel_MAlertPresenter> programDialogs(mAppPresenter);
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    vl_CCollectionFrame* frame = NewExpandedBox(*document, page);
    ASSERT_NE(frame, nullptr);
    vl_CCollection& collection = *frame->GetCollection();
    const auto onPage = [&](const qel_CPoint& corralPoint) {
        const qel_CPoint p = frame->GetCorralView()->LocalToCanvas(corralPoint);
        return QPointF(p.x, p.y);
    };

    // The context menu on the empty box: New Cases... is offered, what needs cases is not.
    std::vector<std::string> offered;
    auto* chooser = new QTimer;
    chooser->setInterval(5);
    QObject::connect(chooser, &QTimer::timeout, [&offered, chooser] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        chooser->stop();
        chooser->deleteLater();
        QAction* newCases = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            offered.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (off)"));
            if (action->text() == QStringLiteral("New Cases..."))
                newCases = action;
        }
        if (newCases != nullptr)
            newCases->trigger();
        else
            menu->close();
    });
    chooser->start();
    std::string asked;
    WhenModal([&asked](QWidget& modal) {
        auto* entry = qobject_cast<QInputDialog*>(&modal);
        ASSERT_NE(entry, nullptr);
        asked = entry->labelText().toStdString();
        entry->setTextValue(QStringLiteral("4"));
        entry->accept();
    });
    const QPointF empty = onPage(qel_CPoint(250, 110));
    Mouse(page, QEvent::MouseButtonPress, empty, Qt::RightButton);
    QContextMenuEvent context(QContextMenuEvent::Mouse, empty.toPoint(), page.mapToGlobal(empty.toPoint()));
    QApplication::sendEvent(&page, &context);
    for (int i = 0; i < 100 && collection.GetCaseCount() == 0; ++i)
        QApplication::processEvents();
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), "New Cases...");
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Sample Cases (off)"), offered.end());
    EXPECT_EQ(asked, "Add Cases to Collection 1");
    ASSERT_EQ(collection.GetCaseCount(), 4);
    const vl_MCaseOrigins& origins = frame->GetCorralView()->GetCaseOrigins();
    EXPECT_EQ(origins.GetOrigin(3).x, 200);
    EXPECT_EQ(origins.GetOrigin(3).y, 24);
    // The first case's ball where the grid puts it: its icon spans 16 each way.
    const QPointF firstCase = onPage(qel_CPoint(32, 24));
    EXPECT_GT(DarkPixels(Shown(page), QRect(firstCase.x() - 8, firstCase.y() - 8, 16, 16)), 10);

    // Dragged by its icon within the box, the first case moves by the mouse's way.
    ASSERT_TRUE(DragCase(page, onPage(qel_CPoint(28, 24)), onPage(qel_CPoint(28 + 100, 24 + 60))));
    EXPECT_EQ(collection.CountSelected(), 1);
    EXPECT_EQ(collection.GetCaseCount(), 4);
    EXPECT_EQ(origins.GetOrigin(0).x, 132);
    EXPECT_EQ(origins.GetOrigin(0).y, 84);
    const QImage afterMove = Shown(page);
    EXPECT_EQ(DarkPixels(afterMove, QRect(firstCase.x() - 8, firstCase.y() - 8, 16, 16)), 0);
    const QPointF moved = onPage(qel_CPoint(132, 84));
    EXPECT_GT(DarkPixels(afterMove, QRect(moved.x() - 8, moved.y() - 8, 16, 16)), 10);

    // Tab names the collection.
    WhenModal([](QWidget& modal) {
        auto* entry = qobject_cast<QInputDialog*>(&modal);
        ASSERT_NE(entry, nullptr);
        entry->setTextValue(QStringLiteral("Heights"));
        entry->accept();
    });
    Key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    qel_CString name;
    collection.GetName(name);
    EXPECT_EQ(std::string(name), "Heights");

    // Saved, closed and opened again, the cases stand where they were left.
    const std::filesystem::path saved = mFolder / "heights.qro";
    WhenModal([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(saved.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    Key(page, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    ASSERT_TRUE(std::filesystem::exists(saved));
    std::vector<qel_CPoint> places;
    for (int32_t i = 0; i < 4; ++i)
        places.push_back(origins.GetOrigin(i));
    EXPECT_TRUE(Active()->close());
    QApplication::processEvents();
    CVelmoraDoc* reopened = mApp->OpenDocument(QString::fromStdString(saved.string()));
    ASSERT_NE(reopened, nullptr);
    auto* back = dynamic_cast<vl_CCollectionFrame*>(Content(*reopened).GetPage().GetFirstFrame());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetCollection(), nullptr);
    back->GetCollection()->GetName(name);
    EXPECT_EQ(std::string(name), "Heights");
    ASSERT_EQ(back->GetCollection()->GetCaseCount(), 4);
    ASSERT_NE(back->GetCorralView(), nullptr);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->GetCorralView()->GetCaseOrigins().GetOrigin(i).x, places[static_cast<size_t>(i)].x);
        EXPECT_EQ(back->GetCorralView()->GetCaseOrigins().GetOrigin(i).y, places[static_cast<size_t>(i)].y);
    }
    CQuarloPageWindow& again = Active()->GetView().GetPage();
    const qel_CPoint shownAt = back->GetCorralView()->LocalToCanvas(qel_CPoint(132, 84));
    EXPECT_GT(DarkPixels(Shown(again), QRect(shownAt.x - 8, shownAt.y - 8, 16, 16)), 10);
}

// A box of many new cases keeps their appearances compact in the file; one case dragged
// by the mouse makes the document store each case's place, and Ctrl+Z gives back the
// bytes of before, in that document only: the other open document keeps its own.
TEST_F(CVelmoraAppPageTest, ACaseDraggedInALargeBoxUndoesToTheSameBytes)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    vl_CCollectionFrame* frame = NewExpandedBox(*document, page);
    ASSERT_NE(frame, nullptr);
    vl_CCollection& collection = *frame->GetCollection();
    const auto bytesOf = [](CVelmoraDoc& doc) {
        qel_CDequeSink sink;
        vl_UDocumentFile::WriteDocumentFile(sink, Content(doc), nullptr);
        return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
    };
    const auto onPage = [&](const qel_CPoint& corralPoint) {
        const qel_CPoint p = frame->GetCorralView()->LocalToCanvas(corralPoint);
        return QPointF(p.x, p.y);
    };
    const std::string empty = bytesOf(*document);
    ASSERT_TRUE((new vl_CNewCaseCommand(&document->GetDocument(), collection, 20000, -1))->Do(true));
    ASSERT_EQ(collection.GetCaseCount(), 20000);
    const std::string placed = bytesOf(*document);
    // Twenty thousand cases cost the file what their count does, not their places.
    EXPECT_LT(placed.size(), empty.size() + 4000);
    EXPECT_NE(placed.find("DfAp"), std::string::npos);

    // Another document, open beside it, with a box of its own.
    CVelmoraDoc* other = mApp->NewDocument();
    ASSERT_NE(other, nullptr);
    QApplication::processEvents();
    CQuarloPageWindow& otherPage = Active()->GetView().GetPage();
    PlaceWithTool(otherPage, qel_FourChar("tfcl"), QPointF(60, 60));
    const std::string otherBytes = bytesOf(*other);
    // Back to the first from the Window menu.
    QMenu* windows = mApp->GetMainFrame().menuBar()->actions()[3]->menu();
    emit windows->aboutToShow();
    windows->actions()[0]->trigger();
    QApplication::processEvents();
    ASSERT_EQ(&Active()->GetDocument(), document);

    // The first case dragged by its icon, as the user drags it.
    ASSERT_TRUE(DragCase(page, onPage(qel_CPoint(28, 24)), onPage(qel_CPoint(28 + 100, 24 + 60))));
    const vl_MCaseOrigins& origins = frame->GetCorralView()->GetCaseOrigins();
    EXPECT_EQ(origins.GetOrigin(0).x, 132);
    EXPECT_EQ(origins.GetOrigin(0).y, 84);
    EXPECT_EQ(origins.GetOrigin(19999).x, 32 + 56 * (19999 % 5));
    // The cases' holder now stores each case's place, icon and caption.
    const std::string movedBytes = bytesOf(*document);
    EXPECT_GT(movedBytes.size(), placed.size() + 20000 * 8 * 9);
    const QImage afterMove = Shown(page);
    const QPointF moved = onPage(qel_CPoint(132, 84));
    EXPECT_GT(DarkPixels(afterMove, QRect(moved.x() - 8, moved.y() - 8, 16, 16)), 10);

    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(origins.GetOrigin(0).x, 32);
    EXPECT_TRUE(bytesOf(*document) == placed);
    EXPECT_TRUE(bytesOf(*other) == otherBytes);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// New Cases on a case table that shows no collection gives it a new collection, collapsed
// beside it, and puts the cases there; one Undo takes back cases, source and collection.
TEST_F(CVelmoraAppPageTest, NewCasesGiveAnEmptyTableANewCollection)
{
    Start();
    qel_StInstalled<qel_MAlertPresenter> programDialogs(mAppPresenter);
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tftb"))->trigger();
    Mouse(page, QEvent::MouseMove, QPointF(40, 40), Qt::NoButton);
    Mouse(page, QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton);
    Mouse(page, QEvent::MouseButtonRelease, QPointF(40, 40), Qt::LeftButton);
    vl_CContainerContent& content = Content(*document);
    ASSERT_EQ(content.CountComponents(), 1);
    auto* table = dynamic_cast<bdl_CComponentFrame*>(content.GetPage().GetFirstFrame());
    ASSERT_NE(table, nullptr);

    WhenModal([](QWidget& modal) {
        auto* entry = qobject_cast<QInputDialog*>(&modal);
        ASSERT_NE(entry, nullptr);
        entry->setTextValue(QStringLiteral("3"));
        entry->accept();
    });
    ASSERT_TRUE(DeliverCommand(table, qel_CMenuEvent(7225, 0, 0, &page)));
    ASSERT_EQ(content.CountComponents(), 2);
    // The table's source is the new collection, whose frame stands on the page.
    auto* tableContent = dynamic_cast<vl_CContent*>(table->GetComponent()->GetContent());
    ASSERT_NE(tableContent, nullptr);
    bdl_CComponent* source = bdl_UContainerInterface::FindReferencedComponent(tableContent->GetSourceComponent());
    ASSERT_NE(source, nullptr);
    auto* made = dynamic_cast<vl_CCollectionFrame*>(bdl_CContainerInterface::Get()->FindFrameOfComponent(&page, source));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsCollapsed());
    ASSERT_NE(made->GetCollection(), nullptr);
    EXPECT_EQ(made->GetCollection()->GetCaseCount(), 3);
    EXPECT_EQ(content.GetPage().GetTarget(), table) << "the table keeps the page's target";

    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(content.CountComponents(), 1);
}

namespace {
// The collection box and the case table a paste onto the page made; null when missing.
struct SPastedFrames {
    vl_CCollectionFrame* box = nullptr;
    vl_CTableFrame* table = nullptr;
};
SPastedFrames FindPastedFrames(const bdl_COverlapFrameContainer& page, const vl_CCollection* except = nullptr)
{
    SPastedFrames found;
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f)) {
        if (auto* box = dynamic_cast<vl_CCollectionFrame*>(f);
            box != nullptr && found.box == nullptr && box->GetCollection() != except)
            found.box = box;
        if (auto* table = dynamic_cast<vl_CTableFrame*>(f); table != nullptr && found.table == nullptr)
            found.table = table;
    }
    return found;
}
} // namespace

// A spreadsheet's copied cells pasted onto the page: a new collection named by nothing
// else keeps its default name, takes the cases with their attributes, and a case table
// beside it shows them; one undo takes both away. Pasted again into that table while it is
// the page's current frame, the cases are appended, and undo takes only them.
TEST_F(CVelmoraAppPageTest, PastesTextOntoThePageAndIntoATableUndoably)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*document);
    QGuiApplication::clipboard()->setText(QStringLiteral("height\tname\r\n1.5\tAnn\r\n1.25\tBob\r\n"));
    const QImage empty = Shown(page);

    qel_CMenuBar& menus = mApp->GetMenuBar();
    ASSERT_TRUE(page.UpdateMenuBar(&menus));
    int32_t index = -1;
    const qel_CMenu* edit = menus.FindCommand(kCommandPaste, index);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsItemEnabled(index));
    qel_CString pasteText;
    edit->GetItemText(index, pasteText);
    EXPECT_EQ(std::string(pasteText), "Paste Cases");
    Key(page, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));

    ASSERT_EQ(content.CountComponents(), 2);
    const auto [box, table] = FindPastedFrames(content.GetPage());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(box->GetCollection(), nullptr);
    vl_CCollection& collection = *box->GetCollection();
    ASSERT_EQ(collection.GetCaseCount(), 2);
    vl_CAttributeReference height;
    vl_CAttributeReference name;
    ASSERT_TRUE(collection.FindAttribute("height", height, false));
    ASSERT_TRUE(collection.FindAttribute("name", name, false));
    EXPECT_DOUBLE_EQ(collection.GetNumber(1, height), 1.25);
    vl_CDataElement value;
    collection.GetValue(0, name, value, kUnitModeAsStored);
    EXPECT_EQ(std::string(value.GetString()), "Ann");
    EXPECT_EQ(vl_CCollection::CollectionOf(table->GetTableComponent()->GetSourceNode()), &collection);
    EXPECT_EQ(table->GetTableComponent()->GetTableContent().GetModel().GetSharedLayout().GetCaseCount(), 2);
    // The table is drawn where the page was blank.
    const qel_CRect shown = table->GetFrameInCanvas();
    const QRect tableRect(static_cast<int>(shown.left), static_cast<int>(shown.top),
                          static_cast<int>(shown.right - shown.left), static_cast<int>(shown.bottom - shown.top));
    EXPECT_EQ(DarkPixels(empty, tableRect), 0);
    EXPECT_GT(DarkPixels(Shown(page), tableRect), 100);
    qel_CString undo, redo;
    document->GetDocument().GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(std::string(undo), "&Undo Paste Cases");

    // Into the table, now the page's current frame: appended to its collection.
    content.GetPage().SetTarget(table);
    QGuiApplication::clipboard()->setText(QStringLiteral("height\tname\r\n1.75\tCy\r\n"));
    Key(page, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    ASSERT_EQ(collection.GetCaseCount(), 3);
    EXPECT_DOUBLE_EQ(collection.GetNumber(2, height), 1.75);
    EXPECT_EQ(content.CountComponents(), 2);
    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(collection.GetCaseCount(), 2);

    // The first paste undone: collection and table go together.
    content.GetPage().ClearTarget();
    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(content.CountComponents(), 0);
    EXPECT_EQ(content.CountFrames(), 0);
    EXPECT_EQ(DarkPixels(Shown(page), tableRect), 0);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A text file dropped on the empty page becomes a new collection holding its cases at the
// drop point, named after the file and shown in a case table, once the drop is over; one
// undo takes both away. A file of another kind is refused.
TEST_F(CVelmoraAppPageTest, ImportsATextFileDroppedOnThePage)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*document);
    const std::filesystem::path csv = mFolder / "cities.csv";
    std::ofstream(csv, std::ios::binary) << "city,people\r\n\"Paris, FR\",2100000\r\nRome,2800000\r\n";
    const std::filesystem::path picture = mFolder / "map.png";
    std::ofstream(picture, std::ios::binary) << "not text";

    const auto drop = [&](const std::filesystem::path& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        QDragEnterEvent enter(QPoint(200, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(200, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &dropped);
        QApplication::processEvents();
        return dropped.isAccepted();
    };
    EXPECT_FALSE(drop(picture));
    EXPECT_EQ(content.CountComponents(), 0);

    ASSERT_TRUE(drop(csv));
    // The collection, named after the file, and a table beside it that shows what arrived.
    ASSERT_EQ(content.CountComponents(), 2);
    const auto [box, table] = FindPastedFrames(content.GetPage());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(box->GetCollection(), nullptr);
    vl_CCollection& collection = *box->GetCollection();
    ASSERT_EQ(collection.GetCaseCount(), 2);
    qel_CString name;
    collection.GetName(name);
    EXPECT_EQ(std::string(name), "cities");
    EXPECT_EQ(vl_CCollection::CollectionOf(table->GetTableComponent()->GetSourceNode()), &collection);
    EXPECT_EQ(box->GetFrameInCanvas().left, 200);
    EXPECT_EQ(box->GetFrameInCanvas().top, 150);
    vl_CAttributeReference city;
    ASSERT_TRUE(collection.FindAttribute("city", city, false));
    vl_CDataElement value;
    collection.GetValue(0, city, value, kUnitModeAsStored);
    EXPECT_EQ(std::string(value.GetString()), "Paris, FR");
    document->GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(content.CountComponents(), 0);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The Edit menu of a collection box: with no case selected Copy copies the collection
// itself (its component, for a paste onto a page); with cases selected it copies them, and
// their text, and Paste puts the copies into the box as new cases, undoably.
TEST_F(CVelmoraAppPageTest, CopiesTheCollectionOrItsCasesFromTheBox)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*document);
    QGuiApplication::clipboard()->setText(QStringLiteral("height\tname\r\n1.5\tAnn\r\n1.25\tBob\r\n"));
    Key(page, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    vl_CCollectionFrame* box = FindPastedFrames(content.GetPage()).box;
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetCollection(), nullptr);
    vl_CCollection& collection = *box->GetCollection();
    content.GetPage().SetTarget(box);

    qel_CMenuBar& menus = mApp->GetMenuBar();
    const auto itemText = [&](int32_t command) {
        EXPECT_TRUE(page.UpdateMenuBar(&menus));
        int32_t index = -1;
        const qel_CMenu* menu = menus.FindCommand(command, index);
        qel_CString text;
        if (menu != nullptr && menu->IsItemEnabled(index))
            menu->GetItemText(index, text);
        return std::string(text);
    };
    const auto formats = [] {
        QStringList found = QGuiApplication::clipboard()->mimeData()->formats();
        found.sort();
        return found.join(QStringLiteral(" ")).toStdString();
    };
    // Collapsed, the box copies the collection whatever is selected.
    ASSERT_TRUE(box->IsCollapsed());
    collection.SelectCases(1, true, 1);
    EXPECT_EQ(itemText(kCommandCopy), "Copy Collection");
    collection.ClearSelection();
    box->Expand(qel_CPoint(300, 160));
    EXPECT_EQ(itemText(kCommandCopy), "Copy Collection");
    Key(page, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(formats(), "application/x-quarlo-DCOb");

    collection.SelectCases(1, true, 1);
    EXPECT_EQ(itemText(kCommandCopy), "Copy Case");
    Key(page, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(formats(), "application/x-quarlo-DCOb application/x-quarlo-DCol text/plain text/plain;charset=utf-8");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "height\tname\n1.25\tBob\n");
    EXPECT_EQ(itemText(kCommandPaste), "Paste Cases");
    Key(page, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    ASSERT_EQ(collection.GetCaseCount(), 3);
    vl_CAttributeReference height;
    ASSERT_TRUE(collection.FindAttribute("height", height, false));
    EXPECT_DOUBLE_EQ(collection.GetNumber(2, height), 1.25);
    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(collection.GetCaseCount(), 2);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Cases copied from a case table and pasted onto the empty page make a new collection of
// their own, with the attributes' formats, and a table; one undo takes both away.
TEST_F(CVelmoraAppPageTest, PastesCopiedCasesOntoThePageAsANewCollection)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*document);
    QGuiApplication::clipboard()->setText(QStringLiteral("height\tname\r\n1.5\tAnn\r\n1.25\tBob\r\n"));
    Key(page, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    ASSERT_EQ(content.CountComponents(), 2);
    const auto [box, table] = FindPastedFrames(content.GetPage());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(table, nullptr);
    vl_CCollection& first = *box->GetCollection();
    vl_CAttributeReference height;
    ASSERT_TRUE(first.FindAttribute("height", height, false));
    qel_UFormatProperties::SetFormatBsFr(first.GetAttributeProperties(height), qel_UFormatProperties::kNotationFixed);
    qel_UFormatProperties::SetFormatDigits(first.GetAttributeProperties(height), 3);
    first.SelectCases(1, true, 1);

    content.GetPage().SetTarget(table);
    Key(page, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/x-quarlo-DCOb")));
    content.GetPage().ClearTarget();
    Key(page, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));

    ASSERT_EQ(content.CountComponents(), 4);
    vl_CCollectionFrame* secondBox = FindPastedFrames(content.GetPage(), &first).box;
    ASSERT_NE(secondBox, nullptr);
    vl_CCollection* second = secondBox->GetCollection();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetCaseCount(), 1);
    vl_CAttributeReference copied;
    ASSERT_TRUE(second->FindAttribute("height", copied, false));
    EXPECT_DOUBLE_EQ(second->GetNumber(0, copied), 1.25);
    EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(second->GetAttributeProperties(copied)), 3);
    EXPECT_EQ(first.GetCaseCount(), 2);

    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(content.CountComponents(), 2);
    EXPECT_TRUE(mAlerts.texts.empty());
}

namespace {

// Text pasted onto the page makes a collection whose cases are captioned by its first
// attribute (shown in the box as the cases' names).
TEST_F(CVelmoraAppPageTest, CaptionsPastedCasesByTheirFirstAttribute)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*document);
    QGuiApplication::clipboard()->setText(QStringLiteral("name\theight\r\nAnn\t1.5\r\nBob\t1.25\r\n"));
    Key(page, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    vl_CCollectionFrame* box = FindPastedFrames(content.GetPage()).box;
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetCollectionContent(), nullptr);
    vl_CCollectionAppearances& appearances = box->GetCollectionContent()->GetAppearances();
    EXPECT_EQ(appearances.GetCaptionText(0), qel_CString("Ann"));
    EXPECT_EQ(appearances.GetCaptionText(1), qel_CString("Bob"));
}

// A collection box without a caption takes the first attribute of what comes in as its
// caption, whichever way the cases come: a text file dropped on the box, or text pasted
// into a case table of the collection; each undo takes the caption away with the cases.
TEST_F(CVelmoraAppPageTest, CaptionsCasesDroppedOnABoxOrPastedIntoItsTable)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*document);
    PlaceWithTool(page, qel_FourChar("tfcl"), QPointF(40, 40));
    auto* box = dynamic_cast<vl_CCollectionFrame*>(content.GetPage().GetFirstFrame());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetCollectionContent(), nullptr);
    vl_CCollection& collection = *box->GetCollection();
    vl_CCollectionAppearances& appearances = box->GetCollectionContent()->GetAppearances();
    ASSERT_EQ(appearances.GetCaptionFormula(), nullptr);

    const std::filesystem::path csv = mFolder / "cities.csv";
    std::ofstream(csv, std::ios::binary) << "city,people\r\nParis,2100000\r\nRome,2800000\r\n";
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(csv.string()))});
    const qel_CPoint centre = box->GetFrameInCanvas().GetCenter();
    const QPoint at(static_cast<int>(centre.x), static_cast<int>(centre.y));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &dropped);
    QApplication::processEvents();
    ASSERT_EQ(collection.GetCaseCount(), 2);
    ASSERT_EQ(content.CountComponents(), 1) << "imported into the box, not a new collection";
    ASSERT_NE(appearances.GetCaptionFormula(), nullptr);
    EXPECT_EQ(appearances.GetCaptionText(0), qel_CString("Paris"));
    EXPECT_EQ(appearances.GetCaptionText(1), qel_CString("Rome"));
    document->GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(collection.GetCaseCount(), 0);
    EXPECT_EQ(appearances.GetCaptionFormula(), nullptr);

    // A case table of the collection, current on the page, takes pasted text.
    content.GetPage().SetTarget(box);
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tftb"))->trigger();
    Mouse(page, QEvent::MouseMove, QPointF(420, 40), Qt::NoButton);
    Mouse(page, QEvent::MouseButtonPress, QPointF(420, 40), Qt::LeftButton);
    Mouse(page, QEvent::MouseButtonRelease, QPointF(420, 40), Qt::LeftButton);
    vl_CTableFrame* table = FindPastedFrames(content.GetPage()).table;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(vl_CCollection::CollectionOf(table->GetTableComponent()->GetSourceNode()), &collection);
    content.GetPage().SetTarget(table);
    QGuiApplication::clipboard()->setText(QStringLiteral("name\theight\r\nAnn\t1.5\r\nBob\t1.25\r\n"));
    Key(page, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    ASSERT_EQ(collection.GetCaseCount(), 2);
    ASSERT_NE(appearances.GetCaptionFormula(), nullptr);
    EXPECT_EQ(appearances.GetCaptionText(1), qel_CString("Bob"));
    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(collection.GetCaseCount(), 0);
    EXPECT_EQ(appearances.GetCaptionFormula(), nullptr);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A collection box copied while it is the page's current frame, then pasted onto the page
// (no frame current): a second box holds a copy of the collection with its cases; one undo
// takes it away again.
TEST_F(CVelmoraAppPageTest, PastesACopiedCollectionBoxOntoThePage)
{
    Start();
    CVelmoraDoc* document = mApp->GetDocuments()[0];
    CQuarloPageWindow& page = Active()->GetView().GetPage();
    vl_CContainerContent& content = Content(*document);
    QGuiApplication::clipboard()->setText(QStringLiteral("height\tname\r\n1.5\tAnn\r\n1.25\tBob\r\n"));
    Key(page, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    ASSERT_EQ(content.CountComponents(), 2);
    vl_CCollectionFrame* box = FindPastedFrames(content.GetPage()).box;
    ASSERT_NE(box, nullptr);
    vl_CCollection* first = box->GetCollection();

    content.GetPage().SetTarget(box);
    Key(page, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/x-quarlo-DCOb")));
    content.GetPage().ClearTarget();
    Key(page, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));

    ASSERT_EQ(content.CountComponents(), 3);
    vl_CCollectionFrame* pasted = FindPastedFrames(content.GetPage(), first).box;
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted->GetCollection(), nullptr);
    vl_CCollection& copy = *pasted->GetCollection();
    EXPECT_EQ(copy.GetCaseCount(), 2);
    vl_CAttributeReference height;
    ASSERT_TRUE(copy.FindAttribute("height", height, false));
    EXPECT_DOUBLE_EQ(copy.GetNumber(1, height), 1.25);

    Key(page, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(content.CountComponents(), 2);
    EXPECT_TRUE(mAlerts.texts.empty());
}

} // namespace
