// Revert Collection in the running program: the views of a shipped document follow the
// revert on the page as the program draws it, and the File menu offers the item only for a
// collection that has a saved state. What the revert does to the document is tested on a
// page without the program (tests/vl/collection).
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
#include "vl_RevertAlerts.h"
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

class VlRevertCollection : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        alerts.Install();
    }
    void TearDown() override
    {
        alerts.Uninstall();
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
        vl_TestSupport::FillWithCountedCases(Document(), *frame, count);
        return *frame;
    }
    std::vector<uint8_t> Bytes(const vl_CCollectionFrame& box) const { return vl_TestSupport::BoxBytes(box, Content()); }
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
};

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
    EXPECT_EQ(alerts.texts, (std::vector<std::string>{kRevertConfirmText}));
    Content().GetPage().ClearTarget();
    QApplication::processEvents();
    EXPECT_EQ(Page().grab().toImage(), before) << "the page shows the saved state again";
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
