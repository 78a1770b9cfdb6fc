/*
 * Sets the state of the graph menu's items and turns a chosen command into a change of the graph's
 * first plot. The handlers look that plot up afresh on each call and check the command again
 * before obeying it. They then run a command object or, for a new formula, prepare the plot and
 * post the editor's command. The scatter, residual and movable-line commands first record the
 * graph through RecordGraphState and then change it, so the recorded step is what undo uses. The
 * histogram's scale command instead keeps itself and undoes by swapping two values.
 */
#include "vl_CScatterPlotMenuH.h"

#include "bdl_MDocument.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_CView.h"
#include "qel_UDeferredCommands.h"
#include "vl_CAxisCoordinationCommand.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CDistributionPlot.h"
#include "vl_CExpressionList.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_CGraphAxisLinks.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphLayout.h"
#include "vl_CMovableLineExpression.h"
#include "vl_CMovableLinePlot.h"
#include "vl_CScatterPlot.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kGraphMenuList = vl_UResourceIDs::kGraphMenuList;
constexpr int16_t kUndoList = vl_UResourceIDs::kGraphUndoList;
constexpr int32_t kEditFormulaCommand = vl_UCommands::kEditFormula;

// Items of the graph menu's texts.
constexpr int32_t kLeastSquaresLineItem = 2;
// The singular and plural texts are separate items; UpdateMenus picks one by the plot's line
// count.
constexpr int32_t kLeastSquaresLinesItem = 3;
constexpr int32_t kPlotValueItem = 6;
constexpr int32_t kMakeResidualPlotItem = 9;
constexpr int32_t kShowSquaresItem = 11;
constexpr int32_t kMedianMedianLineItem = 15;
constexpr int32_t kMedianMedianLinesItem = 16;
constexpr int32_t kLockInterceptItem = 30;
constexpr int32_t kPlotFunctionItem = 32;
// Make Residual Plot's text while it waits for one of several lines to be selected.
constexpr int32_t kSelectResidualLineItem = 39;

// Only the plot at index 0 is ever served; callers test the result for null before using it.
vl_CPlot* FirstPlotOf(vl_CGraphLayout& layout) { return layout.GetGraph().GetPlotAt(0); }

// Null both when there is no first plot and when it is of another kind, so one test covers the two
// cases.
vl_CScatterPlot* ScatterOf(vl_CGraphLayout& layout) { return dynamic_cast<vl_CScatterPlot*>(FirstPlotOf(layout)); }

// Records the graph's axis links and its whole state as one undo step with the texts, so
// that undoing it puts back the graph as it is now; the caller makes its change after.
// False, and nothing recorded, when the target is no graph component.
bool RecordGraphState(qel_MCommandOwner* target, int32_t undoItem, int32_t redoItem)
{
    // A component without graph content is refused as well. Callers must stop on false, or their
    // change would be made with no step to undo it.
    auto* component = dynamic_cast<vl_CGraphComponent*>(target);
    if (component == nullptr || component->GetGraphContent() == nullptr)
        return false;
    // Opened before the two commands below, so that both fall into the one step that Commit names.
    qel_CCompoundCommandScope scope(component->GetUndoHistory(), component);
    // The axis links belong to the document, not to the graph's content, so they need a command of
    // their own. Without a document or a coordination only the graph's state is recorded.
    if (auto* document = dynamic_cast<bdl_MDocument*>(component->GetOwner()))
        if (vl_CAxisCoordination* coordination = vl_CGraphAxisLinks::FindCoordination(*document))
            (new vl_CAxisCoordinationCommand(component, *coordination, document->GetOwnerID()))->Do(true);
    (new vl_CPreserveGraphStateCmd(component, *component->GetGraphContent()))->Do(true);
    scope.Commit(kUndoList, undoItem, redoItem);
    return true;
}

