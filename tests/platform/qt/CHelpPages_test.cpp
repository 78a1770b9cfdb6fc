// F1 in the program's windows and panels: each opens its own help page beside it (the
// import dialogs and panels, import modules, census microdata, surveys and experiments),
// an inspector the page of the panel it shows; and every link of every help page that
// ships leads to a page that is there.
#include "CQuarloAppFixture.h"

#include "CHelpWindow.h"
#include "CPageCommandDriver.h"
#include "InspectorTestSupport.h"
#include "qel_CPushButtonView.h"
#include "qel_CTabView.h"
#include "qel_UServices.h"
#include "sy_CSurveyPanelView.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCorralView.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorTabView.h"
#include "vl_CInspectorWindow.h"
#include "vl_ImportModulesTestSupport.h"
#include "vl_ModulePanelTestSupport.h"
#include "vl_UInspectorWindows.h"
#include "vl_qt_CInspectorWindow.h"
#include "vl_CToolbarWindow.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// A module of the user's module folder whose service is never asked.
const char* const kPlantModule = R"(<menu-item id="plants" text="Plant Survey..."/><import-origin id="RqOr" type="0"/>
<server-section><request-address>https://127.0.0.1:9/cases/</request-address><request>%kind%</request></server-section>
<interface-section><download-text>Get Cases</download-text><cancel-text>Stop</cancel-text></interface-section>
<origin-panel><title>Plants</title>
<panel id="gardens"><title>Gardens</title>
<control-list>
<control id="north"><view control-type="radio-button"/><title>Northern</title><output>north</output><destination>kind</destination></control>
</control-list></panel>
</origin-panel>)";

// Where F1 opened a page: "window" (beside the window where the key was pressed) or
// "main" (beside the main window), and the page's file name; empty when nothing opened.
struct SOpened {
    std::string where;
    std::string page;
    bool operator==(const SOpened&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SOpened& opened)
{
    return out << opened.where << ":" << opened.page;
}

class CHelpPagesTest : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        mModules.emplace("quarlo-help-pages", false);
        vl_CModuleFoldersScope::Write(mModules->UserModules() / "plants.xml", kPlantModule);
        CQuarloAppFixture::SetUp();
    }
    void TearDown() override
    {
        vl_UInspectorWindows::CloseAllInspectorWindows();
        CQuarloAppFixture::TearDown();
        mModules.reset();
    }
    // The program's data folder with a survey service named (one that is never contacted:
    // the account dialog comes before any request and is cancelled).
    QString DataFolder() override
    {
        const std::filesystem::path resources(QUARLO_RESOURCE_DIR);
        const std::filesystem::path data = mFolder / "data";
        std::filesystem::create_directories(data / "Helpers");
        for (const auto& entry : std::filesystem::directory_iterator(resources))
            if (entry.path().filename() != "Helpers")
                std::filesystem::create_directory_symlink(entry.path(), data / entry.path().filename());
        for (const auto& entry : std::filesystem::directory_iterator(resources / "Helpers"))
            if (entry.path().filename() != "Survey.xml")
                std::filesystem::create_symlink(entry.path(), data / "Helpers" / entry.path().filename());
        std::ofstream(data / "Helpers" / "Survey.xml")
            << "<server><upload_url>https://127.0.0.1:9/upload</upload_url><view_url>https://127.0.0.1:9/view"
               "</view_url><download_path>/answers/</download_path><server_name>Local Surveys</server_name></server>";
        return QString::fromStdString(data.string());
    }

    static CQuarloPageWindow& PageOf(CVelmoraDoc& document) { return document.GetFrame()->GetView().GetPage(); }
    static vl_CContainerContent& ContentOf(CVelmoraDoc& document)
    {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    }
    // A new document, with a collection box made with the tool shelf and opened.
    vl_CCollectionFrame& NewBox()
    {
        CVelmoraDoc& document = *mApp->NewDocument();
        mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
        Click(PageOf(document), QPointF(40, 40));
        auto* frame = dynamic_cast<vl_CCollectionFrame*>(ContentOf(document).GetPage().GetFirstFrame());
        EXPECT_NE(frame, nullptr);
        frame->Expand(qel_CPoint(300, 160));
        ContentOf(document).GetPage().SetTarget(frame);
        return *frame;
    }
    // The item of the box's context menu; the inspector it opens.
    vl_qt_CInspectorWindow* ChooseForBox(vl_CCollectionFrame& box, const QString& item)
    {
        CVelmoraDoc& document = *mApp->GetDocuments().back();
        const qel_CRect r = box.GetCorralView()->GetFrameInCanvas();
        ChooseInContextMenu(PageOf(document), QPoint(static_cast<int>(r.left) + 20, static_cast<int>(r.bottom) - 10),
                            item);
        RunDeferredCallbacks();
        QApplication::processEvents();
        return ShownInspectorWindow();
    }
    // The File menu's item of the text, as the user opens the menu and chooses it.
    void ChooseFileItem(const QString& text)
    {
        QMenu* menu = mApp->GetMainFrame().menuBar()->actions()[0]->menu();
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == text && action->isEnabled()) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no File menu item " << text.toStdString();
    }
    // The Object menu's Inspect Collection for the box of the last document.
    vl_qt_CInspectorWindow* Inspect(vl_CCollectionFrame& box)
    {
        ContentOf(*mApp->GetDocuments().back()).GetPage().SetTarget(&box);
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            if (top->menu() == nullptr || top->menu()->title().remove('&') != QStringLiteral("Object"))
                continue;
            emit top->menu()->aboutToShow();
            for (QAction* action : top->menu()->actions())
                if (action->text() == QStringLiteral("Inspect Collection") && action->isEnabled())
                    action->trigger();
        }
        RunDeferredCallbacks();
        QApplication::processEvents();
        return ShownInspectorWindow();
    }
    // A click on the inspector's tab of the label.
    static void ClickTab(vl_qt_CInspectorWindow& window, const char* label)
    {
        qel_CTabView* tabs = window.GetOwner()->GetInspectorFrame()->GetTabView()->GetTabControl();
        for (int32_t i = 0; i < tabs->CountTabs(); ++i)
            if (tabs->GetTab(i).label == label) {
                const qel_CRect r = tabs->LocalToCanvas(tabs->GetTab(i).rect);
                Click(window.GetContentWindow(), QPointF(r.GetCenter().x, r.GetCenter().y));
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no tab " << label;
    }
    // F1 as the window system delivers it, to the window; where a page opened.
    SOpened PressF1(QWidget& window)
    {
        // Help windows a row before left open would answer for this one (hidden, not
        // deleted: a dialog may stand over one).
        for (QWidget* owner : {&window, static_cast<QWidget*>(&mApp->GetMainFrame())})
            if (CHelpWindow* help = CHelpWindow::Find(*owner))
                help->hide();
        QTest::keyClick(window.windowHandle(), Qt::Key_F1);
        QApplication::processEvents();
        if (CHelpWindow* help = CHelpWindow::Find(window); help != nullptr && help->isVisible())
            return {"window", QFileInfo(help->GetPage()).fileName().toStdString()};
        if (CHelpWindow* help = CHelpWindow::Find(mApp->GetMainFrame()); help != nullptr && help->isVisible())
            return {"main", QFileInfo(help->GetPage()).fileName().toStdString()};
        return {};
    }
    // F1 in the next modal dialog, which is then cancelled; opened stays empty when no
    // dialog came up.
    void PressF1InNextDialog(SOpened& opened)
    {
        WhenModal([this, &opened](QWidget& modal) {
            opened = PressF1(modal);
            if (auto* dialog = qobject_cast<QDialog*>(&modal))
                dialog->reject();
        });
    }

    std::optional<vl_CModuleFoldersScope> mModules;
};

