#include "CApplicationCommands.h"

#include "CHelpWindow.h"

#include "CQuarloAppFixture.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_UServices.h"
#include "qel_UURLOpening.h"
#include "vl_CToolbarWindow.h"
#include "vl_UAboutBox.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the action once the next modal dialog is up (the dialog's own loop runs it), while
// the answered watcher lives.
std::unique_ptr<QTimer> WhenModal(std::function<void(QWidget&)> action)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* watcher = timer.get();
    QObject::connect(watcher, &QTimer::timeout, [watcher, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        watcher->stop();
        action(*modal);
    });
    watcher->start();
    return timer;
}

// Records the web addresses the program asks the desktop to open.
struct CRecordingOpener : qel_MURLOpener {
    bool OpenURL(const qel_CString& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// The program's data folder as installed: the resource folder's helpers, with or without
// a Help folder and a Sample Documents folder.
class CApplicationCommandsTest : public CQuarloAppFixture {
protected:
    QString DataFolder() override
    {
        const std::filesystem::path data = mFolder / "data";
        std::filesystem::create_directories(data);
        std::filesystem::create_directory_symlink(std::filesystem::path(QUARLO_RESOURCE_DIR) / "Helpers",
                                                  data / "Helpers");
        return QString::fromStdString(data.string());
    }
    std::filesystem::path Data() const { return mFolder / "data"; }
};

TEST_F(CApplicationCommandsTest, SaysWhenTheSampleFolderIsMissing)
{
    bool dialog = false;
    const auto watcher = WhenModal([&dialog](QWidget& modal) {
        dialog = true;
        static_cast<QDialog&>(modal).reject();
    });
    ASSERT_TRUE(CApplicationCommands::Obey(*mApp, kCommandOpenSampleDocument));
    QApplication::processEvents();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(mAlerts.texts, (std::vector<std::string>{
                                 "The Sample Documents folder was not found in the Quarlo application folder."}));
}

// The Open dialog starts in the sample folder, and the next plain Open where it started
// before.
TEST_F(CApplicationCommandsTest, OpensTheSampleFolderForOneOpenDialog)
{
    std::filesystem::create_directories(Data() / "Sample Documents");
    const QString before = mApp->GetDialogFolder(true);
    QString shown;
    const auto watcher = WhenModal([&shown](QWidget& modal) {
        auto& dialog = dynamic_cast<QFileDialog&>(modal);
        shown = dialog.directory().absolutePath();
        dialog.reject();
    });
    ASSERT_TRUE(CApplicationCommands::Obey(*mApp, kCommandOpenSampleDocument));
    EXPECT_EQ(std::filesystem::path(shown.toStdString()), Data() / "Sample Documents");
    EXPECT_EQ(mApp->GetDialogFolder(true), before);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The item of the File menu whose text begins with text, after the menu's update pass.
QAction* FileMenuItem(CVelmoraApp& app, const QString& text)
{
    for (QAction* top : app.GetMainFrame().menuBar()->actions()) {
        if (top->menu() == nullptr || top->menu()->title().remove(QLatin1Char('&')) != QStringLiteral("File"))
            continue;
        emit top->menu()->aboutToShow();
        for (QAction* action : top->menu()->actions())
            if (action->text().remove(QLatin1Char('&')).startsWith(text))
                return action;
    }
    return nullptr;
}

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A sample opened with Open Sample Document is never saved over: Save asks for a name and
// starts in the user's documents folder, and the shipped file keeps its bytes. Save As of
// an untitled document starts there too; a document of the user's own saves as beside
// itself.
TEST_F(CApplicationCommandsTest, SavesSamplesAndUntitledDocumentsInTheDocumentsFolder)
{
    const std::filesystem::path documents = mFolder / "My Documents";
    std::filesystem::create_directories(documents);
    std::ofstream(mFolder / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    std::filesystem::create_directories(Data() / "Sample Documents");
    const std::filesystem::path sample = Data() / "Sample Documents" / "Plant Heights.qro";
    std::filesystem::copy_file(std::filesystem::path(QUARLO_RESOURCE_DIR) / "Sample Documents" / "Plant Heights.qro",
                               sample);
    const std::string shipped = ReadBytes(sample);
    const std::filesystem::path work = mFolder / "work";
    std::filesystem::create_directories(work);

    // The Save As dialog that a key brings up: where it starts and the name it proposes;
    // the dialog then saves to the file given, or is cancelled.
    struct SAsked {
        bool shown = false;
        std::filesystem::path folder;
        std::string name;
    };
    const auto askedAt = [](QWidget& page, Qt::KeyboardModifiers modifiers, const std::filesystem::path& saveTo) {
        SAsked asked;
        const auto watcher = WhenModal([&asked, saveTo](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            if (dialog == nullptr || dialog->acceptMode() != QFileDialog::AcceptSave) {
                static_cast<QDialog&>(modal).reject();
                return;
            }
            asked.shown = true;
            asked.folder = dialog->directory().absolutePath().toStdString();
            const QStringList selected = dialog->selectedFiles();
            asked.name = selected.isEmpty() ? std::string() : QFileInfo(selected.front()).fileName().toStdString();
            if (saveTo.empty()) {
                dialog->reject();
            } else {
                dialog->selectFile(QString::fromStdString(saveTo.string()));
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, modifiers, QStringLiteral("\x13"));
        QApplication::sendEvent(&page, &press);
        QApplication::processEvents();
        return asked;
    };

    QAction* openSample = FileMenuItem(*mApp, QStringLiteral("Open Sample Document"));
    ASSERT_NE(openSample, nullptr);
    {
        const auto watcher = WhenModal([&sample](QWidget& modal) {
            auto& dialog = dynamic_cast<QFileDialog&>(modal);
            dialog.selectFile(QString::fromStdString(sample.string()));
            static_cast<QDialog&>(dialog).accept();
        });
        openSample->trigger();
        QApplication::processEvents();
    }
    ASSERT_EQ(mApp->GetDocuments().size(), 2u);
    CVelmoraDoc* opened = mApp->GetMainFrame().GetActiveChild() != nullptr
                              ? &mApp->GetMainFrame().GetActiveChild()->GetDocument()
                              : nullptr;
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->GetDocument().GetTitle(), "Plant Heights.qro");

    const Qt::KeyboardModifiers save = Qt::ControlModifier;
    const Qt::KeyboardModifiers saveAs = Qt::ControlModifier | Qt::ShiftModifier;
    {
        SCOPED_TRACE("Save of the sample");
        const SAsked asked = askedAt(Page(), save, {});
        EXPECT_TRUE(asked.shown);
        EXPECT_EQ(asked.folder, documents);
        EXPECT_EQ(asked.name, "Plant Heights.qro");
        EXPECT_EQ(ReadBytes(sample), shipped);
    }
    {
        SCOPED_TRACE("Save As of the sample, saved as the user's own");
        const SAsked asked = askedAt(Page(), saveAs, work / "plants");
        EXPECT_TRUE(asked.shown);
        EXPECT_EQ(asked.folder, documents);
        EXPECT_EQ(ReadBytes(sample), shipped);
        EXPECT_TRUE(std::filesystem::exists(work / "plants.qro"));
        EXPECT_EQ(opened->GetDocument().GetTitle(), "plants.qro");
    }
    {
        SCOPED_TRACE("Save As of the user's own document");
        const SAsked asked = askedAt(Page(), saveAs, {});
        EXPECT_TRUE(asked.shown);
        EXPECT_EQ(asked.folder, work);
        EXPECT_EQ(asked.name, "plants.qro");
    }
    {
        SCOPED_TRACE("Save As of the untitled document");
        CVelmoraDoc* untitled = mApp->GetDocuments()[0];
        mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(untitled->GetFrame());
        QApplication::processEvents();
        ASSERT_EQ(&Page(), &untitled->GetFrame()->GetView().GetPage());
        const SAsked asked = askedAt(Page(), saveAs, {});
        EXPECT_TRUE(asked.shown);
        EXPECT_EQ(asked.folder, documents);
        EXPECT_EQ(asked.name, "Untitled.qro");
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Each Help item whose page the Help folder lacks says so; nothing else opens.
TEST_F(CApplicationCommandsTest, SaysWhenAHelpPageIsMissing)
{
    for (int32_t command = kCommandHelpFirst; command <= kCommandHelpLast; ++command) {
        SCOPED_TRACE(command);
        mAlerts.texts.clear();
        ASSERT_TRUE(CApplicationCommands::Obey(*mApp, command));
        EXPECT_EQ(mAlerts.texts,
                  (std::vector<std::string>{
                      "The requested file was not found in the QuarloHelp folder of the Quarlo application folder."}));
    }
    EXPECT_FALSE(CApplicationCommands::Obey(*mApp, kCommandHelpLast + 1));
}

// The Help menu's web pages go to the desktop with the product identifier in their query;
// the troubleshooting page, like the other local pages, says when the Help folder lacks
// it. Each is an item of the Help menu, enabled with or without a document.
TEST_F(CApplicationCommandsTest, OpensTheSupportPagesOfTheHelpMenu)
{
    CRecordingOpener opener;
    const qel_StInstalled<qel_MURLOpener> installed(&opener);
    const std::string missing =
        "The requested file was not found in the QuarloHelp folder of the Quarlo application folder.";
    struct Row {
        int32_t command;
        const char* menuText;
        std::string opened;
        std::vector<std::string> alerts;
    };
    const std::vector<Row> rows = {
        {kCommandHelpResources, "Quarlo Resource Center",
         "http://www.quarlo.org/resources/quarlo-resources?version=Quarlo_2.4_Linux", {}},
        {kCommandHelpUpdate, "Check for Updates", "http://www.quarlo.org/quarlo/update?version=Quarlo_2.4_Linux", {}},
        {kCommandHelpTroubleshooting, "Troubleshooting", "", {missing}},
        {kCommandHelpSupport, "Quarlo Support", "http://www.quarlo.org/support/quarlo-support?version=Quarlo_2.4_Linux",
         {}},
    };
    QMenu* help = mApp->GetMainFrame().menuBar()->actions().back()->menu();
    ASSERT_NE(help, nullptr);
    emit help->aboutToShow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.menuText);
        QAction* item = nullptr;
        for (QAction* action : help->actions())
            if (action->text().remove(QLatin1Char('&')) == QString::fromLatin1(row.menuText))
                item = action;
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        opener.opened.clear();
        mAlerts.texts.clear();
        item->trigger();
        EXPECT_EQ(opener.opened, row.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.opened});
        EXPECT_EQ(mAlerts.texts, row.alerts);
    }
    for (const int32_t unused : {kCommandHelpLast + 1, kCommandHelpUpdate + 1, kCommandHelpSupport + 1}) {
        SCOPED_TRACE(unused);
        EXPECT_FALSE(CApplicationCommands::Obey(*mApp, unused));
    }
}

// F1 asks for Quarlo Help wherever the keyboard is (here the page, and the main window
// with no document), once per press; with a modifier it is not the help key.
TEST_F(CApplicationCommandsTest, OpensTheHelpAtF1)
{
    const std::string missing =
        "The requested file was not found in the QuarloHelp folder of the Quarlo application folder.";
    Key(Page(), Qt::Key_F1);
    EXPECT_EQ(mAlerts.texts, (std::vector<std::string>{missing}));
    mAlerts.texts.clear();
    Key(Page(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(mAlerts.texts.empty());
    mApp->GetDocuments()[0]->GetDocument().SetChanged(false);
    ASSERT_TRUE(mApp->CloseAllDocuments());
    Key(mApp->GetMainFrame(), Qt::Key_F1);
    EXPECT_EQ(mAlerts.texts, (std::vector<std::string>{missing}));
}

// The about box scrolls its credits and closes at a key or a click.
TEST_F(CApplicationCommandsTest, ClosesTheAboutBoxAtAKeyOrAClick)
{
    for (const bool key : {true, false}) {
        SCOPED_TRACE(key ? "key" : "click");
        bool closed = false;
        const auto watcher = WhenModal([key](QWidget& modal) {
            auto* box = dynamic_cast<CAboutBox*>(&modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetMessage().GetLines().size(), 1U);
            if (key) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QApplication::sendEvent(box, &press);
            } else {
                QMouseEvent click(QEvent::MouseButtonPress, QPointF(150, 100), box->mapToGlobal(QPointF(150, 100)),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(box, &click);
            }
        });
        ASSERT_TRUE(CApplicationCommands::Obey(*mApp, kCommandAbout));
        closed = QApplication::activeModalWidget() == nullptr;
        EXPECT_TRUE(closed);
    }
}

// The program with the help pages it ships (the resource folder's Help).
class CApplicationHelp : public CQuarloAppFixture {
protected:
    CHelpWindow* Help() const { return CHelpWindow::Find(mApp->GetMainFrame()); }
    static std::string PageName(const CHelpWindow& help)
    {
        return QFileInfo(help.GetPage()).fileName().toStdString();
    }
    // The links of the page shown: text, and where each points.
    static std::map<std::string, QString> Links(const CHelpWindow& help)
    {
        std::map<std::string, QString> links;
        const QTextDocument& page = *help.GetBrowser().document();
        for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
            for (auto part = block.begin(); !part.atEnd(); ++part)
                if (part.fragment().charFormat().isAnchor())
                    links[part.fragment().text().toStdString()] = part.fragment().charFormat().anchorHref();
        return links;
    }
    // Clicks the link of the text with the mouse, once it is scrolled into view.
    static void ClickLink(CHelpWindow& help, const QString& text)
    {
        QTextBrowser& browser = help.GetBrowser();
        QTextCursor at = browser.document()->find(text);
        ASSERT_FALSE(at.isNull()) << text.toStdString();
        at.setPosition(at.selectionStart() + 1);
        browser.setTextCursor(at);
        browser.ensureCursorVisible();
        const QPoint point = browser.cursorRect(at).center();
        QWidget& viewport = *browser.viewport();
        QMouseEvent press(QEvent::MouseButtonPress, point, viewport.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, viewport.mapToGlobal(point), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&viewport, &release);
        QApplication::processEvents();
    }
};

// F1 shows the guide in the help window, drawn and titled, from the page and again from
// the main window once no document is open: one window, brought back to the guide.
TEST_F(CApplicationHelp, ShowsTheGuideAtF1)
{
    Key(Page(), Qt::Key_F1);
    QApplication::processEvents();
    CHelpWindow* help = Help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(PageName(*help), "QuarloHelp.html");
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Quarlo Help"));
    EXPECT_TRUE(help->GetBrowser().toPlainText().contains(QStringLiteral("The tool shelf")));
    const QImage shown = help->GetBrowser().viewport()->grab().toImage();
    EXPECT_GT(DarkPixels(shown, shown.rect()), 500) << "the guide's text is drawn";
    EXPECT_TRUE(mAlerts.texts.empty());

    ClickLink(*help, QStringLiteral("Troubleshooting"));
    ASSERT_EQ(PageName(*help), "troubleshooting.html");
    mApp->GetDocuments()[0]->GetDocument().SetChanged(false);
    ASSERT_TRUE(mApp->CloseAllDocuments());
    QApplication::processEvents();
    Key(mApp->GetMainFrame(), Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(Help(), help);
    EXPECT_EQ(PageName(*help), "QuarloHelp.html");
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Each page of the Help menu's local items opens in the help window, with its title.
TEST_F(CApplicationHelp, OpensThePageOfEachHelpMenuItem)
{
    QMenu* menu = mApp->GetMainFrame().menuBar()->actions().back()->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    struct Row {
        const char* item;  // the menu item's text; empty: a command the menus do not show
        int32_t command;
        const char* page;
        const char* title;
    };
    const std::vector<Row> rows = {
        {"Quarlo Tutorials", 0, "QuarloTutorials.html", "Quarlo Tutorials"},
        {"Quarlo Help", 0, "QuarloHelp.html", "Quarlo Help"},
        {"Quarlo Movies", 0, "QuarloMovies.html", "Quarlo Movies"},
        {"Sample Documents", 0, "sample_documents.html", "Sample Documents"},
        {"Troubleshooting", 0, "troubleshooting.html", "Troubleshooting"},
        {"", kCommandHelpTroubleshooting, "troubleshooting.html", "Troubleshooting"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item[0] != '\0' ? row.item : "the troubleshooting command");
        if (row.item[0] != '\0') {
            QAction* item = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().remove(QLatin1Char('&')) == QString::fromLatin1(row.item))
                    item = action;
            ASSERT_NE(item, nullptr);
            item->trigger();
        } else {
            ASSERT_TRUE(CApplicationCommands::Obey(*mApp, row.command));
        }
        QApplication::processEvents();
        ASSERT_NE(Help(), nullptr);
        EXPECT_EQ(PageName(*Help()), row.page);
        EXPECT_EQ(Help()->windowTitle().toStdString(), row.title);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The guide links a page for every tool of the shelf and every menu of the menu bar (and
// of the objects that bring their own); a click on the link shows the page, which names
// what it is about, and Back returns to the guide.
TEST_F(CApplicationHelp, LinksAPageForEveryToolAndEveryMenu)
{
    ASSERT_TRUE(CApplicationCommands::Obey(*mApp, kCommandHelpFirst + 1));
    CHelpWindow* help = Help();
    ASSERT_NE(help, nullptr);
    std::vector<std::string> subjects;
    for (const vl_CToolbarWindow::STool& tool : vl_CToolbarWindow::GetStandardTools())
        if (tool.label != nullptr)
            subjects.push_back(std::string(tool.label) + " tool");
    for (QAction* top : mApp->GetMainFrame().menuBar()->actions())
        if (top->menu() != nullptr && !top->menu()->title().isEmpty())
            subjects.push_back(top->menu()->title().remove(QLatin1Char('&')).toStdString() + " menu");
    for (const char* objectMenu : {"Table menu", "Graph menu", "Summary menu"})
        if (std::find(subjects.begin(), subjects.end(), objectMenu) == subjects.end())
            subjects.push_back(objectMenu);
    ASSERT_GE(subjects.size(), 19u);
    const std::map<std::string, QString> links = Links(*help);
    QToolButton* back = nullptr;
    for (QToolButton* button : help->findChildren<QToolButton*>())
        if (button->text() == QStringLiteral("Back"))
            back = button;
    ASSERT_NE(back, nullptr);
    for (const std::string& subject : subjects) {
        SCOPED_TRACE(subject);
        const auto link = links.find(subject);
        ASSERT_NE(link, links.end());
        ClickLink(*help, QString::fromStdString(subject));
        EXPECT_EQ(PageName(*help), QFileInfo(link->second).fileName().toStdString());
        const std::string name = subject.substr(0, subject.rfind(' '));
        EXPECT_NE(help->windowTitle().toStdString().find(name), std::string::npos) << help->windowTitle().toStdString();
        EXPECT_GT(help->GetBrowser().toPlainText().size(), 150);
        ASSERT_TRUE(back->isEnabled());
        back->click();
        QApplication::processEvents();
        EXPECT_EQ(PageName(*help), "QuarloHelp.html");
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Links that leave the Help folder or name something other than a page are not followed;
// web and mail addresses go to the desktop.
TEST_F(CApplicationHelp, KeepsItsLinksInsideTheHelpFolder)
{
    CRecordingOpener opener;
    const qel_StInstalled<qel_MURLOpener> installed(&opener);
    ASSERT_TRUE(CApplicationCommands::Obey(*mApp, kCommandHelpFirst + 1));
    ASSERT_NE(Help(), nullptr);
    CHelpWindow& help = *Help();
    struct Row {
        const char* link;
        bool followed;
        const char* page;
        std::vector<std::string> opened;
    };
    const std::vector<Row> rows = {
        {"HelpFiles/tool_graph.html", true, "tool_graph.html", {}},
        {"../QuarloHelp.html#", true, "QuarloHelp.html", {}},
        {"HelpFiles/no_such_page.html", false, "QuarloHelp.html", {}},
        {"../Helpers/Units.xml", false, "QuarloHelp.html", {}},
        {"../../../../../../etc/hostname", false, "QuarloHelp.html", {}},
        {"file:///etc/hostname", false, "QuarloHelp.html", {}},
        {"javascript:alert(1)", false, "QuarloHelp.html", {}},
        {"https://www.quarlo.org/", true, "QuarloHelp.html", {"https://www.quarlo.org/"}},
        {"mailto:help@quarlo.org", true, "QuarloHelp.html", {"mailto:help@quarlo.org"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        opener.opened.clear();
        EXPECT_EQ(help.FollowLink(QUrl(QString::fromLatin1(row.link))), row.followed);
        EXPECT_EQ(PageName(help), row.page);
        EXPECT_EQ(opener.opened, row.opened);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

} // namespace

namespace {

// The folder the next file dialog starts in, after the File menu's item (of the text the
// item begins with) brought it up; the dialog then takes the file given, or is cancelled.
std::filesystem::path DialogStartsIn(CVelmoraApp& app, const QString& item, const std::filesystem::path& choose)
{
    std::filesystem::path folder;
    const auto watcher = WhenModal([&folder, choose](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (dialog == nullptr) {
            static_cast<QDialog&>(modal).reject();
            return;
        }
        folder = dialog->directory().absolutePath().toStdString();
        if (choose.empty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(QString::fromStdString(choose.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    QAction* action = FileMenuItem(app, item);
    if (action == nullptr) {
        ADD_FAILURE() << "no item " << item.toStdString();
        return folder;
    }
    action->trigger();
    QApplication::processEvents();
    return folder;
}

} // namespace

// Open starts in the home folder, then where the user last took a file from in Open or in
// Import From File; the samples folder that Open Sample Document shows changes neither.
TEST_F(CApplicationCommandsTest, OpenAndImportStartInTheFolderLastUsed)
{
    std::filesystem::create_directories(Data() / "Sample Documents");
    std::filesystem::copy_file(std::filesystem::path(QUARLO_RESOURCE_DIR) / "Sample Documents" / "Plant Heights.qro",
                               Data() / "Sample Documents" / "Plant Heights.qro");
    const std::filesystem::path work = mFolder / "work";
    const std::filesystem::path texts = mFolder / "texts";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(texts);
    std::filesystem::copy_file(std::filesystem::path(QUARLO_RESOURCE_DIR) / "Sample Documents" / "Town Weather.qro",
                               work / "Town Weather.qro");
    std::ofstream(texts / "heights.txt", std::ios::binary) << "height\n1.5\n2\n";
    const std::filesystem::path home = QDir::homePath().toStdString();
    const std::filesystem::path samples = Data() / "Sample Documents";
    // Classes: nothing used yet; a file opened; the samples shown; a file imported.
    const struct {
        const char* name;
        QString item;
        std::filesystem::path choose;
        std::filesystem::path startsIn;
    } rows[] = {
        {"first Open", QStringLiteral("Open..."), work / "Town Weather.qro", home},
        {"Open after a file was opened", QStringLiteral("Open..."), {}, work},
        {"Open Sample Document", QStringLiteral("Open Sample Document"), {}, samples},
        {"Import after the samples were shown", QStringLiteral("Import From File"), texts / "heights.txt", work},
        {"Open after a file was imported", QStringLiteral("Open..."), {}, texts},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Import From File makes a new collection only with nothing selected on the page.
        dynamic_cast<vl_CContainerContent&>(mApp->GetMainFrame().GetActiveChild()->GetDocument().GetDocument().GetContent())
            .GetPage()
            .ClearTarget();
        EXPECT_EQ(DialogStartsIn(*mApp, row.item, row.choose), row.startsIn);
    }
    EXPECT_EQ(mApp->GetDocuments().size(), 2u) << "the one opened";
    EXPECT_TRUE(mAlerts.texts.empty());
}
