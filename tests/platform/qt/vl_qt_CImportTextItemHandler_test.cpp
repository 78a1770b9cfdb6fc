#include "vl_qt_CImportTextItemHandler.h"

#include "CQuarloAppFixture.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CUndoHistory.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_CToolbarWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// The File menu's Import From File, with the file chosen in its dialog.
class VlQtImportTextItemHandlerTest : public CQuarloAppFixture {
protected:
    void ImportThroughTheMenu(const std::filesystem::path& file)
    {
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&watcher, &file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            watcher.stop();
            dialog->selectFile(QString::fromStdString(file.string()));
            static_cast<QDialog*>(dialog)->accept();
        });
        watcher.start();
        QMenu* menu = mApp->GetMainFrame().menuBar()->actions()[0]->menu();
        emit menu->aboutToShow();
        QAction* import = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Import From File..."))
                import = action;
        }
        ASSERT_NE(import, nullptr);
        ASSERT_TRUE(import->isEnabled());
        import->trigger();
    }
    void Write(const std::filesystem::path& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    qel_CUndoHistory& History() const { return mApp->GetDocuments()[0]->GetDocument().GetUndoHistory(); }
};

// The file's cases arrive in a new collection named after the file, with a case table
// showing them, both in the part of the (scrolled) page the user sees; one undo takes both
// away.
TEST_F(VlQtImportTextItemHandlerTest, ImportsAFileIntoANewCollectionAsOneStep)
{
    // Something far down the page, and the page scrolled to it.
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tftx"))->trigger();
    Click(Page(), QPointF(600, 400));
    CVelmoraView& view = mApp->GetMainFrame().GetActiveChild()->GetView();
    view.UpdateScrollSizes();
    view.horizontalScrollBar()->setValue(450);
    view.verticalScrollBar()->setValue(350);
    Content().GetPage().ClearTarget();
    QApplication::processEvents();
    const qel_CRect visible = Page().GetVisibleCanvasRect();
    ASSERT_EQ(visible.left, 450);
    ASSERT_EQ(visible.top, 350);

    const std::filesystem::path file = mFolder / "heights.txt";
    Write(file, "height\tname\n1.5\tAnn\n1.25\tBob\n1.875\tCy\n");
    ImportThroughTheMenu(file);
    ASSERT_EQ(Content().CountComponents(), 3);
    vl_CCollectionFrame* frame = nullptr;
    vl_CTableFrame* table = nullptr;
    for (bdl_CComponentFrame* f = Content().GetPage().GetFirstFrame(); f != nullptr;
         f = Content().GetPage().GetFrameAfter(f)) {
        if (auto* box = dynamic_cast<vl_CCollectionFrame*>(f))
            frame = box;
        if (auto* shown = dynamic_cast<vl_CTableFrame*>(f))
            table = shown;
    }
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(frame->GetCollection(), nullptr);
    EXPECT_EQ(frame->GetCollection()->GetCaseCount(), 3);
    qel_CString name;
    frame->GetCollection()->GetName(name);
    EXPECT_EQ(std::string(name), "heights");
    EXPECT_EQ(vl_CCollection::CollectionOf(table->GetTableComponent()->GetSourceNode()), frame->GetCollection());
    EXPECT_EQ(table->GetTableComponent()->GetTableContent().GetModel().GetSharedLayout().GetCaseCount(), 3);
    EXPECT_TRUE(visible.ContainsRect(frame->GetFrameInCanvas()));
    EXPECT_TRUE(visible.ContainsRect(table->GetFrameInCanvas()));
    // The file's two attributes (the box keeps its case icons' appearance apart from them).
    vl_CAttributeReference height;
    vl_CAttributeReference heightName;
    EXPECT_TRUE(frame->GetCollection()->FindAttribute("height", height, false));
    EXPECT_TRUE(frame->GetCollection()->FindAttribute("name", heightName, false));
    EXPECT_TRUE(mAlerts.texts.empty());
    History().Undo();
    EXPECT_EQ(Content().CountComponents(), 1);
}

// A file that is not text: the alert names it, and no empty collection or undo step stays.
TEST_F(VlQtImportTextItemHandlerTest, LeavesNothingBehindWhenTheFileFails)
{
    const std::filesystem::path file = mFolder / "picture.bin";
    Write(file, std::string("\x89PNG\0\0\0\x0d\x01\x02", 10));
    ImportThroughTheMenu(file);
    EXPECT_EQ(Content().CountComponents(), 0);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(mAlerts.texts, (std::vector<std::string>{"Cannot import from picture.bin"}));
}

} // namespace
