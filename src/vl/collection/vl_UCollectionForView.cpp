/*
 * Adds a collection to the page a view stands on and points the view's component at it. The view's
 * frame, content, container and page are looked up before any command exists, so a view lacking
 * one of them changes nothing. The creation command has to run before its frame and component are
 * asked for, and the source command comes last because it refers to that component.
 */
#include "vl_UCollectionForView.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainer.h"
#include "bdl_CNewComponentCommand.h"
#include "qel_CView.h"
#include "vl_CCollectionFrame.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_CNewComponentCreator.h"

bdl_CComponentFrame* vl_UCollectionForView::MakeCollectionForView(qel_CView& view, vl_CCaseDataNode** outNode)
{
    if (outNode != nullptr)
        *outNode = nullptr;
    auto* viewFrame = dynamic_cast<bdl_CComponentFrame*>(view.GetFrameView());
    // Each cast is tried only when the one before it succeeded, so the single test of viewContent
    // below covers all three.
    auto* viewComponent = viewFrame != nullptr ? dynamic_cast<vl_CComponent*>(viewFrame->GetComponent()) : nullptr;
    auto* viewContent = viewComponent != nullptr ? dynamic_cast<vl_CContent*>(viewComponent->GetContent()) : nullptr;
    bdl_CComponentContainer* container = ContainerOfEnclosingDoc(view);
    bdl_CFrameContainer* page = FrameOwnerOfEnclosingDoc(view);
    if (viewContent == nullptr || container == nullptr || page == nullptr)
        return nullptr;

    vl_SNewComponentRequest request;
    request.kind = vl_CNewComponentCreator::kCollection;
    request.commandOwner = view.GetCommandOwner();
    request.container = container;
    request.frameOwner = page;
    request.bounds = GetNewFrameBounds(view, vl_CCollectionPublic::DefaultSize());
    request.flags = bdl_CNewComponentCommand::kStartCollapsed | bdl_CNewComponentCommand::kNotSelected;
    std::unique_ptr<bdl_CNewComponentCommand> command = vl_UNewComponentCommands::MakeRegisteredComponentCommand(request);
    if (!command)
        return nullptr;
    command->SetReveal(false);
    // The command leaves the unique_ptr before it runs: after a success it is not deleted here and
    // is still read below, while after a failure it must be deleted here.
    bdl_CNewComponentCommand* made = command.release();
    if (!made->Do(false)) {
        delete made;
        return nullptr;
    }
    // The view keeps the page's target: the new collection stands beside it.
    page->SetTarget(viewFrame);
    bdl_CComponentFrame* frame = made->GetFrame();
    bdl_CComponent* collection = made->GetComponent();
    if (frame == nullptr || collection == nullptr)
        return nullptr;
    // A component that is no vl_CComponent leaves outNode at the null set on entry.
    if (outNode != nullptr)
        if (auto* engine = dynamic_cast<vl_CComponent*>(collection))
            *outNode = engine->GetOutputNode();
    (new vl_CSetSourceComponentCmd(view.GetCommandOwner(), *viewContent, bdl_CComponentReference(collection)))
        ->Do(true);
    return frame;
}
