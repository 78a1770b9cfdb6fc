#include "vl_qt_CInspectorWindow.h"

#include "CQuarloAppFixture.h"
#include "qel_qt_MenuBarTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "qel_CIdleTaskList.h"
#include "qel_CFileSpec.h"
#include "qel_CTabView.h"
#include "qel_CTask.h"
#include "qel_UDeferredCalls.h"
#include "qel_qt_CWindow.h"
#include "qel_CMenu.h"
#include "qel_qt_CMenuBar.h"
#include "vl_CCaseCommands.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCorralView.h"
#include "vl_CEngineContent.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorState.h"
#include "vl_CInspectorTabView.h"
#include "vl_CInspectorWindow.h"
#include "vl_CToolbarWindow.h"
#include "vl_UInspectorWindows.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CCasesPanelModel.h"
#include "vl_CCasesPanelView.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionContent.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CFormula.h"
#include "vl_CFormulaEditWindow.h"
#include "vl_UFormulaDrawing.h"
#include "vl_CInspectAttributesView.h"
#include "vl_CMeasuresPanelModel.h"
#include "vl_CObjAttributeTableModel.h"
#include "vl_CObjInspectTableLayout.h"
#include "vl_CObjectPanelModel.h"
#include "vl_CSliderFrame.h"
#include "vl_UAttributePanels.h"

#include "../../vl/inspector/vl_TestPanels.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>
#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A task that runs until cancelled.
class CAnimation : public qel_CTask {
public:
    CAnimation() : qel_CTask(1000, false) {}
    bool CanCancel() const override { return true; }
    void Step() override {}
};

using VlQtInspectorWindowTest = CQuarloAppFixture;

TEST_F(VlQtInspectorWindowTest, IsNeverSmallerThan100By100)
{
    vl_qt_CInspectorWindow inspector(&mApp->GetMainFrame(), mApp->GetMainFrame().GetActiveChild(),
                                     QStringLiteral("Inspector"));
    inspector.resize(40, 300);
    EXPECT_EQ(inspector.size(), QSize(100, 300));
    inspector.resize(300, 20);
    EXPECT_EQ(inspector.size(), QSize(300, 100));
}

// Escape cancels the animations before the inspector hears the key.
TEST_F(VlQtInspectorWindowTest, EscapeCancelsTheIdleTasksFirst)
{
    vl_qt_CInspectorWindow inspector(&mApp->GetMainFrame(), nullptr, QStringLiteral("Inspector"));
    CAnimation animation;
    qel_CIdleTaskList::Instance().AddTask(&animation);
    std::vector<std::string> heard;
    inspector.SetKeyListener([&](QKeyEvent& event) {
        heard.push_back(std::to_string(event.key() == Qt::Key_Escape) + " " + std::to_string(animation.GetStatus()));
    });
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&inspector, &letter);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&inspector, &escape);
    qel_CIdleTaskList::Instance().RemoveTask(&animation);
    EXPECT_EQ(heard, (std::vector<std::string>{"0 " + std::to_string(qel_CTask::kRunning),
                                               "1 " + std::to_string(qel_CTask::kCancelled)}));
}

// Activating an inspector never sends the document in front behind; moves and resizes
// are reported.
TEST_F(VlQtInspectorWindowTest, KeepsTheFrontDocumentAndReportsItsBounds)
{
    QMdiSubWindow* first = mApp->GetMainFrame().GetActiveChild();
    mApp->NewDocument();
    QMdiSubWindow* second = mApp->GetMainFrame().GetActiveChild();
    ASSERT_NE(second, first);
    vl_qt_CInspectorWindow inspector(&mApp->GetMainFrame(), first, QStringLiteral("Inspector"));
    std::vector<QRect> bounds;
    inspector.SetBoundsListener([&bounds](const QRect& rect) { bounds.push_back(rect); });
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&inspector, &activate);
    EXPECT_EQ(mApp->GetMainFrame().GetActiveChild(), second);
    mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(first);
    inspector.show();
    QApplication::processEvents();
    bounds.clear();
    inspector.setGeometry(QRect(50, 60, 200, 150));
    QApplication::processEvents();
    ASSERT_FALSE(bounds.empty());
    EXPECT_EQ(bounds.back(), inspector.frameGeometry());
    EXPECT_EQ(inspector.geometry(), QRect(50, 60, 200, 150));
}

