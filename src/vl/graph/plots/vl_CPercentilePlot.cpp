/*
 * Answers what the two plots need for axes, labels and point visits, and leaves sorting and
 * ranking to a vl_CPercentAnalysisEngine. Methods that need that engine cast the attached one on
 * each call, so without it a visit does nothing and a search gives -1. Both plots label through
 * LabelRole and differ there only in the list item they pass. The normal quantile plot adds line
 * expressions: UpdateExpressions makes or re-attaches one for each cell, and the cell index ties a
 * line to its label and parameters.
 */
#include "vl_CPercentilePlot.h"

#include "qel_UStringLists.h"
#include "vl_CAttributeReference.h"
#include "vl_CAxis.h"
#include "vl_CExpressionList.h"
#include "vl_COperandList.h"
#include "vl_CPercentAnalysisEngine.h"
#include "vl_CQuantileLineExpression.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_UAnalysis.h"
#include "vl_UResourceIDs.h"

#include <cmath>
#include <limits>

namespace {

constexpr int16_t kAxisLabelList = vl_UResourceIDs::kAxisLabelsList;
constexpr int32_t kPercentileItem = 11;
constexpr int32_t kNormalQuantileItem = 12;
constexpr int32_t kPositionRole = 1;

// Gives the node only when it stacks more than one attribute. A null engine, a node of another
// class and a stack of one give null, so callers handle these cases with a single test.
const vl_CStackedAttributesNode* StackedNode(const vl_CAnalysisEngine* engine)
{
    const auto* node =
        engine != nullptr ? dynamic_cast<const vl_CStackedAttributesNode*>(engine->GetCaseDataNode()) : nullptr;
    return node != nullptr && node->GetStackedCount() > 1 ? node : nullptr;
}

// Collects the values of one cell.
class CCellValues : public vl_UAnalysis::CDoToEachValueFunc {
public:
    void operator()(double x, int32_t, int32_t, int32_t, bool) override { values.push_back(x); }
    std::vector<double> values;
};

} // namespace

std::unique_ptr<vl_CPlot> vl_CPercentilePlot::Create(const void* context)
{
    return std::make_unique<vl_CPercentilePlot>(context, nullptr, nullptr);
}

void vl_CPercentilePlot::LabelRole(int32_t role, int32_t item, qel_CString& text)
{
    // The position role belongs to no attribute, so its label comes from the string list. The
    // styled overload below makes the same choice; change both together, or the plain and styled
    // labels of one axis would disagree.
    if (role == kPositionRole)
        text = qel_CStringListItem(kAxisLabelList, item).GetString();
    else
        vl_CCellPlot::GetAxisLabel(role, text);
}

void vl_CPercentilePlot::LabelRole(int32_t role, int32_t item, vl_SStyledLabel& label)
{
    if (role != kPositionRole) {
        vl_CCellPlot::GetAxisLabelExpression(role, label);
        return;
    }
    label.Clear();
    label.Append(qel_CStringListItem(kAxisLabelList, item).GetString());
}

void vl_CPercentilePlot::GetAxisLabel(int32_t role, qel_CString& text)
{
    LabelRole(role, kPercentileItem, text);
}

void vl_CPercentilePlot::GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label)
{
    LabelRole(role, kPercentileItem, label);
}

void vl_CPercentilePlot::GetValueRange(int32_t role, double& minimum, double& maximum)
{
    if (role == 0) {
        vl_CCellPlot::GetValueRange(role, minimum, maximum);
        return;
    }
    // Points never reach these ends: with n = 4 the percentiles 100 (i - 0.5) / n run from 12.5 to
    // 87.5.
    minimum = 0;
    maximum = 100;
}

void vl_CPercentilePlot::DescribeCoordinateSpace(const vl_CAttributePlacement& placement,
                                                 vl_CCoordinateSpaceDescrip& description)
{
    vl_CCellPlot::DescribeCoordinateSpace(placement, description);
    description.SetKind(0, kAxisKindCellLinear);
    description.SetKind(1, kAxisKindCellLinear);
}

