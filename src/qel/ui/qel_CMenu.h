// qel_CMenu and qel_CPopupMenu: the framework's menus (items with texts, enabled states,
// check marks, command numbers and shortcuts, and the submenus hanging from items), and
// the tracking of pop-up menus.
#pragma once

#include "qel_CPoint.h"
#include "qel_CString.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CHostWindow;
class qel_CMenu;
class qel_CResourceFile;
struct qel_SMenuTable;

// 'Mnsi': a submenu was attached to an item of the sender.
inline constexpr qel_FourCC kNotifySubmenuInserted = qel_FourChar("Mnsi");

// The key that chooses a menu item without opening its menu: the modifiers held
// (qel_EModifierKey bits, the command key always among them) and either a key code
// (qel_EKeyCode) or a character (letters in lower case). Empty when neither is set.
struct qel_SMenuShortcut {
    uint16_t modifiers = 0;
    uint8_t keyCode = 0;
    char32_t character = 0;

    bool IsEmpty() const { return keyCode == 0 && character == 0; }
    // The same modifiers (command, shift, option, control; the activate flag is ignored)
    // and the same key: the key code when the shortcut has one, else the character, ASCII
    // letters compared without regard to case.
    bool Matches(uint16_t eventModifiers, uint8_t eventKeyCode, char32_t eventCharacter) const;
    bool operator==(const qel_SMenuShortcut&) const = default;
};

// The text with its mnemonic markers removed: an '&' that is not the last character and
// is not followed by a space is dropped and the character after it kept, so "&&" gives
// "&" ("Cu&t" -> "Cut", "A & B" and "A&" stay).
qel_CString StripMnemonicMarkers(const qel_CString& text);
// Where the character after the first marker lies in the stripped text (the byte offset),
// or -1 when the text has no marker: "&Edit" -> 0, "S&ummary" -> 1, "A && B" -> -1.
int32_t FindMnemonicOffset(const qel_CString& text);

// Broadcast by a menu when a submenu is attached to one of its items.
class qel_CSubmenuNotification : public qel_CNotification {
public:
    qel_CSubmenuNotification(int32_t itemIndex, qel_CMenu* submenu)
        : qel_CNotification(kNotifySubmenuInserted), mItemIndex(itemIndex), mSubmenu(submenu)
    {
    }

    int32_t GetItemIndex() const { return mItemIndex; }
    qel_CMenu* GetSubmenu() const { return mSubmenu; }

private:
    int32_t mItemIndex;
    qel_CMenu* mSubmenu;
};

// An ordered list of items, addressed by 0-based index, each with a text (mnemonic
// markers removed), an enabled state, a check mark, a command number (0: none), an
// optional shortcut, and optionally a submenu hanging from it. Separators are items with
// no text and command 0 that are never enabled by command. Handlers find items by command
// number through the menu bar (qel_CMenuBar); a chosen item yields its command number.
//
// A menu owns its submenus: a submenu lives until its item is removed, the submenu is
// deleted through DeleteSubmenuOfItem, or the menu is destroyed. As a notifier it sends
// 'Mnsi' (qel_CSubmenuNotification) when a submenu is attached, and -102 when it is
// destroyed, which lets menu bars drop it. The installed flag is kept by the menu bar.
// Operations given an index outside the items do nothing (queries answer empty, false, 0
// or none). Main thread only.
class qel_CMenu : public qel_MNotifier {
public:
    // Loads the menu resource with the id from the resource file: the title, the items
    // with their commands and shortcuts, and for each item that names a submenu, that
    // submenu, loaded from the same file. Throws qel_XPlatformError -192 when the file
    // has no such menu, and qel_XFormatError when a submenu is missing or names a menu
    // it lies inside (a loop).
    qel_CMenu(const qel_CResourceFile& file, int16_t menuId);
    // An empty menu with the title (markers removed).
    qel_CMenu(int16_t menuId, const qel_CString& title);
    // Deletes the submenus; the notifier then sends -102.
    ~qel_CMenu() override;

