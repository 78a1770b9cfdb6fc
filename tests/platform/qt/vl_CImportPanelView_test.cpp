// The import origins in the running program: a web page's table and an HTML file become a
// collection's cases, the collection remembers where they came from, its inspector shows
// the origin's panel, and Import Again there (clicked, with the replace box as the user
// leaves it) imports once more, undoably in that document only; a saved document keeps
// the origin.
#include "CQuarloAppFixture.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_CEditView.h"
#include "qel_CPushButtonView.h"
#include "qel_CTextButtonView.h"
#include "qel_CUndoHistory.h"
#include "qel_qt_HttpTestServer.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_CImportPanelView.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorWindow.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_MCollectionImports.h"
#include "vl_ModulePanelTestSupport.h"
#include "vl_CTextFileImportOrigin.h"
#include "vl_CToolbarWindow.h"
#include "vl_UInspectorWindows.h"
#include "vl_qt_CInspectorWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Answers the location prompt with the text given and records the alerts.
struct CLocationAnswerer : CAppAlertRecorder {
    bool AskForText(const qel_CString& /*prompt*/, qel_CString& text, int32_t /*maxBytes*/) override
    {
        text = qel_CString(answer);
        return true;
    }
    std::string answer;
};

std::string PlantPage(const std::string& caption, const std::vector<std::vector<std::string>>& rows)
{
    std::string page = "<html><head><title>Plants</title></head><body><p>Measured in May.</p><table>";
    page += "<caption>" + caption + "</caption><tr><th>Name</th><th>Height&nbsp;(cm)</th></tr>\n";
    for (const auto& row : rows)
        page += "<tr><td>" + row[0] + "</td><td>" + row[1] + "</td></tr>\n";
    return page + "</table></body></html>\n";
}

class VlImportPanelOnPage : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        qel_MAlertPresenter::Install(&mAnswerer);
    }
    void TearDown() override
    {
        vl_UInspectorWindows::CloseAllInspectorWindows();
        CQuarloAppFixture::TearDown();
    }

    static CQuarloPageWindow& PageOf(CVelmoraDoc& document) { return document.GetFrame()->GetView().GetPage(); }
    static vl_CContainerContent& ContentOf(CVelmoraDoc& document) { return vl_UModulePanelTests::ContentOf(document); }
    static vl_CCollectionFrame* FirstBox(CVelmoraDoc& document) { return vl_UModulePanelTests::FirstBox(document); }
    // The File menu's item of the text, shown as the user opens the menu and triggered.
    void ChooseFileItem(const QString& text)
    {
        QMenu* menu = mApp->GetMainFrame().menuBar()->actions()[0]->menu();
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                ASSERT_TRUE(action->isEnabled());
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no File menu item " << text.toStdString();
    }
    // The next file dialog chooses the file.
    static void ChooseInNextFileDialog(const std::filesystem::path& file)
    {
        WhenModal([file](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(file.string()));
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    // A new box made with the tool shelf on the document's page, the file imported into it
    // by the File menu's Import From File as the user chooses it; the box, or null.
    vl_CCollectionFrame* ImportIntoNewBox(CVelmoraDoc& document, const std::filesystem::path& file)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
        Click(PageOf(document), QPointF(40, 40));
        vl_CCollectionFrame* box = FirstBox(document);
        if (box == nullptr)
            return nullptr;
        box->Expand(qel_CPoint(300, 160));
        ContentOf(document).GetPage().SetTarget(box);
        ChooseInNextFileDialog(file);
        ChooseFileItem(QStringLiteral("Import From File..."));
        return box;
    }
    // The Object menu's Inspect Collection for the box, the window opened from the event
    // loop.
    vl_qt_CInspectorWindow* Inspect(CVelmoraDoc& document, vl_CCollectionFrame& box)
    {
        ContentOf(document).GetPage().SetTarget(&box);
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || menu->title().remove('&') != QStringLiteral("Object"))
                continue;
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("Inspect Collection") && action->isEnabled())
                    action->trigger();
        }
        RunDeferredCallbacks();
        QApplication::processEvents();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* inspector = dynamic_cast<vl_qt_CInspectorWindow*>(widget); inspector != nullptr && inspector->isVisible())
                return inspector;
        return nullptr;
    }
    static vl_CImportPanelView* PanelOf(const vl_CCollectionFrame& box)
    {
        vl_CInspectorWindow* window = vl_UInspectorWindows::FindInspectorWindow(box.GetComponent());
        if (window == nullptr)
            return nullptr;
        qel_CView* button = window->GetInspectorFrame()->FindSubviewByID(vl_CImportPanelView::kImportButtonID);
        return button != nullptr ? dynamic_cast<vl_CImportPanelView*>(button->GetSuperView()) : nullptr;
    }
    // A click at the centre of the view, in the inspector's window.
    static void ClickOn(vl_qt_CInspectorWindow& window, const qel_CView& view)
    {
        const qel_CRect r = view.GetFrameInCanvas();
        Click(window.GetContentWindow(), QPointF(r.GetCenter().x, r.GetCenter().y));
        QApplication::processEvents();
    }
    static std::vector<std::string> Names(const vl_CCollection& collection)
    {
        std::vector<std::string> names;
        vl_CAttributeReference ref;
        for (const char* name : {"Name", "Height_cm"})
            if (collection.FindAttribute(name, ref, false))
                names.emplace_back(name);
        return names;
    }
    static std::vector<std::string> Column(const vl_CCollection& collection, const char* name)
    {
        return vl_ColumnTexts(collection, name);
    }

    CLocationAnswerer mAnswerer;
};

} // namespace

