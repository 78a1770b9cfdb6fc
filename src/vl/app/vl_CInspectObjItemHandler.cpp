/*
 * Builds the item's text and acts on its choice through a component reference held from
 * construction, so the component must outlive the handler; only the posted opening carries a
 * bdl_CComponentReference instead.
 */
#include "vl_CInspectObjItemHandler.h"

#include "qel_CString.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_MInspectorWindows.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kDocumentItemTexts = vl_UResourceIDs::kDocumentItemsList;
constexpr int32_t kInspectItem = 10;
constexpr int32_t kInspectNameForm = 1;

} // namespace

vl_CInspectObjItemHandler::vl_CInspectObjItemHandler(bdl_CComponent& component)
    : qel_CMenuItemHandler(kInspectCommand), mComponent(component)
{
}

bool vl_CInspectObjItemHandler::GetItemText(bool, qel_CString& text)
{
    text = qel_CStringListItem(kDocumentItemTexts, kInspectItem).GetString();
    qel_CString name;
    mComponent.GetDisplayName(name, kInspectNameForm);
    // The name goes in where token 1 stands: a component called Speed turns "&Inspect <1>" into
    // "&Inspect Speed".
    ReplaceParamToken(text, 1, name);
    return true;
}

bool vl_CInspectObjItemHandler::DoCommand(const qel_CMenuEvent&)
{
    // The opening runs after the menu has closed; the component may be deleted by then.
    vl_MInspectorWindows::Get().PostOpenInspector(bdl_CComponentReference(&mComponent));
    return true;
}
