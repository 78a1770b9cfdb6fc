/*
 * Makes a meter dropped on a collection one of its sources, as an undoable command that the drop
 * handler creates. The constructor decides once whether a new experiment is needed and builds it;
 * DoIt and UndoIt then exchange it with the collection's origin through mHeldOrigin. The
 * collection and the meter are kept as references and resolved when needed, so a step whose
 * collection is gone returns without changing anything.
 */
#include "exp_CBecomeExperimentCmd.h"

#include "exp_CExperimentModel.h"
#include "qel_CReadStream.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CMeterComponent.h"
#include "vl_CValueObjectView.h"

exp_CBecomeExperimentCmd::exp_CBecomeExperimentCmd(qel_MCommandOwner* owner, const bdl_CComponentReference& collection,
                                                   const bdl_CComponentReference& meter)
    : qel_CCommand(owner, kUndoSingleAction, true, true), mCollection(collection), mMeter(meter)
{
    vl_CCollectionContent* content = GetContent();
    // A collection that does not resolve also counts as needing an experiment; DoIt checks again
    // before it installs anything.
    mMadeExperiment = content == nullptr || dynamic_cast<exp_CExperimentModel*>(&content->GetOrigin()) == nullptr;
    if (mMadeExperiment) {
        auto experiment = std::make_unique<exp_CExperimentModel>(nullptr);
        experiment->SetCollectionComponent(collection);
        mHeldOrigin = std::move(experiment);
    }
    SetUndoRedoTexts(mMadeExperiment ? "&Undo Become Experiment" : "&Undo Add Source",
                     mMadeExperiment ? "&Redo Become Experiment" : "&Redo Add Source");
}

exp_CBecomeExperimentCmd::~exp_CBecomeExperimentCmd() = default;

vl_CCollectionContent* exp_CBecomeExperimentCmd::GetContent() const
{
    auto* component = dynamic_cast<vl_CCollectionComponent*>(mCollection.Resolve());
    return component == nullptr ? nullptr : component->GetCollectionContent();
}

void exp_CBecomeExperimentCmd::DoIt()
{
    vl_CCollectionContent* content = GetContent();
    if (content == nullptr || dynamic_cast<vl_CMeterComponent*>(mMeter.Resolve()) == nullptr)
        return;
    // A null mHeldOrigin here means there is no experiment left to install, and going on would
    // pass a null origin to SetOrigin.
    if (mMadeExperiment && mHeldOrigin == nullptr)
        return;
    // Sources and name are saved before the origin changes, and again on each redo, so undo
    // returns to the state just before the latest DoIt.
    mOldSources = content->GetSources();
    content->GetCollection().GetName(mOldName);
    // SetOrigin takes the experiment and gives back the origin it replaces, so the same member
    // holds what UndoIt has to reinstall.
    if (mMadeExperiment)
        mHeldOrigin = content->SetOrigin(std::move(mHeldOrigin));
    auto* experiment = dynamic_cast<exp_CExperimentModel*>(&content->GetOrigin());
    if (experiment == nullptr)
        return;
    // A meter that is already a source is not added a second time.
    if (!content->IsSource(mMeter))
        content->AddSourceComponent(mMeter);
    // The first time only: the device's timing. A redo keeps what the user set since.
    if (!mDone && mMadeExperiment)
        experiment->SetDefaultParameters();
    content->GetCollection().SetName(experiment->MakeCollectionName(mCollection));
    mDone = true;
}

void exp_CBecomeExperimentCmd::UndoIt()
{
    vl_CCollectionContent* content = GetContent();
    if (content == nullptr)
        return;
    // A run still going is finished while the experiment is installed and its sources are in
    // place, before both are taken away below.
    if (auto* experiment = dynamic_cast<exp_CExperimentModel*>(&content->GetOrigin()); experiment != nullptr &&
                                                                                          experiment->IsOn())
        experiment->FinishRun();
    content->SetSourceComponents(mOldSources);
    if (mMadeExperiment && mHeldOrigin != nullptr)
        mHeldOrigin = content->SetOrigin(std::move(mHeldOrigin));
    content->GetCollection().SetName(mOldName);
}

void exp_CBecomeExperimentCmd::RedoIt() { DoIt(); }

exp_CMeterDropHandler::exp_CMeterDropHandler()
    : vl_CCollectionDropHandler(vl_CSliderPlugView::kFormat, true, true, exp_CExperimentModel::kClassID)
{
}

qel_CCommand* exp_CMeterDropHandler::MakeCommand(qel_MDroppableView& /*view*/, qel_MCommandOwner* owner,
                                                 qel_CView* /*container*/, const bdl_CComponentReference& target,
                                                 qel_CReadStream& stream)
{
    bdl_CComponentReference meter;
    // The dropped data is a component reference. It has to resolve to a meter, and an owner must
    // be given, or no command is made.
    meter.Read(stream);
    if (owner == nullptr || dynamic_cast<vl_CMeterComponent*>(meter.Resolve()) == nullptr)
        return nullptr;
    return new exp_CBecomeExperimentCmd(owner, target, meter);
}
