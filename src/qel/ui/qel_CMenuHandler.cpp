#include "qel_CMenuHandler.h"

#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_UStringLists.h"

bool qel_CMenuItemHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (!update || menuBar == nullptr)
        return false;
    const bool enabled = IsItemEnabled();
    qel_CString text;
    if (GetItemText(enabled, text))
        menuBar->SetCommandText(mCommand, text);
    menuBar->EnableCommand(mCommand, enabled);
    return false;
}

bool qel_CMenuItemHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    return event.GetCommand() == mCommand && IsItemEnabled() && DoCommand(event);
}

bool qel_CMenuItemHandler::GetItemText(bool, qel_CString&)
{
    return false;
}

void qel_CToggleItemHandler::SetItemTexts(int16_t listId, int32_t offIndex, int32_t onIndex)
{
    qel_CStringListReader reader = OpenStringListReader(listId);
    qel_CString off;
    qel_CString on;
    ReadStringListItem(reader, offIndex, off);
    ReadStringListItem(reader, onIndex, on);
    mOffText = off;
    mOnText = on;
}

bool qel_CToggleItemHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (!update || menuBar == nullptr)
        return false;
    menuBar->SetCommandText(GetCommand(), GetState() ? mOnText : mOffText);
    menuBar->EnableCommand(GetCommand(), IsItemEnabled());
    return false;
}

bool qel_CToggleItemHandler::DoCommand(const qel_CMenuEvent&)
{
    SetState(!GetState());
    return true;
}
