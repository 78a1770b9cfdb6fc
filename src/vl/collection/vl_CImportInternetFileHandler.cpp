#include "vl_CImportInternetFileHandler.h"

#include "qel_UStringLists.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_CURL.h"
#include "vl_MOneLineTextDialog.h"

#include <string>

vl_CImportInternetFileHandler::vl_CImportInternetFileHandler(vl_CCollectionFrame& frame)
    : qel_CMenuItemHandler(kCommand), mFrame(frame)
{
}

bool vl_CImportInternetFileHandler::IsItemEnabled()
{
    const vl_CCollection* collection = mFrame.GetCollection();
    return collection != nullptr && !collection->IsLocked(vl_CCollection::kLockValuesFlag) &&
           dynamic_cast<vl_CCollectionComponent*>(mFrame.GetComponent()) != nullptr;
}

bool vl_CImportInternetFileHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    auto* component = dynamic_cast<vl_CCollectionComponent*>(mFrame.GetComponent());
    if (component == nullptr)
        return true;
    const qel_CString prompt(qel_CStringListItem(kPromptList, kPromptItem).GetString());
    qel_CString text(vl_CInternetImportOrigin::RememberedLocation());
    if (vl_MOneLineTextDialog::Get().Ask(nullptr, prompt, text, kMaxLocationBytes))
        vl_CInternetImportOrigin::ImportIntoCollection(*component, vl_CURL(std::string(text)));
    return true;
}
