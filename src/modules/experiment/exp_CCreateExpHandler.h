// exp_CCreateExpHandler: the collection menu's "Create Experiment", which makes an ordinary
// collection an experiment.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

class qel_MCommandOwner;
class vl_CCollectionFrame;

// Command 20200, enabled for an ordinary collection (its origin one that a drop may
// replace, not already an experiment). Choosing it gives the collection a new experiment
// without sources, undoably (vl_CChangeCollOriginCmd on the owner: "&Undo Origin Change"),
// and opens the collection's inspector on the experiment panel. Meters dropped on the
// collection then become its sources (and name it). The frame and the owner are borrowed and
// outlive the handler, which the frame adopts. Main thread.
class exp_CCreateExpHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kCreateExperiment;

    exp_CCreateExpHandler(vl_CCollectionFrame& frame, qel_MCommandOwner* owner);

    bool IsItemEnabled() override;
    // Always handled.
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    vl_CCollectionFrame& mFrame;
    qel_MCommandOwner* mOwner;
};

// Installs the handler on every collection box, around the edit handlers installed before.
void exp_InstallCreateExperimentHandlers();
