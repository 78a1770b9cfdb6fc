/*
 * Makes meters known to the program and decides which source a new one shows. Registration hands
 * the creation command maker to the new-component registry; the command it makes picks the source
 * once the component exists. That choice passes through two file-level variables, which
 * StNewMeterSource sets and restores, so a scope must still be alive when the component is
 * created, not just when the command is made.
 */
#include "vl_UMeterClasses.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CFrameArchiver.h"
#include "qel_UClassRegistry.h"
#include "vl_CMeterComponent.h"
#include "vl_CMeterFrame.h"
#include "vl_CMeterInfoStreamable.h"
#include "vl_CMeterModel.h"
#include "vl_CMeterSource.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"

namespace {
// The source StNewMeterSource chose, while one is in force.
bool sHasChosenSource = false;
// Meaningful only while the flag above is true; null then means "no source", not "use the
// default".
vl_CMeterSource* sChosenSource = nullptr;

class CMeterFrameCreator : public bdl_CStdFrameCreator<vl_CMeterComponent, vl_CMeterFrame> {
public:
    qel_CPoint GetDefaultSize() const override { return vl_CMeterFrame::DefaultSize(); }
};

// A new meter: no component name of its own (its model names the value after its sensor);
// it shows the source its maker chose, else the registry's default source (the one chosen
// last on the tool shelf, else the first available).
class CNewMeterCommand : public vl_CNewComponentCommand {
public:
    using vl_CNewComponentCommand::vl_CNewComponentCommand;

protected:
    void ComponentCreated(bdl_CComponent* component) override
    {
        // The base class does its part first; a component that is no meter, or a meter without a
        // model, then gets no source.
        vl_CNewComponentCommand::ComponentCreated(component);
        auto* meter = dynamic_cast<vl_CMeterComponent*>(component);
        if (meter == nullptr || meter->GetMeterModel() == nullptr)
            return;
        // The default is asked for only without a scope in force. This matters because
        // GetDefaultSource uses up the pending label; under a scope, that label is left for a
        // later meter.
        vl_CMeterSource* source =
            sHasChosenSource ? sChosenSource : vl_CMeterSourceRegistry::GetSourceRegistry().GetDefaultSource();
        if (source != nullptr)
            meter->GetMeterModel()->SetSource(source);
    }
};

std::unique_ptr<bdl_CNewComponentCommand> MakeNewMeterCommand(const vl_SNewComponentRequest& request)
{
    // The empty string is the component name that the new meter goes without.
    return std::make_unique<CNewMeterCommand>(request.commandOwner, request.container, request.frameOwner,
                                              vl_CMeterComponent::kClassID, qel_CString(), request.bounds,
                                              request.flags);
}
}  // namespace

// The initializers save the outer choice before the body overwrites it. With a scope for A and
// inside it one for null, new meters get no source until the inner scope ends, then A again.
vl_UMeterClasses::StNewMeterSource::StNewMeterSource(vl_CMeterSource* source)
    : mHadSource(sHasChosenSource), mPrevious(sChosenSource)
{
    sHasChosenSource = true;
    sChosenSource = source;
}

vl_UMeterClasses::StNewMeterSource::~StNewMeterSource()
{
    // Both values go back together, so scopes must end in the reverse order of their making;
    // otherwise an ended scope's choice could come back into force.
    sHasChosenSource = mHadSource;
    sChosenSource = mPrevious;
}

void vl_RegisterMeterClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CMeterModel::ClassNode());
    RegisterClassNode(vl_CMeterInfoStreamable::ClassNode());
    RegisterClassNode(vl_CMeterComponent::ClassNode());
    RegisterClassNode(vl_CMeterContent::ClassNode());
    RegisterClassNode(vl_CMeterFrame::ClassNode());
    // The archivers are given the class ids with the matching Create functions, while the frame
    // creator and the command maker below serve meters newly made by the user.
    bdl_CComponentArchiver::Get().Register(vl_CMeterComponent::kClassID, &vl_CMeterComponent::Create);
    bdl_CFrameArchiver::Get().Register(vl_CMeterFrame::kClassID, &vl_CMeterFrame::Create);
    RegisterFrameCreator(vl_CMeterFrame::kClassID, std::make_unique<CMeterFrameCreator>());
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CNewComponentCreator::kMeter, &MakeNewMeterCommand);
}