bool vl_CPercentilePlot::IsReady()
{
    // The base test comes first, so the engine is dereferenced only after that test has passed.
    return vl_CCellPlot::IsReady() && GetAnalysisEngine()->CountAssignedAttributes() > 0;
}

void vl_CPercentilePlot::SetOperandList(vl_COperandList* list)
{
    vl_CCellPlot::SetOperandList(list);
    // The operand is null while the plot has no display operands, as after Create, hence the test
    // before dereferencing it.
    if (list != nullptr && GetPointSizeOperand() != nullptr)
        list->AddOperandIfMissing(*GetPointSizeOperand());
}

std::unique_ptr<vl_CAnalysisEngine> vl_CPercentilePlot::MakeAnalysisEngine()
{
    return std::make_unique<vl_CPercentAnalysisEngine>(GetContext());
}

void vl_CPercentilePlot::GetRoleAttributeNames(int32_t role, qel_CString& text)
{
    const vl_CStackedAttributesNode* stacked = StackedNode(GetAnalysisEngine());
    if (role == kPositionRole || stacked == nullptr) {
        GetAttributeNames(role, text);
        return;
    }
    std::string joined;
    for (int32_t i = 0; i < stacked->GetStackedCount(); ++i) {
        vl_CAttributeReference reference;
        stacked->GetStackedAttribute(i, reference);
        const qel_CString& name = reference.GetName();
        // The separator goes only between two names that are not empty: "a", "" and "b" give "a :
        // b".
        if (!joined.empty() && name.size() != 0)
            joined += " : ";
        joined.append(name.c_str(), name.size());
    }
    text = qel_CString(joined.c_str());
}

void vl_CPercentilePlot::DoToEachPercentilePoint(vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    if (auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine()))
        engine->DoToEachPercentile(func);
}

int32_t vl_CPercentilePlot::FindPercentilePoint(vl_UAnalysis::CTestEachPairedValueFunc& test)
{
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    return engine != nullptr ? engine->FindPercentile(test) : -1;
}

std::unique_ptr<vl_CPlot> vl_CNormalQuantilePlot::Create(const void* context)
{
    return std::make_unique<vl_CNormalQuantilePlot>(context, nullptr, nullptr);
}

void vl_CNormalQuantilePlot::GetAxisLabel(int32_t role, qel_CString& text)
{
    LabelRole(role, kNormalQuantileItem, text);
}

void vl_CNormalQuantilePlot::GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label)
{
    LabelRole(role, kNormalQuantileItem, label);
}

void vl_CNormalQuantilePlot::GetValueRange(int32_t role, double& minimum, double& maximum)
{
    if (role == 0) {
        vl_CPercentilePlot::GetValueRange(role, minimum, maximum);
        return;
    }
    if (role != kPositionRole)
        return;
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    // Both limits start at the wrong extreme, so the first finite cell replaces them. They stay
    // crossed only when no cell contributed, which the test after the loop relies on.
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
    if (engine != nullptr) {
        // The cells are updated before they are counted, since the loop bound and the cell indices
        // depend on them.
        engine->UpdateCells();
        for (int32_t cell = 0; cell < engine->GetCellCount(); ++cell) {
            double first = 0;
            double last = 0;
            engine->GetNormalScoreRange(cell, first, last);
            // One end that is not finite drops the whole cell; a NaN or infinity let through would
            // spoil the range for the other cells.
            if (!std::isfinite(first) || !std::isfinite(last))
                continue;
            low = std::min(low, first);
            high = std::max(high, last);
        }
    }
    // No cell with values leaves nothing to show; an empty axis around 0 is more useful
    // than an inverted range.
    if (low > high) {
        low = 0;
        high = 0;
    }
    // Also widens the 0 to 0 set just above. A single case sits at percentile 50, quantile 0, so
    // its range 0 to 0 becomes -1 to 1; ends of -1.2 and 1.2 stay as they are.
    if (high - low <= std::numeric_limits<double>::epsilon()) {
        low -= 1;
        high += 1;
    }
    minimum = low;
    maximum = high;
}

