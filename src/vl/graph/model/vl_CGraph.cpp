/*
 * Keeps a graph's attribute placement, axes and plots in step with the data node and with one
 * another. An edit of the attributes runs inside ChangeAttributes, which can roll it back, alters
 * the placement and ends in Rebuild; that keeps the first plot or picks another kind, builds the
 * axes and calls Refresh. Notices from the node, the plots and their engines arrive in
 * ReceiveNotification and end in new titles, grown axes or a rebuild; inside a change batch they
 * mostly set a flag that the batch's end works off. Plot 0 answers for the axes, plot 1 is its
 * companion, and a linked residual graph is a second graph that may borrow axes from this one. A
 * layer is read in the order it was written, and FinishAfterRead must follow before the graph
 * hears its data again.
 */
#include "vl_CGraph.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UStringLists.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAttributePlacement.h"
#include "vl_CAttributeReference.h"
#include "vl_CAxisList.h"
#include "vl_CAxisSynchronizer.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCellAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CExpressionList.h"
#include "vl_CGraphAxisNameHelper.h"
#include "vl_CGraphSpec.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CNullAxis.h"
#include "vl_CNullPlot.h"
#include "vl_COperandList.h"
#include "vl_CPlot.h"
#include "vl_CProportionalAxis.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_CThingNotification.h"
#include "vl_CUnitRegistry.h"
#include "vl_CPlotCreator.h"
#include "vl_UAttributeValues.h"
#include "vl_UCommands.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// 'STOf': the node stacks fewer than two attributes now.
constexpr qel_FourCC kNotifyStackingOff = qel_FourChar("STOf");

// The nodes' codes the graph listens for.
// Not 'Ccvl': a value change reaches the graph through its first plot's engine only, which
// has taken the change in by then (the node's own notice comes first, while the engine
// still answers with the old values).
constexpr qel_FourCC kNodeCodes[] = {kNotifyAttributeRemoved, kNotifyAllCleared,      kNotifyAttributeRenamed,
                                     kNotifyAttributeChanged, kNotifySourceAttached,  kNotifySourceDetached,
                                     kNotifySourcesChanged,   kNotifyCategoriesChanged, kNotifyChangeBatchBegins,
                                     kNotifyChangeBatchEnds,  kNotifyStackingOff};

// The notices of the cases that the first plot's engine passes on, heard by the graph
// beside its node's: the value changes the graph itself follows, and the rest for its
// views. Every plot's engine brings them alike.
constexpr qel_FourCC kEngineCaseCodes[] = {kNotifyCaseValuesChanged, kNotifyChangeBatchEnds, kNotifyCasesRemoved,
                                           kNotifyAllCleared, kNotifySelectionChanged, kNotifyCategoriesChanged};

// The kind of value change below which a 'Ccvl' may change what the attributes are.
constexpr int32_t kValueOnlyChangeKind = 3;

// Gives null for a kind outside the four, which BuildAxes takes as the sign to keep the axis it
// has.
std::unique_ptr<vl_CAxis> MakeAxisOfKind(int32_t kind, int32_t axisIndex)
{
    switch (kind) {
    case kAxisKindNull:
        return std::make_unique<vl_CNullAxis>(axisIndex);
    case kAxisKindCell:
        return std::make_unique<vl_CCellAxis>(axisIndex);
    case kAxisKindCellLinear:
        return std::make_unique<vl_CCellLinearAxis>(axisIndex);
    case kAxisKindProportional:
        return std::make_unique<vl_CProportionalAxis>(axisIndex);
    default:
        return nullptr;
    }
}

// The two kinds that NameAxes gives an operand name helper; null axes and plain cell axes get
// none.
bool IsNumericKind(int32_t kind) { return kind == kAxisKindCellLinear || kind == kAxisKindProportional; }

} // namespace

// The plain pointers are borrowed and must outlive the graph; the plots and the space are owned.
// Members are destroyed in reverse order, so the space would go before the plots that point to it,
// which is why the destructor empties `plots` itself.
struct vl_CGraph::SImpl {
    // Only handed on to the plots, creators and archivers; the graph never looks into it.
    const void* context = nullptr;
    vl_CStackedAttributesNode* node = nullptr;
    // Indexed by role. The list may be null or shorter than the four roles the loops ask for, so
    // reads by role go through GetEngine.
    Engines* engines = nullptr;
    // A slot can be null, because InstallPlot pads the vector when it fills an index past the end.
    // Loops over it must test each entry.
    std::vector<std::unique_ptr<vl_CPlot>> plots;
    vl_CAttributePlacement placement;
    vl_COperandList* operandList = nullptr;
    vl_CGraphSpec* graphSpec = nullptr;
    vl_CExpressionList* expressionList = nullptr;
    vl_CCoordinateSpace space;
    // Not owned. While it is set, rescaling, operand updates and rebuilds carry on into that graph
    // too.
    vl_CGraph* residualGraph = nullptr;
    bool isResidual = false;
    // Asked by GrowAxesToData before it moves an axis; an empty function means growth is allowed.
    std::function<bool()> mayGrow;
    uint8_t showAxisLinks = 0;
    // Set when a source change inside a batch left attributes unbound; the batch's end then
    // rebuilds.
    bool deferRebuild = false;
    // Set when cases or categories arrived inside a batch; the batch's end then grows the axes
    // once.
    bool deferRescale = false;
    // Set when values or attributes changed inside a batch; titles, formats and engines are
    // brought up to date at its end.
    bool deferProperties = false;
    // Value changes while the user drags values: the axes grow when the last hold goes.
    int32_t valueRescaleHolds = 0;
    // Says that at least one value change came during a hold, so that a release without any change
    // leaves the axes alone.
    bool heldRescale = false;
    // Values changed inside a change batch of the first plot's engine.
    bool deferValueRescale = false;
    // The attributes or their sources changed since the last rebuild. It travels as the replace
    // argument of the rescale, so that bounds are taken afresh for new attributes but only grown
    // for old ones, and is cleared once the rebuild has used it.
    bool changed = false;
    // On from ReadLayer to the end of FinishAfterRead. In between, only notices about a plot's
    // engine going or being replaced are acted on.
    bool reading = false;
};

// The pointers are stored before Reset runs, because Reset already makes a null plot from the
// context, the spec and the expression list and builds the axes with the engines. A new graph is
// thus never without a plot.
vl_CGraph::vl_CGraph(const void* context, vl_CStackedAttributesNode* node, Engines* engines,
                     vl_COperandList* operandList, vl_CGraphSpec* graphSpec, vl_CExpressionList* expressionList,
                     bool isResidual)
    : mImpl(std::make_unique<SImpl>())
{
    mImpl->context = context;
    mImpl->node = node;
    mImpl->engines = engines;
    mImpl->operandList = operandList;
    mImpl->graphSpec = graphSpec;
    mImpl->expressionList = expressionList;
    mImpl->isResidual = isResidual;
    for (const qel_FourCC code : kNodeCodes)
        ListenTo(node, code);
    ListenTo(&mImpl->space, kNotifyGraphObjectSelected);
    ListenTo(&mImpl->space, kNotifyGraphCasesSelected);
    ListenTo(&mImpl->space, kNotifyAxisLinkSelectionChanged);
    Reset();
}

vl_CGraph::~vl_CGraph()
{
    // The plots go first: they hold the space and the operand list.
    DeletePlots();
}

// ---- What the graph holds

vl_CStackedAttributesNode* vl_CGraph::GetCaseDataNode() const { return mImpl->node; }
vl_CGraphSpec* vl_CGraph::GetGraphSpec() const { return mImpl->graphSpec; }
vl_CExpressionList* vl_CGraph::GetExpressionList() const { return mImpl->expressionList; }
const void* vl_CGraph::GetContext() const { return mImpl->context; }
bool vl_CGraph::IsResidual() const { return mImpl->isResidual; }
bool vl_CGraph::HasResidualGraph() const { return mImpl->residualGraph != nullptr; }
vl_CGraph* vl_CGraph::GetResidualGraph() const { return mImpl->residualGraph; }
// Only sets the link and passes on the growth gate; the plots are not joined here, as
// LinkResidualGraph and MakeResidual do. Null unlinks.
void vl_CGraph::SetResidualGraph(vl_CGraph* residual)
{
    mImpl->residualGraph = residual;
    if (residual != nullptr)
        residual->SetAxisGrowthGate(mImpl->mayGrow);
}
vl_CAttributePlacement& vl_CGraph::GetPlacement() const { return mImpl->placement; }
vl_CCoordinateSpace& vl_CGraph::GetCoordinateSpace() const { return mImpl->space; }
bool vl_CGraph::IsReading() const { return mImpl->reading; }
// Counts empty slots too, so an index below the count can still give a null plot.
int32_t vl_CGraph::GetPlotCount() const { return static_cast<int32_t>(mImpl->plots.size()); }

// Null for an index out of range as well as for an empty slot. Callers lean on this: GetLastPlot
// on a graph with no plots asks for index -1, and FindPlotWithoutSelectedFormula passes on a -1
// that means none.
vl_CPlot* vl_CGraph::GetPlotAt(int32_t index) const
{
    if (index < 0 || index >= GetPlotCount())
        return nullptr;
    return mImpl->plots[static_cast<size_t>(index)].get();
}

vl_CPlot* vl_CGraph::GetFirstPlot() const { return GetPlotAt(0); }
vl_CPlot* vl_CGraph::GetLastPlot() const { return GetPlotAt(GetPlotCount() - 1); }

// Empty slots are left out, so `func` gets a reference that is there. A plot added during the walk
// is not visited, and `func` must not destroy a plot still to come, since the snapshot holds plain
// pointers.
void vl_CGraph::DoToEachPlot(const std::function<void(vl_CPlot&)>& func) const
{
    // A snapshot of the pointers: a plot's reaction must not invalidate the loop.
    std::vector<vl_CPlot*> plots;
    for (const auto& plot : mImpl->plots) {
        if (plot != nullptr)
            plots.push_back(plot.get());
    }
    for (vl_CPlot* plot : plots)
        func(*plot);
}

void vl_CGraph::DoToEachAxis(const std::function<void(vl_CAxis&, int32_t)>& func) const
{
    mImpl->space.DoToEachAxis(func);
}

// ---- What the axes show

void vl_CGraph::GetFirstPlacedAttribute(int32_t axisIndex, vl_CAttributeReference& reference) const
{
    mImpl->placement.GetFirst(axisIndex, reference);
}

// While the node stacks, the placement holds the node's value and group references instead of the
// user's attributes. The axis of role 0 therefore answers with the stack and the axis of role 1
// with none: with three attributes stacked the counts are 3 and 0. Places with another role, such
// as the legend, still count their own entries.
int32_t vl_CGraph::GetAttributeCount(int32_t axisIndex) const
{
    if (mImpl->node != nullptr && mImpl->node->IsStacking()) {
        const int32_t role = mImpl->space.FindRoleOfAxisIndex(axisIndex);
        if (role == 0)
            return mImpl->node->GetStackedCount();
        if (role == 1)
            return 0;
    }
    return mImpl->placement.CountEntries(axisIndex);
}

