/*
 * Turns the menu commands of a test object's frame into changes to its model or into new
 * components on the page. Each handler looks up the model, component or document objects it needs
 * through the frame at the time of the call and declines when one is missing. Changes to the test
 * run as command objects through Do(true), so they are undo steps rather than direct calls on the
 * model. The menu bar update, the item texts and the enabled states are read from the model as it
 * stands, and nothing but the frame reference is kept between calls.
 */
#include "vl_CStatMenuHandler.h"

#include "bdl_CNewComponentCommand.h"
#include "qel_CMenuBar.h"
#include "qel_CSpecialViews.h"
#include "qel_UStringLists.h"
#include "qel_CSystemEvent.h"
#include "qel_UParamTokens.h"
#include "vl_CCreateStatTestCommand.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewDerivedCollectionCmd.h"
#include "vl_CStatGraphHolder.h"
#include "vl_CRemoveTestAttrCmd.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatFrame.h"
#include "vl_CStatModel.h"
#include "vl_CStatTest.h"
#include "vl_CStatToggleVerboseCmd.h"
#include "vl_CStatView.h"
#include "vl_MInspectorWindows.h"
#include "vl_UResourceIDs.h"

namespace {
constexpr int16_t kObjectMenuTexts = vl_UResourceIDs::kStatObjectMenuList;
constexpr int32_t kRemoveOneItem = 5;
constexpr int32_t kRemoveManyItem = 6;
constexpr qel_FourCC kGraphClassID = qel_FourChar("graf");
constexpr int16_t kComponentNames = vl_UResourceIDs::kComponentNamesList;
constexpr int32_t kGraphNameItem = 2;
constexpr double kGraphSide = 250;
// "&Inspect <1>", <1> the component's display name in form 1.
constexpr int16_t kDocumentItemTexts = vl_UResourceIDs::kDocumentItemsList;
constexpr int32_t kInspectItem = 10;
constexpr int32_t kInspectNameForm = 1;

// Null when the frame shows no test content, so callers check the result before using it.
vl_CStatModel* ModelOf(const vl_CStatFrame& frame)
{
    vl_CStatContent* content = frame.GetStatContent();
    return content != nullptr ? &content->GetModel() : nullptr;
}
}  // namespace

bool vl_CStatMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    vl_CStatModel* model = ModelOf(mFrame);
    if (!update || menuBar == nullptr || model == nullptr)
        return false;
    menuBar->EnableCommand(kShowDistributionCommand, true);
    menuBar->EnableCommand(kVerboseCommand, true);
    menuBar->SetCommandMark(kVerboseCommand, model->IsVerbose());
    // Counts 0 and 1 both take the single text, 0 with the item disabled; from 2 on the plural
    // text is used. The count is already limited by the capacity of the selected role, so three
    // selected attributes in a role for one still read as one.
    const int32_t removable = model->GetRemovableCount();
    menuBar->SetCommandText(kRemoveAttributeCommand,
                            qel_CStringListItem(kObjectMenuTexts, removable < 2 ? kRemoveOneItem : kRemoveManyItem)
                                .GetString());
    menuBar->EnableCommand(kRemoveAttributeCommand, removable > 0);
    return false;
}

bool vl_CStatMenuHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    vl_CStatModel* model = ModelOf(mFrame);
    bdl_CComponent* component = mFrame.GetComponent();
    if (model == nullptr || component == nullptr)
        return false;
    switch (event.GetCommand()) {
    case kShowDistributionCommand:
        return ShowDistribution();
    case kVerboseCommand:
        (new vl_CStatToggleVerboseCmd(component, *model))->Do(true);
        return true;
    case kRemoveAttributeCommand:
        // Asked again here, so that obeying does not depend on the menu having been updated since
        // the selection last changed.
        if (model->GetRemovableCount() <= 0)
            return false;
        (new vl_CRemoveTestAttrCmd(component, *model))->Do(true);
        return true;
    default:
        return false;
    }
}

