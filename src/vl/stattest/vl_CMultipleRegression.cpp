/*
 * Presents the fit of one response (role 1) on a list of predictors (role 0) as operands, tables,
 * equations, a chart and derived attributes. The multivariate engine does the arithmetic;
 * RebuildStructure sizes the operand grid and the results collection to the predictors, and
 * Compute then has UpdateResults fill them. Tables, equations and chart read those stored results,
 * except the ANOVA cells, which ask the engine directly. Selections in the results and in the
 * shared model mirror each other, with a busy flag to stop echoes. Derived attributes live in the
 * shared model's local node and are recomputed after each fit.
 */
#include "vl_CMultipleRegression.h"

#include "qel_CFormatRegistry.h"
#include "qel_CMenu.h"
#include "qel_CPropertyList.h"
#include "qel_CReadStream.h"
#include "qel_CTableControlText.h"
#include "qel_CTextResource.h"
#include "qel_CWriteStream.h"
#include "qel_UFormatProperties.h"
#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CBarChart.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CListCellTextProperties.h"
#include "vl_CLocalAttributesNode.h"
#include "vl_CMultivariateAE.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_CPlotCreator.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_CStatSharedModel.h"
#include "vl_CTextTemplate.h"
#include "vl_CUnitRegistry.h"
#include "vl_UAttributeNames.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr int16_t kHeadingList = vl_UResourceIDs::kRegressionHeadingsList;
constexpr int16_t kModelLabelList = 854;
constexpr int32_t kResidualItem = 22;
constexpr int16_t kAnovaLabelList = vl_UResourceIDs::kAnovaLabelsList;

// One caret-right move of the formula editor per character: each coefficient is left
// through five of them before the next sign is typed, so that the sign does not land in
// the number's exponent or fraction.
constexpr const char* kLeaveNumber = "\v\v\v\v\v";

qel_CString Item(int16_t list, int32_t item)
{
    return qel_CString(qel_CStringListItem(list, item).GetString());
}

// A number as formula text: the general format's digits, "e" as "E" and no "+", then the
// unit's name after "*".
std::string FormulaNumber(double x, uint16_t unit, const qel_CPropertyList& format)
{
    std::string number;
    // Formula text cannot use the formatter's output as it stands: 1.5e+20 becomes 1.5E20. A
    // negative sign is kept, and MakeEquationText looks at it to decide whether a plus is needed.
    GetFormatRegistry().FormatNumberWithProperties(format, x, number);
    std::string s;
    for (const char ch : number) {
        if (ch != '+')
            s.push_back(ch == 'e' ? 'E' : ch);
    }
    if (unit != 0) {
        s.append("*");
        s.append(vl_CUnitRegistry::Instance().GetUnitRecord(unit).GetName(x));
    }
    return s;
}

} // namespace

// A negative placeholder marks a result that is kept as an operand but has no place in the model's
// text; BuildText skips it.
vl_CRegressionOperandOwner::vl_CRegressionOperandOwner(std::unique_ptr<vl_COperand> operand, int32_t placeholder,
                                                       int32_t modelResult)
    : mOperand(std::move(operand)), mPlaceholder(placeholder), mModelResult(modelResult)
{
}

vl_CRegressionOperandOwner::~vl_CRegressionOperandOwner() = default;

void vl_CRegressionOperandOwner::UpdateFromEngine(vl_CMultivariateAE* engine)
{
    // The value starts empty, so without an engine the operand is cleared rather than left with
    // the result of an earlier fit.
    vl_CDataElement value;
    if (engine != nullptr)
        engine->GetModelStatistic(value, mModelResult);
    mOperand->SetValue(value);
}

struct vl_CMultipleRegression::SImpl {
    // Grid rows: one for the constant term plus one for each predictor. The results collection has
    // the same number of cases, but there the extra one is the residual and comes last.
    int32_t rows = 0;
    // Stored row by row, kGridColumns operands to a row. Held by pointer so that an operand keeps
    // its address when the vector grows, since the operand list refers to these objects.
    std::vector<std::unique_ptr<vl_COperand>> grid;
    qel_CSimplePropertyList fullFormat;
    qel_CSimplePropertyList displayFormat;
    vl_CFormula fullEquation;
    vl_CFormula displayEquation;
    bool chartHidden = false;
    bool anovaHidden = false;
    bool predictorsShown = false;
    // The order is relied on by index: 1 is the residual standard deviation, used in the
    // standardized residual's formula, and 2 is R squared, used for the residual's share.
    std::vector<std::unique_ptr<vl_CRegressionOperandOwner>> owners;
    // Predicted values, residuals and standardized residuals, in this order; each later one is
    // computed from the one before it.
    vl_CAttributeReference derived[3];
    std::unique_ptr<vl_CCollection> results = std::make_unique<vl_CCollection>();
    // The label column of the results; deltaVariance beside it holds the share of the variance
    // that belongs to the label.
    vl_CAttributeReference contributions;
    vl_CAttributeReference deltaVariance;
    // The sequential contributions chart: a graph over the results, seen through a node of
    // its own. Declared after the results, so that the chart goes first, then its node.
    vl_CStackedAttributesNode chartNode;
    // "Predictors", the categorization of "Sequential Contributions": the predictors in
    // their order, then "Residual", so that the chart's ribbons keep that order. Owned by
    // the results' categorization list.
    vl_CCategorization* predictors = nullptr;
    std::unique_ptr<vl_CGraphLayout> chart;
    // Set while the model changes a selection itself, so that the notifications it causes
    // are not answered.
    bool busy = false;
    // The cases whose namespace the full equation has; not owned.
    vl_CCaseDataNode* equationCases = nullptr;
    // Notation and digits of the regression table's columns 1 to 5.
    qel_FourCC notations[5] = {qel_UFormatProperties::kNotationFixed, qel_UFormatProperties::kNotationFixed,
                               qel_UFormatProperties::kNotationFixed, qel_UFormatProperties::kNotationFixed,
                               qel_UFormatProperties::kNotationFixed};
    int32_t digits[5] = {4, 4, 3, 4, 4};
};

