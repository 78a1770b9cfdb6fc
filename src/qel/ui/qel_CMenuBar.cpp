#include "qel_CMenuBar.h"

#include "qel_CHostWindow.h"
#include "qel_CMenu.h"
#include "qel_Exceptions.h"
#include "qel_UStringLists.h"

#include <algorithm>
#include <string>

namespace {

qel_CString WithoutAmpersands(const qel_CString& text)
{
    qel_CString out;
    for (const char c : text) {
        if (c != '&')
            out.push_back(c);
    }
    return out;
}

// Each item with a submenu is enabled when some item of its submenu is, deepest first.
void EnableItemsOverSubmenus(qel_CMenu& menu)
{
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
        qel_CMenu* submenu = menu.GetSubmenuOfItem(i);
        if (submenu == nullptr)
            continue;
        EnableItemsOverSubmenus(*submenu);
        bool any = false;
        for (int32_t k = 0; k < submenu->CountItems() && !any; ++k)
            any = submenu->IsItemEnabled(k);
        menu.EnableItem(i, any);
    }
}

} // namespace

qel_CMenuBar::~qel_CMenuBar()
{
    while (!mOwned.empty()) {
        std::unique_ptr<qel_CMenu> menu = std::move(mOwned.front());
        mOwned.erase(mOwned.begin());
        UnlistSubtree(menu.get());
    }
}

void qel_CMenuBar::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying) {
        // The sender is no longer a menu here (only its notifier part is left): it is
        // compared, never used as a menu.
        const qel_MNotifier* sender = notification.GetSender();
        StopListening(notification.GetSender());
        std::erase_if(mMenus, [sender](const qel_CMenu* menu) { return menu == sender; });
        ForgetWindowMenu(sender);
        // A top menu deleted behind the bar's back is not deleted again.
        for (auto it = mOwned.begin(); it != mOwned.end(); ++it) {
            if (it->get() == sender) {
                it->release();
                mOwned.erase(it);
                break;
            }
        }
    } else if (notification.GetCode() == kNotifySubmenuInserted) {
        AddSubmenu(static_cast<qel_CSubmenuNotification&>(notification).GetSubmenu());
    }
}

void qel_CMenuBar::AppendMenu(std::unique_ptr<qel_CMenu> menu)
{
    InsertMenu(0, std::move(menu));
}

void qel_CMenuBar::InsertMenu(int16_t beforeId, std::unique_ptr<qel_CMenu> menu)
{
    if (!menu)
        return;
    if (IsListed(menu.get()) || menu->GetParentMenu() != nullptr) {
        const int16_t id = menu->GetMenuID();
        menu.release();
        throw qel_XFormatError("menu " + std::to_string(id) + " is already in a menu bar or hangs from a menu");
    }
    mOwned.reserve(mOwned.size() + 1);
    InsertListed(beforeId, menu.get());
    mOwned.push_back(std::move(menu));
}

void qel_CMenuBar::InsertMenuBefore(const qel_CMenu* before, std::unique_ptr<qel_CMenu> menu)
{
    if (before != nullptr)
        InsertMenu(before->GetMenuID(), std::move(menu));
    else
        AppendMenu(std::move(menu));
}

void qel_CMenuBar::InsertListed(int16_t beforeId, qel_CMenu* menu)
{
    InstallMenu(beforeId, menu);
    auto at = mMenus.end();
    if (beforeId != 0) {
        at = std::find_if(mMenus.begin(), mMenus.end(),
                          [beforeId](const qel_CMenu* listed) { return listed->GetMenuID() == beforeId; });
    }
    mMenus.insert(at, menu);
    ListenTo(menu, kNotifyNotifierDying);
    ListenTo(menu, kNotifySubmenuInserted);
    for (qel_CMenu* submenu : menu->GetSubmenus())
        ListSubtree(submenu);
}