// Follows the same split as GetAttributeCount, so that positions below that count name the
// attributes it counted. The axis of role 1 gets a default reference while stacking.
void vl_CGraph::GetAttributeAt(int32_t axisIndex, int32_t position, vl_CAttributeReference& reference) const
{
    if (mImpl->node != nullptr && mImpl->node->IsStacking()) {
        const int32_t role = mImpl->space.FindRoleOfAxisIndex(axisIndex);
        if (role == 0) {
            mImpl->node->GetStackedAttribute(position, reference);
            return;
        }
        if (role == 1) {
            reference = vl_CAttributeReference();
            return;
        }
    }
    mImpl->placement.GetEntry(axisIndex, position, reference);
}

bool vl_CGraph::GetShowAxisLinks() const { return mImpl->showAxisLinks != 0; }

// Sends the notice even when the setting was already the same.
void vl_CGraph::SetShowAxisLinks(bool show)
{
    mImpl->showAxisLinks = show ? 1 : 0;
    Notify(kNotifyGraphShowLinksChanged);
}

// The first plot alone decides, and without a plot nothing can be added.
bool vl_CGraph::CanAddAttributeOnAxis(int32_t axisIndex) const
{
    vl_CPlot* plot = GetFirstPlot();
    return plot != nullptr && plot->CanAddAttributeOnAxis(axisIndex);
}

// The walk over the axes cannot be broken off, so the null test is what keeps the first selected
// axis when two are selected.
vl_CAxis* vl_CGraph::GetSelectedLinkAxis() const
{
    vl_CAxis* selected = nullptr;
    DoToEachAxis([&selected](vl_CAxis& axis, int32_t) {
        if (selected == nullptr && axis.IsLinkSelected())
            selected = &axis;
    });
    return selected;
}

// Cell axes grow step by step when animation is wanted; other axes, and cell axes without
// animation, go straight to factor 1.
void vl_CGraph::OpenAxes(bool animate)
{
    DoToEachAxis([animate](vl_CAxis& axis, int32_t) {
        auto* cells = dynamic_cast<vl_CCellAxis*>(&axis);
        if (animate && cells != nullptr)
            cells->AnimateGrowth();
        else
            axis.SetScaleFactor(1, true);
    });
}

// The notice is sent in each axis's own name, so that it reaches what listens to that axis. No
// flag changes here; ClearAxisLinks does that.
void vl_CGraph::BreakAxisLinks()
{
    DoToEachAxis([](vl_CAxis& axis, int32_t) { axis.Notify(kNotifyAxisBreakLinks); });
}

void vl_CGraph::ClearAxisLinks()
{
    DoToEachAxis([](vl_CAxis& axis, int32_t) { axis.SetLinked(false); });
}

// A selected index below 0 means that the plot has no formula selected. Gives -1 when every plot
// has one or there are no plots.
int32_t vl_CGraph::IndexOfPlotWithoutSelectedFormula() const
{
    for (int32_t i = 0; i < GetPlotCount(); ++i) {
        vl_CPlot* plot = GetPlotAt(i);
        if (plot != nullptr && plot->GetSelectedFormulaIndex() < 0)
            return i;
    }
    return -1;
}

vl_CPlot* vl_CGraph::FindPlotWithoutSelectedFormula() const { return GetPlotAt(IndexOfPlotWithoutSelectedFormula()); }

// Adds the graph's own items first and, only with `full`, a separator and the items of each plot.
// The numbers beside the commands are positions in the menu text list, so they must move together
// with that list.
void vl_CGraph::AddMenuItems(vl_MPlotMenuInstaller& installer, bool full) const
{
    struct SItem {
        int32_t command;
        int32_t item;
    };
    // Remove X, Remove Y, Remove Legend, Show Axis Links, then the unlink item of a
    // selected link, Rescale and Format Numbers.
    const SItem before[] = {{vl_UCommands::kRemoveX, 17},
                            {vl_UCommands::kRemoveY, 18},
                            {vl_UCommands::kRemoveLegend, 22},
                            {vl_UCommands::kShowLinks, 23}};
    const SItem after[] = {{vl_UCommands::kRescale, 29}, {vl_UCommands::kFormatNumbers, 35}};
    qel_CStringListReader reader = OpenStringListReader(kMenuTextList);
    const auto add = [&](const SItem& item) {
        qel_CString text;
        TryReadStringListItem(reader, item.item, text);
        installer.AddItem(text, item.command);
    };
    for (const SItem& item : before)
        add(item);
    // Both unlink items carry the same command and differ only in their text, item 27 for the
    // horizontal axis and 28 for the vertical one.
    const vl_CAxis* horizontal = mImpl->space.GetAxis(0);
    const vl_CAxis* vertical = mImpl->space.GetAxis(1);
    if (horizontal != nullptr && horizontal->IsLinkSelected())
        add({vl_UCommands::kUnlink, 27});
    if (vertical != nullptr && vertical->IsLinkSelected())
        add({vl_UCommands::kUnlink, 28});
    for (const SItem& item : after)
        add(item);
    if (!full)
        return;
    installer.AddSeparator();
    DoToEachPlot([&installer](vl_CPlot& plot) { plot.InstallMenuItems(installer); });
}

// ---- Axes and plots

vl_CAxis* vl_CGraph::GetAxis(int32_t axisIndex)
{
    // Only axis 2, the legend's, is made on demand. Axes 0 and 1 come from BuildAxes or a read
    // layer, and a missing one is answered with null.
    vl_CAxis* axis = mImpl->space.GetAxis(axisIndex);
    if (axis != nullptr || axisIndex != 2)
        return axis;
    auto legend = std::make_unique<vl_CCellLinearAxis>(2);
    vl_CCellLinearAxis* made = legend.get();
    // AdoptAxis takes a pointer to the base class by reference, so ownership moves into one of
    // that type first; `made` keeps the derived type for the calls below.
    std::unique_ptr<vl_CAxis> holder = std::move(legend);
    mImpl->space.AdoptAxis(2, holder);
    made->SetOperandNameHelper(std::make_unique<vl_CLegendAxisNameHelper>());
    if (mImpl->operandList != nullptr)
        made->AddOperandsTo(*mImpl->operandList);
    // An axis made this late has missed AssignProperties, so it gets its format and title here in
    // the same way.
    if (vl_CPlot* plot = GetFirstPlot()) {
        const uint16_t unit = plot->GetAxisUnitForAxis(2);
        // Format 1 is for date and time units, 0 for the rest. Unit 0 stands for no unit and is
        // not looked up.
        made->SetFormat(unit != 0 && vl_CUnitRegistry::Instance().IsDateTimeUnit(unit) ? 1 : 0);
        vl_SStyledLabel label;
        plot->GetAxisLabelExpressionForAxis(2, label);
        made->SetDefaultLabel(label.GetPlainText());
    }
    return made;
}

// Role 4 is a numeric legend attribute (ConfigurePlotEngine gives it out), so it goes through
// GetAxis, and asking for it can create the axis.
vl_CAxis* vl_CGraph::GetAxisForRole(int32_t role)
{
    if (role == 4)
        return GetAxis(2);
    return mImpl->space.GetAxisForRole(role);
}

void vl_CGraph::DeletePlots()
{
    // Listening ends before anything is destroyed; otherwise a notice sent by a dying plot or
    // engine would come back to a graph that is taking its plots apart.
    for (auto& plot : mImpl->plots) {
        if (plot != nullptr) {
            StopListening(plot.get());
            if (vl_CAnalysisEngine* engine = plot->GetAnalysisEngine())
                StopListening(engine);
        }
    }
    // Out of the vector before they go, so that nothing their destruction causes finds them.
    std::vector<std::unique_ptr<vl_CPlot>> doomed = std::move(mImpl->plots);
    mImpl->plots.clear();
    doomed.clear();
}

// Brings the graph back to an empty placement and a null plot. The plots go before the spaces are
// reset because they point into them, and the placement is cleared before InstallPlot, which lets
// the plot describe its axes from it.
void vl_CGraph::Reset()
{
    DeletePlots();
    // A residual graph may show axes borrowed from this space, so the whole chain is reset
    // together.
    for (vl_CGraph* graph = this; graph != nullptr; graph = graph->mImpl->residualGraph)
        graph->mImpl->space.Reset();
    mImpl->placement.Clear();
    auto plot = std::make_unique<vl_CNullPlot>(mImpl->context, mImpl->graphSpec, mImpl->expressionList);
    plot->AttachAnalysisEngine();
    InstallPlot(std::move(plot), false, -1);
    RescaleAxes(true, false);
    // The empty plot's axes show their titles ("Drop an attribute here.") from the start,
    // as they do after the graph is read back.
    AssignProperties();
}

// The plot must already be in its slot: ListenToPlotEngine compares it with the first plot to tell
// how much of its engine to hear, and a plot not yet stored would be taken for a companion.
void vl_CGraph::ListenToPlot(vl_CPlot& plot)
{
    for (const qel_FourCC code :
         {kNotifyFormulaListChanged, kNotifyPlottedFormulaRemoved, kNotifyPlottedFormulasChanged,
          kNotifyGraphObjectSelected, kNotifyGraphCasesSelected, kNotifyPlotEngineGoing, kNotifyPlotEngineReplaced})
        ListenTo(&plot, code);
    ListenToPlotEngine(plot);
}

// Without an engine there is nothing to hear yet; the notice that the engine was replaced leads
// back here. A companion's engine is heard for new cases and engine changes only.
void vl_CGraph::ListenToPlotEngine(vl_CPlot& plot)
{
    vl_CAnalysisEngine* engine = plot.GetAnalysisEngine();
    if (engine == nullptr)
        return;
    ListenTo(engine, kNotifyCasesInserted);
    ListenTo(engine, kNotifyEngineChanged);
    // Only the first plot's engine answers for the axes; a companion's would bring every
    // value change once more.
    if (&plot == GetFirstPlot())
        for (const qel_FourCC code : kEngineCaseCodes)
            ListenTo(engine, code);
}

// Called for two notices. When the engine is going, the plot must still return the old one, so
// that listening to it can end; when it was replaced, the plot already returns the new one. The
// plot is found by comparing the sender with each plot, and an unknown sender changes nothing.
void vl_CGraph::FollowPlotEngine(uint32_t code, qel_MNotifier* sender)
{
    for (const std::unique_ptr<vl_CPlot>& plot : mImpl->plots) {
        if (plot == nullptr || static_cast<qel_MNotifier*>(plot.get()) != sender)
            continue;
        if (code == kNotifyPlotEngineReplaced)
            ListenToPlotEngine(*plot);
        else if (vl_CAnalysisEngine* engine = plot->GetAnalysisEngine())
            StopListening(engine);
        return;
    }
}