// Plot Value and Plot Function: the plot gets ready for a new formula of the kind, and the
// formula editor opens for it once the menu command has finished.
void PrepareNewFormula(qel_CView& view, vl_CGraphLayout& layout, vl_CPlot& plot, int32_t command)
{
    // Any selected expression is dropped, and the index set to none below, so that the editor
    // starts on a new formula rather than an existing one.
    if (vl_CExpressionList* expressions = layout.GetGraph().GetExpressionList())
        expressions->DeselectAll();
    plot.SetIndex(vl_MFormulaList::kNoneSelected);
    // Has to be set before the editor's command is posted, since it tells a plotted value from a
    // plotted function. Any command other than kGraphPlotValue counts as a function here.
    plot.SetNewFormulaKind(command == kGraphPlotValue ? kFormulaKeyPlottedValue : kFormulaKeyPlottedFunction);
    // Without a window nothing is posted, though the plot has already been prepared.
    if (const qel_CHostWindow* window = view.GetPlatformWindow())
        qel_UDeferredCommands::PostCommandForWindow(*window, kEditFormulaCommand);
}

// Gives -1 when the plot has no expression list, nothing is selected, or the selected expression
// is not a movable line's.
int32_t SelectedMovableLineID(const vl_CPlot& plot)
{
    const vl_CExpressionList* list = plot.GetExpressionList();
    const auto* selected =
        list != nullptr ? dynamic_cast<const vl_CMovableLineExpression*>(list->GetSelected()) : nullptr;
    return selected != nullptr ? selected->GetLineID() : -1;
}

// Finds a line's expression by the line's ID, so that it can be removed from the list; expressions
// of other kinds do not match.
class CIsExpressionOfLine : public vl_CExpressionList::FCompareExpression {
public:
    explicit CIsExpressionOfLine(int32_t id) : mID(id) {}
    bool operator()(const vl_CExpression& expression) const override
    {
        const auto* movable = dynamic_cast<const vl_CMovableLineExpression*>(&expression);
        return movable != nullptr && movable->GetLineID() == mID;
    }

private:
    int32_t mID;
};

} // namespace

// ---- vl_CScatterPlotMenuH

vl_CScatterPlotMenuH::vl_CScatterPlotMenuH(qel_CView& view, vl_CGraphLayout& layout) : mView(view), mLayout(layout) {}

bool vl_CScatterPlotMenuH::IsCommandEnabled(int32_t command) const
{
    vl_CScatterPlot* plot = ScatterOf(mLayout);
    if (plot == nullptr)
        return false;
    // The qualified name asks the movable-line base for its count; the GetLineCount in UpdateMenus
    // is looked up on the scatter plot itself.
    const bool movable = plot->vl_MMovableLineOwner::GetLineCount() > 0;
    const bool fitted = plot->IsLeastSquaresShown() || plot->IsMedianMedianShown();
    switch (command) {
    case kGraphLeastSquares:
    case kGraphMedianMedian:
    case kGraphPlotValue:
    case kGraphPlotFunction:
    case kGraphAddMovableLine:
        return true;
    case kGraphRemoveMovableLine:
        return vl_CMovableLineCommand::CanRemoveLine(plot);
    // Shared by the menu and by DoCommand, so a command that reads as off is also refused when it
    // arrives some other way.
    case kGraphLockIntercept:
        return movable || fitted;
    case kGraphMakeResidualPlot: {
        int32_t kind = 0;
        int32_t id = -1;
        int32_t index = -1;
        plot->ChooseResidualLine(kind, id, index);
        // A kind outside this range, such as one left by an undecided choice, means there is no
        // line to use. An existing residual plot enables the command regardless, because it can
        // then be removed.
        return (kind >= kResidualMovableLine && kind <= kResidualFunction) || plot->HasResidualPlot();
    }
    case kGraphShowSquares:
        return movable || fitted || plot->CountFormulasOfKind(kFormulaKeyPlottedFunction) > 0 ||
               plot->CountFormulasOfKind(kFormulaKeyPlottedValue) > 0;
    default:
        return false;
    }
}