    // Sets or clears the item's check mark.
    virtual void SetItemMark(int32_t index, bool marked);

    int16_t GetMenuID() const { return mMenuId; }
    int32_t CountItems() const { return static_cast<int32_t>(mItems.size()); }
    bool IsValidIndex(int32_t index) const { return index >= 0 && index < CountItems(); }
    void GetItemText(int32_t index, qel_CString& text) const;
    // The first item whose text equals the text exactly; false and -1 when none.
    bool FindItemByText(const qel_CString& text, int32_t& index) const;
    int32_t GetItemCommand(int32_t index) const;
    // The first item with the command; false and -1 when none (and always for 0).
    bool FindCommand(int32_t command, int32_t& index) const;
    bool IsItemMarked(int32_t index) const;
    bool IsItemEnabled(int32_t index) const;
    bool IsSeparator(int32_t index) const;
    qel_SMenuShortcut GetItemShortcut(int32_t index) const;
    // The first item whose shortcut matches the key; false and -1 when none.
    bool FindShortcut(uint16_t modifiers, uint8_t keyCode, char32_t character, int32_t& index) const;
    void GetTitle(qel_CString& text) const { text = mTitle; }
    const qel_CString& GetTitle() const { return mTitle; }
    // The byte offset in the title of the character its marker named, or -1 (no marker):
    // the key that opens the menu from the menu bar.
    int32_t GetTitleMnemonic() const { return mTitleMnemonic; }
    bool IsTitleEnabled() const { return mTitleEnabled; }
    bool IsInstalled() const { return mInstalled; }
    void SetInstalled(bool installed) { mInstalled = installed; }
    // The attached submenus in the order they were attached, and the items they hang from.
    std::vector<qel_CMenu*> GetSubmenus() const;
    qel_CMenu* GetSubmenuOfItem(int32_t index) const;
    // The menu whose submenu this is; none for a menu that hangs from no item.
    qel_CMenu* GetParentMenu() const { return mParent; }
    // This menu when the id is its own, else the first match depth first among the
    // submenus in the order they were attached; none when nothing matches.
    qel_CMenu* FindMenuByID(int16_t menuId);

    // Texts are stored with their mnemonic markers removed and are otherwise literal.
    void SetItemText(int32_t index, const qel_CString& text);
    void SetTitle(const qel_CString& text);
    void SetItemCommand(int32_t index, int32_t command);
    void SetItemShortcut(int32_t index, const qel_SMenuShortcut& shortcut);
    // Enabling an item also enables the title; disabling leaves the title as it is.
    void EnableItem(int32_t index, bool enabled);
    // Every disabled item enabled, with the title; DisableAllItems leaves the title.
    void EnableAllItems();
    void DisableAllItems();
    void ClearAllMarks();
    // Inserts an enabled, unmarked item at the index (clamped to 0 ... CountItems); the
    // submenus of the items from there on move with their items.
    void InsertItem(int32_t index, const qel_CString& text, int32_t command);
    // Returns the new item's index.
    int32_t AppendItem(const qel_CString& text, int32_t command);
    void InsertSeparator(int32_t index);
    int32_t AppendSeparator();
    // Removes the item and deletes the submenu hanging from it, if any.
    void RemoveItem(int32_t index);
    // RemoveItem from the last item to the first.
    void RemoveAllItems();
    // Takes ownership of the submenu, hangs it from the item and broadcasts 'Mnsi'. A
    // submenu already hanging from the item is deleted first. Refused with
    // qel_XFormatError: an index without an item (the submenu is then deleted, as it was
    // handed over), and a submenu that already hangs from a menu or holds this one (it has
    // an owner then, which keeps it).
    void AddSubmenu(int32_t index, std::unique_ptr<qel_CMenu> submenu);
    // Loads the submenu from the application's resources and attaches it.
    void AttachSubmenuFromResource(int32_t index, int16_t menuId);
    // Deletes the submenu hanging from the item, if any.
    void DeleteSubmenuOfItem(int32_t index);
    // Appends every item of the other menu (text, command, separators); each of its
    // submenus is copied, with the same id and title, and hung from the new item.
    void CopyItemsFrom(const qel_CMenu& menu);

private:
    struct SItem {
        qel_CString text;
        int32_t command = 0;
        bool enabled = true;
        bool marked = false;
        bool separator = false;
        qel_SMenuShortcut shortcut;
        std::unique_ptr<qel_CMenu> submenu;
    };