// An index below 0 appends; otherwise the plot takes that slot, and the old occupant is destroyed.
// With `keepAxes` the axes stay as they are, which suits a companion or a plot from a layer;
// without it they are built from what this plot describes. A null plot is ignored.
void vl_CGraph::InstallPlot(std::unique_ptr<vl_CPlot> plot, bool keepAxes, int32_t index)
{
    if (plot == nullptr)
        return;
    vl_CPlot* installed = plot.get();
    // A plot made by hand comes without an engine: it takes one of its own kind here, so
    // that every installed plot has one, bound to the graph's node.
    if (installed->GetAnalysisEngine() == nullptr)
        installed->AttachAnalysisEngine();
    installed->SetCaseDataNode(mImpl->node);
    if (index < 0) {
        mImpl->plots.push_back(std::move(plot));
    } else {
        // Index 3 in a graph with one plot grows the vector to four, leaving slots 1 and 2 empty.
        if (static_cast<size_t>(index) >= mImpl->plots.size())
            mImpl->plots.resize(static_cast<size_t>(index) + 1);
        std::unique_ptr<vl_CPlot>& slot = mImpl->plots[static_cast<size_t>(index)];
        if (slot != nullptr) {
            StopListening(slot.get());
            if (vl_CAnalysisEngine* engine = slot->GetAnalysisEngine())
                StopListening(engine);
        }
        // The new plot is in its slot before the old one is destroyed, so whatever that
        // destruction sets off finds the new plot there.
        std::unique_ptr<vl_CPlot> old = std::move(slot);
        slot = std::move(plot);
        old.reset();
    }
    if (!keepAxes) {
        vl_CCoordinateSpaceDescrip description;
        installed->DescribeCoordinateSpace(mImpl->placement, description);
        BuildAxes(description);
    }
    // Comes after BuildAxes, which may have put other axis objects into the space, so that the
    // plot meets the final ones.
    installed->SetCoordinateSpace(&mImpl->space);
    ListenToPlot(*installed);
}

// Puts a plot read from a layer into its slot. The axes were read before it and are kept.
void vl_CGraph::AddPlotAt(int32_t index, std::unique_ptr<vl_CPlot> plot)
{
    if (plot == nullptr)
        return;
    // The archiver that reads a plot is given only the stream and the context, so the spec and the
    // expression list are handed over here.
    plot->SetGraphSpec(mImpl->graphSpec);
    plot->SetExpressionList(mImpl->expressionList);
    // The first plot decides which axis carries role 0. ReadBody overrides this later with the
    // stored setting.
    if (index == 0) {
        vl_CCoordinateSpaceDescrip description;
        plot->DescribeCoordinateSpace(mImpl->placement, description);
        mImpl->space.SetSwapped(description.IsSwapped());
    }
    InstallPlot(std::move(plot), true, index);
}

// Null for a missing list and for a role outside it, which lets callers run through roles 0 to 3
// without knowing how many engines there are.
vl_CNominalAnalysisEngine* vl_CGraph::GetEngine(int32_t role) const
{
    if (mImpl->engines == nullptr || role < 0 || role >= static_cast<int32_t>(mImpl->engines->size()))
        return nullptr;
    return (*mImpl->engines)[static_cast<size_t>(role)];
}

// Fits the axes to the kinds a plot asks for, role by role. An axis whose kind already matches is
// kept as the same object, with only its display state reset; another kind gets a new axis in its
// place. Pointers to axes must be taken again afterwards, which is why callers hand the space to
// the plots once more.
void vl_CGraph::BuildAxes(const vl_CCoordinateSpaceDescrip& description)
{
    vl_CCoordinateSpace& space = mImpl->space;
    // A residual graph may borrow the axes replaced below: it lets go of them first and
    // borrows the new ones at the end.
    std::vector<int32_t> lent;
    if (vl_CGraph* residual = mImpl->residualGraph) {
        for (int32_t index = 0; index < 2; ++index) {
            vl_CCoordinateSpace& other = residual->mImpl->space;
            // An axis counts as lent only when the residual space marks it borrowed and holds the
            // very axis of this space.
            if (other.IsBorrowedAxis(index) && other.GetAxis(index) != nullptr && other.GetAxis(index) == space.GetAxis(index)) {
                other.SetBorrowedAxis(index, nullptr);
                lent.push_back(index);
            }
        }
    }
    // Must come before the loop, since the space uses the setting to tell which axis a role lies
    // on.
    space.SetSwapped(description.IsSwapped());
    const int32_t engineCount = mImpl->engines == nullptr ? 0 : static_cast<int32_t>(mImpl->engines->size());
    for (int32_t role = 0; role < description.GetCount(); ++role) {
        const int32_t index = space.GetAxisIndexOfRole(role);
        // Skips a role that has no axis here and an axis borrowed from another graph, which its
        // owner builds.
        if (index < 0 || space.IsBorrowedAxis(index))
            continue;
        const int32_t kind = description.GetKind(role);
        // The axis is out of the space from here on, so every way through the rest of the loop has
        // to adopt one again.
        std::unique_ptr<vl_CAxis> axis = space.ExtractAxis(index);
        if (axis != nullptr && axis->GetAxisKind() == kind) {
            axis->ResetDisplayState();
        } else {
            std::unique_ptr<vl_CAxis> made = MakeAxisOfKind(kind, index);
            if (made == nullptr) {
                // A kind no axis has: the old axis stays rather than leave the place empty.
                space.AdoptAxis(index, axis);
                continue;
            }
            axis = std::move(made);
        }
        // A cell axis takes the nominal engine of its role. A role beyond the engines leaves the
        // axis with the one it had.
        if (role < engineCount) {
            if (auto* cells = dynamic_cast<vl_CCellAxis*>(axis.get()))
                cells->SetNominalEngine(GetEngine(role));
        }
        space.AdoptAxis(index, axis);
    }
    // The residual space gets the axes as they are now; the old pointers may belong to axes that
    // no longer exist.
    for (const int32_t index : lent)
        mImpl->residualGraph->mImpl->space.SetBorrowedAxis(index, space.GetAxis(index));
    NameAxes();
}

// Gives each numeric axis that this graph owns a fresh helper for naming its operands. Borrowed
// axes are skipped because their owner names them: in a residual graph that borrows the horizontal
// axis, only its own vertical axis gets the residual helper.
void vl_CGraph::NameAxes()
{
    for (int32_t index = 0; index < 3; ++index) {
        vl_CAxis* axis = mImpl->space.GetAxis(index);
        if (axis == nullptr || !IsNumericKind(axis->GetAxisKind()) || mImpl->space.IsBorrowedAxis(index))
            continue;
        auto* numeric = dynamic_cast<vl_CCellLinearAxis*>(axis);
        if (numeric == nullptr)
            continue;
        std::unique_ptr<vl_CAxisOperandNameHelper> helper;
        if (index == 2)
            helper = std::make_unique<vl_CLegendAxisNameHelper>();
        else if (index == 1 && mImpl->isResidual)
            helper = std::make_unique<vl_CResidAxisNameHelper>();
        else
            helper = std::make_unique<vl_XYAxisNameHelper>();
        numeric->SetOperandNameHelper(std::move(helper));
    }
}

// With no plot the description is left as the caller passed it.
void vl_CGraph::DescribeSpace(vl_CCoordinateSpaceDescrip& description) const
{
    if (vl_CPlot* plot = GetFirstPlot())
        plot->DescribeCoordinateSpace(mImpl->placement, description);
}

// Builds the axes anew for the first plot's wishes and then gives the space to every plot, the
// companion too, because axis objects may have been exchanged.
void vl_CGraph::RebuildAxes()
{
    vl_CCoordinateSpaceDescrip description;
    DescribeSpace(description);
    BuildAxes(description);
    DoToEachPlot([this](vl_CPlot& plot) { plot.SetCoordinateSpace(&mImpl->space); });
}

// ---- Engines and refreshing

void vl_CGraph::ConfigurePlotEngine(vl_CAnalysisEngine& engine)
{
    // The engines of a residual graph keep the attributes they have, although the graph holds a
    // copy of the main placement.
    if (mImpl->isResidual)
        return;
    std::vector<vl_CAnalysisEngine::SAttributeEntry> entries;
    const vl_CAttributePlacement& placement = mImpl->placement;
    for (int32_t place = 0; place < vl_CAttributePlacement::kPlaceCount; ++place) {
        // The role depends on the swap: in a swapped space role 0 lies on axis 1, so an attribute
        // on the vertical axis gets role 0 and not 1.
        const int32_t role = mImpl->space.FindRoleOfAxisIndex(place);
        for (int32_t position = 0; position < placement.CountEntries(place); ++position) {
            vl_CAnalysisEngine::SAttributeEntry entry;
            placement.GetEntry(place, position, entry.reference);
            // An entry without a name is an empty place and is no attribute for the engine.
            if (entry.reference.GetName().empty())
                continue;
            entry.categorical = placement.IsEntryCategorical(place, position);
            // The legend has two roles, 2 for a categorical attribute and 4 for a numeric one; the
            // other places take the role of their axis.
            entry.role = place == vl_CAttributePlacement::kLegend ? (entry.categorical ? 2 : 4) : role;
            entries.push_back(entry);
        }
    }
    // An empty list is set as well, so that the engine does not hold on to attributes that have
    // left the graph.
    engine.SetAttributes(entries);
}

// Each role's engine gets the first attribute of its place if that is categorical. Otherwise it
// gets an empty reference, which also takes away an attribute from before.
void vl_CGraph::SetNominalEngineAttributes()
{
    for (int32_t role = 0; role < 4; ++role) {
        vl_CNominalAnalysisEngine* engine = GetEngine(role);
        if (engine == nullptr)
            continue;
        const int32_t place = mImpl->space.GetAxisIndexOfRole(role);
        vl_CAttributeReference reference;
        if (mImpl->placement.IsFirstCategorical(place))
            mImpl->placement.GetFirst(place, reference);
        engine->SetAttribute(reference);
    }
}

void vl_CGraph::SetPlotsCategoryEngines()
{
    DoToEachPlot([this](vl_CPlot& plot) {
        for (int32_t role = 0; role < 4; ++role)
            plot.SetCategoryEngine(role, GetEngine(role));
    });
}

// Covers axes 0 and 1 only, and only those that are cell axes. The role is looked up for each axis
// because a swap changes which engine belongs to it.
void vl_CGraph::SetAxisNominalEngines()
{
    DoToEachAxis([this](vl_CAxis& axis, int32_t index) {
        if (index > 1)
            return;
        if (auto* cells = dynamic_cast<vl_CCellAxis*>(&axis))
            cells->SetNominalEngine(GetEngine(mImpl->space.FindRoleOfAxisIndex(index)));
    });
}

