#include "vl_CScatterPlot.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UStringLists.h"
#include "vl_CAttributePlacement.h"
#include "vl_CAttribute.h"
#include "vl_CAxis.h"
#include "vl_CBivariateAE.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CDataElement.h"
#include "vl_CEvaluator.h"
#include "vl_CExpressionList.h"
#include "vl_CFittedLineExpression.h"
#include "vl_CFormula.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CMovableLineExpression.h"
#include "vl_CNotifyingNamespace.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_UAnalysis.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Stands for "no value" in slopes, intercepts and sums. Arithmetic on it stays NaN, so a missing
// line cannot turn into a plausible number further on.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int16_t kGraphMenuList = vl_UResourceIDs::kGraphMenuList;
constexpr int16_t kPlotNameList = vl_UResourceIDs::kPlotNamesList;
constexpr int32_t kScatterNameItem = 5;
constexpr int16_t kExpressionTextList = vl_UResourceIDs::kExpressionTextsList;
constexpr int32_t kResidualItem = 20;

struct SItem {
    int32_t item;
    int32_t command;
};
constexpr SItem kLeastSquares{2, vl_UCommands::kLeastSquares};
constexpr SItem kMedianMedian{15, vl_UCommands::kMedianMedian};
constexpr SItem kShowSquares{11, vl_UCommands::kShowSquares};
constexpr SItem kMakeResidualPlot{9, vl_UCommands::kMakeResidualPlot};
constexpr SItem kLockIntercept{30, vl_UCommands::kLockIntercept};
constexpr SItem kPlotValue{6, vl_UCommands::kPlotValue};
constexpr SItem kPlotFunction{32, vl_UCommands::kPlotFunction};

// Finds the fitted-line expression of one class for one line index.
template <class T>
class CIsFittedLine : public vl_CExpressionList::FCompareExpression {
public:
    explicit CIsFittedLine(int32_t line) : mLine(line) {}
    bool operator()(const vl_CExpression& expression) const override
    {
        const auto* fitted = dynamic_cast<const T*>(&expression);
        return fitted != nullptr && fitted->GetLineIndex() == mLine;
    }

private:
    int32_t mLine;
};

// An expression already in the list, for instance one read from a stream, is kept: it is attached
// to this plot and marked as in use. A new one is made only when none matches, so repeated calls
// add no duplicates. The static_cast holds because CIsFittedLine<T> accepts nothing that is not a
// T.
template <class T>
void EnsureFittedLine(vl_CExpressionList& list, vl_CScatterPlot* plot, int32_t line)
{
    if (auto* found = static_cast<T*>(list.FindFirst(CIsFittedLine<T>(line)))) {
        found->SetSource(plot);
        found->SetInUse(true);
        return;
    }
    std::unique_ptr<vl_CExpression> expression = std::make_unique<T>(plot, line);
    list.Add(expression);
}

// Matches by line kind alone, whatever the class. HasAnyLine uses it as a yes-or-no test, while
// ChooseResidualLine takes the first match as the line to measure from.
class CIsLineOfKindAboveThree : public vl_CExpressionList::FCompareExpression {
public:
    bool operator()(const vl_CExpression& expression) const override { return expression.GetLineKind() > 3; }
};

// Hands the caller's functor each pair with its y replaced by the residual; the engine
// already passes the residual in place of y.
class CPassOn : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    explicit CPassOn(vl_UAnalysis::CDoToEachPairedValueFunc& func) : mFunc(func) {}
    void operator()(double x, double y, int32_t extra, int32_t cell, int32_t caseIndex, bool selected) override
    {
        mFunc(x, y, extra, cell, caseIndex, selected);
    }
    // Blocks have to be forwarded as well as single pairs; otherwise the base class's OnBlock
    // would run in place of the caller's own.
    void OnBlock(const vl_UAnalysis::SPairedValueBlock& block, vl_UAnalysis::CSelectionWalk& selection) override
    {
        mFunc.OnBlock(block, selection);
    }

private:
    vl_UAnalysis::CDoToEachPairedValueFunc& mFunc;
};

} // namespace

vl_CScatterPlot::vl_CScatterPlot(const void* context, vl_MGraphDisplayOperands* display,
                                 vl_CExpressionList* expressions)
    : vl_CCasePlot(context, display, expressions)
{
    // A list given to the constructor does not pass through this class's SetExpressionList, since
    // a virtual call made in a base constructor does not reach an override here. The subscription
    // is therefore made by hand.
    if (expressions != nullptr)
        ListenTo(expressions, kNotifyExpressionSelection);
}

// Undoes the link from whichever end dies first. The body runs before the base class is destroyed,
// so a residual plot can still stop listening to the shared engine and take one of its own. Each
// back pointer is compared with this first, because the other plot may have been linked elsewhere
// in the meantime.
vl_CScatterPlot::~vl_CScatterPlot()
{
    // A residual plot borrows this plot's engine: it must not read it once it is gone.
    if (mResidualPlot != nullptr && mResidualPlot->mSourcePlot == this)
        mResidualPlot->ForgetSource();
    if (mSourcePlot != nullptr && mSourcePlot->mResidualPlot == this)
        mSourcePlot->mResidualPlot = nullptr;
}

std::unique_ptr<vl_CPlot> vl_CScatterPlot::Create(const void* context)
{
    return std::make_unique<vl_CScatterPlot>(context, nullptr, nullptr);
}

// Moves the subscriptions to the present engine, and does nothing if it is already the one
// listened to. It has to run after each step that can change the engine, because
// ReceiveNotification recognises the engine by mEngineListened and not by asking for the current
// one.
void vl_CScatterPlot::ListenToEngine()
{
    qel_MNotifier* engine = GetAnalysisEngine();
    if (engine == mEngineListened)
        return;
    if (mEngineListened != nullptr)
        StopListening(mEngineListened);
    mEngineListened = engine;
    if (engine != nullptr) {
        ListenTo(engine, kNotifyNominalCategoriesChanged);
        ListenTo(engine, kNotifyNotifierDying);
    }
}

void vl_CScatterPlot::AttachAnalysisEngine()
{
    vl_CCasePlot::AttachAnalysisEngine();
    ListenToEngine();
}

void vl_CScatterPlot::RebindFormulas()
{
    // The base step comes first, so that ListenToEngine sees whatever engine is in place
    // afterwards.
    vl_CCasePlot::RebindFormulas();
    ListenToEngine();
}

void vl_CScatterPlot::SetExpressionList(vl_CExpressionList* list)
{
    // The subscription is moved before the base class stores the new list, while GetExpressionList
    // still returns the old one. Setting the same list again must not touch the subscription.
    if (list != GetExpressionList()) {
        if (GetExpressionList() != nullptr)
            StopListeningFor(GetExpressionList(), kNotifyExpressionSelection);
        if (list != nullptr)
            ListenTo(list, kNotifyExpressionSelection);
    }
    vl_CCasePlot::SetExpressionList(list);
}

