// Revert Collection in the running program: a saved box's collection goes back to the
// state its document's file holds, the rest of the page stays, and the item is offered
// only for a collection that has a saved state.
#include "CQuarloAppFixture.h"

#include "bdl_CComponentFrame.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "qel_CUndoHistory.h"
#include "qel_CSystemEvent.h"
#include "qel_MEventHandler.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseCommands.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CRestoreObjectCommand.h"
#include "vl_CRevertCollectionHandler.h"
#include "vl_CToolbarWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kConfirm = "Reverting the collection will restore the selected\ncollection to its most recently saved "
                             "state.\nThis action is not undoable.\nDo you want to revert the collection?";

// Answers the confirmation as the user would, and records every alert text.
class CRevertAlerts : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
    bool ShowStandardAlert(const qel_SAlertRequest& request) override
    {
        texts.push_back(request.text);
        return request.kind != qel_EAlertKind::kCaution || agree;
    }
    bool agree = true;
    std::vector<std::string> texts;
};

class VlRevertCollection : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        mPrevious = qel_MAlertPresenter::Install(&alerts);
    }
    void TearDown() override
    {
        qel_MAlertPresenter::Install(mPrevious);
        CQuarloAppFixture::TearDown();
    }
    static void Mouse(QWidget& widget, QEvent::Type type, const QPointF& point)
    {
        const Qt::MouseButton button = Qt::LeftButton;
        QMouseEvent event(type, point, widget.mapToGlobal(point), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    vl_CDocument& Document() const { return mApp->GetDocuments()[0]->GetDocument(); }
    // A box made with the tool shelf at the point, holding cases with x = 1..count; it is
    // the page's active frame.
    vl_CCollectionFrame& NewBox(const QPointF& at, int32_t count)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
        Mouse(Page(), QEvent::MouseButtonPress, at);
        Mouse(Page(), QEvent::MouseButtonRelease, at);
        auto* frame = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetTarget());
        EXPECT_NE(frame, nullptr);
        vl_CCollection& collection = *frame->GetCollection();
        EXPECT_TRUE((new vl_CNewCaseCommand(&Document(), collection, count, -1))->Do(true));
        vl_CAttributeReference x;
        collection.AddAttribute(x, "x", 0);
        for (int32_t i = 0; i < count; ++i)
            collection.SetNumber(i, x, i + 1);
        return *frame;
    }
    std::vector<uint8_t> Bytes(const vl_CCollectionFrame& box) const
    {
        return vl_CPasteObjectCommand::WriteObjectData(*box.GetComponent(), &Content().GetComponents());
    }
    void SaveAs(const std::string& name)
    {
        Document().SaveAs(qel_CFileSpec(mFolder / name));
    }
    // The File menu's Revert Collection item after the menu's update pass.
    QAction* RevertItem() const
    {
        QMenu* file = mApp->GetMainFrame().menuBar()->actions()[0]->menu();
        emit file->aboutToShow();
        for (QAction* action : file->actions())
            if (action->text() == QStringLiteral("Revert Collection..."))
                return action;
        return nullptr;
    }
    bool Offered() const
    {
        QAction* item = RevertItem();
        EXPECT_NE(item, nullptr);
        return item != nullptr && item->isEnabled();
    }

    CRevertAlerts alerts;

private:
    qel_MAlertPresenter* mPrevious = nullptr;
};

TEST_F(VlRevertCollection, PutsTheCollectionBackAndKeepsTheRestOfThePage)
{
    vl_CCollectionFrame& box = NewBox(QPointF(40, 40), 3);
    vl_CCollectionFrame& other = NewBox(QPointF(300, 40), 2);
    SaveAs("revert.qro");
    const std::vector<uint8_t> saved = Bytes(box);
    // After the save: a value changed, two cases more, and a change in the other box.
    vl_CAttributeReference x;
    ASSERT_TRUE(box.GetCollection()->FindAttribute("x", x, false));
    box.GetCollection()->SetNumber(0, x, 99);
    ASSERT_TRUE((new vl_CNewCaseCommand(&Document(), *box.GetCollection(), 2, -1))->Do(true));
    ASSERT_TRUE((new vl_CNewCaseCommand(&Document(), *other.GetCollection(), 4, -1))->Do(true));
    const std::vector<uint8_t> otherChanged = Bytes(other);
    ASSERT_NE(Bytes(box), saved);
    ASSERT_TRUE(Document().GetUndoHistory().CanUndo());

    Content().GetPage().SetTarget(&box);
    ASSERT_TRUE(Offered());
    RevertItem()->trigger();
    QApplication::processEvents();

    EXPECT_EQ(alerts.texts, (std::vector<std::string>{kConfirm}));
    EXPECT_EQ(Bytes(box), saved) << "the collection is as the file holds it";
    EXPECT_EQ(box.GetCollection()->GetCaseCount(), 3);
    // The collection read its attributes anew: a reference is found again.
    vl_CAttributeReference restored;
    ASSERT_TRUE(box.GetCollection()->FindAttribute("x", restored, false));
    EXPECT_EQ(box.GetCollection()->GetNumber(0, restored), 1);
    EXPECT_EQ(Bytes(other), otherChanged) << "the other box keeps its changes";
    EXPECT_EQ(Content().CountComponents(), 2);
    EXPECT_TRUE(Document().IsChanged());
    EXPECT_FALSE(Document().GetUndoHistory().CanUndo()) << "the revert cannot be undone";
}

