#include "vl_CFontSizePopupHandler.h"

#include "qel_CSystemEvent.h"
#include "qel_MNotifier.h"
#include "vl_CAppPreferences.h"
#include "vl_CPreferencesFile.h"

vl_CFontSizePopupHandler::vl_CFontSizePopupHandler(qel_MNotifier& promptView, vl_CAppPreferences& preferences)
    : mPromptView(promptView), mPreferences(preferences)
{
}

bool vl_CFontSizePopupHandler::UpdateMenus(qel_CMenuBar* /*menuBar*/, bool /*update*/)
{
    return false;
}

bool vl_CFontSizePopupHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    const int32_t command = event.GetCommand();
    if (command < kSmallestCommand || command > kLargestCommand)
        return qel_MEventHandler::ObeyCommand(event);
    if (!mPreferences.SetFormulaTextSize(command - kSmallestCommand))
        return false;
    // The size is a setting of the program, kept at once; a file that cannot be written
    // must not undo the change on screen, so the outcome is not looked at here.
    vl_CPreferencesFile::SavePreferences(mPreferences);
    mPromptView.Notify(kViewChanged);
    return true;
}