void vl_CGraph::SetPlotsCaseDataNode()
{
    DoToEachPlot([this](vl_CPlot& plot) {
        plot.SetCaseDataNode(mImpl->node);
        plot.ListenToCollection(nullptr);
    });
}

// Brings axis titles, axis formats and engines up to date with the attributes as they are now.
// Bindings are checked first, since titles and units are asked for next. Titles and units come
// from the first plot; the closing notice goes to the engine of every plot.
void vl_CGraph::AssignProperties()
{
    if (mImpl->node != nullptr)
        mImpl->placement.CheckBindings(*mImpl->node);
    vl_CPlot* first = GetFirstPlot();
    DoToEachAxis([first](vl_CAxis& axis, int32_t index) {
        if (first == nullptr)
            return;
        vl_SStyledLabel label;
        first->GetAxisLabelExpressionForAxis(index, label);
        axis.SetDefaultLabel(label.GetPlainText());
        const uint16_t unit = first->GetAxisUnitForAxis(index);
        axis.SetFormat(unit != 0 && vl_CUnitRegistry::Instance().IsDateTimeUnit(unit) ? 1 : 0);
    });
    DoToEachPlot([](vl_CPlot& plot) {
        if (vl_CAnalysisEngine* engine = plot.GetAnalysisEngine())
            engine->AttributesChanged();
    });
}

// Gives plots and nominal engines the node and the placed attributes again, keeping bindings that
// still hold. Without a node only the titles and engines are refreshed through AssignProperties.
void vl_CGraph::RebindPlots()
{
    if (mImpl->node != nullptr) {
        mImpl->placement.CheckBindings(*mImpl->node);
        DoToEachPlot([this](vl_CPlot& plot) {
            plot.SetCaseDataNode(mImpl->node);
            if (vl_CAnalysisEngine* engine = plot.GetAnalysisEngine())
                ConfigurePlotEngine(*engine);
        });
        for (int32_t role = 0; role < 4; ++role) {
            if (vl_CNominalAnalysisEngine* engine = GetEngine(role))
                engine->SetCaseDataNode(mImpl->node);
        }
        SetNominalEngineAttributes();
    }
    AssignProperties();
}

// Goes further than RebindPlots: references are looked up again by name, and the engines of the
// plots and the cell axes get their category engines anew. StackingOff needs this because it puts
// a different attribute on an axis without a rebuild of its own.
void vl_CGraph::RebindAll()
{
    if (mImpl->node != nullptr)
        mImpl->placement.RebindByName(*mImpl->node);
    DoToEachPlot([this](vl_CPlot& plot) {
        plot.SetCaseDataNode(mImpl->node);
        if (vl_CAnalysisEngine* engine = plot.GetAnalysisEngine()) {
            ConfigurePlotEngine(*engine);
            for (int32_t role = 0; role < 4; ++role)
                engine->SetCategoryEngine(role, GetEngine(role));
        }
    });
    SetNominalEngineAttributes();
    SetPlotsCaseDataNode();
    for (int32_t role = 0; role < 4; ++role) {
        if (vl_CNominalAnalysisEngine* engine = GetEngine(role))
            engine->SetCaseDataNode(mImpl->node);
    }
    SetAxisNominalEngines();
    AssignProperties();
}

// The order matters: bindings and engines first, because the rescale asks them for the data; then
// the axes; and the operands, formulas and expressions last, since they build on the result.
// `replaceBounds` has an effect only together with `rescale`.
void vl_CGraph::Refresh(bool rescale, bool replaceBounds)
{
    RebindPlots();
    SetPlotsCategoryEngines();
    SetAxisNominalEngines();
    if (mImpl->residualGraph != nullptr)
        SyncResidualAxes(false);
    if (rescale) {
        if (vl_CPlot* plot = GetFirstPlot())
            plot->RescalePlot();
        RescaleAxes(replaceBounds, false);
    }
    // A residual graph leaves the operand list alone here; the main graph's UpdateOperandList
    // fills in its part.
    if (!mImpl->isResidual)
        UpdateOperandList();
    DoToEachPlot([](vl_CPlot& plot) { plot.InvalidateFormulas(); });
    if (!mImpl->isResidual)
        RefreshExpressions();
}

// Rescales this graph and the residual graphs linked behind it. A graph whose first plot is
// missing or not ready is passed over, but the walk goes on to the next one.
void vl_CGraph::RescaleAxes(bool replace, bool overrideLock)
{
    for (vl_CGraph* graph = this; graph != nullptr; graph = graph->mImpl->residualGraph) {
        vl_CPlot* plot = graph->GetFirstPlot();
        if (plot == nullptr || !plot->IsReady())
            continue;
        for (int32_t axis = 0; axis < 3; ++axis)
            plot->RescaleAxis(axis, replace, overrideLock);
        // Widening follows the three rescales, because replaced bounds would drop the room made
        // for the formulas. Every ready plot takes part here, while only the first one scaled the
        // axes to the data.
        for (const std::unique_ptr<vl_CPlot>& each : graph->mImpl->plots) {
            if (each != nullptr && each->IsReady())
                each->WidenAxesToFormulas(overrideLock);
        }
    }
}

void vl_CGraph::HoldValueRescale() { ++mImpl->valueRescaleHolds; }

// Growth waits for the last hold. With two holds and any number of value changes between, the
// first release leaves a count of 1 and does nothing, and the second reaches 0 and grows the axes
// once. A release too many leaves the count at 0.
void vl_CGraph::ReleaseValueRescale()
{
    if (mImpl->valueRescaleHolds > 0)
        --mImpl->valueRescaleHolds;
    if (mImpl->valueRescaleHolds > 0 || !mImpl->heldRescale)
        return;
    // Cleared before the growth, which sends notices, so that a release reached from there does
    // not grow the axes a second time.
    mImpl->heldRescale = false;
    GrowAxesToData(false);
}

// Passes the stored copy on, not the parameter, which is empty after the move. A graph linked
// later gets the gate when it is linked.
void vl_CGraph::SetAxisGrowthGate(std::function<bool()> mayGrow)
{
    mImpl->mayGrow = std::move(mayGrow);
    if (mImpl->residualGraph != nullptr)
        mImpl->residualGraph->SetAxisGrowthGate(mImpl->mayGrow);
}

// The way by which changed data moves the axes, and the only one the gate can stop; a rescale from
// Refresh goes straight to RescaleAxes. With `replace` false an axis is widened where needed and
// otherwise stays as the user sees it.
void vl_CGraph::GrowAxesToData(bool replace)
{
    if (mImpl->mayGrow && !mImpl->mayGrow())
        return;
    // The growth belongs to the change of the data: what keeps the graph's state learns of
    // it while the axes are still as they were.
    const vl_CAxis::CBoundsWatch watch([this] { Notify(kNotifyGraphGrowsAxes); });
    RescaleAxes(replace, false);
}

// Ties a hold to a scope. A null graph is accepted and holds nothing; any other graph must outlive
// this object, whose end may grow the axes.
vl_CGraph::CValueRescaleHold::CValueRescaleHold(vl_CGraph* graph) : mGraph(graph)
{
    if (mGraph != nullptr)
        mGraph->HoldValueRescale();
}

vl_CGraph::CValueRescaleHold::~CValueRescaleHold()
{
    if (mGraph != nullptr)
        mGraph->ReleaseValueRescale();
}

// Clears out expressions by marking: all are marked unused, each plot claims its own again in
// UpdateExpressions, and what nobody claimed is removed. The update bracket keeps the
// half-finished state between the steps together as one change.
void vl_CGraph::RefreshExpressions()
{
    vl_CExpressionList* list = mImpl->expressionList;
    if (list == nullptr)
        return;
    list->BeginUpdate();
    list->MarkAllUnused();
    DoToEachPlot([](vl_CPlot& plot) { plot.UpdateExpressions(); });
    list->RemoveUnused();
    list->EndUpdate();
}

// The main graph clears the list, adds its own axes and then lets the residual graph add to it.
// The residual graph must therefore not clear, and it adds its vertical axis only.
void vl_CGraph::UpdateOperandList()
{
    vl_COperandList* list = mImpl->operandList;
    if (list == nullptr)
        return;
    if (!mImpl->isResidual)
        list->Clear();
    bool first = true;
    DoToEachPlot([&first, list](vl_CPlot& plot) {
        // The first plot takes the list through its own SetOperandList; later plots go through the
        // base class version by name, which passes by whatever their kind overrides.
        if (first)
            plot.SetOperandList(list);
        else
            plot.vl_CPlot::SetOperandList(list);
        first = false;
    });
    if (mImpl->isResidual) {
        if (vl_CAxis* vertical = mImpl->space.GetAxis(1))
            vertical->AddOperandsTo(*list);
    } else {
        DoToEachAxis([list](vl_CAxis& axis, int32_t) { axis.AddOperandsTo(*list); });
    }
    if (mImpl->residualGraph != nullptr)
        mImpl->residualGraph->UpdateOperandList();
}

// The second half of reading, to be called after ReadLayer once the node can be used. Formulas are
// bound after their plot has the node. The reading flag falls last, so that notices set off by
// these steps do not start a rescale or rebuild.
void vl_CGraph::FinishAfterRead()
{
    DoToEachPlot([this](vl_CPlot& plot) {
        plot.SetCaseDataNode(mImpl->node);
        plot.RebindFormulas();
    });
    // The stored axis titles are not read: with the engines bound, the axes take their
    // titles from the plot again.
    RebindPlots();
    if (!mImpl->isResidual)
        UpdateOperandList();
    DoToEachPlot([](vl_CPlot& plot) { plot.InvalidateFormulas(); });
    if (!mImpl->isResidual)
        RefreshExpressions();
    mImpl->reading = false;
}

// ---- Attribute changes and the plot choice

bool vl_CGraph::IsNumericDrop(const vl_CAttributeReference& reference, int32_t mode) const
{
    // An unbound reference or a missing node counts as numeric, whatever mode is asked for; there
    // is no data to judge by.
    if (!reference.IsBound() || mImpl->node == nullptr)
        return true;
    if (mode == kModeAutomatic)
        return vl_UAttributeValues::IsAttributeNumeric(*mImpl->node, reference);
    return mode == kModeNumeric;
}