vl_CMultipleRegression::vl_CMultipleRegression() : vl_CStatTest(kStatLinearModel, false), mImpl(std::make_unique<SImpl>())
{
    struct SOwner {
        int32_t nameIndex;
        int32_t modelResult;
        int32_t placeholder;
    };
    const SOwner owners[] = {
        {0, vl_CMultivariateAE::kResidualDF, -1},
        {15, vl_CMultivariateAE::kResidualStdDev, 4},
        {79, vl_CMultivariateAE::kRSquared, 2},
        {80, vl_CMultivariateAE::kAdjustedRSquared, 3},
    };
    mImpl->owners.reserve(14);
    for (const SOwner& owner : owners)
        mImpl->owners.push_back(std::make_unique<vl_CRegressionOperandOwner>(
            MakeNamedOperand(owner.nameIndex, -1, 3, true), owner.placeholder, owner.modelResult));
    qel_UFormatProperties::SetFormatDigits(mImpl->fullFormat, 15);
    qel_UFormatProperties::SetFormatDigits(mImpl->displayFormat, 4);
    mImpl->results->AddAttribute(mImpl->contributions, Item(kHeadingList, 21), 0);
    // SetUpChart types this name into the chart's formula, so the two spellings must stay the
    // same.
    mImpl->results->AddAttribute(mImpl->deltaVariance, qel_CString("_DeltaVariance_"), 0);
    ListenTo(mImpl->results.get(), kNotifySelectionChanged);
    {
        vl_CCategorizationList& categorizations = mImpl->results->GetCategorizations();
        auto predictors = std::make_unique<vl_CCategorization>(qel_CString("Predictors"));
        // The plain pointer is taken before the list takes over the object; RebuildStructure
        // refills the categories through it.
        mImpl->predictors = predictors.get();
        int32_t id = static_cast<int32_t>(qel_FourChar("pdtr"));
        categorizations.AddCategorization(predictors, id);
        mImpl->results->AssignCategorization(mImpl->contributions, vl_CCategoryReference(&categorizations, id));
    }
    mImpl->chartNode.SetUpstream(mImpl->results.get());
    // Must come last: it dereferences the predictors categorization and resizes the results, both
    // of which are set up above.
    RebuildStructure();
}

void vl_CMultipleRegression::SetUpChart() const
{
    mImpl->chart = std::make_unique<vl_CGraphLayout>(nullptr, &mImpl->chartNode);
    vl_CGraph& graph = mImpl->chart->GetGraph();
    graph.PlaceAttribute(mImpl->contributions, 0, vl_CGraph::kModeCategorical, false, false);
    // Without the program's plot kinds (a bare engine) the chart keeps the graph's plot.
    if (const vl_CInquiryCreator* ribbons = FindPlotCreatorByClassID(kPlotKindRibbon))
        graph.ChangePlot(*ribbons);
    // The new plot's engine reads the results through the chart's node; the axes then
    // take the ribbons' scale.
    mImpl->chart->RebindGraphs();
    graph.Refresh(true, true);
    // At full scale at once: the chart does not grow into place as a new graph does.
    graph.OpenAxes(false);
    // Null when the ribbon plot could not be put in place. The formatter, texts and formula below
    // belong to that plot, so they are then left out.
    auto* chart = dynamic_cast<vl_CRibbonChart*>(graph.GetFirstPlot());
    if (chart == nullptr)
        return;
    chart->SetBarFormatter(std::make_unique<CRegressionBarFormatter>(*this));
    chart->SetDescriptionTemplates(kChartTextList, kChartTextItem, kChartTextItem);
    // Each ribbon is as long as its share of the variance.
    vl_CFormula share;
    share.TypeText("sum(_DeltaVariance_)");
    chart->SetFormula(0, share, false);
}

vl_CGraphLayout& vl_CMultipleRegression::GetChartLayout() const
{
    // Made on first use: a model nobody shows a chart of needs no graph (nor the graph's
    // texts).
    if (!mImpl->chart)
        SetUpChart();
    return *mImpl->chart;
}

// Asking for the chart builds the layout if there is none yet. The answer is null when the graph's
// first plot is not a ribbon chart.
vl_CBarChart* vl_CMultipleRegression::GetContributionsChart() const
{
    return dynamic_cast<vl_CRibbonChart*>(GetChartLayout().GetGraph().GetFirstPlot());
}

CRegressionBarFormatter::CRegressionBarFormatter(const vl_CMultipleRegression& model) : mModel(model) {}

bool CRegressionBarFormatter::IsResidual(int32_t bar) const
{
    // Bars 0 to k - 1 are the predictors and bar k is the residual: with 3 predictors, bar 3. This
    // matches the case order that RebuildStructure sets up.
    return bar == mModel.GetPredictorCount();
}

vl_SPaint CRegressionBarFormatter::GetBarPaint(int32_t cellIndex, int32_t rowIndex) const
{
    // The residual is painted white to set the unexplained part apart from the predictors'
    // ribbons.
    if (IsResidual(cellIndex))
        return vl_SPaint{WhiteColor, WhiteColor, 0};
    return vl_CPlotSpec::CBarCellFormatter::GetBarPaint(cellIndex, rowIndex);
}

qel_CPen CRegressionBarFormatter::GetBarPen(int32_t cellIndex, int32_t rowIndex) const
{
    if (IsResidual(cellIndex))
        return vl_CPlotSpec::GetFillPattern(0);
    return vl_CPlotSpec::CBarCellFormatter::GetBarPen(cellIndex, rowIndex);
}

vl_CMultipleRegression::~vl_CMultipleRegression()
{
    // The list borrows the operands: empty it before the owners and the grid delete them.
    GetOperandList().Clear();
}

bool vl_CMultipleRegression::IsDataChangeCode(uint32_t code) const
{
    // Row labels, operand names, equations and derived attribute names contain attribute names, so
    // a rename makes them stale just as new values do.
    return code == kNotifyTestAttributeNameChanged || vl_CStatTest::IsDataChangeCode(code);
}

