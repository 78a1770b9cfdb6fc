// vl_CPlot: the base of every plot kind, its notification codes, the styled axis label
// and the plot archiver.
#pragma once

#include "qel_CColor.h"
#include "qel_CString.h"
#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_CCoordinateSpace.h"
#include "vl_MFormulaList.h"
#include "vl_MNamespaceSource.h"
#include "vl_UPlotKinds.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CPropertyList;
class vl_CAnalysisEngine;
class vl_CAttributePlacement;
class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CCollection;
class vl_CExpressionList;
class vl_CFormula;
class vl_CFormulaSet;
class vl_CNominalAnalysisEngine;
class vl_COperand;
class vl_COperandList;
class vl_MGraphDisplayOperands;

// Codes a plot broadcasts.
inline constexpr qel_FourCC kNotifyPlotChanged = qel_FourChar("PLch");          // redraw
inline constexpr qel_FourCC kNotifyPlottedFormulasChanged = qel_FourChar("PWch");
inline constexpr qel_FourCC kNotifyPlottedValuesChanged = qel_FourChar("PWvc");
inline constexpr qel_FourCC kNotifyFormulaListChanged = qel_FourChar("FLfc");
inline constexpr qel_FourCC kNotifyPlottedFormulaAdded = qel_FourChar("WNwa");
inline constexpr qel_FourCC kNotifyPlottedFormulaRemoved = qel_FourChar("WNwr");
inline constexpr qel_FourCC kNotifyExpressionsNeedUpdate = qel_FourChar("ESUp");
// The plot's engine is about to be replaced ('PLeg', the old one still the plot's) and has
// been ('PLen', the new one the plot's): who hears the engine moves from the one to the
// other.
inline constexpr qel_FourCC kNotifyPlotEngineGoing = qel_FourChar("PLeg");
inline constexpr qel_FourCC kNotifyPlotEngineReplaced = qel_FourChar("PLen");

// The kinds of plot, by class id: kPlotKindNone for no kind, and kPlotKind<Name> for each
// row of the plot kinds' table (vl_UPlotKinds.h).
inline constexpr qel_FourCC kPlotKindNone = qel_FourChar("dsnc");
#define VL_PLOT_KIND_CODE(Name, code, ...) inline constexpr qel_FourCC kPlotKind##Name = qel_FourChar(code);
VL_PLOT_KINDS(VL_PLOT_KIND_CODE)
#undef VL_PLOT_KIND_CODE

// The display name of a plot kind: "Dot Plot" for 'pldt' and so on, "Empty Plot" for
// 'plnl' and every id that names no plot kind. Empty when the texts are not installed.
qel_CString vl_GetPlotKindName(qel_FourCC kind);

// An axis title as coloured runs of text, in order; the graph view lays them out.
struct vl_SStyledLabel {
    struct SRun {
        qel_CString text;
        bool coloured = false; // false: the view's default colour
        qel_CColor colour;
    };
    std::vector<SRun> runs;

    void Clear() { runs.clear(); }
    bool IsEmpty() const { return runs.empty(); }
    void Append(const qel_CString& text);
    void Append(const qel_CString& text, qel_CColor colour);
    // The runs' texts joined.
    qel_CString GetPlainText() const;
};

// Where a plot adds its items to the graph menu being built.
class vl_MPlotMenuInstaller {
public:
    virtual ~vl_MPlotMenuInstaller() = default;
    virtual void AddItem(const qel_CString& text, int32_t command) = 0;
    virtual void AddSeparator() = 0;
};

