/*
 * Shows the cells of a breakdown engine as bars: a row is a bar, a column a segment of it, and
 * layers divide the chart once more. The height formula is kept as the chart's formula 0 and
 * copied to the engine's cell formula 0, so both must change together. Ranges and labels take one
 * path for a count formula, using case counts, and another for other formulas, using cell values.
 * The ribbon chart reuses the same engine and formula but gives the roles other axis kinds and a
 * fixed range.
 */
#include "vl_CBarChart.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAttributePlacement.h"
#include "vl_CAttributeReference.h"
#include "vl_CAxis.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CBreakdownPlot.h"
#include "vl_CCellAxis.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CNamespace.h"
#include "vl_CNotifyingNamespace.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CPlotSpec.h"
#include "vl_CUnitRegistry.h"
#include "vl_SBreakdownGrid.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace {

constexpr int16_t kAxisLabelList = vl_UResourceIDs::kAxisLabelsList;
constexpr int32_t kFrequencyItem = 3;
constexpr int32_t kFrequencyOfItem = 7;
constexpr int16_t kGraphMenuList = vl_UResourceIDs::kGraphMenuList;
constexpr int32_t kSortBarsItem = 14;
constexpr int32_t kSortBarsCommand = vl_UCommands::kSortBars;
// These numbers serve both as roles of the coordinate space and as attribute roles of the engine,
// so a role found for an axis goes to the engine unconverted.
constexpr int32_t kValueRole = 0;
constexpr int32_t kBarRole = 1;
constexpr int32_t kLegendRole = 2;
constexpr int32_t kLayerRole = 3;
const qel_CColor kNameColour = qel_CColor::From8Bit(153, 0, 102);
const qel_CColor kUnitColour = qel_CColor::From8Bit(0, 128, 0);

qel_CString Text(int16_t list, int32_t item)
{
    qel_CString text;
    LoadIndexedString(text, list, item);
    return text;
}

// A name that begins with two underscores is treated as no name, and the labels then use the plain
// frequency text.
bool IsHiddenName(const qel_CString& names)
{
    return names.size() >= 2 && names.c_str()[0] == '_' && names.c_str()[1] == '_';
}

// The canonical text of a formula typed as given.
qel_CString CanonicalText(const char* typed)
{
    vl_CFormula formula;
    formula.TypeText(typed);
    // The text read back may be spelt differently from what was typed, so both sides of a
    // comparison must have been through a formula.
    return formula.GetText();
}

// The largest of the running sums of the finite cell values along each bar (or of the
// values themselves for a two-way chart), with 0 always in the range.
class CBarRange : public vl_UBreakdown::vl_CDoToMinorCellFunc {
public:
    explicit CBarRange(bool twoWay) : mTwoWay(twoWay) {}
    void operator()(int32_t row, int32_t /*column*/, int32_t layer, vl_SBreakdownCell& cell) override
    {
        // Only the cell's first value is looked at; a missing or non-numeric one becomes NaN and
        // is skipped by the finite test.
        const double value = cell.mValues.empty() || !cell.mValues[0].IsNumeric() ? NAN : cell.mValues[0].GetReal();
        if (!std::isfinite(value))
            return;
        double counted = value;
        if (!mTwoWay) {
            // One running sum is kept for each bar and layer. Values 3, -5 and 4 run through 3, -2
            // and 2, so the bar covers -2 to 3; in a two-way chart the same values cover -5 to 4.
            double& sum = mSums[{row, layer}];
            sum += value;
            counted = sum;
        }
        minimum = std::min(minimum, counted);
        maximum = std::max(maximum, counted);
    }

    double minimum = 0.0;
    double maximum = 0.0;

private:
    bool mTwoWay;
    std::map<std::pair<int32_t, int32_t>, double> mSums;
};

} // namespace

std::unique_ptr<vl_CPlot> vl_CBarChart::Create(const void* context)
{
    return std::make_unique<vl_CBarChart>(context, nullptr, nullptr);
}