int32_t vl_CMultipleRegression::GetRoleCapacity(int32_t role) const
{
    // Role 0 takes a list of predictors of any length; the other roles keep the limit of the base
    // class.
    return role == 0 ? std::numeric_limits<int32_t>::max() : vl_CStatTest::GetRoleCapacity(role);
}

void vl_CMultipleRegression::GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const
{
    // The item is set for roles 0 and 1; for another role the caller's value stays.
    list = 857;
    if (role == 0)
        item = 10;
    else if (role == 1)
        item = 9;
}

void vl_CMultipleRegression::AddMenuItems(qel_CMenu& menu) const
{
    menu.AppendSeparator();
    menu.AppendItem(qel_CStringListItem(845, 9).GetString(), vl_UCommands::kHideChart);
    menu.AppendItem(qel_CStringListItem(845, 11).GetString(), vl_UCommands::kHideAnova);
    menu.AppendItem(qel_CStringListItem(845, 12).GetString(), vl_UCommands::kShowPredictors);
}

int32_t vl_CMultipleRegression::GetIncompleteReason() const
{
    // The response is required but predictors are not: a model with a response and no predictors
    // counts as complete, with the constant term alone.
    return HasData() && HasAttribute(1, 0) ? 0 : 1;
}

void vl_CMultipleRegression::SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                                          int32_t index)
{
    vl_CMultivariateAE* engine = GetEngine();
    if (role != 0 || engine == nullptr) {
        vl_CStatTest::SetAttribute(role, reference, categorical, index);
        return;
    }
    // The test model appends a dropped predictor with index -1; putting it there would
    // overwrite no slot and lose it.
    engine->InsertAttribute(0, reference, index);
    ClearTexts();
    // Resizes the grid through RebuildStructure before the notification below goes out, so that
    // listeners find rows for the new predictor.
    UpdateNuggetEditability();
    Notify(kNotifyTestAttributeAssigned);
}

void vl_CMultipleRegression::UpdateNuggetEditability()
{
    vl_CStatTest::UpdateNuggetEditability();
    RebuildStructure();
}

std::unique_ptr<vl_CAnalysisEngine> vl_CMultipleRegression::MakeAnalysisEngine()
{
    return vl_CMultivariateAE::Create(this);
}

vl_CMultivariateAE* vl_CMultipleRegression::GetEngine() const
{
    // Null when there is no engine or it is of another kind. GetPredictorCount then answers 0,
    // which leaves the grid with the constant's row alone.
    return dynamic_cast<vl_CMultivariateAE*>(GetAnalysisEngine());
}

int32_t vl_CMultipleRegression::GetPredictorCount() const
{
    const vl_CMultivariateAE* engine = GetEngine();
    return engine != nullptr ? engine->GetAttributeCount(0) : 0;
}

int32_t vl_CMultipleRegression::GetGridRowCount() const
{
    return mImpl->rows;
}

vl_COperand& vl_CMultipleRegression::GetGridOperand(int32_t row, int32_t column) const
{
    assert(row >= 0 && row < mImpl->rows && column >= 0 && column < kGridColumns);
    // The assertion is gone in builds that define NDEBUG, so callers must keep to the range. The
    // reference lasts until RebuildStructure drops its row, which happens when predictors are
    // removed.
    return *mImpl->grid[static_cast<size_t>(row * kGridColumns + column)];
}

vl_COperand& vl_CMultipleRegression::GetResultOperand(int32_t index) const
{
    // Indexes follow the table in the constructor: 0 residual degrees of freedom, 1 residual
    // standard deviation, 2 R squared, 3 adjusted R squared. Another index makes at() throw.
    return mImpl->owners.at(static_cast<size_t>(index))->GetOperand();
}

vl_CFormula& vl_CMultipleRegression::GetFullEquation() const
{
    return mImpl->fullEquation;
}

vl_CFormula& vl_CMultipleRegression::GetDisplayEquation() const
{
    return mImpl->displayEquation;
}

bool vl_CMultipleRegression::IsChartHidden() const
{
    return mImpl->chartHidden;
}

bool vl_CMultipleRegression::IsAnovaHidden() const
{
    return mImpl->anovaHidden;
}

bool vl_CMultipleRegression::ShowsPredictorsInAnova() const
{
    return mImpl->predictorsShown;
}

void vl_CMultipleRegression::SetChartHidden(bool hidden)
{
    mImpl->chartHidden = hidden;
    // Hiding changes the layout and no number, so nothing is recomputed.
    Notify(kNotifyLayoutChanged);
}

void vl_CMultipleRegression::SetAnovaHidden(bool hidden)
{
    mImpl->anovaHidden = hidden;
    Notify(kNotifyLayoutChanged);
}

void vl_CMultipleRegression::SetShowPredictorsInAnova(bool shown, bool update)
{
    mImpl->predictorsShown = shown;
    // ReadLayer passes false so that listeners are not told of a layout change in the middle of
    // reading.
    if (update)
        Notify(kNotifyLayoutChanged);
}

qel_CString vl_CMultipleRegression::GetResponseName() const
{
    qel_CString name;
    if (vl_CMultivariateAE* engine = GetEngine(); engine != nullptr && HasAttribute(1, 0))
        engine->GetAttributeName(1, name, 0);
    return name;
}

qel_CString vl_CMultipleRegression::GetRowLabel(int32_t row) const
{
    // Rows count from the top of the table, whose first two are headings. With k = 2, row 2 is the
    // constant, rows 3 and 4 the predictors and row 5 the residual. The grid has no residual row;
    // that label serves the chart's last category.
    const int32_t k = GetPredictorCount();
    if (row == 2)
        return Item(kModelLabelList, 0);
    if (row >= 3 && row < k + 3) {
        qel_CString name;
        GetEngine()->GetAttributeName(0, name, row - 3);
        return name;
    }
    if (row == k + 3)
        return Item(kHeadingList, kResidualItem);
    return qel_CString();
}

