/*
 * Exercises the menu bar as a flat list of the menus put into it and the submenus below them,
 * searched by id, title, command or shortcut. MakeMenu builds small menus, whose ownership moves
 * into the bar; the tests then change items through the bar and read them back. Ids shows the
 * order of the list, and DescribeItems shows the items' texts, with "~" after a disabled item and
 * "*" after a marked one. Later tests check who deletes a menu, and which menus answer when
 * several windows bring their own.
 */
#include "qel_CMenuBar.h"

#include "CommandTestSupport.h"
#include "MenuTestSupport.h"
#include "ViewTestSupport.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each item's text is the title and its command, so MakeMenu(129, "File", {1, 2}) gives "File 1"
// and "File 2" and an expected string shows which item it came from. Command 0 makes an item that
// mostly serves as a place to hang a submenu.
std::unique_ptr<qel_CMenu> MakeMenu(int16_t id, const char* title, std::initializer_list<int32_t> commands)
{
    auto menu = std::make_unique<qel_CMenu>(id, qel_CString(title));
    for (const int32_t command : commands)
        menu->AppendItem(qel_CString(title) + " " + std::to_string(command), command);
    return menu;
}

// Joins the ids in list order with single blanks; an empty bar gives an empty string. Submenus
// count as entries of their own.
std::string Ids(const qel_CMenuBar& bar)
{
    std::string ids;
    for (const qel_CMenu* menu : bar.GetMenus())
        ids += (ids.empty() ? "" : " ") + std::to_string(menu->GetMenuID());
    return ids;
}

} // namespace

TEST(QelMenuBar, ListsMenusInBarOrderWithTheirSubmenus)
{
    qel_CMenuBar bar;
    bar.AppendMenu(MakeMenu(129, "File", {1, 2}));
    auto edit = MakeMenu(130, "&Edit", {12, 13});
    auto sub = MakeMenu(140, "Sub", {41});
    sub->AddSubmenu(0, MakeMenu(141, "Deep", {51}));
    edit->AddSubmenu(1, std::move(sub));
    // Goes in before 129. Its submenus 140 and 141 don't follow it but join the end of the list,
    // which is why 131, added afterwards, comes last.
    bar.InsertMenu(129, std::move(edit));
    bar.InsertMenu(999, MakeMenu(131, "View", {1}));   // no menu 999: at the end
    EXPECT_EQ(Ids(bar), "130 129 140 141 131");
    // Only top menus are installed. A submenu is listed, so that look-ups reach it, but it hangs
    // from its parent instead.
    for (const qel_CMenu* menu : bar.GetMenus())
        EXPECT_EQ(menu->IsInstalled(), menu->GetParentMenu() == nullptr) << menu->GetMenuID();

    EXPECT_EQ(bar.FindMenuByTitle(qel_CString("&Edit")), bar.FindMenu(130));
    // The '&' plays no part in comparing titles, wherever it stands, but the rest must match in
    // full: "Edi" doesn't find "Edit".
    EXPECT_EQ(bar.FindMenuByTitle(qel_CString("E&dit")), bar.FindMenu(130));
    EXPECT_EQ(bar.FindMenuByTitle(qel_CString("Edi")), nullptr);
    int32_t index = 0;
    EXPECT_EQ(bar.FindCommand(51, index), bar.FindMenu(141));
    EXPECT_EQ(index, 0);
    // A failed search also writes the index, setting it to -1, so no position from an earlier
    // search survives.
    EXPECT_EQ(bar.FindCommand(77, index), nullptr);
    EXPECT_EQ(index, -1);

    // Enabling a command that two menus carry reaches the menu listed first only.
    bar.DisableAllItems();
    bar.EnableCommand(1, true);
    EXPECT_EQ(DescribeItems(*bar.FindMenu(129)), "File 1, File 2~");
    EXPECT_EQ(DescribeItems(*bar.FindMenu(131)), "View 1~");
    bar.SetCommandText(13, qel_CString("&Copy Graph"));
    bar.SetCommandMark(12, true);
    // Text and mark can change while an item is disabled, and the new text reads without its '&'.
    EXPECT_EQ(DescribeItems(*bar.FindMenu(130)), "Edit 12*~, Copy Graph~");
}