// Everything the new graph needs is looked up first, so a missing piece returns before a command
// exists and leaves the document as it was.
bool vl_CStatMenuHandler::ShowDistribution()
{
    bdl_CComponent* component = mFrame.GetComponent();
    vl_CStatContent* content = mFrame.GetStatContent();
    qel_MCommandOwner* owner = mFrame.GetCommandOwner();
    bdl_CComponentContainer* container = ContainerOfEnclosingDoc(mFrame);
    bdl_CFrameContainer* page = FrameOwnerOfEnclosingDoc(mFrame);
    if (component == nullptr || content == nullptr || owner == nullptr || container == nullptr || page == nullptr)
        return false;
    const qel_CRect place = GetNewFrameBounds(mFrame, qel_CPoint(kGraphSide, kGraphSide));
    auto* command = new vl_CNewComponentCommand(owner, container, page, kGraphClassID,
                                                qel_CStringListItem(kComponentNames, kGraphNameItem).GetString(),
                                                place, 0);
    // The history keeps the command, and the command its component, from here on.
    command->Do(true);
    // The graph component can be asked for only after Do has run. The holder then makes the test
    // object its source and gives it a graph object of the current test's kind. Without a
    // component the command still counts as handled.
    if (bdl_CComponent* graph = command->GetComponent())
        content->GetGraphHolder().SetGraphComponent(graph, bdl_CComponentReference(component));
    return true;
}

bool vl_CStatPopupHandler::UpdateMenus(qel_CMenuBar*, bool) { return false; }

// The range check only sorts out foreign commands: with 10 items it lets 11004 to 11013 through. A
// number in that range that no item carries is then turned away by the search in the menu.
bool vl_CStatPopupHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    vl_CStatView* view = mFrame.GetStatView();
    vl_CStatModel* model = ModelOf(mFrame);
    bdl_CComponent* component = mFrame.GetComponent();
    qel_CPopupMenuView* popup = view != nullptr ? view->GetKindPopup() : nullptr;
    const int32_t command = event.GetCommand();
    if (popup == nullptr || model == nullptr || component == nullptr || command < vl_CStatView::kFirstPopupCommand ||
        command >= vl_CStatView::kFirstPopupCommand + popup->CountItems())
        return false;
    // Separators carry no number, so the item is found by its command.
    int32_t item = -1;
    if (!popup->GetMenu().FindCommand(command, item))
        return false;
    qel_CString name;
    popup->GetMenu().GetItemText(item, name);
    (new vl_CCreateStatTestCommand(component, *model, name))->Do(true);
    // Comes after Do because the model lets its current test append items of its own, so a menu
    // built earlier would belong to the test just replaced.
    view->RebuildObjectMenu();
    return true;
}

// Asks the test that is current at the time of the call, so switching tests changes the answer
// without this handler being told.
bool vl_CCollectMeasuresHandler::IsItemEnabled()
{
    vl_CStatModel* model = ModelOf(mFrame);
    return model != nullptr && model->GetTest().GetOperandCount() > 0;
}

// The collection gets its source as a component reference, so the model is not needed here. The
// answer is that of the command itself.
bool vl_CCollectMeasuresHandler::DoCommand(const qel_CMenuEvent&)
{
    bdl_CComponent* source = mFrame.GetComponent();
    qel_MCommandOwner* owner = mFrame.GetCommandOwner();
    bdl_CComponentContainer* container = ContainerOfEnclosingDoc(mFrame);
    bdl_CFrameContainer* page = FrameOwnerOfEnclosingDoc(mFrame);
    if (source == nullptr || owner == nullptr || container == nullptr || page == nullptr)
        return false;
    return (new vl_CNewMeasuresCollectionCmd(owner, container, page, bdl_CComponentReference(source)))->Do(true);
}

bool vl_CInspectModelHandler::IsItemEnabled()
{
    // A test's or an estimate's inspector would show only its collection's cases: only a
    // model object is inspected.
    const vl_CStatModel* model = ModelOf(mFrame);
    return model != nullptr && model->GetKind() == kStatLinearModel && mFrame.GetComponent() != nullptr;
}

// The value of enabled must come from IsItemEnabled, which is true only with a component in the
// frame; the component is used below without another check for that reason.
bool vl_CInspectModelHandler::GetItemText(bool enabled, qel_CString& text)
{
    // Without a component the text stays as the handlers before gave it.
    if (!enabled)
        return false;
    text = qel_CStringListItem(kDocumentItemTexts, kInspectItem).GetString();
    qel_CString name;
    mFrame.GetComponent()->GetDisplayName(name, kInspectNameForm);
    // For a component named "Linear Model" the template "&Inspect <1>" becomes "&Inspect Linear
    // Model".
    ReplaceParamToken(text, 1, name);
    return true;
}

// The request is posted with a reference instead of being carried out here, so the window opens
// once the current event is done.
bool vl_CInspectModelHandler::DoCommand(const qel_CMenuEvent&)
{
    bdl_CComponent* component = mFrame.GetComponent();
    if (component == nullptr)
        return false;
    vl_MInspectorWindows::Get().PostOpenInspector(bdl_CComponentReference(component));
    return true;
}