// Runs an edit so that it either succeeds or leaves the graph's attributes as they were. The plots
// need no copy, because ChangePlot makes the new plot before it lets go of the old ones. `axisA`
// and `axisB` matter only when `swapsAxes` is set.
void vl_CGraph::ChangeAttributes(const std::function<void()>& change, bool swapsAxes, int32_t axisA, int32_t axisB)
{
    // A plot kind that cannot be made throws from the rebuild: the attributes, the stack
    // and the axes go back to what they were, and the error goes on to the user.
    const vl_CAttributePlacement placement = mImpl->placement;
    std::vector<vl_CAttributeReference> stacked;
    if (mImpl->node != nullptr) {
        // Each reference is filled in directly in the vector, where emplace_back has just made an
        // empty one.
        for (int32_t i = 0; i < mImpl->node->GetStackedCount(); ++i)
            mImpl->node->GetStackedAttribute(i, stacked.emplace_back());
    }
    try {
        change();
    } catch (...) {
        mImpl->placement = placement;
        if (mImpl->node != nullptr) {
            // The stack is put back attribute by attribute in its old order, after whatever the
            // failed edit left there is removed.
            mImpl->node->ClearStackedAttributes();
            for (const vl_CAttributeReference& reference : stacked)
                mImpl->node->AddStackedAttribute(reference);
        }
        // Swapping the same two axes once more undoes the swap.
        if (swapsAxes)
            mImpl->space.SwapAxes(axisA, axisB);
        // The edit no longer counts, so the next rebuild must not replace bounds or run on its
        // account.
        mImpl->changed = false;
        mImpl->deferRebuild = false;
        throw;
    }
}

// The public edits only wrap their Do counterparts in ChangeAttributes; calling a Do method
// directly would lose the way back after an error.
void vl_CGraph::PlaceAttribute(const vl_CAttributeReference& reference, int32_t axisIndex, int32_t mode, bool append,
                               bool openAxes)
{
    ChangeAttributes([&] { DoPlaceAttribute(reference, axisIndex, mode, append, openAxes); }, false, 0, 0);
}

// Finds the place for a dropped attribute. When appending, a numeric attribute the plot can add is
// stacked, a categorical one replaces what is there, and one the plot cannot add may still go to
// the plot area. In the remaining cases the plot may place the attribute itself, and failing that
// the graph clears the place and sets it.
void vl_CGraph::DoPlaceAttribute(const vl_CAttributeReference& reference, int32_t axisIndex, int32_t mode, bool append,
                                 bool openAxes)
{
    vl_CAttributePlacement& placement = mImpl->placement;
    // A legend alone makes no plot, so the first attribute of an empty graph goes to the
    // horizontal axis.
    if (axisIndex == vl_CAttributePlacement::kLegend && placement.IsEmpty())
        axisIndex = vl_CAttributePlacement::kHorizontal;
    const bool numeric = IsNumericDrop(reference, mode);
    vl_CPlot* plot = GetFirstPlot();
    bool general = true;
    if (append && plot != nullptr) {
        const bool canAdd = plot->CanAddAttributeOnAxisAs(axisIndex, mode);
        if (!numeric && canAdd) {
            // A categorical attribute cannot join a stack of values; with `append` off it takes
            // the place over on the general path below.
            append = false;
        } else if (canAdd) {
            StackAttribute(axisIndex, reference, numeric);
            general = false;
        } else if (plot->ShouldAcceptAttributeOnAxis(axisIndex, numeric, reference)) {
            placement.SetEntry(vl_CAttributePlacement::kPlotArea, reference, numeric, append);
            general = false;
        }
    }
    if (general && !(plot != nullptr && plot->PlaceDroppedAttribute(axisIndex, append ? 1 : 0, numeric, reference,
                                                                     placement))) {
        // A stack fills both axes, so a drop on either ends it. A drop on the legend leaves the
        // stack standing.
        if (axisIndex != vl_CAttributePlacement::kLegend)
            UnstackAll();
        placement.ClearPlace(axisIndex);
        placement.SetEntry(axisIndex, reference, numeric, append);
    }
    mImpl->changed = true;
    // Inside the graph's own batch its owner rebuilds once at the end.
    if (IsInChangeBatch())
        return;
    Rebuild(openAxes, true);
}

// Turns the axis into one that shows several numeric attributes through the node's value and group
// references. With Height on the axis and Weight added, the stack becomes Height, Weight; the axis
// then holds the value reference as numeric and the other axis the group reference as categorical.
// Does nothing for a categorical attribute, without a node, or for an attribute already on the
// axis or in the stack.
void vl_CGraph::StackAttribute(int32_t axisIndex, const vl_CAttributeReference& reference, bool numeric)
{
    vl_CStackedAttributesNode* node = mImpl->node;
    vl_CAttributePlacement& placement = mImpl->placement;
    if (!numeric || node == nullptr || placement.FindEntry(axisIndex, reference))
        return;
    if (node->IsStackedAttribute(reference))
        return;
    // The first time, the attributes already on the axis go into the stack ahead of the new one.
    // Later the axis holds only the value reference, which must not be stacked itself.
    if (!node->IsStacking()) {
        for (int32_t position = 0; position < placement.CountEntries(axisIndex); ++position) {
            vl_CAttributeReference placed;
            placement.GetEntry(axisIndex, position, placed);
            if (!placed.GetName().empty() && !node->IsStackedAttribute(placed))
                node->AddStackedAttribute(placed);
        }
    }
    // Validation may alter the reference, so it works on a copy.
    vl_CAttributeReference resolved = reference;
    if (node->ValidateReference(resolved))
        node->AddStackedAttribute(resolved);
    // The legend is left out on purpose of these three: its attribute still applies to stacked
    // cases.
    placement.ClearPlace(vl_CAttributePlacement::kHorizontal);
    placement.ClearPlace(vl_CAttributePlacement::kVertical);
    placement.ClearPlace(vl_CAttributePlacement::kPlotArea);
    const int32_t other = axisIndex == vl_CAttributePlacement::kHorizontal ? vl_CAttributePlacement::kVertical
                                                                            : vl_CAttributePlacement::kHorizontal;
    placement.SetEntry(axisIndex, node->GetValueReference(), true, false);
    placement.SetEntry(other, node->GetGroupReference(), false, false);
    // Stacking changes the cases the node offers, so it reports them as inserted. The batch lets
    // receivers that ask for it, as SenderInBatch does, put their work off until the scope ends.
    qel_CChangeBatchScope batch(node);
    node->Notify(kNotifyCasesInserted);
}

void vl_CGraph::UnstackAll()
{
    vl_CStackedAttributesNode* node = mImpl->node;
    if (node == nullptr)
        return;
    // Compacting may shorten the stack, so whether the node still stacks is asked afterwards. The
    // places are emptied only if a stack was really ended, because they then held references to
    // it.
    node->CompactStackedAttributes();
    if (node->IsStacking()) {
        node->ClearStackedAttributes();
        mImpl->placement.ClearPlaces();
    }
}

// The position counts in the compacted stack, and one outside it is ignored. If fewer than two
// attributes remain, the node's notice brings StackingOff into play.
void vl_CGraph::UnstackAt(int32_t position)
{
    vl_CStackedAttributesNode* node = mImpl->node;
    if (node == nullptr)
        return;
    node->CompactStackedAttributes();
    if (position >= 0 && position < node->GetStackedCount())
        node->RemoveStackedAttributeAt(position);
}

// Gives the axis that showed the stacked values the one attribute left over. With the value
// reference on the horizontal axis and Weight left in the stack, Weight goes there as numeric and
// the vertical axis is emptied. If the notice names no bound attribute, both axes stay empty. The
// kind of plot is not chosen again here.
void vl_CGraph::StackingOff(const qel_CNotification& notification)
{
    vl_CAttributePlacement& placement = mImpl->placement;
    vl_CAttributeReference first;
    placement.GetFirst(vl_CAttributePlacement::kHorizontal, first);
    // The target must be worked out before the axes are cleared, since only the reference's name
    // tells which of them held the values.
    const int32_t target = first.GetName() == vl_CStackedAttributesNode::kValueName ? vl_CAttributePlacement::kHorizontal
                                                                                   : vl_CAttributePlacement::kVertical;
    placement.ClearPlace(vl_CAttributePlacement::kHorizontal);
    placement.ClearPlace(vl_CAttributePlacement::kVertical);
    if (const auto* thing = dynamic_cast<const vl_CThingNotification*>(&notification)) {
        if (thing->GetAttribute().IsBound())
            placement.SetEntry(target, thing->GetAttribute(), true, false);
    }
    RebindAll();
}

void vl_CGraph::RemoveAttribute(int32_t axisIndex, int32_t position, bool openAxes)
{
    ChangeAttributes([&] { DoRemoveAttribute(axisIndex, position, openAxes); }, false, 0, 0);
}

// Takes one attribute off a place and rebuilds. While the node stacks, `position` on an axis means
// a place in the stack; otherwise it is an entry of the placement.
void vl_CGraph::DoRemoveAttribute(int32_t axisIndex, int32_t position, bool openAxes)
{
    vl_CAttributePlacement& placement = mImpl->placement;
    const bool legend = axisIndex == vl_CAttributePlacement::kLegend;
    bool unstacked = false;
    if (legend) {
        // The residual graph has its own copy of the legend attribute and must lose it as well.
        if (mImpl->residualGraph != nullptr)
            mImpl->residualGraph->RemoveAttribute(axisIndex, position, false);
    } else if (mImpl->node != nullptr && mImpl->node->IsStacking()) {
        UnstackAt(position);
        unstacked = true;
    }
    if (!unstacked) {
        placement.RemoveEntry(axisIndex, position);
        if (legend) {
            Rebuild(openAxes, true);
            return;
        }
        // An axis that loses an entry leaves the opposite axis with its first attribute only.
        if (axisIndex == vl_CAttributePlacement::kHorizontal)
            placement.KeepOnlyFirst(vl_CAttributePlacement::kVertical);
        else if (axisIndex == vl_CAttributePlacement::kVertical)
            placement.KeepOnlyFirst(vl_CAttributePlacement::kHorizontal);
    }
    // An attribute in the plot area needs one on the axis. When the last one leaves the axis, the
    // one from the plot area moves there as a categorical attribute, so the place does not stay
    // empty while the plot area is filled.
    if (axisIndex != vl_CAttributePlacement::kPlotArea && placement.CountNamed(vl_CAttributePlacement::kPlotArea) > 0 &&
        placement.CountNamed(axisIndex) == 0) {
        vl_CAttributeReference moved;
        placement.GetFirst(vl_CAttributePlacement::kPlotArea, moved);
        placement.ClearPlace(vl_CAttributePlacement::kPlotArea);
        placement.SetEntry(axisIndex, moved, false, false);
    }
    Rebuild(openAxes, true);
}

void vl_CGraph::SwapAxisAttributes(int32_t axisIndexA, int32_t axisIndexB, int32_t mode)
{
    ChangeAttributes([&] { DoSwapAxisAttributes(axisIndexA, axisIndexB, mode); }, true, axisIndexA, axisIndexB);
}

