/*
 * Turns the answers of a cell analysis engine into what views need: axis ranges and labels,
 * compiled formulas, and visits to values, cells and cases. Each visit casts the plot's engine to
 * the family it needs and does nothing, or answers -1, when the cast fails. Formulas pass through
 * the base lookup first and then have their empty placeholders filled with the primary attribute's
 * name. Axis fitting goes from the axis index to its role, then to the engine's range, then back
 * to the axis as bounds.
 */
#include "vl_CCellPlot.h"

#include "vl_CAttributePlacement.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellAnalysisEngine.h"
#include "vl_CFormula.h"
#include "vl_CPercentAnalysisEngine.h"
#include "vl_MEExpression.h"
#include "vl_MENode.h"

#include <cmath>
#include <limits>

void vl_CCellPlot::GetAxisAttributeName(int32_t axisIndex, qel_CString& text)
{
    vl_CPlot::GetAxisAttributeName(axisIndex, text);
    if (text.size() == 0)
        GetAxisLabel(GetRoleForAxis(axisIndex), text);
}

void vl_CCellPlot::GetValueRange(int32_t role, double& minimum, double& maximum)
{
    // The caller's minimum and maximum stay as they were on this return, so callers must set them
    // beforehand.
    if (GetAnalysisEngine() == nullptr || role < 0)
        return;
    bool allIntegers = true;
    GetAnalysisEngine()->GetRange(role, minimum, maximum, allIntegers);
}

void vl_CCellPlot::FillPrimaryAttribute(vl_CFormula* compiled) const
{
    auto* engine = dynamic_cast<vl_CCellAnalysisEngine*>(GetAnalysisEngine());
    // The attribute count is tested before the name is asked for, so the name lookup below has a
    // first role-0 attribute to refer to.
    if (compiled == nullptr || engine == nullptr || engine->GetAttributeCount(0) == 0 || compiled->IsEmpty())
        return;
    // A formula that is nothing but an empty placeholder stays empty rather than plotting
    // the attribute itself.
    const MEExpression* expression = compiled->GetExpression();
    if (expression != nullptr && MEIsPrompt(expression->root))
        return;
    qel_CString name;
    engine->GetAttributeName(0, name, 0);
    if (name.size() != 0)
        compiled->FillPlaceholders(std::string_view(name.c_str(), name.size()), -1);
}

vl_CFormula* vl_CCellPlot::GetCompiledFormulaAt(int32_t index)
{
    vl_CFormula* compiled = vl_CPlot::GetCompiledFormulaAt(index);
    // Filling takes place on each lookup, with the attribute name of that moment; a null result
    // from the base is ignored by the helper.
    FillPrimaryAttribute(compiled);
    return compiled;
}

vl_CFormula* vl_CCellPlot::GetCompiledFormulaOfKind(qel_FourCC kind, int32_t index, bool create)
{
    vl_CFormula* compiled = vl_CPlot::GetCompiledFormulaOfKind(kind, index, create);
    // With create set, the caller gets the formula with its placeholders left as they are.
    if (!create)
        FillPrimaryAttribute(compiled);
    return compiled;
}

void vl_CCellPlot::DescribeCoordinateSpace(const vl_CAttributePlacement& placement,
                                           vl_CCoordinateSpaceDescrip& description)
{
    description.SetKind(0, kAxisKindCellLinear);
    description.SetKind(1, kAxisKindCell);
    // The count guards the numeric test, which asks about the first entry of the vertical place.
    // With a numeric attribute there, role 0 runs vertically; with a categorical one or none, the
    // axes are not swapped.
    description.SetSwapped(placement.CountEntries(vl_CAttributePlacement::kVertical) > 0 &&
                           placement.IsFirstNumeric(vl_CAttributePlacement::kVertical));
}

vl_CNominalAnalysisEngine* vl_CCellPlot::GetSecondaryCategoryEngine() const
{
    return GetAnalysisEngine() != nullptr ? GetAnalysisEngine()->GetSecondaryEngine() : nullptr;
}