// A collection box on the page, inspected from its context menu, with panels of test
// kinds in place of the program's.
class VlQtInspectorOnPage : public CQuarloAppFixture {
protected:
    static constexpr qel_FourCC kPanels[] = {qel_FourChar("CsPn"), qel_FourChar("MsPn"), qel_FourChar("CmPn"),
                                             qel_FourChar("DsPn"), qel_FourChar("CtPn")};

    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        const char* titles[] = {"Cases", "Measures", "Comments", "Display", "Categories"};
        for (size_t i = 0; i < std::size(kPanels); ++i) {
            vl_UInspectorPanels::RegisterInspectorPanelCreator(
                kPanels[i], std::make_unique<CTestPanelCreator>(kPanels[i], titles[i], qel_CPoint(300, 250), true));
        }
    }
    void TearDown() override
    {
        vl_UInspectorWindows::CloseAllInspectorWindows();
        for (const qel_FourCC id : kPanels)
            vl_UInspectorPanels::RegisterInspectorPanelCreator(id, nullptr);
        CQuarloAppFixture::TearDown();
    }
    // A collection box made from the tool shelf at (40, 40), opened to 300 x 160.
    vl_CCollectionFrame& NewBox()
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
        Click(Page(), QPointF(40, 40));
        auto* frame = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
        EXPECT_NE(frame, nullptr);
        frame->Expand(qel_CPoint(300, 160));
        return *frame;
    }
    static QPoint Spot(const vl_CCollectionFrame& frame)
    {
        const qel_CRect r = frame.GetCorralView()->GetFrameInCanvas();
        return QPoint(static_cast<int>(r.left) + 20, static_cast<int>(r.bottom) - 10);
    }
    // The inspector's Qt window among the application's windows, or null.
    static vl_qt_CInspectorWindow* OpenWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* inspector = dynamic_cast<vl_qt_CInspectorWindow*>(widget); inspector != nullptr && inspector->isVisible())
                return inspector;
        return nullptr;
    }
    // Chooses Inspect in the box's context menu and lets the event loop open it.
    vl_qt_CInspectorWindow* InspectFromMenu(const vl_CCollectionFrame& box)
    {
        Content().GetPage().SetTarget(const_cast<vl_CCollectionFrame*>(&box));
        mOffered = ChooseInContextMenu(Spot(box), QStringLiteral("Inspect Collection"));
        RunDeferredCallbacks();
        QApplication::processEvents();
        return OpenWindow();
    }
    static vl_CInspectorTabView& TabsOf(const bdl_CComponent* component)
    {
        return *vl_UInspectorWindows::FindInspectorWindow(component)->GetInspectorFrame()->GetTabView();
    }
    static vl_CInspectorState& StateOf(const bdl_CComponent* component)
    {
        return *dynamic_cast<vl_CContent&>(*component->GetContent()).GetInspectorState();
    }
    // Clicks the tab in the inspector's window.
    static void ClickTab(vl_qt_CInspectorWindow& window, vl_CInspectorTabView& tabs, int32_t index)
    {
        const qel_CRect r = tabs.GetTabControl()->LocalToCanvas(tabs.GetTabControl()->GetTab(index).rect);
        Click(window.GetContentWindow(), QPointF(r.GetCenter().x, r.GetCenter().y));
    }

    // Inspects the box, chooses the tab and moves the window to the rectangle.
    vl_qt_CInspectorWindow* InspectOnTabAt(const vl_CCollectionFrame& box, int32_t tab, const QRect& rect)
    {
        vl_qt_CInspectorWindow* window = InspectFromMenu(box);
        if (window == nullptr)
            return nullptr;
        ClickTab(*window, TabsOf(box.GetComponent()), tab);
        window->setGeometry(rect);
        QApplication::processEvents();
        return window;
    }

    std::vector<std::string> mOffered;
};

// Inspect in the box's context menu opens, from the event loop, the inspector window
// titled by the collection, with one tab per panel drawn across its top.
TEST_F(VlQtInspectorOnPage, InspectFromTheBoxsMenuOpensTheWindowWithItsTabs)
{
    vl_CCollectionFrame& box = NewBox();
    box.GetCollection()->SetName("Plants");
    vl_qt_CInspectorWindow* window = InspectFromMenu(box);
    ASSERT_NE(window, nullptr) << "offered: " << testing::PrintToString(mOffered);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Inspect Plants"));
    vl_CInspectorTabView& tabs = TabsOf(box.GetComponent());
    ASSERT_EQ(tabs.GetTabCount(), 5);
    EXPECT_EQ(tabs.GetTabControl()->GetTab(4).label, "Categories");
    EXPECT_TRUE(StateOf(box.GetComponent()).IsInspectorOpen());
    // The strip's labels are drawn in the window's backing store.
    window->GetContentWindow().UpdateNow();
    const qel_CRect strip = tabs.GetTabControl()->GetFrameInCanvas();
    EXPECT_GT(DarkPixels(window->GetContentWindow().GetBackingStore(),
                         QRect(0, 0, static_cast<int>(strip.GetWidth()), static_cast<int>(strip.GetHeight()))),
              20);
    EXPECT_TRUE(mAlerts.texts.empty());
}

