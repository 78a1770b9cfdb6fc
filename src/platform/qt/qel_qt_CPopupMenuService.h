// qel_qt_CPopupMenuService: pop-up menus shown as QMenus.
#pragma once

#include "qel_CMenu.h"

// Builds a QMenu from the framework menu (with its submenus), shows it with QMenu::exec at
// the point and answers the item chosen. Installed once at start-up
// (qel_MPopupMenuService::Install). Main thread only.
class qel_qt_CPopupMenuService : public qel_MPopupMenuService {
public:
    bool TrackMenu(const qel_CMenu& menu, qel_CHostWindow* window, const qel_CPoint& globalTopLeft,
                   int32_t initialItem, int16_t& chosenMenuId, int32_t& chosenItem) override;
};
