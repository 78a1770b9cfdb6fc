#include "MenuTestSupport.h"

#include <cmath>

bool CTestPopupMenus::TrackMenu(const qel_CMenu& menu, qel_CHostWindow* window, const qel_CPoint& globalTopLeft,
                                int32_t initialItem, int16_t& menuId, int32_t& item)
{
    tracked.push_back(std::to_string(menu.GetMenuID()) + " at (" + std::to_string(std::lround(globalTopLeft.x)) +
                      ", " + std::to_string(std::lround(globalTopLeft.y)) + ") on " + std::to_string(initialItem));
    lastWindow = window;
    if (onTrack)
        onTrack(menu);
    if (chosenMenuId == 0)
        return false;
    menuId = chosenMenuId;
    item = chosenItem;
    return true;
}

void CMenuDeaths::Watch(qel_CMenu* menu)
{
    mIds[menu] = menu->GetMenuID();
    ListenTo(menu, kNotifyNotifierDying);
}

void CMenuDeaths::ReceiveNotification(qel_CNotification& notification)
{
    log.push_back(std::to_string(mIds[notification.GetSender()]) + " gone");
}

std::string DescribeItems(const qel_CMenu& menu)
{
    std::string out;
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
        if (!out.empty())
            out += ", ";
        if (menu.IsSeparator(i)) {
            out += "-";
            continue;
        }
        qel_CString text;
        menu.GetItemText(i, text);
        out += text;
        if (menu.IsItemMarked(i))
            out += "*";
        if (!menu.IsItemEnabled(i))
            out += "~";
    }
    return out;
}