TEST(QelMenuBar, SubmenusJoinAndLeaveThroughNotifications)
{
    qel_CMenuBar bar;
    bar.AppendMenu(MakeMenu(130, "Edit", {12, 0}));
    qel_CMenu* edit = bar.FindMenu(130);
    int32_t index = 0;
    EXPECT_EQ(bar.FindCommand(41, index), nullptr);
    // The menu is already in the bar here, and the bar isn't called: adding the submenu to its
    // parent is enough for the bar to list it.
    edit->AddSubmenu(1, MakeMenu(140, "Sub", {41, 0}));
    EXPECT_EQ(bar.FindCommand(41, index), bar.FindMenu(140));
    bar.FindMenu(140)->AddSubmenu(1, MakeMenu(141, "Deep", {51}));
    EXPECT_EQ(Ids(bar), "130 140 141");
    bar.EnableCommand(51, false);
    EXPECT_FALSE(bar.FindMenu(141)->IsItemEnabled(0));

    // Removing the item that carries 140 also takes 141, one level further down, off the list.
    edit->RemoveItem(1);
    EXPECT_EQ(Ids(bar), "130");
    EXPECT_EQ(bar.FindCommand(51, index), nullptr);
}

TEST(QelMenuBar, RemoveMenuGivesItBackAndTheBarDeletesTheRest)
{
    // Declared before the menus it watches, so the log still exists when the last of them is
    // deleted.
    CMenuDeaths deaths;
    auto bar = std::make_unique<qel_CMenuBar>();
    auto file = MakeMenu(129, "File", {1});
    auto edit = MakeMenu(130, "Edit", {12});
    edit->AddSubmenu(0, MakeMenu(140, "Sub", {41}));
    deaths.Watch(file.get());
    deaths.Watch(edit.get());
    // The raw pointer is taken now because the move into the bar empties edit.
    qel_CMenu* editMenu = edit.get();
    bar->AppendMenu(std::move(file));
    bar->AppendMenu(std::move(edit));

    std::unique_ptr<qel_CMenu> removed = bar->RemoveMenu(editMenu);
    ASSERT_EQ(removed.get(), editMenu);
    EXPECT_FALSE(editMenu->IsInstalled());
    EXPECT_EQ(Ids(*bar), "129");
    // The menu still exists, held by removed, but is no longer listed, so a second removal gives
    // null.
    EXPECT_EQ(bar->RemoveMenu(editMenu), nullptr);
    // A listed menu is refused; its owner keeps it.
    QEL_EXPECT_THROW_MSG(bar->AppendMenu(std::unique_ptr<qel_CMenu>(bar->FindMenu(129))), qel_XFormatError,
                         "menu 129 is already in a menu bar or hangs from a menu");
    EXPECT_EQ(Ids(*bar), "129");

    bar.reset();
    // Menu 130 was handed back, so deleting the bar doesn't touch it; it goes only when removed is
    // reset.
    EXPECT_EQ(deaths.log, (std::vector<std::string>{"129 gone"}));
    removed.reset();
    EXPECT_EQ(deaths.log, (std::vector<std::string>{"129 gone", "130 gone"}));
}

TEST(QelMenuBar, TemporaryBarLeavesTheMenuAlone)
{
    CMenuDeaths deaths;
    // The menu lives on the stack, so a bar that deleted it as an ordinary bar does would break
    // the test.
    qel_CPopupMenu menu(235, qel_CString("Pop"));
    menu.AppendItem(qel_CString("a"), 12);
    menu.AppendItem(qel_CString("b"), 0);
    menu.AddSubmenu(1, MakeMenu(236, "Sub", {41}));
    deaths.Watch(&menu);
    {
        qel_CTempMenuBar bar(menu);
        EXPECT_TRUE(bar.IsTemporary());
        EXPECT_EQ(Ids(bar), "235 236");
        EXPECT_FALSE(menu.IsInstalled());
        bar.DisableAllItems();
        bar.EnableCommand(41, true);
        // Item "b" comes back on because command 41 below it is enabled; "a" carries no submenu
        // and stays off.
        bar.EnableSubmenuItems();
        EXPECT_EQ(DescribeItems(menu), "a~, b");
    }
    EXPECT_TRUE(deaths.log.empty());
    // What the temporary bar set on the items stays after the bar is gone.
    EXPECT_EQ(DescribeItems(*menu.GetSubmenuOfItem(1)), "Sub 41");
}

