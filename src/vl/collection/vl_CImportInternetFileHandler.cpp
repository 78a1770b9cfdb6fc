/*
 * Turns a typed web address into an import into the component that a stored callable names. The
 * prompt starts from the location shared by the whole program, and the confirmed text is parsed
 * into an address and handed to the web origin, which checks it, remembers it and imports.
 */
#include "vl_CImportInternetFileHandler.h"

#include "qel_UStringLists.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_CURL.h"
#include "vl_MOneLineTextDialog.h"

#include <string>
#include <utility>

vl_CImportInternetFileHandler::vl_CImportInternetFileHandler(vl_CCollectionFrame& frame)
    : vl_CImportInternetFileHandler([&frame] {
          // The frame's component may be of another class; the cast then gives null, which
          // disables the item and makes the command do nothing.
          return frame.GetCollection() != nullptr ? dynamic_cast<vl_CCollectionComponent*>(frame.GetComponent())
                                                  : nullptr;
      })
{
}

vl_CImportInternetFileHandler::vl_CImportInternetFileHandler(CollectionSource source)
    : qel_CMenuItemHandler(kCommand), mSource(std::move(source))
{
}

bool vl_CImportInternetFileHandler::IsItemEnabled()
{
    vl_CCollectionComponent* component = mSource();
    const vl_CCollectionContent* content = component != nullptr ? component->GetCollectionContent() : nullptr;
    return content != nullptr && !content->GetCollection().IsLocked(vl_CCollection::kLockValuesFlag);
}

bool vl_CImportInternetFileHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    vl_CCollectionComponent* component = mSource();
    if (component == nullptr)
        return true;
    const qel_CString prompt(qel_CStringListItem(kPromptList, kPromptItem).GetString());
    // The dialog edits this separate string, so a cancelled prompt leaves the remembered location
    // as it was.
    qel_CString text(vl_CInternetImportOrigin::RememberedLocation());
    if (vl_MOneLineTextDialog::Get().Ask(nullptr, prompt, text, kMaxLocationBytes))
        vl_CInternetImportOrigin::ImportIntoCollection(*component, vl_CURL(std::string(text)));
    return true;
}