qel_CString vl_CMultipleRegression::GetColumnHeading(int32_t kind, int32_t row, bool verbose)
{
    // Upper and lower verbose words stand at a fixed offset from items 1 and 2.
    auto offset = [](int32_t k) -> int32_t {
        switch (k) {
        case 0: return 0;
        case 1: return 3;
        case 3: case 13: return 7;
        case 4: case 14: return 10;
        case 5: case 15: return 13;
        default: return -1;
        }
    };
    // Verbose headings are spread over two rows, terse ones stand in row 1 alone. For kind 3 the
    // verbose words are items 1 + 7 = 8 and 2 + 7 = 9, and the terse one is item 10. A kind
    // without an offset, such as 6 or 16, has no verbose heading.
    if (row == 0 || (row == 1 && verbose)) {
        if (!verbose || offset(kind) < 0)
            return qel_CString();
        return Item(kHeadingList, (row == 0 ? 1 : 2) + offset(kind));
    }
    if (row != 1)
        return qel_CString();
    int32_t item = -1;
    switch (kind) {
    case 0: item = 3; break;
    case 1: item = 6; break;
    case 3: case 13: item = 10; break;
    case 4: case 14: item = 13; break;
    case 5: case 15: item = 16; break;
    case 6: case 16: item = 17; break;
    default: break;
    }
    return item < 0 ? qel_CString() : Item(kHeadingList, item);
}

void vl_CMultipleRegression::GetColumnFormat(int32_t column, qel_FourCC& notation, int32_t& digits) const
{
    // The column is counted from 0 and must be at most 4: the arrays have five entries and there
    // is no check here.
    notation = mImpl->notations[column];
    digits = mImpl->digits[column];
}

int32_t vl_CMultipleRegression::GetRegressionRowCount() const
{
    const int32_t k = GetPredictorCount();
    // Two heading rows, the constant and k predictors: 5 rows for k = 2. Without predictors a
    // fourth, blank row stands where the first predictor would.
    return k == 0 ? 4 : k + 3;
}

qel_CString vl_CMultipleRegression::GetRegressionCellText(int32_t column, int32_t row) const
{
    if (GetEngine() == nullptr || column < 0 || column > 5 || row < 0)
        return qel_CString();
    if (row < 2) {
        if (column == 0)
            return row == 1 ? Item(kHeadingList, 0) : qel_CString();
        return GetColumnHeading(kGridKinds[column - 1], row, IsVerbose());
    }
    if (column == 0)
        return row < GetPredictorCount() + 3 ? GetRowLabel(row) : qel_CString();
    // Table row 2 is grid row 0, the constant. Its cell in column 5 stays blank, although the grid
    // has an operand there.
    const int32_t coefficient = row - 2;
    if (coefficient >= mImpl->rows || (coefficient == 0 && column == 5))
        return qel_CString();
    qel_CSimplePropertyList format;
    qel_UFormatProperties::SetFormatBsFr(format, mImpl->notations[column - 1]);
    qel_UFormatProperties::SetFormatDigits(format, mImpl->digits[column - 1]);
    qel_CString text;
    GetGridOperand(coefficient, column - 1).GetValue().GetTextWithProperties(vl_CListCellTextProperties(format), text);
    return text;
}

int32_t vl_CMultipleRegression::GetAnovaSourceCount() const
{
    // When the predictors are shown and there are none, the answer is 0 and the residual row
    // follows the headings at once.
    return mImpl->predictorsShown ? GetPredictorCount() : 1;
}

qel_CString vl_CMultipleRegression::GetAnovaSourceLabel(int32_t source) const
{
    if (!mImpl->predictorsShown)
        return Item(kAnovaLabelList, 2);
    qel_CString name;
    // The index is checked because the table may ask for a source that the engine does not have;
    // the label is then empty.
    if (vl_CMultivariateAE* engine = GetEngine(); engine != nullptr && engine->IsValidPredictorIndex(source))
        engine->GetAttributeName(0, name, source);
    return name;
}

qel_CString vl_CMultipleRegression::GetAnovaErrorLabel()
{
    return Item(kAnovaLabelList, 4);
}

void vl_CMultipleRegression::GetAnovaCellValue(int32_t column, int32_t row, vl_CDataElement& out) const
{
    out = vl_CDataElement();
    vl_CMultivariateAE* engine = GetEngine();
    const int32_t sources = GetAnovaSourceCount();
    // Rows 0 and 1 are headings and column 0 holds labels, so values start at row 2, column 1.
    // With 3 sources, rows 2 to 4 are the sources, row 5 the residual and row 6 the total.
    if (engine == nullptr || column < 1 || column > 6 || row < 2 || row > sources + 3)
        return;
    using E = vl_CMultivariateAE;
    if (row == sources + 2) {
        const int32_t residual[] = {E::kResidualDF, E::kRSS, E::kMSE};
        // The residual has three figures and the total, below, two; the remaining columns of those
        // rows stay empty, and the tests keep the index inside the short arrays.
        if (column <= 3)
            engine->GetModelStatistic(out, residual[column - 1]);
        return;
    }
    if (row == sources + 3) {
        const int32_t total[] = {E::kTotalDF, E::kSST};
        if (column <= 2)
            engine->GetModelStatistic(out, total[column - 1]);
        return;
    }
    if (mImpl->predictorsShown) {
        const int32_t sequential[] = {E::kTermDF, E::kSequentialSS, E::kSequentialMS, E::kSequentialF,
                                      E::kSequentialTPValue, E::kSequentialShare};
        // Coefficient 0 is the constant, so the first source in row 2 asks for coefficient 1.
        engine->GetCoefficientStatistic(out, row - 1, sequential[column - 1]);
        return;
    }
    const int32_t model[] = {E::kModelDF, E::kSSR, E::kMSR, E::kF, E::kFPValue, E::kRSquared};
    // Without predictors there is no model row to fill, so the cells stay empty.
    if (GetPredictorCount() > 0)
        engine->GetModelStatistic(out, model[column - 1]);
}