bool vl_CScatterPlotMenuH::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    vl_CScatterPlot* plot = ScatterOf(mLayout);
    if (!update || menuBar == nullptr || plot == nullptr)
        return false;
    // Counted once for both fitted-line items, so their texts change together.
    const bool plural = plot->GetLineCount() >= 2;
    const struct {
        int32_t command;
        int32_t item;
        bool marked;
    } items[] = {
        {kGraphLeastSquares, plural ? kLeastSquaresLinesItem : kLeastSquaresLineItem, plot->IsLeastSquaresShown()},
        {kGraphMedianMedian, plural ? kMedianMedianLinesItem : kMedianMedianLineItem, plot->IsMedianMedianShown()},
        {kGraphPlotValue, kPlotValueItem, false},
        {kGraphPlotFunction, kPlotFunctionItem, false},
        {kGraphLockIntercept, kLockInterceptItem, plot->IsInterceptLocked()},
        {kGraphMakeResidualPlot, kMakeResidualPlotItem, plot->HasResidualPlot()},
        {kGraphShowSquares, kShowSquaresItem, plot->AreSquaresShown()},
    };
    // Text, state and mark are set on every update, also when a mark is false, so nothing remains
    // from an earlier state of the plot.
    for (const auto& item : items) {
        menuBar->SetCommandTextFromResource(item.command, kGraphMenuList, item.item);
        menuBar->EnableCommand(item.command, IsCommandEnabled(item.command));
        menuBar->SetCommandMark(item.command, item.marked);
    }
    // With several lines and none of them selected, the item says why it is off.
    if (!IsCommandEnabled(kGraphMakeResidualPlot) && plot->CountResidualCandidates() >= 2)
        menuBar->SetCommandTextFromResource(kGraphMakeResidualPlot, kGraphMenuList, kSelectResidualLineItem);
    menuBar->EnableCommand(kGraphAddMovableLine, true);
    menuBar->EnableCommand(kGraphRemoveMovableLine, IsCommandEnabled(kGraphRemoveMovableLine));
    return false;
}

bool vl_CScatterPlotMenuH::ObeyCommand(const qel_CMenuEvent& event) { return DoCommand(event.GetCommand()); }

bool vl_CScatterPlotMenuH::DoCommand(int32_t command)
{
    vl_CScatterPlot* plot = ScatterOf(mLayout);
    if (plot == nullptr || !IsCommandEnabled(command))
        return false;
    switch (command) {
    case kGraphLeastSquares:
    case kGraphShowSquares:
    case kGraphMedianMedian:
    case kGraphLockIntercept:
        (new vl_CScatterMenuCommand(mView.GetCommandOwner(), command, mLayout))->Do(true);
        return true;
    case kGraphPlotValue:
    case kGraphPlotFunction:
        // No undo step is recorded here; this only gets the plot ready and posts the editor's
        // command.
        PrepareNewFormula(mView, mLayout, *plot, command);
        return true;
    case kGraphAddMovableLine:
    case kGraphRemoveMovableLine:
        (new vl_CMovableLineCommand(mView.GetCommandOwner(), mLayout,
                                    command == kGraphAddMovableLine ? vl_CMovableLineCommand::kAdd
                                                                    : vl_CMovableLineCommand::kRemove))
            ->Do(true);
        return true;
    case kGraphMakeResidualPlot: {
        int32_t kind = 0;
        int32_t id = -1;
        int32_t index = -1;
        // The same choice that IsCommandEnabled made, repeated here because its results are needed
        // now.
        plot->ChooseResidualLine(kind, id, index);
        const bool remove = plot->HasResidualPlot();
        if (remove) {
            // The residual plot that exists goes, whatever line is chosen now.
            plot->GetResidualPlot()->GetResidualLine(kind, id);
            // Kind and ID now name the existing plot's line, so an index from the fresh choice
            // would belong to another line. Removal does not use it.
            index = -1;
        }
        (new vl_CMakeResidualPlotCommand(mView.GetCommandOwner(), mLayout, kind, id, index, remove))->Do(true);
        return true;
    }
    default:
        return false;
    }
}

// ---- vl_CFunctionPlotMenuH

vl_CFunctionPlotMenuH::vl_CFunctionPlotMenuH(qel_CView& view, vl_CGraphLayout& layout) : mView(view), mLayout(layout)
{
}

bool vl_CFunctionPlotMenuH::IsCommandEnabled(int32_t command) const
{
    // The plot is told by its class ID here, not by a cast as for the scatter plot and the
    // histogram.
    vl_CPlot* plot = FirstPlotOf(mLayout);
    if (plot == nullptr || plot->GetClassID() != kPlotKindFunction)
        return false;
    switch (command) {
    case kGraphAddMovableLine:
    case kGraphPlotValue:
    case kGraphPlotFunction:
        return true;
    case kGraphRemoveMovableLine:
        return vl_CMovableLineCommand::CanRemoveLine(plot);
    default:
        return false;
    }
}