// Null both when there is no engine and when the engine is of another class, so one null test in a
// caller covers the two cases.
vl_CBivariateAE* vl_CScatterPlot::GetBivariateEngine() const
{
    return dynamic_cast<vl_CBivariateAE*>(GetAnalysisEngine());
}

// ---- axes, menu and readiness

void vl_CScatterPlot::GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label)
{
    // Only the vertical role of a residual plot has a special label; its horizontal axis shows the
    // same attribute as the source and keeps the ordinary one.
    if (mSourcePlot != nullptr && role == 1) {
        GetResidualAxisLabel(role, label);
        return;
    }
    vl_CCasePlot::GetAxisLabelExpression(role, label);
}

void vl_CScatterPlot::GetResidualAxisLabel(int32_t role, vl_SStyledLabel& label)
{
    label.Clear();
    if (role != 1)
        return;
    qel_CString residual;
    LoadIndexedString(residual, kExpressionTextList, kResidualItem);
    label.Append(residual);
    qel_CString unit;
    GetUnitText(1, false, unit);
    // Without a unit the label ends here, so no empty brackets appear. With the unit cm, the text
    // " (cm)" is added.
    if (unit.size() == 0)
        return;
    label.Append(qel_CString(" ("));
    label.Append(unit);
    label.Append(qel_CString(")"));
}

void vl_CScatterPlot::InstallMenuItems(vl_MPlotMenuInstaller& installer)
{
    auto add = [&](const SItem& item) {
        installer.AddItem(qel_CStringListItem(kGraphMenuList, item.item).GetString(), item.command);
    };
    // The inherited items come first; the order of the calls below is the order in which the
    // installer receives the rest.
    vl_CCasePlot::InstallMenuItems(installer);
    add(kLeastSquares);
    add(kMedianMedian);
    installer.AddSeparator();
    add(kShowSquares);
    add(kMakeResidualPlot);
    add(kLockIntercept);
    installer.AddSeparator();
    add(kPlotValue);
    add(kPlotFunction);
}

// Both axes are cell linear whatever the placement. ToggleInterceptLock casts the axes to that
// class and skips the placing of movable lines if either is of another kind.
void vl_CScatterPlot::DescribeCoordinateSpace(const vl_CAttributePlacement& /*placement*/,
                                              vl_CCoordinateSpaceDescrip& description)
{
    description.SetKind(0, kAxisKindCellLinear);
    description.SetKind(1, kAxisKindCellLinear);
}

bool vl_CScatterPlot::IsReady()
{
    // A movable line, like a formula, is drawn on the axes alone.
    if (GetFormulaCount() > 0 || vl_MMovableLineOwner::GetLineCount() > 0)
        return true;
    // The base test runs first, and the engine is read only if it passes. More than one attribute
    // is needed because a point takes both an x and a y.
    return vl_CCasePlot::IsReady() && GetAnalysisEngine()->CountAssignedAttributes() > 1;
}

vl_CNominalAnalysisEngine* vl_CScatterPlot::GetSecondaryCategoryEngine() const
{
    return GetAnalysisEngine() != nullptr ? GetAnalysisEngine()->GetSecondaryEngine() : nullptr;
}

// Widens the range the caller passes in and does not reset it. The caller therefore has to seed
// it, as RescaleAxis does with the largest double as minimum and its negative as maximum. A
// missing engine or a negative role leaves the range as it was.
void vl_CScatterPlot::GetValueRange(int32_t role, double& minimum, double& maximum)
{
    double slope = kNaN;
    double intercept = kNaN;
    vl_CFormula* formula = nullptr;
    vl_CBivariateAE* engine = GetBivariateEngine();
    if (engine == nullptr || role < 0)
        return;
    // This call only asks whether the plot is a residual plot; the parameters it fills in are
    // fetched again for each cell in the loop.
    if (role == 1 && GetResidualParameters(slope, intercept, formula)) {
        const uint16_t xUnit = engine->GetAttributeUnit(0);
        const uint16_t yUnit = engine->GetAttributeUnit(1);
        for (int32_t cell = 0; cell < engine->GetCellCount(); ++cell) {
            GetResidualParameters(cell, slope, intercept, formula);
            // Each cell starts with an inverted range. If the engine leaves it alone, std::min and
            // std::max keep the earlier result: a range of 2 to 8 stays 2 to 8.
            double low = std::numeric_limits<double>::max();
            double high = -std::numeric_limits<double>::max();
            engine->GetResidualRange(slope, intercept, formula, xUnit, yUnit, cell, low, high);
            minimum = std::min(minimum, low);
            maximum = std::max(maximum, high);
        }
        return;
    }
    // GetRange requires this argument, but its result is not used here.
    bool allIntegers = true;
    engine->GetRange(role, minimum, maximum, allIntegers);
}

void vl_CScatterPlot::RescaleAxis(int32_t axisIndex, bool replace, bool overrideLock)
{
    vl_CAxis* axis = GetCoordinateSpace() != nullptr ? GetCoordinateSpace()->GetAxis(axisIndex) : nullptr;
    if (axis == nullptr)
        return;
    // The seeds are inverted so that the first real value replaces both: a single value 5 gives 5
    // to 5. If no value is found, SetBounds receives the inverted pair.
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    GetValueRangeForAxis(axisIndex, minimum, maximum);
    axis->SetBounds(minimum, maximum, replace, overrideLock);
}

bool vl_CScatterPlot::CanAddAttributeOnAxis(int32_t axisIndex)
{
    const int32_t role = GetRoleForAxis(axisIndex);
    if ((role != 0 && role != 1) || GetAnalysisEngine() == nullptr)
        return false;
    // Another attribute may join an axis only while the other axis has exactly one. With roles 0
    // and 1, 1 - role is the other one: adding to x (0) looks at the count for y (1).
    return GetAnalysisEngine()->GetAttributeCount(1 - role) == 1;
}

// Edits the placement for a drop and returns whether it changed. Two rules hold here: a numeric
// attribute on the legend and several attributes on an axis exclude each other, and the legend
// takes one attribute at a time. Dropping an attribute where it already is, with the same numeric
// treatment, returns false and leaves the placement alone.
bool vl_CScatterPlot::PlaceDroppedAttribute(int32_t axisIndex, int32_t addMode, bool numeric,
                                            const vl_CAttributeReference& ref, vl_CAttributePlacement& placement)
{
    using P = vl_CAttributePlacement;
    if (placement.FindEntry(axisIndex, ref) && placement.CountNamed(axisIndex) > 0 &&
        placement.IsFirstNumeric(axisIndex) == numeric)
        return false;
    // Only numeric attributes can be added beside others; any other drop replaces what is there,
    // even when adding was asked for.
    bool add = addMode != 0 && numeric;
    if (add && placement.CountNamed(P::kLegend) > 0 && placement.IsFirstNumeric(P::kLegend))
        placement.ClearPlace(P::kLegend);
    if (axisIndex == P::kLegend) {
        // The legend is replaced, never added to. If the newcomer is numeric, both axes are cut
        // down to their first attribute: x with A and B keeps only A.
        placement.ClearPlace(P::kLegend);
        add = false;
        if (numeric) {
            placement.KeepOnlyFirst(P::kHorizontal);
            placement.KeepOnlyFirst(P::kVertical);
        }
    }
    placement.SetEntry(axisIndex, ref, numeric, add);
    return true;
}

