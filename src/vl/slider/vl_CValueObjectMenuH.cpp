#include "vl_CValueObjectMenuH.h"

#include "qel_CFormatRegistry.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"
#include "vl_CValueObjectFormatCmd.h"
#include "vl_CValueObjectModel.h"
#include "vl_UDecimalPlaces.h"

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
    const qel_CSimplePropertyList old(mModel.GetFormat());
    int32_t digits = 0;
    if (!vl_UDecimalPlaces::Ask(mWindow, mModel.GetDigits(), digits))
        return true;
    qel_CSimplePropertyList edited(old);
    qel_UFormatProperties::SetFormatBsFr(edited, qel_UFormatProperties::kNotationFixed);
    qel_UFormatProperties::SetFormatDigits(edited, digits);
    qel_UFormatProperties::SetFormatAutomatic(edited, false);
    if (GetFormatRegistry().AllFormattersConsiderEqual(old, edited) && digits == mModel.GetDigits())
        return true;
    // The history takes the command over.
    (new vl_CValueObjectFormatCmd(mTarget, mModel, edited))->Do(true);
    return true;
}
