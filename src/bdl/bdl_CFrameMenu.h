// bdl_CFrameMenu: a frame's own menu, shown first in its window's menu bar while the
// frame is selected.
#pragma once

#include "qel_MNotifier.h"

#include <functional>
#include <memory>

class qel_CHostWindow;
class qel_CMenu;
class qel_CMenuBar;

// Holds the menu while it is not shown. The bar owns the menu while it shows; a bar that
// goes first takes it along (-102), and a bar that no longer lists it when it is taken back
// gives nothing back. Either way the holder then has the maker (when given) make a new one;
// without a maker it is left without a menu. Main thread only.
class bdl_CFrameMenu : public qel_MReceiver {
public:
    using Maker = std::function<std::unique_ptr<qel_CMenu>()>;

    bdl_CFrameMenu();
    // Takes the menu back from the bar.
    ~bdl_CFrameMenu() override;
    bdl_CFrameMenu(const bdl_CFrameMenu&) = delete;
    bdl_CFrameMenu& operator=(const bdl_CFrameMenu&) = delete;

    void SetMaker(Maker maker) { mMaker = std::move(maker); }
    // Takes the shown menu back first; null leaves the holder without a menu.
    void SetMenu(std::unique_ptr<qel_CMenu> menu);
    // The menu shown or held; null when there is none.
    qel_CMenu* GetMenu() const;
    bool IsShown() const { return mShown != nullptr; }
    // Puts the menu at the end of the menu bar of the window's dispatcher, as a menu of
    // that window alone (qel_CMenuBar::InsertWindowMenu): it answers only while the window
    // is the one the bar serves. Nothing without a window, a bar or a menu, or while it
    // shows.
    void Show(qel_CHostWindow* window);
    // Takes the menu back from the bar; nothing while it does not show.
    void Hide();

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    void MenuLost();

    std::unique_ptr<qel_CMenu> mMenu;
    qel_CMenu* mShown = nullptr;
    qel_CMenuBar* mBar = nullptr;
    Maker mMaker;
};