// ---- taking over

void vl_CScatterPlot::TakeOverFrom(vl_CPlot& oldPlot)
{
    // The base class takes over first. The flags are then compared before each toggle, since a
    // toggle flips whatever is set; going through the toggles also sends the change message that a
    // plain assignment would not.
    vl_CCasePlot::TakeOverFrom(oldPlot);
    auto* old = dynamic_cast<vl_CScatterPlot*>(&oldPlot);
    if (old == nullptr)
        return;
    if (old->mSquaresShown != mSquaresShown)
        ToggleSquares();
    if (old->mLeastSquaresShown != mLeastSquaresShown)
        ToggleLeastSquares();
    if (old->mMedianMedianShown != mMedianMedianShown)
        ToggleMedianMedian();
    vl_CBivariateAE* engine = GetBivariateEngine();
    // Toggles the engine alone. This class's ToggleInterceptLock would also run the movable line
    // owner's toggle and place those lines again.
    if (engine != nullptr && old->IsLeastSquaresThroughOrigin() != engine->IsLockedToOrigin())
        engine->ToggleLockedToOrigin();
    for (int16_t i = 0; i < old->GetFormulaCount(); ++i) {
        const vl_CFormula* formula = old->GetFormulaAt(i);
        if (formula == nullptr)
            continue;
        // The kind has to be set before the insertion it applies to. The old index is passed
        // along, and residual plots on a function name their formula by that index.
        SetNewFormulaKind(old->GetFormulaKind(i));
        InsertFormula(i, *formula);
    }
}

// ---- the lines

void vl_CScatterPlot::ToggleLeastSquares()
{
    // Only the flag changes. The fitted-line expressions exist for each cell whether or not the
    // lines are shown, so nothing is added to the list or removed from it.
    mLeastSquaresShown = !mLeastSquaresShown;
    Notify(kNotifyPlottedFormulasChanged);
}

void vl_CScatterPlot::ToggleSquares()
{
    mSquaresShown = !mSquaresShown;
    Notify(kNotifyPlottedFormulasChanged);
}

void vl_CScatterPlot::ToggleMedianMedian()
{
    mMedianMedianShown = !mMedianMedianShown;
    Notify(kNotifyPlottedFormulasChanged);
}

void vl_CScatterPlot::ToggleInterceptLock()
{
    // The movable lines and the engine's least squares line each keep a lock of their own, so both
    // have to be switched.
    vl_MMovableLineOwner::ToggleInterceptLock();
    if (vl_CBivariateAE* engine = GetBivariateEngine())
        engine->ToggleLockedToOrigin();
    // A line locked through the origin may have left the plot: it is placed again.
    vl_CCoordinateSpace* space = GetCoordinateSpace();
    const auto* x = space != nullptr ? dynamic_cast<const vl_CCellLinearAxis*>(space->GetAxis(0)) : nullptr;
    const auto* y = space != nullptr ? dynamic_cast<const vl_CCellLinearAxis*>(space->GetAxis(1)) : nullptr;
    if (x != nullptr && y != nullptr) {
        for (int32_t i = 0; i < vl_MMovableLineOwner::GetLineCount(); ++i) {
            vl_CMovableLine* line = GetLineAt(i);
            if (line->NeedsPlacement(*x, *y))
                line->Place(*x, *y);
        }
    }
    // This code, unlike the one the show toggles send, is among those FollowSource listens for, so
    // a residual plot hears that its line may have moved.
    Notify(kNotifyPlottedValuesChanged);
}

bool vl_CScatterPlot::IsLeastSquaresThroughOrigin() const
{
    const vl_CBivariateAE* engine = GetBivariateEngine();
    return engine != nullptr && engine->IsLockedToOrigin();
}

// Counts fitted lines of one kind, one for each engine cell. It hides
// vl_MMovableLineOwner::GetLineCount, which counts movable lines; that is why calls for the
// movable lines spell out the owner's name. Dropping the qualifier would compile in a non-const
// method and return the wrong count.
int32_t vl_CScatterPlot::GetLineCount()
{
    vl_CBivariateAE* engine = GetBivariateEngine();
    return engine != nullptr ? engine->GetCellCount() : 0;
}

void vl_CScatterPlot::GetLineCells(int32_t line, int32_t& horizontal, int32_t& vertical, int32_t& category,
                                   int32_t& pair)
{
    // All four start at -1, so a caller can tell "no engine" from cell 0; GetLineAttributeNames
    // relies on this.
    horizontal = vertical = category = pair = -1;
    if (vl_CBivariateAE* engine = GetBivariateEngine())
        engine->DecomposeCell(line, horizontal, vertical, category, pair);
}

void vl_CScatterPlot::GetLineAttributeNames(int32_t line, qel_CString& xName, qel_CString& yName)
{
    int32_t horizontal = 0, vertical = 0, category = 0, pair = 0;
    GetLineCells(line, horizontal, vertical, category, pair);
    vl_CBivariateAE* engine = GetBivariateEngine();
    // Both names stay as the caller passed them if the line cannot be resolved.
    if (engine == nullptr || horizontal < 0 || vertical < 0)
        return;
    engine->GetAttributeName(0, xName, horizontal);
    engine->GetAttributeName(1, yName, vertical);
}

// NaN goes in first, so the caller gets NaN for both without an engine, and not whatever its
// variables held before.
void vl_CScatterPlot::GetLeastSquaresLine(int32_t line, double& slope, double& intercept)
{
    slope = intercept = kNaN;
    if (vl_CBivariateAE* engine = GetBivariateEngine())
        engine->GetLeastSquaresLine(line, slope, intercept);
}

void vl_CScatterPlot::GetMedianMedianLine(int32_t line, double& slope, double& intercept)
{
    slope = intercept = kNaN;
    if (vl_CBivariateAE* engine = GetBivariateEngine())
        engine->GetMedianMedianLine(line, slope, intercept);
}

double vl_CScatterPlot::GetSumOfSquaredResidualsAll(double slope, double intercept)
{
    vl_CBivariateAE* engine = GetBivariateEngine();
    return engine != nullptr ? engine->GetSumSquaredResiduals(slope, intercept) : kNaN;
}

double vl_CScatterPlot::GetSumOfSquaredResiduals(int32_t line, double slope, double intercept)
{
    vl_CBivariateAE* engine = GetBivariateEngine();
    return engine != nullptr ? engine->GetCellSumSquaredResiduals(line, slope, intercept) : kNaN;
}