TEST(QelMenuBar, ItemsOverSubmenusFollowTheirSubmenus)
{
    qel_CMenuBar bar;
    auto top = MakeMenu(130, "Top", {0, 0});
    auto first = MakeMenu(140, "First", {41, 0});
    first->AddSubmenu(1, MakeMenu(141, "Deep", {51}));
    top->AddSubmenu(0, std::move(first));
    top->AddSubmenu(1, MakeMenu(142, "Second", {61}));
    bar.AppendMenu(std::move(top));
    bar.DisableAllItems();
    bar.EnableCommand(51, true);
    // The state has to travel up two levels: 51 turns on the second item of 140, and that turns on
    // the first item of 130. Nothing in 142 is enabled, so the second item of 130 stays off.
    bar.EnableSubmenuItems();
    EXPECT_EQ(DescribeItems(*bar.FindMenu(130)), "Top 0, Top 0~");
    EXPECT_EQ(DescribeItems(*bar.FindMenu(140)), "First 41~, First 0");
}

TEST(QelMenuBar, TextFromStringList)
{
    CTestStrings strings;
    qel_CMenuBar bar;
    bar.AppendMenu(MakeMenu(130, "Edit", {11, 2536}));
    bar.SetCommandTextFromResource(11, 900, 0);
    bar.SetCommandTextFromResource(2536, 900, 4);   // missing: empty
    // Nothing follows the comma because the missing string replaced "Edit 2536" with an empty text
    // instead of leaving it.
    EXPECT_EQ(DescribeItems(*bar.FindMenu(130)), "Undo Alpha, ");
}

TEST(QelMenuBar, FindsShortcuts)
{
    qel_CMenuBar bar;
    auto edit = MakeMenu(130, "Edit", {11, 2536});
    edit->SetItemShortcut(0, qel_SMenuShortcut{0x0100, 0, U'z'});
    edit->SetItemShortcut(1, qel_SMenuShortcut{0x0300, 0, U'z'});
    bar.AppendMenu(std::move(edit));
    int32_t index = -1;
    // The letter's case is ignored, but the modifiers must match: both items use 'z', and 0x0300
    // alone picks the second.
    EXPECT_EQ(bar.FindShortcut(0x0300, 0, U'Z', index), bar.FindMenu(130));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(bar.FindShortcut(0x0100, 0, U'z', index), bar.FindMenu(130));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(bar.FindShortcut(0x0100, 0, U'y', index), nullptr);
    EXPECT_EQ(index, -1);
}

