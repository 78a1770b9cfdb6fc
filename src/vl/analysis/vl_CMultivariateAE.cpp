/*
 * Answers regression statistics on demand from a cached least-squares fit. Both statistic getters
 * call ComputeRegression first, which returns at once while upToDate is set and otherwise reads
 * the node's cases in blocks, keeps the complete ones and refits. Each getter then picks a value
 * together with a guard and a kind of unit, and StoreStatistic turns the three into the result.
 * Invalidate and ReadLayer clear upToDate, which puts the refit off until the next request.
 */
#include "vl_CMultivariateAE.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CCaseDataNode.h"
#include "vl_CDataElement.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_SLeastSquaresFit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kRolePredictors = 0;
constexpr int32_t kRoleResponse = 1;

// How a statistic is guarded and which unit it carries.
enum class EGuard { kFit, kResidualDF, kNone };
// kPerColumn is the response unit over the unit of the coefficient's column, kSquared the response
// unit times itself, and kResponse the response unit as it stands.
enum class EUnit { kNone, kPerColumn, kSquared, kResponse };

} // namespace

struct vl_CMultivariateAE::SImpl {
    vl_SLeastSquaresFit fit;
    uint16_t responseUnit = 0;
    // Entry 0 belongs to the intercept and stays 0; predictor slot i has entry i + 1.
    std::vector<uint16_t> columnUnits;
    // The design and response of the fit before the current one, kept for their capacity.
    std::vector<double> spareX;
    std::vector<double> spareY;
    uint8_t reservedFlag = 0;
    bool upToDate = false;
};

std::unique_ptr<vl_CAnalysisEngine> vl_CMultivariateAE::Create(Owner owner)
{
    return std::make_unique<vl_CMultivariateAE>(owner);
}

vl_CMultivariateAE::vl_CMultivariateAE(Owner owner) : vl_CAnalysisEngine(owner), mImpl(std::make_unique<SImpl>()) {}

vl_CMultivariateAE::~vl_CMultivariateAE() = default;

void vl_CMultivariateAE::Read(qel_CReadStream& stream)
{
    vl_CAnalysisEngine::Read(stream);
    // Sent after the layers are in, so that a listener asking for statistics gets them for the
    // state just read.
    Notify(qel_FourChar("Aech"));
}

bool vl_CMultivariateAE::HasActiveNode()
{
    if (!vl_CAnalysisEngine::HasActiveNode() || !GetSlotTable().HasSlot(kRoleResponse, 0))
        return false;
    return GetSlotTable().GetSlot(kRoleResponse, 0).reference.IsBound();
}

void vl_CMultivariateAE::Invalidate()
{
    // Cleared before the base call, so that whatever the base call sets off already finds the fit
    // stale.
    mImpl->upToDate = false;
    vl_CAnalysisEngine::Invalidate();
}

bool vl_CMultivariateAE::IsValidPredictorIndex(int32_t i) const
{
    return i >= 0 && i < GetAttributeCount(kRolePredictors);
}

