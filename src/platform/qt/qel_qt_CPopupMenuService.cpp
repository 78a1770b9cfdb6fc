#include "qel_qt_CPopupMenuService.h"

#include "qel_qt_UMenus.h"

#include <QAction>
#include <QMenu>

#include <cmath>

bool qel_qt_CPopupMenuService::TrackMenu(const qel_CMenu& menu, qel_CHostWindow*, const qel_CPoint& globalTopLeft,
                                         int32_t initialItem, int16_t& chosenMenuId, int32_t& chosenItem)
{
    QMenu qmenu;
    bool chosen = false;
    QAction* initial = nullptr;
    // The choice is taken from the action's own signal, so that a choice made any way
    // (a click, a key, an action triggered directly) ends the menu with it.
    qel_qt_UMenus::FillQMenu(
        qmenu, menu,
        [&](QAction& action, int16_t menuId, int32_t index) {
            if (menuId == menu.GetMenuID() && index == initialItem) {
                initial = &action;
            }
            QObject::connect(&action, &QAction::triggered, &qmenu, [&, menuId, index] {
                chosen = true;
                chosenMenuId = menuId;
                chosenItem = index;
                qmenu.close();
            });
        },
        nullptr);
    const QPoint at(static_cast<int>(std::lround(globalTopLeft.x)), static_cast<int>(std::lround(globalTopLeft.y)));
    // The initial item is placed under the point and highlighted.
    if (initial != nullptr) {
        qmenu.setActiveAction(initial);
    }
    qmenu.exec(at, initial);
    return chosen;
}
