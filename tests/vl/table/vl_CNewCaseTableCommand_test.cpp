#include "vl_CNewCaseTableCommand.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CFrameContainerView.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CUndoHistory.h"
#include "qel_CTableView.h"
#include "qel_CWriteStream.h"
#include "qel_UDeferredCalls.h"
#include "qel_IconTestSupport.h"
#include "vl_CCaseTableColHeaderView.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_UCollectionRegistration.h"
#include "qel_PlainTextEngine.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CCaseTableView.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_TableComponentTestSupport.h"
#include "vl_UAppClasses.h"
#include "vl_TestClipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// The document's page on a test window, bound to the document.
class VlNewCaseTableCommand : public CTableDocumentFixture {
protected:
    void SetUp() override
    {
        CTableDocumentFixture::SetUp();
        bdl_RegisterContainerClasses();
        vl_RegisterAppClasses();
        vl_RegisterTableClasses();
        document.ResetContentRoot();
        auto root = std::make_unique<bdl_CFrameContainerView>(&window, qel_CRect(0, 0, 600, 400),
                                                              bdl_CFrameContainerView::kOverlap);
        view = root.get();
        window.AdoptFrameView(std::move(root));
        bdl_CDefContainerInterface::GetInstalled()->BindWindow(&window, document.GetOwnerID());
    }
    void TearDown() override
    {
        bdl_CDefContainerInterface::GetInstalled()->BindWindow(&window, 0);
        document.GetUndoHistory().Clear();
        window.DeleteFrameView();
        CTableDocumentFixture::TearDown();
    }

    bdl_COverlapFrameContainer& Page() const { return static_cast<bdl_COverlapFrameContainer&>(view->GetContainer()); }
    // What the tool shelf's table tool does: the creator makes the kind's command and runs it.
    vl_CTableComponent* NewTable()
    {
        vl_CNewComponentCreator creator(&document, &document, &Page(), nullptr);
        return dynamic_cast<vl_CTableComponent*>(
            creator.CreateComponent(vl_CNewComponentCreator::kCaseTable, qel_CPoint(0, 0)));
    }
    bdl_CComponentFrame* FrameOf(const bdl_CComponent& component) const
    {
        for (bdl_CComponentFrame* f = Page().GetFirstFrame(); f != nullptr; f = Page().GetFrameAfter(f))
            if (f->GetComponentReference().GetComponentID() == component.GetID())
                return f;
        return nullptr;
    }

    CPlainEngine engine;
    // A table frame's edit handlers ask the clipboard what Paste would take.
    CTestClipboard clipboard;
    CTestWindow window{600, 400};
    bdl_CFrameContainerView* view = nullptr;
};
}  // namespace

// With nothing selected the table tool gives an empty, numbered table in a table frame;
// undo takes table and frame away again.
TEST_F(VlNewCaseTableCommand, MakesAnEmptyTableInItsFrameAndUndoesIt)
{
    vl_CTableComponent* table = NewTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(std::string(table->GetName()), "Case Table 1");
    EXPECT_FALSE(table->GetTableContent().HasSource());
    const uint32_t id = table->GetID();
    auto* frame = dynamic_cast<vl_CTableFrame*>(FrameOf(*table));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTableComponent(), table);
    ASSERT_NE(frame->GetTableView(), nullptr);

    document.GetUndoHistory().Undo();
    EXPECT_FALSE(document.HasComponent(id));
    EXPECT_EQ(Page().GetFirstFrame(), nullptr);
}

// A table made while another table's frame is selected shows that table's source at once.
TEST_F(VlNewCaseTableCommand, BindsTheNewTableToTheSelectedComponentsSource)
{
    Fill({"a", "b"}, 3);
    CSourceComponent& source = AddSource();
    vl_CTableComponent* first = NewTable();
    ASSERT_NE(first, nullptr);
    first->SetSourceDirect(Ref(source));
    Page().SetTarget(FrameOf(*first));

    vl_CTableComponent* second = NewTable();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second->GetName()), "Case Table 2");
    EXPECT_EQ(second->GetTableContent().GetSourceComponent(), Ref(source));
    EXPECT_EQ(second->GetSourceNode(), &collection);
    EXPECT_EQ(second->GetTableContent().GetModel().GetSharedLayout().GetVisibleCount(), 2);
}

