#include "qel_CPushButtonView.h"
#include "qel_CUndoHistory.h"
#include "../app/vl_MemoryPorts.h"
#include "../app/vl_PageTestSupport.h"
#include "qel_IconTestSupport.h"

#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CRestoreObjectCommand.h"
#include "vl_UCollectionRegistration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VlPastedCollectionName : public vl_CPageTest {
protected:
    VlPastedCollectionName()
    {
        vl_RegisterCollectionLayer();
        // The title bar's buttons and the default case icon.
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        icons.source.known[381] = 0xFFD700;
    }

    vl_CCollectionComponent* AddCollection(const char* name)
    {
        auto* command = new vl_CNewComponentCommand(&mDocument, &mDocument, &Page(), vl_CNewComponentCreator::kCollection,
                                                    "", qel_CRect(10, 20, 110, 90), 0);
        EXPECT_TRUE(command->Do(true));
        auto* component = dynamic_cast<vl_CCollectionComponent*>(command->GetComponent());
        if (component != nullptr)
            component->SetName(name);
        return component;
    }
    // The collection box draws offscreen, with art of its own.
    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;

    static std::string CollectionName(const vl_CCollectionComponent& component)
    {
        qel_CString name;
        component.GetCollectionContent()->GetCollection().GetName(name);
        return name;
    }
};

} // namespace

// A duplicated collection does not share its name (lookups and formulas name collections):
// the copy takes the first unused successor, in the component and in its collection; undo
// and redo bring the same copy back under that name. Other components keep their names.
TEST_F(VlPastedCollectionName, DuplicateTakesAnUnusedName)
{
    vl_CCollectionComponent* heights = AddCollection("Heights");
    ASSERT_NE(heights, nullptr);
    bdl_CComponentFrame* frame = Page().FindFrameOfComponent(heights);
    ASSERT_NE(frame, nullptr);
    auto* command = new vl_CDuplicateComponentCmd(&mDocument, &mDocument, &Page(), frame);
    ASSERT_TRUE(command->Do(true));
    auto* copy = dynamic_cast<vl_CCollectionComponent*>(command->GetComponent());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, heights);
    EXPECT_EQ(std::string(heights->GetName()), "Heights");
    EXPECT_EQ(std::string(copy->GetName()), "Heights_2");
    EXPECT_EQ(CollectionName(*copy), "Heights_2");

    mDocument.GetUndoHistory().Undo();
    mDocument.GetUndoHistory().Redo();
    EXPECT_EQ(std::string(copy->GetName()), "Heights_2");

    auto* again = new vl_CDuplicateComponentCmd(&mDocument, &mDocument, &Page(), frame);
    ASSERT_TRUE(again->Do(true));
    EXPECT_EQ(std::string(dynamic_cast<vl_CComponent*>(again->GetComponent())->GetName()), "Heights_3");
}
