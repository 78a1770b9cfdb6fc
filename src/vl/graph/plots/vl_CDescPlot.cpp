/*
 * Draws on a descriptive engine for a plot of formulas, a movable value and its squares. The
 * engine holds the movable value itself; the plot keeps only the flags for showing the line and
 * the squares, and these two are what its layer stores. Formulas evaluate through one analysis
 * node shared by the namespace and the range search, and that node has a current cell which must
 * be set before evaluating. The node is made on first need and dropped before its engine changes.
 * Attaching an engine and updating the expressions both make sure that the list holds a movable
 * value expression tied to this plot.
 */
#include "vl_CDescPlot.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UStringLists.h"
#include "vl_CAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CFormula.h"
#include "vl_CExpressionList.h"
#include "vl_CFormulaSet.h"
#include "vl_CMovableValueExpression.h"
#include "vl_CNotifyingNamespace.h"
#include "vl_CPlotFunctionNamespace.h"
#include "vl_CDataElement.h"
#include "vl_CCoordinateSpace.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kGraphMenuList = vl_UResourceIDs::kGraphMenuList;

// Pairs the position of a label in the graph menu string list with the command it triggers; the
// two numbers are independent, so reordering the strings means changing the item numbers here.
struct SItem {
    int32_t item;
    int32_t command;
};
constexpr SItem kPlotValue{6, vl_UCommands::kPlotValue};
constexpr SItem kPlotFunction{32, vl_UCommands::kPlotFunction};
constexpr SItem kAddMovableLine{7, vl_UCommands::kAddMovableLine};
constexpr SItem kShowSquares{11, vl_UCommands::kShowSquares};
constexpr SItem kSortByValue{13, vl_UCommands::kSortPlottedValues};

} // namespace

vl_CDescPlot::vl_CDescPlot(const void* context, vl_MGraphDisplayOperands* display, vl_CExpressionList* expressions)
    : vl_CCellPlot(context, display, expressions)
{
}

vl_CDescPlot::~vl_CDescPlot()
{
    // The node reads the engine, which the base deletes after this destructor.
    mDescNode.reset();
}

std::unique_ptr<vl_CPlot> vl_CDescPlot::Create(const void* context)
{
    return std::make_unique<vl_CDescPlot>(context, nullptr, nullptr);
}

std::unique_ptr<vl_CAnalysisEngine> vl_CDescPlot::MakeAnalysisEngine()
{
    return std::make_unique<vl_CDescAnalysisEngine>(GetContext());
}

void vl_CDescPlot::AttachAnalysisEngine()
{
    // The base attaches first, so the expression is bound to a plot that already has its engine.
    vl_CCellPlot::AttachAnalysisEngine();
    EnsureMovableValueExpression();
}

void vl_CDescPlot::UpdateExpressions()
{
    vl_CCellPlot::UpdateExpressions();
    EnsureMovableValueExpression();
}

void vl_CDescPlot::EnsureMovableValueExpression()
{
    vl_CExpressionList* list = GetExpressionList();
    // Without a list nothing is added yet; a later UpdateExpressions call tries again.
    if (list == nullptr)
        return;
    class CIsMovableValue : public vl_CExpressionList::FCompareExpression {
    public:
        bool operator()(const vl_CExpression& expression) const override
        {
            // The search goes by type, so a movable value expression counts even if it was tied to
            // another source before.
            return dynamic_cast<const vl_CMovableValueExpression*>(&expression) != nullptr;
        }
    };
    // An expression already in the list is pointed at this plot and marked in use instead of
    // adding another, which makes repeated calls harmless to the list's length. The predicate has
    // established the type, so a static cast is enough.
    if (auto* found = static_cast<vl_CMovableValueExpression*>(list->FindFirst(CIsMovableValue()))) {
        found->SetSource(this);
        found->SetInUse(true);
        return;
    }
    std::unique_ptr<vl_CExpression> expression = std::make_unique<vl_CMovableValueExpression>(this);
    list->Add(expression);
}

void vl_CDescPlot::EngineChanging()
{
    mDescNode.reset();
}

void vl_CDescPlot::GetAxisAttributeNames(qel_CString& xText, qel_CString& yText)
{
    vl_CCoordinateSpace* space = GetCoordinateSpace();
    // Without a coordinate space both texts are left alone, whereas a single missing axis gives an
    // empty text.
    if (space == nullptr)
        return;
    const vl_CAxis* x = space->GetAxisForRole(0);
    const vl_CAxis* y = space->GetAxisForRole(1);
    xText = x != nullptr ? x->GetLabelText() : qel_CString();
    yText = y != nullptr ? y->GetLabelText() : qel_CString();
}