void vl_CMultivariateAE::ComputeRegression()
{
    // Returning for an inactive node leaves upToDate as it was, possibly still set from an earlier
    // fit, which is why the getters test HasActiveNode again after this call.
    if (mImpl->upToDate || !HasActiveNode())
        return;
    vl_CCaseDataNode& node = *GetCaseDataNode();
    const int32_t n = node.GetCaseCount();
    const int32_t k = GetAttributeCount(kRolePredictors);
    // Column 0 is the constant for the intercept, so two predictors make three columns.
    const auto columns = static_cast<size_t>(k) + 1;
    mImpl->columnUnits.assign(columns, 0);

    vl_CAttributeReference response = GetSlotTable().GetSlot(kRoleResponse, 0).reference;
    std::vector<vl_CAttributeReference> predictors;
    for (int32_t i = 0; i < k; ++i)
        predictors.push_back(GetSlotTable().GetSlot(kRolePredictors, i).reference);
    // Without every attribute the fit stays stale (and its old data out of use).
    if (!node.ValidateReference(response)) {
        mImpl->fit.SetData(0, static_cast<int32_t>(columns), {}, {});
        return;
    }
    mImpl->responseUnit = node.GetUnit(response);
    for (int32_t i = 0; i < k; ++i) {
        if (!node.ValidateReference(predictors[static_cast<size_t>(i)])) {
            mImpl->fit.SetData(0, static_cast<int32_t>(columns), {}, {});
            return;
        }
        mImpl->columnUnits[static_cast<size_t>(i) + 1] = node.GetUnit(predictors[static_cast<size_t>(i)]);
    }

    // Listwise deletion: a case enters only with a finite response and finite predictors,
    // each in its attribute's unit; texts and missing values drop it. The design is written
    // into the buffers the previous fit gave back, so that a refit allocates nothing.
    std::vector<double>& x = mImpl->spareX;
    std::vector<double>& y = mImpl->spareY;
    // Sized as if no case were dropped; rowCount tracks the rows really filled, and the surplus is
    // cut off before the fit.
    x.resize(static_cast<size_t>(n) * columns);
    y.resize(static_cast<size_t>(n));
    // The values come in blocks of cases, one read per attribute and block (the response
    // in block 0, predictor i in block i + 1), not one virtual call per value. A block of
    // plain numbers comes as doubles, the same numbers GetRealInUnit gives for reals
    // without unit; any other block as values, which are turned into numbers here.
    constexpr int32_t kBlockCases = 256;
    std::vector<vl_CDataElement> cells(static_cast<size_t>(kBlockCases));
    std::vector<double> numbers(columns * static_cast<size_t>(kBlockCases));
    // Each attribute has its own run of 256 numbers: with two predictors, case 5 of the block has
    // its value for the second predictor at 2 * 256 + 5 = 517.
    const auto numbersOf = [&](size_t attribute) { return numbers.data() + attribute * kBlockCases; };
    const auto read = [&](int32_t first, int32_t count, const vl_CAttributeReference& attribute, size_t at) {
        double* out = numbersOf(at);
        // When the block is refused, the loop below writes all count entries of out, so nothing
        // left there by this call matters.
        if (node.ReadPlainNumbers(first, count, attribute, out))
            return;
        node.ReadValues(first, count, attribute, cells.data(), kUnitModeAsStored);
        // The response unit is kept apart because entry 0 of columnUnits stands for the intercept,
        // not for block 0.
        const uint16_t unit = at == 0 ? mImpl->responseUnit : mImpl->columnUnits[at];
        for (int32_t c = 0; c < count; ++c)
            out[c] = cells[static_cast<size_t>(c)].GetRealInUnit(unit);
    };
    size_t rowCount = 0;
    for (int32_t first = 0; first < n; first += kBlockCases) {
        // The last block may be short: 600 cases are read as 256, 256 and 88.
        const int32_t count = std::min(kBlockCases, n - first);
        read(first, count, response, 0);
        for (size_t i = 0; i < predictors.size(); ++i)
            read(first, count, predictors[i], i + 1);
        for (int32_t c = 0; c < count; ++c) {
            bool complete = std::isfinite(numbersOf(0)[c]);
            for (size_t i = 1; i < columns; ++i)
                complete &= std::isfinite(numbersOf(i)[c]);
            if (!complete)
                continue;
            // Rows are packed by rowCount, not by case number: if case 0 is dropped and case 1
            // kept, case 1 fills row 0. The same index is used for y, which keeps both in step.
            double* row = x.data() + rowCount * columns;
            row[0] = 1.0;
            for (size_t i = 1; i < columns; ++i)
                row[i] = numbersOf(i)[c];
            y[rowCount] = numbersOf(0)[c];
            ++rowCount;
        }
    }
    x.resize(rowCount * columns);
    y.resize(rowCount);
    // After the swap x and y hold the data of the previous fit, so they must not be read as the
    // current design from here on.
    mImpl->fit.SwapData(static_cast<int32_t>(rowCount), static_cast<int32_t>(columns), x, y);
    mImpl->fit.Fit(-1);
    // Set even if too few cases were left: the flag says that the data are current, not that a fit
    // exists. The guards in StoreStatistic deal with a lacking fit.
    mImpl->upToDate = true;
}

namespace {

// Stores the statistic with its guard and unit: the domain-error missing value when the
// guard fails; a number that is not finite without unit; else the value times the
// registry's factor, in the compound unit.
void StoreStatistic(vl_CDataElement& out, const vl_SLeastSquaresFit& fit, double value, EGuard guard, EUnit unit,
                    uint16_t responseUnit, uint16_t columnUnit)
{
    // The guard is tested before the value is looked at, so a number computed without the fit or
    // degrees of freedom it needs is discarded.
    if ((guard == EGuard::kFit && fit.HasNoFit()) || (guard == EGuard::kResidualDF && !fit.HasResidualDF())) {
        out.SetRealNoUnit(kNaN7);
        return;
    }
    if (std::isnan(value) || unit == EUnit::kNone) {
        out.SetRealNoUnit(value);
        return;
    }
    if (unit == EUnit::kResponse) {
        out.SetRealNoUnit(value);
        out.SetUnit(responseUnit);
        return;
    }
    double factor = 1.0;
    // The exponents 1 and -1 give response per column unit, 1 and 1 the response unit squared. The
    // call sets factor, so the value can be scaled only afterwards.
    const uint16_t id = unit == EUnit::kPerColumn
                            ? vl_CUnitRegistry::Instance().FindCompoundUnit(1, -1, responseUnit, columnUnit, factor)
                            : vl_CUnitRegistry::Instance().FindCompoundUnit(1, 1, responseUnit, responseUnit, factor);
    out.SetRealNoUnit(value * factor);
    out.SetUnit(id);
}

} // namespace