// A web page served from 127.0.0.1 is imported by Import From URL: its table's cases in a
// new collection named by its caption. The inspector opens on the origin's panel, which
// shows the address with its escapes decoded; Import Again there asks the server once
// more and its table replaces the cases; with "Replace existing cases" cleared by a click,
// the next Import Again adds them. Each import is one undo step of this document only.
TEST_F(VlImportPanelOnPage, ImportsAWebPageAndImportsItAgainFromThePanel)
{
    int replies = 0;
    CHttpTestServer server([&replies](const CHttpTestServer::SRequest&) {
        ++replies;
        const std::string page = replies == 1 ? PlantPage("Plants", {{"Fern", "40"}, {"Oak", "900"}})
                                              : PlantPage("Plants", {{"Moss", "2"}});
        return CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", page)};
    });
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    CVelmoraDoc& second = *mApp->NewDocument();
    mAnswerer.answer = server.Url("/my%20plants.html");
    ChooseFileItem(QStringLiteral("Import From URL..."));
    ASSERT_EQ(server.GetRequests().size(), 1u);
    vl_CCollectionFrame* box = FirstBox(second);
    ASSERT_NE(box, nullptr);
    vl_CCollection& collection = *box->GetCollection();
    qel_CString name;
    collection.GetName(name);
    EXPECT_EQ(std::string(name), "Plants");
    EXPECT_EQ(Names(collection), (std::vector<std::string>{"Name", "Height_cm"}));
    EXPECT_EQ(Column(collection, "Name"), (std::vector<std::string>{"Fern", "Oak"}));
    auto* origin = dynamic_cast<vl_CInternetImportOrigin*>(&box->GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);

    vl_qt_CInspectorWindow* window = Inspect(second, *box);
    ASSERT_NE(window, nullptr);
    vl_CImportPanelView* panel = PanelOf(*box);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(dynamic_cast<vl_CInternetImportPanelView*>(panel), nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(std::string(panel->GetSourceView()->GetText()), server.Url("/my plants.html"));
    EXPECT_TRUE(panel->GetReplaceBox()->GetValue());
    // On the screen: the panel's background below its controls, and the button's title.
    QApplication::processEvents();
    const QImage shown = window->GetContentWindow().grab().toImage();
    const qel_CRect button = panel->GetImportButton()->GetFrameInCanvas();
    const qel_CColor background = vl_COriginPanelView::GetPanelBackgroundColor();
    const QColor below = shown.pixelColor(static_cast<int>(button.left) - 10, static_cast<int>(button.bottom) + 10);
    EXPECT_EQ(below, QColor(background.GetRed8(), background.GetGreen8(), background.GetBlue8()));
    EXPECT_GT(DarkPixels(shown, QRect(static_cast<int>(button.left), static_cast<int>(button.top),
                                      static_cast<int>(button.GetWidth()), static_cast<int>(button.GetHeight()))),
              10);

    qel_CUndoHistory& history = second.GetDocument().GetUndoHistory();
    ClickOn(*window, *panel->GetImportButton());
    EXPECT_EQ(server.GetRequests().size(), 2u);
    EXPECT_EQ(Column(collection, "Name"), (std::vector<std::string>{"Moss"}));
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(Column(collection, "Name"), (std::vector<std::string>{"Fern", "Oak"}));

    ClickOn(*window, *panel->GetReplaceBox());
    EXPECT_FALSE(origin->GetReplaceExistingCases());
    ClickOn(*window, *panel->GetImportButton());
    EXPECT_EQ(server.GetRequests().size(), 3u);
    EXPECT_EQ(Column(collection, "Name"), (std::vector<std::string>{"Fern", "Oak", "Moss"}));
    history.Undo();
    EXPECT_EQ(Column(collection, "Name"), (std::vector<std::string>{"Fern", "Oak"}));
    EXPECT_FALSE(first.GetDocument().GetUndoHistory().CanUndo()) << "the other document took no step";
    EXPECT_TRUE(mAnswerer.texts.empty());
}

// An HTML file chosen by the box's Import From File: its table's cases, and the file as
// the collection's origin. The panel shows the path; once the file has changed, Import
// Again reads it anew, undoably. A saved document, opened again, keeps the origin; locking
// the collection turns Import Again off.
TEST_F(VlImportPanelOnPage, ImportsAnHtmlFileAndImportsItAgainFromThePanel)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    CVelmoraDoc& second = *mApp->NewDocument();
    const std::filesystem::path file = mFolder / "plants.html";
    std::ofstream(file, std::ios::binary) << PlantPage("Garden", {{"Fern", "40"}, {"Oak", "900"}});

    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
    Click(PageOf(second), QPointF(40, 40));
    vl_CCollectionFrame* box = FirstBox(second);
    ASSERT_NE(box, nullptr);
    box->Expand(qel_CPoint(300, 160));
    ContentOf(second).GetPage().SetTarget(box);
    ChooseInNextFileDialog(file);
    ChooseFileItem(QStringLiteral("Import From File..."));
    vl_CCollection& collection = *box->GetCollection();
    EXPECT_EQ(Column(collection, "Height_cm"), (std::vector<std::string>{"40", "900"}));
    auto* origin = dynamic_cast<vl_CTextFileImportOrigin*>(&box->GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(std::string(origin->GetSourcePath()), file.string());

    vl_qt_CInspectorWindow* window = Inspect(second, *box);
    ASSERT_NE(window, nullptr);
    vl_CImportPanelView* panel = PanelOf(*box);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(dynamic_cast<vl_CTextImportPanelView*>(panel), nullptr);
    EXPECT_EQ(std::string(panel->GetSourceView()->GetText()), file.string());

    std::ofstream(file, std::ios::binary) << PlantPage("Garden", {{"Fern", "41"}, {"Oak", "905"}, {"Ivy", "12"}});
    ClickOn(*window, *panel->GetImportButton());
    EXPECT_EQ(Column(collection, "Height_cm"), (std::vector<std::string>{"41", "905", "12"}));
    qel_CUndoHistory& history = second.GetDocument().GetUndoHistory();
    history.Undo();
    EXPECT_EQ(Column(collection, "Height_cm"), (std::vector<std::string>{"40", "900"}));
    EXPECT_FALSE(first.GetDocument().GetUndoHistory().CanUndo());

    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(panel->GetImportButton()->IsButtonEnabled());
    ClickOn(*window, *panel->GetImportButton());
    EXPECT_EQ(collection.GetCaseCount(), 2);
    collection.SetLockFlags(0);
    EXPECT_TRUE(panel->GetImportButton()->IsButtonEnabled());

    vl_UInspectorWindows::CloseAllInspectorWindows();
    const std::filesystem::path saved = mFolder / "garden.qro";
    ChooseInNextFileDialog(saved);
    ASSERT_TRUE(second.DoFileSaveAs());
    ASSERT_TRUE(second.GetFrame()->close());
    QApplication::processEvents();
    ASSERT_EQ(mApp->GetDocuments().size(), 1u);
    CVelmoraDoc* reopened = mApp->OpenDocument(QString::fromStdString(saved.string()));
    ASSERT_NE(reopened, nullptr);
    vl_CCollectionFrame* again = FirstBox(*reopened);
    ASSERT_NE(again, nullptr);
    auto* kept = dynamic_cast<vl_CTextFileImportOrigin*>(&again->GetCollectionContent()->GetOrigin());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::string(kept->GetSourcePath()), file.string());
    EXPECT_EQ(Column(*again->GetCollection(), "Height_cm"), (std::vector<std::string>{"40", "900"}));
    EXPECT_TRUE(mAnswerer.texts.empty());
}