void vl_CMultipleRegression::RebuildStructure()
{
    // With 2 predictors m is 3: three grid rows (constant and two predictors) and three results
    // cases (two predictors and the residual).
    const int32_t m = GetPredictorCount() + 1;
    const size_t size = static_cast<size_t>(m) * kGridColumns;
    // Shrinking destroys the surplus operands, which leave the list on their way out.
    while (mImpl->grid.size() > size)
        mImpl->grid.pop_back();
    while (mImpl->grid.size() < size)
        mImpl->grid.push_back(std::make_unique<vl_COperand>("", "", 0, 0, true));
    mImpl->rows = m;

    // Cases are added or cut at the end. The labels and shares in them may then belong to other
    // rows until UpdateResults writes them anew.
    vl_CCollection& results = *mImpl->results;
    if (results.GetCaseCount() > m)
        results.RemoveCases(m, results.GetCaseCount() - m);
    else if (results.GetCaseCount() < m)
        results.InsertCases(results.GetCaseCount(), m - results.GetCaseCount(), 0);
    {
        // The old flag is saved, not simply cleared afterwards, so that a call made while the
        // model is already busy does not end that state early. Without the flag, clearing the
        // selection here would be answered by ResultsSelectionChanged, which would clear the
        // shared selection that is read below.
        const bool wasBusy = mImpl->busy;
        mImpl->busy = true;
        results.ClearSelection();
        mImpl->predictors->ClearCategories();
        if (GetEngine() != nullptr) {
            // Row j + 3 runs through the predictors and, at j = m - 1, reaches the residual, so
            // the categories come in the same order as the cases.
            for (int32_t j = 0; j < m; ++j)
                mImpl->predictors->AddCategory(GetRowLabel(j + 3), true);
        }
        vl_CStatSharedModel* shared = GetSharedModel();
        // Stops one short of m because the last case is the residual, which has no attribute to be
        // selected.
        for (int32_t j = 0; j + 1 < m && shared != nullptr; ++j) {
            if (shared->IsReferenceSelected(0, GetPredictor(j)))
                results.SelectCases(j, true, 1);
        }
        mImpl->busy = wasBusy;
    }
    // The predictors' names in the full equation are the test's attributes.
    vl_MStatTestNode* node = GetCaseDataNode();
    vl_CCaseDataNode* cases = node != nullptr ? node->GetCaseDataNode() : nullptr;
    // The namespace is replaced just when the cases change. When there are none the pointer is
    // reset below, and Compute rebuilds the structure again.
    if (cases != nullptr && cases != mImpl->equationCases)
        mImpl->fullEquation.SetNamespace(std::make_unique<vl_CCaseDataNamespace>(this, cases));
    mImpl->equationCases = cases;
}

void vl_CMultipleRegression::Compute()
{
    // The test model hands a whole set of attributes to the engine at once, without the
    // per-attribute path that rebuilds the grid: size it to the engine here too.
    if (mImpl->rows != GetPredictorCount() + 1 || mImpl->equationCases == nullptr)
        RebuildStructure();
    // These come before UpdateResults, which reads R squared and the residual standard deviation
    // from the owners and not from the engine.
    for (const auto& owner : mImpl->owners)
        owner->UpdateFromEngine(GetEngine());
    UpdateResults();
    NotifyTexts(qel_FourChar("CTac"));
}

void vl_CMultipleRegression::UpdateResults()
{
    vl_COperandList& list = GetOperandList();
    // The listed operands that this pass has confirmed; whatever else is still on the list at the
    // end is taken off.
    std::set<const vl_COperand*> live;
    // The first operand of each name stays on the list; one of a name taken is set but
    // not listed.
    auto keep = [&](vl_COperand& operand) {
        vl_COperand* found = list.FindOperand(operand.GetInternalNameOrName());
        if (found == nullptr) {
            list.Add(operand);
            found = &operand;
        }
        live.insert(found);
    };
    for (const auto& owner : mImpl->owners)
        keep(owner->GetOperand());

    vl_CMultivariateAE* engine = GetEngine();
    for (int32_t c = 0; c < kGridColumns; ++c) {
        const int32_t kind = kGridKinds[c];
        double largest = 0.0;
        for (int32_t i = 0; i < mImpl->rows; ++i) {
            vl_COperand& o = GetGridOperand(i, c);
            // The name joins the row label and the terse heading, whichever form the table shows,
            // so switching between verbose and terse does not rename operands. Grid row 0 uses
            // label row 2, the constant's.
            std::string name = std::string(GetRowLabel(i + 2)) + "_" + std::string(GetColumnHeading(kind, 1, false));
            vl_UAttributeNames::MakeLegalIdentifier(name);
            if (o.GetInternalNameOrName() != name) {
                // The list keeps its operands sorted by name: one renamed goes back in
                // at its new place.
                if (list.Contains(o))
                    list.Remove(o);
                o.SetInternalName(name);
                o.SetName(name);
            }
            vl_CDataElement value;
            if (engine != nullptr)
                engine->GetCoefficientStatistic(value, i, kind);
            o.SetValue(value);
            keep(o);
            // Kind 16 supplies the chart's shares. The constant has no ribbon, so grid row 1 goes
            // to case 0, and the last case is left for the residual.
            if (kind == 16 && i > 0) {
                vl_CDataElement label;
                label.SetString(std::string(GetRowLabel(i + 2)));
                mImpl->results->SetValue(i - 1, mImpl->contributions, label);
                mImpl->results->SetValue(i - 1, mImpl->deltaVariance, value);
            }
            const double magnitude = std::fabs(o.GetNumericValue());
            // Finds the largest magnitude in the column to choose one format for all its cells.
            // The constant's value of kind 6 does not count. A value that is not a number fails
            // the comparison and so has no influence.
            if (!(i == 0 && kind == 6) && magnitude > largest)
                largest = magnitude;
        }
        // Formats are kept for the five columns of the table; later grid columns are operands
        // without a cell there.
        if (c < 5) {
            qel_FourCC notation = qel_UFormatProperties::kNotationFixed;
            int32_t digits = 4;
            // A largest coefficient of 25000 or of 0.0002 gives dynamic notation with 6 digits,
            // one of 12.5 fixed notation with 4. A column of zeros is also below 0.001 and becomes
            // dynamic. For kind 3 only the upper limit applies, with 3 fixed digits below it.
            if ((kind == 0 || kind == 1) && (largest < 0.001 || largest > 10000)) {
                notation = qel_UFormatProperties::kNotationDynamic;
                digits = 6;
            } else if (kind == 3) {
                if (largest > 10000) {
                    notation = qel_UFormatProperties::kNotationDynamic;
                    digits = 6;
                } else {
                    digits = 3;
                }
            }
            mImpl->notations[c] = notation;
            mImpl->digits[c] = digits;
        }
    }

    // The residual's share: what the predictors leave unexplained, all of it without
    // predictors or a fit.
    {
        const double rSquared = mImpl->owners[2]->GetOperand().GetNumericValue();
        vl_CDataElement label;
        label.SetString(std::string(Item(kHeadingList, kResidualItem)));
        vl_CDataElement share;
        // An R squared of 0.75 leaves 0.25 for the residual. The test for a finite value keeps a
        // failed fit from writing an undefined share into the chart.
        share.SetReal(GetPredictorCount() == 0 || !std::isfinite(rSquared) ? 1.0 : 1.0 - rSquared);
        const int32_t last = mImpl->results->GetCaseCount() - 1;
        mImpl->results->SetValue(last, mImpl->contributions, label);
        mImpl->results->SetValue(last, mImpl->deltaVariance, share);
    }
    // The chart's ribbons follow the new shares and categories.
    if (mImpl->chart)
        mImpl->chart->GetGraph().RebuildAfterDataChange(true, false);
    // Built after the loop above because the text is made from the operands in grid column 0,
    // which must already hold the new coefficients.
    BuildEquationText(mImpl->fullFormat, mImpl->fullEquation);
    BuildEquationText(mImpl->displayFormat, mImpl->displayEquation);
    UpdateDerivedAttributes();

    // Runs backwards so that a removal does not shift the entries still to be visited.
    for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
        vl_COperand* operand = list.GetOperand(i);
        if (live.count(operand) == 0)
            list.Remove(*operand);
    }
    Notify(kNotifyResultsChanged);
}

