// The link icon of an axis strip in a graph frame on a window in memory: where it sits
// and when it shows, its tip by the linked state, what a drag of it carries, and how
// clicks select and deselect the link.
#include "vl_CAxisLinkView.h"

#include "qel_CDequeSink.h"
#include "qel_CMenu.h"
#include "qel_CWriteStream.h"
#include "qel_UEventServices.h"
#include "vl_CAxis.h"
#include "vl_CAxisReference.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VlAxisLinkView : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3});
        ASSERT_TRUE(DropOn(0, X()));
        Graph().SetShowAxisLinks(true);
        Draw();
    }
    vl_CGraph& Graph() const { return mGraph->GetGraphContent()->GetGraph(); }
    vl_CAxisLinkView& Link(int32_t axis) const { return *Main().GetAxisWrapper(axis)->GetLinkView(); }
};

} // namespace

// Shown on the numeric axis while the graph shows its link icons, in the strip's corner
// away from the plot; never on an axis without numbers; hiding clears the selection.
TEST_F(VlAxisLinkView, ShowsOnNumericAxesWhileTheGraphShowsLinks)
{
    vl_CAxisWrapperView& horizontal = *Main().GetAxisWrapper(0);
    ASSERT_NE(horizontal.GetLinkView(), nullptr);
    ASSERT_NE(Main().GetAxisWrapper(1)->GetLinkView(), nullptr);
    EXPECT_TRUE(Link(0).IsShown());
    EXPECT_FALSE(Link(1).IsShown()) << "the empty vertical axis links with nothing";
    EXPECT_EQ(Link(0).GetAxis(), Graph().GetAxis(0));
    const qel_CPoint size = horizontal.GetSize();
    EXPECT_DOUBLE_EQ(Link(0).GetFrameInSuper().left, size.x - 16);
    EXPECT_DOUBLE_EQ(Link(0).GetFrameInSuper().top, size.y - 16);
    EXPECT_DOUBLE_EQ(Link(0).GetFrameInSuper().GetWidth(), 16);

    Graph().GetAxis(0)->SetLinkSelected(true);
    EXPECT_TRUE(Link(0).IsSelected());
    Graph().SetShowAxisLinks(false);
    EXPECT_FALSE(Link(0).IsShown());
    EXPECT_FALSE(Graph().GetAxis(0)->IsLinkSelected()) << "a hidden icon leaves no link selected";
}

TEST_F(VlAxisLinkView, TipFollowsTheLinkedState)
{
    EXPECT_EQ(std::string(Link(0).GetHelpText()), "Drag to another axis to link");
    Graph().GetAxis(0)->SetLinked(true);
    EXPECT_EQ(std::string(Link(0).GetHelpText()), "Axis is linked. Select and use Graph menu to remove.");
    Graph().GetAxis(0)->SetLinked(false);
    EXPECT_EQ(std::string(Link(0).GetHelpText()), "Drag to another axis to link");
}

// The drag carries the axis as a reference of the graph component, graph 0, axis 0.
TEST_F(VlAxisLinkView, DragCarriesTheAxisReference)
{
    std::vector<qel_FourCC> codes;
    Link(0).GetOfferedFormats(codes);
    EXPECT_EQ(codes, std::vector<qel_FourCC>{kAxisLinkDragFormat});
    qel_CDequeSink written;
    qel_CWriteStream stream(written, true);
    Link(0).WriteFormat(stream, kAxisLinkDragFormat);
    qel_CDequeSink expected;
    qel_CWriteStream expectedStream(expected, true);
    vl_CAxisReference(Ref(*mGraph), 0, 0).PrivWriteTo(expectedStream);
    EXPECT_EQ(std::vector<uint8_t>(written.GetBytes().begin(), written.GetBytes().end()),
              std::vector<uint8_t>(expected.GetBytes().begin(), expected.GetBytes().end()));
    EXPECT_EQ(Link(0).GetAxisReference(), Main().GetAxisWrapper(0)->GetAxisReference());
}

// A click selects the link; a shift-click on a selected link deselects it, on an
// unselected one selects it; a context click selects it and shows no menu.
TEST_F(VlAxisLinkView, ClicksSelectAndDeselectTheLink)
{
    const qel_CPoint centre = Link(0).GetFrameInCanvas().GetCenter();
    struct SRow {
        const char* name;
        uint16_t modifiers;
        bool expected;
    };
    const SRow rows[] = {
        {"click", 0, true},
        {"click again", 0, true},
        {"shift-click on the selected link", kShiftKey, false},
        {"shift-click on an unselected link", kShiftKey, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Link(0).HandleMouseDown(Press(centre, row.modifiers)));
        EXPECT_EQ(Graph().GetAxis(0)->IsLinkSelected(), row.expected);
        EXPECT_EQ(Link(0).IsSelected(), row.expected);
    }
    Graph().GetAxis(0)->SetLinkSelected(false);
    EXPECT_EQ(Link(0).CreateContextMenu(Press(centre)), nullptr);
    EXPECT_TRUE(Graph().GetAxis(0)->IsLinkSelected());
    EXPECT_FALSE(Link(0).HandleMouseDown(Press(qel_CPoint(centre.x - 40, centre.y)))) << "outside the icon";
}