double vl_CScatterPlot::GetTotalSumOfSquaresAll()
{
    vl_CBivariateAE* engine = GetBivariateEngine();
    return engine != nullptr ? engine->GetTotalSumOfSquares() : kNaN;
}

double vl_CScatterPlot::GetTotalSumOfSquares(int32_t line)
{
    vl_CBivariateAE* engine = GetBivariateEngine();
    return engine != nullptr ? engine->GetCellTotalSumOfSquares(line) : kNaN;
}

// Compares the squared distances from the line with the total sum of squares of the same cell: 20
// against 100 gives 1 - 0.2 = 0.8. Without an engine all parts are NaN, and so is the result. A
// total of zero is not caught: 0 / 0 gives NaN.
double vl_CScatterPlot::GetRSquared(int32_t line)
{
    double slope = kNaN;
    double intercept = kNaN;
    GetLeastSquaresLine(line, slope, intercept);
    return 1 - GetSumOfSquaredResiduals(line, slope, intercept) / GetTotalSumOfSquares(line);
}

namespace {
// A line outside the vector counts as not selected. The selection vectors get their length from
// UpdateFittedLines, so a caller may ask about a line before they have been filled.
bool ByteAt(const std::vector<uint8_t>& bytes, int32_t line)
{
    return line >= 0 && line < static_cast<int32_t>(bytes.size()) && bytes[static_cast<size_t>(line)] != 0;
}
} // namespace

bool vl_CScatterPlot::IsLeastSquaresLineSelected(int32_t line) const
{
    return ByteAt(mLeastSquaresSelected, line);
}

bool vl_CScatterPlot::IsMedianMedianLineSelected(int32_t line) const
{
    return ByteAt(mMedianMedianSelected, line);
}

void vl_CScatterPlot::SetLeastSquaresLineSelected(int32_t line, bool selected)
{
    // The vector is not grown here, so a line it does not cover is ignored. An unchanged state
    // returns without a message, which keeps listeners from reacting to a selection that is
    // already in place.
    if (line < 0 || line >= static_cast<int32_t>(mLeastSquaresSelected.size()) ||
        ByteAt(mLeastSquaresSelected, line) == selected)
        return;
    mLeastSquaresSelected[static_cast<size_t>(line)] = selected ? 1 : 0;
    Notify(kNotifyPlottedFormulasChanged);
}

void vl_CScatterPlot::SetMedianMedianLineSelected(int32_t line, bool selected)
{
    if (line < 0 || line >= static_cast<int32_t>(mMedianMedianSelected.size()) ||
        ByteAt(mMedianMedianSelected, line) == selected)
        return;
    mMedianMedianSelected[static_cast<size_t>(line)] = selected ? 1 : 0;
    Notify(kNotifyPlottedFormulasChanged);
}

// True for a fitted kind that is switched on, even if the engine has no cells yet, for a movable
// line, or for a matching curve in the expression list.
bool vl_CScatterPlot::HasAnyLine() const
{
    if (mLeastSquaresShown || mMedianMedianShown || vl_MMovableLineOwner::GetLineCount() > 0)
        return true;
    const vl_CExpressionList* list = GetExpressionList();
    return list != nullptr && list->FindFirst(CIsLineOfKindAboveThree()) != nullptr;
}

void vl_CScatterPlot::UpdateExpressions()
{
    // The fitted lines come after the base class's update, and are brought up to date with the
    // engine's present cell count.
    vl_CCasePlot::UpdateExpressions();
    UpdateFittedLines();
}

void vl_CScatterPlot::GetAxisAttributeName(int32_t role, qel_CString& text)
{
    vl_CPlot::GetAxisAttributeName(role, text);
}

double vl_CScatterPlot::GetSumOfSquares(double slope, double intercept)
{
    return GetSumOfSquaredResidualsAll(slope, intercept);
}

// Makes sure the list has one least squares and one median-median expression for each cell. With 2
// cells and an empty list it adds least squares 0 and 1, then median-median 0 and 1. A residual
// plot adds none, because it shares the source's engine and would otherwise claim the same lines
// for itself.
void vl_CScatterPlot::UpdateFittedLines()
{
    vl_CExpressionList* list = GetExpressionList();
    if (mUpdatingLines || mSourcePlot != nullptr || list == nullptr)
        return;
    // Changing the list can set off work that leads back here; the flag makes such a nested call
    // return at once.
    mUpdatingLines = true;
    const int32_t count = GetLineCount();
    for (int32_t line = 0; line < count; ++line)
        EnsureFittedLine<vl_CLeastSquaresExpression>(*list, this, line);
    for (int32_t line = 0; line < count; ++line)
        EnsureFittedLine<vl_CMedianMedianExpression>(*list, this, line);
    // Resizes the flags to the new count and clears them all. Line numbers may now mean other
    // cells, so old selections are not carried over, and no message is sent for that.
    mLeastSquaresSelected.assign(static_cast<size_t>(count), 0);
    mMedianMedianSelected.assign(static_cast<size_t>(count), 0);
    mUpdatingLines = false;
}

// ---- cases

void vl_CScatterPlot::DoToEachCase(vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    vl_CBivariateAE* engine = GetBivariateEngine();
    if (engine == nullptr)
        return;
    double slope = kNaN;
    double intercept = kNaN;
    vl_CFormula* formula = nullptr;
    // A plot without a source passes its pairs on as the engine gives them. The code below runs
    // only for residual plots.
    if (!GetResidualParameters(slope, intercept, formula)) {
        engine->DoToEachPairedValue(func);
        return;
    }
    const uint16_t xUnit = engine->GetAttributeUnit(0);
    const uint16_t yUnit = engine->GetAttributeUnit(1);
    CPassOn pass(func);
    for (int32_t cell = 0; cell < engine->GetCellCount(); ++cell) {
        // Fetched for each cell because every group may have its own fitted line. For a movable
        // line or a function the values come out the same each time.
        GetResidualParameters(cell, slope, intercept, formula);
        engine->PassPairedResiduals(slope, intercept, formula, xUnit, yUnit, cell, pass);
    }
}

// ---- residual plots

bool vl_CScatterPlot::GetResidualParameters(double& slope, double& intercept, vl_CFormula*& formula)
{
    // Uses the stored line index as the cell. The result says only whether this is a residual
    // plot, not whether a line was found: slope and intercept may be NaN after a return of true.
    return GetResidualParameters(mResidualLineIndex, slope, intercept, formula);
}

bool vl_CScatterPlot::MeasuresEachGroupByItsLine() const
{
    // Movable lines and functions are single lines that serve all groups, so only the two fitted
    // kinds qualify. With one fitted line the stored index is enough.
    return mSourcePlot != nullptr &&
           (mResidualKind == kResidualLeastSquares || mResidualKind == kResidualMedianMedian) &&
           mSourcePlot->GetLineCount() > 1;
}

