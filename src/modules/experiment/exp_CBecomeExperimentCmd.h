// exp_CBecomeExperimentCmd: a meter dropped on a collection, which records it from then on.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CCommand.h"
#include "vl_CCollectionDropHandler.h"

#include <memory>
#include <vector>

class exp_CExperimentModel;
class vl_CCollectionContent;
class vl_CCollectionOrigin;

// Makes the target collection an experiment (unless it is one already) and adds the meter
// to its sources; a new experiment takes its rate and duration from the meter's device.
// Undo puts back the sources, the origin and the name the collection had; redo installs the same
// experiment again, with the settings made since. Texts "&Undo Become Experiment" and
// "&Redo Become Experiment" (or "Add Source" when the collection already was one). While
// the target is not in the document nothing changes. Main thread only.
class exp_CBecomeExperimentCmd : public qel_CCommand {
public:
    exp_CBecomeExperimentCmd(qel_MCommandOwner* owner, const bdl_CComponentReference& collection,
                             const bdl_CComponentReference& meter);
    ~exp_CBecomeExperimentCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    vl_CCollectionContent* GetContent() const;

    bdl_CComponentReference mCollection;
    bdl_CComponentReference mMeter;
    // The experiment while not installed; the replaced origin while it is.
    std::unique_ptr<vl_CCollectionOrigin> mHeldOrigin;
    std::vector<bdl_CComponentReference> mOldSources;
    qel_CString mOldName;
    bool mMadeExperiment = false;
    bool mDone = false;
};

// The collection box's drop of a meter's plug ('Metr'): an ordinary collection, with or
// without cases, or an experiment.
class exp_CMeterDropHandler : public vl_CCollectionDropHandler {
public:
    exp_CMeterDropHandler();
    qel_CCommand* MakeCommand(qel_MDroppableView& view, qel_MCommandOwner* owner, qel_CView* container,
                              const bdl_CComponentReference& target, qel_CReadStream& stream) override;
};