std::unique_ptr<qel_CMenu> qel_CMenuBar::RemoveMenu(qel_CMenu* menu)
{
    if (menu == nullptr || !IsListed(menu) || menu->GetParentMenu() != nullptr)
        return nullptr;
    RemoveListed(menu);
    ForgetWindowMenu(menu);
    for (auto it = mOwned.begin(); it != mOwned.end(); ++it) {
        if (it->get() == menu) {
            std::unique_ptr<qel_CMenu> owned = std::move(*it);
            mOwned.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void qel_CMenuBar::RemoveListed(qel_CMenu* menu)
{
    // A menu that was destroyed has left the list already.
    if (!IsListed(menu))
        return;
    UninstallMenu(menu);
    UnlistSubtree(menu);
}

void qel_CMenuBar::InsertWindowMenu(const qel_CHostWindow* window, int16_t beforeId, std::unique_ptr<qel_CMenu> menu)
{
    // Known as the window's before it is installed, so that the platform's bar can tell
    // whose menu it shows.
    const bool recorded = window != nullptr && menu && !IsListed(menu.get()) && menu->GetParentMenu() == nullptr;
    if (recorded)
        mWindowMenus.emplace_back(menu.get(), window);
    try {
        InsertMenu(beforeId, std::move(menu));
    } catch (...) {
        if (recorded)
            mWindowMenus.pop_back();
        throw;
    }
}

const qel_CHostWindow* qel_CMenuBar::GetMenuWindow(const qel_CMenu* menu) const
{
    return menu != nullptr ? TopMenuWindow(*menu) : nullptr;
}

const qel_CHostWindow* qel_CMenuBar::TopMenuWindow(const qel_CMenu& submenu) const
{
    const qel_CMenu* menu = &submenu;
    while (menu->GetParentMenu() != nullptr)
        menu = menu->GetParentMenu();
    for (const auto& [top, window] : mWindowMenus) {
        if (top == menu)
            return window;
    }
    return nullptr;
}

void qel_CMenuBar::SetServingWindow(qel_CHostWindow* window)
{
    mServingWindow = window;
}

qel_CHostWindow* qel_CMenuBar::GetServingWindow() const
{
    const std::vector<qel_CHostWindow*>& windows = qel_CHostWindow::GetAllWindows();
    if (mServingWindow != nullptr && std::find(windows.begin(), windows.end(), mServingWindow) != windows.end())
        return mServingWindow;
    for (qel_CHostWindow* window : windows) {
        if (window->IsFront())
            return window;
    }
    return nullptr;
}

bool qel_CMenuBar::IsMenuServed(const qel_CMenu* menu) const
{
    return menu != nullptr && IsListed(menu) && IsServedBy(menu, ServingForLookUp());
}

const qel_CHostWindow* qel_CMenuBar::ServingForLookUp() const
{
    return mWindowMenus.empty() ? nullptr : GetServingWindow();
}

bool qel_CMenuBar::IsServedBy(const qel_CMenu* menu, const qel_CHostWindow* serving) const
{
    if (mWindowMenus.empty())
        return true;
    const qel_CHostWindow* window = TopMenuWindow(*menu);
    return window == nullptr || window == serving;
}

void qel_CMenuBar::ForgetWindowMenu(const void* menu)
{
    std::erase_if(mWindowMenus, [menu](const auto& entry) { return entry.first == menu; });
}

void qel_CMenuBar::AddSubmenu(qel_CMenu* submenu)
{
    if (submenu != nullptr)
        ListSubtree(submenu);
}

void qel_CMenuBar::InstallMenu(int16_t, qel_CMenu* menu)
{
    menu->SetInstalled(true);
}

void qel_CMenuBar::UninstallMenu(qel_CMenu* menu)
{
    menu->SetInstalled(false);
}

bool qel_CMenuBar::IsListed(const qel_CMenu* menu) const
{
    return std::find(mMenus.begin(), mMenus.end(), menu) != mMenus.end();
}

void qel_CMenuBar::ListSubtree(qel_CMenu* menu)
{
    if (!IsListed(menu)) {
        mMenus.push_back(menu);
        ListenTo(menu, kNotifyNotifierDying);
        ListenTo(menu, kNotifySubmenuInserted);
    }
    for (qel_CMenu* submenu : menu->GetSubmenus())
        ListSubtree(submenu);
}

void qel_CMenuBar::UnlistSubtree(qel_CMenu* menu)
{
    StopListening(menu);
    mMenus.erase(std::remove(mMenus.begin(), mMenus.end(), menu), mMenus.end());
    for (qel_CMenu* submenu : menu->GetSubmenus())
        UnlistSubtree(submenu);
}

qel_CMenu* qel_CMenuBar::FindMenu(int16_t menuId) const
{
    const qel_CHostWindow* serving = ServingForLookUp();
    for (qel_CMenu* menu : mMenus) {
        if (menu->GetMenuID() == menuId && IsServedBy(menu, serving))
            return menu;
    }
    return nullptr;
}

qel_CMenu* qel_CMenuBar::FindMenuByTitle(const qel_CString& title) const
{
    const qel_CString wanted = WithoutAmpersands(title);
    const qel_CHostWindow* serving = ServingForLookUp();
    for (qel_CMenu* menu : mMenus) {
        if (WithoutAmpersands(menu->GetTitle()) == wanted && IsServedBy(menu, serving))
            return menu;
    }
    return nullptr;
}

qel_CMenu* qel_CMenuBar::FindCommand(int32_t command, int32_t& index) const
{
    const qel_CHostWindow* serving = ServingForLookUp();
    for (qel_CMenu* menu : mMenus) {
        if (IsServedBy(menu, serving) && menu->FindCommand(command, index))
            return menu;
    }
    index = -1;
    return nullptr;
}

qel_CMenu* qel_CMenuBar::FindShortcut(uint16_t modifiers, uint8_t keyCode, char32_t character, int32_t& index) const
{
    const qel_CHostWindow* serving = ServingForLookUp();
    for (qel_CMenu* menu : mMenus) {
        if (IsServedBy(menu, serving) && menu->FindShortcut(modifiers, keyCode, character, index))
            return menu;
    }
    index = -1;
    return nullptr;
}

void qel_CMenuBar::EnableCommand(int32_t command, bool enabled)
{
    int32_t index = -1;
    if (qel_CMenu* menu = FindCommand(command, index))
        menu->EnableItem(index, enabled);
}

void qel_CMenuBar::SetCommandMark(int32_t command, bool marked)
{
    int32_t index = -1;
    if (qel_CMenu* menu = FindCommand(command, index))
        menu->SetItemMark(index, marked);
}

void qel_CMenuBar::SetCommandText(int32_t command, const qel_CString& text)
{
    int32_t index = -1;
    if (qel_CMenu* menu = FindCommand(command, index))
        menu->SetItemText(index, text);
}

void qel_CMenuBar::SetCommandTextFromResource(int32_t command, int16_t listId, int32_t index)
{
    qel_CStringListReader reader = OpenStringListReader(listId);
    qel_CString text;
    TryReadStringListItem(reader, index, text);
    SetCommandText(command, text);
}

void qel_CMenuBar::DisableAllItems()
{
    const qel_CHostWindow* serving = ServingForLookUp();
    for (qel_CMenu* menu : mMenus) {
        if (IsServedBy(menu, serving))
            menu->DisableAllItems();
    }
}

void qel_CMenuBar::EnableSubmenuItems()
{
    // From each menu that hangs from no item: its subtree is walked from there.
    const std::vector<qel_CMenu*> menus = mMenus;
    const qel_CHostWindow* serving = ServingForLookUp();
    for (qel_CMenu* menu : menus) {
        if (menu->GetParentMenu() == nullptr && IsServedBy(menu, serving))
            EnableItemsOverSubmenus(*menu);
    }
}

// qel_CTempMenuBar

qel_CTempMenuBar::qel_CTempMenuBar(qel_CMenu& menu) : qel_CMenuBar(true), mMenu(menu)
{
    InsertListed(0, &mMenu);
}

qel_CTempMenuBar::~qel_CTempMenuBar()
{
    RemoveListed(&mMenu);
}

void qel_CTempMenuBar::InstallMenu(int16_t, qel_CMenu*)
{
}

void qel_CTempMenuBar::UninstallMenu(qel_CMenu*)
{
}
