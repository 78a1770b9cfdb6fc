/*
 * Makes the summary table known to the program's registries at start-up: class nodes, the creators
 * for origins, components and frames, and the maker of the command that adds a new table. The
 * registries use different keys, so one table depends on several entries that must agree. The
 * command maker is a plain function that takes everything it needs from the request.
 */
#include "vl_USummaryClasses.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CFrameArchiver.h"
#include "qel_UClassRegistry.h"
#include "vl_CMTModel.h"
#include "vl_CMTSelection.h"
#include "vl_CMeasuresTableComponent.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CMeasuresTableFrame.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CBreakdownEntryEngine.h"
#include "vl_CCellAnalysisOrigin.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresAttributeList.h"
#include "vl_CMeasureDropHandler.h"

namespace {
// The summary table's creation command: a new component of its kind, named from the
// request, undone by removing it and its frame.
std::unique_ptr<bdl_CNewComponentCommand> MakeNewSummaryTableCommand(const vl_SNewComponentRequest& request)
{
    // The class id is fixed here, so the request settles the name, bounds and flags but not the
    // kind of component.
    return std::make_unique<vl_CNewComponentCommand>(request.commandOwner, request.container, request.frameOwner,
                                                     vl_CMeasuresTableComponent::kClassID, request.defaultName,
                                                     request.bounds, request.flags);
}
}  // namespace

void vl_RegisterSummaryClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CMeasuresAttributeList::ClassNode());
    vl_RegisterMeasureDropHandler();
    RegisterClassNode(vl_CBreakdownEntryEngine::ClassNode());
    RegisterClassNode(vl_CMeasuresAnalysis::ClassNode());
    RegisterClassNode(vl_CCellAnalysisOrigin::ClassNode());
    // The first entry for an id wins, so a second call changes nothing.
    vl_CCollectionOriginArchiver::Instance().Register(vl_CCellAnalysisOrigin::kClassID,
                                                      &vl_CCellAnalysisOrigin::Create);
    RegisterClassNode(vl_CAnalysisTableComponent::ClassNode());
    RegisterClassNode(vl_CAnalysisTableContent::ClassNode());
    RegisterClassNode(vl_CAnalysisTableFrame::ClassNode());
    RegisterClassNode(vl_CMeasuresTableComponent::ClassNode());
    RegisterClassNode(vl_CMeasuresTableContent::ClassNode());
    RegisterClassNode(vl_CMeasuresTableFrame::ClassNode());
    RegisterClassNode(vl_CMTColHeaderSelection::ClassNode());
    RegisterClassNode(vl_CMTRowHeaderSelection::ClassNode());
    RegisterClassNode(vl_CMTSelection::ClassNode());
    RegisterClassNode(vl_CMTModel::ClassNode());
    // Component and frame are entered apart, each in its own archiver under its own class id. The
    // frame creator further down goes by the frame's id, not the component's.
    bdl_CComponentArchiver::Get().Register(vl_CMeasuresTableComponent::kClassID, &vl_CMeasuresTableComponent::Create);
    bdl_CFrameArchiver::Get().Register(vl_CMeasuresTableFrame::kClassID, &vl_CMeasuresTableFrame::Create);
    // A creator already registered under the frame class is replaced.
    RegisterFrameCreator(vl_CMeasuresTableFrame::kClassID,
                         std::make_unique<bdl_CStdFrameCreator<vl_CMeasuresTableComponent, vl_CMeasuresTableFrame>>());
    // This entry is keyed by the creator's kind constant rather than by a class id. Since only a
    // function pointer is stored, no state is shared between calls, and each call returns a new
    // command that its caller owns.
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CNewComponentCreator::kSummaryTable,
                                                            &MakeNewSummaryTableCommand);
}
