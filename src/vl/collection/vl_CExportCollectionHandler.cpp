/*
 * Offers and carries out the export of whatever collection the source function returns at that
 * moment, handing the work to the shared export service.
 */
#include "vl_CExportCollectionHandler.h"

#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_MCollectionExport.h"

#include <utility>

// The lambda holds the frame by reference, so the frame must outlive this handler.
vl_CExportCollectionHandler::vl_CExportCollectionHandler(vl_CCollectionFrame& frame)
    : vl_CExportCollectionHandler([&frame] { return frame.GetCollection(); })
{
}

vl_CExportCollectionHandler::vl_CExportCollectionHandler(CollectionSource source)
    : qel_CMenuItemHandler(kCommand), mSource(std::move(source))
{
}

bool vl_CExportCollectionHandler::IsItemEnabled()
{
    return mSource() != nullptr && vl_MCollectionExport::Get().CanExport();
}

bool vl_CExportCollectionHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    vl_CCollection* collection = mSource();
    // The source is asked again here, so its answer can differ from the one that enabled the item.
    if (collection == nullptr)
        return true;
    qel_CString name;
    collection->GetName(name);
    vl_MCollectionExport::Get().ExportCollection(*collection, name);
    return true;
}