void vl_CDescPlot::InstallMenuItems(vl_MPlotMenuInstaller& installer)
{
    for (const SItem& item : {kPlotValue, kPlotFunction, kAddMovableLine})
        installer.AddItem(qel_CStringListItem(kGraphMenuList, item.item).GetString(), item.command);
    installer.AddSeparator();
    for (const SItem& item : {kShowSquares, kSortByValue})
        installer.AddItem(qel_CStringListItem(kGraphMenuList, item.item).GetString(), item.command);
}

void vl_CDescPlot::ClearTestRegions()
{
    for (int32_t i = 0; i < GetFormulaCount(); ++i) {
        // Passing false for create means that only shade formulas that exist are set to "false";
        // none is made just to be switched off.
        if (vl_CFormula* shade = GetCompiledFormulaOfKind(kFormulaKeyShadeBelow, i, false))
            shade->TypeText("false");
    }
    // One notification follows the whole loop, so listeners redraw once with all regions cleared.
    Notify(kNotifyPlotChanged);
}

void vl_CDescPlot::GetFormulaValueLabel(int16_t index, qel_CString& text) const
{
    // Only plotted functions take their label from the role 1 axis, since their results are read
    // along it. Without that axis the text is unchanged.
    if (GetFormulaKind(index) != kFormulaKeyPlottedFunction) {
        vl_CCellPlot::GetFormulaValueLabel(index, text);
        return;
    }
    const vl_CAxis* y = GetCoordinateSpace() != nullptr ? GetCoordinateSpace()->GetAxisForRole(1) : nullptr;
    if (y != nullptr)
        text = y->GetLabelText();
}

void vl_CDescPlot::DescribeCoordinateSpace(const vl_CAttributePlacement& /*placement*/,
                                           vl_CCoordinateSpaceDescrip& description)
{
    // Only the first axis is given a kind. Unlike the base class, this sets neither the second
    // axis nor the swap, and leaves them as the description came.
    description.SetKind(0, kAxisKindCellLinear);
}

bool vl_CDescPlot::IsReady()
{
    // A formula or the movable line is enough to show the plot, even with no attribute assigned;
    // this must be tested before the base answer can refuse.
    if (GetFormulaCount() > 0 || mShowMovableLine)
        return true;
    if (!vl_CCellPlot::IsReady())
        return false;
    const vl_CAttributeSlotTable& slots = GetAnalysisEngine()->GetSlotTable();
    for (int32_t role = 0; role < slots.GetRoleCount(); ++role) {
        for (int32_t i = 0; i < slots.GetSlotCount(role); ++i) {
            // An assigned slot may hold a null reference, so the slots are searched for one that
            // names an attribute.
            if (!slots.GetSlot(role, i).reference.IsNull())
                return true;
        }
    }
    return false;
}

bool vl_CDescPlot::GetPlottedValueRange(double& minimum, double& maximum)
{
    vl_CDescAnalysisNode* node = GetDescNode();
    if (node == nullptr || CountFormulasOfKind(kFormulaKeyPlottedValue) == 0)
        return false;
    // Results are converted to the unit of the primary attribute so that they can be compared with
    // each other and with the axis bounds.
    const uint16_t unit = GetAnalysisEngine() != nullptr ? GetAnalysisEngine()->GetAttributeUnit(0) : 0;
    bool any = false;
    // Without categories the count is 0, but the formulas still have to be evaluated once, for the
    // undivided cases.
    const int32_t cellCount = std::max(1, GetCategoryCount());
    // As the plot's view draws them: each cell's formulas see the cases of that cell.
    for (int32_t cell = 0; cell < cellCount; ++cell) {
        // This moves the shared node, which stays on the last cell after the loop. Other code that
        // evaluates through it must set its own cell first.
        node->SetCell(cell);
        for (int32_t i = 0; i < GetFormulaCount(); ++i) {
            if (GetFormulaKind(i) != kFormulaKeyPlottedValue)
                continue;
            vl_CFormula* formula = GetCompiledFormula(i);
            if (formula == nullptr)
                continue;
            // The formula is the same object for each cell, so a value cached for the previous
            // cell would otherwise be returned again.
            formula->ClearCachedValues();
            vl_CDataElement result;
            formula->EvaluateTo(result, -1);
            const double value = result.GetRealInUnit(unit);
            if (!std::isfinite(value))
                continue;
            // The first finite result sets both ends, so whatever the caller passed in has no
            // influence. Results 12, NaN and 4 give 12 to 12, then a skip, then 4 to 12.
            minimum = any ? std::min(minimum, value) : value;
            maximum = any ? std::max(maximum, value) : value;
            any = true;
        }
    }
    return any;
}

