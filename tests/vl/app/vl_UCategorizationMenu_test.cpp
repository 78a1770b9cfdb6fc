#include "vl_UCategorizationMenu.h"

#include "qel_CMenu.h"
#include "qel_PinnedLocale.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCategorizationNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A collection with three cases and the sets "Colour" and "Size".
class VlUCategorizationMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        collection.GetCategorizations().NewCategorization("Colour");
        collection.GetCategorizations().NewCategorization("Size");
        collection.InsertCases(0, 3, 0);
    }

    qel_CPinnedLocale locale;
    vl_CStringListsScope lists{1090};
    vl_CCollection collection;
};

} // namespace

// The attribute's popup: three items and no separator without sets, "Generate From
// Values" enabled only when the node shows cases, then the sets in list order.
TEST_F(VlUCategorizationMenu, OffersTheSetsAndGeneratingOnlyWithCases)
{
    using namespace vl_UCategorizationNames;
    using vl_UCategorizationMenu::BuildCategorizationMenu;
    struct SItem {
        std::string text;
        int32_t command;
        bool enabled;
    };
    const auto items = [](const qel_CMenu& menu) {
        std::vector<SItem> out;
        for (int32_t i = 0; i < menu.CountItems(); ++i) {
            qel_CString text;
            menu.GetItemText(i, text);
            out.push_back({text, menu.GetItemCommand(i), menu.IsItemEnabled(i)});
        }
        return out;
    };
    qel_CMenu menu(235, "");
    menu.AppendItem("left over", 1);

    vl_CCollection empty;
    BuildCategorizationMenu(empty, menu);
    std::vector<SItem> got = items(menu);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].text, "None");
    EXPECT_EQ(got[0].command, kNoSetCommand);
    EXPECT_TRUE(got[0].enabled);
    EXPECT_EQ(got[2].text, "Define New Category Set...");
    EXPECT_EQ(got[2].command, kDefineSetCommand);
    EXPECT_TRUE(got[2].enabled);
    EXPECT_EQ(got[1].text, "Generate From Values");
    EXPECT_EQ(got[1].command, kGenerateSetCommand);
    EXPECT_FALSE(got[1].enabled);

    // A sorter over the collection shows its cases and offers its sets.
    vl_CCaseDataSorter sorter;
    sorter.SetUpstream(&collection);
    BuildCategorizationMenu(sorter, menu);
    got = items(menu);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_TRUE(got[1].enabled);
    EXPECT_TRUE(menu.IsSeparator(3));
    EXPECT_EQ(got[4].text, "Colour");
    EXPECT_EQ(got[4].command, kFirstSetCommand);
    EXPECT_EQ(got[5].text, "Size");
    EXPECT_EQ(got[5].command, kFirstSetCommand + 1);

    // Without cases the sets are still offered, generating is not.
    collection.RemoveCases(0, 3);
    BuildCategorizationMenu(collection, menu);
    got = items(menu);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_FALSE(got[1].enabled);
}

