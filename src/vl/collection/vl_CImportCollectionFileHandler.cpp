#include "vl_CImportCollectionFileHandler.h"

#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_MImportFileChooser.h"

vl_CImportCollectionFileHandler::vl_CImportCollectionFileHandler(vl_CCollectionFrame& frame)
    : qel_CMenuItemHandler(kCommand), mFrame(frame)
{
}

bool vl_CImportCollectionFileHandler::IsItemEnabled()
{
    const vl_CCollection* collection = mFrame.GetCollection();
    return collection != nullptr && !collection->IsLocked(vl_CCollection::kLockValuesFlag) &&
           vl_MImportFileChooser::Get().CanChoose();
}

bool vl_CImportCollectionFileHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    qel_CString path;
    if (vl_MImportFileChooser::Get().ChooseImportFile(path))
        mFrame.ImportChosenFile(path);
    return true;
}