// A document saved with a table on its page opens with a table frame that shows the same
// table: its columns' state comes back with the component, its views are built again.
TEST_F(VlNewCaseTableCommand, ReopensTheTableWithItsFrame)
{
    vl_CTableComponent* table = NewTable();
    ASSERT_NE(table, nullptr);
    table->GetTableContent().GetModel().ChooseUnitsRowShown(true);
    table->GetTableContent().GetModel().SetFormulaRowShown(true);
    const bdl_CStorageSpec spec(1, bdl_CStorageSpec::kDocumentKind);
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    document.WriteDocumentContent(out, spec);
    bdl_CStreamableFrames(Page()).Write(out);
    std::vector<uint8_t> bytes(sink.GetBytes().begin(), sink.GetBytes().end());

    bdl_MDocument reopened{bdl_CComponentContainer::AllocateOwnerID()};
    reopened.ResetContentRoot();
    CTestWindow other{600, 400};
    auto root = std::make_unique<bdl_CFrameContainerView>(&other, qel_CRect(0, 0, 600, 400),
                                                          bdl_CFrameContainerView::kOverlap);
    bdl_CFrameContainerView* page = root.get();
    other.AdoptFrameView(std::move(root));
    bdl_CDefContainerInterface::GetInstalled()->BindWindow(&other, reopened.GetOwnerID());
    qel_CMemorySink in(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(in, true);
    reopened.ReadDocumentContent(stream, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, &reopened));
    bdl_CStreamableFrames frames(page->GetContainer());
    frames.Read(stream);

    auto* copy = dynamic_cast<vl_CTableComponent*>(reopened.FindComponent(table->GetID()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->GetName()), "Case Table 1");
    EXPECT_TRUE(copy->GetTableContent().GetModel().IsUnitsRowShown());
    EXPECT_TRUE(copy->GetTableContent().GetModel().IsFormulaRowShown());
    auto* frame = dynamic_cast<vl_CTableFrame*>(page->GetContainer().GetFirstFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTableComponent(), copy);
    ASSERT_NE(frame->GetTableView(), nullptr);
    EXPECT_EQ(&frame->GetTableView()->GetContent(), &copy->GetTableContent());

    bdl_CDefContainerInterface::GetInstalled()->BindWindow(&other, 0);
    other.DeleteFrameView();
}

// A name typed into the new-attribute cell of a table that shows no collection makes a
// collection box beside it, makes it the table's source and adds the attribute to it, all
// one undo step; undo takes the box away again and leaves the table empty.
TEST_F(VlNewCaseTableCommand, MakesACollectionForTheFirstAttributeOfAnEmptyTable)
{
    // The collection box's buttons show art of their own.
    class CAnyIconSource : public qel_MIconSource {
    public:
        std::shared_ptr<const qel_MPlatformIcon> LoadIcon(int32_t) override { return std::make_shared<CHalfIcon>(); }
    } icons;
    qel_StInstalled<qel_MIconSource> installed(&icons);
    vl_RegisterCollectionLayer();
    vl_CTableComponent* table = NewTable();
    ASSERT_NE(table, nullptr);
    auto* frame = dynamic_cast<vl_CTableFrame*>(FrameOf(*table));
    ASSERT_NE(frame, nullptr);
    const int32_t before = document.CountComponents();
    auto& header = dynamic_cast<vl_CCaseTableColHeaderView&>(*frame->GetTableView()->GetColumnHeaderView());
    ASSERT_TRUE(header.CommitCellEdit(qel_STableCell(0, 0), "height"));

    EXPECT_EQ(document.CountComponents(), before + 1) << "a collection box";
    const vl_CCaseTableSharedLayout& shared = table->GetTableContent().GetModel().GetSharedLayout();
    ASSERT_EQ(shared.GetVisibleCount(), 1);
    EXPECT_EQ(table->GetTableContent().GetModel().GetColumnHeaderLayout().GetCellText(qel_STableCell(0, 0)),
              "height");
    EXPECT_TRUE(table->GetTableContent().HasSource());
    qel_CString undo, redo;
    document.GetUndoHistory().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo New Attribute");

    document.GetUndoHistory().Undo();
    EXPECT_EQ(document.CountComponents(), before);
    EXPECT_FALSE(table->GetTableContent().HasSource());
    EXPECT_EQ(shared.GetVisibleCount(), 0);
    RunDeferredCallbacks();
}
