// vl_CDerivedCollectionHandler: the "Sample Cases", "Scramble Attribute Values" and
// "Collect Measures" items of a collection box, each making a new collection derived from
// the box's.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class vl_CCollectionFrame;
class vl_CCollectionMenuHandler;

// One of the three items, by its command number. Enabled, on the frame's collection: a
// sample when there is a case; a scramble when there is a case and an attribute that is not
// a standard one; measures when the collection's own measures include one that is not a
// standard one. Obeying it makes and runs the new sample, scrambled or measures collection
// (vl_CNewDerivedCollectionCmd) as one undo step of the frame's command owner; nothing is
// recorded when it cannot be made. Any other number is disabled and does nothing. The
// frame (not owned) owns the handler through its menu handler and outlives it. Main thread.
class vl_CDerivedCollectionHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kSampleCommand = vl_UCommands::kSample;
    static constexpr int32_t kScrambleCommand = vl_UCommands::kScramble;
    static constexpr int32_t kMeasuresCommand = vl_UCommands::kMeasures;

    vl_CDerivedCollectionHandler(int32_t command, vl_CCollectionFrame& frame);

    bool IsItemEnabled() override;
    // MakeDerivedCollection; always handled.
    bool DoCommand(const qel_CMenuEvent& event) override;

    // The command's work; answers whether the new collection was made.
    bool MakeDerivedCollection();

    // The three items, as sub-handlers of a collection box's menu handler (installed as the
    // box menu's items installer at start-up).
    static void InstallItems(vl_CCollectionFrame& frame, vl_CCollectionMenuHandler& handler);

private:
    int32_t mCommand;
    vl_CCollectionFrame& mFrame;
};
