/*
 * Splits the numbers of one attribute by category and supplies the sums that tests and estimates
 * need. The cell count and the analysis of variance read the cells inherited from the percent
 * engine, after UpdateCells, while the deviation sums walk the cases with a cursor and ignore the
 * cells. Changing an attribute marks the cells stale before they are next read. The node class
 * lists the case indices of one cell and asks the category engine which case belongs there.
 */
#include "vl_CDescAnalysisEngine.h"

#include "vl_CContinuousDistribution.h"
#include "vl_CAnalysisCursor.h"
#include "vl_CCaseDataNode.h"
#include "vl_CDataElement.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

vl_CDescAnalysisEngine::vl_CDescAnalysisEngine(Owner owner) : vl_CPercentAnalysisEngine(owner) {}

vl_CDescAnalysisEngine::~vl_CDescAnalysisEngine() = default;

std::unique_ptr<vl_CAnalysisEngine> vl_CDescAnalysisEngine::Create(Owner owner)
{
    return std::make_unique<vl_CDescAnalysisEngine>(owner);
}

void vl_CDescAnalysisEngine::SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t index)
{
    vl_CPercentAnalysisEngine::SetAttribute(role, reference, index);
    MarkCellsStale();
}

int32_t vl_CDescAnalysisEngine::GetCellCaseCount(int32_t cell)
{
    RefreshBindings();
    if (!HasActiveNode())
        return -1;
    UpdateCells();
    const std::vector<vl_SPercentCell>& cells = GetCells();
    // A cell that does not exist counts as empty, so a caller can tell it from the -1 that stands
    // for no active node.
    if (cell < 0 || static_cast<size_t>(cell) >= cells.size())
        return 0;
    return static_cast<int32_t>(cells[static_cast<size_t>(cell)].values.size());
}

std::unique_ptr<vl_CDescAnalysisNode> vl_CDescAnalysisEngine::MakeAnalysisNode()
{
    return std::make_unique<vl_CDescAnalysisNode>(this);
}

void vl_CDescAnalysisEngine::SetPrimaryAttribute(const vl_CAttributeReference& reference)
{
    PutAttribute(reference, 0, 0);
    MarkCellsStale();
}

void vl_CDescAnalysisEngine::SetTestValue(double value)
{
    mTestValue = value;
    Notify(kNotifyEngineChanged);
}

void vl_CDescAnalysisEngine::SumDeviationsFrom(double v, double& sum, double& sumOfSquares)
{
    RefreshBindings();
    if (!HasActiveNode())
        return;
    // Both sums are zeroed before the slot is tested, so an unbound attribute yields 0 and 0 and
    // not what the caller had in them. With v = 5, the values 4 and 7 give deviations -1 and 2, a
    // sum of 1 and a sum of squares of 5.
    sum = 0.0;
    sumOfSquares = 0.0;
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    if (!slots.HasSlot(0, 0) || !slots.GetSlot(0, 0).reference.IsBound())
        return;
    const vl_CCaseDataNode& node = *GetCaseDataNode();
    vl_CAnalysisCursor cursor(node, slots.GetSlot(0, 0).reference);
    cursor.ForEachUsableNumber([&](int32_t, double x) {
        const double d = x - v;
        sum += d;
        sumOfSquares += d * d;
    });
}

// Takes the sum of squares within the groups and the total about the grand mean, and gets the part
// between the groups by subtraction. Cells {1, 3} and {5, 7} have means 2 and 6 and 4 within;
// about the grand mean 4 the total is 20, which leaves 16 between. With 1 and 2 degrees of
// freedom, F is (16 / 1) / (4 / 2) = 8.
void vl_CDescAnalysisEngine::ComputeAnalysisOfVariance(int32_t& dfBetween, int32_t& dfWithin, double& ssBetween,
                                                       double& ssWithin, double& f, double& p)
{
    UpdateCells();
    const std::vector<vl_SPercentCell>& cells = GetCells();
    vl_SUnivariateStats overall;
    int32_t groups = 0;
    ssWithin = 0.0;
    std::vector<double> values;
    for (const vl_SPercentCell& cell : cells) {
        // An empty cell is no group: counting it would raise dfBetween, and its mean would be a
        // division by zero.
        if (cell.values.empty())
            continue;
        values.clear();
        for (const vl_SPercentValue& v : cell.values)
            values.push_back(v.value);
        ++groups;
        const int32_t n = static_cast<int32_t>(values.size());
        overall.AddCountSum(n, cell.sum);
        ssWithin += vl_UAnalysis::SumSquaredDeviations(values, cell.sum / n);
    }

    const int32_t total = overall.mCount;
    const double grandMean = total > 0 ? overall.mSum / total : kNaN;
    // The total sum of squares about the grand mean, a plain sum.
    double totalSquares = 0.0;
    for (const vl_SPercentCell& cell : cells) {
        for (const vl_SPercentValue& v : cell.values)
            totalSquares += (v.value - grandMean) * (v.value - grandMean);
    }
    if (total > 0)
        overall.SetSumSquaredDeviations(totalSquares);
    // Without values the grand mean is NaN and dfBetween becomes -1; the test below then leaves F
    // and P as NaN.
    ssBetween = total > 0 ? totalSquares - ssWithin : kNaN;
    dfBetween = groups - 1;
    dfWithin = total - groups;

    f = kNaN;
    p = kNaN;
    // Three cells of one value each give dfWithin = 0, and a single filled cell gives dfBetween =
    // 0; neither has an F.
    if (dfWithin <= 0 || dfBetween <= 0 || std::isnan(ssWithin))
        return;
    f = (ssBetween / dfBetween) / (ssWithin / dfWithin);
    if (std::isnan(f))
        return;
    // F is infinite when the values do not vary within the groups but the group means differ. The
    // distribution is not asked about it.
    if (std::isinf(f))
        p = 0.0;
    else
        p = 1.0 - vl_CFDistribution(dfBetween, dfWithin, 1.0, 0.0).Cumulative(f);
}

