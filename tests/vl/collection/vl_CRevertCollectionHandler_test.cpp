// Revert Collection on a document's page: a saved box's collection goes back to the state
// its document's file holds and the rest of the page stays; declined or failing, it
// changes nothing.
#include "vl_CRevertCollectionHandler.h"

#include "bdl_CComponentFrame.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_MEventHandler.h"
#include "qel_UAlerts.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseCommands.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CRestoreObjectCommand.h"
#include "vl_UCollectionRegistration.h"
#include "vl_PageDocumentTestSupport.h"
#include "vl_RevertAlerts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class VlRevertCollection : public vl_CPageDocumentTest {
protected:
    VlRevertCollection() : vl_CPageDocumentTest({vl_RegisterCollectionLayer}) {}
    void SetUp() override
    {
        vl_CPageDocumentTest::SetUp();
        alerts.Install();
    }
    void TearDown() override
    {
        alerts.Uninstall();
        vl_CPageDocumentTest::TearDown();
    }
    // A box made as the tool shelf makes it at the point, holding cases with x = 1..count;
    // it is the page's active frame.
    vl_CCollectionFrame& NewBox(double h, double v, int32_t count)
    {
        auto* frame = Place<vl_CCollectionFrame>(vl_CCollectionComponent::kClassID, h, v);
        vl_TestSupport::FillWithCountedCases(Document(), *frame, count);
        return *frame;
    }
    std::vector<uint8_t> Bytes(const vl_CCollectionFrame& box) const { return vl_TestSupport::BoxBytes(box, Content()); }
    void SaveAs(const std::string& name)
    {
        Document().SaveAs(qel_CFileSpec(mFolder / name));
    }

    CRevertAlerts alerts;
};

TEST_F(VlRevertCollection, PutsTheCollectionBackAndKeepsTheRestOfThePage)
{
    vl_CCollectionFrame& box = NewBox(40, 40, 3);
    vl_CCollectionFrame& other = NewBox(300, 40, 2);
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
    ASSERT_TRUE(DeliverCommand(&box, qel_CMenuEvent(vl_CRevertCollectionHandler::kCommand, 0, 0, nullptr)));

    EXPECT_EQ(alerts.texts, (std::vector<std::string>{kRevertConfirmText}));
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
        vl_CCollectionFrame& box = NewBox(40, 40, 2);
        const std::filesystem::path file = mFolder / (std::string(row.name) + ".qro");
        SaveAs(file.filename().string());
        ASSERT_TRUE((new vl_CNewCaseCommand(&Document(), *box.GetCollection(), 1, -1))->Do(true));
        const std::vector<uint8_t> changed = Bytes(box);
        Document().SetChanged(false);
        std::vector<std::string> expected{kRevertConfirmText};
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

} // namespace