// Exchanges the attributes together with the axis objects, so that an axis keeps its attribute.
// `mode` applies only to the attribute from axis B; the one from A is judged by its data.
void vl_CGraph::DoSwapAxisAttributes(int32_t axisIndexA, int32_t axisIndexB, int32_t mode)
{
    vl_CAttributePlacement& placement = mImpl->placement;
    vl_CAttributeReference a;
    vl_CAttributeReference b;
    placement.GetFirst(axisIndexA, a);
    placement.GetFirst(axisIndexB, b);
    // Both kinds are settled before UnstackAll, which may empty the places the references came
    // from.
    const bool numericA = IsNumericDrop(a, kModeAutomatic);
    const bool numericB = IsNumericDrop(b, mode);
    UnstackAll();
    placement.SwapPlaces(axisIndexA, numericA, axisIndexB, numericB);
    mImpl->changed = true;
    mImpl->space.SwapAxes(axisIndexA, axisIndexB);
    // The residual graph may still borrow the axes by their old positions, so it borrows them
    // again after the swap.
    if (mImpl->residualGraph != nullptr)
        SyncResidualAxes(true);
    Rebuild(true, true);
}

// The rebuild for changes that come as notices, where no ChangeAttributes stands around it. Only a
// qel_XErrorReport is caught; other errors go on.
void vl_CGraph::RebuildAfterDataChange(bool openAxes, bool animate)
{
    try {
        Rebuild(openAxes, animate);
    } catch (const qel_XErrorReport&) {
        // The data changed under the graph and the kind its attributes call for cannot be
        // made: the graph keeps its plot, as when no kind applies, rather than fail the
        // change of the data.
        RebuildAxes();
        // These are the closing steps Rebuild did not reach: the refresh, the flags and the notice
        // to listeners.
        Refresh(true, mImpl->changed);
        mImpl->changed = false;
        mImpl->deferRebuild = false;
        Notify(kNotifyGraphAttributesChanged);
    }
}

// Purges attributes the node cannot bind, keeps or changes the plot, brings the residual graph
// along, refreshes and then tells listeners. The plot is kept whenever it still suits the
// placement, so the axes are only rebuilt for it. Throws when a new plot cannot be made.
void vl_CGraph::Rebuild(bool openAxes, bool animate)
{
    // The expression list's update ends however the rebuild ends.
    class CUpdate {
    public:
        explicit CUpdate(vl_CExpressionList* list) : mList(list)
        {
            if (mList != nullptr)
                mList->BeginUpdate();
        }
        ~CUpdate()
        {
            if (mList != nullptr)
                mList->EndUpdate();
        }
        // A copy would end the same update a second time.
        CUpdate(const CUpdate&) = delete;
        CUpdate& operator=(const CUpdate&) = delete;

    private:
        vl_CExpressionList* mList;
    };
    // Held in an optional so that it can be ended early further down, while an error on the way
    // still ends it through the destructor.
    std::optional<CUpdate> update(std::in_place, mImpl->expressionList);
    if (mImpl->node != nullptr)
        mImpl->placement.PurgeUnbindable(*mImpl->node);
    // A residual graph shows the scatter plot its source made for it, whatever the copied
    // placement would choose: the main graph decides whether the residuals stay.
    if ((mImpl->isResidual && GetFirstPlot() != nullptr) || IsPlotStillApplicable(GetFirstPlot(), mImpl->placement)) {
        // The plot stays, but its attributes may now call for other axis kinds.
        RebuildAxes();
    } else {
        // The residual graph hangs on the plot about to be replaced and is unlinked first. If no
        // creator suits the placement, the present plot stays.
        qel_CChangeBatchScope batch(this);
        if (mImpl->residualGraph != nullptr)
            RemoveResidual(0, 0, -1);
        if (const vl_CInquiryCreator* creator = FindFirstApplicablePlotCreator(mImpl->placement))
            ChangePlot(*creator);
    }
    // Asked for again, because the branch above may have dropped the link.
    if (vl_CGraph* residual = mImpl->residualGraph) {
        CopyPlacementTo(*residual);
        residual->Rebuild(false, animate);
        // New groups bring new lines and new residuals, which the residual axis must hold.
        residual->GrowAxesToData(false);
    }
    // `changed` is used here and cleared after it; clearing it earlier would only grow the bounds
    // for new attributes instead of replacing them.
    Refresh(true, mImpl->changed);
    mImpl->changed = false;
    Notify(kNotifyGraphAttributesChanged);
    if (mImpl->residualGraph != nullptr)
        mImpl->residualGraph->Notify(kNotifyGraphAttributesChanged);
    // The expression list's update ends before the axes open, so the animation does not run inside
    // it.
    update.reset();
    if (openAxes)
        OpenAxes(animate);
    mImpl->deferRebuild = false;
}

// Only sends the farewell notice; the plot itself stays in its slot until ChangePlot takes it out.
void vl_CGraph::DropCompanion()
{
    // The companion's receivers let go of it first.
    if (vl_CPlot* companion = GetPlotAt(1))
        companion->Notify(kNotifyNotifierDying);
}

// Swaps the first plot for one from `creator` and sees to the companion. The caller has to refresh
// afterwards, as Rebuild and ChangePlotByName do. If the creator makes something that is not a
// plot, the old plots remain.
void vl_CGraph::ChangePlot(const vl_CInquiryCreator& creator)
{
    // Of the plot kinds, only the bar chart keeps an attribute in the plot area.
    if (creator.GetClassID() != kPlotKindBarChart)
        mImpl->placement.ClearPlace(vl_CAttributePlacement::kPlotArea);
    // Everything that can fail comes before the old plots go.
    if (!mImpl->isResidual && mImpl->expressionList != nullptr)
        mImpl->expressionList->MarkAllUnused();
    std::unique_ptr<vl_CInquiry> inquiry =
        creator.MakeInquiry(mImpl->context, mImpl->graphSpec, mImpl->expressionList);
    // For a moment two pointers hold the same object. Either `inquiry` frees it, when it is no
    // plot, or it lets go of it right after the test; the release must not come before that test.
    std::unique_ptr<vl_CPlot> plot(dynamic_cast<vl_CPlot*>(inquiry.get()));
    if (plot == nullptr)
        return;
    inquiry.release();
    DropCompanion();
    std::unique_ptr<vl_CPlot> companion;
    // The companion is lifted out of the vector so that DeletePlots spares it and
    // MakeCompanionPlot can use it again. Its notices stop here, and InstallPlot takes them up
    // anew.
    if (mImpl->plots.size() > 1) {
        companion = std::move(mImpl->plots[1]);
        StopListening(companion.get());
        if (vl_CAnalysisEngine* engine = companion->GetAnalysisEngine())
            StopListening(engine);
    }
    // Needs the old plot alive, so it stands before DeletePlots.
    if (vl_CPlot* old = GetFirstPlot())
        plot->TakeOverFrom(*old);
    // Slot 1 is empty after the move above and is cut off.
    mImpl->plots.resize(std::min<size_t>(mImpl->plots.size(), 1));
    DeletePlots();
    vl_CPlot* installed = plot.get();
    InstallPlot(std::move(plot), false, -1);
    MakeCompanionPlot(std::move(companion), installed->GetCompanionPlotKind());
    // Comes after the companion is settled, because a kept companion claims its expressions in
    // MakeCompanionPlot; removing unused ones earlier would take them from it.
    if (!mImpl->isResidual && mImpl->expressionList != nullptr)
        mImpl->expressionList->RemoveUnused();
    Notify(kNotifyGraphMenuChanged);
}

// Uses the old companion again when its class is the wanted one, and otherwise makes a new one.
// For kind none, or when no creator is found, the graph goes on without a companion and the old
// one is destroyed with the parameter.
void vl_CGraph::MakeCompanionPlot(std::unique_ptr<vl_CPlot> oldCompanion, qel_FourCC kind)
{
    if (kind == kPlotKindNone)
        return;
    std::unique_ptr<vl_CPlot> companion;
    if (oldCompanion != nullptr && oldCompanion->GetClassID() == kind) {
        companion = std::move(oldCompanion);
        companion->UpdateExpressions();
    } else {
        oldCompanion.reset();
        const vl_CInquiryCreator* creator = FindPlotCreatorByClassID(kind);
        if (creator == nullptr)
            return;
        std::unique_ptr<vl_CInquiry> inquiry =
            creator->MakeInquiry(mImpl->context, mImpl->graphSpec, mImpl->expressionList);
        companion.reset(dynamic_cast<vl_CPlot*>(inquiry.get()));
        if (companion == nullptr)
            return;
        inquiry.release();
    }
    companion->SetCaseDataNode(mImpl->node);
    if (vl_CAnalysisEngine* engine = companion->GetAnalysisEngine())
        ConfigurePlotEngine(*engine);
    // The companion is drawn in the first plot's axes, so these are kept; appended after that
    // plot, it gets index 1.
    InstallPlot(std::move(companion), true, -1);
}

// Sets a plot kind by name without asking whether it suits the placement. A name no creator has
// leaves the plot as it is.
void vl_CGraph::ChangePlotByName(const qel_CString& name)
{
    if (mImpl->residualGraph != nullptr)
        RemoveResidual(0, 0, -1);
    const vl_CInquiryCreator* creator = FindPlotCreatorByName(name);
    if (creator == nullptr)
        return;
    ChangePlot(*creator);
    Refresh(true, true);
    Notify(kNotifyGraphAttributesChanged);
    OpenAxes(true);
}

// Copies only the first entry of places 0 to 2. An empty place is sent as an empty reference,
// which clears what the other graph had there.
void vl_CGraph::CopyPlacementTo(vl_CGraph& other)
{
    // Inside the other graph's batch, PlaceAttribute returns before its rebuild, so three
    // placements do not cause three rebuilds. The caller brings that graph up to date afterwards.
    qel_CChangeBatchScope batch(&other);
    for (int32_t place = 0; place < 3; ++place) {
        vl_CAttributePlacement::SEntry entry;
        const bool present = mImpl->placement.GetFirstEntry(place, entry);
        const vl_CAttributeReference reference = present ? entry.reference : vl_CAttributeReference();
        other.PlaceAttribute(reference, place, present && !entry.numeric ? kModeCategorical : kModeNumeric, false, true);
    }
}

// The leading colons reach the free function of the same name, which this member would otherwise
// hide.
void vl_CGraph::ListApplicablePlotCreators(std::vector<vl_CInquiryCreator*>& creators) const
{
    ::ListApplicablePlotCreators(mImpl->placement, creators);
}

// Fills a new residual graph: it gets the placement, then the plot kind that the first plot names
// for the request, and then the link between the two plots. An empty name means no residuals are
// to be had; the link is withdrawn and listeners are told.
void vl_CGraph::MakeResidual(vl_CGraph* residualGraph, int32_t request, qel_FourCC kind, int32_t id, int32_t index)
{
    mImpl->residualGraph = residualGraph;
    if (residualGraph == nullptr)
        return;
    residualGraph->SetAxisGrowthGate(mImpl->mayGrow);
    CopyPlacementTo(*residualGraph);
    qel_CString name;
    if (vl_CPlot* plot = GetFirstPlot())
        plot->GetResidualSourceName(request, name);
    if (name.empty()) {
        mImpl->residualGraph = nullptr;
        Notify(kNotifyGraphResidualRemoved);
        return;
    }
    residualGraph->ChangePlotByName(name);
    // The first plot is there at this point, since the name can only have come from it.
    GetFirstPlot()->LinkResidualSource(residualGraph->GetFirstPlot(), kind, id, index);
    SyncResidualAxes(true);
}