// A CSV file imported into a box, formula attributes added to the collection, and the file
// grown by a row: Import Again with "Replace existing cases" brings the new cases in, the
// formulas computed for every one of them and following the values typed in, and the
// attribute the file lacks stays; undo gives the old cases back.
TEST_F(VlImportPanelOnPage, ImportAgainReplacingKeepsTheFormulasLive)
{
    CVelmoraDoc& document = *mApp->GetDocuments()[0];
    const std::filesystem::path file = mFolder / "points.csv";
    std::string text = "x,y,g\n";
    for (int i = 2; i <= 7; ++i)
        text += std::to_string(i) + "," + std::to_string(10 * i) + ",a\n";
    std::ofstream(file, std::ios::binary) << text;

    vl_CCollectionFrame* box = ImportIntoNewBox(document, file);
    ASSERT_NE(box, nullptr);
    vl_CCollection& collection = *box->GetCollection();
    ASSERT_EQ(collection.GetCaseCount(), 6);
    vl_CAttributeReference f1;
    collection.AddAttribute(f1, "f1", 0);
    auto formula = std::make_unique<vl_CFormula>();
    ASSERT_EQ(formula->TypeTextClassic("(x+1)/(x-1)"), 0);
    collection.SetAttributeFormula(f1, std::move(formula));
    vl_CAttributeReference f4;
    collection.AddAttribute(f4, "f4", 0);
    EXPECT_EQ(Column(collection, "f1")[0], "3");

    std::ofstream(file, std::ios::binary | std::ios::app) << "9,90,b\n";
    vl_qt_CInspectorWindow* window = Inspect(document, *box);
    ASSERT_NE(window, nullptr);
    vl_CImportPanelView* panel = PanelOf(*box);
    ASSERT_NE(panel, nullptr);
    if (!panel->GetReplaceBox()->GetValue())
        ClickOn(*window, *panel->GetReplaceBox());
    ASSERT_TRUE(panel->GetReplaceBox()->GetValue());
    ClickOn(*window, *panel->GetImportButton());
    ASSERT_EQ(collection.GetCaseCount(), 7);
    EXPECT_EQ(Column(collection, "x"), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "9"}));
    EXPECT_EQ(Column(collection, "f1"), (std::vector<std::string>{"3", "2", "1.66667", "1.5", "1.4", "1.33333", "1.25"}));
    EXPECT_EQ(Column(collection, "f4").size(), 7u) << "the attribute the file lacks stays";
    vl_CAttributeReference x;
    ASSERT_TRUE(collection.FindAttribute("x", x, false));
    collection.SetNumber(6, x, 3);
    EXPECT_EQ(Column(collection, "f1")[6], "2") << "the formula follows a value typed in";

    document.GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(collection.GetCaseCount(), 6);
    EXPECT_EQ(Column(collection, "f1")[0], "3");
    EXPECT_TRUE(mAnswerer.texts.empty());
}

