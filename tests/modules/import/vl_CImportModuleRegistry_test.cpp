// The import modules found in the module folders: which descriptions become modules, their
// commands in identifier order, and their items in the menu.
#include "vl_CImportModuleRegistry.h"

#include "qel_CMenu.h"
#include "vl_CCollectionOrigin.h"
#include "vl_ImportModulesTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UImportModules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::unique_ptr<vl_CCollectionOrigin> MakeNoOrigin(const void* /*context*/)
{
    return nullptr;
}

std::string Description(const std::string& id, const std::string& text, const std::string& origin)
{
    return "<?xml version=\"1.0\"?>\n<menu-item id=\"" + id + "\" text=\"" + text + "\"/>\n<import-origin id=\"" +
           origin + "\" type=\"3\"/>\n<origin-panel><title>" + text + "</title></origin-panel>\n";
}

class VlImportModuleRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Module origins of two classes can be made; 'Nope' has no creator.
        vl_CCollectionOriginArchiver::Instance().Register(qel_FourChar("TsOr"), &MakeNoOrigin);
        vl_CCollectionOriginArchiver::Instance().Register(qel_FourChar("Long"), &MakeNoOrigin);
    }
    std::filesystem::path ProgramModules() const { return mFolders.ProgramModules(); }
    std::filesystem::path UserModules() const { return mFolders.UserModules(); }
    static void Write(const std::filesystem::path& file, const std::string& text)
    {
        vl_CModuleFoldersScope::Write(file, text);
    }
    static std::vector<std::string> Items(const qel_CMenu& menu)
    {
        std::vector<std::string> items;
        for (int32_t i = 0; i < menu.CountItems(); ++i) {
            qel_CString text;
            menu.GetItemText(i, text);
            items.push_back(menu.IsSeparator(i) ? "-" : std::to_string(menu.GetItemCommand(i)) + " " + text);
        }
        return items;
    }

    vl_CModuleFoldersScope mFolders{"vl-registry", true};
    vl_CStringListsScope mLists{{448}, {26624}};
};

} // namespace

// Rows of descriptions in the two folders, and the modules they make: identifiers "b" and
// "a" get their commands in identifier order whatever their files' order; the user's
// description of an identifier the program has replaces it; an origin id longer than four
// characters is cut to four; the rest are skipped.
TEST_F(VlImportModuleRegistry, FindsTheModulesOfBothFolders)
{
    Write(ProgramModules() / "1-b.xml", Description("b", "Bees...", "TsOr"));
    Write(ProgramModules() / "2-a.XML", Description("a", "Ants...", "Longer"));
    Write(ProgramModules() / "3-same.xml", Description("same", "Shipped...", "TsOr"));
    Write(UserModules() / "same.xml", Description("same", "Mine...", "TsOr"));
    Write(UserModules() / "no-id.xml", Description("", "Nameless...", "TsOr"));
    Write(UserModules() / "no-text.xml", Description("quiet", "", "TsOr"));
    Write(UserModules() / "no-origin.xml", "<menu-item id=\"lost\" text=\"Lost...\"/>");
    Write(UserModules() / "unknown-origin.xml", Description("alien", "Alien...", "Nope"));
    Write(UserModules() / "notes.txt", Description("text", "Text...", "TsOr"));
    Write(UserModules() / "garbage.xml", std::string("\0\xff<menu-item id=", 17));
    std::filesystem::create_directories(UserModules() / "folder.xml");

    vl_CImportModuleRegistry registry;
    registry.ScanOnce();
    ASSERT_EQ(registry.GetModules().size(), 3u);
    const vl_SImportModule& ants = registry.GetModules().at("a");
    EXPECT_EQ(ants.command, vl_CImportModuleRegistry::kFirstModuleCommand);
    EXPECT_EQ(ants.menuText, "Ants...");
    EXPECT_EQ(ants.originClass, qel_FourChar("Long"));
    EXPECT_EQ(ants.originType, 3);
    EXPECT_EQ(ants.file, ProgramModules() / "2-a.XML");
    EXPECT_EQ(registry.GetModules().at("b").command, vl_CImportModuleRegistry::kFirstModuleCommand + 1);
    const vl_SImportModule& same = registry.GetModules().at("same");
    EXPECT_EQ(same.menuText, "Mine...");
    EXPECT_EQ(same.file, UserModules() / "same.xml");
    EXPECT_EQ(registry.FindModuleByCommand(vl_CImportModuleRegistry::kFirstModuleCommand + 2), &same);
    EXPECT_EQ(registry.FindModuleByCommand(vl_CImportModuleRegistry::kFirstModuleCommand + 3), nullptr);

    // Scanned once: a description added later is not seen while the program runs.
    Write(UserModules() / "late.xml", Description("late", "Late...", "TsOr"));
    registry.ScanOnce();
    EXPECT_EQ(registry.GetModules().count("late"), 0u);

    // Other module folders (the program started again, in the same process, with another
    // user's data) are scanned anew: their modules, not the first ones.
    {
        vl_CModuleFoldersScope other("vl-registry-other", false);
        Write(other.UserModules() / "c.xml", Description("c", "Cats...", "TsOr"));
        registry.ScanOnce();
        EXPECT_EQ(registry.GetModules().count("c"), 1u);
        EXPECT_EQ(registry.GetModules().at("same").menuText, "Shipped...") << "the first user's description is gone";
        EXPECT_EQ(registry.GetModules().at("c").command, vl_CImportModuleRegistry::kFirstModuleCommand + 2);
    }
}

// The items go after the given one, a separator first, once each however often the menu is
// updated; without modules the menu is left as it was.
TEST_F(VlImportModuleRegistry, PutsTheModuleItemsInTheMenu)
{
    qel_CMenu menu(129, qel_CString("File"));
    menu.AppendItem(qel_CString("Import From File..."), 7144);
    menu.AppendItem(qel_CString("Import From URL..."), 7145);
    menu.AppendItem(qel_CString("Export Collection..."), 7229);
    const std::vector<std::string> plain = Items(menu);

    vl_CImportModuleRegistry empty;
    empty.ScanOnce();
    EXPECT_EQ(empty.AddModuleMenuItems(menu, 1), 0);
    EXPECT_EQ(Items(menu), plain);

    Write(UserModules() / "b.xml", Description("b", "Bees...", "TsOr"));
    Write(UserModules() / "a.xml", Description("a", "Ants...", "TsOr"));
    vl_CImportModuleRegistry registry;
    registry.ScanOnce();
    EXPECT_EQ(registry.AddModuleMenuItems(menu, 1), 2);
    EXPECT_EQ(registry.AddModuleMenuItems(menu, 1), 0);
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"7144 Import From File...", "7145 Import From URL...", "-",
                                                     "20968 Ants...", "20969 Bees...", "7229 Export Collection..."}));
}
