// Test doubles for menus: a pop-up service that answers a chosen item, and a receiver that
// logs which menus are destroyed.
#pragma once

#include "qel_CMenu.h"
#include "qel_MNotifier.h"
#include "qel_UServices.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Installed while it lives. Records each tracking as "<menu id> at (<x>, <y>) on <item>"
// and answers `choice` (menu id and 0-based item), or nothing when chosenMenuId is 0.
// onTrack runs first (tests throw from it or look at the menu as it shows).
class CTestPopupMenus : public qel_MPopupMenuService {
public:
    bool TrackMenu(const qel_CMenu& menu, qel_CHostWindow* window, const qel_CPoint& globalTopLeft,
                   int32_t initialItem, int16_t& chosenMenuId, int32_t& chosenItem) override;

    int16_t chosenMenuId = 0;
    int32_t chosenItem = -1;
    std::function<void(const qel_CMenu&)> onTrack;
    std::vector<std::string> tracked;
    qel_CHostWindow* lastWindow = nullptr;

private:
    qel_StInstalled<qel_MPopupMenuService> mInstalled{this};
};

// Listens to menus for their destruction and logs "<menu id> gone" (the id as it was when
// watching began: a dying menu is no longer a menu).
class CMenuDeaths : public qel_MReceiver {
public:
    void Watch(qel_CMenu* menu);
    void ReceiveNotification(qel_CNotification& notification) override;

    std::vector<std::string> log;

private:
    std::map<const qel_MNotifier*, int16_t> mIds;
};

// The texts of the menu's items, separators as "-", joined by ", "; "*" after a checked
// item and "~" after a disabled one.
std::string DescribeItems(const qel_CMenu& menu);
