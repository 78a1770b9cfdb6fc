#include "vl_UCollectionRegistration.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CFrameArchiver.h"
#include "qel_UClassRegistry.h"
#include "vl_CAppearanceComposite.h"
#include "vl_CCollInspectorState.h"
#include "vl_CCollectionDropHandler.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionDataHandlers.h"
#include "vl_CCollectionFilterBars.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCollectionLookup.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CImportPanelView.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_COriginViewCreator.h"
#include "vl_CStackAttributesOrigin.h"
#include "vl_CStackPanelView.h"
#include "vl_CTextFileImportOrigin.h"

namespace {

// The tool shelf's and the Insert menu's collection: a new collection component under the
// creator's default name, numbered ("Collection 1").
std::unique_ptr<bdl_CNewComponentCommand> MakeNewCollectionCommand(const vl_SNewComponentRequest& request)
{
    return std::make_unique<vl_CNewComponentCommand>(request.commandOwner, request.container, request.frameOwner,
                                                     vl_CCollectionComponent::kClassID, request.defaultName,
                                                     request.bounds, request.flags);
}

} // namespace

void vl_RegisterCollectionLayer()
{
    vl_UCollectionLookup::InstallProgramLookup();
    vl_RegisterAppearanceClasses();

    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(vl_CCollectionComponent::ClassNode());
    RegisterClassNode(vl_CCollectionContent::ClassNode());
    RegisterClassNode(vl_CCollInspectorState::ClassNode());
    RegisterClassNode(CGhostInspectorState::ClassNode());
    RegisterClassNode(CGhostCollInspectorState::ClassNode());
    bdl_CComponentArchiver::Get().Register(vl_CCollectionComponent::kClassID, &vl_CCollectionComponent::Create);
    RegisterClassNode(vl_CCollectionFrame::ClassNode());
    bdl_CFrameArchiver::Get().Register(vl_CCollectionFrame::kClassID, &vl_CCollectionFrame::Create);
    RegisterFrameCreator(vl_CCollectionFrame::kClassID,
                         std::make_unique<bdl_CPublicFrameCreator<vl_CCollectionComponent, vl_CCollectionFrame,
                                                                  vl_CCollectionPublic>>());
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CNewComponentCreator::kCollection,
                                                            &MakeNewCollectionCommand);
    // Frames of components that hold cases get the collection items.
    vl_CCollectionDataHandlers::Install();
    vl_CCollectionFilterBars::Install();
    // An ordinary collection may become a derived one by a drop (the drops that make
    // simulations register with the simulation layer).
    vl_CCollectionDropHandler::AddReplaceableOriginID(vl_CDefaultCollectionOrigin::kClassID);
    // Collections made by stacking another one's attributes.
    RegisterClassNode(vl_CStackAttributesOrigin::ClassNode());
    vl_CCollectionOriginArchiver::Instance().Register(vl_CStackAttributesOrigin::kClassID,
                                                      &vl_CStackAttributesOrigin::Create);
    // Collections imported from a web address remember it.
    RegisterClassNode(vl_CInternetImportOrigin::ClassNode());
    vl_CCollectionOriginArchiver::Instance().Register(vl_CInternetImportOrigin::kClassID,
                                                      &vl_CInternetImportOrigin::Create);
    vl_CInternetImportOrigin::RegisterOriginCreator();
    // And those imported from a text file remember the file.
    RegisterClassNode(vl_CTextFileImportOrigin::ClassNode());
    vl_CCollectionOriginArchiver::Instance().Register(vl_CTextFileImportOrigin::kClassID,
                                                      &vl_CTextFileImportOrigin::Create);
    // The panels of the origins the inspector shows, by origin class id. The sampler
    // ('SIsa'), scrambler ('SIsc') and measures ('SIme') panels register with the
    // simulation layer (vl_RegisterSimulationLayer), each beside its origin's archiver entry.
    std::unique_ptr<vl_COriginViewCreator> stackPanel =
        std::make_unique<vl_LStdOriginViewCreator<vl_CStackAttributesOrigin, vl_CStackPanelView>>();
    RegisterOriginViewCreator(GetOriginViewCreatorRegistry(), vl_CStackAttributesOrigin::kClassID, stackPanel);
    vl_RegisterImportPanels();
}