qel_CString vl_CMultipleRegression::MakeEquationText(const qel_CPropertyList& format) const
{
    qel_CString p;
    if (!HasData())
        return p;
    for (int32_t i = 0; i < mImpl->rows; ++i) {
        const vl_COperand& coefficient = GetGridOperand(i, 0);
        const double x = coefficient.GetNumericValue();
        // A coefficient without a finite value drops its whole term, sign and name included, so
        // the text stays a usable formula.
        if (!std::isfinite(x))
            continue;
        std::string s = FormulaNumber(x, coefficient.GetUnit(), format);
        const qel_CString q = i == 0 ? qel_CString() : GetRowLabel(i + 2);
        // A plus is needed between terms unless the number brings its own minus. Coefficients 2.5,
        // -1, 1 and 0.3 for the constant, x, z and w give 2.5-x+z+0.3*w, apart from the caret
        // moves after the numbers.
        if (!p.empty() && (s.empty() || s[0] != '-'))
            p.append("+");
        // Just a named term may lose its factor of 1 or -1; a constant of 1 must remain. A number
        // with a unit does not match either string and is written in full.
        if (!q.empty()) {
            if (s == "-1") {
                p.append("-");
                s.clear();
            } else if (s == "1") {
                s.clear();
            }
        }
        if (!s.empty()) {
            s.append(kLeaveNumber);
            p.append(s);
        }
        if (!q.empty()) {
            if (!s.empty())
                p.append("*");
            p.append(q);
        }
    }
    return p;
}

void vl_CMultipleRegression::BuildEquationText(const qel_CPropertyList& format, vl_CFormula& formula)
{
    const qel_CString text = MakeEquationText(format);
    // No text means no data or no finite coefficient; the formula is then emptied so that the last
    // fit's equation does not linger.
    if (text.empty())
        formula.MakeEmpty();
    else
        formula.TypeText(text);
}

void vl_CMultipleRegression::BuildText(qel_CTableControlText& text, int32_t textID)
{
    vl_CTextTemplate filled(qel_CTextResource(textID).GetText(), text);
    for (const auto& owner : mImpl->owners) {
        // The residual degrees of freedom have placeholder -1 and so do not appear in the text;
        // the other three results do.
        if (owner->GetPlaceholder() >= 0)
            MakeOperandNugget(owner->GetPlaceholder(), owner->GetOperand(), filled, true, false);
    }
}

void vl_CMultipleRegression::BuildVerboseText()
{
    BuildText(GetVerboseTextAsIs(), 13334);
}

void vl_CMultipleRegression::BuildTerseText()
{
    BuildText(GetTerseTextAsIs(), 13335);
}

namespace {

// Flags of the derived attributes: 0x10 marks an attribute a test made.
constexpr uint32_t kDerivedFlags = 0x13;
// Tests one bit of the flags: 0x13 & 0x10 is not zero, so ReleaseTestAttributes recognizes what
// AddDerivedAttributes made.
constexpr uint32_t kMadeByTestFlag = 0x10;

qel_CString Substitute(qel_CString text, const char* placeholder, const std::string& value)
{
    // The search goes on after the inserted value, so a value that itself contains the placeholder
    // is not expanded again and the loop ends.
    for (size_t at = text.find(placeholder); at != qel_CString::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, std::strlen(placeholder), value);
    return text;
}

} // namespace

vl_CCollection& vl_CMultipleRegression::GetResultsNode() const
{
    return *mImpl->results;
}

