#include "CApplicationCommands.h"

#include "CQuarloAppFixture.h"
#include "qel_UServices.h"
#include "qel_UURLOpening.h"
#include "vl_UAboutBox.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
    struct CRecordingOpener : qel_MURLOpener {
        bool OpenURL(const qel_CString& address) override
        {
            opened.push_back(address);
            return true;
        }
        std::vector<std::string> opened;
    } opener;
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

} // namespace