void vl_CMultivariateAE::GetCoefficientStatistic(vl_CDataElement& out, int32_t coefficient, int32_t type)
{
    ComputeRegression();
    // Cleared before the first return, so that a lacking fit or an unknown type leaves out empty
    // and not with its former content.
    out.Clear();
    if (!mImpl->upToDate || !HasActiveNode())
        return;
    const vl_SLeastSquaresFit& fit = mImpl->fit;
    const int32_t i = coefficient;
    // An index outside the columns takes unit 0 here and does not read past the vector; the index
    // itself still goes on to the fit.
    const uint16_t columnUnit =
        i >= 0 && static_cast<size_t>(i) < mImpl->columnUnits.size() ? mImpl->columnUnits[static_cast<size_t>(i)] : 0;
    double value = 0;
    EGuard guard = EGuard::kFit;
    EUnit unit = EUnit::kNone;
    switch (type) {
    case kCoefficient: value = fit.GetCoefficient(i); unit = EUnit::kPerColumn; break;
    case kStdError: value = fit.GetStdError(i); guard = EGuard::kResidualDF; unit = EUnit::kPerColumn; break;
    // The intercept has no standardized coefficient and is answered with 0 without asking the fit.
    case kStandardized: value = i <= 0 ? 0.0 : fit.GetStandardizedCoefficient(i); break;
    case kT: value = fit.GetT(i); guard = EGuard::kResidualDF; break;
    case kTSquared: value = fit.GetTSquared(i); guard = EGuard::kResidualDF; break;
    // P-values go without a guard: whatever the fit returns is stored as it is and not replaced by
    // the domain-error value.
    case kTPValue: value = fit.GetTPValue(i); guard = EGuard::kNone; break;
    case kPartialShare: value = fit.GetPartialShare(i); guard = EGuard::kResidualDF; break;
    case kTermDF: value = fit.GetTermDF(); break;
    case kNestedResidualDF: value = fit.GetNestedResidualDF(i); guard = EGuard::kResidualDF; break;
    case kSequentialSS: value = fit.GetSequentialSS(i); break;
    case kNestedRSS: value = fit.GetNestedRSS(i); break;
    case kSequentialMS: value = fit.GetSequentialSS(i) / fit.GetTermDF(); break;
    case kNestedResidualMS: value = fit.GetNestedResidualMS(i); guard = EGuard::kResidualDF; break;
    case kSequentialT: value = fit.GetSequentialT(i); guard = EGuard::kResidualDF; break;
    case kSequentialF: value = fit.GetSequentialF(i); guard = EGuard::kResidualDF; break;
    case kSequentialTPValue: value = fit.GetSequentialTPValue(i); guard = EGuard::kNone; break;
    case kSequentialShare: value = fit.GetSequentialShare(i); break;
    default: return;
    }
    StoreStatistic(out, fit, value, guard, unit, mImpl->responseUnit, columnUnit);
}

void vl_CMultivariateAE::GetModelStatistic(vl_CDataElement& out, int32_t type)
{
    ComputeRegression();
    out.Clear();
    if (!mImpl->upToDate || !HasActiveNode())
        return;
    const vl_SLeastSquaresFit& fit = mImpl->fit;
    double value = 0;
    EGuard guard = EGuard::kFit;
    EUnit unit = EUnit::kNone;
    switch (type) {
    case kModelDF: value = fit.GetModelDF(); break;
    case kResidualDF: value = fit.GetResidualDF(); break;
    case kTotalDF: value = fit.GetTotalDF(); break;
    case kSSR: value = fit.GetSSR(); unit = EUnit::kSquared; break;
    case kRSS: value = fit.GetRSS(); unit = EUnit::kSquared; break;
    case kSST: value = fit.GetSST(); unit = EUnit::kSquared; break;
    case kMSR: value = fit.GetMSR(); unit = EUnit::kSquared; break;
    // Dividing by the residual degrees of freedom makes this guard stricter than the one for the
    // regression mean square above.
    case kMSE: value = fit.GetMSE(); guard = EGuard::kResidualDF; unit = EUnit::kSquared; break;
    case kF: value = fit.GetF(); guard = EGuard::kResidualDF; break;
    case kFPValue: value = fit.GetFPValue(); guard = EGuard::kNone; break;
    case kRSquared: value = fit.GetRSquared(); break;
    case kAdjustedRSquared: value = fit.GetAdjustedRSquared(); break;
    case kMultipleR: value = fit.GetMultipleR(); break;
    // Being the root of the mean squared error, it carries the plain response unit, not the
    // squared one.
    case kResidualStdDev: value = fit.GetResidualStdDev(); guard = EGuard::kResidualDF; unit = EUnit::kResponse; break;
    default: return;
    }
    // No model statistic uses kPerColumn, so the column unit passed as 0 is never looked at.
    StoreStatistic(out, fit, value, guard, unit, mImpl->responseUnit, 0);
}

void vl_CMultivariateAE::WriteLayer(qel_CWriteStream& stream) const
{
    // The flag is written back just as it was read; its single byte must agree with GetLayerSize.
    stream.WriteUInt8(mImpl->reservedFlag);
}

void vl_CMultivariateAE::ReadLayer(qel_CReadStream& stream)
{
    mImpl->reservedFlag = stream.ReadUInt8();
    // A fit made before reading belongs to the former state, so the next request has to compute it
    // anew.
    mImpl->upToDate = false;
}