TEST_F(VlQtInspectorOnPage, ClickingATabShowsItsPanelAndRecordsIt)
{
    vl_CCollectionFrame& box = NewBox();
    vl_qt_CInspectorWindow* window = InspectFromMenu(box);
    ASSERT_NE(window, nullptr);
    vl_CInspectorTabView& tabs = TabsOf(box.GetComponent());
    ClickTab(*window, tabs, 3);
    EXPECT_EQ(tabs.GetCurrentTab(), 3);
    EXPECT_TRUE(tabs.GetPanelView(3)->IsShown());
    EXPECT_FALSE(tabs.GetPanelView(0)->IsShown());
    EXPECT_EQ(StateOf(box.GetComponent()).GetCurrentPanel(), qel_FourChar("DsPn"));
    EXPECT_EQ(StateOf(box.GetComponent()).GetCurrentPanelIndex(), 3);
}

// Closing the window keeps its place and panel in the collection's state; Inspect opens
// it again there, on that panel.
TEST_F(VlQtInspectorOnPage, CloseAndReopenKeepsThePanelAndTheBounds)
{
    vl_CCollectionFrame& box = NewBox();
    vl_qt_CInspectorWindow* window = InspectOnTabAt(box, 2, QRect(120, 140, 360, 300));
    ASSERT_NE(window, nullptr);
    window->close();
    RunDeferredCallbacks();
    QApplication::processEvents();
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_FALSE(vl_UInspectorWindows::HasInspectorWindow(box.GetComponent()));
    EXPECT_FALSE(StateOf(box.GetComponent()).IsInspectorOpen());

    window = InspectFromMenu(box);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), QRect(120, 140, 360, 300));
    EXPECT_EQ(TabsOf(box.GetComponent()).GetCurrentTab(), 2);
    EXPECT_TRUE(TabsOf(box.GetComponent()).GetPanelView(2)->IsShown());
}

// With the inspector in front, the menus still offer the document's own commands: Undo
// names the document's last change.
TEST_F(VlQtInspectorOnPage, TheDocumentsCommandsStayOfferedFromTheInspector)
{
    vl_CCollectionFrame& box = NewBox();
    vl_CDocument& document = mApp->GetDocuments()[0]->GetDocument();
    ASSERT_TRUE((new vl_CNewCaseCommand(&document, *box.GetCollection(), 2, -1))->Do(true));
    vl_qt_CInspectorWindow* window = InspectFromMenu(box);
    ASSERT_NE(window, nullptr);
    qel_qt_CMenuBar& bar = mApp->GetMenuBar();
    window->GetContentWindow().UpdateMenuBar(&bar);
    qel_CMenu* edit = bar.FindMenu(130);
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->GetItemCommand(0), 11);
    EXPECT_TRUE(edit->IsItemEnabled(0));
    qel_CString undo;
    edit->GetItemText(0, undo);
    EXPECT_NE(undo.find("Undo"), std::string::npos) << undo;
}

// A document saved with its inspector open opens it again, where it was and on its panel;
// bringing it to the front leaves no frame of the page targeted.
TEST_F(VlQtInspectorOnPage, ADocumentSavedWithItsInspectorOpenReopensIt)
{
    vl_CCollectionFrame& box = NewBox();
    vl_qt_CInspectorWindow* window = InspectOnTabAt(box, 4, QRect(150, 160, 340, 280));
    ASSERT_NE(window, nullptr);
    const std::filesystem::path file = mFolder / "inspected.qro";
    mApp->GetDocuments()[0]->GetDocument().SaveAs(qel_CFileSpec(file));
    EXPECT_TRUE(mApp->GetMainFrame().GetActiveChild()->close());
    QApplication::processEvents();
    EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);

    CVelmoraDoc* reopened = mApp->OpenDocument(QString::fromStdString(file.string()));
    ASSERT_NE(reopened, nullptr);
    RunDeferredCallbacks();
    QApplication::processEvents();
    window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), QRect(150, 160, 340, 280));
    auto* again = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TabsOf(again->GetComponent()).GetCurrentTab(), 4);

    Content().GetPage().SetTarget(again);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
    EXPECT_EQ(Content().GetPage().GetTarget(), nullptr);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Deleting the box closes its inspector.
TEST_F(VlQtInspectorOnPage, DeletingTheBoxClosesItsInspector)
{
    vl_CCollectionFrame& box = NewBox();
    ASSERT_NE(InspectFromMenu(box), nullptr);
    Content().GetPage().SetTarget(&box);
    ChooseInContextMenu(Spot(box), QStringLiteral("Delete Collection"));
    QApplication::processEvents();
    EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);
    EXPECT_EQ(OpenWindow(), nullptr);
}

