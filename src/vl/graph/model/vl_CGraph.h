// vl_CGraph: the model of one graph: which attributes stand on which axis, the axes, and
// the plots that analyse and draw the cases between them.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_MAxisOwner.h"
#include "vl_MFormulaListOwner.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class vl_CAttributePlacement;
class vl_CAttributeReference;
class vl_CAxis;
class vl_CCoordinateSpace;
class vl_CCoordinateSpaceDescrip;
class vl_CAnalysisEngine;
class vl_CExpressionList;
class vl_CGraphSpec;
class vl_CInquiryCreator;
class vl_CNominalAnalysisEngine;
class vl_COperandList;
class vl_CPlot;
class vl_CStackedAttributesNode;
class vl_MPlotMenuInstaller;

// Codes a graph broadcasts.
inline constexpr qel_FourCC kNotifyGraphShowLinksChanged = qel_FourChar("GSch");
inline constexpr qel_FourCC kNotifyGraphMenuChanged = qel_FourChar("GMch");
inline constexpr qel_FourCC kNotifyGraphAttributesChanged = qel_FourChar("ASch");
inline constexpr qel_FourCC kNotifyGraphResidualRemoved = qel_FourChar("gcrs");
inline constexpr qel_FourCC kNotifyGraphAdjustsItself = qel_FourChar("Gsat");
// Sent right before changed data make the graph's axes take new bounds, while nothing has
// changed yet.
inline constexpr qel_FourCC kNotifyGraphGrowsAxes = qel_FourChar("Ggrw");