const vl_CAttributeReference& vl_CMultipleRegression::GetContributionsAttribute() const
{
    return mImpl->contributions;
}

const vl_CAttributeReference& vl_CMultipleRegression::GetDeltaVarianceAttribute() const
{
    return mImpl->deltaVariance;
}

vl_CAttributeReference vl_CMultipleRegression::GetPredictor(int32_t j) const
{
    // Stays unbound when there is no engine.
    vl_CAttributeReference reference;
    if (vl_CMultivariateAE* engine = GetEngine())
        engine->GetAttribute(0, reference, j);
    return reference;
}

void vl_CMultipleRegression::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifySelectionChanged && notification.GetSender() == mImpl->results.get())
        ResultsSelectionChanged();
    else if (notification.GetCode() == kNotifySharedSelectionChanged && notification.GetSender() == GetSharedModel())
        SharedSelectionChanged();
    // The base class gets the notification in either case; the two tests above add to its handling
    // and do not replace it.
    vl_CStatTest::ReceiveNotification(notification);
}

void vl_CMultipleRegression::ResultsSelectionChanged()
{
    vl_CStatSharedModel* shared = GetSharedModel();
    if (mImpl->busy || shared == nullptr)
        return;
    mImpl->busy = true;
    vl_CCollection& results = *mImpl->results;
    // The last case is the residual, so predictors end one before it. The smaller count is taken
    // because the engine may have gained or lost predictors before the results were resized.
    const int32_t k = std::min(GetPredictorCount(), results.GetCaseCount() - 1);
    if (results.CountSelected() > 0) {
        shared->SelectRole(0);
        // Both selected and unselected predictors are written, so the shared selection ends up the
        // same as the bars'. The residual is then deselected, which would call back into this
        // method if busy were not set.
        for (int32_t j = 0; j < k; ++j)
            shared->SetReferenceSelected(0, GetPredictor(j), results.IsSelected(j));
        // The residual bar stands for no attribute.
        if (k >= 0 && results.IsSelected(k))
            results.SelectCases(k, false, 1);
    } else {
        shared->ClearSelection();
    }
    mImpl->busy = false;
}

void vl_CMultipleRegression::SharedSelectionChanged()
{
    vl_CStatSharedModel* shared = GetSharedModel();
    // Reacts when the shared selection has become empty and not when it grows; bars are selected
    // by AttributeAssigned and RebuildStructure.
    if (mImpl->busy || shared == nullptr || shared->GetSelectedCount() != 0)
        return;
    mImpl->busy = true;
    if (shared->GetSelectedRole() == 0)
        shared->ClearSelection();
    mImpl->results->ClearSelection();
    mImpl->busy = false;
}

void vl_CMultipleRegression::AttributeAssigned(const vl_CAttributeReference& reference, int32_t /*role*/,
                                               int32_t /*index*/, int32_t order)
{
    vl_CCollection& results = *mImpl->results;
    // The first attribute of a group, with order 0, replaces the selection and those with a higher
    // order add to it. Dropping three predictors thus leaves all three bars selected.
    if (order <= 0)
        results.ClearSelection();
    const std::string name(reference.GetName());
    for (int32_t i = 0; i < results.GetCaseCount(); ++i) {
        vl_CDataElement label;
        results.GetValue(i, mImpl->contributions, label, 0);
        qel_CString text;
        label.GetText(text);
        // Bars are found by label text, so they must already carry the labels that UpdateResults
        // writes. An attribute without a name matches nothing, not even a bar with an empty label.
        if (!name.empty() && std::string(text) == name)
            results.SelectCases(i, true, 1);
    }
}

const vl_CAttributeReference& vl_CMultipleRegression::GetDerivedAttribute(int32_t index) const
{
    return mImpl->derived[index];
}

qel_CString vl_CMultipleRegression::GetDerivedName(int32_t index, const qel_CString& y) const
{
    // The three names are items 23 to 25 of the heading list, with the response's name put in for
    // the placeholder.
    return Substitute(Item(kHeadingList, 23 + index), "<1>", std::string(y));
}

qel_CString vl_CMultipleRegression::GetDerivedFormulaText(int32_t index, const qel_CString& y) const
{
    // Predicted values use the 15-digit equation, so that the residuals computed from them do not
    // carry the rounding of the displayed one.
    if (index == 0)
        return MakeEquationText(mImpl->fullFormat);
    if (!HasData())
        return qel_CString();
    if (index == 1)
        return Substitute(Item(kHeadingList, 26), "<1>", std::string(y));
    const vl_COperand& s = mImpl->owners[1]->GetOperand();
    // Without a finite residual standard deviation there is nothing to divide by, so the formula
    // stays empty.
    if (!std::isfinite(s.GetNumericValue()))
        return qel_CString();
    qel_CString text = Substitute(Item(kHeadingList, 27), "<1>", std::string(y));
    return Substitute(text, "<2>", FormulaNumber(s.GetNumericValue(), s.GetUnit(), mImpl->fullFormat));
}

void vl_CMultipleRegression::SetSharedModel(vl_CStatSharedModel* shared)
{
    // Must precede the base call, after which GetSharedModel answers the new model and the old one
    // could no longer be reached to stop listening.
    if (GetSharedModel() != nullptr)
        StopListeningFor(GetSharedModel(), kNotifySharedSelectionChanged);
    vl_CStatTest::SetSharedModel(shared);
    if (shared != nullptr)
        ListenTo(shared, kNotifySharedSelectionChanged);
    if (shared != nullptr)
        AddDerivedAttributes();
}

