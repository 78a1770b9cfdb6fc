/*
 * Passes one menu between this holder and a menu bar: mMenu owns it while hidden, and mShown and
 * mBar are set only while the bar has it.
 */
#include "bdl_CFrameMenu.h"

#include "qel_CHostWindow.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"

bdl_CFrameMenu::bdl_CFrameMenu() = default;

bdl_CFrameMenu::~bdl_CFrameMenu()
{
    Hide();
}

void bdl_CFrameMenu::SetMenu(std::unique_ptr<qel_CMenu> menu)
{
    Hide();
    mMenu = std::move(menu);
}

qel_CMenu* bdl_CFrameMenu::GetMenu() const
{
    return mShown != nullptr ? mShown : mMenu.get();
}

void bdl_CFrameMenu::Show(qel_CHostWindow* window)
{
    qel_CMenuBar* bar = window != nullptr ? window->GetDispatcher().GetMenuBar() : nullptr;
    if (bar == nullptr || !mMenu || mShown != nullptr)
        return;
    // The plain pointer is taken before the move below empties mMenu.
    mShown = mMenu.get();
    mBar = bar;
    ListenTo(mShown, kNotifyNotifierDying);
    bar->InsertWindowMenu(window, 0, std::move(mMenu));
}

void bdl_CFrameMenu::Hide()
{
    if (mShown == nullptr)
        return;
    StopListening(mShown);
    mMenu = mBar->RemoveMenu(mShown);
    mShown = nullptr;
    mBar = nullptr;
    if (!mMenu)
        MenuLost();
}

void bdl_CFrameMenu::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != kNotifyNotifierDying || mShown == nullptr ||
        notification.GetSender() != static_cast<qel_MNotifier*>(mShown))
        return;
    // The bar's menu is already dying, so the pointers are dropped without RemoveMenu, and a later
    // Hide finds nothing to take back.
    mShown = nullptr;
    mBar = nullptr;
    MenuLost();
}

void bdl_CFrameMenu::MenuLost()
{
    if (mMaker)
        mMenu = mMaker();
}
