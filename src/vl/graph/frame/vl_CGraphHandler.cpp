/*
 * Keeps the Graph menu in step with the main graph and turns its commands into undoable steps.
 * UpdateMenus reads the graph, its axes and its layout afresh on each call and sets texts and
 * enabling; ObeyCommand reads them again and mostly repeats the same tests before it makes a
 * command. Both go through the plot views' handlers, but at opposite ends: last while the menus
 * are updated, first when a command is obeyed. The removal items carry their attribute's position
 * in the command number, so the order in which names are listed and the order in which commands
 * are decoded must stay the same.
 */
#include "vl_CGraphHandler.h"

#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CPropertyList.h"
#include "qel_CUndoHistory.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeReference.h"
#include "vl_CAxis.h"
#include "vl_CAxisCoordination.h"
#include "vl_CAxisCoordinationCommand.h"
#include "vl_CAxisReference.h"
#include "vl_CChangeGraphFormatCmd.h"
#include "vl_CExpressionList.h"
#include "vl_CGraph.h"
#include "vl_CGraphAxisLinks.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayout.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CGraphView.h"
#include "vl_CLockBackgroundCommand.h"
#include "vl_MNumberFormatDialog.h"
#include "vl_CPlot.h"
#include "vl_CPlotView.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CRescaleAxesCommand.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {

constexpr int16_t kMenuTextList = vl_UResourceIDs::kGraphMenuList;
// Items of the graph menu's texts.
constexpr int32_t kRemoveXItem = 17;
// The Item constants are indexes into the text list, not menu positions or command numbers.
constexpr int32_t kRemoveYItem = 18;
constexpr int32_t kRemoveLegendItem = 19;
// The three Named texts hold the token that NamedText replaces; the three before them are complete
// as they stand and serve when there is no attribute to name.
constexpr int32_t kRemoveXNamedItem = 20;
constexpr int32_t kRemoveYNamedItem = 21;
constexpr int32_t kRemoveLegendNamedItem = 22;
// Plural texts, used when both axes are numeric; the two Link texts after them serve the other
// cases.
constexpr int32_t kShowLinksItem = 23;
constexpr int32_t kHideLinksItem = 24;
constexpr int32_t kShowLinkItem = 25;
constexpr int32_t kHideLinkItem = 26;
constexpr int32_t kFormatNumbersItem = 35;
constexpr int32_t kLockBackgroundItem = 37;
constexpr int32_t kUnlockBackgroundItem = 38;

qel_CString MenuText(int32_t item)
{
    qel_CStringListReader reader = OpenStringListReader(kMenuTextList);
    qel_CString text;
    TryReadStringListItem(reader, item, text);
    return text;
}

// Replaces token 1 of the text by the name: "Remove X Attribute: <1>" with the name Height becomes
// "Remove X Attribute: Height".
qel_CString NamedText(int32_t item, const qel_CString& name)
{
    qel_CString text = MenuText(item);
    ReplaceParamToken(text, 1, name);
    return text;
}

// Index i of the result is position i of the placement, which ObeyCommand relies on when it takes
// the position from the command number. With 12 attributes the names of positions 0 to 8 come back
// and the other three get no item.
std::vector<qel_CString> AttributeNames(const vl_CGraph& graph, int32_t placement)
{
    std::vector<qel_CString> names;
    const int32_t count = std::min(graph.GetAttributeCount(placement), vl_CGraphHandler::kMaxRemoveItems);
    for (int32_t i = 0; i < count; ++i) {
        vl_CAttributeReference reference;
        graph.GetAttributeAt(placement, i, reference);
        names.push_back(reference.GetName());
    }
    return names;
}

bool HasNumericScale(vl_CGraph& graph, int32_t axisIndex)
{
    // A graph may have no axis at this index; that counts as not numeric, so the items depending
    // on it stay disabled.
    const vl_CAxis* axis = graph.GetAxis(axisIndex);
    return axis != nullptr && axis->HasNumericScale();
}

// The first of the two axes whose link is selected while it is linked, or -1.
int32_t SelectedLinkedAxis(vl_CGraph& graph)
{
    for (const int32_t index : {0, 1}) {
        // A selected link no longer counts once its axis is unlinked. With both links selected and
        // linked, the horizontal axis is chosen, and the vertical one has its turn after that one
        // is cut.
        const vl_CAxis* axis = graph.GetAxis(index);
        if (axis != nullptr && axis->IsLinkSelected() && axis->IsLinked())
            return index;
    }
    return -1;
}

} // namespace