// The data side of what a graph draws between its axes. A plot owns its analysis engine
// (unless it borrows another plot's, SetAnalysisEngine) and its formula sets, one per
// plotted formula; it borrows the graph's coordinate space, operand list, display
// operands and expression list, which must outlive it or be replaced first. A plot made by
// a creator has an engine from the start; one read from a stream always ends its read
// with an engine too: the stored one, or, when the stored engine's class is unknown or the
// layer lacks it, a fresh one of the plot's own kind.
//
// Whoever hears the plot's engine (the graph, a view) hears the plot for 'PLeg' and 'PLen',
// which come around every replacement of the engine (a read, AttachAnalysisEngine, a
// residual plot borrowing its source's engine or letting it go).
//
// Listens to the document's global values ('GVva', 'GVvr', 'GVnc'), to the display
// operands ('NVvc'), to its collection and to the coordinate space ('avmc'). Sends
// 'PLch', 'PWch', 'PWvc', 'FLfc', 'WNwa', 'WNwr', 'ESUp', 'PLeg', 'PLen' and passes on
// the collection's and global values' name changes, 'NSdc' and the 'PWch'/'PWvc' of a
// linked plot. Main thread only.
//
// Layer 'Ptop': a reserved string (written empty, ignored); the engine through the engine
// archiver (class id, then the engine; the plain engine of the empty plot is archived
// too, so that a reader never takes the formula count for an engine id), nothing when its
// class cannot be archived; the formula count N (int32); N formulas (int32 0, then the
// text); N formula-set objects.
class vl_CPlot : public qel_LArchivable<vl_CPlot>,
                 public vl_MFormulaList,
                 public vl_MNamespaceSource,
                 public vl_CInquiry,
                 public qel_MReceiver,
                 public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Ptop");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CPlot, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetArchiveID() const override { return GetClassID(); }

    // The context identifies the document (its global values); the display operands and
    // the expression list may be null.
    vl_CPlot(const void* context, vl_MGraphDisplayOperands* display, vl_CExpressionList* expressions);
    ~vl_CPlot() override;
    vl_CPlot(const vl_CPlot&) = delete;
    vl_CPlot& operator=(const vl_CPlot&) = delete;

    // The layers, then an engine of the plot's own kind when they held none.
    void Read(qel_CReadStream& stream) override;

    virtual qel_FourCC GetClassID() const = 0;
    // Makes the plot's engine (MakeAnalysisEngine); a different engine replaces the
    // current one.
    virtual void AttachAnalysisEngine();
    virtual vl_CAnalysisEngine* GetAnalysisEngine() const;
    // "Names in unit" (names of the role joined by " : "; the unit with its scale words).
    // Role -1 and a role without names give an empty text.
    virtual void GetAxisLabel(int32_t role, qel_CString& text);
    // Names coloured (153,0,102), then " (", the unit coloured (0,128,0), ")"; hidden
    // names (beginning "__") give the unit alone.
    virtual void GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label);
    virtual void GetAxisAttribute(int32_t axisIndex, vl_CAttributeReference& reference);
    virtual void GetAxisAttributeName(int32_t axisIndex, qel_CString& text);
    virtual void GetAxisAttributeNames(qel_CString& xText, qel_CString& yText);
    virtual uint16_t GetAxisUnit(int32_t role);
    // Adds "Lock Graph Background to Axes" (9475).
    virtual void InstallMenuItems(vl_MPlotMenuInstaller& installer);
    // Leaves both untouched here.
    virtual void GetValueRange(int32_t role, double& minimum, double& maximum);
    virtual void SetCaseDataNode(vl_CCaseDataNode* node);
    virtual void ListenToCollection(vl_CCollection* collection);

    // The formula list.
    int16_t GetFormulaCount() const override;
    vl_CFormula* GetFormulaAt(int32_t index) const override;
    vl_CFormula* GetFormula(int16_t index) const override { return GetFormulaAt(index); }
    virtual vl_CFormula* GetCompiledFormula(int32_t index) { return GetCompiledFormulaAt(index); }
    // With a new-formula kind, appends a set with an empty formula of that kind (and its
    // expression) and answers it with its index; null for index -2 and without a kind.
    virtual vl_CFormula* AddFormula(int16_t& index);
    vl_CFormula* AddNewFormula(int16_t& index) override { return AddFormula(index); }
    virtual vl_CFormula* GetCompiledFormulaAt(int32_t index);
    virtual vl_CFormula* GetCompiledFormulaOfKind(qel_FourCC kind, int32_t index, bool create);
    virtual bool HasTestRegions() const { return false; }
    virtual void TestRegionsHook() {}
    virtual void ClearTestRegions() {}
    virtual void InvalidateFormulas();
    // The set's formula takes the source's expression; with removeEmpty a set left empty
    // is removed. Sends 'FLfc', then 'PWch' and (unless a set was removed) 'PWvc'.
    void SetFormula(int16_t index, const vl_CFormula& source, bool removeEmpty) override;
    // Inserts a set with the source's expression before position (a negative one or one
    // past the end appends), with its expression selected.
    void InsertFormula(int16_t position, const vl_CFormula& source) override;
    void SetFormulaSelected(int16_t index, bool selected) override;
    bool IsFormulaSelected(int16_t index) const override;
    void GetFormulaPrompt(int16_t index, qel_CString& text) const override;
    void GetFormulaValueLabel(int16_t index, qel_CString& text) const override;
    // Removes the old plot's local attributes.
    virtual void TakeOverFrom(vl_CPlot& oldPlot);
    virtual void RemoveLocalAttributes();
    // Residual graphs: this plot gives none here.
    virtual void GetResidualSourceName(int32_t /*request*/, qel_CString& /*text*/) {}
    virtual void LinkResidualSource(vl_CPlot* /*plot*/, qel_FourCC /*kind*/, int32_t /*id*/, int32_t /*line*/) {}
    virtual void LinkResidualPlot(vl_CPlot* /*plot*/) {}
    virtual void UnlinkResidualPlot() {}
    virtual bool IsResidualPlotObsolete() { return true; }
    virtual void RebindFormulas();
    // Keeps the list, then UpdateExpressions.
    virtual void SetExpressionList(vl_CExpressionList* list);
    // Re-attaches or makes the expression of every formula, then sends 'ESUp'.
    virtual void UpdateExpressions();
    virtual void SetCategoryEngine(int32_t role, vl_CNominalAnalysisEngine* engine);
    virtual bool UsesResidualAxisLabel(int32_t /*axisIndex*/) { return false; }
    virtual void GetResidualAxisLabel(int32_t /*axisIndex*/, vl_SStyledLabel& label) { label.Clear(); }
    // The axis kind each role needs and whether roles 0 and 1 change places.
    virtual void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) = 0;
    virtual void ClearCaseSelection();
    virtual void DeselectExpressions();
    virtual void DeselectAll();
    // Stops listening to the previous space; listens to the new one for 'avmc'.
    virtual void SetCoordinateSpace(vl_CCoordinateSpace* space);
    // The engine's node reaches a case source.
    virtual bool IsReady();
    virtual bool HasSecondarySplit();
    // 'dsnc': no companion plot here.
    virtual qel_FourCC GetCompanionPlotKind() const { return kPlotKindNone; }
    virtual vl_CNominalAnalysisEngine* GetSecondaryCategoryEngine() const { return nullptr; }
    virtual void GetPlotName(qel_CString& text) const;
    virtual void RescaleAxis(int32_t /*axisIndex*/, bool /*replace*/, bool /*overrideLock*/) {}
    virtual void RescalePlot() {}
    // After the graph's axes took the data's span: an axis that does not reach what the
    // plot's own formulas show (its plotted values) grows to hold it too. Nothing here.
    virtual void WidenAxesToFormulas(bool /*overrideLock*/) {}
    // A function namespace over the engine's case-data node (none without one), or the
    // namespace provider's when one is set and gives one; the plot listens to it for 'NSdc'.
    std::unique_ptr<vl_CNamespace> MakeNamespace() override;
    // Another object's namespaces for the plot's formulas (a test's graph, whose curves name
    // the test's quantities), or null for the plot's own. Borrowed: the provider clears it
    // before it goes. The formulas take namespaces from the new source at once.
    void SetNamespaceProvider(vl_MNamespaceSource* provider);
    vl_MNamespaceSource* GetNamespaceProvider() const;
    // Keeps the list and adds the two gridline operands to it.
    virtual void SetOperandList(vl_COperandList* list);
    virtual qel_FourCC GetNewFormulaKind() const;
    virtual bool CanAddAttributeOnAxis(int32_t /*axisIndex*/) { return false; }
    virtual bool CanAddAttributeOnAxisAs(int32_t /*axisIndex*/, int32_t /*categoricalHint*/) { return false; }
    virtual bool ShouldAcceptAttributeOnAxis(int32_t /*axisIndex*/, bool /*numeric*/, const vl_CAttributeReference& /*ref*/)
    {
        return false;
    }
    virtual bool PlaceDroppedAttribute(int32_t /*axisIndex*/, int32_t /*addMode*/, bool /*numeric*/,
                                       const vl_CAttributeReference& /*ref*/, vl_CAttributePlacement& /*placement*/)
    {
        return false;
    }
    // Null without an expression list; an index must be below the list's count.
    virtual qel_CPropertyList* GetExpressionListProperties() const;
    virtual qel_CPropertyList* GetExpressionProperties(int32_t index) const;
    // Store the properties and send 'PWch'; nothing without an expression list.
    virtual void SetExpressionListProperties(const qel_CPropertyList& properties);
    virtual void SetExpressionProperties(int32_t index, const qel_CPropertyList& properties);
    virtual int32_t GetSubstituteSize() const { return 0; }
    virtual bool WriteSubstitute(qel_CWriteStream& /*stream*/) const { return false; }
    // The engine of the plot's kind; null here.
    virtual std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine();
    virtual void EnsureExpressionFor(int32_t index);
    virtual void RemoveExpressionFor(int32_t index);
    void ReceiveNotification(qel_CNotification& notification) override;
    // Gives the axis of the notification's index the label of its role as its default.
    virtual void UpdateAxisLabel(qel_CNotification& notification);

    const void* GetContext() const;
    vl_CCoordinateSpace* GetCoordinateSpace() const;
    vl_COperandList* GetOperandList() const;
    vl_MGraphDisplayOperands* GetGraphSpec() const;
    // Moves the 'NVvc' subscriptions to the new operands.
    void SetGraphSpec(vl_MGraphDisplayOperands* display);
    vl_CExpressionList* GetExpressionList() const;
    void SetNewFormulaKind(qel_FourCC kind);
    // Null without display operands.
    vl_COperand* GetPointSizeOperand() const;
    // 0 without display operands.
    double GetPointDiameter() const;
    bool ShowXGridlines() const;
    bool ShowYGridlines() const;
    // The legend (2) is role 4 when the engine has a numeric legend, else 2; other indices
    // take the first role mapped to them; -1 without a coordinate space.
    int32_t GetRoleForAxis(int32_t axisIndex) const;
    // 'pval', 'pfun', 'bcfn' or 0.
    qel_FourCC GetFormulaKind(int32_t index) const;
    // Kind 0 counts every set.
    int32_t CountFormulasOfKind(qel_FourCC kind) const;
    int32_t FindFirstFormulaOfKind(qel_FourCC kind) const;
    // The formula index of the selected plotted-formula expression, else -1.
    int32_t GetSelectedFormulaIndex() const;
    // Replaces the engine; the old one is deleted only when it was owned.
    void SetAnalysisEngine(vl_CAnalysisEngine* engine, bool owned);
    bool HasNumericLegend() const;
    double GetLegendValue(int32_t caseIndex);
    void GetLegendRange(double& minimum, double& maximum);
    // Removes the last set whose plotted formulas are all empty, with its expression;
    // sends 'WNwr'. At most one per call.
    bool RemoveEmptyFormulas();
    void GetAttributeNames(int32_t role, qel_CString& text) const;
    void AppendScaleWords(int32_t role, qel_CString& text) const;
    void GetUnitText(int32_t role, bool plural, qel_CString& text) const;
    vl_CFormula* GetStoredFormulaOfKind(qel_FourCC kind, int32_t index, bool create);
    // The kind of the expression list's selected expression; 0 when none.
    qel_FourCC GetSelectedExpressionKind() const;
    int32_t GetCaseCount() const;
    void RefreshEngine();
    void GetAxisLabelForAxis(int32_t axisIndex, qel_CString& text);
    void GetAxisLabelExpressionForAxis(int32_t axisIndex, vl_SStyledLabel& label);
    uint16_t GetAxisUnitForAxis(int32_t axisIndex);
    void GetValueRangeForAxis(int32_t axisIndex, double& minimum, double& maximum);
    void GetUnitTextForAxis(int32_t axisIndex, bool plural, qel_CString& text) const;
    // The day unit's name for a date-and-time axis, else the unit text of the axis's role.
    void GetAxisUnitName(int32_t axisIndex, qel_CString& text) const;
    // The formula set at the index, or null.
    vl_CFormulaSet* GetFormulaSet(int32_t index) const;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a formula count that is negative or beyond the bytes
    // left.
    void ReadLayer(qel_CReadStream& stream);

