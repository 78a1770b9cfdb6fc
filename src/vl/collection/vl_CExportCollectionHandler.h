// vl_CExportCollectionHandler: the "Export Collection..." item of a collection box, and
// of a case table for the collection it shows.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <functional>

class vl_CCollection;
class vl_CCollectionFrame;

// Enabled while the source names a collection and exports can be made
// (vl_MCollectionExport::CanExport). Obeying it exports the collection's cases under the
// collection's name through vl_MCollectionExport; nothing changes in the document, so
// nothing is recorded for undo. The source is asked anew each time (null: no collection);
// the box or table that owns the handler through its menu handler outlives it. Main
// thread.
class vl_CExportCollectionHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kExportCollection;
    using CollectionSource = std::function<vl_CCollection*()>;

    // The box's own collection.
    explicit vl_CExportCollectionHandler(vl_CCollectionFrame& frame);
    explicit vl_CExportCollectionHandler(CollectionSource source);

    bool IsItemEnabled() override;
    // Always handled, also when the user cancels the export.
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    CollectionSource mSource;
};
