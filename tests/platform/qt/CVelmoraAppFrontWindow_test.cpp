// With several documents open, the menu bar, the menu keys and the tool shelf act on the
// document window in front: chosen from the menu bar, typed after a menu was open and
// closed, or placed from the shelf, each command goes to that document and to no other.
#include "CQuarloAppFixture.h"
#include "qel_qt_MenuBarTestSupport.h"

#include "bdl_CComponentFrame.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_CTextComponent.h"
#include "qel_CFileSpec.h"
#include "qel_CUndoHistory.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CMovableLine.h"
#include "vl_CMovableLinePlot.h"
#include "vl_CScatterPlot.h"
#include "vl_CTableFrame.h"
#include "vl_CToolbarWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace menus = qel_qt_MenuBarTestSupport;

const QString kSamples = QStringLiteral(QUARLO_RESOURCE_DIR "/Sample Documents/");

class CFrontWindowTest : public CQuarloAppFixture {
protected:
    // The program's window is the active one, as on a desktop: the keyboard is in its
    // front document window.
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        if (HasFatalFailure())
            return;
        mApp->GetMainFrame().activateWindow();
        QApplication::setActiveWindow(&mApp->GetMainFrame());
        QApplication::processEvents();
    }
    QMenuBar& Bar() const { return *mApp->GetMainFrame().menuBar(); }
    // The titles of the menu bar's menus that show.
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (const QAction* action : Bar().actions()) {
            if (action->isVisible())
                titles.push_back(QString(action->text()).remove(QLatin1Char('&')).toStdString());
        }
        return titles;
    }
    QMenu* OpenMenu(const QString& title) const { return menus::OpenMenu(Bar(), title); }
    bool ClickItem(QMenu& menu, const QString& text) const { return menus::ClickItem(Bar(), menu, text); }
    void Escape(QMenu& menu) const { menus::Escape(Bar(), menu); }
    void MenuClosed() const { menus::MenuClosed(Bar()); }
    std::vector<std::string> Choose(const QString& title, const QString& item) const
    {
        bool chosen = false;
        std::vector<std::string> items = menus::Choose(Bar(), title, item, &chosen);
        EXPECT_TRUE(chosen) << title.toStdString() << " > " << item.toStdString();
        return items;
    }
    // A key pressed and released wherever the keyboard is, as the window system sends it.
    static void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no window has the keyboard";
        QTest::keyClick(focus, key, modifiers);
        QApplication::processEvents();
    }
    // Brings the document's window to the front from the Window menu.
    void BringForward(CVelmoraDoc& document) const
    {
        Choose(QStringLiteral("Window"), QString::fromStdString(document.GetDocument().GetTitle()));
    }
    // New untitled documents until `count` are open; all of them, in window order.
    std::vector<CVelmoraDoc*> DocumentsUpTo(int count) const
    {
        while (static_cast<int>(mApp->GetDocuments().size()) < count)
            mApp->NewDocument();
        return mApp->GetDocuments();
    }
    CVelmoraDoc* Front() const
    {
        CChildFrame* child = mApp->GetMainFrame().GetActiveChild();
        return child != nullptr ? &child->GetDocument() : nullptr;
    }
    static vl_CContainerContent& ContentOf(CVelmoraDoc& document)
    {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    }
    static int Components(CVelmoraDoc& document) { return ContentOf(document).CountComponents(); }
    // The first frame of the kind on the document's page.
    template <class TFrame>
    static TFrame* FirstFrame(CVelmoraDoc& document)
    {
        bdl_COverlapFrameContainer& page = ContentOf(document).GetPage();
        for (bdl_CComponentFrame* frame = page.GetFirstFrame(); frame != nullptr; frame = page.GetFrameAfter(frame)) {
            if (auto* found = dynamic_cast<TFrame*>(frame))
                return found;
        }
        return nullptr;
    }
    // Clicks the frame's title bar on its page, which selects it.
    static void ClickTitle(CVelmoraDoc& document, const bdl_CComponentFrame& frame)
    {
        const qel_CRect bounds = frame.GetFrameInCanvas();
        Click(document.GetFrame()->GetView().GetPage(), QPointF((bounds.left + bounds.right) / 2, bounds.top + 6));
        QApplication::processEvents();
    }
    CVelmoraDoc* Open(const char* sample) const
    {
        CVelmoraDoc* document = mApp->OpenDocument(kSamples + QLatin1String(sample));
        EXPECT_NE(document, nullptr) << sample;
        return document;
    }
    // Clicks the tool's button on the shelf, then the front page at the point.
    void Place(qel_FourCC tool, QPointF at) const
    {
        vl_CToolbarWindow& shelf = mApp->GetMainFrame().GetToolShelf();
        QWidget* button = shelf.widgetForAction(shelf.GetToolAction(tool));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        Mouse(Page(), QEvent::MouseMove, at, Qt::NoButton);
        Click(Page(), at);
        QApplication::processEvents();
    }
};

