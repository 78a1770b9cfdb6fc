#include "vl_CGraphAxisLinks.h"

#include "qel_CUndoHistory.h"
#include "vl_CAxisCoordination.h"
#include "vl_CAxisReference.h"
#include "vl_CAxisSynchronizer.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CGraph.h"
#include "vl_GraphComponentTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Two graphs of the document, each with x on its numeric horizontal axis.
class VlGraphAxisLinks : public vl_CGraphDocumentTest {
protected:
    void SetUp() override
    {
        vl_CGraphDocumentTest::SetUp();
        mSecond = &AddGraph();
        for (vl_CGraphComponent* graph : {mGraph, mSecond}) {
            graph->SetSourceDirect(Ref(*mCases));
            graph->GetGraphContent()->GetGraph().PlaceAttribute(X(), 0, vl_CGraph::kModeNumeric, false, false);
        }
    }
    static vl_CAxisReference Horizontal(const vl_CGraphComponent& graph)
    {
        return vl_CAxisReference(Ref(graph), 0, 0);
    }
    static vl_CCellLinearAxis& Axis(const vl_CGraphComponent& graph)
    {
        return dynamic_cast<vl_CCellLinearAxis&>(*graph.GetGraphContent()->GetGraph().GetAxis(0));
    }

    // The group holds exactly the two graphs' horizontal axes, in either order.
    bool HoldsBothAxes(const vl_CAxisSynchronizer& group) const
    {
        const std::set<const vl_CCellLinearAxis*> members{group.GetAxisAt(0), group.GetAxisAt(1)};
        return group.GetMemberCount() == 2 &&
               members == std::set<const vl_CCellLinearAxis*>{&Axis(*mGraph), &Axis(*mSecond)};
    }

    vl_CGraphComponent* mSecond = nullptr;
};

}  // namespace

// Once the graph layer is registered, every new coordinator owns an axis coordination and
// streams it as its layer body: the bytes of the coordination itself.
TEST_F(VlGraphAxisLinks, CoordinatorOwnsAndStreamsTheGraphsCoordination)
{
    vl_CComponentCoordinator coordinator;
    auto* links = dynamic_cast<vl_CGraphAxisLinks*>(coordinator.GetAxisLinks());
    ASSERT_NE(links, nullptr);
    vl_CAxisCoordination& coordination = links->GetCoordination();
    coordination.Link(Horizontal(*mGraph), Horizontal(*mSecond));
    const qel_Bytes body = qel_WrittenBytes(coordination);
    EXPECT_EQ(qel_WrittenBytes(coordinator), vl_CByteBuilder()
                                                  .U16(0)
                                                  .U16(2)
                                                  .Tag("bdCC")
                                                  .U16(0)
                                                  .Tag("vlCC")
                                                  .U16(static_cast<uint16_t>(body.size()))
                                                  .Add(body)
                                                  .Get());
}

// A coordinator read back holds the groups by reference only; after the document's
// components are read it binds them to the graphs' axes, which share their scale again.
TEST_F(VlGraphAxisLinks, CoordinatorRebindsTheLinksAfterARead)
{
    vl_CComponentCoordinator written;
    dynamic_cast<vl_CGraphAxisLinks&>(*written.GetAxisLinks())
        .GetCoordination()
        .Link(Horizontal(*mGraph), Horizontal(*mSecond));
    const qel_Bytes bytes = qel_WrittenBytes(written);
    // The first coordinator lets its axes go before the second takes them.
    dynamic_cast<vl_CGraphAxisLinks&>(*written.GetAxisLinks()).GetCoordination().RemoveAxis(Horizontal(*mGraph));
    Axis(*mGraph).SetLinked(false);
    Axis(*mSecond).SetLinked(false);

    vl_CComponentCoordinator read;
    EXPECT_EQ(qel_ReadObject(read, bytes), static_cast<int32_t>(bytes.size()));
    vl_CAxisCoordination& coordination = dynamic_cast<vl_CGraphAxisLinks&>(*read.GetAxisLinks()).GetCoordination();
    ASSERT_EQ(coordination.GetSynchronizers().size(), 1u);
    EXPECT_EQ(coordination.GetSynchronizers()[0]->GetAxisAt(0), nullptr) << "no axes before the rebind";

    read.DidReadComponents(mDocument.GetOwnerID());
    const vl_CAxisSynchronizer& group = *coordination.GetSynchronizers()[0];
    EXPECT_TRUE(HoldsBothAxes(group));
    EXPECT_TRUE(Axis(*mGraph).IsLinked());
    EXPECT_TRUE(Axis(*mSecond).IsLinked());
    Axis(*mGraph).SetUpperBound(40);
    EXPECT_DOUBLE_EQ(Axis(*mSecond).GetUpperBound(), 40);
}

// The coordinator's snapshot of the links undoes a later link.
TEST_F(VlGraphAxisLinks, SnapshotOfTheLinksUndoesALink)
{
    vl_CComponentCoordinator coordinator;
    vl_CAxisCoordination& coordination =
        dynamic_cast<vl_CGraphAxisLinks&>(*coordinator.GetAxisLinks()).GetCoordination();
    coordinator.RunAxisCoordinationCommand(&mDocument, mDocument.GetOwnerID());
    coordination.Link(Horizontal(*mGraph), Horizontal(*mSecond));
    ASSERT_EQ(coordination.GetSynchronizers().size(), 1u);
    mDocument.GetUndoHistory().Undo();
    EXPECT_TRUE(coordination.GetSynchronizers().empty());
    mDocument.GetUndoHistory().Redo();
    ASSERT_EQ(coordination.GetSynchronizers().size(), 1u);
    EXPECT_TRUE(HoldsBothAxes(*coordination.GetSynchronizers()[0]));
}

// Axis references reach the graph component's graphs; a graph that joins a page shares
// no scale until it is linked there.
TEST_F(VlGraphAxisLinks, GraphJoiningAPageStartsUnlinked)
{
    EXPECT_EQ(Horizontal(*mGraph).ResolveAxis(), &Axis(*mGraph));
    EXPECT_EQ(vl_CAxisReference(Ref(*mGraph), 1, 0).ResolveAxis(), nullptr) << "no residual graph";
    Axis(*mGraph).SetLinked(true);
    mGraph->ContentDidJoin();
    EXPECT_FALSE(Axis(*mGraph).IsLinked());
}