// ---- vl_CRemoveGraphAttributeCmd

vl_CRemoveGraphAttributeCmd::vl_CRemoveGraphAttributeCmd(vl_CGraphComponent& component, int32_t placement,
                                                       int32_t position)
    // Not kept itself: the steps it records are the change.
    : qel_CCommand(&component, kUndoSingleAction, false, false),
      mComponent(&component),
      mPlacement(placement),
      mPosition(position)
{
}

// Looks the component up again through its reference and tests the position itself, so it does not
// depend on the caller's checks. Both tests come before the compound scope is opened: a removal
// that cannot be done returns without having recorded a step.
void vl_CRemoveGraphAttributeCmd::DoIt()
{
    auto* component = dynamic_cast<vl_CGraphComponent*>(bdl_UContainerInterface::FindReferencedComponent(mComponent));
    if (component == nullptr || component->GetGraphContent() == nullptr)
        return;
    vl_CGraphContent& content = *component->GetGraphContent();
    vl_CGraph& graph = content.GetGraph();
    if (mPosition < 0 || mPosition >= graph.GetAttributeCount(mPlacement))
        return;
    // Gathers the commands done below into one step, so that a single undo brings back both the
    // axis links and the graph.
    qel_CCompoundCommandScope scope(component->GetUndoHistory(), component);
    if (auto* document = dynamic_cast<bdl_MDocument*>(component->GetOwner()))
        if (vl_CAxisCoordination* coordination = vl_CGraphAxisLinks::FindCoordination(*document))
            (new vl_CAxisCoordinationCommand(component, *coordination, document->GetOwnerID()))->Do(true);
    (new vl_CPreserveGraphStateCmd(component, content, kTextList, kUndoItem, kRedoItem))->Do(true);
    // Must come after the two recording commands: they have to see the links and the graph as they
    // were with the attribute still in place.
    graph.RemoveAttribute(mPlacement, mPosition, true);
    scope.Commit(kTextList, kUndoItem, kRedoItem);
}

// ---- vl_CShowAxisLinksCommand

vl_CShowAxisLinksCommand::vl_CShowAxisLinksCommand(qel_MCommandOwner* target, vl_CGraph& graph)
    : qel_CCommand(target, kUndoSingleAction, true, true), mGraph(graph)
{
}

// Sets the opposite of the present state rather than a fixed value. UndoIt and RedoIt call this
// same method and work only because two calls cancel each other out.
void vl_CShowAxisLinksCommand::DoIt() { mGraph.SetShowAxisLinks(!mGraph.GetShowAxisLinks()); }

// ---- vl_CGraphHandler

vl_CGraphHandler::vl_CGraphHandler(vl_CGraphFrame& frame) : mFrame(frame) {}

// Reuses the items already there instead of rebuilding the run. Example: the run holds commands
// 9498 to 9500 and one name is left. The item of 9498 gets the new text; then 9499 is expected at
// the next index and removed, 9500 moves up into that index and is removed too, and the item after
// it does not have command 9501, which ends the loop.
void vl_CGraphHandler::BuildRemoveAttributeItems(qel_CMenuBar& menuBar, const std::vector<qel_CString>& names,
                                                 int32_t namedTextItem, int32_t firstCommand, int32_t emptyTextItem)
{
    int32_t e = -1;
    qel_CMenu* menu = menuBar.FindCommand(firstCommand, e);
    if (menu == nullptr)
        return;
    const int32_t n = std::min(kMaxRemoveItems, static_cast<int32_t>(names.size()));
    for (int32_t i = 0; i < n; ++i, ++e) {
        const qel_CString text = NamedText(namedTextItem, names[static_cast<size_t>(i)]);
        // An item with the expected command is only given a new text. Anything else at this index
        // belongs after the run, so the new item is put in front of it.
        if (menu->IsValidIndex(e) && menu->GetItemCommand(e) == firstCommand + i)
            menu->SetItemText(e, text);
        else
            menu->InsertItem(e, text, firstCommand + i);
        // Needed for a reused item: the first one may still be disabled from an update without
        // attributes.
        menu->EnableItem(e, true);
    }
    // The rest of the run: gone, or with no attribute the one disabled item.
    for (int32_t next = firstCommand + n; menu->IsValidIndex(e) && menu->GetItemCommand(e) == next; ++next) {
        // The first item is kept even without attributes, because FindCommand locates the run by
        // its command; were it removed, later updates would find no menu and could not bring the
        // run back.
        if (n == 0 && next == firstCommand) {
            menu->SetItemText(e, MenuText(emptyTextItem));
            menu->EnableItem(e, false);
            ++e;
        } else {
            // The index stays as it is, since the following item moves up into it; only the
            // expected command goes on.
            menu->RemoveItem(e);
        }
    }
}