vl_CBarChart::vl_CBarChart(const void* context, vl_MGraphDisplayOperands* display, vl_CExpressionList* expressions)
    : vl_CCellPlot(context, display, expressions), mFormatter(std::make_unique<vl_CPlotSpec::CBarRowFormatter>())
{
    SetNewFormulaKind(kFormulaKeyBarChart);
}

vl_CBarChart::~vl_CBarChart() = default;

// Null when there is no engine or it is of another kind, so callers test the answer before they
// ask it for anything.
vl_CBreakdownAnalysisEngine* vl_CBarChart::GetBreakdownEngine() const
{
    return dynamic_cast<vl_CBreakdownAnalysisEngine*>(GetAnalysisEngine());
}

std::unique_ptr<vl_CAnalysisEngine> vl_CBarChart::MakeAnalysisEngine()
{
    return std::make_unique<vl_CBreakdownAnalysisEngine>(GetContext());
}

void vl_CBarChart::AttachAnalysisEngine()
{
    // The base goes first, because the formula is passed to whatever engine the plot answers at
    // that moment.
    vl_CCellPlot::AttachAnalysisEngine();
    EnsureBarFormula();
}

void vl_CBarChart::RebindFormulas()
{
    vl_CCellPlot::RebindFormulas();
    // A chart that has formulas keeps them; one without any is given the count. The null below
    // leaves the axis's nominal engine alone.
    if (GetFormulaCount() == 0)
        EnsureBarFormula();
    GiveAxisTheEngine(kBarRole, nullptr);
}

// A null nominal engine means keep the present one, while the breakdown engine is handed over even
// when it is null, so the axis follows the plot's engine.
void vl_CBarChart::GiveAxisTheEngine(int32_t role, vl_CNominalAnalysisEngine* nominal)
{
    vl_CCoordinateSpace* space = GetCoordinateSpace();
    auto* axis = space != nullptr ? dynamic_cast<vl_CCellAxis*>(space->GetAxisForRole(role)) : nullptr;
    if (axis == nullptr)
        return;
    axis->SetBreakdownEngine(GetBreakdownEngine());
    if (nominal != nullptr)
        axis->SetNominalEngine(nominal);
}

void vl_CBarChart::EnsureBarFormula()
{
    SetNewFormulaKind(kFormulaKeyBarChart);
    if (GetFormulaCount() == 0) {
        int16_t index = 0;
        if (AddFormula(index) == nullptr)
            return;
        vl_CFormula count;
        count.TypeText(kCountFormulaText);
        // SetFormula passes formula 0 on to the engine itself, which is why this path returns
        // without the call at the end.
        SetFormula(index, count, false);
        return;
    }
    PassFormulaToEngine();
}

void vl_CBarChart::PassFormulaToEngine()
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    const vl_CFormula* formula = GetFormulaAt(0);
    if (engine == nullptr || formula == nullptr)
        return;
    // A new engine may have no formula to set yet, so one is added. The count is tested again
    // because the adding may not have succeeded.
    if (engine->GetFormulaCount() == 0) {
        int16_t index = 0;
        engine->AddNewFormula(index);
    }
    if (engine->GetFormulaCount() > 0)
        engine->SetFormula(0, *formula, false);
}

void vl_CBarChart::SetFormula(int16_t index, const vl_CFormula& source, bool removeEmpty)
{
    // The bars always have a height: an emptied formula goes back to the count.
    if (source.IsEmpty()) {
        vl_CFormula count;
        count.TypeText(kCountFormulaText);
        vl_CCellPlot::SetFormula(index, count, removeEmpty);
    } else {
        vl_CCellPlot::SetFormula(index, source, removeEmpty);
    }
    // Only formula 0 gives the bars their height. The engine gets it before the notice goes out,
    // so listeners that ask for values in answer to it see those of the new formula.
    if (index == 0) {
        PassFormulaToEngine();
        Notify(kNotifyFormulaListChanged);
    }
}