bool vl_CFunctionPlotMenuH::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    vl_CPlot* plot = FirstPlotOf(mLayout);
    if (!update || menuBar == nullptr || plot == nullptr || plot->GetClassID() != kPlotKindFunction)
        return false;
    // Only the enabled state is set; unlike the scatter plot's handler this one leaves texts and
    // marks alone.
    for (int32_t command : {kGraphAddMovableLine, kGraphPlotValue, kGraphPlotFunction, kGraphRemoveMovableLine})
        menuBar->EnableCommand(command, IsCommandEnabled(command));
    menuBar->EnableCommand(kGraphRescaleAxes, false);
    return false;
}

bool vl_CFunctionPlotMenuH::ObeyCommand(const qel_CMenuEvent& event) { return DoCommand(event.GetCommand()); }

bool vl_CFunctionPlotMenuH::DoCommand(int32_t command)
{
    vl_CPlot* plot = FirstPlotOf(mLayout);
    // Also covers a null plot, which is why the plot can be dereferenced below without a test of
    // its own.
    if (!IsCommandEnabled(command))
        return false;
    // Once these two are handled, the only enabled commands left are adding and removing a movable
    // line, so the choice below needs just one comparison.
    if (command == kGraphPlotValue || command == kGraphPlotFunction) {
        PrepareNewFormula(mView, mLayout, *plot, command);
        return true;
    }
    (new vl_CMovableLineCommand(mView.GetCommandOwner(), mLayout,
                                command == kGraphAddMovableLine ? vl_CMovableLineCommand::kAdd
                                                                : vl_CMovableLineCommand::kRemove))
        ->Do(true);
    return true;
}

// ---- vl_CHistogramMenuH

vl_CHistogramMenuH::vl_CHistogramMenuH(qel_CView& view, vl_CGraphLayout& layout) : mView(view), mLayout(layout) {}

// The -1 does double duty: DoCommand uses it to refuse foreign commands, and UpdateMenus to skip
// foreign items of the submenu.
int32_t vl_CHistogramMenuH::ScaleOfCommand(int32_t command)
{
    switch (command) {
    case kGraphScaleFrequency:
        return vl_CHistogram::kCount;
    case kGraphScaleRelativeFrequency:
        return vl_CHistogram::kRelativeFrequency;
    case kGraphScaleDensity:
        return vl_CHistogram::kDensity;
    case kGraphScaleRelativePercentage:
        return vl_CHistogram::kRelativePercentage;
    default:
        return -1;
    }
}

bool vl_CHistogramMenuH::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    auto* histogram = dynamic_cast<vl_CHistogram*>(FirstPlotOf(mLayout));
    if (!update || menuBar == nullptr || histogram == nullptr)
        return false;
    menuBar->EnableCommand(kGraphScaleMenu, true);
    for (int32_t command :
         {kGraphScaleFrequency, kGraphScaleRelativeFrequency, kGraphScaleRelativePercentage, kGraphScaleDensity}) {
        menuBar->EnableCommand(command, true);
        menuBar->SetCommandMark(command, histogram->GetScale() == ScaleOfCommand(command));
    }
    // The scales usually hang from the "Scale" item, where the bar's lookup does not reach.
    int32_t index = -1;
    // The lookup gives the menu that holds the "Scale" item and puts the item's position in index,
    // which then leads to the submenu. If no menu is found, the submenu step is skipped.
    qel_CMenu* menu = menuBar->FindCommand(kGraphScaleMenu, index);
    if (qel_CMenu* scales = menu != nullptr ? menu->GetSubmenuOfItem(index) : nullptr) {
        for (int32_t i = 0; i < scales->CountItems(); ++i) {
            const int32_t scale = ScaleOfCommand(scales->GetItemCommand(i));
            // Items of the submenu that are not scales keep whatever state they have.
            if (scale == -1)
                continue;
            scales->EnableItem(i, true);
            scales->SetItemMark(i, histogram->GetScale() == scale);
        }
    }
    return false;
}

bool vl_CHistogramMenuH::ObeyCommand(const qel_CMenuEvent& event) { return DoCommand(event.GetCommand()); }