void vl_CCellPlot::RescaleAxis(int32_t axisIndex, bool replace, bool overrideLock)
{
    vl_CAxis* axis = GetCoordinateSpace() != nullptr ? GetCoordinateSpace()->GetAxis(axisIndex) : nullptr;
    if (axis == nullptr)
        return;
    // The bounds start inverted so that a first value can replace both. If the range lookup finds
    // nothing, the minimum is still above the maximum when it reaches SetBounds, which therefore
    // has to cope with an inverted pair.
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    GetValueRangeForAxis(axisIndex, minimum, maximum);
    axis->SetBounds(minimum, maximum, replace, overrideLock);
}

bool vl_CCellPlot::CanAddAttributeOnAxis(int32_t axisIndex)
{
    return GetRoleForAxis(axisIndex) == 0;
}

bool vl_CCellPlot::CanAddAttributeOnAxisAs(int32_t axisIndex, int32_t categoricalHint)
{
    // A hint of 1 is refused even on the primary axis; other hints fall back to the plain test.
    return categoricalHint != 1 && CanAddAttributeOnAxis(axisIndex);
}

void vl_CCellPlot::DoToEachValue(vl_UAnalysis::CDoToEachValueFunc& func)
{
    if (auto* engine = dynamic_cast<vl_CUnivariateAE*>(GetAnalysisEngine()))
        engine->DoToEachValue(func);
}

void vl_CCellPlot::DoToEachValueWithLegend(vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    if (auto* engine = dynamic_cast<vl_CUnivariateAE*>(GetAnalysisEngine()))
        engine->DoToEachValuePair(func);
}

void vl_CCellPlot::DoToEachCell(vl_UNominal::CDoToEachCategoryFunc& func)
{
    if (auto* engine = dynamic_cast<vl_CCellAnalysisEngine*>(GetAnalysisEngine()))
        engine->DoToEachCell(func);
}

int32_t vl_CCellPlot::FindCategoryCell(vl_UNominal::CTestCategoryFunc& test)
{
    // Finding a cell needs the percent engine, a narrower condition than the visit to cells has.
    if (auto* engine = dynamic_cast<vl_CPercentAnalysisEngine*>(GetAnalysisEngine()))
        return engine->FindCellIf(test);
    return -1;
}

int32_t vl_CCellPlot::DoToEachCase(CDoToEachCaseFunc& func)
{
    auto* engine = dynamic_cast<vl_CCellAnalysisEngine*>(GetAnalysisEngine());
    // The active node must be confirmed first, because the case data node is dereferenced just
    // below.
    if (engine == nullptr || !engine->HasActiveNode())
        return -1;
    vl_CCaseDataNode& node = *engine->GetCaseDataNode();
    vl_CAttributeReference reference;
    engine->GetAttribute(0, reference, 0);
    const int32_t count = node.GetCaseCount();
    for (int32_t i = 0; i < count; ++i) {
        const double x = node.GetNumber(i, reference);
        // Missing and infinite values are passed over without renumbering: for values 5, NaN and 7
        // the functor gets case indexes 0 and 2.
        if (!std::isfinite(x))
            continue;
        const int32_t cell = engine->GetCellOfCase(i);
        // The legend category only filters; it is not handed to the functor.
        const int32_t legend = engine->GetSecondaryCellOfCase(i);
        if (cell == -1 || legend == -1)
            continue;
        if (func(x, cell, i, node.IsSelected(i)))
            return i;
    }
    return -1;
}

void vl_CCellPlot::ResetCategoryOrder()
{
    if (auto* engine = dynamic_cast<vl_CCellAnalysisEngine*>(GetAnalysisEngine()); engine != nullptr &&
                                                                                   engine->GetCategoryEngine() != nullptr)
        engine->ResetCellOrder();
}

int32_t vl_CCellPlot::GetCategoryCount() const
{
    auto* engine = dynamic_cast<vl_CCellAnalysisEngine*>(GetAnalysisEngine());
    vl_CNominalAnalysisEngine* categories = engine != nullptr ? engine->GetCategoryEngine() : nullptr;
    return categories != nullptr ? categories->GetCategoryCount() : 0;
}
