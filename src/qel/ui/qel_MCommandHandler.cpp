/*
 * Puts the enabled flag in front of two overridable hooks whose defaults answer false, so a
 * handler overriding neither serves no command.
 */
#include "qel_MCommandHandler.h"

bool qel_MCommandHandler::UpdateMenusIfEnabled(qel_CMenuBar* menuBar, bool update)
{
    return mEnabled && UpdateMenus(menuBar, update);
}

bool qel_MCommandHandler::UpdateMenus(qel_CMenuBar*, bool)
{
    return false;
}

bool qel_MCommandHandler::ObeyCommandIfEnabled(const qel_CMenuEvent& event)
{
    return mEnabled && ObeyCommand(event);
}

bool qel_MCommandHandler::ObeyCommand(const qel_CMenuEvent&)
{
    return false;
}