vl_CScatterPlot* ScatterOf(const vl_CGraphFrame& frame)
{
    return frame.GetGraphContent() != nullptr
               ? dynamic_cast<vl_CScatterPlot*>(frame.GetGraphContent()->GetGraph().GetFirstPlot())
               : nullptr;
}

} // namespace

// The documents open in the order of each row; each has its first graph or table
// selected, so that each brings its own menu. The Graph menu in the bar is then always
// the front document's: it names that graph's attributes, and Least-Squares Line chosen
// from it draws that graph's fitted line, the same as the graph's context menu draws,
// and no movable line.
TEST_F(CFrontWindowTest, TheMenuBarServesTheFrontDocumentOnly)
{
    struct SRow {
        const char* name;
        std::vector<const char*> samples;
    };
    const SRow rows[] = {
        {"two documents", {"Plant Heights.qro", "Town Weather.qro"}},
        {"three documents", {"Plant Heights.qro", "Reaction Times.qro", "Town Weather.qro"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (CVelmoraDoc* document : mApp->GetDocuments()) {
            document->GetDocument().SetChanged(false);
            document->GetFrame()->close();
        }
        QApplication::processEvents();
        ASSERT_TRUE(mApp->GetDocuments().empty());
        std::vector<CVelmoraDoc*> documents;
        for (const char* sample : row.samples) {
            CVelmoraDoc* document = Open(sample);
            ASSERT_NE(document, nullptr);
            documents.push_back(document);
            bdl_CComponentFrame* frame = FirstFrame<vl_CGraphFrame>(*document);
            if (frame == nullptr)
                frame = FirstFrame<vl_CTableFrame>(*document);
            ASSERT_NE(frame, nullptr);
            ClickTitle(*document, *frame);
            ASSERT_TRUE(frame->IsSelected());
        }
        CVelmoraDoc& weather = *documents.back();
        CVelmoraDoc& plants = *documents.front();
        // Each document in front in turn: the bar shows its own menu and no other's.
        const std::vector<std::string> standard = {"File", "Edit", "Object", "Window", "Help"};
        for (CVelmoraDoc* document : {&plants, &weather, documents[documents.size() / 2], &weather}) {
            BringForward(*document);
            ASSERT_EQ(Front(), document);
            std::vector<std::string> titles = standard;
            titles.push_back(FirstFrame<vl_CGraphFrame>(*document) != nullptr ? "Graph" : "Table");
            EXPECT_EQ(Titles(), titles) << document->GetDocument().GetTitle();
        }
        ASSERT_EQ(Front(), &weather);
        QMenu* graph = OpenMenu(QStringLiteral("Graph"));
        ASSERT_NE(graph, nullptr);
        const std::vector<std::string> items = menus::Items(*graph);
        ASSERT_GE(items.size(), 3u);
        EXPECT_EQ(items[0], "Remove X Attribute: temperature");
        EXPECT_EQ(items[1], "Remove Y Attribute: rainfall");
        EXPECT_EQ(items[2], "Remove Legend Attribute ~");
        ASSERT_TRUE(ClickItem(*graph, QStringLiteral("Least-Squares Line")));

        vl_CScatterPlot* scatter = ScatterOf(*FirstFrame<vl_CGraphFrame>(weather));
        ASSERT_NE(scatter, nullptr);
        EXPECT_TRUE(scatter->IsLeastSquaresShown());
        EXPECT_FALSE(scatter->CanRemoveMovableLine()) << "no movable line was added";
        double slope = 0;
        double intercept = 0;
        scatter->GetLeastSquaresLine(0, slope, intercept);
        EXPECT_NEAR(slope, -1.67, 0.005);
        EXPECT_NEAR(intercept, 80.3, 0.05);
        for (CVelmoraDoc* other : documents) {
            if (other != &weather) {
                EXPECT_FALSE(other->GetDocument().GetUndoHistory().CanUndo()) << other->GetDocument().GetTitle();
            }
        }

        // Undone (the graph's plots are made anew), then chosen from the graph's context
        // menu: the same line.
        Type(Qt::Key_Z, Qt::ControlModifier);
        scatter = ScatterOf(*FirstFrame<vl_CGraphFrame>(weather));
        ASSERT_NE(scatter, nullptr);
        ASSERT_FALSE(scatter->IsLeastSquaresShown());
        const qel_CRect bounds = FirstFrame<vl_CGraphFrame>(weather)->GetFrameInCanvas();
        ChooseInContextMenu(QPoint(static_cast<int>(bounds.left + bounds.right) / 2,
                                   static_cast<int>(bounds.top + bounds.bottom) / 2),
                            QStringLiteral("Least-Squares Line"));
        MenuClosed();
        scatter = ScatterOf(*FirstFrame<vl_CGraphFrame>(weather));
        ASSERT_NE(scatter, nullptr);
        ASSERT_TRUE(scatter->IsLeastSquaresShown());
        double contextSlope = 0;
        double contextIntercept = 0;
        scatter->GetLeastSquaresLine(0, contextSlope, contextIntercept);
        EXPECT_EQ(contextSlope, slope);
        EXPECT_EQ(contextIntercept, intercept);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A menu opened with the mouse and closed with Escape gives the keyboard back to the
// front document window: Ctrl+Z undoes there at once, in that document alone, and Ctrl+N
// and Ctrl+O work as before the menu was opened.
TEST_F(CFrontWindowTest, TheFrontDocumentHasTheKeyboardAfterAMenuCloses)
{
    for (const int count : {2, 3}) {
        SCOPED_TRACE(count);
        const std::vector<CVelmoraDoc*> documents = DocumentsUpTo(count);
        // A text box on each page, placed from the shelf.
        for (CVelmoraDoc* document : documents) {
            BringForward(*document);
            const int before = Components(*document);
            Place(qel_FourChar("tftx"), QPointF(40, 40));
            ASSERT_EQ(Components(*document), before + 1);
            Type(Qt::Key_Escape);
        }
        // The middle one in front (the first of two).
        CVelmoraDoc& front = *documents[(documents.size() - 1) / 2];
        BringForward(front);
        ASSERT_EQ(Front(), &front);
        std::vector<int> counts;
        for (CVelmoraDoc* document : documents)
            counts.push_back(Components(*document));

        for (const QString& title : {QStringLiteral("Edit"), QStringLiteral("File")}) {
            SCOPED_TRACE(title.toStdString());
            QMenu* menu = OpenMenu(title);
            ASSERT_NE(menu, nullptr);
            Escape(*menu);
            ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), &front.GetFrame()->GetView().GetPage());
        }
        Type(Qt::Key_Z, Qt::ControlModifier);
        for (size_t i = 0; i < documents.size(); ++i) {
            EXPECT_EQ(Components(*documents[i]), documents[i] == &front ? counts[i] - 1 : counts[i])
                << documents[i]->GetDocument().GetTitle();
        }

        QMenu* edit = OpenMenu(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        Escape(*edit);
        Type(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(mApp->GetDocuments().size(), documents.size() + 1);

        QMenu* window = OpenMenu(QStringLiteral("Window"));
        ASSERT_NE(window, nullptr);
        Escape(*window);
        QString opened;
        WhenModal([&opened](QWidget& dialog) {
            opened = dialog.windowTitle();
            static_cast<QDialog&>(dialog).reject();
        });
        Type(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(opened.toStdString(), "Open");
        mApp->GetDocuments().back()->GetFrame()->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A tool chosen on the shelf places its object in the document in front, which stays in
// front: the one brought forward from the Window menu, whichever was opened last.
TEST_F(CFrontWindowTest, TheShelfPlacesIntoTheFrontDocument)
{
    for (const int count : {2, 3}) {
        SCOPED_TRACE(count);
        const std::vector<CVelmoraDoc*> documents = DocumentsUpTo(count);
        for (size_t k = 0; k < documents.size(); ++k) {
            for (const qel_FourCC tool : {qel_FourChar("tfmt"), qel_FourChar("tftx")}) {
                CVelmoraDoc& front = *documents[k];
                BringForward(front);
                ASSERT_EQ(Front(), &front);
                std::vector<int> counts;
                for (CVelmoraDoc* document : documents)
                    counts.push_back(Components(*document));
                Place(tool, QPointF(60 + 10 * static_cast<double>(k), 300));
                Type(Qt::Key_Escape);
                EXPECT_EQ(Front(), &front);
                for (size_t i = 0; i < documents.size(); ++i) {
                    EXPECT_EQ(Components(*documents[i]), i == k ? counts[i] + 1 : counts[i])
                        << "placed in front: " << front.GetDocument().GetTitle() << "; counted "
                        << documents[i]->GetDocument().GetTitle();
                }
            }
        }
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Delete and Backspace with a frame selected choose Edit > Delete, which shows the key as
// its shortcut: the front document's selected object goes, as one undo step, and no other
// document's. A text box being edited keeps both keys for its text.
TEST_F(CFrontWindowTest, TheDeleteKeysDeleteTheFrontDocumentsSelection)
{
    for (const int count : {2, 3}) {
        SCOPED_TRACE(count);
        const std::vector<CVelmoraDoc*> documents = DocumentsUpTo(count);
        for (CVelmoraDoc* document : documents) {
            BringForward(*document);
            if (FirstFrame<vl_CGraphFrame>(*document) == nullptr)
                Place(qel_FourChar("tfgb"), QPointF(30, 30));
            ASSERT_NE(FirstFrame<vl_CGraphFrame>(*document), nullptr);
        }
        for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
            SCOPED_TRACE(key == Qt::Key_Delete ? "Delete" : "Backspace");
            const size_t k = key == Qt::Key_Delete ? 0 : documents.size() - 1;
            CVelmoraDoc& front = *documents[k];
            BringForward(front);
            ClickTitle(front, *FirstFrame<vl_CGraphFrame>(front));
            QMenu* edit = OpenMenu(QStringLiteral("Edit"));
            ASSERT_NE(edit, nullptr);
            std::string shown;
            for (const std::string& item : menus::Items(*edit)) {
                if (item.starts_with("Delete"))
                    shown = item;
            }
            EXPECT_TRUE(shown.ends_with("\tDel")) << shown;
            Escape(*edit);
            std::vector<int> counts;
            for (CVelmoraDoc* document : documents)
                counts.push_back(Components(*document));

            Type(key);
            for (size_t i = 0; i < documents.size(); ++i) {
                EXPECT_EQ(Components(*documents[i]), documents[i] == &front ? counts[i] - 1 : counts[i])
                    << documents[i]->GetDocument().GetTitle();
            }
            Type(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(Components(front), counts[k]);
            ASSERT_NE(FirstFrame<vl_CGraphFrame>(front), nullptr) << "undo brings the graph back";
        }
    }

    // A text box being edited: the keys delete its characters, not the box.
    CVelmoraDoc& front = *mApp->GetDocuments().front();
    BringForward(front);
    Place(qel_FourChar("tftx"), QPointF(40, 300));
    auto* text = FirstFrame<bdl_CTextFrame>(front);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->IsEditing());
    const int withText = Components(front);
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Delete})
        Type(key);
    EXPECT_EQ(Components(front), withText);
    EXPECT_TRUE(text->IsEditing());
    // A click on the empty page ends the editing: the box keeps what the keys left.
    Click(Page(), QPointF(600, 500));
    ASSERT_FALSE(text->IsEditing());
    EXPECT_EQ(text->GetContent()->GetText(), "a");
    EXPECT_EQ(Components(front), withText);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A movable line added from the Graph menu of the front document, the document saved and
// opened again, the graph deselected: the first drag on the line moves it, as one undo
// step.
TEST_F(CFrontWindowTest, TheFirstDragOnAMovableLineMovesIt)
{
    CVelmoraDoc* weather = Open("Town Weather.qro");
    ASSERT_NE(weather, nullptr);
    auto* graph = FirstFrame<vl_CGraphFrame>(*weather);
    ASSERT_NE(graph, nullptr);
    ClickTitle(*weather, *graph);
    Choose(QStringLiteral("Graph"), QStringLiteral("Add Movable Line"));
    vl_CScatterPlot* scatter = ScatterOf(*FirstFrame<vl_CGraphFrame>(*weather));
    ASSERT_NE(scatter, nullptr);
    ASSERT_TRUE(scatter->CanRemoveMovableLine());
    // Saved with its line and opened again.
    const std::filesystem::path file = mFolder / "lined.qro";
    weather->GetDocument().SaveAs(qel_CFileSpec(file), nullptr);
    weather->GetFrame()->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    weather = mApp->OpenDocument(QString::fromStdString(file.string()));
    ASSERT_NE(weather, nullptr);
    QApplication::processEvents();
    scatter = ScatterOf(*FirstFrame<vl_CGraphFrame>(*weather));
    ASSERT_NE(scatter, nullptr);
    vl_CMovableLine* line = scatter->GetLineAt(0);
    ASSERT_NE(line, nullptr);
    double slope = 0;
    double intercept = 0;
    line->GetParams(slope, intercept);
    // The empty page below the graph: the graph is no longer selected.
    graph = FirstFrame<vl_CGraphFrame>(*weather);
    const qel_CRect bounds = graph->GetFrameInCanvas();
    Click(Page(), QPointF(bounds.right + 200, bounds.bottom + 150));
    ASSERT_FALSE(graph->IsSelected());

    // A point of the line as drawn: the brown pixel nearest the middle of the plot area.
    const QImage shown = Page().grab().toImage();
    const QPoint middle(static_cast<int>((bounds.left + bounds.right) / 2), static_cast<int>(bounds.top + 80));
    QPoint on(-1, -1);
    for (int y = static_cast<int>(bounds.top) + 30; y < static_cast<int>(bounds.bottom) - 60; ++y)
        for (int x = static_cast<int>(bounds.left) + 40; x < static_cast<int>(bounds.right) - 5; ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (c.red() > 90 && c.red() > c.green() + 30 && c.green() > c.blue() + 10 &&
                (on.x() < 0 || (QPoint(x, y) - middle).manhattanLength() < (on - middle).manhattanLength()))
                on = QPoint(x, y);
        }
    ASSERT_GE(on.x(), 0) << "the line is drawn";
    ASSERT_FALSE(weather->GetDocument().GetUndoHistory().CanUndo());
    {
        CScriptedMouse mouse({qel_CPoint(on.x() + 10, on.y() + 8), qel_CPoint(on.x() + 30, on.y() + 20)});
        Mouse(Page(), QEvent::MouseMove, QPointF(on), Qt::NoButton);
        Mouse(Page(), QEvent::MouseButtonPress, QPointF(on), Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, QPointF(on.x() + 30, on.y() + 20), Qt::LeftButton);
    }
    QApplication::processEvents();
    double movedSlope = 0;
    double movedIntercept = 0;
    line->GetParams(movedSlope, movedIntercept);
    EXPECT_TRUE(movedSlope != slope || movedIntercept != intercept) << "the first drag moves the line";
    EXPECT_TRUE(graph->IsSelected());
    ASSERT_TRUE(weather->GetDocument().GetUndoHistory().CanUndo());
    Type(Qt::Key_Z, Qt::ControlModifier);
    line->GetParams(movedSlope, movedIntercept);
    EXPECT_EQ(movedSlope, slope);
    EXPECT_EQ(movedIntercept, intercept);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// With a movable line and the least-squares line on the graph and neither selected, Make
// Residual Plot is off and says to select a line; a click on the movable line selects it,
// and the item, on and named as before, makes the residual plot of that line.
TEST_F(CFrontWindowTest, MakeResidualPlotAsksForALineAmongSeveral)
{
    CVelmoraDoc* weather = Open("Town Weather.qro");
    ASSERT_NE(weather, nullptr);
    ClickTitle(*weather, *FirstFrame<vl_CGraphFrame>(*weather));
    Choose(QStringLiteral("Graph"), QStringLiteral("Add Movable Line"));
    Choose(QStringLiteral("Graph"), QStringLiteral("Least-Squares Line"));
    // The Graph menu's residual item as the user reads it.
    const auto residualItem = [this] {
        QMenu* graph = OpenMenu(QStringLiteral("Graph"));
        std::string found;
        if (graph == nullptr)
            return found;
        for (const std::string& item : menus::Items(*graph))
            if (item.starts_with("Make Residual Plot"))
                found = item;
        Escape(*graph);
        return found;
    };
    EXPECT_EQ(residualItem(), "Make Residual Plot (Select a Line First) ~");

    // A click on the movable line, where it crosses the middle height of the plot.
    auto* graph = FirstFrame<vl_CGraphFrame>(*weather);
    vl_CScatterPlot* scatter = ScatterOf(*graph);
    ASSERT_NE(scatter, nullptr);
    const qel_CRect bounds = graph->GetFrameInCanvas();
    const QImage shown = Page().grab().toImage();
    QPoint on(-1, -1);
    for (int y = static_cast<int>(bounds.top) + 60; y < static_cast<int>(bounds.bottom) - 70 && on.x() < 0; ++y)
        for (int x = static_cast<int>(bounds.left) + 40; x < static_cast<int>(bounds.right) - 5 && on.x() < 0; ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (c.red() > 90 && c.red() > c.green() + 30 && c.green() > c.blue() + 10)
                on = QPoint(x, y);
        }
    ASSERT_GE(on.x(), 0) << "the movable line is drawn";
    Click(Page(), QPointF(on));
    EXPECT_EQ(residualItem(), "Make Residual Plot");
    Choose(QStringLiteral("Graph"), QStringLiteral("Make Residual Plot"));
    scatter = ScatterOf(*FirstFrame<vl_CGraphFrame>(*weather));
    ASSERT_NE(scatter, nullptr);
    EXPECT_TRUE(scatter->HasResidualPlot());
    EXPECT_TRUE(mAlerts.texts.empty());
}