void vl_CDescAnalysisEngine::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteDouble(mTestValue);
}

void vl_CDescAnalysisEngine::ReadLayer(qel_CReadStream& stream)
{
    // Assigned directly and not through SetTestValue, so reading sends no notification.
    mTestValue = stream.ReadDouble();
}

// --- Descriptive node

namespace {

// Appends the cases whose values are valid for their roles.
class CCheckCaseValidity : public vl_UAnalysis::CDoToEachCaseFunc {
public:
    CCheckCaseValidity(const std::vector<int32_t>& roles, std::vector<int32_t>& cases) : mRoles(roles), mCases(cases) {}

    void operator()(const std::vector<vl_CDataElement>& values, int32_t caseIndex, bool /*selected*/) override
    {
        // Position k of the values belongs to position k of the roles, so the walk must be given
        // the references that were collected together with these roles.
        for (size_t k = 0; k < values.size(); ++k) {
            const int32_t role = mRoles[k];
            if (role == kRoleSecond || role == kRoleLegend) {
                if (values[k].IsEmpty())
                    return;
            } else if (role == kRolePrimary || role == kRoleNumericLegend) {
                if (!values[k].IsNumeric() || !vl_UAnalysis::IsUsable(values[k].GetReal()))
                    return;
            } else {
                // A case with a value in any other role is left out.
                return;
            }
        }
        mCases.push_back(caseIndex);
    }

private:
    const std::vector<int32_t>& mRoles;
    std::vector<int32_t>& mCases;
};

// Accepts the cases in one cell of a nominal engine.
class CNominalCellComparator : public vl_UAnalysis::CCellComparator {
public:
    CNominalCellComparator(vl_CNominalAnalysisEngine& engine, int32_t cell) : mEngine(engine), mCell(cell) {}
    bool Accepts(int32_t caseIndex) const override { return mEngine.GetCellOfCase(caseIndex) == mCell; }

private:
    vl_CNominalAnalysisEngine& mEngine;
    int32_t mCell;
};

} // namespace

vl_CDescAnalysisNode::vl_CDescAnalysisNode(vl_CDescAnalysisEngine* engine) : vl_CCaseValueNode(engine) {}

vl_CDescAnalysisNode::~vl_CDescAnalysisNode()
{
    // Its receivers hear that it is going while it is whole, as a case filter's do: a
    // view redrawn then may ask it for its name or cases.
    Notify(kNotifyNotifierDying);
}

void vl_CDescAnalysisNode::SetCell(int32_t cell)
{
    if (cell == mCell)
        return;
    mCell = cell;
    InvalidateSelectionCache();
    MarkStale();
}

// Fills the index list of the base node from a const method, as the list is a cache. A walk over
// the engine's cases passes those of the wanted cell to the validity check, which appends the good
// ones.
void vl_CDescAnalysisNode::RebuildCases() const
{
    auto* engine = static_cast<vl_CDescAnalysisEngine*>(GetEngine());
    if (!IsStale() || engine == nullptr)
        return;
    std::vector<vl_CAttributeReference> references;
    std::vector<int32_t> roles;
    GetBoundReferences(*engine, references, roles);
    // With nothing bound the node stays stale and keeps its old list, so the next request tries
    // again.
    if (references.empty())
        return;
    std::vector<int32_t>& cases = CaseIndices();
    cases.clear();
    CCheckCaseValidity check(roles, cases);
    vl_CNominalAnalysisEngine* primary = engine->GetCategoryEngine();
    // Without categories there are no cells to tell apart, so the cell number is ignored and the
    // cases are all checked, as for -1.
    if (mCell == -1 || primary == nullptr || primary->HasNoCategories()) {
        engine->DoToEachCase(references, check);
    } else {
        const CNominalCellComparator inCell(*primary, mCell);
        engine->DoToEachCaseInCell(references, check, inCell);
    }
    // Marked fresh after the walk, so an exception during it leaves the list stale.
    SetFresh();
}