// The position is ignored, since a bar has one height: the given formula replaces formula 0. An
// empty list first gets the count formula so that there is an entry to replace.
void vl_CBarChart::InsertFormula(int16_t /*position*/, const vl_CFormula& source)
{
    if (GetFormulaCount() == 0)
        EnsureBarFormula();
    SetFormula(0, source, true);
}

bool vl_CBarChart::IsCountFormula() const
{
    // The plot's formula is the one the engine was given as its cell formula 0.
    const vl_CFormula* formula = GetFormulaAt(0);
    // A chart with no formula yet counts as one of counts, which is what EnsureBarFormula would
    // give it.
    if (formula == nullptr)
        return true;
    // Made when first needed: the function names must be registered to type it.
    if (mDefaultFormulaText.size() == 0)
        mDefaultFormulaText = CanonicalText(kCountFormulaText);
    // The test is by text and not by result, so another formula that happens to give the same
    // numbers is not taken for the count.
    return formula->GetText() == mDefaultFormulaText;
}

// The reference is left as it came when there is no engine, the axis has no role here or its role
// has no attribute; callers should pass a fresh one.
void vl_CBarChart::GetAxisAttribute(int32_t axisIndex, vl_CAttributeReference& reference)
{
    const int32_t role = GetRoleForAxis(axisIndex);
    if (GetAnalysisEngine() != nullptr && role >= 0 && GetAnalysisEngine()->GetAttributeCount(role) > 0)
        GetAnalysisEngine()->GetAttribute(role, reference);
}

void vl_CBarChart::GetAxisLabel(int32_t role, qel_CString& text)
{
    text.clear();
    if (role != kValueRole) {
        GetAttributeNames(role, text);
        qel_CString layers;
        GetAttributeNames(kLayerRole, layers);
        // The layer names follow the bar names after a colon, as in "Sex : Region". For the layer
        // role itself they are already in the text and would otherwise come twice.
        if (layers.size() != 0 && role != kLayerRole)
            text = qel_CString((std::string(text.c_str()) + " : " + layers.c_str()).c_str());
        return;
    }
    // The height of another formula is labelled by its unit, and the text stays empty when there
    // is no engine to ask.
    if (!IsCountFormula()) {
        vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
        if (engine != nullptr)
            engine->GetRowMarginUnitName(0, -1, text);
        return;
    }
    qel_CString names;
    GetAttributeNames(kBarRole, names);
    if (names.size() == 0 || IsHiddenName(names)) {
        text = Text(kAxisLabelList, kFrequencyItem);
        return;
    }
    text = Text(kAxisLabelList, kFrequencyOfItem);
    // With the names "Colour", the pattern "Frequency of <1>" becomes "Frequency of Colour".
    ReplaceParamToken(text, 1, names);
}

void vl_CBarChart::GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label)
{
    label.Clear();
    if (role != kValueRole) {
        qel_CString text;
        GetAxisLabel(role, text);
        if (text.size() != 0)
            label.Append(text, kNameColour);
        return;
    }
    qel_CString unit;
    // Fetched before the branches because both use it: directly after the unit's name for another
    // formula, in brackets after the words for a count.
    AppendScaleWords(kValueRole, unit);
    if (!IsCountFormula()) {
        qel_CString text;
        GetAxisLabel(kValueRole, text);
        text = qel_CString((std::string(text.c_str()) + unit.c_str()).c_str());
        if (text.size() != 0)
            label.Append(text, kUnitColour);
        return;
    }
    qel_CString names;
    GetAttributeNames(kBarRole, names);
    if (names.size() == 0 || IsHiddenName(names)) {
        label.Append(Text(kAxisLabelList, kFrequencyItem));
    } else {
        // "Frequency of <1>" with the names in their colour.
        const std::string pattern = Text(kAxisLabelList, kFrequencyOfItem).c_str();
        // The pattern is cut so that the names can have their own colour. In "Frequency of <1>"
        // the token is at 13 and the text ends at 16, so no tail follows. Without a token the
        // whole pattern comes first and the names are put after it.
        const size_t at = pattern.find("<1>");
        label.Append(qel_CString(pattern.substr(0, at).c_str()));
        label.Append(names, kNameColour);
        if (at != std::string::npos && at + 3 < pattern.size())
            label.Append(qel_CString(pattern.substr(at + 3).c_str()));
    }
    if (unit.size() != 0) {
        label.Append(qel_CString(" ("));
        label.Append(unit, kUnitColour);
        label.Append(qel_CString(")"));
    }
}

