// The shell's save dialogs in the running program: Save As and Export
// Collection never write into the program's own data folder (its samples, help
// and helpers), not even over a file the user agrees to replace; anywhere else
// they save as before.
#include "CPageCommandDriver.h"
#include "CQuarloAppFixture.h"
#include "CSaveFileDialog.h"
#include "qel_qt_MenuBarTestSupport.h"

#include "bdl_COverlapFrameContainer.h"
#include "vl_CCollectionFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace menus = qel_qt_MenuBarTestSupport;

std::vector<char> Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program's data folder is a copy of its own, so that a save let through
// harms nothing of the source tree.
class CSaveFileDialogTest : public CQuarloAppFixture {
protected:
    QString DataFolder() override
    {
        const std::filesystem::path resources(QUARLO_RESOURCE_DIR);
        std::filesystem::create_directories(Data());
        for (const char* folder : {"Sample Documents", "Help", "Helpers"})
            std::filesystem::copy(resources / folder, Data() / folder, std::filesystem::copy_options::recursive);
        return QString::fromStdString(Data().string());
    }
    std::filesystem::path Data() const { return mFolder / "data"; }
    std::filesystem::path Sample() const { return Data() / "Sample Documents" / "Plant Heights.qro"; }
    QMenuBar& Bar() const { return *mApp->GetMainFrame().menuBar(); }

    struct SOutcome {
        bool chosen = false;
        bool stayedOpen = false;
        QString folderAfter;
    };
    // Chooses the item, and in the save dialog it opens types the path and
    // presses Save; a question to replace the file is answered Yes. A dialog that
    // stays open is then cancelled.
    SOutcome SaveThrough(const QString& menu, const QString& item, const std::filesystem::path& path)
    {
        SOutcome outcome;
        WhenModal([&outcome, path](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            if (dialog == nullptr) {
                static_cast<QDialog&>(modal).reject();
                return;
            }
            QPointer<QTimer> replace = WhenModal([](QWidget& question) {
                if (auto* box = qobject_cast<QMessageBox*>(&question); box != nullptr && box->button(QMessageBox::Yes))
                    box->button(QMessageBox::Yes)->click();
            });
            dialog->selectFile(QString::fromStdString(path.string()));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            for (QAbstractButton* button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    button->click();
                    break;
                }
            QApplication::processEvents();
            outcome.stayedOpen = dialog->isVisible();
            outcome.folderAfter = dialog->directory().absolutePath();
            if (replace != nullptr)
                delete replace.data();
            if (dialog->isVisible())
                dialog->reject();
        });
        menus::Choose(Bar(), menu, item, &outcome.chosen);
        QApplication::processEvents();
        return outcome;
    }
};

// Save As of a sample opened from the program's folder, to the sample's own
// path (the replace question answered Yes) and to new files in the program's
// folders: each is refused with a message that says where to save, the dialog
// stays open in the user's folder, nothing is written, and the document keeps
// its file. Saved elsewhere it is written and takes the new file.
TEST_F(CSaveFileDialogTest, SaveAsRefusesTheProgramsFolder)
{
    struct SRow {
        const char* name;
        std::filesystem::path path;
        bool refused;
    };
    const SRow rows[] = {
        {"over the sample itself", Sample(), true},
        {"a new file beside the samples", Data() / "Sample Documents" / "Mine.qro", true},
        {"into the help", Data() / "Help" / "Mine.qro", true},
        {"into the helpers", Data() / "Helpers" / "Meters" / "Mine.qro", true},
        {"the data folder itself", Data() / "Mine.qro", true},
        {"a folder of the user's", mFolder / "Mine.qro", false},
    };
    const std::vector<char> sample = Read(Sample());
    ASSERT_FALSE(sample.empty());
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        mAlerts.texts.clear();
        CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString(Sample().string()));
        ASSERT_NE(document, nullptr);
        const SOutcome outcome = SaveThrough(QStringLiteral("File"), QStringLiteral("Save As..."), row.path);
        ASSERT_TRUE(outcome.chosen);
        EXPECT_TRUE(Read(Sample()) == sample) << "the sample is as it shipped";
        if (row.refused) {
            EXPECT_TRUE(outcome.stayedOpen);
            ASSERT_EQ(mAlerts.texts.size(), 1u);
            EXPECT_EQ(mAlerts.texts[0],
                      CSaveFileDialog::RefusalText(QString::fromStdString(row.path.filename().string())).toStdString());
            EXPECT_NE(mAlerts.texts[0].find(CSaveFileDialog::UserFolder().toStdString()), std::string::npos);
            EXPECT_EQ(outcome.folderAfter, CSaveFileDialog::UserFolder());
            if (row.path != Sample()) {
                EXPECT_FALSE(std::filesystem::exists(row.path));
            }
            EXPECT_EQ(document->GetDocument().GetFile().GetPath(), Sample());
        } else {
            EXPECT_FALSE(outcome.stayedOpen);
            EXPECT_TRUE(mAlerts.texts.empty());
            EXPECT_TRUE(std::filesystem::exists(row.path));
            EXPECT_EQ(document->GetDocument().GetFile().GetPath(), row.path);
        }
        document->GetDocument().SetChanged(false);
        document->GetFrame()->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// File > Export Collection with the sample's collection box selected: into the
// samples' folder it is refused the same way; into the user's folder the cases
// are written.
TEST_F(CSaveFileDialogTest, ExportRefusesTheProgramsFolder)
{
    CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString(Sample().string()));
    ASSERT_NE(document, nullptr);
    bdl_COverlapFrameContainer& page =
        dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent()).GetPage();
    vl_CCollectionFrame* box = nullptr;
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
        if (auto* found = dynamic_cast<vl_CCollectionFrame*>(f); found != nullptr && box == nullptr)
            box = found;
    ASSERT_NE(box, nullptr);
    struct SRow {
        const char* name;
        std::filesystem::path path;
        bool refused;
    };
    const SRow rows[] = {
        {"beside the samples", Data() / "Sample Documents" / "Cases.txt", true},
        {"a folder of the user's", mFolder / "Cases.txt", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        mAlerts.texts.clear();
        page.SetTarget(box);
        const SOutcome outcome = SaveThrough(QStringLiteral("File"), QStringLiteral("Export Collection..."), row.path);
        ASSERT_TRUE(outcome.chosen);
        EXPECT_EQ(outcome.stayedOpen, row.refused);
        EXPECT_EQ(std::filesystem::exists(row.path), !row.refused);
        EXPECT_EQ(mAlerts.texts.size(), row.refused ? 1u : 0u);
    }
}

} // namespace