bool vl_CMultipleRegression::AddDerivedAttributes()
{
    vl_CStatSharedModel* shared = GetSharedModel();
    vl_CLocalAttributesNode* local = shared != nullptr ? shared->GetLocalAttributesNode() : nullptr;
    if (local == nullptr)
        return false;
    const qel_CString y = GetResponseName();
    // The names are the model's: an attribute of the object that already has one of them,
    // in any case (a stored document may bring one along), goes, or the two would share a name that the
    // next read of the document makes unique, and the document would not read back the same.
    std::vector<vl_CAttributeReference> taken;
    // Attributes are collected first and removed after the walk, because removal during it would
    // change the store under the iterator.
    std::unique_ptr<vl_CAttributeIterator> it = local->GetLocalStore().NewAttributeIterator();
    vl_CAttributeReference reference;
    for (it->First(reference); !it->IsDone(); it->Next(reference)) {
        if (reference.GetAttribute() == nullptr)
            continue;
        for (int32_t i = 0; i < 3; ++i)
            if (reference.GetAttribute()->HasName(GetDerivedName(i, y))) {
                taken.push_back(reference);
                // One matching name is enough; without the break an attribute could be listed, and
                // removed, twice.
                break;
            }
    }
    for (const vl_CAttributeReference& attribute : taken)
        local->RemoveAttribute(attribute);
    // Adds the columns with names alone. UpdateDerivedAttributes gives them their formulas at the
    // next computation.
    for (int32_t i = 0; i < 3; ++i)
        local->AddAttribute(mImpl->derived[i], GetDerivedName(i, y), kDerivedFlags);
    return true;
}

void vl_CMultipleRegression::ReleaseTestAttributes()
{
    // Our references are dropped before the attributes go, so none is left pointing at a removed
    // attribute even when there is no local node.
    for (vl_CAttributeReference& reference : mImpl->derived)
        reference = vl_CAttributeReference();
    vl_CStatSharedModel* shared = GetSharedModel();
    vl_CLocalAttributesNode* local = shared != nullptr ? shared->GetLocalAttributesNode() : nullptr;
    if (local == nullptr)
        return;
    // Also those a stored document brought along, which no reference of ours holds.
    std::vector<vl_CAttributeReference> made;
    std::unique_ptr<vl_CAttributeIterator> it = local->GetLocalStore().NewAttributeIterator();
    vl_CAttributeReference reference;
    for (it->First(reference); !it->IsDone(); it->Next(reference)) {
        if (reference.GetAttribute() != nullptr && (reference.GetAttribute()->GetFlags() & kMadeByTestFlag) != 0)
            made.push_back(reference);
    }
    for (const vl_CAttributeReference& attribute : made)
        local->RemoveAttribute(attribute);
}

bool vl_CMultipleRegression::ReattachSharedModel()
{
    // Releasing first keeps a second set of derived attributes from joining one that is already in
    // the node.
    ReleaseTestAttributes();
    return AddDerivedAttributes();
}

void vl_CMultipleRegression::UpdateDerivedAttributes()
{
    vl_CStatSharedModel* shared = GetSharedModel();
    vl_CLocalAttributesNode* local = shared != nullptr ? shared->GetLocalAttributesNode() : nullptr;
    if (local == nullptr)
        return;
    const qel_CString y = GetResponseName();
    for (int32_t i = 0; i < 3; ++i) {
        vl_CAttributeReference& reference = mImpl->derived[i];
        // A derived attribute that was never added or has since been removed is skipped, and the
        // others are still updated.
        if (!local->ValidateReference(reference) || reference.GetAttribute() == nullptr)
            continue;
        const qel_CString name = GetDerivedName(i, y);
        if (reference.GetName() != name) {
            local->RenameAttribute(reference, name);
            // Validated again because the reference is dereferenced just below, after the rename
            // has changed the attribute.
            local->ValidateReference(reference);
        }
        vl_CAttribute& attribute = *reference.GetAttribute();
        const qel_CString text = GetDerivedFormulaText(i, y);
        const vl_CFormula* current = attribute.GetFormulaConst();
        const qel_CString currentText = current != nullptr ? current->GetText() : qel_CString();
        auto formula = std::make_unique<vl_CFormula>();
        formula->SetNamespace(std::make_unique<vl_CCaseDataNamespace>(local, local));
        if (!text.empty())
            formula->TypeText(text);
        // An unchanged formula is kept: the values are recomputed below either way.
        if (formula->GetText() != currentText) {
            attribute.SetFormula(std::move(formula));
            // The formula would record the column with the source collection's registry,
            // which may go before the object's own cases do; the model recomputes the
            // column after every fit instead.
            if (auto* homo = dynamic_cast<vl_CHomoCaseAttribute*>(&attribute))
                homo->SetFormulaRegistry(nullptr);
        }
        // Nothing recomputes the formula columns of the object's own cases when the fit
        // changes, so each computation does: in order, since the residual reads the
        // predicted values and the standardized residual the residuals.
        if (auto* column = dynamic_cast<vl_MCaseAttributeAPI*>(&attribute)) {
            column->InvalidateAllValues();
            // The shorter of the two counts is used so that no row is computed that either the
            // column or the node lacks.
            column->UpdateValues(0, 0, std::min(column->GetCaseCount(), local->GetCaseCount()));
        }
    }
    // Sent once after the loop, so that listeners do not see new predicted values beside old
    // residuals.
    local->BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, local->GetCaseCount());
}

void vl_CMultipleRegression::WriteLayer(qel_CWriteStream& stream) const
{
    // The order is the format: ReadLayer reads the flags in the same sequence and tells a shorter
    // layer by the bytes left. A new flag can therefore be added at the end only.
    stream.WriteBool(mImpl->chartHidden);
    stream.WriteBool(mImpl->anovaHidden);
    stream.WriteBool(mImpl->predictorsShown);
}

void vl_CMultipleRegression::ReadLayer(qel_CReadStream& stream)
{
    // A layer written before a flag existed ends early: the flags it lacks stay 0.
    mImpl->chartHidden = false;
    mImpl->anovaHidden = false;
    SetShowPredictorsInAnova(false, false);
    if (stream.GetBytesLeft() > 0)
        mImpl->chartHidden = stream.ReadBool();
    if (stream.GetBytesLeft() > 0)
        mImpl->anovaHidden = stream.ReadBool();
    if (stream.GetBytesLeft() > 0)
        SetShowPredictorsInAnova(stream.ReadBool(), false);
}