uint16_t vl_CBarChart::GetAxisUnit(int32_t role)
{
    if (role == kBarRole)
        return vl_CCellPlot::GetAxisUnit(role);
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    // A count is a plain number, so its axis has unit 0.
    if (IsCountFormula() || engine == nullptr)
        return 0;
    vl_CDataElement value;
    // The unit comes from a computed value, the same one that the ribbon chart's GetOverallValue
    // reads, and not from the formula's text.
    engine->GetFormulaValue(value, 0, -1, -1, 0);
    return value.GetUnit();
}

void vl_CBarChart::InstallMenuItems(vl_MPlotMenuInstaller& installer)
{
    vl_CCellPlot::InstallMenuItems(installer);
    installer.AddItem(Text(kGraphMenuList, kSortBarsItem), kSortBarsCommand);
}

// Exactly one attribute in both roles is needed. Each cell is then measured on its own, so the
// ranges take single cells where other charts take sums along a bar.
bool vl_CBarChart::TwoWay() const
{
    const vl_CAnalysisEngine* engine = GetAnalysisEngine();
    return engine != nullptr && engine->GetAttributeCount(kValueRole) == 1 && engine->GetAttributeCount(kBarRole) == 1;
}

bool vl_CBarChart::CanSortBars() const
{
    const vl_CAnalysisEngine* engine = GetAnalysisEngine();
    return engine != nullptr && !TwoWay() && engine->GetAttributeCount(kLayerRole) == 0;
}

void vl_CBarChart::GetValueRange(int32_t role, double& minimum, double& maximum)
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    // Both bounds keep what the caller put in them when the role is another one or there is no
    // engine.
    if (role != kValueRole || engine == nullptr)
        return;
    // The grid's sizes and counts are read straight from the engine below, so it must be brought
    // up to date first.
    engine->Update();
    if (IsCountFormula()) {
        minimum = 0;
        int32_t most = 0;
        // Segments of an ordinary bar are stacked, so their sum sets the top. Cells of 4, 7 and 2
        // in one bar give a maximum of 7 in a two-way chart and 13 otherwise.
        if (TwoWay()) {
            for (int32_t r = 0; r < engine->GetRowCount(); ++r)
                for (int32_t c = 0; c < engine->GetColumnCount(); ++c)
                    for (int32_t l = 0; l < engine->GetLayerCount(); ++l)
                        most = std::max(most, engine->GetCellCaseCount(r, c, l));
        } else {
            for (int32_t r = 0; r < engine->GetRowCount(); ++r)
                for (int32_t l = 0; l < engine->GetLayerCount(); ++l)
                    most = std::max(most, GetBarCount(r, l));
        }
        maximum = most;
        return;
    }
    CBarRange range(TwoWay());
    engine->DoToEachCellInLayers(range);
    // Unlike a count's, this minimum can lie below 0, when values are negative.
    minimum = range.minimum;
    maximum = range.maximum;
}

void vl_CBarChart::SetCategoryEngine(int32_t role, vl_CNominalAnalysisEngine* engine)
{
    vl_CCellPlot::SetCategoryEngine(role, engine);
    // The base is told of the engine first; the bar axis then gets it together with the breakdown
    // engine, since its cells are drawn from both.
    if (role == kBarRole)
        GiveAxisTheEngine(kBarRole, engine);
}

vl_CNominalAnalysisEngine* vl_CBarChart::GetSecondaryCategoryEngine() const
{
    const vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    return engine != nullptr ? engine->GetCategoryEngine(kLegendRole) : nullptr;
}