protected:
    // Called before the plot's engine is replaced or deleted by the plot, while it still
    // exists; nothing here.
    virtual void EngineChanging() {}
    // The formula of the set's first plotted kind, or null.
    static vl_CFormula* PlottedFormulaOf(const vl_CFormulaSet& set);
    // Brings the compiled copies up to date when they went stale.
    void ValidateFormulas() const;

private:
    // EngineChanging and 'PLeg', then the old engine goes (deleted when owned), this one is
    // kept and 'PLen' follows.
    void ReplaceEngine(vl_CAnalysisEngine* engine, bool owned);
    // Makes the expression of a new set at the index, shifting the later ones.
    void InsertExpressionFor(int32_t index, bool select);
    // Listens for 'Tanc' to the object holding the attributes the engine's node shows.
    void ListenToAttributeOwner();
    void ListenToDisplayOperands(vl_MGraphDisplayOperands* display, bool listen);
    bool IsDisplayOperand(const qel_MNotifier* notifier) const;

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// Writes and reads plots whose kind the reader learns from the stream. The empty plot is
// registered under 'plnl' and as the fallback, so that a stored plot of a kind this
// program does not know reads as an empty plot (with an engine) and its own layers are
// skipped. Creators receive the document context. Main thread.
class vl_CPlotArchiver {
public:
    using Creator = std::unique_ptr<vl_CPlot> (*)(const void* context);

    // The first registration of an id wins.
    static void Register(qel_FourCC id, Creator creator);
    static bool IsRegistered(qel_FourCC id);
    // The class id and the plot; nothing for a kind that is not registered.
    static void Write(qel_CWriteStream& stream, const vl_CPlot& plot);
    // 0 for a kind that is not registered, else 4 and the plot's streamed size.
    static int32_t GetSize(const vl_CPlot& plot);
    // The plot of the id read (or the fallback's); null, with the stored object skipped,
    // when neither is registered. Errors of the object format pass through.
    static std::unique_ptr<vl_CPlot> Read(qel_CReadStream& stream, const void* context);

private:
    using Archiver = qel_LArchiverEx<vl_CPlot, const void*>;
};