// The placement (place 0 horizontal, 1 vertical, 2 legend, 3 plot area), the coordinate
// space with its axes, and the plots: the first plot, of the kind chosen, and a companion
// plot that some kinds want. The graph owns its plots, its placement and its space (and
// the axes the space owns); it borrows from its layout the document context, the
// stacked-attributes node it reads from, the nominal engines of roles 0 to 3, the operand
// list, the graph settings and the expression list, which all outlive it. A residual
// graph (made by the layout) follows the main graph, which links it without owning it.
//
// After construction and every rebuild the graph has at least one plot (an empty plot when
// nothing else applies), and every plot it holds has an engine: a plot installed without
// one takes one of its own kind, bound to the graph's node. It listens to the node for its
// case and attribute codes but not 'Ccvl', to the space for 'GObS', 'GCsS' and 'ALSC', to
// each plot for 'FLfc', 'WNwr', 'PWch', 'GObS', 'GCsS', 'PLeg' and 'PLen' (following the
// plot's engine when it is replaced), to each plot's engine for 'Ccin' and 'Aech', and to
// the first plot's engine for 'Ccvl', 'NSen' and the other notices of the cases: a typed
// value reaches the graph by that one road, once, after the engine has taken it in. Value
// changes inside a change batch of the node reach the plots once, when the batch ends.
// New cases, changed categories and changed values grow an axis that does not show them
// all (never a locked one), after 'Ggrw'; the residual graph's axes grow with the main
// graph's. While it is being read, and until its layout's refresh after reading, it
// ignores every notification but 'PLeg' and 'PLen'. Sends 'GSch', 'GMch', 'ASch', 'gcrs', 'Gsat' and passes on 'FLfc', 'GObS'
// and 'GCsS'; -102 when destroyed. Main thread.
//
// Layer 'Graf': the placement ('ATpl'); the axis list ('Axls'); uint32 engine count and
// the engines through the engine archiver (read and discarded: the layout keeps its own);
// uint32 plot count and each plot through the plot archiver, or the substitute it writes
// in its place; the show-axis-links byte; the swapped byte; int32 count of substituted
// plots, each an int32 index and the real plot.
class vl_CGraph : public vl_MFormulaListOwner,
                  public vl_MAxisOwner,
                  public qel_MStreamable,
                  public qel_MNotifier,
                  public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Graf");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CGraph, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The graph menu's texts.
    static constexpr int16_t kMenuTextList = vl_UResourceIDs::kGraphMenuList;
    // The highest plot index the substitute section may name.
    static constexpr int32_t kMaxPlotIndex = 255;

    using Engines = std::vector<vl_CNominalAnalysisEngine*>;

    // Starts with an empty plot (Reset).
    vl_CGraph(const void* context, vl_CStackedAttributesNode* node, Engines* engines, vl_COperandList* operandList,
              vl_CGraphSpec* graphSpec, vl_CExpressionList* expressionList, bool isResidual);
    ~vl_CGraph() override;
    vl_CGraph(const vl_CGraph&) = delete;
    vl_CGraph& operator=(const vl_CGraph&) = delete;

    // --- What the graph holds
    vl_CStackedAttributesNode* GetCaseDataNode() const;
    vl_CGraphSpec* GetGraphSpec() const;
    vl_CExpressionList* GetExpressionList() const;
    const void* GetContext() const;
    bool IsResidual() const;
    bool HasResidualGraph() const;
    vl_CGraph* GetResidualGraph() const;
    vl_CAttributePlacement& GetPlacement() const;
    vl_CCoordinateSpace& GetCoordinateSpace() const;
    int32_t GetPlotCount() const;
    vl_CPlot* GetFirstPlot() const;
    vl_CPlot* GetLastPlot() const;
    // Null out of range (or for an empty entry).
    vl_CPlot* GetPlotAt(int32_t index) const;
    void DoToEachPlot(const std::function<void(vl_CPlot&)>& func) const;
    // Indices 0, 1 and 2 that hold an axis.
    void DoToEachAxis(const std::function<void(vl_CAxis&, int32_t)>& func) const;

    // --- What the axes show
    void GetFirstPlacedAttribute(int32_t axisIndex, vl_CAttributeReference& reference) const;
    // While the node stacks, the axis of role 0 shows the stacked attributes and that of
    // role 1 none; otherwise the entries of the place.
    int32_t GetAttributeCount(int32_t axisIndex) const;
    void GetAttributeAt(int32_t axisIndex, int32_t position, vl_CAttributeReference& reference) const;
    bool GetShowAxisLinks() const;
    // Notifies 'GSch'.
    void SetShowAxisLinks(bool show);
    bool CanAddAttributeOnAxis(int32_t axisIndex) const;
    // The first axis (0, 1, 2) whose link is selected, or null.
    vl_CAxis* GetSelectedLinkAxis() const;
    // Every axis grows in (animated) or is shown at full size at once.
    void OpenAxes(bool animate);
    // Every axis notifies 'axbr'.
    void BreakAxisLinks();
    // Every axis is marked not linked.
    void ClearAxisLinks();
    vl_CPlot* FindPlotWithoutSelectedFormula() const;
    int32_t IndexOfPlotWithoutSelectedFormula() const;
    // The graph menu's items; in the full form a separator and every plot's items follow.
    void AddMenuItems(vl_MPlotMenuInstaller& installer, bool full) const;

    // --- Axes and plots
    // The space's axis; a missing legend axis (index 2) is made as a numeric axis.
    vl_CAxis* GetAxis(int32_t axisIndex) override;
    // Role 4 is the legend axis.
    vl_CAxis* GetAxisForRole(int32_t role);
    // Deletes the plots, resets the space (and those of the residual chain), clears the
    // placement and installs a new empty plot with its axes.
    void Reset();
    // Takes the plot, gives it the node and the space, listens to it; index -1 appends,
    // any other index replaces (growing the plot list). Unless keepAxes the axes are built
    // for what the plot describes.
    void InstallPlot(std::unique_ptr<vl_CPlot> plot, bool keepAxes, int32_t index);
    // As the reader adds a plot: the graph settings and expression list first; a
    // plot at index 0 sets the space's swapped state.
    void AddPlotAt(int32_t index, std::unique_ptr<vl_CPlot> plot);
    // Keeps an axis of the kind wanted (resetting its display state), else makes one;
    // borrowed axes stay; gives the axes of roles with an engine their nominal engine.
    void BuildAxes(const vl_CCoordinateSpaceDescrip& description);
    void NameAxes();
    void RebuildAxes();
    void DeletePlots();

    // --- Engines and refreshing
    void ConfigurePlotEngine(vl_CAnalysisEngine& engine);
    void SetNominalEngineAttributes();
    void SetPlotsCategoryEngines();
    void SetAxisNominalEngines();
    void SetPlotsCaseDataNode();
    void AssignProperties();
    void RebindPlots();
    void RebindAll();
    void Refresh(bool rescale, bool replaceBounds);
    // This graph and each graph of its residual chain.
    void RescaleAxes(bool replace, bool overrideLock);
    // While the user drags case values in a plot, value changes must not rescale the axes
    // under the mouse: between a hold and its release they only note that the axes are to
    // grow, and the release of the last hold grows them (RescaleAxes, no replace). Holds
    // nest; a release without a hold does nothing more than rescale what is due.
    void HoldValueRescale();
    void ReleaseValueRescale();
    // The owner's say on whether data that changed may grow the axes now (none: always).
    // While it answers false, new cases and changed values leave the axes as they are: the
    // owner is giving the document back as it was (an undo), axes included. The residual
    // graphs linked later take the same gate. Whatever the gate reads must outlive the
    // graph.
    void SetAxisGrowthGate(std::function<bool()> mayGrow);
    // Holds the graph's value rescale for its lifetime; nothing for a null graph. The graph
    // must outlive the hold.
    class CValueRescaleHold {
    public:
        explicit CValueRescaleHold(vl_CGraph* graph);
        ~CValueRescaleHold();
        CValueRescaleHold(const CValueRescaleHold&) = delete;
        CValueRescaleHold& operator=(const CValueRescaleHold&) = delete;

    private:
        vl_CGraph* mGraph;
    };
    void RefreshExpressions();
    virtual void UpdateOperandList();
    // Called by the layout's refresh after reading; ends the reading state.
    void FinishAfterRead();
    bool IsReading() const;

    // --- Attribute changes and the plot choice
    // Drop modes.
    enum : int32_t { kModeAutomatic = -1, kModeNumeric = 0, kModeCategorical = 1 };
    // Puts the attribute on an axis (0, 1, 2) or into the plot area (3), stacking numeric
    // attributes appended on an axis where the plot allows it; then rebuilds, unless the
    // graph's own change batch is open (its owner rebuilds at the end). These changes throw
    // what making the new plot throws (a kind this build cannot make), with the placement,
    // the stack and the axes as they were.
    void PlaceAttribute(const vl_CAttributeReference& reference, int32_t axisIndex, int32_t mode, bool append,
                        bool openAxes);
    void RemoveAttribute(int32_t axisIndex, int32_t position, bool openAxes);
    void SwapAxisAttributes(int32_t axisIndexA, int32_t axisIndexB, int32_t mode);
    // The first plot becomes one of the kind with that display name; nothing but the
    // removal of a residual graph when no kind has the name.
    void ChangePlotByName(const qel_CString& name);
    // After every change of the placement: keeps the plot when its kind still applies
    // (rebuilding the axes), else the first kind that applies replaces it; refreshes,
    // rescales and notifies 'ASch'.
    void Rebuild(bool openAxes, bool animate);
    // Rebuild for a change of the data: a kind that cannot be made keeps the current plot.
    void RebuildAfterDataChange(bool openAxes, bool animate);
    void ChangePlot(const vl_CInquiryCreator& creator);
    void MakeCompanionPlot(std::unique_ptr<vl_CPlot> oldCompanion, qel_FourCC kind);
    // Places the first attributes of places 0 to 2 on the other graph inside its change
    // batch.
    void CopyPlacementTo(vl_CGraph& other);
    void StackAttribute(int32_t axisIndex, const vl_CAttributeReference& reference, bool numeric);
    void UnstackAll();
    void UnstackAt(int32_t position);
    void StackingOff(const qel_CNotification& notification);
    void ListApplicablePlotCreators(std::vector<vl_CInquiryCreator*>& creators) const;
    // The residual graph, which the layout owns.
    void MakeResidual(vl_CGraph* residualGraph, int32_t request, qel_FourCC kind, int32_t id, int32_t index);
    void RemoveResidual(int32_t request, qel_FourCC kind, int32_t id);
    void LinkResidualGraph(vl_CGraph* residualGraph);
    void SyncResidualAxes(bool rescale);

    // --- vl_MFormulaListOwner
    vl_MFormulaList* GetFormulaList(int32_t index) override;
    int32_t IndexOfFormulaList(const vl_MFormulaList* list) override;

    // What the graph passes on to its views, once per change: the first plot's engine's
    // notices of the cases ('Ccvl', 'Ccin', 'Ccrm', 'Cacr', 'Tslc', 'CStC' and 'NSen'),
    // which every plot's engine brings alike, and any plot's engine's own 'Aech'. The
    // graph hears them first; a view listens to its graph, not to each plot's engine.
    static const std::vector<qel_FourCC>& CodesPassedToViews();

    void ReceiveNotification(qel_CNotification& notification) override;

    // Checks the placement's bindings first.
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // An axis list that cannot be read whole resets the graph and ends the layer. Counts
    // that are out of range throw qel_XFormatError.
    void ReadLayer(qel_CReadStream& stream);