// A shipped document whose collection feeds a case table and a graph: after the revert
// the views that show the collection draw its saved cases and attributes (they let go of
// the old attributes, among them one added after the save).
TEST_F(VlRevertCollection, ViewsOfTheCollectionFollowTheRevert)
{
    for (CVelmoraDoc* document : mApp->GetDocuments())
        document->GetFrame()->close();
    QApplication::processEvents();
    const std::filesystem::path copy = mFolder / "heights.qro";
    std::filesystem::copy_file(std::string(QUARLO_RESOURCE_DIR) + "/Sample Documents/Plant Heights.qro", copy);
    CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString(copy.string()));
    ASSERT_NE(document, nullptr);
    vl_CCollectionFrame* box = nullptr;
    for (bdl_CComponentFrame* f = Content().GetPage().GetFirstFrame(); f != nullptr && box == nullptr;
         f = Content().GetPage().GetFrameAfter(f))
        box = dynamic_cast<vl_CCollectionFrame*>(f);
    ASSERT_NE(box, nullptr);
    ASSERT_GT(Content().CountComponents(), 1) << "the sample shows its collection in other views";
    const std::vector<uint8_t> saved = Bytes(*box);
    QApplication::processEvents();
    const QImage before = Page().grab().toImage();
    // Three cases and an attribute more, which the table shows as a column.
    ASSERT_TRUE((new vl_CNewCaseCommand(&Document(), *box->GetCollection(), 3, -1))->Do(true));
    vl_CAttributeReference extra;
    box->GetCollection()->AddAttribute(extra, "extra", 0);
    QApplication::processEvents();
    ASSERT_NE(Bytes(*box), saved);
    ASSERT_NE(Page().grab().toImage(), before) << "the table shows the new cases and column";

    Content().GetPage().SetTarget(box);
    ASSERT_TRUE(DeliverCommand(box, qel_CMenuEvent(vl_CRevertCollectionHandler::kCommand, 0, 0, nullptr)));
    QApplication::processEvents();
    EXPECT_EQ(Bytes(*box), saved);
    EXPECT_EQ(alerts.texts, (std::vector<std::string>{kConfirm}));
    Content().GetPage().ClearTarget();
    QApplication::processEvents();
    EXPECT_EQ(Page().grab().toImage(), before) << "the page shows the saved state again";
}

TEST_F(VlRevertCollection, DecliningOrAFailedReadChangesNothing)
{
    // Rows: the answer to the confirmation, and whether the file is gone by then.
    struct Row {
        const char* name;
        bool agree;
        bool removeFile;
    };
    const Row rows[] = {{"declined", false, false}, {"the file is gone", true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollectionFrame& box = NewBox(QPointF(40, 40), 2);
        const std::filesystem::path file = mFolder / (std::string(row.name) + ".qro");
        SaveAs(file.filename().string());
        ASSERT_TRUE((new vl_CNewCaseCommand(&Document(), *box.GetCollection(), 1, -1))->Do(true));
        const std::vector<uint8_t> changed = Bytes(box);
        Document().SetChanged(false);
        std::vector<std::string> expected{kConfirm};
        if (row.removeFile) {
            std::filesystem::remove(file);
            expected.push_back("The collection could not be reverted to its saved state.\nCannot open \"" +
                               file.string() + "\": No such file or directory");
        }
        alerts.texts.clear();
        alerts.agree = row.agree;
        Content().GetPage().SetTarget(&box);
        EXPECT_TRUE(DeliverCommand(&box, qel_CMenuEvent(vl_CRevertCollectionHandler::kCommand, 0, 0, nullptr)));
        EXPECT_EQ(alerts.texts, expected);
        EXPECT_EQ(Bytes(box), changed);
        EXPECT_FALSE(Document().IsChanged());
        EXPECT_TRUE(Document().GetUndoHistory().CanUndo()) << "the history stays";
        Content().Clear();
        Document().GetUndoHistory().Clear();
    }
}

// The item is offered only for an editable collection with a saved state in the
// document's file: not in an untitled document, not for a box added since the save, not
// for a derived collection, and not while no collection box is the active frame.
TEST_F(VlRevertCollection, IsOfferedOnlyForACollectionWithASavedState)
{
    vl_CCollectionFrame& box = NewBox(QPointF(40, 40), 3);
    EXPECT_FALSE(Offered()) << "untitled";
    SaveAs("offered.qro");
    EXPECT_TRUE(Offered());
    vl_CCollectionFrame& added = NewBox(QPointF(300, 40), 1);
    EXPECT_FALSE(Offered()) << "added since the save";
    Content().GetPage().SetTarget(&box);
    EXPECT_TRUE(Offered());
    Content().GetPage().ClearTarget();
    EXPECT_FALSE(Offered()) << "no box active";
    // A sample of the box is derived: its cases are not the user's to edit.
    ASSERT_TRUE(DeliverCommand(&box, qel_CMenuEvent(7264, 0, 0, nullptr)));
    SaveAs("offered.qro");
    bdl_CComponentFrame* sample = nullptr;
    for (bdl_CComponentFrame* f = Content().GetPage().GetFirstFrame(); f != nullptr;
         f = Content().GetPage().GetFrameAfter(f))
        if (f != &box && f != &added)
            sample = f;
    ASSERT_NE(sample, nullptr);
    Content().GetPage().SetTarget(sample);
    EXPECT_FALSE(Offered()) << "a derived collection";
    Content().GetPage().SetTarget(&added);
    EXPECT_TRUE(Offered()) << "saved now";
}

} // namespace