    qel_CMenu(const qel_CResourceFile& file, const qel_SMenuTable& table, std::vector<int16_t>& inside);
    void LoadItems(const qel_CResourceFile& file, const qel_SMenuTable& table, std::vector<int16_t>& inside);
    void InsertEntry(int32_t index, SItem item);

    int16_t mMenuId;
    qel_CString mTitle;
    int32_t mTitleMnemonic = -1;
    bool mTitleEnabled = true;
    bool mInstalled = false;
    qel_CMenu* mParent = nullptr;
    std::vector<SItem> mItems;
    // Items with submenus, in the order the submenus were attached.
    std::vector<const qel_CMenu*> mAttachOrder;
};

// A menu that pops up at a point. With single mark on, at most one item is checked (a
// new check clears the others) and the checked item lies under the mouse when the menu
// pops up; with mark chosen on, tracking checks the chosen item. Both are off at first.
class qel_CPopupMenu : public qel_CMenu {
public:
    using qel_CMenu::qel_CMenu;

    // With single mark on, every check mark is cleared first.
    void SetItemMark(int32_t index, bool marked) override;

    void SetMarkChosen(bool markChosen) { mMarkChosen = markChosen; }
    bool GetMarkChosen() const { return mMarkChosen; }
    void SetSingleMark(bool singleMark) { mSingleMark = singleMark; }
    bool GetSingleMark() const { return mSingleMark; }
    // The id of short-lived pop-up menus built on the fly: 235.
    static int16_t GetTemporaryMenuID() { return 235; }

private:
    bool mMarkChosen = false;
    bool mSingleMark = false;
};

// What the platform layer does to show a pop-up menu; a service (qel_UServices.h),
// installed once at start-up (tests install fakes). Main thread only.
class qel_MPopupMenuService {
public:
    virtual ~qel_MPopupMenuService() = default;
    // Shows the menu with its submenus, its top-left at the global point, with the item
    // initialItem (0-based; -1 none) under the mouse, and waits for the user. True with
    // the id of the menu the chosen item belongs to and the item's 0-based index; false
    // when nothing was chosen. Disabled items and separators cannot be chosen. The menu
    // must not be changed while it shows.
    virtual bool TrackMenu(const qel_CMenu& menu, qel_CHostWindow* window, const qel_CPoint& globalTopLeft,
                           int32_t initialItem, int16_t& chosenMenuId, int32_t& chosenItem) = 0;

    // The installed service; without one, a built-in one that chooses nothing.
    static qel_MPopupMenuService& Get();
    // Installs a service (borrowed; null restores the built-in one) and answers the one it
    // replaces (null for the built-in one).
    static qel_MPopupMenuService* Install(qel_MPopupMenuService* service);
};

// Shows the menu at the point (screen coordinates, each truncated to a whole number) and
// returns the chosen item's command number, or 0 when nothing, an item without command
// or an item of a menu the pop-up does not hold was chosen. With single mark on, the first
// checked item (else the first item) lies under the mouse. With mark chosen on and an
// item of the pop-up itself carrying the command, that item gets the check mark.
int32_t TrackPopupMenu(qel_CPopupMenu& menu, qel_CHostWindow* window, const qel_CPoint& globalPoint);
// TrackPopupMenu, and a command chosen is queued (a deferred call) to reach the window as a
// menu-command event after the tracking has returned, through the window's dispatcher and
// its guard; it is dropped when the window is gone by then. Returns the command.
int32_t TrackPopupMenuAndPost(qel_CPopupMenu& menu, qel_CHostWindow* window, const qel_CPoint& globalPoint);