bool vl_CBarChart::IsReady()
{
    return vl_CPlot::IsReady() && GetAnalysisEngine()->CountAssignedAttributes() > 0;
}

// A namespace that can notify is listened to, so that changes in it reach the chart. The caller
// becomes its owner.
std::unique_ptr<vl_CNamespace> vl_CBarChart::MakeNamespace()
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    if (engine == nullptr)
        return vl_CCellPlot::MakeNamespace();
    std::unique_ptr<vl_CNamespace> ns = engine->MakeNamespace();
    if (auto* notifier = dynamic_cast<qel_MNotifier*>(ns.get()))
        ListenTo(notifier, kNotifyNamespaceChanged);
    return ns;
}

void vl_CBarChart::DescribeCoordinateSpace(const vl_CAttributePlacement& placement,
                                           vl_CCoordinateSpaceDescrip& description)
{
    description.SetKind(kValueRole, kAxisKindCellLinear);
    description.SetKind(kBarRole, kAxisKindCell);
    const bool horizontal = placement.CountEntries(vl_CAttributePlacement::kHorizontal) > 0;
    const bool vertical = placement.CountEntries(vl_CAttributePlacement::kVertical) > 0;
    // With attributes on both axes the current arrangement stays; a lone horizontal
    // attribute puts the bars across and the values up.
    const vl_CCoordinateSpace* space = GetCoordinateSpace();
    // Swapped means that the values are on axis 1. A lone horizontal attribute gives swapped, a
    // lone vertical one or none gives not swapped, and with both the answer is whatever holds now.
    const bool keep = horizontal && vertical && space != nullptr && space->GetAxisIndexOfRole(kValueRole) == 1;
    description.SetSwapped(keep || (horizontal && !vertical));
}

// A further attribute on the bar axis becomes the layer, so there is room for one only while the
// layer role is empty.
bool vl_CBarChart::CanAddAttributeOnAxis(int32_t axisIndex)
{
    const vl_CAnalysisEngine* engine = GetAnalysisEngine();
    return engine != nullptr && GetRoleForAxis(axisIndex) == kBarRole && engine->GetAttributeCount(kLayerRole) == 0;
}

bool vl_CBarChart::CanAddAttributeOnAxisAs(int32_t /*axisIndex*/, int32_t /*categoricalHint*/)
{
    return false;
}

bool vl_CBarChart::ShouldAcceptAttributeOnAxis(int32_t axisIndex, bool numeric, const vl_CAttributeReference& ref)
{
    if (!CanAddAttributeOnAxis(axisIndex) || numeric)
        return false;
    vl_CAttributeReference current;
    GetAnalysisEngine()->GetAttribute(GetRoleForAxis(axisIndex), current);
    // The attribute already on the axis is refused, as it would only divide the bars by
    // themselves.
    return !(current == ref);
}

bool vl_CBarChart::PlaceDroppedAttribute(int32_t axisIndex, int32_t addMode, bool numeric,
                                         const vl_CAttributeReference& ref, vl_CAttributePlacement& placement)
{
    const vl_CAnalysisEngine* engine = GetAnalysisEngine();
    if (numeric || engine == nullptr)
        return vl_CCellPlot::PlaceDroppedAttribute(axisIndex, addMode, numeric, ref, placement);
    const int32_t role = GetRoleForAxis(axisIndex);
    constexpr int32_t kLayerPlace = vl_CAttributePlacement::kPlotArea;
    // The layer is the only place for a further attribute, so a new one replaces it and the axis
    // keeps its own, whatever addMode says. With A on the axis and B as layer, dropping C gives A
    // and C, while dropping A or B gives B and A.
    if (role == kBarRole && engine->GetAttributeCount(kLayerRole) == 1) {
        vl_CAttributeReference onAxis, layer;
        placement.GetFirst(axisIndex, onAxis);
        placement.GetFirst(kLayerPlace, layer);
        if (ref == onAxis || ref == layer) {
            // Either of the two dropped again: they change places.
            placement.SwapPlaces(axisIndex, false, kLayerPlace, false);
        } else {
            placement.ClearPlace(kLayerPlace);
            placement.SetEntry(kLayerPlace, ref, false, false);
        }
        return true;
    }
    // A split on the value axis and the legend both supply the columns, so the legend is emptied
    // to make way for the attribute dropped here.
    if (role == kValueRole && engine->GetAttributeCount(kLegendRole) == 1) {
        placement.ClearPlace(vl_CAttributePlacement::kLegend);
        placement.SetEntry(axisIndex, ref, false, true);
        return true;
    }
    return vl_CCellPlot::PlaceDroppedAttribute(axisIndex, addMode, numeric, ref, placement);
}