protected:
    // Links the residual graph (null unlinks); the layout owns it.
    void SetResidualGraph(vl_CGraph* residual);

private:
    void ReadBody(qel_CReadStream& stream);
    void DescribeSpace(vl_CCoordinateSpaceDescrip& description) const;
    void ListenToPlot(vl_CPlot& plot);
    vl_CNominalAnalysisEngine* GetEngine(int32_t role) const;
    void HandleCaseChange(uint32_t code, qel_MNotifier* sender);
    void HandleAttributeRemoved(qel_CNotification& notification);
    bool SenderInBatch(qel_MNotifier* sender) const;
    bool IsPlotEngine(const qel_MNotifier* sender) const;
    // Listens to the plot's engine for 'Ccin' and 'Aech', and, for the first plot, for
    // 'Ccvl', 'NSen' and the other notices of the cases the graph passes on.
    void ListenToPlotEngine(vl_CPlot& plot);
    // 'PLeg' or 'PLen' of a plot: the graph lets go of the engine that goes and hears the
    // one that replaced it.
    void FollowPlotEngine(uint32_t code, qel_MNotifier* sender);
    // The notification of a plot's engine as the graph heard it: to the graph's views,
    // once per change (see CodesPassedToViews); nothing inside the engine's batch.
    void PassOnToViews(qel_CNotification& notification);
    // What the graph does with a notification of its node, space, plots or first engine.
    void HearNotification(qel_CNotification& notification);
    // A 'Ccvl' that may change what the attributes are: the axes' labels and formats
    // follow, at once or at the end of the sender's batch.
    void ValuesChanged(const qel_CNotification& notification, qel_MNotifier* sender);
    // 'Ccvl' or 'NSen' of a plot's engine: the axes grow to the changed values.
    void ValuesReachedEngine(uint32_t code, qel_MNotifier* engine);
    // RescaleAxes for changed data (no lock overridden), with 'Ggrw' before the first
    // axis changes.
    void GrowAxesToData(bool replace);
    // Runs a change of the attributes; when it throws, the placement, the stack and (for a
    // swap) the axes are put back and the error passes on.
    void ChangeAttributes(const std::function<void()>& change, bool swapsAxes, int32_t axisA, int32_t axisB);
    void DoPlaceAttribute(const vl_CAttributeReference& reference, int32_t axisIndex, int32_t mode, bool append,
                          bool openAxes);
    void DoRemoveAttribute(int32_t axisIndex, int32_t position, bool openAxes);
    void DoSwapAxisAttributes(int32_t axisIndexA, int32_t axisIndexB, int32_t mode);
    bool IsNumericDrop(const vl_CAttributeReference& reference, int32_t mode) const;
    void DropCompanion();

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