bool vl_CScatterPlot::GetResidualParameters(int32_t cell, double& slope, double& intercept, vl_CFormula*& formula)
{
    // The outputs are cleared first, so a kind that sets only the formula, or nothing, leaves NaN
    // and null in the others. Callers test the formula to tell a curve from a straight line.
    slope = intercept = kNaN;
    formula = nullptr;
    if (mSourcePlot == nullptr)
        return false;
    // With one fitted line per group (a legend, several pairs of attributes), a case's
    // residual is its distance from its own group's line: measured against another group's
    // line it would say nothing about the fit.
    const int32_t line = MeasuresEachGroupByItsLine() ? cell : mResidualLineIndex;
    switch (mResidualKind) {
    case kResidualLeastSquares:
        mSourcePlot->GetLeastSquaresLine(line, slope, intercept);
        break;
    case kResidualMedianMedian:
        mSourcePlot->GetMedianMedianLine(line, slope, intercept);
        break;
    // For a function mResidualID is an index into the source's formulas, while for a movable line
    // it is the line's ID. The two must not be mixed up when the kind changes.
    case kResidualFunction:
        formula = mSourcePlot->GetCompiledFormula(mResidualID);
        break;
    case kResidualMovableLine:
        mSourcePlot->GetLineParams(mResidualID, slope, intercept);
        break;
    default:
        break;
    }
    return true;
}

void vl_CScatterPlot::GetResidualSourceName(int32_t /*request*/, qel_CString& text)
{
    LoadIndexedString(text, kPlotNameList, kScatterNameItem);
}

// The source must not be null; both callers pass this. Following the same source again returns
// early, so the subscriptions are not doubled.
void vl_CScatterPlot::FollowSource(vl_CScatterPlot* source)
{
    if (mSourcePlot == source)
        return;
    if (mSourcePlot != nullptr)
        StopListening(mSourcePlot);
    mSourcePlot = source;
    for (qel_FourCC code : {kNotifyNamespaceChanged, kNotifyPlottedValuesChanged, kNotifyNotifierDying})
        ListenTo(source, code);
}

// Turns a residual plot back into an ordinary one. It has to run while the source and its engine
// still exist, because it stops listening to both. Kind none is set along with the null source, so
// no later step looks for a line.
void vl_CScatterPlot::ForgetSource()
{
    if (mSourcePlot != nullptr)
        StopListening(mSourcePlot);
    mSourcePlot = nullptr;
    mResidualKind = kResidualNone;
    // The engine was the source's: the plot goes on with an empty one of its own.
    SetAnalysisEngine(MakeAnalysisEngine().release(), true);
    ListenToEngine();
}

// Called on the source to make the given plot show residuals of the line described by kind, id and
// line. Anything that is not a scatter plot is ignored. The kind arrives as a qel_FourCC but is
// stored as the small integer that the switch statements compare.
void vl_CScatterPlot::LinkResidualSource(vl_CPlot* plot, qel_FourCC kind, int32_t id, int32_t line)
{
    auto* residual = dynamic_cast<vl_CScatterPlot*>(plot);
    if (residual == nullptr)
        return;
    mResidualPlot = residual;
    residual->SetAnalysisEngine(GetAnalysisEngine(), false);
    residual->FollowSource(this);
    residual->mResidualKind = static_cast<int32_t>(kind);
    residual->mResidualID = id;
    residual->mResidualLineIndex = line;
}

// Links a plot that already knows its line, for instance after both were read from a stream, so
// kind and ID are kept and only repaired where needed.
void vl_CScatterPlot::LinkResidualPlot(vl_CPlot* plot)
{
    auto* residual = dynamic_cast<vl_CScatterPlot*>(plot);
    if (residual == nullptr)
        return;
    mResidualPlot = residual;
    residual->SetAnalysisEngine(GetAnalysisEngine(), false);
    residual->FollowSource(this);
    if (residual->mResidualLineIndex == -2)
        residual->mResidualLineIndex = 0;
    if (residual->mResidualKind == kResidualMovableLine && !HasLineWithID(residual->mResidualID)) {
        // A stored residual plot may name a line that is gone: it follows the first line.
        EnsureOneLine();
        residual->mResidualID = GetFirstLine()->GetID();
    }
}

void vl_CScatterPlot::UnlinkResidualPlot()
{
    if (mResidualPlot == nullptr)
        return;
    // The member is cleared before ForgetSource, so whatever the engine change sets off finds no
    // residual plot attached here. The back pointer is checked because the plot may already follow
    // another source.
    vl_CScatterPlot* residual = mResidualPlot;
    mResidualPlot = nullptr;
    if (residual->mSourcePlot == this)
        residual->ForgetSource();
}

// Tells whether the line the residual plot measures from is gone. No residual plot counts as
// obsolete. A function is judged by its index: with 2 formulas the indices 0 and 1 are present, so
// 2 is obsolete.
bool vl_CScatterPlot::IsResidualPlotObsolete()
{
    if (mResidualPlot == nullptr)
        return true;
    switch (mResidualPlot->mResidualKind) {
    case kResidualLeastSquares:
        return !mLeastSquaresShown;
    case kResidualMedianMedian:
        return !mMedianMedianShown;
    case kResidualFunction:
        return mResidualPlot->mResidualID >= GetFormulaCount();
    case kResidualMovableLine:
        return !HasLineWithID(mResidualPlot->mResidualID);
    default:
        return false;
    }
}

void vl_CScatterPlot::GetResidualLine(int32_t& kind, int32_t& id) const
{
    kind = mResidualKind;
    id = mResidualID;
}

// Picks the line for the residuals. A sole candidate is taken without a selection; otherwise the
// selected expression decides. If several lines compete and none is selected, the kind stays none.
// Only the matching one of id and index is filled in, and the other stays -1.
void vl_CScatterPlot::ChooseResidualLine(int32_t& kind, int32_t& id, int32_t& index) const
{
    kind = kResidualNone;
    id = -1;
    index = -1;
    const int32_t count = CountResidualCandidates();
    const vl_CExpressionList* list = GetExpressionList();
    vl_CBivariateAE* engine = GetBivariateEngine();
    // One fitted kind with a line for each group counts as a single choice. With 3 groups and only
    // least squares shown, count is 3 and so is the cell count; index 0 is returned, and each
    // group is still measured against its own line.
    const bool oneFittedKind = mLeastSquaresShown != mMedianMedianShown && vl_MMovableLineOwner::GetLineCount() == 0 &&
                               GetFormulaCount() == 0 && engine != nullptr && count == engine->GetCellCount();
    if (count == 1 || oneFittedKind) {
        if (mLeastSquaresShown) {
            kind = kResidualLeastSquares;
            index = 0;
        } else if (const vl_CMovableLine* first = GetFirstLine()) {
            kind = kResidualMovableLine;
            id = first->GetID();
        } else if (mMedianMedianShown) {
            kind = kResidualMedianMedian;
            index = 0;
        } else if (list != nullptr) {
            if (const vl_CExpression* found = list->FindFirst(CIsLineOfKindAboveThree())) {
                kind = found->GetLineKind();
                if (const auto* formula = dynamic_cast<const vl_CPlottedFormulaExpression*>(found))
                    id = formula->GetFormulaIndex();
            }
        }
        return;
    }
    const vl_CExpression* selected = list != nullptr ? list->GetSelected() : nullptr;
    if (selected == nullptr)
        return;
    // The line kind is used as the residual kind unchanged, so the two sets of constants must keep
    // the same values.
    kind = selected->GetLineKind();
    if (kind == kResidualFunction) {
        if (const auto* formula = dynamic_cast<const vl_CPlottedFormulaExpression*>(selected))
            id = formula->GetFormulaIndex();
    } else if (kind == kResidualLeastSquares || kind == kResidualMedianMedian) {
        const auto* fitted = dynamic_cast<const vl_CFittedLineExpression*>(selected);
        index = fitted != nullptr ? fitted->GetLineIndex() : 0;
    } else if (kind == kResidualMovableLine) {
        if (const auto* movable = dynamic_cast<const vl_CMovableLineExpression*>(selected))
            id = movable->GetLineID();
    }
}