// A deletion closes the inspector of what it deletes; its undo opens it again in the
// document whose undo ran, where it stood and on its panel, and gives that document its
// bytes back; redo closes it again. Two pages, each with an inspected box, each box
// deleted by the box's own menu or by Edit > Delete of the selection; the first page's
// deletion is undone while the second's inspector is closed and again while it is open.
TEST_F(VlQtInspectorOnPage, UndoOfADeletionOpensTheInspectorItClosedInItsOwnDocument)
{
    struct SDocument {
        CVelmoraDoc* document = nullptr;
        const bdl_CComponent* component = nullptr;
        QRect bounds;
        int32_t tab = 0;
        std::vector<uint8_t> inspected;
        std::vector<uint8_t> deleted;
    };
    const auto activate = [this](const SDocument& page) {
        mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(page.document->GetFrame());
        QApplication::processEvents();
        ASSERT_EQ(&Page(), &page.document->GetFrame()->GetView().GetPage());
    };
    const auto undoOrRedo = [](const SDocument& page, bool undo) {
        QWidget& window = page.document->GetFrame()->GetView().GetPage();
        Key(window, Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier,
            QStringLiteral("\x1a"));
        RunDeferredCallbacks();
        QApplication::processEvents();
    };
    const auto windowOf = [](const SDocument& page) -> vl_qt_CInspectorWindow* {
        vl_CInspectorWindow* window = vl_UInspectorWindows::FindInspectorWindow(page.component);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* inspector = dynamic_cast<vl_qt_CInspectorWindow*>(widget);
                inspector != nullptr && window != nullptr && &inspector->GetHostWindow() == &window->GetHostWindow())
                return inspector;
        return nullptr;
    };
    // Open; shown while its document is in front, hidden behind another.
    const auto expectOpen = [this, &windowOf](const SDocument& page) {
        vl_qt_CInspectorWindow* window = windowOf(page);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->isVisible(), &Page() == &page.document->GetFrame()->GetView().GetPage());
        EXPECT_TRUE(window->IsShown());
        EXPECT_EQ(window->geometry(), page.bounds);
        EXPECT_EQ(TabsOf(page.component).GetCurrentTab(), page.tab);
        EXPECT_TRUE(StateOf(page.component).IsInspectorOpen());
    };
    const auto bytes = [this](const SDocument& page) {
        return CPageCommandDriver(*mApp, *page.document, 1).Bytes();
    };

    const struct {
        const char* name;
        bool fromMenu;
    } kDeletions[] = {{"Delete Collection from the box's menu", true}, {"Edit > Delete of the selection", false}};
    for (const auto& deletion : kDeletions) {
        SCOPED_TRACE(deletion.name);
        std::vector<SDocument> pages(2);
        for (size_t k = 0; k < pages.size(); ++k) {
            SDocument& page = pages[k];
            page.document = mApp->NewDocument();
            ASSERT_NE(page.document, nullptr);
            activate(page);
            mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
            Click(Page(), QPointF(40, 40));
            auto& content = dynamic_cast<vl_CContainerContent&>(page.document->GetDocument().GetContent());
            auto* box = dynamic_cast<vl_CCollectionFrame*>(content.GetPage().GetFirstFrame());
            ASSERT_NE(box, nullptr);
            box->Expand(qel_CPoint(300, 160));
            page.component = box->GetComponent();
            page.tab = k == 0 ? 2 : 3;
            page.bounds = k == 0 ? QRect(120, 140, 360, 300) : QRect(520, 180, 340, 280);
            content.GetPage().SetTarget(box);
            ChooseInContextMenu(Spot(*box), QStringLiteral("Inspect Collection"));
            RunDeferredCallbacks();
            QApplication::processEvents();
            vl_qt_CInspectorWindow* window = windowOf(page);
            ASSERT_NE(window, nullptr);
            ClickTab(*window, TabsOf(page.component), page.tab);
            window->setGeometry(page.bounds);
            QApplication::processEvents();
            page.inspected = bytes(page);

            if (deletion.fromMenu) {
                content.GetPage().SetTarget(box);
                ChooseInContextMenu(Spot(*box), QStringLiteral("Delete Collection"));
            } else {
                CPageCommandDriver driver(*mApp, *page.document, 1);
                ASSERT_TRUE(driver.ClearFrameOf(page.component->GetID()));
            }
            QApplication::processEvents();
            ASSERT_EQ(content.GetPage().GetFirstFrame(), nullptr);
            EXPECT_EQ(windowOf(page), nullptr);
            page.deleted = bytes(page);
        }
        EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);

        // The first page's undo, with the second page in front: its own inspector alone.
        undoOrRedo(pages[0], true);
        expectOpen(pages[0]);
        EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 1);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(pages[0].inspected, bytes(pages[0])), "");
        undoOrRedo(pages[0], false);
        EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(pages[0].deleted, bytes(pages[0])), "");
        undoOrRedo(pages[0], true);
        expectOpen(pages[0]);

        // The second page's undo leaves the first page's inspector open.
        activate(pages[1]);
        undoOrRedo(pages[1], true);
        expectOpen(pages[1]);
        expectOpen(pages[0]);
        EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 2);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(pages[1].inspected, bytes(pages[1])), "");
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(pages[0].inspected, bytes(pages[0])), "");

        vl_UInspectorWindows::CloseAllInspectorWindows();
        for (const SDocument& page : pages) {
            page.document->GetDocument().SetChanged(false);
            page.document->GetFrame()->close();
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An inspector belongs to its document's window. With two documents open, the one
// brought forward (Ctrl+N, the Window menu) hides the other's inspector, which shows
// again with its own document; a click in it leaves its document in front, and the tool
// chosen next places into the document in front. Quitting asks about each changed
// document over its own window.
TEST_F(VlQtInspectorOnPage, StandsOverItsOwnDocumentAlone)
{
    QMenuBar& bar = *mApp->GetMainFrame().menuBar();
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    const auto front = [this]() -> CVelmoraDoc* {
        CChildFrame* child = mApp->GetMainFrame().GetActiveChild();
        return child != nullptr ? &child->GetDocument() : nullptr;
    };
    const auto components = [](CVelmoraDoc& document) {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent()).CountComponents();
    };
    vl_CCollectionFrame& box = NewBox();
    vl_qt_CInspectorWindow* window = InspectFromMenu(box);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());

    Key(Page(), Qt::Key_N, Qt::ControlModifier, QStringLiteral("\x0e"));
    QApplication::processEvents();
    ASSERT_EQ(mApp->GetDocuments().size(), 2u);
    CVelmoraDoc& second = *mApp->GetDocuments()[1];
    ASSERT_EQ(front(), &second);
    EXPECT_FALSE(window->isVisible()) << "the first document's inspector stays with it";
    EXPECT_TRUE(StateOf(box.GetComponent()).IsInspectorOpen());
    // The tool places into the new document, in front.
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
    Click(Page(), QPointF(200, 200));
    EXPECT_EQ(components(second), 1);
    EXPECT_EQ(components(first), 1);

    // The first document forward from the Window menu: its inspector with it.
    bool chosen = false;
    qel_qt_MenuBarTestSupport::Choose(bar, QStringLiteral("Window"),
                                      QString::fromStdString(first.GetDocument().GetTitle()), &chosen);
    ASSERT_TRUE(chosen);
    ASSERT_EQ(front(), &first);
    EXPECT_TRUE(window->isVisible());
    // A click in the inspector keeps its document in front.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
    Click(window->GetContentWindow(), QPointF(20, 60));
    EXPECT_EQ(front(), &first);
    qel_qt_MenuBarTestSupport::Choose(bar, QStringLiteral("Window"),
                                      QString::fromStdString(second.GetDocument().GetTitle()), &chosen);
    ASSERT_EQ(front(), &second);
    EXPECT_FALSE(window->isVisible());
    // Behind, the inspector never takes the document in front away.
    QApplication::sendEvent(window, &activate);
    EXPECT_EQ(front(), &second);

    // Quit, with the second in front: each question stands over the window of the
    // document it names; the first is discarded, the second cancels the quit.
    qel_qt_MenuBarTestSupport::Choose(bar, QStringLiteral("Window"),
                                      QString::fromStdString(second.GetDocument().GetTitle()), &chosen);
    ASSERT_EQ(front(), &second);
    ASSERT_TRUE(first.GetDocument().IsChanged());
    ASSERT_TRUE(second.GetDocument().IsChanged());
    std::vector<std::string> asked;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        CVelmoraDoc* shown = front();
        asked.push_back(box->text().toStdString() + " over " +
                        (shown != nullptr ? shown->GetDocument().GetTitle() : std::string("nothing")));
        box->button(asked.size() == 1 ? QMessageBox::Discard : QMessageBox::Cancel)->click();
    });
    answer.start();
    const std::string firstTitle = first.GetDocument().GetTitle();
    const std::string secondTitle = second.GetDocument().GetTitle();
    Key(Page(), Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11"));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    answer.stop();
    EXPECT_EQ(asked, (std::vector<std::string>{"Save changes to " + firstTitle + "? over " + firstTitle,
                                               "Save changes to " + secondTitle + "? over " + secondTitle}));
    ASSERT_EQ(mApp->GetDocuments().size(), 1u);
    EXPECT_EQ(mApp->GetDocuments()[0], &second);
}

