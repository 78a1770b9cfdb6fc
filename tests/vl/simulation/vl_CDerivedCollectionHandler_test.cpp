// The Sample Cases, Scramble Attribute Values and Collect Measures items of a collection
// box: when each is enabled, and the derived collection each makes as one undo step.
#include "vl_CDerivedCollectionHandler.h"

#include "qel_CUndoHistory.h"
#include "../app/vl_MemoryPorts.h"
#include "../app/vl_PageTestSupport.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CPushButtonView.h"
#include "qel_IconTestSupport.h"
#include "vl_CAttribute.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CComplexThing.h"
#include "vl_CMeasuresModel.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CSamplerModel.h"
#include "vl_CScramblerModel.h"
#include "vl_UCollectionRegistration.h"
#include "vl_USimulationRegistration.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts collection boxes on a test page and checks the three derived-collection items against them,
// first by asking a handler directly, then by sending menu commands through the box's frame.
// AddData makes each box with the new-component command, so it has a component in the document and
// a frame on the page, which FrameOf finds. The constructor registers both layers and the icons,
// so a test body starts with them in place.
class VlDerivedCollectionHandler : public vl_CPageTest {
protected:
    VlDerivedCollectionHandler()
    {
        vl_RegisterCollectionLayer();
        vl_RegisterSimulationLayer();
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        icons.source.known[381] = 0xFFD700;
    }

    // A collection box with the cases and, when asked, an attribute x and a measure of it.
    vl_CCollectionComponent* AddData(int32_t cases, bool withAttribute, bool withMeasure)
    {
        auto* command = new vl_CNewComponentCommand(&mDocument, &mDocument, &Page(), vl_CNewComponentCreator::kCollection,
                                                    "", qel_CRect(10, 20, 110, 90), 0);
        EXPECT_TRUE(command->Do(true));
        auto* component = dynamic_cast<vl_CCollectionComponent*>(command->GetComponent());
        // The EXPECT above records a failure but does not leave the function, so null goes back to
        // the caller, whose ASSERT_NE ends the test.
        if (component == nullptr)
            return nullptr;
        vl_CCollection& collection = component->GetCollectionContent()->GetCollection();
        collection.SetName("Data");
        // Cases go in before the attribute so that the loop below has rows to fill: 3 cases give x
        // the values 1, 2, 3. With 0 cases the loop does nothing and x stays an attribute without
        // values.
        collection.InsertCases(0, cases, 0);
        if (withAttribute) {
            vl_CAttributeReference x;
            collection.AddAttribute(x, "x", 0);
            for (int32_t i = 0; i < cases; ++i)
                collection.SetNumber(i, x, i + 1);
        }
        // A measure is an attribute of the collection's thing, not of its cases. It gets neither
        // formula nor value here, so its mere presence has to enable the measures item.
        if (withMeasure) {
            vl_CAttributeReference measure;
            collection.GetThing()->AddAttribute(measure, "m", 0);
        }
        return component;
    }
    vl_CCollectionFrame& FrameOf(bdl_CComponent* component)
    {
        // The component must already have a frame on this page, since the pointer is dereferenced
        // unchecked; a frame of another class makes the reference cast throw std::bad_cast.
        return dynamic_cast<vl_CCollectionFrame&>(*Page().FindFrameOfComponent(component));
    }

    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;
};

} // namespace

// Rows: the box's cases, attribute and measure, and which of sample, scramble and measures
// are enabled.
TEST_F(VlDerivedCollectionHandler, IsEnabledByWhatTheCollectionHolds)
{
    struct Row {
        const char* name;
        int32_t cases;
        bool attribute;
        bool measure;
        bool sample;
        bool scramble;
        bool measures;
    };
    // Sampling needs cases; scrambling needs cases and an attribute, so neither "cases only" nor
    // "an attribute, no cases" enables it. The measure row also has cases and an attribute, so it
    // doesn't show whether a measure alone would do.
    const Row rows[] = {
        {"empty", 0, false, false, false, false, false},
        {"cases only", 3, false, false, true, false, false},
        {"an attribute, no cases", 0, true, false, false, false, false},
        {"cases of an attribute", 3, true, false, true, true, false},
        {"a measure", 3, true, true, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollectionComponent* data = AddData(row.cases, row.attribute, row.measure);
        ASSERT_NE(data, nullptr);
        vl_CCollectionFrame& frame = FrameOf(data);
        // Paired by index with the commands below, so both arrays must keep the same order.
        const bool expected[] = {row.sample, row.scramble, row.measures};
        const int32_t commands[] = {vl_CDerivedCollectionHandler::kSampleCommand,
                                    vl_CDerivedCollectionHandler::kScrambleCommand,
                                    vl_CDerivedCollectionHandler::kMeasuresCommand};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(commands[i]);
            vl_CDerivedCollectionHandler handler(commands[i], frame);
            EXPECT_EQ(handler.IsItemEnabled(), expected[i]);
        }
        // A command that is none of the three stays disabled whatever the collection holds, even
        // in the last row, where all three are enabled.
        vl_CDerivedCollectionHandler other(7263, frame);
        EXPECT_FALSE(other.IsItemEnabled());
    }
}

// The box's own handlers serve the items: chosen from its menu, each makes a collection of
// its kind over the box, in one undo step that takes it away again.
TEST_F(VlDerivedCollectionHandler, TheBoxMakesEachKindInOneUndoStep)
{
    // Cases, an attribute and a measure together enable all three items, so one box serves every
    // row.
    vl_CCollectionComponent* data = AddData(10, true, true);
    ASSERT_NE(data, nullptr);
    vl_CCollectionFrame& frame = FrameOf(data);
    struct Row {
        int32_t command;
        qel_FourCC origin;
    };
    const Row rows[] = {{vl_CDerivedCollectionHandler::kSampleCommand, vl_CSamplerModel::kClassID},
                        {vl_CDerivedCollectionHandler::kScrambleCommand, vl_CScramblerModel::kClassID},
                        {vl_CDerivedCollectionHandler::kMeasuresCommand, vl_CMeasuresModel::kClassID}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        qel_CMenu menu(1, "Collection");
        menu.InsertItem(0, "Item", row.command);
        qel_CTempMenuBar bar(menu);
        // With everything disabled first, an enabled item afterwards can only come from the update
        // delivered to the frame.
        bar.DisableAllItems();
        DeliverUpdateMenus(&frame, &bar, true);
        EXPECT_TRUE(menu.IsItemEnabled(0));

        const int32_t components = mDocument.CountComponents();
        EXPECT_TRUE(DeliverCommand(&frame, qel_CMenuEvent(row.command, 1, 1, nullptr)));
        ASSERT_EQ(mDocument.CountComponents(), components + 1);
        // The lookup relies on the newest component having the highest id; the count check before
        // it ensures that one was added.
        auto* made = dynamic_cast<vl_CCollectionComponent*>(mDocument.FindComponent(mDocument.GetMaxID()));
        ASSERT_NE(made, nullptr);
        vl_CCollectionContent& content = *made->GetCollectionContent();
        EXPECT_EQ(content.GetOrigin().GetClassID(), row.origin);
        EXPECT_TRUE(content.IsSource(bdl_CComponentReference(data)));
        EXPECT_GT(content.GetCollection().GetCaseCount(), 0) << "the new collection ran once";
        EXPECT_NE(Page().FindFrameOfComponent(made), nullptr);

        // A single Undo must restore the count, which also leaves the next row starting from the
        // source box alone.
        mDocument.GetUndoHistory().Undo();
        EXPECT_EQ(mDocument.CountComponents(), components);
    }
}