void vl_CDescPlot::WidenAxesToFormulas(bool overrideLock)
{
    auto* axis = GetCoordinateSpace() != nullptr ? dynamic_cast<vl_CCellLinearAxis*>(GetCoordinateSpace()->GetAxis(0))
                                                 : nullptr;
    // These zeros are placeholders: the bounds are used only after the range search has reported a
    // finite value.
    double minimum = 0;
    double maximum = 0;
    if (axis == nullptr || !GetPlottedValueRange(minimum, maximum))
        return;
    const double lower = axis->GetLowerBound();
    const double upper = axis->GetUpperBound();
    if (minimum >= lower && maximum <= upper)
        return;
    // The axis grows but never shrinks here: with bounds 0 to 10 and plotted values from 4 to 12
    // it becomes 0 to 12.
    axis->SetBounds(std::min(lower, minimum), std::max(upper, maximum), false, overrideLock);
}

vl_CDescAnalysisNode* vl_CDescPlot::GetDescNode()
{
    if (mDescNode == nullptr) {
        // An engine of another type leaves the node null, and the next call looks again.
        if (auto* engine = dynamic_cast<vl_CDescAnalysisEngine*>(GetAnalysisEngine()))
            mDescNode = engine->MakeAnalysisNode();
    }
    return mDescNode.get();
}

std::unique_ptr<vl_CNamespace> vl_CDescPlot::MakeNamespace()
{
    vl_CDescAnalysisNode* node = GetDescNode();
    // Without a descriptive node, formulas still get the base namespace.
    if (node == nullptr)
        return vl_CCellPlot::MakeNamespace();
    auto ns = std::make_unique<vl_CPlotFunctionNamespace>(const_cast<void*>(GetContext()), node, GetOperandList());
    ListenTo(ns.get(), kNotifyNamespaceChanged);
    return ns;
}

void vl_CDescPlot::SetShowSquares(bool show)
{
    // An unchanged flag sends no notification.
    if (show == mShowSquares)
        return;
    mShowSquares = show;
    Notify(kNotifySquaresShown);
}

void vl_CDescPlot::SetShowMovableLine(bool show)
{
    if (show == mShowMovableLine)
        return;
    mShowMovableLine = show;
    auto* engine = dynamic_cast<vl_CDescAnalysisEngine*>(GetAnalysisEngine());
    const auto* axis = GetCoordinateSpace() != nullptr
                           ? dynamic_cast<const vl_CCellLinearAxis*>(GetCoordinateSpace()->GetAxisForRole(0))
                           : nullptr;
    if (show && engine != nullptr && axis != nullptr) {
        const double lower = axis->GetLowerBound();
        const double upper = axis->GetUpperBound();
        // The line must start where the user can grab it, so a value within a twentieth of the
        // axis length from either end, or beyond it, moves to the middle. On an axis from 0 to 100
        // the margin is 5: a value of 3 becomes 50, while 5 stays.
        const double margin = (upper - lower) / 20;
        const double value = engine->GetTestValue();
        if (value < lower + margin || value > upper - margin)
            engine->SetTestValue((lower + upper) / 2);
    }
    // Sent after the value has been adjusted, so listeners read the final position.
    Notify(kNotifyMovableLineShown);
}

double vl_CDescPlot::GetMovableValue() const
{
    const auto* engine = dynamic_cast<const vl_CDescAnalysisEngine*>(GetAnalysisEngine());
    return engine != nullptr ? engine->GetTestValue() : 0.0;
}

void vl_CDescPlot::GetSquares(double& sum, double& sumOfSquares) const
{
    sum = 0;
    sumOfSquares = 0;
    auto* engine = dynamic_cast<vl_CDescAnalysisEngine*>(GetAnalysisEngine());
    // The deviations are taken from the movable value, so both sums change as the line is dragged.
    // Without a descriptive engine they remain 0.
    if (engine != nullptr)
        engine->SumDeviationsFrom(engine->GetTestValue(), sum, sumOfSquares);
}

bool vl_CDescPlot::BothAxesNumeric() const
{
    vl_CCoordinateSpace* space = GetCoordinateSpace();
    if (space == nullptr)
        return false;
    const vl_CAxis* x = space->GetAxisForRole(0);
    const vl_CAxis* y = space->GetAxisForRole(1);
    // Both axes have to be of the cell linear kind; an axis of another kind makes the answer
    // false.
    return x != nullptr && y != nullptr && x->GetAxisKind() == kAxisKindCellLinear &&
           y->GetAxisKind() == kAxisKindCellLinear;
}

void vl_CDescPlot::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteBool(mShowMovableLine);
    // Each flag is followed by a zero byte, which ReadLayer consumes and ignores. The two methods
    // must keep the same order and sizes, or whatever follows in the stream is read out of step.
    stream.WriteUInt8(0);
    stream.WriteBool(mShowSquares);
    stream.WriteUInt8(0);
}

void vl_CDescPlot::ReadLayer(qel_CReadStream& stream)
{
    // Any nonzero byte counts as true.
    mShowMovableLine = stream.ReadUInt8() != 0;
    stream.ReadUInt8();
    mShowSquares = stream.ReadUInt8() != 0;
    stream.ReadUInt8();
}