// Lends the residual graph the axes the first plot says they share, then gives its axes the titles
// its own plot asks for. Has to run again after the axes were swapped or the link was made, since
// it passes on plain axis pointers.
void vl_CGraph::SyncResidualAxes(bool rescale)
{
    vl_CGraph* residual = mImpl->residualGraph;
    vl_CPlot* plot = GetFirstPlot();
    if (residual == nullptr || plot == nullptr)
        return;
    for (int32_t axis = 0; axis < 2; ++axis) {
        if (plot->UsesResidualAxisLabel(axis))
            residual->mImpl->space.SetBorrowedAxis(axis, mImpl->space.GetAxis(axis));
    }
    if (vl_CPlot* residualPlot = residual->GetFirstPlot()) {
        for (int32_t axis = 0; axis < 2; ++axis) {
            vl_SStyledLabel label;
            residualPlot->GetResidualAxisLabel(axis, label);
            vl_CAxis* target = residual->mImpl->space.GetAxis(axis);
            // An empty title leaves the axis as it is. Otherwise the custom flag is taken off, so
            // that the default title counts.
            if (!label.IsEmpty() && target != nullptr) {
                target->SetDefaultLabel(label.GetPlainText());
                target->SetCustomLabelFlag(false);
            }
        }
    }
    if (rescale)
        residual->RescaleAxes(true, false);
    UpdateOperandList();
}

// Joins a residual graph that already has its plot, so unlike MakeResidual it copies no placement,
// makes no plot and leaves the bounds alone.
void vl_CGraph::LinkResidualGraph(vl_CGraph* residualGraph)
{
    mImpl->residualGraph = residualGraph;
    if (residualGraph == nullptr)
        return;
    residualGraph->SetAxisGrowthGate(mImpl->mayGrow);
    residualGraph->SetPlotsCaseDataNode();
    if (vl_CPlot* plot = GetFirstPlot())
        plot->LinkResidualPlot(residualGraph->GetFirstPlot());
    SyncResidualAxes(false);
}

// Unlinks the plots, but lets go of the residual graph only when the first plot then calls it
// obsolete. The graph object is not destroyed here, and the three parameters have no effect.
void vl_CGraph::RemoveResidual(int32_t /*request*/, qel_FourCC /*kind*/, int32_t /*id*/)
{
    vl_CPlot* plot = GetFirstPlot();
    if (mImpl->residualGraph == nullptr || plot == nullptr)
        return;
    plot->UnlinkResidualPlot();
    if (plot->IsResidualPlotObsolete())
        mImpl->residualGraph = nullptr;
    UpdateOperandList();
    Notify(kNotifyGraphResidualRemoved);
}

// ---- vl_MFormulaListOwner

vl_MFormulaList* vl_CGraph::GetFormulaList(int32_t index) { return GetPlotAt(index); }

// The plot is converted to its list base before comparing, as that base may lie at another
// address. A null list is refused expressly, since an empty slot would equal it; the answer is
// then -1.
int32_t vl_CGraph::IndexOfFormulaList(const vl_MFormulaList* list)
{
    for (int32_t i = 0; i < GetPlotCount(); ++i) {
        if (list != nullptr && static_cast<const vl_MFormulaList*>(GetPlotAt(i)) == list)
            return i;
    }
    return -1;
}

// ---- Notifications

bool vl_CGraph::SenderInBatch(qel_MNotifier* sender) const { return sender != nullptr && sender->IsInChangeBatch(); }

// Built on the first call and shared afterwards: the engine's case codes plus new cases and engine
// changes.
const std::vector<qel_FourCC>& vl_CGraph::CodesPassedToViews()
{
    static const std::vector<qel_FourCC> codes = [] {
        std::vector<qel_FourCC> out(std::begin(kEngineCaseCodes), std::end(kEngineCaseCodes));
        out.push_back(kNotifyCasesInserted);
        out.push_back(kNotifyEngineChanged);
        return out;
    }();
    return codes;
}

// Sorts a notice by its sender. What comes from a plot's engine is first acted on by the graph and
// then passed to its views, in that order, so that the views find titles and axes already
// adjusted.
void vl_CGraph::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    qel_MNotifier* sender = notification.GetSender();
    // Reading or not, the graph hears the engine its plot has.
    if (code == kNotifyPlotEngineGoing || code == kNotifyPlotEngineReplaced) {
        FollowPlotEngine(code, sender);
        return;
    }
    if (mImpl->reading)
        return;
    const bool fromEngine = sender != mImpl->node && IsPlotEngine(sender);
    // Of a plot's engine the graph itself hears the values, their batch's end and new cases;
    // the rest it hears for its views only.
    if (!fromEngine || code == kNotifyCaseValuesChanged || code == kNotifyChangeBatchEnds ||
        code == kNotifyCasesInserted)
        HearNotification(notification);
    if (fromEngine)
        PassOnToViews(notification);
}

// An engine change is passed on from any plot's engine, the other codes only from the first
// plot's, so that views do not get the same case change once per plot. A batch's end is let
// through even while the sender still counts as being in a batch.
void vl_CGraph::PassOnToViews(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    qel_MNotifier* sender = notification.GetSender();
    // The graph may have let go of the plot while it heard the notice.
    if (sender == nullptr || !IsPlotEngine(sender))
        return;
    const vl_CPlot* first = GetFirstPlot();
    const bool fromFirst = first != nullptr && static_cast<qel_MNotifier*>(first->GetAnalysisEngine()) == sender;
    const bool passed = code == kNotifyEngineChanged ||
                        (fromFirst && std::find(CodesPassedToViews().begin(), CodesPassedToViews().end(), code) !=
                                          CodesPassedToViews().end());
    // Inside a batch the views wait for its end.
    if (!passed || (code != kNotifyChangeBatchEnds && sender->IsInChangeBatch()))
        return;
    Broadcast(notification);
}

// Decides what the graph itself does about a notice. Values and batch ends from a plot's engine
// take a path of their own and never reach the switch, whose batch end works off the flags for
// other senders.
void vl_CGraph::HearNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    qel_MNotifier* sender = notification.GetSender();
    if ((code == kNotifyCaseValuesChanged || code == kNotifyChangeBatchEnds) && sender != mImpl->node &&
        IsPlotEngine(sender)) {
        // Titles and formats are renewed before the axes grow to the changed values.
        const vl_CPlot* first = GetFirstPlot();
        if (code == kNotifyCaseValuesChanged && first != nullptr &&
            static_cast<qel_MNotifier*>(first->GetAnalysisEngine()) == sender)
            ValuesChanged(notification, sender);
        ValuesReachedEngine(code, sender);
        return;
    }
    if (code == kNotifyAttributeChanged)
        ValuesChanged(notification, sender);
    switch (code) {
    case kNotifyAxisLinkSelectionChanged:
        // A selected link adds an unlink item to the menu, so the menu has to be made again.
        Notify(kNotifyGraphMenuChanged);
        break;
    case kNotifyCategoriesChanged:
    case kNotifyCasesInserted:
        if (SenderInBatch(sender))
            mImpl->deferRescale = true;
        else
            GrowAxesToData(false);
        break;
    case kNotifySourcesChanged:
    case kNotifySourceAttached:
    case kNotifySourceDetached:
        HandleCaseChange(code, sender);
        break;
    case kNotifyFormulaListChanged:
    case kNotifyGraphObjectSelected:
    case kNotifyGraphCasesSelected:
        Notify(code);
        break;
    case kNotifyChangeBatchEnds:
        // The flag is cleared before the work, and properties come before a rebuild or growth. A
        // rebuild already rescales in Refresh, so a waiting growth runs only when no rebuild does.
        if (mImpl->deferProperties) {
            mImpl->deferProperties = false;
            AssignProperties();
        }
        if (mImpl->deferRebuild) {
            RebuildAfterDataChange(true, true);
        } else if (mImpl->deferRescale) {
            mImpl->deferRescale = false;
            // After a source change the bounds are replaced; after mere new cases they only grow.
            GrowAxesToData(mImpl->changed);
        }
        break;
    case kNotifyPlottedFormulasChanged:
    case kNotifyPlottedFormulaRemoved:
        // With its line gone, the residual plot may have nothing left to measure against, and it
        // is then unlinked.
        if (mImpl->residualGraph != nullptr && GetFirstPlot() != nullptr && GetFirstPlot()->IsResidualPlotObsolete())
            RemoveResidual(0, 0, -1);
        // The residual plot measures against another line now, or its function changed:
        // its residuals must stay in view.
        if (!SenderInBatch(sender)) {
            if (mImpl->isResidual)
                GrowAxesToData(false);
            else if (mImpl->residualGraph != nullptr)
                mImpl->residualGraph->GrowAxesToData(false);
        }
        break;
    case kNotifyStackingOff:
        StackingOff(notification);
        break;
    case kNotifyAttributeRenamed:
        // A new name alters titles and formulas' surroundings but not the plot kind, so there is
        // no rebuild.
        AssignProperties();
        break;
    case kNotifyAttributeRemoved:
        HandleAttributeRemoved(notification);
        break;
    default:
        break;
    }
}

// Renews titles and engines unless the notice says that values alone changed. A case value notice
// of kind 3 or more stops here, one of kind 2 goes on, and an attribute notice goes on whatever
// its kind.
void vl_CGraph::ValuesChanged(const qel_CNotification& notification, qel_MNotifier* sender)
{
    const auto* cases = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    if (notification.GetCode() == kNotifyCaseValuesChanged && cases != nullptr &&
        cases->GetExtra1() >= kValueOnlyChangeKind)
        return;
    // A batch of value changes reaches the plots once, at its end.
    if (SenderInBatch(sender))
        mImpl->deferProperties = true;
    else
        AssignProperties();
}

// Null is refused first, because a plot without an engine would match it.
bool vl_CGraph::IsPlotEngine(const qel_MNotifier* sender) const
{
    if (sender == nullptr)
        return false;
    for (const std::unique_ptr<vl_CPlot>& plot : mImpl->plots) {
        if (plot != nullptr && static_cast<const qel_MNotifier*>(plot->GetAnalysisEngine()) == sender)
            return true;
    }
    return false;
}