// The size must match what WriteSubstitute writes, so both make the same plot under the same
// condition; 0 here goes with false there. A change to one has to be made in the other.
int32_t vl_CBarChart::GetSubstituteSize() const
{
    if (!TwoWay())
        return 0;
    vl_CBreakdownPlot substitute(GetContext(), GetGraphSpec(), nullptr);
    substitute.SetAnalysisEngine(GetAnalysisEngine(), false);
    return vl_CPlotArchiver::GetSize(substitute);
}

bool vl_CBarChart::WriteSubstitute(qel_CWriteStream& stream) const
{
    if (!TwoWay())
        return false;
    // Made on the spot over this chart's engine, which it only borrows.
    vl_CBreakdownPlot substitute(GetContext(), GetGraphSpec(), nullptr);
    substitute.SetAnalysisEngine(GetAnalysisEngine(), false);
    vl_CPlotArchiver::Write(stream, substitute);
    return true;
}

void vl_CBarChart::SelectCellCases(int32_t row, int32_t column, int32_t layer)
{
    if (vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine())
        engine->SelectCellCases(row, column, layer);
}

void vl_CBarChart::DeselectCellCases(int32_t row, int32_t column, int32_t layer)
{
    if (vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine())
        engine->DeselectCellCases(row, column, layer);
}

void vl_CBarChart::ToggleCellCases(int32_t row, int32_t column, int32_t layer)
{
    if (vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine())
        engine->ToggleCellCases(row, column, layer);
}

int32_t vl_CBarChart::AddCellCasesTo(int32_t row, int32_t column, int32_t layer, qel_CIndexSet& set)
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    if (engine == nullptr)
        return 0;
    engine->Update();
    engine->AddCellCasesToSet(row, column, layer, set);
    // This is the number of cases in the cell and not of those new to the set: cases that were
    // already in it are counted again.
    return GetCellCount(row, column, layer);
}

int32_t vl_CBarChart::GetCellCount(int32_t row, int32_t column, int32_t layer)
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    if (engine == nullptr)
        return 0;
    engine->Update();
    // A row or column of -1 is read as 0. Other indices outside the grid give 0 cases: with three
    // rows, row -1 reads row 0 and row 3 counts nothing. A layer has no such reading, so -1 gives
    // 0 there.
    const int32_t r = row == -1 ? 0 : row;
    const int32_t c = column == -1 ? 0 : column;
    if (r < 0 || c < 0 || layer < 0 || r >= engine->GetRowCount() || c >= engine->GetColumnCount() ||
        layer >= engine->GetLayerCount())
        return 0;
    return engine->GetCellCaseCount(r, c, layer);
}

int32_t vl_CBarChart::GetBarCount(int32_t row, int32_t layer)
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    if (engine == nullptr)
        return 0;
    engine->Update();
    int32_t sum = 0;
    // GetCellCount tests the indices, so a row or layer past the end of the grid adds up to 0.
    for (int32_t c = 0; c < engine->GetColumnCount(); ++c)
        sum += GetCellCount(row, c, layer);
    return sum;
}

// Answers the cases in one row over its layers, and not the number of rows, which is what the
// engine's method of the same name gives.
int32_t vl_CBarChart::GetRowCount(int32_t row)
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    if (engine == nullptr)
        return 0;
    engine->Update();
    int32_t sum = 0;
    for (int32_t l = 0; l < engine->GetLayerCount(); ++l)
        sum += GetBarCount(row, l);
    return sum;
}