void vl_CNormalQuantilePlot::GetQuantileLineLabel(int32_t axisIndex, int32_t cell, qel_CString& text)
{
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    // True only with a percent engine, so the branches that test it may use the engine pointer
    // without another check.
    const bool hasCells = engine != nullptr && engine->GetCellCount() > 0;
    const int32_t role = GetRoleForAxis(axisIndex);
    if (hasCells && role != 0) {
        // The axis label is written into text first and then read back as the front part of the
        // joined label.
        GetAxisLabel(kPositionRole, text);
        qel_CString category;
        engine->GetCellName(cell, category);
        text = qel_CString((std::string(text.c_str(), text.size()) + " (" + std::string(category.c_str(), category.size()) +
                            ")")
                               .c_str());
        return;
    }
    const vl_CStackedAttributesNode* stacked = StackedNode(engine);
    // With stacked attributes the cell index is also the position in the stack, so it is checked
    // against the stack's count before use.
    if (hasCells && stacked != nullptr && cell >= 0 && cell < stacked->GetStackedCount()) {
        vl_CAttributeReference reference;
        stacked->GetStackedAttribute(cell, reference);
        text = reference.GetName();
        return;
    }
    vl_CCellPlot::GetAxisAttributeName(axisIndex, text);
}

void vl_CNormalQuantilePlot::GetQuantileLineParameters(int32_t cell, double& mean, double& standardDeviation)
{
    // Both results start as NaN, so each early return leaves the part that could not be computed
    // marked: no values give two NaNs, a single value gives its mean and a NaN deviation.
    mean = std::numeric_limits<double>::quiet_NaN();
    standardDeviation = std::numeric_limits<double>::quiet_NaN();
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    if (engine == nullptr)
        return;
    CCellValues cellValues;
    engine->DoToEachValueInCell(cell, cellValues);
    const std::vector<double>& values = cellValues.values;
    if (values.empty())
        return;
    // Two passes: the deviations from the mean, not the running sums, so that values far
    // from 0 keep their spread.
    double sum = 0;
    for (double x : values)
        sum += x;
    mean = sum / static_cast<double>(values.size());
    if (values.size() < 2)
        return;
    double squares = 0;
    for (double x : values)
        squares += (x - mean) * (x - mean);
    // Divides by n - 1, which the size test above keeps at 1 or more. Values 2, 4 and 6 have mean
    // 4 and squares 4 + 0 + 4 = 8, so the result is sqrt(8 / 2) = 2.
    standardDeviation = std::sqrt(squares / static_cast<double>(values.size() - 1));
}

void vl_CNormalQuantilePlot::DoToEachQuantilePoint(vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    if (auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine()))
        engine->DoToEachNormalScore(func);
}

int32_t vl_CNormalQuantilePlot::FindQuantilePoint(vl_UAnalysis::CTestEachPairedValueFunc& test)
{
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    return engine != nullptr ? engine->FindNormalScore(test) : -1;
}

void vl_CNormalQuantilePlot::UpdateExpressions()
{
    vl_CPercentilePlot::UpdateExpressions();
    vl_CExpressionList* list = GetExpressionList();
    auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine());
    if (list == nullptr || engine == nullptr)
        return;
    // Matches on class and cell index, not on the source, so a line that is attached to no plot or
    // to another one is found too and gets this plot as its source.
    class CIsLineOfCell : public vl_CExpressionList::FCompareExpression {
    public:
        explicit CIsLineOfCell(int32_t cell) : mCell(cell) {}
        bool operator()(const vl_CExpression& expression) const override
        {
            const auto* line = dynamic_cast<const vl_CQuantileLineExpression*>(&expression);
            return line != nullptr && line->GetLineIndex() == mCell;
        }

    private:
        int32_t mCell;
    };
    for (int32_t cell = 0; cell < engine->GetCellCount(); ++cell) {
        // The static cast relies on the test above, which accepts only quantile-line expressions.
        // Finding an existing line keeps repeated updates from adding a second one for the same
        // cell.
        if (auto* found = static_cast<vl_CQuantileLineExpression*>(list->FindFirst(CIsLineOfCell(cell)))) {
            found->SetSource(this);
            found->SetInUse(true);
            continue;
        }
        std::unique_ptr<vl_CExpression> expression = std::make_unique<vl_CQuantileLineExpression>(this, cell);
        list->Add(expression);
    }
}