// A DASL page saved as a file, its data in a pre section of columns set apart by runs of
// spaces, imported into a box by Import From File: the names and values come whole, "*"
// is a missing value, and no attribute is made of the cuts between the columns.
TEST_F(VlImportPanelOnPage, ImportsADaslPageOfSpaceAlignedColumns)
{
    CVelmoraDoc& document = *mApp->GetDocuments()[0];
    const std::filesystem::path file = mFolder / "cereals.html";
    std::ofstream(file, std::ios::binary)
        << "<html><body><h1>DASL</h1><p>Breakfast cereals, by brand.</p><h3>The Data:</h3>"
           "<pre>Name         Calories  Sugar\nCorn Flakes  100       2\nSpecial K    110       *\n</pre>"
           "</body></html>\n";
    vl_CCollectionFrame* box = ImportIntoNewBox(document, file);
    ASSERT_NE(box, nullptr);
    vl_CCollection& collection = *box->GetCollection();
    EXPECT_EQ(Column(collection, "Name"), (std::vector<std::string>{"Corn Flakes", "Special K"}));
    EXPECT_EQ(Column(collection, "Calories"), (std::vector<std::string>{"100", "110"}));
    EXPECT_EQ(Column(collection, "Sugar"), (std::vector<std::string>{"2", ""}));
    vl_CAttributeReference cut;
    EXPECT_FALSE(collection.FindAttribute("_", cut, false));
    EXPECT_TRUE(mAnswerer.texts.empty());
}