// A box made from the tool shelf and then inspected: undoing the new box closes its
// inspector, redoing it opens the inspector again where it stood and on its panel, with
// the open flag of its state set again.
TEST_F(VlQtInspectorOnPage, RedoOfANewBoxOpensTheInspectorItsUndoClosed)
{
    vl_CCollectionFrame& box = NewBox();
    const uint32_t id = box.GetComponent()->GetID();
    ASSERT_NE(InspectOnTabAt(box, 3, QRect(130, 150, 350, 290)), nullptr);
    const auto key = [this](bool undo) {
        Key(Page(), Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier,
            QStringLiteral("\x1a"));
        RunDeferredCallbacks();
        QApplication::processEvents();
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Undone back to the new box's own step (the box may have steps after it).
        int undone = 0;
        while (Content().GetComponents().FindComponent(id) != nullptr && undone < 5) {
            key(true);
            ++undone;
        }
        ASSERT_EQ(Content().GetComponents().FindComponent(id), nullptr);
        EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);
        for (int k = 0; k < undone; ++k)
            key(false);
        const bdl_CComponent* back = Content().GetComponents().FindComponent(id);
        ASSERT_NE(back, nullptr);
        vl_qt_CInspectorWindow* window = OpenWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(vl_UInspectorWindows::HasInspectorWindow(back));
        EXPECT_EQ(window->geometry(), QRect(130, 150, 350, 290));
        EXPECT_EQ(TabsOf(back).GetCurrentTab(), 3);
        EXPECT_TRUE(StateOf(back).IsInspectorOpen());
    }
}

