/*
 * Offers the command that turns a collection into a survey, and carries it out. The settings are
 * read again at each menu update, enabling check and choice, so the item follows their current
 * state. The frame's component leads to the collection, and a frame that shows something else
 * disables the item and makes a choice do nothing.
 */
#include "sy_CUploadSurveyHandler.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "sy_CSurveyOrigin.h"
#include "sy_CSurveySettings.h"
#include "vl_CChangeCollOriginCmd.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionDropHandler.h"
#include "vl_CCollectionFrame.h"
#include "vl_MInspectorWindows.h"

namespace {

vl_CCollectionContent* ContentOf(const vl_CCollectionFrame& frame)
{
    auto* component = dynamic_cast<vl_CCollectionComponent*>(frame.GetComponent());
    return component != nullptr ? component->GetCollectionContent() : nullptr;
}

} // namespace

sy_CUploadSurveyHandler::sy_CUploadSurveyHandler(vl_CCollectionFrame& frame, qel_MCommandOwner* owner)
    : qel_CMenuItemHandler(kCommand), mFrame(frame), mOwner(owner)
{
}

bool sy_CUploadSurveyHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (GetSurveySettings().uploadEnabled)
        return qel_CMenuItemHandler::UpdateMenus(menuBar, update);
    if (menuBar != nullptr)
        RemoveSurveyCommandIfUnavailable(*menuBar);
    return false;
}

bool sy_CUploadSurveyHandler::IsItemEnabled()
{
    const vl_CCollectionContent* content = ContentOf(mFrame);
    if (content == nullptr || mOwner == nullptr || !GetSurveySettings().uploadEnabled)
        return false;
    // The survey class is ruled out by itself, so a collection that is already a survey cannot be
    // converted again, whatever the drop handler answers for its id.
    const qel_FourCC id = content->GetOrigin().GetClassID();
    return id != sy_CSurveyOrigin::kClassID && vl_CCollectionDropHandler::IsReplaceableOriginID(id);
}

bool sy_CUploadSurveyHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    const sy_CSurveySettings& settings = GetSurveySettings();
    // The upload address is kept from the first choice that finds one, while the view address and
    // service name are taken from the settings each time.
    if (mUploadURL.empty() && settings.uploadEnabled)
        mUploadURL = settings.uploadURL;
    vl_CCollectionContent* content = ContentOf(mFrame);
    bdl_CComponent* component = mFrame.GetComponent();
    if (mUploadURL.empty() || content == nullptr || component == nullptr)
        return true;
    // The third address, from which answers are downloaded, starts empty for a new survey.
    auto origin = std::make_unique<sy_CSurveyOrigin>(
        mOwner, &content->GetCollection(), vl_CURL(mUploadURL),
        settings.viewURL.empty() ? vl_CURL() : vl_CURL(settings.viewURL), vl_CURL(), settings.serverName);
    const bdl_CComponentReference reference(component);
    // The inspector opens on the survey's own panel.
    (new vl_CChangeCollOriginCmd(mOwner, reference, std::move(origin), sy_CSurveyOrigin::kPanelID))->Do(true);
    vl_MInspectorWindows::Get().PostOpenInspector(reference);
    return true;
}

bool RemoveSurveyCommandIfUnavailable(qel_CMenuBar& menuBar)
{
    if (GetSurveySettings().uploadEnabled)
        return true;
    // Each pass removes the item just found, so the search ends once no menu holds the command.
    int32_t index = -1;
    while (qel_CMenu* menu = menuBar.FindCommand(sy_CUploadSurveyHandler::kCommand, index))
        menu->RemoveItem(index);
    return false;
}
