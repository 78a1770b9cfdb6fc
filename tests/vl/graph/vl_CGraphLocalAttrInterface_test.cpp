#include "vl_CGraphLocalAttrInterface.h"

#include "qel_CUndoHistory.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_CThingInterface.h"
#include "vl_GraphComponentTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VlGraphLocalAttrInterface : public vl_CGraphDocumentTest {
protected:
    // What the document answers for the component's 'LclA', as the inspector asks for it.
    static vl_CLocalAttributesInterface* LocalAttributesOf(const bdl_CComponent& component)
    {
        return static_cast<vl_CLocalAttributesInterface*>(bdl_CContainerInterface::Get()->QueryReferencedInterface(
            Ref(component), vl_CLocalAttributesInterface::kInterfaceID));
    }
    vl_CLocalAttributesInterface& Local() const
    {
        vl_CLocalAttributesInterface* local = LocalAttributesOf(*mGraph);
        EXPECT_NE(local, nullptr);
        return *local;
    }
    // The names of the local attributes of the answered node, in order.
    std::vector<std::string> LocalNames() const
    {
        const vl_CLocalAttributesNode& node = *Local().GetConstLocalAttributesNode();
        std::vector<std::string> names;
        for (const std::string& name : vl_AttributeNamesOf(node)) {
            vl_CAttributeReference reference;
            if (node.FindAttribute(name, reference, false) && node.IsLocalAttribute(reference))
                names.push_back(name);
        }
        return names;
    }
};

}  // namespace

// The graph answers its content's stacked node through the document, both ways, with its
// owner name; the thing interface of every engine component is still answered.
TEST_F(VlGraphLocalAttrInterface, GraphAnswersItsContentsStackedNode)
{
    vl_CLocalAttributesInterface* local = LocalAttributesOf(*mGraph);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local, mGraph->QueryInterface(qel_FourChar("LclA")));
    EXPECT_EQ(local->GetLocalAttributesNode(), &Content().GetStackedNode());
    EXPECT_EQ(std::as_const(*local).GetConstLocalAttributesNode(), &Content().GetStackedNode());
    qel_CString owner("stale");
    local->GetOwnerName(owner);
    EXPECT_EQ(owner, "Plot");
    EXPECT_NE(mGraph->QueryInterface(vl_CThingInterface::kInterfaceID), nullptr);

    // Each graph answers its own node.
    vl_CGraphComponent& second = AddGraph();
    vl_CLocalAttributesInterface* other = LocalAttributesOf(second);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, local);
    EXPECT_EQ(other->GetLocalAttributesNode(), &second.GetGraphContent()->GetStackedNode());
}

// Only a graph that has its content answers 'LclA', and a graph answers no unknown id.
TEST_F(VlGraphLocalAttrInterface, OtherComponentsAndIdsAnswerNone)
{
    vl_CGraphComponent uninitialised(&mDocument);
    const struct {
        const char* what;
        bdl_CComponent* component;
        qel_FourCC id;
    } cases[] = {
        {"a cases component", mCases, vl_CLocalAttributesInterface::kInterfaceID},
        {"a graph before Initialize", &uninitialised, vl_CLocalAttributesInterface::kInterfaceID},
        {"a graph asked for another id", mGraph, qel_FourChar("LclB")},
        {"a graph asked for the font interface", mGraph, qel_FourChar("FnSt")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.component->QueryInterface(c.id), nullptr) << c.what;
    EXPECT_EQ(LocalAttributesOf(*mCases), nullptr);
}

// The answered node is the one the graph reads through: it shows the source's cases and
// attributes, stacks what the graph stacks, holds the attributes the graph's plots add and
// follows the snapshot's undo, all without asking for the interface again.
TEST_F(VlGraphLocalAttrInterface, NodeFollowsTheGraphsChanges)
{
    vl_CLocalAttributesInterface& local = Local();
    const vl_CLocalAttributesNode& node = *local.GetConstLocalAttributesNode();
    EXPECT_EQ(node.GetCaseCount(), 0) << "no source yet";
    mGraph->SetSourceDirect(Ref(*mCases));
    EXPECT_EQ(vl_AttributeNamesOf(node), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(node.GetCaseCount(), 3);
    EXPECT_TRUE(LocalNames().empty());

    vl_CGraph& graph = Content().GetGraph();
    graph.PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
    auto* snapshot = new vl_CPreserveGraphStateCmd(mGraph, Content());
    graph.PlaceAttribute(Cases().y, 0, vl_CGraph::kModeNumeric, true, false);
    ASSERT_TRUE(snapshot->Do(true));
    ASSERT_TRUE(Content().GetStackedNode().IsStacking());
    // The stacked cases, read through the answered node: x's three, then y's (empty).
    EXPECT_EQ(node.GetCaseCount(), 6) << "two stacked attributes of three cases";
    vl_CAttributeReference group;
    vl_CAttributeReference value;
    ASSERT_TRUE(node.FindAttribute(vl_CStackedAttributesNode::kGroupName, group, false));
    ASSERT_TRUE(node.FindAttribute(vl_CStackedAttributesNode::kValueName, value, false));
    const auto stackedCase = [&](int32_t i) {
        vl_CDataElement cell;
        node.GetValue(i, group, cell, kUnitModeAsStored);
        std::string text = cell.GetString();
        node.GetValue(i, value, cell, kUnitModeAsStored);
        return text + "=" + (cell.IsEmpty() ? std::string("") : std::to_string(cell.GetReal()).substr(0, 3));
    };
    EXPECT_EQ(stackedCase(1), "x=2.0");
    EXPECT_EQ(stackedCase(4), "y=");

    // A case added at the source reaches every stacked copy.
    Cases().source.InsertCases(3, 1, 0);
    EXPECT_EQ(node.GetCaseCount(), 8);

    mDocument.GetUndoHistory().Undo();
    EXPECT_FALSE(Content().GetStackedNode().IsStacking());
    EXPECT_EQ(node.GetCaseCount(), 4);
    EXPECT_EQ(local.GetConstLocalAttributesNode(), &node) << "the content keeps its node across a restore";

    // A scatter plot adds its display attributes to the node; a dot plot in its place takes
    // them away again.
    graph.PlaceAttribute(Cases().y, 1, vl_CGraph::kModeNumeric, false, false);
    const std::vector<std::string> scatter = LocalNames();
    EXPECT_FALSE(scatter.empty());
    for (const std::string& name : scatter)
        EXPECT_EQ(std::count(scatter.begin(), scatter.end(), name), 1) << name;
    graph.RemoveAttribute(1, 0, false);
    EXPECT_TRUE(LocalNames().empty());
}