bool vl_CHistogramMenuH::DoCommand(int32_t command)
{
    auto* histogram = dynamic_cast<vl_CHistogram*>(FirstPlotOf(mLayout));
    const int32_t scale = ScaleOfCommand(command);
    // Choosing the current scale has to stop here: a command made for it would swap two equal
    // values and still be run as a step.
    if (histogram == nullptr || scale == -1 || histogram->GetScale() == scale)
        return false;
    (new vl_CSetHistScaleCommand(mView.GetCommandOwner(), mLayout, scale))->Do(true);
    return true;
}

// ---- vl_CScatterMenuCommand

vl_CScatterMenuCommand::vl_CScatterMenuCommand(qel_MCommandOwner* target, int32_t command, vl_CGraphLayout& layout)
    // Not kept itself: the step it records is the change.
    : qel_CIDCommand(target, command, kUndoSingleAction, false, false), mLayout(layout)
{
}

void vl_CScatterMenuCommand::DoIt()
{
    vl_CScatterPlot* plot = ScatterOf(mLayout);
    if (plot == nullptr)
        return;
    // The texts say what the change does, read from the state before it.
    int32_t undoItem = 0;
    // An identifier outside these four returns before anything is recorded. The redo text is the
    // item after the undo text: hiding the squares uses 6 and 7, showing them 8 and 9.
    switch (GetIdentifier()) {
    case kGraphLeastSquares:
        undoItem = plot->IsLeastSquaresShown() ? 2 : 4;
        break;
    case kGraphShowSquares:
        undoItem = plot->AreSquaresShown() ? 6 : 8;
        break;
    case kGraphMedianMedian:
        undoItem = plot->IsMedianMedianShown() ? 38 : 40;
        break;
    case kGraphLockIntercept:
        // One pair of texts serves both directions of the toggle.
        undoItem = 44;
        break;
    default:
        return;
    }
    // Must stand between the two switches: the texts need the state before the change, and the
    // record has to hold that same state.
    if (!RecordGraphState(GetTarget(), undoItem, undoItem + 1))
        return;
    switch (GetIdentifier()) {
    case kGraphLeastSquares:
        plot->ToggleLeastSquares();
        break;
    case kGraphShowSquares:
        plot->ToggleSquares();
        break;
    case kGraphMedianMedian:
        plot->ToggleMedianMedian();
        break;
    case kGraphLockIntercept:
        // Toggled before the lines are looked at, since the question of which lines need placing
        // depends on the lock's new state.
        plot->ToggleInterceptLock();
        // A line the lock took off the axes is placed anew.
        if (auto* x = dynamic_cast<vl_CCellLinearAxis*>(plot->GetCoordinateSpace()->GetAxis(0)))
            if (auto* y = dynamic_cast<vl_CCellLinearAxis*>(plot->GetCoordinateSpace()->GetAxis(1)))
                for (int32_t i = 0; i < plot->vl_MMovableLineOwner::GetLineCount(); ++i)
                    if (vl_CMovableLine* line = plot->GetLineAt(i); line->NeedsPlacement(*x, *y))
                        line->Place(*x, *y);
        break;
    default:
        break;
    }
}

// ---- vl_CMakeResidualPlotCommand

vl_CMakeResidualPlotCommand::vl_CMakeResidualPlotCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout,
                                                         int32_t kind, int32_t id, int32_t index, bool remove)
    : qel_CIDCommand(target, kGraphMakeResidualPlot, kUndoSingleAction, false, false),
      mLayout(layout),
      mKind(kind),
      mID(id),
      mIndex(index),
      mRemove(remove)
{
}

void vl_CMakeResidualPlotCommand::DoIt()
{
    // The plot is tested first, so without a scatter plot the recording is not reached and no
    // empty step appears. Items 54 and 55 name making the plot, 56 and 57 removing it.
    if (ScatterOf(mLayout) == nullptr || !RecordGraphState(GetTarget(), mRemove ? 56 : 54, mRemove ? 57 : 55))
        return;
    // Removal goes by kind and ID alone; the index matters only when the plot is made.
    if (mRemove)
        mLayout.RemoveResidualPlot(kGraphMakeResidualPlot, static_cast<uint32_t>(mKind), mID);
    else
        mLayout.MakeResidualPlot(kGraphMakeResidualPlot, static_cast<uint32_t>(mKind), mID, mIndex);
}

