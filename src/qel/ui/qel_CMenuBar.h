// qel_CMenuBar and qel_CTempMenuBar: the menus of the application's menu bar, through
// which command handlers enable, check and retitle items by command number.
#pragma once

#include "qel_CMenu.h"
#include "qel_CString.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class qel_CHostWindow;

// Lists the top menus in bar order and every submenu below them (whole subtrees, also
// those attached later, which join through 'Mnsi'). Before a menu shows, every item is
// disabled and the handlers of the target chain enable, check or retitle the items of the
// commands they serve (qel_CEventDispatcher::UpdateMenuBar); where two menus carry one
// command, the menu listed first answers.
//
// One bar serves every window, but a top menu may belong to one window (a selected
// frame's own menu, InsertWindowMenu): such a menu and its submenus answer only while
// their window is the serving one. Every look-up, the enabling, marking and retitling by
// command, DisableAllItems and EnableSubmenuItems pass over the menus of other windows,
// so that two documents whose frames bring menus of the same id never reach each other's.
//
// Ownership: the bar owns the top menus inserted into it and deletes them with itself;
// submenus belong to their menus. A menu that is destroyed leaves the bar through its -102.
// InstallMenu and UninstallMenu put a top menu into the platform's menu bar and take it
// out; here they only keep the menu's installed flag, and the platform layer derives its
// bar from this one. Main thread only.
class qel_CMenuBar : public qel_MReceiver {
public:
    qel_CMenuBar() = default;
    // Deletes the top menus, front first.
    ~qel_CMenuBar() override;

    // -102: the sender leaves the list; 'Mnsi': the submenu joins it.
    void ReceiveNotification(qel_CNotification& notification) override;
    // InsertMenu (0, menu).
    virtual void AppendMenu(std::unique_ptr<qel_CMenu> menu);
    // Installs the menu before the menu with the id (0 or an id no menu has: at the end),
    // lists it there, and lists its submenus. A menu already listed or hanging from a menu
    // is refused with qel_XFormatError and left to the owner it has.
    virtual void InsertMenu(int16_t beforeId, std::unique_ptr<qel_CMenu> menu);
    // InsertMenu before the given menu, or at the end for none.
    void InsertMenuBefore(const qel_CMenu* before, std::unique_ptr<qel_CMenu> menu);
    // Uninstalls the menu and takes it and its submenus out of the list; the caller gets
    // the menu back (null when it is not a listed top menu).
    virtual std::unique_ptr<qel_CMenu> RemoveMenu(qel_CMenu* menu);
    // Lists the submenu (and the submenus below it).
    virtual void AddSubmenu(qel_CMenu* submenu);
    virtual void InstallMenu(int16_t beforeId, qel_CMenu* menu);
    virtual void UninstallMenu(qel_CMenu* menu);

    // InsertMenu for a menu of the window alone (null: a menu of every window).
    void InsertWindowMenu(const qel_CHostWindow* window, int16_t beforeId, std::unique_ptr<qel_CMenu> menu);
    // The window a menu belongs to (that of its top menu); null for a menu of every
    // window and for a menu the bar does not hold.
    const qel_CHostWindow* GetMenuWindow(const qel_CMenu* menu) const;
    // The window whose target chain the menus serve: the one set while it lives, else the
    // front window; none without either. Not owned; compared to the menus' windows.
    virtual void SetServingWindow(qel_CHostWindow* window);
    qel_CHostWindow* GetServingWindow() const;
    // Whether the listed menu answers now: it is a menu of every window or of the serving
    // window.
    bool IsMenuServed(const qel_CMenu* menu) const;

    // Every listed menu, those of other windows too.
    const std::vector<qel_CMenu*>& GetMenus() const { return mMenus; }
    bool IsTemporary() const { return mTemporary; }
    // The first listed menu with the id; none when no menu has it.
    qel_CMenu* FindMenu(int16_t menuId) const;
    // The first listed menu whose title equals the title, every '&' removed from both.
    qel_CMenu* FindMenuByTitle(const qel_CString& title) const;
    // The first listed menu with an item carrying the command, and that item's index;
    // none and -1 when no menu has it.
    qel_CMenu* FindCommand(int32_t command, int32_t& index) const;
    // The first listed menu with an item whose shortcut matches the key, and its index.
    qel_CMenu* FindShortcut(uint16_t modifiers, uint8_t keyCode, char32_t character, int32_t& index) const;
    // The item of the command, as FindCommand finds it; nothing when no menu has it.
    void EnableCommand(int32_t command, bool enabled);
    // Through the menu's own SetItemMark, so a single-mark pop-up clears its other marks.
    void SetCommandMark(int32_t command, bool marked);
    void SetCommandText(int32_t command, const qel_CString& text);
    // The item of the string list (0-based); a missing or empty item gives an empty text.
    void SetCommandTextFromResource(int32_t command, int16_t listId, int32_t index);
    // Every item of every listed menu.
    void DisableAllItems();
    // Enables each item that carries a submenu in which some item is enabled, deepest
    // first, and disables the others: such items have no command of their own.
    void EnableSubmenuItems();

protected:
    explicit qel_CMenuBar(bool temporary) : mTemporary(temporary) {}

    // Installs and lists a menu without taking ownership, and takes it out again.
    void InsertListed(int16_t beforeId, qel_CMenu* menu);
    void RemoveListed(qel_CMenu* menu);

private:
    bool IsListed(const qel_CMenu* menu) const;
    void ListSubtree(qel_CMenu* menu);
    void UnlistSubtree(qel_CMenu* menu);
    // The serving window when some menu belongs to one window (none otherwise: then
    // every menu answers), found once per look-up.
    const qel_CHostWindow* ServingForLookUp() const;
    bool IsServedBy(const qel_CMenu* menu, const qel_CHostWindow* serving) const;
    const qel_CHostWindow* TopMenuWindow(const qel_CMenu& menu) const;
    void ForgetWindowMenu(const void* menu);

    bool mTemporary = false;
    std::vector<qel_CMenu*> mMenus;
    // The top menus of one window, with their window (compared, never used).
    std::vector<std::pair<const qel_CMenu*, const qel_CHostWindow*>> mWindowMenus;
    qel_CHostWindow* mServingWindow = nullptr;
    // The top menus this bar owns.
    std::vector<std::unique_ptr<qel_CMenu>> mOwned;
};

// A bar around one menu that is never put into the platform's menu bar: the same update
// pass prepares a context or pop-up menu through it. The menu is not owned and survives
// the bar; its owner must keep it alive while the bar lives.
class qel_CTempMenuBar : public qel_CMenuBar {
public:
    explicit qel_CTempMenuBar(qel_CMenu& menu);
    ~qel_CTempMenuBar() override;

    void InstallMenu(int16_t beforeId, qel_CMenu* menu) override;
    void UninstallMenu(qel_CMenu* menu) override;
    qel_CMenu& GetMenu() const { return mMenu; }

private:
    qel_CMenu& mMenu;
};