// Walks down from the frame on each call instead of keeping the views, as they can be replaced
// when the graph is rebuilt. A missing link on the way (no layout view, main view or wrapper)
// gives an empty list, so callers need no tests of their own.
std::vector<vl_CPlotView*> vl_CGraphHandler::GetPlotViews() const
{
    std::vector<vl_CPlotView*> views;
    auto* layout = dynamic_cast<vl_CGraphLayoutView*>(mFrame.GetLayoutView());
    vl_CGraphView* main = layout != nullptr ? layout->GetMainGraphView() : nullptr;
    vl_CPlotWrapperView* plots = main != nullptr ? main->GetPlotWrapper() : nullptr;
    for (int32_t i = 0; plots != nullptr && i < plots->CountPlotViews(); ++i)
        if (vl_CPlotView* view = plots->GetPlotView(i))
            views.push_back(view);
    return views;
}

// Returns false on every path, also after the menus have been changed, so the result does not tell
// whether anything was done.
bool vl_CGraphHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    vl_CGraphContent* content = mFrame.GetGraphContent();
    if (!update || menuBar == nullptr || content == nullptr)
        return false;
    vl_CGraph& graph = content->GetGraph();
    BuildRemoveAttributeItems(*menuBar, AttributeNames(graph, 0), kRemoveXNamedItem, kRemoveXCommand, kRemoveXItem);
    BuildRemoveAttributeItems(*menuBar, AttributeNames(graph, 1), kRemoveYNamedItem, kRemoveYCommand, kRemoveYItem);
    const std::vector<qel_CString> legend = AttributeNames(graph, 2);
    // The legend has a single item, and it names position 0, the same position ObeyCommand
    // removes.
    menuBar->SetCommandText(kRemoveLegendCommand, legend.empty() ? MenuText(kRemoveLegendItem)
                                                                 : NamedText(kRemoveLegendNamedItem, legend[0]));
    menuBar->EnableCommand(kRemoveLegendCommand, !legend.empty());

    const bool numericX = HasNumericScale(graph, 0);
    const bool numericY = HasNumericScale(graph, 1);
    menuBar->EnableCommand(kRescaleCommand, numericX || numericY);
    const bool both = numericX && numericY;
    // Example: only the horizontal axis is numeric and the links are shown. Then both is false and
    // hide is true, which picks the singular Hide text. Without a numeric axis hide is false, so
    // the disabled item reads as the singular Show text.
    const bool hide = (numericX || numericY) && graph.GetShowAxisLinks();
    menuBar->SetCommandText(kShowLinksCommand, MenuText(both ? (hide ? kHideLinksItem : kShowLinksItem)
                                                             : (hide ? kHideLinkItem : kShowLinkItem)));
    menuBar->EnableCommand(kShowLinksCommand, numericX || numericY);
    menuBar->EnableCommand(kUnlinkCommand, SelectedLinkedAxis(graph) >= 0);
    const vl_CGraphLayout& layout = content->GetLayout();
    menuBar->SetCommandText(kLockBackgroundCommand,
                            MenuText(layout.HasBackground() && layout.IsBackgroundLocked() ? kUnlockBackgroundItem
                                                                                          : kLockBackgroundItem));
    menuBar->EnableCommand(kLockBackgroundCommand, layout.HasBackground());
    menuBar->EnableCommand(kFormatNumbersCommand, CanFormatNumbers(graph));
    // The plot views' own handlers (the plot kinds' items) come after, so that they can
    // take back an item the graph as a whole offers.
    for (vl_CPlotView* view : GetPlotViews())
        DeliverUpdateMenus(view, menuBar, update);
    return false;
}