// The program's own Cases, Measures, Display and Categories panels in the inspector of a
// box whose collection has "height" over three cases and the measures k = 3 and n = 5.
class VlQtInspectorPanels : public VlQtInspectorOnPage {
protected:
    void SetUp() override
    {
        VlQtInspectorOnPage::SetUp();
        vl_RegisterAttributePanels();
        box = &NewBox();
        vl_CCollection& collection = *box->GetCollection();
        collection.SetName("Plants");
        collection.AddAttribute(height, "height", 0);
        collection.InsertCases(0, 3, 0);
        for (int32_t i = 0; i < 3; ++i)
            collection.SetNumber(i, height, i + 1.0);
        for (const auto& [name, x] : {std::pair{"k", 3.0}, std::pair{"n", 5.0}}) {
            vl_CAttributeReference ref;
            collection.GetThing()->AddAttribute(ref, name, 0);
            vl_CDataElement value;
            value.SetReal(x);
            collection.GetThing()->SetValue(ref, value);
        }
        window = InspectFromMenu(*box);
        ASSERT_NE(window, nullptr);
    }
    vl_CInspectorTabView& Tabs() const { return TabsOf(box->GetComponent()); }
    // The window point at the centre of the table's cell.
    static QPoint CellPoint(const qel_CTableView& view, const qel_STableCell& cell)
    {
        const qel_CPoint at = view.LocalToCanvas(view.GetCellRect(cell)).GetCenter();
        return QPoint(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    QRgb At(int x, int y) const
    {
        window->GetContentWindow().UpdateNow();
        return window->GetContentWindow().GetBackingStore().pixel(x, y);
    }
    qel_CUndoHistory& History() const { return mApp->GetDocuments()[0]->GetDocument().GetUndoHistory(); }
    std::string Measures() const
    {
        std::string out;
        const vl_CComplexThing& thing = *box->GetCollection()->GetThing();
        for (const char* name : {"k", "n", "kk"}) {
            vl_CAttributeReference ref;
            if (thing.FindAttribute(name, ref, false))
                out += std::string(name) + "=" + std::to_string(static_cast<int>(thing.GetNumber(ref))) + " ";
        }
        return out;
    }

    vl_CCollectionFrame* box = nullptr;
    vl_qt_CInspectorWindow* window = nullptr;
    vl_CAttributeReference height;
};

// The Measures tab lists the measures over the measures' green band; a value typed into
// its cell is a change of the document that Undo takes back, and Clear in the Edit menu
// deletes the selected measure until undone.
TEST_F(VlQtInspectorPanels, MeasuresTabShowsTypesAndDeletesMeasures)
{
    ClickTab(*window, Tabs(), 1);
    auto* view = dynamic_cast<vl_CMeasuresPanelView*>(Tabs().GetCurrentPanelView());
    ASSERT_NE(view, nullptr);
    const qel_CTableView& table = *view->GetListView()->GetTableView();
    auto& layout = static_cast<vl_CAttributeTableLayout&>(*view->GetListView()->GetModel()->GetAttributeLayout());
    ASSERT_EQ(layout.GetRowCount(), 3);
    EXPECT_EQ(layout.GetCellText(qel_STableCell(0, 1)), qel_CString("n"));
    EXPECT_EQ(layout.GetCellText(qel_STableCell(1, 1)), qel_CString("5"));
    const qel_CRect frame = view->GetFrameInCanvas();
    EXPECT_EQ(At(static_cast<int>(frame.left) + 8, static_cast<int>(frame.bottom) - 6), qRgb(221, 232, 205))
        << "the measures' band under the table";

    // Typed in place: a click on the value cell opens its editor.
    Click(window->GetContentWindow(), CellPoint(table, qel_STableCell(1, 0)));
    ASSERT_NE(table.GetEditor(), nullptr);
    Key(window->GetContentWindow(), Qt::Key_A, Qt::ControlModifier);
    Key(window->GetContentWindow(), Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
    Key(window->GetContentWindow(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Measures(), "k=8 n=5 ");
    History().Undo();
    EXPECT_EQ(Measures(), "k=3 n=5 ");

    // A click on a name selects its row; the Edit menu's Clear names the measure.
    Click(window->GetContentWindow(), CellPoint(table, qel_STableCell(0, 1)));
    ASSERT_TRUE(layout.IsRowSelected(1));
    qel_qt_CMenuBar& bar = mApp->GetMenuBar();
    window->GetContentWindow().UpdateMenuBar(&bar);
    qel_CMenu* edit = bar.FindMenu(130);
    ASSERT_NE(edit, nullptr);
    int32_t clear = -1;
    for (int32_t i = 0; i < edit->CountItems(); ++i)
        if (edit->GetItemCommand(i) == 15)
            clear = i;
    ASSERT_GE(clear, 0);
    EXPECT_TRUE(edit->IsItemEnabled(clear));
    qel_CString text;
    edit->GetItemText(clear, text);
    EXPECT_NE(text.find("Measure"), std::string::npos) << text;
    qel_qt_CWindow& content = window->GetContentWindow();
    content.DispatchEvent(kEventMenuCommand, qel_CMenuEvent(15, 0, 0, &content).GetRecord());
    EXPECT_EQ(Measures(), "k=3 ");
    History().Undo();
    EXPECT_EQ(Measures(), "k=3 n=5 ");
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The cases table's context menu: on the "<new>" row with nothing selected only the case
// items, Delete Inspected Case enabled while a case is shown; on an attribute row the
// formula and attribute items too, and Use As Caption makes the attribute the caption.
TEST_F(VlQtInspectorPanels, CasesTableContextMenusAndUseAsCaption)
{
    auto* view = dynamic_cast<vl_CCasesPanelView*>(Tabs().GetCurrentPanelView());
    ASSERT_NE(view, nullptr);
    const qel_CTableView& table = *view->GetListView()->GetTableView();
    std::vector<std::string> offered =
        ChooseInContextMenu(window->GetContentWindow(), CellPoint(table, qel_STableCell(0, 1)), QString());
    EXPECT_EQ(offered, (std::vector<std::string>{"New Cases...", "Delete Inspected Case"}));

    offered = ChooseInContextMenu(window->GetContentWindow(), CellPoint(table, qel_STableCell(0, 0)),
                                  QStringLiteral("Use as Caption"));
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Edit Formula"), offered.end())
        << testing::PrintToString(offered);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Use as Caption"), offered.end())
        << testing::PrintToString(offered);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Clear Formula (off)"), offered.end())
        << "height has no formula: " << testing::PrintToString(offered);
    RunDeferredCallbacks();
    QApplication::processEvents();
    vl_CCollectionAppearances& appearances = box->GetCollectionContent()->GetAppearances();
    std::unique_ptr<vl_CFormula> caption = appearances.GetCaptionFormula();
    ASSERT_NE(caption, nullptr) << testing::PrintToString(offered);
    EXPECT_EQ(caption->GetShownText(), qel_CString("height"));
    History().Undo();
    caption = appearances.GetCaptionFormula();
    EXPECT_TRUE(caption == nullptr || caption->GetShownText() != qel_CString("height"));
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A row of the Cases tab whose formula is taller than a line takes the formula's height:
// height/3 shows its numerator, bar and denominator whole.
TEST_F(VlQtInspectorPanels, CasesTabRowsTakeTheHeightOfTheirFormula)
{
    auto* view = dynamic_cast<vl_CCasesPanelView*>(Tabs().GetCurrentPanelView());
    ASSERT_NE(view, nullptr);
    const qel_CTableView& table = *view->GetListView()->GetTableView();
    vl_CCollection& collection = *box->GetCollection();
    auto formula = std::make_unique<vl_CFormula>(collection.MakeNamespace());
    qel_CString message;
    ASSERT_TRUE(vl_CFormulaEditWindow::ReadOneLine(*formula, "height/3", message));
    const std::optional<qel_CPoint> size = vl_UFormulaDrawing::MeasureFormula(*formula, 11);
    ASSERT_TRUE(size.has_value());
    const double plain = table.GetCellRect(qel_STableCell(2, 0)).GetHeight();
    collection.SetAttributeFormula(height, std::move(formula));
    QApplication::processEvents();
    const qel_CRect cell = table.LocalToCanvas(table.GetCellRect(qel_STableCell(2, 0)));
    EXPECT_GT(cell.GetHeight(), plain) << "the row grew";
    EXPECT_GE(cell.GetHeight(), size->y + 6);
    // Numerator, bar and denominator: bands of ink rows inside the cell's lines.
    window->GetContentWindow().UpdateNow();
    const QImage shown = window->GetContentWindow().GetBackingStore().copy(
        QRect(static_cast<int>(cell.left) + 2, static_cast<int>(cell.top) + 1, static_cast<int>(cell.GetWidth()) - 4,
              static_cast<int>(cell.GetHeight()) - 2));
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < shown.height(); ++y) {
        bool any = false;
        for (int x = 0; x < shown.width() && !any; ++x)
            any = qGray(shown.pixel(x, y)) < 160;
        bands += any && !inBand ? 1 : 0;
        inBand = any;
    }
    EXPECT_GE(bands, 3);
}

// A slider's inspector shows its properties: its name and value, typed over undoably.
TEST_F(VlQtInspectorPanels, SliderPropertiesTab)
{
    window->close();
    QApplication::processEvents();
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfsl"))->trigger();
    Click(Page(), QPointF(380, 60));
    QApplication::processEvents();
    vl_CSliderFrame* slider = nullptr;
    for (bdl_CComponentFrame* frame = Content().GetPage().GetFirstFrame(); frame != nullptr;
         frame = Content().GetPage().GetFrameAfter(frame))
        if (auto* found = dynamic_cast<vl_CSliderFrame*>(frame))
            slider = found;
    ASSERT_NE(slider, nullptr);
    vl_UInspectorWindows::PostOpenInspector(*slider->GetComponent());
    RunDeferredCallbacks();
    QApplication::processEvents();
    vl_CInspectorTabView& tabs = TabsOf(slider->GetComponent());
    ASSERT_GE(tabs.GetTabCount(), 1);
    EXPECT_EQ(tabs.GetTabControl()->GetTab(tabs.GetTabCount() - 1).label, "Properties");
    tabs.SelectTab(tabs.GetTabCount() - 1);
    auto* view = dynamic_cast<vl_CObjectPanelView*>(tabs.GetCurrentPanelView());
    ASSERT_NE(view, nullptr);
    auto& model = static_cast<vl_CObjAttributeTableModel&>(*view->GetModel());
    vl_CObjInspectTableLayout& layout = *model.GetObjectLayout();
    ASSERT_GE(layout.GetRowCount(), 1);
    const qel_CString name = layout.GetCellText(qel_STableCell(0, 0));
    EXPECT_FALSE(name.empty());
    ASSERT_TRUE(layout.CanEditCell(qel_STableCell(1, 0)));
    layout.SetCellText(qel_STableCell(1, 0), "0.25");
    EXPECT_EQ(layout.GetCellText(qel_STableCell(1, 0)), qel_CString("0.25"));
    History().Undo();
    EXPECT_NE(layout.GetCellText(qel_STableCell(1, 0)), qel_CString("0.25"));

    // The context menu of a property offers the formula items, and selects the property.
    vl_qt_CInspectorWindow* shown = OpenWindow();
    ASSERT_NE(shown, nullptr);
    std::vector<std::string> offered =
        ChooseInContextMenu(shown->GetContentWindow(), CellPoint(*view->GetTableView(), qel_STableCell(0, 0)), QString());
    for (std::string& item : offered)
        if (const size_t off = item.find(" (off)"); off != std::string::npos)
            item.erase(off);
    EXPECT_EQ(offered, (std::vector<std::string>{"Edit Formula", "Cut Formula", "Copy Formula", "Paste Formula",
                                                 "Clear Formula"}));
    EXPECT_TRUE(layout.IsRowSelected(0));
    EXPECT_TRUE(mAlerts.texts.empty());
}

} // namespace
