// The Inspect items of collection boxes, case tables and objects: their texts, when they
// are enabled, and the inspector they open from the event loop.
#include "vl_CInspectItemHandler.h"

#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "vl_CCaseDataNode.h"
#include "vl_CInspectObjItemHandler.h"
#include "vl_InspectorTestSupport.h"

namespace {

class VlInspectItemHandler : public vl_CInspectorTest {
protected:
    void SetUp() override
    {
        vl_CInspectorTest::SetUp();
        vl_CCollection& cases = heights->GetCollectionContent()->GetCollection();
        vl_CAttributeReference x;
        cases.AddAttribute(x, "x", 0);
        cases.InsertCases(0, 3, 0);
        dynamic_cast<vl_CContent&>(*graph->GetContent()).SetSourceComponent(bdl_CComponentReference(heights));
    }
    static vl_CCaseDataNode* NodeOf(const bdl_CComponent& component)
    {
        return vl_CContent::GetReferencedCaseDataNode(bdl_CComponentReference(&component));
    }
    static std::string TextOf(qel_CMenuItemHandler& handler)
    {
        qel_CString text;
        if (!handler.GetItemText(handler.IsItemEnabled(), text))
            return "(unchanged)";
        return text;
    }
    static qel_CMenuEvent Choice() { return qel_CMenuEvent(vl_CInspectItemHandler::kInspectCommand, 0, 0, nullptr); }
    vl_CCollection& Cases() const { return heights->GetCollectionContent()->GetCollection(); }
};

// The table's item names what is selected upstream and opens the collection at the root
// of the table's chain of sources.
TEST_F(VlInspectItemHandler, TheTablesItemNamesTheSelectionAndOpensTheRootCollection)
{
    vl_CInspectClientHandler item(nullptr, &document, NodeOf(*graph), graph);
    struct SRow {
        const char* name;
        std::vector<int32_t> selected;
        const char* expected;
    };
    const SRow rows[] = {
        {"nothing selected", {}, "&Inspect Collection"},
        {"one case", {1}, "&Inspect Case"},
        {"two cases", {0, 2}, "&Inspect Cases"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Cases().ClearSelection();
        for (const int32_t i : row.selected)
            Cases().SelectCases(i, true, 1);
        EXPECT_TRUE(item.IsItemEnabled());
        EXPECT_EQ(TextOf(item), row.expected);
    }
    EXPECT_EQ(item.GetInspectedComponent(), heights);
    EXPECT_TRUE(item.ObeyCommand(Choice()));
    EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);
    RunDeferredCallbacks();
    EXPECT_TRUE(vl_UInspectorWindows::HasInspectorWindow(heights));
}

TEST_F(VlInspectItemHandler, TheBoxsItemAlwaysSaysCollection)
{
    vl_CInspectCollectionObjectHandler item(nullptr, &document, NodeOf(*heights), heights);
    Cases().SelectCases(0, true, 2);
    EXPECT_EQ(TextOf(item), "&Inspect Collection");
    EXPECT_TRUE(item.ObeyCommand(Choice()));
    RunDeferredCallbacks();
    EXPECT_TRUE(vl_UInspectorWindows::HasInspectorWindow(heights));
}

// Without cases upstream (a graph with no source) the item is disabled and its update
// leaves the item's text to the document's menu; choosing it does nothing.
TEST_F(VlInspectItemHandler, IsOffWithoutACollectionUpstream)
{
    dynamic_cast<vl_CContent&>(*graph->GetContent()).SetSourceComponent(bdl_CComponentReference());
    for (vl_CCaseDataNode* node : {NodeOf(*graph), static_cast<vl_CCaseDataNode*>(nullptr)}) {
        vl_CInspectClientHandler item(nullptr, &document, node, graph);
        EXPECT_FALSE(item.IsItemEnabled());
        EXPECT_EQ(TextOf(item), "(unchanged)");
        EXPECT_FALSE(item.UpdateMenus(nullptr, true));
        EXPECT_FALSE(item.ObeyCommand(Choice()));
    }
    RunDeferredCallbacks();
    EXPECT_EQ(vl_UInspectorWindows::CountInspectorWindows(), 0);
}

// An object's item names the object and opens its own inspector.
TEST_F(VlInspectItemHandler, TheObjectsItemNamesItAndOpensIt)
{
    vl_CInspectObjItemHandler item(*graph);
    EXPECT_TRUE(item.IsItemEnabled());
    EXPECT_EQ(TextOf(item), "&Inspect Graph");
    EXPECT_TRUE(item.ObeyCommand(Choice()));
    RunDeferredCallbacks();
    EXPECT_TRUE(vl_UInspectorWindows::HasInspectorWindow(graph));
}

} // namespace