// F1 in each window and panel of importing, import modules, census microdata, surveys and
// experiments opens that window's page beside it; an inspector's tab without a page of its
// own (Cases) opens Quarlo Help beside the main window.
TEST_F(CHelpPagesTest, F1OpensThePageOfEachWindow)
{
    struct Row {
        const char* name;
        // Opens the window and answers where F1 in it opened a page.
        std::function<SOpened()> press;
        SOpened expected;
        // The next row goes on in this row's inspector (which stays open).
        bool keepsInspector = false;
    };
    const std::filesystem::path cases = mFolder / "plants.txt";
    std::ofstream(cases) << "Name\tHeight\nFern\t40\nOak\t900\n";
    vl_qt_CInspectorWindow* imported = nullptr;
    vl_qt_CInspectorWindow* survey = nullptr;
    const std::vector<Row> rows = {
        {"the Import From File dialog",
         [&] {
             SOpened opened;
             mApp->NewDocument();
             PressF1InNextDialog(opened);
             ChooseFileItem(QStringLiteral("Import From File..."));
             return opened;
         },
         {"window", "import.html"}},
        {"the Import From URL prompt",
         [&] {
             // The program's own prompt, not the test's recorder.
             const qel_StInstalled<qel_MAlertPresenter> real(mAppPresenter);
             SOpened opened;
             PressF1InNextDialog(opened);
             ChooseFileItem(QStringLiteral("Import From URL..."));
             return opened;
         },
         {"window", "import.html"}},
        {"the inspector's Import File tab",
         [&] {
             WhenModal([cases](QWidget& modal) {
                 auto* dialog = qobject_cast<QFileDialog*>(&modal);
                 ASSERT_NE(dialog, nullptr);
                 dialog->selectFile(QString::fromStdString(cases.string()));
                 static_cast<QDialog*>(dialog)->accept();
             });
             ChooseFileItem(QStringLiteral("Import From File..."));
             auto* box = vl_UModulePanelTests::FirstBox(*mApp->GetDocuments().back());
             imported = box != nullptr ? Inspect(*box) : nullptr;
             if (imported == nullptr)
                 return SOpened{};
             ClickTab(*imported, "Import File");
             return PressF1(*imported);
         },
         {"window", "import.html"},
         true},
        {"the same inspector on its Cases tab",
         [&] {
             if (imported == nullptr)
                 return SOpened{};
             ClickTab(*imported, "Cases");
             return PressF1(*imported);
         },
         {"main", "QuarloHelp.html"}},
        {"an import module's panel",
         [&] {
             mApp->NewDocument();
             vl_qt_CInspectorWindow* window = vl_UModulePanelTests::ChooseModule(
                 *mApp, QStringLiteral("Plant Survey..."), [] { RunDeferredCallbacks(); });
             return window != nullptr ? PressF1(*window) : SOpened{};
         },
         {"window", "import_modules.html"}},
        {"the census microdata panel",
         [&] {
             mApp->NewDocument();
             vl_qt_CInspectorWindow* window = vl_UModulePanelTests::ChooseModule(
                 *mApp, QStringLiteral("Census Microdata..."), [] { RunDeferredCallbacks(); });
             return window != nullptr ? PressF1(*window) : SOpened{};
         },
         {"window", "census_microdata.html"}},
        {"the survey panel after Create Survey",
         [&] {
             survey = ChooseForBox(NewBox(), QStringLiteral("Create Survey"));
             return survey != nullptr ? PressF1(*survey) : SOpened{};
         },
         {"window", "surveys.html"},
         true},
        {"the survey account dialog",
         [&] {
             vl_CCollectionFrame* box = vl_UModulePanelTests::FirstBox(*mApp->GetDocuments().back());
             auto* panel = box != nullptr ? FindOriginPanel<sy_CSurveyPanelView>(*box, sy_CSurveyPanelView::kUploadID)
                                          : nullptr;
             if (survey == nullptr || panel == nullptr)
                 return SOpened{};
             SOpened opened;
             PressF1InNextDialog(opened);
             const qel_CRect r = panel->GetUploadButton()->GetFrameInCanvas();
             Click(survey->GetContentWindow(), QPointF(r.GetCenter().x, r.GetCenter().y));
             QApplication::processEvents();
             return opened;
         },
         {"window", "surveys.html"}},
        {"the experiment panel after Create Experiment",
         [&] {
             vl_qt_CInspectorWindow* window = ChooseForBox(NewBox(), QStringLiteral("Create Experiment"));
             return window != nullptr ? PressF1(*window) : SOpened{};
         },
         {"window", "experiments.html"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.press(), row.expected);
        // Otherwise the next row's inspector is the only one shown.
        if (!row.keepsInspector) {
            vl_UInspectorWindows::CloseAllInspectorWindows();
            RunDeferredCallbacks();
            QApplication::processEvents();
        }
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The pages that ship: the guide, the Help menu's pages and the pages of the HelpFiles
// folder.
QStringList HelpPages()
{
    QStringList pages;
    QDirIterator files(QStringLiteral(QUARLO_RESOURCE_DIR "/Help"), {QStringLiteral("*.html")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        pages << QFileInfo(files.next()).canonicalFilePath();
    pages.sort();
    return pages;
}

// Every link of every page names a page of the Help folder that is there (and a part of it
// that is there), or a web or mail address; and every page can be reached from the Help
// menu's pages by links.
TEST(CHelpPageLinks, EveryLinkLeadsToAPageThatIsThere)
{
    const QStringList pages = HelpPages();
    ASSERT_GE(pages.size(), 30);
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    std::map<QString, QStringList> linksOf;
    for (const QString& page : pages) {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& link : href.globalMatch(text)) {
            const QUrl url(link.captured(1));
            SCOPED_TRACE(QFileInfo(page).fileName().toStdString() + " -> " + link.captured(1).toStdString());
            const QString scheme = url.scheme();
            if (scheme == QLatin1String("https") || scheme == QLatin1String("http") ||
                scheme == QLatin1String("mailto"))
                continue;
            ASSERT_TRUE(scheme.isEmpty());
            // "#part" is a part of the page itself.
            const QFileInfo target(url.path().isEmpty() ? page : QFileInfo(page).dir().filePath(url.path()));
            ASSERT_TRUE(target.isFile());
            const QString canonical = target.canonicalFilePath();
            EXPECT_TRUE(pages.contains(canonical));
            linksOf[page] << canonical;
            if (url.hasFragment()) {
                QFile linked(canonical);
                ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
                EXPECT_TRUE(QString::fromUtf8(linked.readAll()).contains(QStringLiteral("id=\"%1\"").arg(url.fragment())));
            }
        }
    }
    // Reached from the pages of the Help menu.
    std::set<QString> reached;
    QStringList todo;
    for (const char* start : {"QuarloHelp.html", "QuarloTutorials.html", "QuarloMovies.html",
                              "HelpFiles/sample_documents.html"})
        todo << QFileInfo(QStringLiteral(QUARLO_RESOURCE_DIR "/Help/") + QLatin1String(start)).canonicalFilePath();
    while (!todo.isEmpty()) {
        const QString page = todo.takeLast();
        if (!reached.insert(page).second)
            continue;
        todo << linksOf[page];
    }
    for (const QString& page : pages)
        EXPECT_TRUE(reached.count(page) != 0) << "no link leads to " << page.toStdString();
}

} // namespace