int32_t vl_CBarChart::GetTotalCount()
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    if (engine == nullptr)
        return 0;
    engine->Update();
    return engine->GetGrandTotal();
}

double vl_CBarChart::GetCellValue(int32_t row, int32_t column, int32_t layer)
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    // Not a number, and not 0, because 0 would be a real height.
    if (engine == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    engine->Update();
    return engine->GetCellFormulaNumber(0, row, column, layer);
}

int32_t vl_CBarChart::FindCell(vl_UBreakdown::CTestCellFunc& test, int32_t& row, int32_t& column, int32_t& layer)
{
    // Set before the engine is looked for, so that the caller has defined indices even when there
    // is none and the answer is -1.
    row = column = layer = -1;
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    return engine != nullptr ? engine->FindCell(test, row, column, layer) : -1;
}

void vl_CBarChart::DoToEachMinorCell(vl_UBreakdown::vl_CDoToMinorCellFunc& func)
{
    if (vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine())
        engine->DoToEachCellInLayers(func);
}

void vl_CBarChart::DoToEachRow(vl_UBreakdown::vl_CDoToRowFunc& func)
{
    if (vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine())
        engine->DoToEachRow(func);
}

void vl_CBarChart::GetCellNames(int32_t row, int32_t column, int32_t layer, qel_CString& rowName,
                                qel_CString& columnName, qel_CString& layerName)
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    if (engine == nullptr)
        return;
    engine->GetRowCategoryName(row, rowName);
    // The columns come from the value axis's split, or from the legend without one.
    if (vl_CNominalAnalysisEngine* columns = engine->GetCategoryEngine(0); columns != nullptr)
        columns->GetCategoryName(column, columnName);
    else
        engine->GetAlternateColumnCategoryName(column, columnName);
    engine->GetLayerCategoryName(layer, layerName);
}

void vl_CBarChart::ResetBarOrder()
{
    // The order of the categories lives in the engine, so there is nothing to put back in the
    // chart itself.
    if (vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine())
        engine->ResetCategoryOrders();
}

void vl_CBarChart::GetDescriptionTemplate(int32_t row, int32_t column, int32_t layer, qel_CString& text)
{
    // The number of cases decides between the two wordings even when the bars show another
    // formula. Both pairs change over at the same point: 0 or 1 case takes the first text, 2 or
    // more the second.
    const int32_t count = GetCellCount(row, column, layer);
    if (IsCountFormula())
        LoadIndexedString(text, mCountTextList, count > 1 ? mCountTextMany : mCountTextOne);
    else
        LoadIndexedString(text, mValueTextList, count < 2 ? mValueTextOne : mValueTextMany);
}

// Replaces the texts for formulas other than the count; those for counts stay as they are.
void vl_CBarChart::SetDescriptionTemplates(int16_t list, int16_t indexOne, int16_t indexMany)
{
    mValueTextList = list;
    mValueTextOne = indexOne;
    mValueTextMany = indexMany;
}

void vl_CBarChart::SetBarFormatter(std::unique_ptr<vl_CPlotBarFormatter> formatter)
{
    // The chart owns the formatter and this destroys the one before, so a pointer got earlier from
    // GetBarFormatter must not be used afterwards.
    mFormatter = std::move(formatter);
    Notify(kNotifyPlotChanged);
}

vl_CPlotBarFormatter* vl_CBarChart::GetBarFormatter() const
{
    return mFormatter.get();
}

void vl_CBarChart::WriteLayer(qel_CWriteStream& stream) const
{
    // The factor and then the flag: ReadLayer takes them in this order, and a change here needs
    // the same change there.
    stream.WriteDouble(mBarFactor);
    stream.WriteUInt8(IsCountFormula() ? 1 : 0);
}

