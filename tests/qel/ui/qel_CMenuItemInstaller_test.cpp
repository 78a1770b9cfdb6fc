#include "qel_CMenuItemInstaller.h"

#include "qel_CMenu.h"
#include "qel_CResourceFile.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

// String list 700 (item 2 is missing) and menu 710, a submenu of two items.
constexpr std::array<std::string_view, 4> kTexts = {"&Open", "Sa&ve", "", "&Recent"};
constexpr std::array<qel_SStringListTable, 1> kLists = {{{700, kTexts}}};
constexpr qel_SMenuItemTable kRecentItems[] = {
    {901, "First", false, 0, 0, 0, 0},
    {902, "Second", false, 0, 0, 0, 0},
};
constexpr qel_SMenuTable kMenus[] = {{710, "Recent", kRecentItems}};

class QelMenuItemInstaller : public ::testing::Test {
protected:
    QelMenuItemInstaller() : mPrevious(qel_CResourceFile::Install(&mFile)) { menu.AppendItem("New", 2); }
    ~QelMenuItemInstaller() override { qel_CResourceFile::Install(mPrevious); }

    // Each line of the menu: its text and command, "-" for a separator.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < menu.CountItems(); ++i) {
            if (menu.IsSeparator(i)) {
                lines.push_back("-");
                continue;
            }
            qel_CString text;
            menu.GetItemText(i, text);
            lines.push_back(text + " " + std::to_string(menu.GetItemCommand(i)));
        }
        return lines;
    }

    qel_CMenu menu{1, "File"};

private:
    const qel_CResourceFile mFile{kLists, {}, kMenus};
    const qel_CResourceFile* mPrevious;
};

using Strings = std::vector<std::string>;

} // namespace

// Nothing recorded installs nothing; entries follow the menu's own items in the order
// recorded, texts without their mnemonic markers.
TEST_F(QelMenuItemInstaller, AppendsTheEntriesInTheirOrder)
{
    qel_CMenuItemInstaller empty;
    EXPECT_TRUE(empty.IsEmpty());
    empty.InstallInto(menu);
    EXPECT_EQ(Lines(), (Strings{"New 2"}));

    qel_CMenuItemInstaller installer;
    installer.AddSeparator();
    installer.AddItem(3, 700, 0);
    installer.AddSeparator();
    installer.AddSubmenuItem(4, 700, 3, 710);
    installer.AddItem(5, 700, 1);
    EXPECT_EQ(installer.Count(), 5);
    EXPECT_FALSE(installer.IsEmpty());
    installer.InstallInto(menu);
    EXPECT_EQ(Lines(), (Strings{"New 2", "-", "Open 3", "-", "Recent 4", "Save 5"}));
    const qel_CMenu* recent = menu.GetSubmenuOfItem(4);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->GetMenuID(), 710);
    EXPECT_EQ(recent->CountItems(), 2);
    EXPECT_EQ(menu.GetSubmenuOfItem(2), nullptr);
}

// A missing text stops the installation with the resource error; what came before stays.
TEST_F(QelMenuItemInstaller, StopsAtAMissingText)
{
    qel_CMenuItemInstaller installer;
    installer.AddItem(3, 700, 0);
    installer.AddItem(6, 700, 2);
    installer.AddItem(5, 700, 1);
    QEL_EXPECT_THROW_MSG(installer.InstallInto(menu), qel_XPlatformError, "");
    EXPECT_EQ(Lines(), (Strings{"New 2", "Open 3"}));
}