// Two document windows whose selected frames each bring a menu of the same id (a graph's
// menu in each): while a window serves, every look-up and every change by command reaches
// its own menu and the menus of every window, never the other window's. The cases cover
// each serving window, none, a window that went away (the front window serves then), a
// submenu of a window's menu, and the menu taken out again.
TEST(QelMenuBar, TheMenusOfOneWindowAnswerOnlyWhileItServes)
{
    CTestWindow first(100, 100);
    CTestWindow second(100, 100);
    qel_CMenuBar bar;
    bar.AppendMenu(MakeMenu(130, "Edit", {12, 15}));
    auto firstGraph = MakeMenu(3072, "Dots", {9440, 9448});
    firstGraph->SetItemShortcut(0, qel_SMenuShortcut{0x0100, 0, U'g'});
    qel_CMenu* firstMenu = firstGraph.get();
    bar.InsertWindowMenu(&first, 0, std::move(firstGraph));
    auto secondGraph = MakeMenu(3072, "Scatter", {9448, 9441});
    // The same shortcut as in the first window's menu but on another command, so the command found
    // tells which menu answered: 9440 or 9441.
    secondGraph->SetItemShortcut(1, qel_SMenuShortcut{0x0100, 0, U'g'});
    secondGraph->AddSubmenu(0, MakeMenu(3074, "Scale", {9464}));
    qel_CMenu* secondMenu = secondGraph.get();
    bar.InsertWindowMenu(&second, 0, std::move(secondGraph));
    // GetMenus lists the menus of all windows whoever serves, so the submenu can be fetched before
    // a serving window is set.
    qel_CMenu* scale = bar.GetMenus().back();
    ASSERT_EQ(scale->GetMenuID(), 3074);
    EXPECT_EQ(bar.GetMenuWindow(firstMenu), &first);
    EXPECT_EQ(bar.GetMenuWindow(scale), &second) << "a submenu belongs to its top menu's window";
    EXPECT_EQ(bar.GetMenuWindow(bar.FindMenu(130)), nullptr);

    struct SRow {
        const char* name;
        qel_CHostWindow* serving;
        bool firstFront;
        // Null when no window's menu should answer; the item texts are then not compared and the
        // shortcut must find nothing, written as command 0.
        const qel_CMenu* graph;
        const char* graphItems;
        const char* otherItems;
        int32_t shortcutCommand;
    };
    // Each row enables every item of both window menus, then disables every item, enables
    // 9448 and retitles 15 through the bar: the menu of the other window keeps its items.
    const SRow rows[] = {
        {"the first serves", &first, false, firstMenu, "Dots 9440~, Dots 9448", "Scatter 9448, Scatter 9441", 9440},
        {"the second serves", &second, false, secondMenu, "Scatter 9448, Scatter 9441~", "Dots 9440, Dots 9448",
         9441},
        {"none serves and none is in front", nullptr, false, nullptr, "", "", 0},
        {"none serves, the first is in front", nullptr, true, firstMenu, "Dots 9440~, Dots 9448",
         "Scatter 9448, Scatter 9441", 9440},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        first.front = row.firstFront;
        second.front = false;
        bar.SetServingWindow(row.serving);
        // Goes to the menus directly, since the bar would reach only the served one. With all
        // items on beforehand, any "~" in the other window's menu would show that the bar had
        // touched it.
        for (qel_CMenu* menu : {firstMenu, secondMenu})
            for (int32_t i = 0; i < menu->CountItems(); ++i)
                menu->EnableItem(i, true);
        bar.DisableAllItems();
        bar.EnableCommand(9448, true);
        bar.SetCommandText(15, qel_CString("Delete Graph"));
        EXPECT_EQ(bar.FindMenu(3072), row.graph);
        EXPECT_EQ(bar.FindMenuByTitle(qel_CString("Dots")), row.graph == firstMenu ? firstMenu : nullptr);
        int32_t index = -1;
        EXPECT_EQ(bar.FindCommand(9448, index), row.graph);
        EXPECT_EQ(bar.FindMenu(3074) != nullptr, row.graph == secondMenu);
        EXPECT_EQ(bar.IsMenuServed(scale), row.graph == secondMenu);
        const qel_CMenu* keyed = bar.FindShortcut(0x0100, 0, U'g', index);
        // The index is used only after a hit, as a miss leaves no valid position.
        EXPECT_EQ(keyed != nullptr ? keyed->GetItemCommand(index) : 0, row.shortcutCommand);
        EXPECT_EQ(DescribeItems(*bar.FindMenu(130)), "Edit 12~, Delete Graph~") << "a menu of every window";
        if (row.graph != nullptr) {
            EXPECT_EQ(DescribeItems(*row.graph), row.graphItems);
            EXPECT_EQ(DescribeItems(row.graph == firstMenu ? *secondMenu : *firstMenu), row.otherItems);
        }
    }

    // A serving window that went away: the front window serves.
    {
        auto gone = std::make_unique<CTestWindow>(10, 10);
        bar.SetServingWindow(gone.get());
        gone.reset();
        // The last row left the first window in front; clearing it makes the second the only
        // candidate.
        first.front = false;
        second.front = true;
        EXPECT_EQ(bar.GetServingWindow(), &second);
        EXPECT_EQ(bar.FindMenu(3072), secondMenu);
    }
    // Taken out, the menu is no one's: back in as a menu of every window it always answers.
    bar.SetServingWindow(&second);
    // Removal goes by pointer and works although the second window is serving, not this menu's
    // own.
    std::unique_ptr<qel_CMenu> taken = bar.RemoveMenu(firstMenu);
    ASSERT_EQ(taken.get(), firstMenu);
    EXPECT_EQ(bar.GetMenuWindow(firstMenu), nullptr);
    bar.InsertMenu(3072, std::move(taken));
    // Both menus numbered 3072 may answer now, as the second window is serving; the one inserted
    // in front of the other is found.
    EXPECT_EQ(bar.FindMenu(3072), firstMenu);
    EXPECT_EQ(bar.GetMenuWindow(firstMenu), nullptr);
    // A window's menu deleted behind the bar's back leaves it.
    std::unique_ptr<qel_CMenu> second3072 = bar.RemoveMenu(secondMenu);
    bar.InsertWindowMenu(&first, 0, std::move(second3072));
    EXPECT_EQ(bar.GetMenuWindow(secondMenu), &first);
    bar.SetServingWindow(&first);
    EXPECT_NE(bar.FindMenu(3074), nullptr);
    // The bar held this menu, as second3072 was emptied by the move. Its submenu 3074 leaves the
    // list with it, so only 130 and the first graph menu remain.
    delete secondMenu;
    EXPECT_EQ(bar.FindMenu(3074), nullptr);
    EXPECT_EQ(Ids(bar), "130 3072");
}