void vl_CBarChart::ReadLayer(qel_CReadStream& stream)
{
    mBarFactor = stream.ReadDouble();
    // The flag is read and dropped, as IsCountFormula works the answer out from the formula. It
    // must still be read, or whatever follows in the stream would start one byte early.
    stream.ReadUInt8();
}

// --- Ribbon chart

std::unique_ptr<vl_CPlot> vl_CRibbonChart::Create(const void* context)
{
    return std::make_unique<vl_CRibbonChart>(context, nullptr, nullptr);
}

void vl_CRibbonChart::GetAxisLabel(int32_t role, qel_CString& text)
{
    // Passes over the bar chart's labels and uses the plot's own, since frequency words would not
    // suit an axis of proportions.
    vl_CPlot::GetAxisLabel(role, text);
}

void vl_CRibbonChart::GetAxisLabelExpression(int32_t role, vl_SStyledLabel& label)
{
    vl_CPlot::GetAxisLabelExpression(role, label);
}

void vl_CRibbonChart::GetValueRange(int32_t role, double& minimum, double& maximum)
{
    // The measured axis is the bar role here, where the bar chart measures the value role. Its
    // range is 0 to 100 whatever the data, and for other roles the bounds are left alone.
    if (role != kBarRole)
        return;
    minimum = 0;
    maximum = 100;
}

void vl_CRibbonChart::DescribeCoordinateSpace(const vl_CAttributePlacement& placement,
                                              vl_CCoordinateSpaceDescrip& description)
{
    // The kinds change places against the bar chart: the value role now has the cells and the bar
    // role the measure. Exactly one horizontal attribute swaps the axes; none or two do not.
    description.SetKind(kValueRole, kAxisKindCell);
    description.SetKind(kBarRole, kAxisKindProportional);
    description.SetSwapped(placement.CountEntries(vl_CAttributePlacement::kHorizontal) == 1);
}

void vl_CRibbonChart::EnsureExpressionFor(int32_t index)
{
    // The bar formula is given no expression in a ribbon chart; formulas of other kinds are
    // handled as in the bar chart.
    if (GetFormulaKind(index) == kFormulaKeyBarChart)
        return;
    vl_CBarChart::EnsureExpressionFor(index);
}

// Cells are grouped only when there are at least two columns. The axis keeps the option as it was
// set, so this has to run again after the legend's engine changes or the formulas are rebound.
void vl_CRibbonChart::UpdateGroupOption()
{
    vl_CCoordinateSpace* space = GetCoordinateSpace();
    auto* axis = space != nullptr ? dynamic_cast<vl_CCellAxis*>(space->GetAxisForRole(kValueRole)) : nullptr;
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    if (axis != nullptr && engine != nullptr)
        axis->SetCellGroupOption(engine->GetColumnCount() > 1);
}

void vl_CRibbonChart::SetCategoryEngine(int32_t role, vl_CNominalAnalysisEngine* engine)
{
    vl_CBarChart::SetCategoryEngine(role, engine);
    if (role == kBarRole)
        GiveAxisTheEngine(kBarRole, engine);
    else if (role == kLegendRole)
        UpdateGroupOption();
}

void vl_CRibbonChart::RebindFormulas()
{
    vl_CBarChart::RebindFormulas();
    GiveAxisTheEngine(kBarRole, nullptr);
    UpdateGroupOption();
}

double vl_CRibbonChart::GetOverallValue()
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    if (engine == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    engine->Update();
    vl_CDataElement value;
    // The -1 for row and column asks for the value over all of them, in layer 0. A result that is
    // no number is turned into NaN, so callers have one case to test.
    engine->GetFormulaValue(value, 0, -1, -1, 0);
    return value.IsNumeric() ? value.GetReal() : std::numeric_limits<double>::quiet_NaN();
}

bool vl_CRibbonChart::FindRow(vl_UBreakdown::vl_CTestRowFunc& test)
{
    vl_CBreakdownAnalysisEngine* engine = GetBreakdownEngine();
    // Without an engine there are no rows to test, and the answer is the same as when none
    // matches.
    return engine != nullptr && engine->FindRow(test);
}