// Compares the residual plot with what was last requested. With a single candidate, or without a
// request, the present plot will do. Fitted kinds are matched by kind alone; a movable line or a
// function must also have the requested ID.
bool vl_CScatterPlot::IsResidualPlotCurrent() const
{
    if (mResidualPlot == nullptr)
        return false;
    if (CountResidualCandidates() == 1 || mRequestedResidualKind == kResidualNone)
        return true;
    if (mResidualPlot->mResidualKind != mRequestedResidualKind)
        return false;
    const bool needsID =
        mRequestedResidualKind == kResidualMovableLine || mRequestedResidualKind == kResidualFunction;
    return !needsID || mResidualPlot->mResidualID == mRequestedResidualID;
}

int32_t vl_CScatterPlot::CountResidualCandidates() const
{
    vl_CBivariateAE* engine = GetBivariateEngine();
    const int32_t lines = engine != nullptr ? engine->GetCellCount() : 0;
    const int32_t shownKinds = (mLeastSquaresShown ? 1 : 0) + (mMedianMedianShown ? 1 : 0);
    // Each shown fitted kind counts once per cell. With 3 cells, both kinds shown, 1 movable line
    // and 2 formulas the result is 3 * 2 + 1 + 2 = 9.
    return lines * shownKinds + vl_MMovableLineOwner::GetLineCount() + GetFormulaCount();
}

// Runs on the residual plot but asks the source to choose, since the lines are the source's. In a
// plot without a source it does nothing.
void vl_CScatterPlot::ResidualSelectionChanged()
{
    if (mSourcePlot == nullptr)
        return;
    int32_t kind = 0, id = -1, index = -1;
    mSourcePlot->ChooseResidualLine(kind, id, index);
    // Without a clear choice, or with line kind 5 or 6, the plot keeps the line it has, so
    // clearing the selection does not empty it.
    if (kind == kResidualNone || kind == 5 || kind == 6)
        return;
    // All three values must be equal to skip the update; a different group's line of the same kind
    // differs only in the index.
    if (kind == mResidualKind && id == mResidualID && index == mResidualLineIndex)
        return;
    mResidualKind = kind;
    mResidualID = id;
    mResidualLineIndex = index;
    Notify(kNotifyPlottedFormulasChanged);
}

// Sorts messages by sender first, because the same code can come from several objects. Engine and
// list messages end here, source messages other than its death go on to the base class, and so
// does everything unrecognised.
void vl_CScatterPlot::ReceiveNotification(qel_CNotification& notification)
{
    const qel_MNotifier* sender = notification.GetSender();
    const qel_FourCC code = notification.GetCode();
    // The null test matters: without it, a message with no sender would match mEngineListened
    // while that is null.
    if (sender != nullptr && sender == mEngineListened) {
        if (code == kNotifyNotifierDying) {
            // Forgetting the pointer keeps ListenToEngine from calling StopListening on an engine
            // that no longer exists.
            mEngineListened = nullptr;
        } else if (code == kNotifyNominalCategoriesChanged) {
            // A change of categories changes the number of cells, so the line expressions are
            // brought into step before this plot's own listeners are told.
            UpdateFittedLines();
            Notify(kNotifyNominalCategoriesChanged);
        }
        return;
    }
    if (sender != nullptr && sender == mSourcePlot) {
        if (code == kNotifyNotifierDying) {
            // The source's own destructor let go of this plot before its engine went.
            mSourcePlot = nullptr;
            mResidualKind = kResidualNone;
            return;
        }
        vl_CCasePlot::ReceiveNotification(notification);
        return;
    }
    if (code == kNotifyExpressionSelection && sender != nullptr && sender == GetExpressionList()) {
        // Every scatter plot of the graph hears its list; only a residual plot follows it.
        ResidualSelectionChanged();
        if (mResidualPlot != nullptr)
            mResidualPlot->ResidualSelectionChanged();
        return;
    }
    vl_CCasePlot::ReceiveNotification(notification);
}

// ---- stream

void vl_CScatterPlot::WriteLayer(qel_CWriteStream& stream) const
{
    // Without a movable line, a default one supplies the values, so the layer has the same fields
    // either way; the third flag tells ReadLayer whether to use them. Only the first movable line
    // is written here.
    const vl_CMovableLine fresh;
    const vl_CMovableLine* first = GetFirstLine();
    const vl_CMovableLine& line = first != nullptr ? *first : fresh;
    double slope = 0, intercept = 0;
    line.GetParams(slope, intercept);
    // Order and widths must match ReadLayer, which takes 4 flags of 1 byte, 2 doubles, 1 flag, 4
    // integers, 1 flag and 1 integer: 4 + 16 + 1 + 16 + 1 + 4 = 42 bytes.
    stream.WriteBool(mSquaresShown);
    stream.WriteBool(mLeastSquaresShown);
    stream.WriteBool(first != nullptr && first->IsPresent());
    stream.WriteBool(mMedianMedianShown);
    stream.WriteDouble(slope);
    stream.WriteDouble(intercept);
    stream.WriteBool(line.IsInterceptLocked());
    stream.WriteInt32(mRequestedResidualKind);
    stream.WriteInt32(mRequestedResidualID);
    stream.WriteInt32(mResidualKind);
    stream.WriteInt32(mResidualID);
    stream.WriteBool(line.NeedsPlacement());
    stream.WriteInt32(mResidualLineIndex);
}