void vl_CGraph::ValuesReachedEngine(uint32_t code, qel_MNotifier* engine)
{
    // The rescale asks the first plot's engine for the span of its values, so it waits
    // until that engine has taken the change in: the node's own 'Ccvl' may reach the
    // graph first, while the engine still answers with the old values. A value past the
    // end of an axis grows the axis, as new cases do, so that the case stays in view; a
    // value inside leaves the axis as the user sees it. The residual graph's axes grow
    // with the main graph's.
    const vl_CPlot* first = GetFirstPlot();
    if (mImpl->isResidual || first == nullptr || static_cast<qel_MNotifier*>(first->GetAnalysisEngine()) != engine)
        return;
    // Inside a batch the change is only noted, and the notice of the batch's end comes back to
    // this method.
    if (code == kNotifyCaseValuesChanged && SenderInBatch(engine)) {
        mImpl->deferValueRescale = true;
        return;
    }
    if (code == kNotifyChangeBatchEnds) {
        // An end without a noted change needs no growth. If the engine is still in a batch, the
        // note stays for a later end.
        if (!mImpl->deferValueRescale || SenderInBatch(engine))
            return;
        mImpl->deferValueRescale = false;
    }
    if (mImpl->valueRescaleHolds > 0)
        mImpl->heldRescale = true;
    else
        GrowAxesToData(false);
}

// The bindings are dropped and sought again in the changed sources. If that succeeds, or nothing
// is placed, the plot stands and no rebuild is needed; `changed` stays set for the next rescale.
void vl_CGraph::HandleCaseChange(uint32_t code, qel_MNotifier* sender)
{
    mImpl->changed = true;
    if (mImpl->node == nullptr)
        return;
    mImpl->placement.UnbindAll();
    if (mImpl->placement.CheckBindings(*mImpl->node) || mImpl->placement.IsEmpty())
        return;
    if (SenderInBatch(sender))
        mImpl->deferRebuild = true;
    else
        RebuildAfterDataChange(code == kNotifySourcesChanged, true);
}

// Works out whether the removed attribute was in use, on a place or in the stack, and rebuilds
// only then. Inside the graph's own batch it does nothing.
void vl_CGraph::HandleAttributeRemoved(qel_CNotification& notification)
{
    if (IsInChangeBatch() || mImpl->node == nullptr)
        return;
    // Dropping the bindings first makes CheckBindings look each attribute up again instead of
    // relying on an old binding.
    mImpl->placement.UnbindAll();
    const bool placed = mImpl->placement.CheckBindings(*mImpl->node) || mImpl->placement.IsEmpty();
    // A shorter stack after rebinding shows that a stacked attribute was lost: 3 before and 2
    // after leads to a rebuild, 3 and 3 does not.
    const int32_t stackedBefore = mImpl->node->GetStackedCount();
    mImpl->node->RebindStackedAttributes();
    const bool stacked = mImpl->node->GetStackedCount() == stackedBefore;
    if (placed && stacked)
        return;
    // Sent before the placement is purged and the plot rebuilt, so listeners hear of it ahead of
    // those steps.
    Notify(kNotifyGraphAdjustsItself);
    // Only a stacked attribute leaves the stack: the node ends a stack it does not have
    // otherwise, which would empty the axes.
    const auto* thing = dynamic_cast<const vl_CThingNotification*>(&notification);
    if (thing != nullptr && mImpl->node->HasStackedAttributeNamed(thing->GetAttribute().GetName()))
        mImpl->node->RemoveStackedAttributeNamed(*thing);
    mImpl->placement.PurgeUnbindable(*mImpl->node, thing != nullptr ? thing->GetAttribute().GetName() : qel_CString());
    mImpl->changed = true;
    RebuildAfterDataChange(true, false);
}

// ---- Layer

int32_t vl_CGraph::GetLayerSize() const
{
    // The sum must agree with what WriteLayer writes, field by field; a change to one needs the
    // same change in the other.
    if (mImpl->node != nullptr)
        mImpl->placement.CheckBindings(*mImpl->node);
    int32_t size = mImpl->placement.GetStreamedSize() + mImpl->space.GetAxisList().GetStreamedSize();
    size += 4;
    if (mImpl->engines != nullptr) {
        for (const vl_CNominalAnalysisEngine* engine : *mImpl->engines)
            size += vl_CAnalysisEngineArchiver::GetSize(*engine);
    }
    size += 4;
    int32_t substituted = 0;
    for (const auto& plot : mImpl->plots) {
        // Such a plot is written twice, as its substitute in the row of plots and in full at the
        // end behind a 4-byte index. A substitute of 100 bytes for a plot of 300 adds 100 + 4 +
        // 300 = 404.
        if (plot != nullptr && plot->GetSubstituteSize() > 0) {
            size += plot->GetSubstituteSize();
            size += 4 + vl_CPlotArchiver::GetSize(*plot);
            ++substituted;
        } else if (plot != nullptr) {
            size += vl_CPlotArchiver::GetSize(*plot);
        }
    }
    (void)substituted;
    // The 6 bytes are the two flags at 1 byte each and the 4-byte count of substituted plots.
    return size + 6;
}

// Order of the layer: placement, axes, engine count and engines, plot count and plots, the link
// flag, the swap flag, then the substituted plots with their indexes. ReadBody depends on exactly
// this order.
void vl_CGraph::WriteLayer(qel_CWriteStream& stream) const
{
    mImpl->placement.Write(stream);
    mImpl->space.GetAxisList().Write(stream);
    const uint32_t engineCount = mImpl->engines == nullptr ? 0u : static_cast<uint32_t>(mImpl->engines->size());
    stream.WriteUInt32(engineCount);
    for (uint32_t i = 0; i < engineCount; ++i)
        vl_CAnalysisEngineArchiver::Write(stream, *(*mImpl->engines)[i]);
    // Plots that no archiver knows (none in practice) are left out of the count too, so
    // that the count matches what follows.
    std::vector<const vl_CPlot*> written;
    for (const auto& plot : mImpl->plots) {
        if (plot != nullptr && (plot->GetSubstituteSize() > 0 || vl_CPlotArchiver::GetSize(*plot) > 0))
            written.push_back(plot.get());
    }
    stream.WriteUInt32(static_cast<uint32_t>(written.size()));
    std::vector<std::pair<int32_t, const vl_CPlot*>> substituted;
    for (size_t i = 0; i < written.size(); ++i) {
        const vl_CPlot* plot = written[i];
        // The index is the position among the plots written, not the slot in the graph. With slots
        // 0 and 2 filled and 1 empty, the plot from slot 2 is written second and gets index 1,
        // which is where the reader will put it.
        if (plot->GetSubstituteSize() > 0 && plot->WriteSubstitute(stream))
            substituted.emplace_back(static_cast<int32_t>(i), plot);
        else
            vl_CPlotArchiver::Write(stream, *plot);
    }
    stream.WriteBool(mImpl->showAxisLinks != 0);
    // The space is swapped when role 0 does not lie on axis 0; ReadBody gives this value to
    // SetSwapped.
    stream.WriteBool(mImpl->space.GetAxisIndexOfRole(0) != 0);
    stream.WriteInt32(static_cast<int32_t>(substituted.size()));
    for (const auto& [index, plot] : substituted) {
        stream.WriteInt32(index);
        vl_CPlotArchiver::Write(stream, *plot);
    }
}

// Reads the first half; the graph stays in reading mode until FinishAfterRead. The spaces of the
// whole residual chain are reset before the link is cut, since the chain cannot be followed
// afterwards.
void vl_CGraph::ReadLayer(qel_CReadStream& stream)
{
    for (vl_CGraph* graph = this; graph != nullptr; graph = graph->mImpl->residualGraph)
        graph->mImpl->space.Reset();
    mImpl->residualGraph = nullptr;
    mImpl->showAxisLinks = 0;
    mImpl->deferRebuild = false;
    mImpl->deferRescale = false;
    mImpl->deferProperties = false;
    mImpl->changed = false;
    mImpl->reading = true;
    try {
        ReadBody(stream);
    } catch (...) {
        // A layer cut short still leaves the graph with a plot; the error goes on to the
        // object format, which ends the layer there.
        if (GetFirstPlot() == nullptr)
            Reset();
        throw;
    }
}

void vl_CGraph::ReadBody(qel_CReadStream& stream)
{
    if (mImpl->expressionList != nullptr)
        mImpl->expressionList->Clear();
    mImpl->placement.Read(stream);
    mImpl->space.ReadAxes(stream);
    // Without a full set of axes there is nothing to put plots on, so the graph starts empty and
    // the rest of the layer is left unread.
    if (!mImpl->space.GetAxisList().IsComplete()) {
        Reset();
        return;
    }
    // These axes did not come from BuildAxes, so they still lack their name helpers.
    NameAxes();
    DeletePlots();

    const uint32_t engines = stream.ReadUInt32();
    stream.CheckCount(engines, 4, "vl_CGraph: engine count");
    // The engines read are not kept, as the graph uses those given to its constructor. They are
    // read all the same to bring the stream to the plot count.
    for (uint32_t i = 0; i < engines; ++i)
        vl_CAnalysisEngineArchiver::Read(stream, mImpl->context);

    const uint32_t plots = stream.ReadUInt32();
    stream.CheckCount(plots, 4, "vl_CGraph: plot count");
    // Checked before any plot is made, because AddPlotAt sizes the vector by index.
    if (plots > static_cast<uint32_t>(kMaxPlotIndex) + 1)
        throw qel_XFormatError("vl_CGraph: plot count " + std::to_string(plots) + " exceeds " +
                               std::to_string(kMaxPlotIndex + 1));
    // If the archiver gives no plot, AddPlotAt skips it, and the later ones still land on their
    // own index.
    for (uint32_t i = 0; i < plots; ++i)
        AddPlotAt(static_cast<int32_t>(i), vl_CPlotArchiver::Read(stream, mImpl->context));

    mImpl->showAxisLinks = stream.ReadBool() ? 1 : 0;
    const bool swapped = stream.ReadBool();
    // Set after the plots, since adding plot 0 sets the swap from that plot's own description.
    mImpl->space.SetSwapped(swapped);

    const int32_t substituted = stream.ReadInt32();
    stream.CheckCount(substituted, 8, "vl_CGraph: substituted plot count");
    for (int32_t i = 0; i < substituted; ++i) {
        const int32_t index = stream.ReadInt32();
        if (index < 0 || index > kMaxPlotIndex)
            throw qel_XFormatError("vl_CGraph: substituted plot index " + std::to_string(index) +
                                   " is outside 0 to " + std::to_string(kMaxPlotIndex));
        // The full plot replaces the substitute read into the same slot; with index 0 the graph's
        // first plot is exchanged.
        AddPlotAt(index, vl_CPlotArchiver::Read(stream, mImpl->context));
    }
    // A plot put in the place of the one written first takes its own view of the space;
    // the space as the graph had it is the one written.
    if (substituted > 0)
        mImpl->space.SetSwapped(swapped);
}