// Returns true once a command has been acted on and false when it is not one of these or does not
// apply now. The plot views come first, so a plot that handles a command keeps it from the graph's
// own handling below.
bool vl_CGraphHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    vl_CGraphContent* content = mFrame.GetGraphContent();
    auto* component = dynamic_cast<vl_CGraphComponent*>(mFrame.GetComponent());
    if (content == nullptr || component == nullptr)
        return false;
    vl_CGraph& graph = content->GetGraph();
    const int32_t command = event.GetCommand();
    for (vl_CPlotView* view : GetPlotViews())
        if (DeliverCommand(view, event))
            return true;
    for (const int32_t placement : {0, 1}) {
        const int32_t first = placement == 0 ? kRemoveXCommand : kRemoveYCommand;
        // The offset from the first command is the attribute's position. With the runs starting at
        // 9498 and 9508, command 9509 gives 11 for the horizontal axis, outside the nine, and then
        // 1 for the vertical axis, its second attribute.
        const int32_t i = command - first;
        if (i >= 0 && i < kMaxRemoveItems) {
            // The number belongs to the run, but the graph has no attribute at that position.
            if (i >= graph.GetAttributeCount(placement))
                return false;
            (new vl_CRemoveGraphAttributeCmd(*component, placement, i))->Do(true);
            return true;
        }
    }
    switch (command) {
    case kRemoveLegendCommand:
        if (graph.GetAttributeCount(2) == 0)
            return false;
        (new vl_CRemoveGraphAttributeCmd(*component, 2, 0))->Do(true);
        return true;
    case kRescaleCommand:
        (new vl_CRescaleAxesCommand(component, content->GetLayout()))->Do(true);
        return true;
    case kLockBackgroundCommand:
        if (!content->GetLayout().HasBackground())
            return false;
        (new vl_CLockBackgroundCommand(component, content->GetLayout()))->Do(true);
        return true;
    case kShowLinksCommand:
        (new vl_CShowAxisLinksCommand(component, graph))->Do(true);
        return true;
    case kFormatNumbersCommand:
        if (!CanFormatNumbers(graph))
            return false;
        FormatNumbers(*component, graph);
        // Reported as obeyed even if the dialog was cancelled.
        return true;
    case kUnlinkCommand: {
        const int32_t axis = SelectedLinkedAxis(graph);
        auto* document = dynamic_cast<bdl_MDocument*>(component->GetOwner());
        vl_CAxisCoordination* coordination =
            document != nullptr ? vl_CGraphAxisLinks::FindCoordination(*document) : nullptr;
        // The menu item looks only at the axis; cutting the link also needs the document's
        // coordination, so an enabled item can still end here.
        if (axis < 0 || coordination == nullptr)
            return false;
        (new vl_CUnlinkAxisCommand(component, *coordination, document->GetOwnerID(),
                                   vl_CAxisReference(bdl_CComponentReference(component), 0, axis)))
            ->Do(true);
        return true;
    }
    default:
        return false;
    }
}

bool vl_CGraphHandler::CanFormatNumbers(const vl_CGraph& graph)
{
    const vl_CPlot* plot = graph.GetLastPlot();
    const vl_CExpressionList* expressions = graph.GetExpressionList();
    // An expression list without a selected expression can pass as well; FormatNumbers then
    // formats the plot's expressions as a whole.
    return plot != nullptr && plot->GetExpressionListProperties() != nullptr && expressions != nullptr &&
           expressions->CanFormatSelection();
}

// Call only after CanFormatNumbers has returned true: the last plot and the expression list are
// used here without a null test.
void vl_CGraphHandler::FormatNumbers(vl_CGraphComponent& component, vl_CGraph& graph)
{
    vl_CPlot& plot = *graph.GetLastPlot();
    const int32_t selected = graph.GetExpressionList()->GetSelectedIndex();
    // A selected index of 2 edits expression 2; a negative index means no selection and becomes
    // kWhole.
    const int32_t item = selected >= 0 ? selected : vl_CChangeGraphFormatCmd::kWhole;
    const qel_CPropertyList* shown = item == vl_CChangeGraphFormatCmd::kWhole ? plot.GetExpressionListProperties()
                                                                             : plot.GetExpressionProperties(item);
    // CanFormatNumbers has tested only the properties of the whole list, so a single expression
    // may still have none.
    if (shown == nullptr)
        return;
    // The dialog gets separate lists for the present and the edited format. The plot itself is
    // changed only by the command, which is what makes the change undoable.
    qel_CSimplePropertyList old;
    old.Assign(*shown);
    qel_CSimplePropertyList edited;
    qel_CString title;
    LoadIndexedString(title, kMenuTextList, kFormatNumbersItem);
    if (!vl_UNumberFormat::AskForFormat(mFrame.GetPlatformWindow(), title, old, edited))
        return;
    // The history takes the command over.
    (new vl_CChangeGraphFormatCmd(&component, plot, edited, item))->Do(true);
}
