/*
 * Exercises menus from the inside out: stripping of mnemonic markers, items addressed by index,
 * text and command, ownership of submenus, loading from resource tables and deep copying. The
 * later tests run pop-up menus through TrackPopupMenu, with CTestPopupMenus answering in place of
 * the platform with a preset menu ID and item index. That answer is turned into a command, which
 * TrackPopupMenuAndPost also queues for the window until RunDeferredCallbacks runs. DescribeItems
 * gives most tests one string to compare, where "-" is a separator, "*" a marked item and "~" a
 * disabled one.
 */
#include "qel_CMenu.h"

#include "MenuTestSupport.h"
#include "ViewTestSupport.h"
#include "qel_CFrameView.h"
#include "qel_CResourceFile.h"
#include "qel_Exceptions.h"
#include "qel_UDeferredCalls.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Menu resources: 500 with a submenu 501 that has a submenu 502; 510 names a missing menu;
// 520 and 521 name each other.
constexpr qel_SMenuItemTable kMenu500[] = {
    {12, "Cu&t", false, 0x0100, 0, U'x', 0},
    {0, "", true, 0, 0, 0, 0},
    {0, "&More", false, 0, 0, 0, 501},
    {16, "Select &All", false, 0x0300, 0, U'a', 0},
};
// The last field of an item names the menu that hangs from it, with 0 for none. Loading 500
// therefore reaches 501 through its item 2, and 502 through item 1 of 501.
constexpr qel_SMenuItemTable kMenu501[] = {
    {40, "Forty", false, 0, 0, 0, 0},
    {0, "Deeper", false, 0, 0, 0, 502},
};
constexpr qel_SMenuItemTable kMenu502[] = {{50, "Fifty", false, 0, 0, 0, 0}};
constexpr qel_SMenuItemTable kMenu510[] = {{0, "Lost", false, 0, 0, 0, 511}};
constexpr qel_SMenuItemTable kMenu520[] = {{0, "Round", false, 0, 0, 0, 521}};
constexpr qel_SMenuItemTable kMenu521[] = {{0, "About", false, 0, 0, 0, 520}};
constexpr qel_SMenuTable kMenus[] = {
    {500, "&Edit", kMenu500}, {501, "More", kMenu501}, {502, "Deep", kMenu502},
    {510, "Broken", kMenu510}, {520, "Loop", kMenu520}, {521, "Loop back", kMenu521},
};

// The static is built on the first call and then shared by the tests, so the file object outlives
// each menu loaded from it.
const qel_CResourceFile& MenuResources()
{
    static const qel_CResourceFile file({}, {}, kMenus);
    return file;
}

} // namespace

