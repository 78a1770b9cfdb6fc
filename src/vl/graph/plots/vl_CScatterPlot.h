// vl_CScatterPlot: one point per case at its values on two numeric axes, with fitted
// lines per series and the residual plot of one chosen line.
#pragma once

#include "vl_CAttributeReference.h"
#include "vl_CCasePlot.h"
#include "vl_CMovableLine.h"
#include "vl_MFittedLineSource.h"

#include <cstdint>
#include <vector>

class vl_CBivariateAE;
namespace vl_UAnalysis {
class CDoToEachCaseFunc;
class CDoToEachPairedValueFunc;
}

// What a residual plot measures its cases against.
enum : int32_t {
    kResidualNone = 0,
    kResidualMovableLine = 1,
    kResidualLeastSquares = 2,
    kResidualMedianMedian = 3,
    kResidualFunction = 4,
};

// Shows the pairs of a bivariate engine: x attributes (role 0) against y attributes
// (role 1), split by a categorical legend (role 2). A line is one series: (category,
// attribute pair), numbered as the engine numbers its cells, so line index = cell. The
// plot keeps one least-squares and one median-median expression per line in the graph's
// expression list (made whether or not the lines are shown) and a selection byte per line
// and kind, which every upkeep resets.
//
// A residual plot is a scatter plot whose source is another scatter plot: it borrows the
// source's engine and shows, for every case, the vertical value minus the chosen line of
// the source at the horizontal value. Neither plot owns the other; the graph model links
// and unlinks them, and a residual plot forgets a source that is destroyed.
//
// Sends 'PWch' when a shown flag, a line selection or the residual line changes, 'PWvc'
// when the intercept lock is toggled and 'NMcc' after the upkeep that the engine's 'NMcc'
// starts. Main thread only.
//
// Layer 'plsc', 42 bytes: squares shown, least-squares shown, movable line present,
// median-median shown (a byte each); the first movable line's slope and intercept
// (doubles), its intercept lock (byte); the requested residual kind and id (int32, read
// and ignored), the residual kind and id (int32), the first movable line's
// needs-placement flag (byte) and the residual line index (int32). Without a movable line
// a fresh line's values are written with the present byte 0; reading a present byte makes
// sure the plot has a line and gives the first one the values read.
class vl_CScatterPlot : public vl_CCasePlot, public vl_MFittedLineSource {
public:
    static constexpr qel_FourCC kClassID = kPlotKindScatter;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CScatterPlot, vl_CCasePlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CScatterPlot(const void* context, vl_MGraphDisplayOperands* display, vl_CExpressionList* expressions);
    ~vl_CScatterPlot() override;
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    // The base's, then listens to the engine for 'NMcc'.
    void AttachAnalysisEngine() override;
    // A residual plot labels its vertical axis "Residual (unit)".
    void GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label) override;
    // The movable line items, then the lines, squares, residual plot, intercept lock and
    // the plotted value and function.
    void InstallMenuItems(vl_MPlotMenuInstaller& installer) override;
    // The engine's range of the role; a residual plot's role 1 is the range of the finite
    // residuals. Without values minimum stays above maximum.
    void GetValueRange(int32_t role, double& minimum, double& maximum) override;
    // Takes over the old plot's movable lines (as every movable line plot does), then an
    // old scatter plot's shown flags, intercept lock and formulas.
    void TakeOverFrom(vl_CPlot& oldPlot) override;
    // A node other than the engine's: the old node loses the hidden per-case attributes
    // this plot added ("xErrorBarLength", "yErrorBarLength", "pointSize", recognised by
    // their plot-attribute flags, so that a user's attribute of the same name stays); then
    // the engine gets the node, which is given each of the three (with the same text as its
    // second name) unless it has an attribute of that name already, which the plot then
    // uses.
    void SetCaseDataNode(vl_CCaseDataNode* node) override;
    // "Scatter Plot".
    void GetResidualSourceName(int32_t request, qel_CString& text) override;
    void LinkResidualSource(vl_CPlot* plot, qel_FourCC kind, int32_t id, int32_t line) override;
    void LinkResidualPlot(vl_CPlot* plot) override;
    void UnlinkResidualPlot() override;
    bool IsResidualPlotObsolete() override;
    void RebindFormulas() override;
    void SetExpressionList(vl_CExpressionList* list) override;
    // The base's, then the fitted-line upkeep.
    void UpdateExpressions() override;
    // Axis 0 is shared with a residual graph.
    bool UsesResidualAxisLabel(int32_t axisIndex) override { return axisIndex == 0; }
    void GetResidualAxisLabel(int32_t role, vl_SStyledLabel& label) override;
    // Numeric axes on roles 0 and 1.
    void DescribeCoordinateSpace(const vl_CAttributePlacement& placement, vl_CCoordinateSpaceDescrip& description) override;
    // Two attributes, or a formula, or a movable line.
    bool IsReady() override;
    vl_CNominalAnalysisEngine* GetSecondaryCategoryEngine() const override;
    void RescaleAxis(int32_t axisIndex, bool replace, bool overrideLock) override;
    // Only one of the two axes holds several attributes: an axis of role 0 or 1 takes
    // more while the other holds exactly one.
    bool CanAddAttributeOnAxis(int32_t axisIndex) override;
    bool PlaceDroppedAttribute(int32_t axisIndex, int32_t addMode, bool numeric, const vl_CAttributeReference& ref,
                               vl_CAttributePlacement& placement) override;
    void ReceiveNotification(qel_CNotification& notification) override;
    uint16_t GetAxisUnit(int32_t role) override { return vl_CCasePlot::GetAxisUnit(role); }

    // The movable-line owner: names and units of the roles (role and axis index agree for
    // the two axes of this plot), the squares shown and the squares about a line over
    // every pair.
    void GetAxisAttributeName(int32_t role, qel_CString& text) override;
    bool ShowsSquares() const override { return mSquaresShown; }
    double GetSumOfSquares(double slope, double intercept) override;
    uint16_t GetUnitID(int32_t role) override { return GetAxisUnit(role); }

    // The fitted-line source.
    vl_CBivariateAE* GetBivariateEngine() const override;
    bool AreSquaresShown() const override { return mSquaresShown; }
    bool IsLeastSquaresShown() const override { return mLeastSquaresShown; }
    bool IsMedianMedianShown() const override { return mMedianMedianShown; }
    bool IsLeastSquaresThroughOrigin() const override;
    int32_t GetLineCount() override;
    void GetLineCells(int32_t line, int32_t& horizontal, int32_t& vertical, int32_t& category, int32_t& pair) override;
    void GetLineAttributeNames(int32_t line, qel_CString& xName, qel_CString& yName) override;
    void GetLeastSquaresLine(int32_t line, double& slope, double& intercept) override;
    double GetSumOfSquaredResidualsAll(double slope, double intercept) override;
    double GetSumOfSquaredResiduals(int32_t line, double slope, double intercept) override;
    double GetRSquared(int32_t line) override;
    void GetMedianMedianLine(int32_t line, double& slope, double& intercept) override;
    double GetTotalSumOfSquaresAll() override;
    double GetTotalSumOfSquares(int32_t line) override;
    bool IsLeastSquaresLineSelected(int32_t line) const override;
    void SetLeastSquaresLineSelected(int32_t line, bool selected) override;
    bool IsMedianMedianLineSelected(int32_t line) const override;
    void SetMedianMedianLineSelected(int32_t line, bool selected) override;
    qel_MNotifier* GetLineNotifier() override { return this; }

    // The engine's through-origin flag.
    bool IsInterceptLocked() const override { return IsLeastSquaresThroughOrigin(); }
    // Toggles the lock of every movable line and the engine's through-origin flag, places
    // again each line that no longer crosses the rectangle of the two axes, and sends
    // 'PWvc'.
    void ToggleInterceptLock() override;
    // Each flips its flag and sends 'PWch'.
    void ToggleLeastSquares();
    void ToggleSquares();
    void ToggleMedianMedian();
    // Every pair as (x, y, pair number, category, case, selected), y replaced by its
    // residual in a residual plot (NaN where the value or the line is missing).
    void DoToEachCase(vl_UAnalysis::CDoToEachPairedValueFunc& func);
    // Every case with the values of seven slots: 0 the horizontal attribute, 1 the
    // vertical attribute, 3 the legend attribute, the others empty. In a residual plot
    // slot 1 holds the case's residual about the chosen line (a missing number where the
    // value or the line has none). Nothing without an engine.
    void DoToEachCasePoint(vl_UAnalysis::CDoToEachCaseFunc& func);
    // The same, with 5 the horizontal and 6 the vertical error-bar length attributes.
    void DoToEachCaseWithErrorBars(vl_UAnalysis::CDoToEachCaseFunc& func);
    // Shows a least-squares or median-median line, has a movable line, or the expression
    // list holds a line of kind above 3.
    bool HasAnyLine() const;

    // The residual line the make-residual-plot command or a new selection asks for. The
    // least-squares (or median-median) lines of every group, shown alone, count as one
    // choice: each group is measured against its own line.
    void ChooseResidualLine(int32_t& kind, int32_t& id, int32_t& index) const;
    // The lines a residual plot could show: the fitted lines shown (one per cell and kind),
    // the movable lines and the plotted formulas. With two or more, one must be selected.
    int32_t CountResidualCandidates() const;
    bool IsResidualPlotCurrent() const;
    // The kind and id this residual plot measures against.
    void GetResidualLine(int32_t& kind, int32_t& id) const;
    bool HasResidualPlot() const { return mResidualPlot != nullptr; }
    vl_CScatterPlot* GetResidualPlot() const { return mResidualPlot; }
    vl_CScatterPlot* GetSourcePlot() const { return mSourcePlot; }
    int32_t GetResidualLineIndex() const { return mResidualLineIndex; }

    int32_t GetLayerSize() const { return 42; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    // The per-case display attributes: 0 the horizontal and 1 the vertical error-bar
    // length, 2 the point size. An unbound reference without a node or when the node no
    // longer has the attribute.
    enum : int32_t { kXErrorBar = 0, kYErrorBar = 1, kPointSize = 2, kDisplayAttributeCount = 3 };
    const vl_CAttributeReference& GetDisplayAttribute(int32_t which) const;
    // Some case has a value of the attribute.
    bool HasPointSizes() const;
    bool HasErrorBars() const;
    // The case's point size; for an empty value NaN when the sizes come from a formula,
    // else 1.
    double GetPointSize(int32_t caseIndex) const;
    // The case's error-bar lengths in the units of the horizontal and vertical attributes;
    // NaN when no case has a value.
    double GetXErrorBar(int32_t caseIndex) const;
    double GetYErrorBar(int32_t caseIndex) const;

private:
    bool HasAnyValue(int32_t which) const;
    void DoToEachCaseOfSlots(vl_UAnalysis::CDoToEachCaseFunc& func, bool errorBars);
    double GetErrorBar(int32_t which, int32_t role, int32_t caseIndex) const;
    // The parameters of the chosen line of the source and its formula (kind 4), for a
    // residual plot; false when this is no residual plot.
    bool GetResidualParameters(double& slope, double& intercept, vl_CFormula*& formula);
    // The same for the cases of the engine's cell: while the source fits a line to each
    // group (MeasuresEachGroupByItsLine), that cell's own line.
    bool GetResidualParameters(int32_t cell, double& slope, double& intercept, vl_CFormula*& formula);
    // A residual plot of least-squares or median-median lines whose source shows more
    // than one of them: each case's residual is about its own group's line.
    bool MeasuresEachGroupByItsLine() const;
    void UpdateFittedLines();
    // Listens to the source for what its residual plot follows.
    void FollowSource(vl_CScatterPlot* source);
    void ForgetSource();
    void ResidualSelectionChanged();
    void ListenToEngine();

    bool mSquaresShown = false;
    bool mLeastSquaresShown = false;
    bool mMedianMedianShown = false;
    vl_CScatterPlot* mResidualPlot = nullptr;
    int32_t mRequestedResidualKind = 0;
    int32_t mRequestedResidualID = -1;
    std::vector<uint8_t> mLeastSquaresSelected;
    std::vector<uint8_t> mMedianMedianSelected;
    bool mUpdatingLines = false;
    vl_CScatterPlot* mSourcePlot = nullptr;
    int32_t mResidualKind = kResidualNone;
    int32_t mResidualID = -1;
    int32_t mResidualLineIndex = -2;
    qel_MNotifier* mEngineListened = nullptr;
    // Bound again by name at each use: reading the node back (an undo of the graph's
    // state) makes its attributes anew.
    mutable vl_CAttributeReference mDisplayAttributes[kDisplayAttributeCount];
};
