#include "vl_CValueObjectMenuH.h"

#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"
#include "vl_CValueObjectFormatCmd.h"
#include "vl_CValueObjectModel.h"
#include "vl_MNumberFormatDialog.h"

vl_CValueObjectMenuH::vl_CValueObjectMenuH(qel_CHostWindow* window, qel_MCommandOwner* target,
                                           vl_CValueObjectModel& model)
    : mWindow(window), mTarget(target), mModel(model)
{
}

bool vl_CValueObjectMenuH::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (update && menuBar != nullptr)
        menuBar->EnableCommand(kFormatValueCommand, true);
    return false;
}

bool vl_CValueObjectMenuH::ObeyCommand(const qel_CMenuEvent& event)
{
    return event.GetCommand() == kFormatValueCommand && FormatValue();
}

bool vl_CValueObjectMenuH::FormatValue()
{
    // The dialog shows the digits the value is shown with, which a meter's channel may have
    // set apart from the list.
    qel_CSimplePropertyList shown(mModel.GetFormat());
    qel_UFormatProperties::SetFormatDigits(shown, mModel.GetDigits());
    qel_CSimplePropertyList edited;
    // The item's text, the title of the number format dialog.
    if (!vl_UNumberFormat::AskForFormat(mWindow, "Format Value...", shown, edited))
        return true;
    qel_UFormatProperties::SetFormatAutomatic(edited, false);
    // The history takes the command over.
    (new vl_CValueObjectFormatCmd(mTarget, mModel, edited))->Do(true);
    return true;
}