void vl_CScatterPlot::ReadLayer(qel_CReadStream& stream)
{
    mResidualLineIndex = -2;
    mSquaresShown = stream.ReadUInt8() != 0;
    mLeastSquaresShown = stream.ReadUInt8() != 0;
    const bool present = stream.ReadUInt8() != 0;
    mMedianMedianShown = stream.ReadUInt8() != 0;
    const double slope = stream.ReadDouble();
    const double intercept = stream.ReadDouble();
    const bool locked = stream.ReadUInt8() != 0;
    // The requested kind and ID are read only to move past them. A request does not outlive the
    // stream, so both members are reset below.
    stream.ReadInt32();
    stream.ReadInt32();
    mRequestedResidualKind = 0;
    mRequestedResidualID = -1;
    mResidualKind = stream.ReadInt32();
    mResidualID = stream.ReadInt32();
    const bool needsPlacement = stream.ReadUInt8() != 0;
    mResidualLineIndex = stream.ReadInt32();
    if (present) {
        EnsureOneLine();
        vl_CMovableLine* line = GetFirstLine();
        // The line is unlocked while slope and intercept go in, so a lock cannot interfere with
        // the stored intercept. The stored lock follows, and the placement flag comes last so that
        // none of the earlier setters can change it.
        line->SetInterceptLocked(false);
        line->SetParams(slope, intercept);
        line->SetInterceptLocked(locked);
        line->SetNeedsPlacement(needsPlacement);
    }
}

// ---- per-case display attributes

namespace {

// The list holds two names for each display attribute: the one it is looked up and added under,
// and an internal one.
constexpr int16_t kDisplayAttributeNameList = 1479;

// A value the user gave: not empty and, for a number, not missing.
bool HasGivenValue(const vl_CCaseDataNode& node, int32_t caseIndex, const vl_CAttributeReference& reference)
{
    vl_CDataElement value;
    node.GetValue(caseIndex, reference, value, 0);
    // A text value counts as given; GetReal is asked only of numbers.
    if (value.IsEmpty())
        return false;
    return !value.IsNumeric() || !std::isnan(value.GetReal());
}

// Hands the caller's functor each case with slot 1 replaced by the residual about the
// evaluator's curve.
class CPassResidualValues : public vl_UAnalysis::CDoToEachCaseFunc {
public:
    // Keeps references to both arguments, so the functor and the evaluator must outlive this
    // object.
    CPassResidualValues(vl_UAnalysis::CDoToEachCaseFunc& func, vl_CEvaluator& evaluator)
        : mFunc(func), mEvaluator(evaluator)
    {
    }
    // Each case measured against the line of its group instead: the engine's cell of the
    // case indexes the lines (slope, intercept); a case of no group gets a NaN residual.
    void MeasureEachGroup(vl_CBivariateAE& engine, std::vector<std::pair<double, double>> lines)
    {
        mEngine = &engine;
        mLines = std::move(lines);
    }
    void SetUnits(const std::vector<uint16_t>& units) override { mFunc.SetUnits(units); }
    void operator()(const std::vector<vl_CDataElement>& values, int32_t caseIndex, bool selected) override
    {
        // The values are copied because the incoming vector is const and only slot 1 may change.
        // Keeping the copy in a member lets its storage be used again from case to case.
        mValues = values;
        const double x = values[0].IsNumeric() ? values[0].GetReal() : std::numeric_limits<double>::quiet_NaN();
        const double y = values[1].IsNumeric() ? values[1].GetReal() : std::numeric_limits<double>::quiet_NaN();
        if (mEngine != nullptr) {
            // With a line of slope 3 and intercept 0.5, the case x = 2, y = 7 gets 7 - (3 * 2 +
            // 0.5) = 0.5. A cell outside the lines takes a NaN slope, which makes the residual
            // NaN, and the case is still passed on.
            const int32_t cell = mEngine->GetCellOfCase(caseIndex);
            const bool known = cell >= 0 && static_cast<size_t>(cell) < mLines.size();
            const auto [slope, intercept] = known ? mLines[static_cast<size_t>(cell)]
                                                  : std::pair(std::numeric_limits<double>::quiet_NaN(), 0.0);
            mValues[1].SetReal(y - (slope * x + intercept));
            mFunc(mValues, caseIndex, selected);
            return;
        }
        // The evaluator is checked once, at the first finite x, and the mode found there serves
        // all later cases. Cases before that are evaluated with mode 0.
        if (mFirst && std::isfinite(x)) {
            mFirst = false;
            mMode = mEvaluator.CheckAt(x);
        }
        mValues[1].SetReal(y - mEvaluator.Evaluate(x, mMode));
        mFunc(mValues, caseIndex, selected);
    }

private:
    vl_UAnalysis::CDoToEachCaseFunc& mFunc;
    vl_CEvaluator& mEvaluator;
    vl_CBivariateAE* mEngine = nullptr;
    std::vector<std::pair<double, double>> mLines;
    std::vector<vl_CDataElement> mValues;
    bool mFirst = true;
    int32_t mMode = 0;
};

} // namespace

void vl_CScatterPlot::DoToEachCasePoint(vl_UAnalysis::CDoToEachCaseFunc& func)
{
    DoToEachCaseOfSlots(func, false);
}

void vl_CScatterPlot::DoToEachCaseWithErrorBars(vl_UAnalysis::CDoToEachCaseFunc& func)
{
    DoToEachCaseOfSlots(func, true);
}

void vl_CScatterPlot::DoToEachCaseOfSlots(vl_UAnalysis::CDoToEachCaseFunc& func, bool errorBars)
{
    vl_CBivariateAE* engine = GetBivariateEngine();
    if (engine == nullptr)
        return;
    // The functor expects seven fixed slots: x in 0, y in 1, the attribute of role 2 in 3, and the
    // error bars in 5 and 6. Slots not filled stay null references, so the positions never shift.
    std::vector<vl_CAttributeReference> slots(7);
    engine->GetAttribute(0, slots[0]);
    engine->GetAttribute(1, slots[1]);
    engine->GetAttribute(2, slots[3]);
    if (errorBars) {
        slots[5] = GetDisplayAttribute(kXErrorBar);
        slots[6] = GetDisplayAttribute(kYErrorBar);
    }
    double slope = kNaN;
    double intercept = kNaN;
    vl_CFormula* formula = nullptr;
    if (!GetResidualParameters(slope, intercept, formula)) {
        engine->DoToEachCase(slots, func);
        return;
    }
    std::unique_ptr<vl_CEvaluator> evaluator;
    // A formula means a curve; otherwise slope and intercept describe a straight line, and they
    // may be NaN if the line was not found.
    if (formula != nullptr)
        evaluator = std::make_unique<vl_CFunctionEvaluator>(formula, engine->GetAttributeUnit(0),
                                                            engine->GetAttributeUnit(1));
    else
        evaluator = std::make_unique<vl_CLinearEvaluator>(slope, intercept);
    evaluator->Prepare();
    CPassResidualValues pass(func, *evaluator);
    // The cell of a case is its group when the engine pairs one attribute with another.
    if (MeasuresEachGroupByItsLine() && engine->GetCellCount() == engine->GetSplitCountOrOne()) {
        // The lines are gathered in cell order because the functor looks them up by the number
        // GetCellOfCase returns. When the cell count and the split count differ, cells do not
        // stand for groups alone, and the single line of the evaluator is used.
        std::vector<std::pair<double, double>> lines;
        for (int32_t cell = 0; cell < engine->GetCellCount(); ++cell) {
            GetResidualParameters(cell, slope, intercept, formula);
            lines.emplace_back(slope, intercept);
        }
        pass.MeasureEachGroup(*engine, std::move(lines));
    }
    engine->DoToEachCase(slots, pass);
}