// Mnemonic markers: an '&' before any character but a space is dropped, that character
// kept and not read as a marker; a last '&' and one before a space stay. A title keeps
// where its first marker stood (the byte offset of the marked character when stripped).
TEST(QelMenu, StripsMnemonicMarkers)
{
    struct Row {
        const char* text;
        const char* shown;
        int32_t mnemonic;
    };
    // In "a&&&b" the first '&' keeps the second as plain text, and the third marks 'b', which
    // gives "a&b". The mnemonic is 2, the offset of 'b', because a doubled '&' yields a literal
    // character and no mnemonic; for the same reason "&&" answers -1. Offsets count bytes in the
    // stripped text, and with two markers, as in "&a&b", the first one wins.
    const Row rows[] = {
        {"Cu&t", "Cut", 2},       {"&&", "&", -1},       {"A & B", "A & B", -1}, {"A&", "A&", -1},
        {"a&&&b", "a&b", 2},      {"", "", -1},          {"&", "&", -1},         {"Save;(x)", "Save;(x)", -1},
        {"&\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", 0}, {"S&ummary", "Summary", 1}, {"&a&b", "ab", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(StripMnemonicMarkers(qel_CString(row.text)), row.shown);
        qel_CMenu menu(300, qel_CString(row.text));
        const int32_t index = menu.AppendItem(qel_CString(row.text), 7);
        qel_CString text;
        menu.GetItemText(index, text);
        EXPECT_EQ(text, row.shown);
        EXPECT_EQ(menu.GetTitle(), row.shown);
        EXPECT_EQ(FindMnemonicOffset(qel_CString(row.text)), row.mnemonic);
        EXPECT_EQ(menu.GetTitleMnemonic(), row.mnemonic);
        menu.SetTitle(qel_CString("Plain"));
        EXPECT_EQ(menu.GetTitleMnemonic(), -1) << "a new title without a marker";
    }
}

TEST(QelMenu, ItemsByIndexTextAndCommand)
{
    qel_CMenu menu(300, qel_CString("File"));
    EXPECT_EQ(menu.AppendItem(qel_CString("&Open"), 2), 0);
    EXPECT_EQ(menu.AppendSeparator(), 1);
    EXPECT_EQ(menu.AppendItem(qel_CString("&Close"), 4), 2);
    menu.InsertItem(-5, qel_CString("New"), 1);    // clamped to the front
    menu.InsertItem(99, qel_CString("Quit"), 9);   // clamped to the end
    EXPECT_EQ(DescribeItems(menu), "New, Open, -, Close, Quit");
    // The two clamped inserts leave New at 0 and Close at 3. A failed search returns false and
    // also sets the index to -1, so a result from an earlier search cannot linger. Texts are
    // stored stripped, which is why "Open" is found and "&Open" is not.
    int32_t index = 0;
    EXPECT_TRUE(menu.FindCommand(4, index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(menu.FindCommand(0, index)) << "separators carry no command";
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(menu.FindItemByText(qel_CString("Open"), index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(menu.FindItemByText(qel_CString("&Open"), index));
    EXPECT_EQ(index, -1);

    // Indexes outside the items change nothing and answer empty.
    menu.SetItemText(-1, qel_CString("x"));
    // With five items, 5 is the first index past the end, the closest wrong value on that side.
    menu.SetItemText(5, qel_CString("x"));
    menu.EnableItem(5, false);
    menu.SetItemMark(5, true);
    menu.RemoveItem(5);
    EXPECT_EQ(menu.GetItemCommand(5), 0);
    EXPECT_FALSE(menu.IsItemMarked(-1));
    EXPECT_EQ(DescribeItems(menu), "New, Open, -, Close, Quit");

    menu.SetItemCommand(2, 77);
    EXPECT_FALSE(menu.FindCommand(77, index)) << "a separator takes no command";
    // Removing New moves the later items down by one, so Close goes from 3 to 2.
    menu.RemoveItem(0);
    EXPECT_TRUE(menu.FindCommand(4, index));
    EXPECT_EQ(index, 2);
}

TEST(QelMenu, EnablingAnItemEnablesTheTitle)
{
    qel_CMenu menu(300, qel_CString("Edit"));
    menu.AppendItem(qel_CString("A"), 1);
    menu.AppendItem(qel_CString("B"), 2);
    menu.DisableAllItems();
    EXPECT_EQ(DescribeItems(menu), "A~, B~");
    EXPECT_TRUE(menu.IsTitleEnabled()) << "disabling leaves the title";
    menu.EnableItem(1, true);
    EXPECT_EQ(DescribeItems(menu), "A~, B");
    // Marks and the enabled state are independent: a disabled item can be marked, and clearing the
    // marks leaves A disabled until EnableAllItems.
    menu.SetItemMark(0, true);
    menu.SetItemMark(1, true);
    EXPECT_EQ(DescribeItems(menu), "A*~, B*");
    menu.ClearAllMarks();
    menu.EnableAllItems();
    EXPECT_EQ(DescribeItems(menu), "A, B");
}

TEST(QelMenu, SubmenusStayWithTheirItems)
{
    CMenuDeaths deaths;
    qel_CMenu menu(300, qel_CString("Top"));
    for (const char* text : {"a", "b", "c"})
        menu.AppendItem(qel_CString(text), 0);
    auto sub = std::make_unique<qel_CMenu>(301, qel_CString("Sub"));
    // The raw pointer is taken before the move, since the menu owns the submenu from AddSubmenu
    // on. It stays usable until the item is removed.
    qel_CMenu* submenu = sub.get();
    deaths.Watch(submenu);
    menu.AddSubmenu(2, std::move(sub));
    EXPECT_EQ(submenu->GetParentMenu(), &menu);

    // The submenu belongs to item "c", not to index 2. Inserting "first" at 0 moves "c" to 3, and
    // removing "a" at 1 brings it back to 2. The empty log shows that neither step destroyed the
    // submenu.
    menu.InsertItem(0, qel_CString("first"), 0);
    EXPECT_EQ(menu.GetSubmenuOfItem(3), submenu);
    menu.RemoveItem(1);
    EXPECT_EQ(menu.GetSubmenuOfItem(2), submenu);
    EXPECT_EQ(menu.GetSubmenuOfItem(1), nullptr);
    EXPECT_TRUE(deaths.log.empty());

    auto deeper = std::make_unique<qel_CMenu>(302, qel_CString("Deeper"));
    submenu->AppendItem(qel_CString("x"), 0);
    qel_CMenu* deepest = deeper.get();
    deaths.Watch(deepest);
    submenu->AddSubmenu(0, std::move(deeper));
    // The search covers the menu itself and goes down through nested submenus; an unknown ID gives
    // null.
    EXPECT_EQ(menu.FindMenuByID(302), deepest);
    EXPECT_EQ(menu.FindMenuByID(300), &menu);
    EXPECT_EQ(menu.FindMenuByID(303), nullptr);
    ASSERT_EQ(menu.GetSubmenus().size(), 1u);

    // Removing "c" destroys its submenu together with the menu nested in that one. The inner menu,
    // 302, is logged before 301, which holds it.
    menu.RemoveItem(2);
    EXPECT_EQ(deaths.log, (std::vector<std::string>{"302 gone", "301 gone"}));
    EXPECT_TRUE(menu.GetSubmenus().empty());
}

TEST(QelMenu, RemoveAllItemsDeletesEverySubmenu)
{
    CMenuDeaths deaths;
    qel_CMenu menu(300, qel_CString("Top"));
    for (int16_t id : {301, 302}) {
        const int32_t index = menu.AppendItem(qel_CString("item"), 0);
        auto sub = std::make_unique<qel_CMenu>(id, qel_CString("Sub"));
        deaths.Watch(sub.get());
        menu.AddSubmenu(index, std::move(sub));
    }
    // The two submenus are siblings here, and the one added last is logged first.
    menu.RemoveAllItems();
    EXPECT_EQ(menu.CountItems(), 0);
    EXPECT_EQ(deaths.log, (std::vector<std::string>{"302 gone", "301 gone"}));
}

// A submenu may hang from one item of one menu, and never from a menu inside itself.
TEST(QelMenu, RefusesSubmenusThatWouldLoop)
{
    qel_CMenu top(300, qel_CString("Top"));
    top.AppendItem(qel_CString("a"), 0);
    auto sub = std::make_unique<qel_CMenu>(301, qel_CString("Sub"));
    sub->AppendItem(qel_CString("b"), 0);
    qel_CMenu* submenu = sub.get();
    top.AddSubmenu(0, std::move(sub));

    // The menu has a single item, so index 5 has nothing to carry the submenu. The call throws,
    // where the setters for items ignore a bad index.
    QEL_EXPECT_THROW_MSG(top.AddSubmenu(5, std::make_unique<qel_CMenu>(303, qel_CString("No item"))), qel_XFormatError,
                         "menu 300 has no item 5 to hang a submenu from");
    // Handing over an ancestor would make a loop: refused. The ancestor is owned elsewhere
    // (here, on the stack), so the refusal lets go of it without deleting it.
    QEL_EXPECT_THROW_MSG(submenu->AddSubmenu(0, std::unique_ptr<qel_CMenu>(&top)), qel_XFormatError,
                         "menu 301 cannot take a submenu that holds it or hangs from another menu");
    EXPECT_EQ(submenu->GetSubmenuOfItem(0), nullptr);
}

TEST(QelMenu, LoadsFromResourcesWithSubmenus)
{
    // Constructing the menu also builds the menus its items name, down to 502, so one constructor
    // call yields the whole tree. Title and item texts lose their markers on the way in.
    qel_CMenu menu(MenuResources(), 500);
    EXPECT_EQ(menu.GetMenuID(), 500);
    EXPECT_EQ(menu.GetTitle(), "Edit");
    EXPECT_EQ(DescribeItems(menu), "Cut, -, More, Select All");
    EXPECT_EQ(menu.GetItemCommand(0), 12);
    EXPECT_EQ(menu.GetItemShortcut(0), (qel_SMenuShortcut{0x0100, 0, U'x'}));
    EXPECT_TRUE(menu.GetItemShortcut(2).IsEmpty());
    qel_CMenu* more = menu.GetSubmenuOfItem(2);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->GetMenuID(), 501);
    EXPECT_EQ(DescribeItems(*more), "Forty, Deeper");
    ASSERT_NE(menu.FindMenuByID(502), nullptr);
    EXPECT_EQ(menu.FindMenuByID(502)->GetItemCommand(0), 50);

    // A plain try block is used because the error code is checked along with the message.
    try {
        qel_CMenu missing(MenuResources(), 499);
        ADD_FAILURE() << "no exception";
    } catch (const qel_XPlatformError& error) {
        EXPECT_EQ(error.GetCode(), -192);
        EXPECT_STREQ(error.what(), "there is no menu 499");
    }
    struct Row {
        int16_t id;
        const char* message;
    };
    // Menu 510 fails at its own item, since 511 is not in the tables. Loading 520 first descends
    // into 521, and only there does an item name a menu that is still being loaded, so the message
    // speaks of menu 521 although 520 was asked for.
    const Row rows[] = {
        {510, "menu 510 item 0 names menu 511, which does not exist"},
        {520, "menu 521 item 0 names menu 520, which it lies inside"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        QEL_EXPECT_THROW_MSG(qel_CMenu broken(MenuResources(), row.id), qel_XFormatError, row.message);
    }
}

TEST(QelMenu, ShortcutsMatchModifiersAndKey)
{
    const qel_SMenuShortcut redo{0x0300, 0, U'z'};
    const qel_SMenuShortcut home{0x0100, 0x73, 0};
    struct Row {
        const char* name;
        // A reference member is enough: the last row's temporary shortcut lives as long as the
        // array, because brace initialisation of an aggregate extends its lifetime.
        const qel_SMenuShortcut& shortcut;
        uint16_t modifiers;
        uint8_t keyCode;
        char32_t character;
        bool matches;
    };
    // Modifier bits have to agree exactly, except that 0x0001 is ignored: 0x0301 matches 0x0300,
    // while 0x0100 and 0x0B00 do not. Letters compare without regard to case. The character 's'
    // has the same number as key code 0x73, so that row proves the two fields are not mixed up. An
    // empty shortcut refuses even an all-zero key, which would otherwise equal it field by field.
    const Row rows[] = {
        {"same", redo, 0x0300, 0, U'z', true},
        {"upper case typed with shift", redo, 0x0300, 0, U'Z', true},
        {"activate flag ignored", redo, 0x0301, 0, U'z', true},
        {"shift missing", redo, 0x0100, 0, U'z', false},
        {"option added", redo, 0x0B00, 0, U'z', false},
        {"other letter", redo, 0x0300, 0, U'y', false},
        {"key code", home, 0x0100, 0x73, 0, true},
        {"key code wanted, character given", home, 0x0100, 0, U's', false},
        {"empty never matches", qel_SMenuShortcut{}, 0, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.shortcut.Matches(row.modifiers, row.keyCode, row.character), row.matches);
    }
}

TEST(QelMenu, CopyItemsFromCopiesSubmenus)
{
    qel_CMenu source(MenuResources(), 500);
    qel_CMenu copy(235, qel_CString("Copy"));
    copy.AppendItem(qel_CString("Own"), 1);
    // Copying appends after the items already there, so each source index grows by one: More goes
    // from 2 to 3 and Select All from 3 to 4. Submenus are built anew, hence the different
    // pointer, while their IDs, titles and nested menus carry over.
    copy.CopyItemsFrom(source);
    EXPECT_EQ(DescribeItems(copy), "Own, Cut, -, More, Select All");
    EXPECT_EQ(copy.GetItemCommand(4), 16);
    qel_CMenu* more = copy.GetSubmenuOfItem(3);
    ASSERT_NE(more, nullptr);
    EXPECT_NE(more, source.GetSubmenuOfItem(2));
    EXPECT_EQ(more->GetMenuID(), 501);
    EXPECT_EQ(more->GetTitle(), "More");
    ASSERT_NE(copy.FindMenuByID(502), nullptr);
    EXPECT_EQ(DescribeItems(*copy.FindMenuByID(502)), "Fifty");
}

TEST(QelPopupMenu, SingleMarkKeepsOneCheck)
{
    qel_CPopupMenu menu(qel_CPopupMenu::GetTemporaryMenuID(), qel_CString("Pop"));
    EXPECT_EQ(menu.GetMenuID(), 235);
    for (const char* text : {"a", "b", "c"})
        menu.AppendItem(qel_CString(text), 1);
    menu.SetItemMark(0, true);
    menu.SetItemMark(2, true);
    EXPECT_EQ(DescribeItems(menu), "a*, b, c*");
    // Two items are marked when single mark is switched on. Marking "b" afterwards clears both,
    // not just the most recent one.
    menu.SetSingleMark(true);
    menu.SetItemMark(1, true);
    EXPECT_EQ(DescribeItems(menu), "a, b*, c");
}

// Choices a pop-up can answer: items of the pop-up and of its submenus, items without
// command, separators, menus it does not hold, nothing.
TEST(QelPopupMenu, TrackingAnswersTheChosenCommand)
{
    struct Row {
        const char* name;
        int16_t menuId;
        int32_t item;
        int32_t command;
        // The pop-up's items afterwards (mark chosen and single mark are on).
        const char* items;
    };
    // The mark moves by command, not by position. Item 2 of submenu 236 has command 10, which the
    // pop-up's own "Ten" also has, so "Ten" is checked in place of "Twenty". Command 99 is
    // returned as well, but no item of the pop-up carries it, so the mark stays where it was.
    // Choices that give command 0 leave the mark alone too.
    const Row rows[] = {
        {"an item", 235, 2, 30, "Ten, Twenty, Thirty*, Sub"},
        {"nothing", 0, -1, 0, "Ten, Twenty*, Thirty, Sub"},
        {"an item without command", 235, 3, 0, "Ten, Twenty*, Thirty, Sub"},
        {"past the items", 235, 9, 0, "Ten, Twenty*, Thirty, Sub"},
        {"a menu it does not hold", 777, 0, 0, "Ten, Twenty*, Thirty, Sub"},
        {"a submenu item with a command of its own", 236, 0, 99, "Ten, Twenty*, Thirty, Sub"},
        {"a submenu item with a command the pop-up has", 236, 2, 10, "Ten*, Twenty, Thirty, Sub"},
        {"a submenu separator", 236, 1, 0, "Ten, Twenty*, Thirty, Sub"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The menu is rebuilt for each row, since a choice can move the mark.
        qel_CPopupMenu menu(235, qel_CString("Pop"));
        menu.AppendItem(qel_CString("Ten"), 10);
        menu.AppendItem(qel_CString("Twenty"), 20);
        menu.AppendItem(qel_CString("Thirty"), 30);
        menu.AppendItem(qel_CString("Sub"), 0);
        auto sub = std::make_unique<qel_CMenu>(236, qel_CString("Sub"));
        sub->AppendItem(qel_CString("Ninety-nine"), 99);
        sub->AppendSeparator();
        sub->AppendItem(qel_CString("Ten again"), 10);
        menu.AddSubmenu(3, std::move(sub));
        menu.SetMarkChosen(true);
        menu.SetSingleMark(true);
        menu.SetItemMark(1, true);

        CTestPopupMenus popups;
        popups.chosenMenuId = row.menuId;
        popups.chosenItem = row.item;
        EXPECT_EQ(TrackPopupMenu(menu, nullptr, qel_CPoint(40.9, -12.7)), row.command);
        // Truncated toward zero; the checked item lies under the mouse.
        EXPECT_EQ(popups.tracked, (std::vector<std::string>{"235 at (40, -12) on 1"}));
        EXPECT_EQ(DescribeItems(menu), row.items);
    }
}

TEST(QelPopupMenu, OpensOnTheFirstItemOrNoneAndMarksOnlyWhenAsked)
{
    qel_CPopupMenu menu(235, qel_CString("Pop"));
    menu.AppendItem(qel_CString("a"), 1);
    menu.AppendItem(qel_CString("b"), 2);
    CTestPopupMenus popups;
    popups.chosenMenuId = 235;
    popups.chosenItem = 1;
    // Item 1 carries command 2, and the command is what comes back, not the index. With nothing
    // marked, the menu opens on -1 (no item) while single mark is off and on item 0 once it is on.
    EXPECT_EQ(TrackPopupMenu(menu, nullptr, qel_CPoint(0, 0)), 2);
    EXPECT_EQ(DescribeItems(menu), "a, b") << "mark chosen is off";
    menu.SetSingleMark(true);
    EXPECT_EQ(TrackPopupMenu(menu, nullptr, qel_CPoint(0, 0)), 2);
    EXPECT_EQ(popups.tracked, (std::vector<std::string>{"235 at (0, 0) on -1", "235 at (0, 0) on 0"}));
}

TEST(QelPopupMenu, WithoutPlatformNothingIsChosen)
{
    qel_CPopupMenu menu(235, qel_CString("Pop"));
    menu.AppendItem(qel_CString("a"), 1);
    // No CTestPopupMenus is set up here, so the answer is 0 although the item has command 1.
    EXPECT_EQ(TrackPopupMenu(menu, nullptr, qel_CPoint(0, 0)), 0);
}

// The chosen command of TrackPopupMenuAndPost reaches the window later, as a menu command
// through its dispatcher, and is dropped when the window is gone by then.
TEST(QelPopupMenu, PostedCommandArrivesAfterTracking)
{
    // Logs each command it receives as "command from menu/item" and returns true to report it as
    // obeyed.
    struct CCommandView : qel_CFrameView {
        explicit CCommandView(qel_CHostWindow* window) : qel_CFrameView(window, qel_CRect(0, 0, 50, 50)) {}
        bool ObeyCommand(const qel_CMenuEvent& event) override
        {
            commands.push_back(std::to_string(event.GetCommand()) + " from " + std::to_string(event.GetMenuID()) +
                               "/" + std::to_string(event.GetItemIndex()));
            return true;
        }
        std::vector<std::string> commands;
    };
    // The queue of deferred calls is shared, so a leftover from elsewhere would spoil the counts
    // below.
    ASSERT_EQ(CountDeferredCallbacks(), 0u);
    qel_CPopupMenu menu(235, qel_CString("Pop"));
    menu.AppendItem(qel_CString("a"), 1);
    menu.AppendItem(qel_CString("b"), 2);
    CTestPopupMenus popups;
    popups.chosenMenuId = 235;
    popups.chosenItem = 1;

    auto window = std::make_unique<CTestWindow>(50, 50);
    auto view = std::make_unique<CCommandView>(window.get());
    CCommandView* frame = view.get();
    window->AdoptFrameView(std::move(view));
    EXPECT_EQ(TrackPopupMenuAndPost(menu, window.get(), qel_CPoint(5, 5)), 2);
    EXPECT_EQ(popups.lastWindow, window.get());
    EXPECT_TRUE(frame->commands.empty()) << "not before the tracking has returned";
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    EXPECT_EQ(frame->commands, (std::vector<std::string>{"2 from 235/1"}));

    // The window is destroyed between posting and delivery. The callback still runs and is
    // counted, but finds no window to send to. From here on `frame` dangles and must not be used.
    EXPECT_EQ(TrackPopupMenuAndPost(menu, window.get(), qel_CPoint(5, 5)), 2);
    window.reset();
    EXPECT_EQ(RunDeferredCallbacks(), 1u);

    // Without a choice the command is 0 and nothing is queued, so the count stays at zero.
    popups.chosenMenuId = 0;
    EXPECT_EQ(TrackPopupMenuAndPost(menu, nullptr, qel_CPoint(5, 5)), 0);
    EXPECT_EQ(CountDeferredCallbacks(), 0u);
}

// A platform that fails while the menu shows: the failure passes on, nothing is checked
// and nothing is posted.
TEST(QelPopupMenu, TrackingThatThrowsLeavesNothingBehind)
{
    qel_CPopupMenu menu(235, qel_CString("Pop"));
    menu.AppendItem(qel_CString("a"), 1);
    menu.SetMarkChosen(true);
    CTestPopupMenus popups;
    popups.chosenMenuId = 235;
    popups.chosenItem = 0;
    // The hook throws from inside the tracking, before any choice comes back. Marking and posting
    // depend on that choice, so item 0 stays unmarked despite mark chosen being on, and the queue
    // stays empty.
    popups.onTrack = [](const qel_CMenu&) { throw qel_XPlatformError(-108, "no room for the menu"); };
    CTestWindow window(10, 10);
    try {
        TrackPopupMenuAndPost(menu, &window, qel_CPoint(0, 0));
        ADD_FAILURE() << "no exception";
    } catch (const qel_XPlatformError& error) {
        EXPECT_EQ(error.GetCode(), -108);
        EXPECT_STREQ(error.what(), "no room for the menu");
    }
    EXPECT_FALSE(menu.IsItemMarked(0));
    EXPECT_EQ(CountDeferredCallbacks(), 0u);
}
