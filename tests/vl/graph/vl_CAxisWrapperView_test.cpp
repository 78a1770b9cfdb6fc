// Clicks on an axis label in a graph frame on a window in memory: a click drags the axis's
// attribute out, a double click asks the rename prompt for it unless the collection's
// values are locked (then it drags) or the attribute keeps its name.
#include "vl_CAxisWrapperView.h"

#include "DropTestSupport.h"
#include "qel_UServices.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CGraph.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_MAttributeRenamePrompt.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what it is asked to rename.
class CRecordingRenamePrompt : public vl_MAttributeRenamePrompt {
public:
    bool AskAndRenameAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node,
                               const vl_CAttributeReference& attribute) override
    {
        names.push_back(attribute.IsBound() ? std::string(attribute.GetAttribute()->GetName()) : "<unbound>");
        lastTarget = target;
        lastNode = node;
        return true;
    }
    std::vector<std::string> names;
    qel_MCommandOwner* lastTarget = nullptr;
    vl_CCaseDataNode* lastNode = nullptr;

private:
    qel_StInstalled<vl_MAttributeRenamePrompt> mInstalled{this};
};

class VlAxisWrapperView : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3}, {10, 30, 20});
        ASSERT_TRUE(DropOn(0, X()));
    }
    qel_CMouseEvent Click(const qel_CPoint& canvas, int32_t count)
    {
        return qel_CMouseEvent(kEventMouseDown,
                               MouseRecord(static_cast<int16_t>(canvas.x), static_cast<int16_t>(canvas.y), 0, 0),
                               mWindow.get(), count);
    }
    vl_CAxisWrapperView& Wrapper(int32_t axis) const { return *Main().GetAxisWrapper(axis); }

    CRecordingRenamePrompt prompt;
    CCapturingTracker drags;
    qel_StInstalled<qel_MDragTracker> installedDrags{&drags};
};

// One click on the horizontal axis's label per row: what it starts, with the collection's
// lock flags and the attribute's flags it meets.
TEST_F(VlAxisWrapperView, LabelClicksDragOrRename)
{
    struct SRow {
        const char* name;
        int32_t clickCount;
        uint32_t collectionLocks;
        uint32_t attributeFlags;
        bool handled;
        bool drags;
        bool renames;
    };
    const SRow rows[] = {
        {"click drags", 1, 0, 0, true, true, false},
        {"double click renames", 2, 0, 0, true, false, true},
        {"locked values: double click drags", 2, vl_CCaseDataNode::kLockValues, 0, true, true, false},
        {"attribute keeps its name", 2, 0, 2, false, false, false},
        {"other lock flags rename", 2, 1, 0, true, false, true},
        {"other attribute flags rename", 2, 0, 1, true, false, true},
    };
    const uint32_t flags = X().GetAttribute()->GetFlags();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Cases().source.lockFlags = row.collectionLocks;
        X().GetAttribute()->SetFlags(flags | row.attributeFlags);
        drags.codes.clear();
        prompt.names.clear();
        const qel_CPoint label = Wrapper(0).GetLabelView()->GetFrameInCanvas().GetCenter();
        // The button stays down while the mouse moves off the label: a drag starts.
        CScriptedMouse mouse({qel_CPoint(label.x + 10, label.y + 10), qel_CPoint(label.x + 20, label.y + 20)});
        EXPECT_EQ(Wrapper(0).HandleMouseDown(Click(label, row.clickCount)), row.handled);
        EXPECT_EQ(!drags.codes.empty(), row.drags);
        EXPECT_EQ(prompt.names, row.renames ? std::vector<std::string>{"x"} : std::vector<std::string>{});
    }
    X().GetAttribute()->SetFlags(flags);
    Cases().source.lockFlags = 0;
}

// The prompt gets the graph's component as the command's target and the graph's cases; a
// double click away from the label, or on an axis without an attribute, asks nothing.
TEST_F(VlAxisWrapperView, RenamesOnlyFromTheLabelOfAPlacedAttribute)
{
    const qel_CPoint label = Wrapper(0).GetLabelView()->GetFrameInCanvas().GetCenter();
    ASSERT_TRUE(Wrapper(0).HandleMouseDown(Click(label, 2)));
    EXPECT_EQ(prompt.lastTarget, Wrapper(0).GetCommandOwner());
    EXPECT_NE(prompt.lastTarget, nullptr);
    EXPECT_EQ(prompt.lastNode, static_cast<vl_CCaseDataNode*>(Content().GetGraph().GetCaseDataNode()));

    prompt.names.clear();
    const qel_CRect frame = Wrapper(0).GetFrameInCanvas();
    EXPECT_FALSE(Wrapper(0).HandleMouseDown(Click(qel_CPoint(frame.left + 1, frame.top + 1), 2)));
    const qel_CPoint emptyLabel = Wrapper(1).GetLabelView()->GetFrameInCanvas().GetCenter();
    EXPECT_FALSE(Wrapper(1).HandleMouseDown(Click(emptyLabel, 2)));
    EXPECT_TRUE(prompt.names.empty());
    EXPECT_TRUE(drags.codes.empty());
}

} // namespace