// The size rule is one for every road: a text file grown past what can be held (a sparse
// file, no bytes on the disk) is refused by the box's Import From File and by Import Again
// of the file the box remembers, each saying what it holds and what can be imported, told
// from its size before any of it is read; nothing changes.
TEST_F(VlImportPanelOnPage, RefusesOnEveryRoadOnlyAFileTooLongToHold)
{
    CVelmoraDoc& document = *mApp->GetDocuments()[0];
    const std::filesystem::path file = mFolder / "heights.txt";
    std::ofstream(file, std::ios::binary) << "height\n1.5\n1.7\n";
    vl_CCollectionFrame* box = ImportIntoNewBox(document, file);
    ASSERT_NE(box, nullptr);
    vl_CCollection& collection = *box->GetCollection();
    ASSERT_EQ(collection.GetCaseCount(), 2);

    const int32_t most = vl_UCollectionImports::MaxImportableBytes();
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(most) + 1);
    const std::string refusal = "The file " + file.string() + " holds " + std::to_string(static_cast<int64_t>(most) + 1) +
                                " bytes; at most " + std::to_string(most) + " can be imported.";
    vl_qt_CInspectorWindow* window = Inspect(document, *box);
    ASSERT_NE(window, nullptr);
    vl_CImportPanelView* panel = PanelOf(*box);
    ASSERT_NE(panel, nullptr);
    qel_CUndoHistory& history = document.GetDocument().GetUndoHistory();
    const bool couldUndo = history.CanUndo();
    ClickOn(*window, *panel->GetImportButton());
    EXPECT_EQ(mAnswerer.texts, std::vector<std::string>{refusal});
    EXPECT_EQ(collection.GetCaseCount(), 2);
    EXPECT_EQ(history.CanUndo(), couldUndo);

    mAnswerer.texts.clear();
    vl_UInspectorWindows::CloseAllInspectorWindows();
    ContentOf(document).GetPage().SetTarget(box);
    ChooseInNextFileDialog(file);
    ChooseFileItem(QStringLiteral("Import From File..."));
    EXPECT_EQ(mAnswerer.texts, std::vector<std::string>{refusal});
    EXPECT_EQ(collection.GetCaseCount(), 2);
}
