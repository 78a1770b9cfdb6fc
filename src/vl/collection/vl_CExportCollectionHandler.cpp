#include "vl_CExportCollectionHandler.h"

#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_MCollectionExport.h"

vl_CExportCollectionHandler::vl_CExportCollectionHandler(vl_CCollectionFrame& frame)
    : qel_CMenuItemHandler(kCommand), mFrame(frame)
{
}

bool vl_CExportCollectionHandler::IsItemEnabled()
{
    return mFrame.GetCollection() != nullptr && vl_MCollectionExport::Get().CanExport();
}

bool vl_CExportCollectionHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    vl_CCollection* collection = mFrame.GetCollection();
    if (collection == nullptr)
        return true;
    qel_CString name;
    collection->GetName(name);
    vl_MCollectionExport::Get().ExportCollection(*collection, name);
    return true;
}
