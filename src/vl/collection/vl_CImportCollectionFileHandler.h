// vl_CImportCollectionFileHandler: the "Import From File..." item of a collection box,
// and of a case table for the collection it shows.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <functional>

class vl_CCollectionComponent;
class vl_CCollectionFrame;

// Enabled while the source names a collection whose values are not locked (lock flags
// without 0x02) and a file can be asked for (vl_MImportFileChooser::CanChoose). Obeying it
// asks for a text file and imports its cases into that collection
// (vl_CCollectionFrame::ImportChosenFile), one undo step; cancelling changes nothing. The
// source is asked anew each time (null: no collection); the box or table that owns the
// handler through its menu handler outlives it. Main thread.
class vl_CImportCollectionFileHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kImportFile;
    using CollectionSource = std::function<vl_CCollectionComponent*()>;

    // The box's own collection.
    explicit vl_CImportCollectionFileHandler(vl_CCollectionFrame& frame);
    explicit vl_CImportCollectionFileHandler(CollectionSource source);

    bool IsItemEnabled() override;
    // Always handled.
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    CollectionSource mSource;
};