// Updates the cached reference although the method is const. Callers have to test IsBound on the
// result, since the reference may just have been unbound.
const vl_CAttributeReference& vl_CScatterPlot::GetDisplayAttribute(int32_t which) const
{
    vl_CAttributeReference& reference = mDisplayAttributes[static_cast<size_t>(which)];
    const vl_CAnalysisEngine* engine = GetAnalysisEngine();
    const vl_CCaseDataNode* node = engine != nullptr ? engine->GetCaseDataNode() : nullptr;
    // The node may have made its attributes anew since the reference was bound; a stale
    // pointer is never followed.
    if (node != nullptr && !reference.IsNull() && !node->ValidateReference(reference))
        reference.Unbind();
    return reference;
}

// Removes this plot's display attributes from the old node, then finds or adds them in the new
// one. Without an engine, or with the same node, only the base class is called, so setting a node
// twice does not remove and add the columns again.
void vl_CScatterPlot::SetCaseDataNode(vl_CCaseDataNode* node)
{
    vl_CAnalysisEngine* engine = GetAnalysisEngine();
    vl_CCaseDataNode* old = engine != nullptr ? engine->GetCaseDataNode() : nullptr;
    if (engine == nullptr || node == old) {
        vl_CCasePlot::SetCaseDataNode(node);
        return;
    }
    if (old != nullptr) {
        for (vl_CAttributeReference& reference : mDisplayAttributes) {
            // Only what this plot added goes: a user's own attribute that happens to have
            // one of these names carries ordinary flags and stays.
            const vl_CAttribute* attribute = reference.GetAttribute();
            if (attribute != nullptr && old->OwnsAttribute(reference) &&
                attribute->GetFlags() == vl_CAttribute::kPlotAttributeFlags)
                old->RemoveAttribute(reference);
        }
    }
    // Cleared before the node changes, so that no reference into the old node can be taken for one
    // in the new node.
    for (vl_CAttributeReference& reference : mDisplayAttributes)
        reference = vl_CAttributeReference();
    vl_CCasePlot::SetCaseDataNode(node);
    if (node == nullptr)
        return;
    for (int32_t which = 0; which < kDisplayAttributeCount; ++which) {
        qel_CString name;
        // Attribute 0 uses items 1 and 2, attribute 1 items 3 and 4, attribute 2 items 5 and 6. An
        // attribute whose first name is empty is skipped, and its reference stays null.
        LoadIndexedString(name, kDisplayAttributeNameList, 2 * which + 1);
        if (name.size() == 0)
            continue;
        vl_CAttributeReference& reference = mDisplayAttributes[static_cast<size_t>(which)];
        // An attribute that already has the name is used as it is; its flags and internal name are
        // not touched.
        if (node->FindAttribute(name, reference, false))
            continue;
        node->AddAttribute(reference, name, vl_CAttribute::kPlotAttributeFlags);
        // The second name stays what it is when the user renames the attribute.
        if (vl_CAttribute* attribute = reference.GetAttribute()) {
            qel_CString second;
            LoadIndexedString(second, kDisplayAttributeNameList, 2 * which + 2);
            attribute->SetInternalName(second);
        }
    }
}

bool vl_CScatterPlot::HasAnyValue(int32_t which) const
{
    const vl_CAnalysisEngine* engine = GetAnalysisEngine();
    const vl_CCaseDataNode* node = engine != nullptr ? engine->GetCaseDataNode() : nullptr;
    const vl_CAttributeReference& reference = GetDisplayAttribute(which);
    if (node == nullptr || !reference.IsBound())
        return false;
    // Stops at the first given value, so the whole case list is walked only when the column is
    // empty.
    for (int32_t i = 0; i < node->GetCaseCount(); ++i) {
        if (HasGivenValue(*node, i, reference))
            return true;
    }
    return false;
}

bool vl_CScatterPlot::HasPointSizes() const
{
    return HasAnyValue(kPointSize);
}

bool vl_CScatterPlot::HasErrorBars() const
{
    return HasAnyValue(kXErrorBar) || HasAnyValue(kYErrorBar);
}

double vl_CScatterPlot::GetPointSize(int32_t caseIndex) const
{
    const vl_CAnalysisEngine* engine = GetAnalysisEngine();
    const vl_CCaseDataNode* node = engine != nullptr ? engine->GetCaseDataNode() : nullptr;
    const vl_CAttributeReference& reference = GetDisplayAttribute(kPointSize);
    if (node == nullptr || !reference.IsBound())
        return 1.0;
    // A blank cell in a plain column means the normal size, 1.0. If the column has a formula, a
    // missing result gives NaN, so a failed formula is not mistaken for a normal point.
    if (!HasGivenValue(*node, caseIndex, reference))
        return node->AttributeHasFormula(reference) ? std::numeric_limits<double>::quiet_NaN() : 1.0;
    return node->GetNumber(caseIndex, reference);
}

double vl_CScatterPlot::GetErrorBar(int32_t which, int32_t role, int32_t caseIndex) const
{
    const vl_CAnalysisEngine* engine = GetAnalysisEngine();
    const vl_CCaseDataNode* node = engine != nullptr ? engine->GetCaseDataNode() : nullptr;
    const vl_CAttributeReference& reference = GetDisplayAttribute(which);
    // NaN means there is no bar to draw. A column without a single given value is treated like a
    // column that does not exist.
    if (node == nullptr || !reference.IsBound() || !HasAnyValue(which))
        return std::numeric_limits<double>::quiet_NaN();
    vl_CDataElement value;
    node->GetValue(caseIndex, reference, value, 0);
    if (!value.IsNumeric())
        return std::numeric_limits<double>::quiet_NaN();
    // The length is taken in the unit of the axis attribute and not in the column's own, because
    // it is measured along that axis: role 0 for x bars, role 1 for y bars.
    return value.GetRealInUnit(const_cast<vl_CAnalysisEngine*>(engine)->GetAttributeUnit(role));
}

double vl_CScatterPlot::GetXErrorBar(int32_t caseIndex) const
{
    return GetErrorBar(kXErrorBar, 0, caseIndex);
}

double vl_CScatterPlot::GetYErrorBar(int32_t caseIndex) const
{
    return GetErrorBar(kYErrorBar, 1, caseIndex);
}