// ---- vl_CMovableLineCommand

vl_CMovableLineCommand::vl_CMovableLineCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout, EMode mode)
    : qel_CCommand(target, kUndoSingleAction, false, false), mLayout(layout), mMode(mode)
{
}

bool vl_CMovableLineCommand::CanRemoveLine(vl_CPlot* plot)
{
    // The cast gives null for a null plot as well as for one that carries no movable lines.
    auto* owner = dynamic_cast<vl_MMovableLineOwner*>(plot);
    if (owner == nullptr)
        return false;
    const int32_t selected = SelectedMovableLineID(*plot);
    // A single line needs no selection. With three lines, one must be selected and its ID must
    // still belong to this owner.
    return owner->GetLineCount() == 1 || (selected != -1 && owner->HasLineWithID(selected));
}

void vl_CMovableLineCommand::DoIt()
{
    vl_CPlot* plot = FirstPlotOf(mLayout);
    auto* owner = dynamic_cast<vl_MMovableLineOwner*>(plot);
    vl_CCoordinateSpace* space = plot != nullptr ? plot->GetCoordinateSpace() : nullptr;
    auto* x = space != nullptr ? dynamic_cast<vl_CCellLinearAxis*>(space->GetAxis(0)) : nullptr;
    auto* y = space != nullptr ? dynamic_cast<vl_CCellLinearAxis*>(space->GetAxis(1)) : nullptr;
    // All conditions are settled before the recording below, so a command that can do nothing
    // leaves no step. Both axes must be linear even for a removal.
    if (owner == nullptr || x == nullptr || y == nullptr || (mMode == kRemove && !CanRemoveLine(plot)))
        return;
    // Adding uses items 30 and 31, removing 28 and 29.
    if (!RecordGraphState(GetTarget(), mMode == kAdd ? 30 : 28, mMode == kAdd ? 31 : 29))
        return;
    if (mMode == kAdd) {
        const int32_t id = owner->AddMovableLine();
        // A plot that makes the line's expression only in its upkeep gets it now.
        if (dynamic_cast<vl_CMovableLinePlot*>(plot) == nullptr)
            plot->UpdateExpressions();
        // Placed only after the expressions are up to date, and before the notice goes out, so
        // listeners find a line that already has its position.
        if (vl_CMovableLine* line = owner->FindLine(id))
            line->Place(*x, *y);
        owner->GetOwnerNotifier()->Notify(kNotifyPlottedFormulasChanged);
        return;
    }
    // This kind of plot removes its line itself, so no ID is looked up and no notice is sent from
    // here.
    if (auto* linePlot = dynamic_cast<vl_CMovableLinePlot*>(plot)) {
        linePlot->RemoveMovableLine();
        return;
    }
    // An only line is taken whatever is selected. Otherwise CanRemoveLine has already made sure
    // that the selected ID belongs to one of the owner's lines.
    const int32_t id = owner->GetLineCount() == 1 ? owner->GetFirstLine()->GetID() : SelectedMovableLineID(*plot);
    // The expression goes first: it reads its line until it is gone.
    if (vl_CExpressionList* list = plot->GetExpressionList())
        list->RemoveFirst(CIsExpressionOfLine(id));
    owner->RemoveLine(id);
    // Sent last, when both the expression and the line are gone.
    owner->GetOwnerNotifier()->Notify(kNotifyPlottedFormulaRemoved);
}

// ---- vl_CSetHistScaleCommand

vl_CSetHistScaleCommand::vl_CSetHistScaleCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout, int32_t scale)
    : qel_CCommand(target, kUndoSingleAction, true, true), mLayout(layout), mScale(scale)
{
    // The names are fixed here because the command itself is the undo step, unlike the commands
    // above, which name the step they record.
    SetUndoRedoNames(kUndoList, 72, 73);
}

void vl_CSetHistScaleCommand::DoIt()
{
    auto* histogram = dynamic_cast<vl_CHistogram*>(FirstPlotOf(mLayout));
    if (histogram == nullptr)
        return;
    // After the first run mScale holds the scale that was replaced, so running again puts it back.
    // Changing from count to density leaves count stored; undo shows count and stores density for
    // redo.
    const int32_t old = histogram->GetScale();
    histogram->SetScale(mScale);
    mScale = old;
}
