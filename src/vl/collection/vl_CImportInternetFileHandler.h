// vl_CImportInternetFileHandler: the collection box's Import From URL, which imports the
// cases at a web address into the box's own collection.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <functional>

class vl_CCollectionComponent;
class vl_CCollectionFrame;

// Enabled while the box's collection is not read-only (lock flag 0x02). Obeying it asks for
// an internet location ("Enter Internet Location", string list 518 item 9, at most 255
// characters), starting from the location remembered by the last import from the web
// (vl_CInternetImportOrigin::RememberedLocation); when confirmed, the cases there are added
// to the collection and the collection remembers the location as its origin, as one undo
// step (vl_CInternetImportOrigin::ImportIntoCollection). A cancelled prompt does nothing.
// The command always counts as handled. The collection is the box's own, or the one a
// source names (asked anew each time; null: none), as a case table's handler names the
// collection the table shows. The box or table outlives the handler. Main thread.
class vl_CImportInternetFileHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kImportURL;
    static constexpr int16_t kPromptList = vl_UResourceIDs::kImportTextsList;
    static constexpr int32_t kPromptItem = 9;
    static constexpr int32_t kMaxLocationBytes = 255;

    using CollectionSource = std::function<vl_CCollectionComponent*()>;

    explicit vl_CImportInternetFileHandler(vl_CCollectionFrame& frame);
    explicit vl_CImportInternetFileHandler(CollectionSource source);

    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    CollectionSource mSource;
};
