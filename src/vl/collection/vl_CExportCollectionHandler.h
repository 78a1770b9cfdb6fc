// vl_CExportCollectionHandler: the "Export Collection..." item of a collection box.
#pragma once

#include "qel_CMenuHandler.h"

#include <cstdint>

class vl_CCollectionFrame;

// Enabled while the frame shows a collection and exports can be made
// (vl_MCollectionExport::CanExport). Obeying it exports the collection's cases under the
// collection's name through vl_MCollectionExport; nothing changes in the document, so
// nothing is recorded for undo. The frame (not owned) owns the handler through its menu
// handler and outlives it. Main thread.
class vl_CExportCollectionHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = 7229;

    explicit vl_CExportCollectionHandler(vl_CCollectionFrame& frame);

    bool IsItemEnabled() override;
    // Always handled, also when the user cancels the export.
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    vl_CCollectionFrame& mFrame;
};
