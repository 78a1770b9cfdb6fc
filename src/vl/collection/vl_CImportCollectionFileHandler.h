// vl_CImportCollectionFileHandler: the "Import From File..." item of a collection box.
#pragma once

#include "qel_CMenuHandler.h"

#include <cstdint>

class vl_CCollectionFrame;

// Enabled while the frame shows a collection whose values are not locked (lock flags
// without 0x02) and a file can be asked for (vl_MImportFileChooser::CanChoose). Obeying it
// asks for a text file and imports its cases into the box's collection
// (vl_CCollectionFrame::ImportChosenFile), one undo step; cancelling changes nothing. The
// frame (not owned) owns the handler through its menu handler and outlives it. Main thread.
class vl_CImportCollectionFileHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = 7144;

    explicit vl_CImportCollectionFileHandler(vl_CCollectionFrame& frame);

    bool IsItemEnabled() override;
    // Always handled.
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    vl_CCollectionFrame& mFrame;
};
