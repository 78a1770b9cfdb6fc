#include "vl_CBivariateAE.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UNumbers.h"
#include "vl_CAnalysisCursor.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CEvaluator.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_EngineConstants.h"
#include "vl_ULineFits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// The points of the walk, in walk order (the block walks hand over usable pairs only).
class CComputeSums : public vl_UAnalysis::CDoToEachBlockOfPairsFunc {
public:
    explicit CComputeSums(int32_t expected)
    {
        mX.reserve(static_cast<size_t>(std::max(expected, 0)));
        mY.reserve(static_cast<size_t>(std::max(expected, 0)));
    }
    void operator()(const double* x, const double* y, int32_t count) override
    {
        mX.insert(mX.end(), x, x + count);
        mY.insert(mY.end(), y, y + count);
    }
    // The two univariate sums with their corrected two-pass SS, and Sxy about both means.
    void Fill(vl_SBivariateStats& stats) const { ComputeBivariateStats(mX, mY, stats); }

private:
    std::vector<double> mX;
    std::vector<double> mY;
};

class CComputeRanges : public vl_UAnalysis::CDoToEachBlockOfPairsFunc {
public:
    explicit CComputeRanges(bool useY) : mUseY(useY) {}
    void operator()(const double* x, const double* y, int32_t count) override
    {
        const double* values = mUseY ? y : x;
        // In locals, which the block cannot share memory with.
        double low = minimum;
        double high = maximum;
        bool integers = allIntegers;
        for (int32_t k = 0; k < count; ++k) {
            const double v = values[k];
            low = std::min(low, v);
            high = std::max(high, v);
            integers = integers && qel_UNumbers::IsFiniteInteger(v);
        }
        minimum = low;
        maximum = high;
        allIntegers = integers;
    }

    double minimum = kLargest;
    double maximum = -kLargest;
    bool allIntegers = true;

private:
    bool mUseY;
};

class CSumSquaredResiduals : public vl_UAnalysis::CDoToEachBlockOfPairsFunc {
public:
    CSumSquaredResiduals(double slope, double intercept) : mSlope(slope), mIntercept(intercept) {}
    void operator()(const double* x, const double* y, int32_t count) override
    {
        double sum = mSum;
        for (int32_t k = 0; k < count; ++k) {
            const double d = mSlope * x[k] + mIntercept - y[k];
            sum += d * d;
        }
        mSum = sum;
        mCount += count;
    }
    double Result() const { return mCount > 0 ? mSum : kMissingReal; }

private:
    double mSlope;
    double mIntercept;
    double mSum = 0.0;
    int32_t mCount = 0;
};

// Copies points up to a capacity fixed in advance.
class CStashPairedValuesFunc : public vl_UAnalysis::CDoToEachBlockOfPairsFunc {
public:
    explicit CStashPairedValuesFunc(int32_t capacity) : mCapacity(static_cast<size_t>(std::max(capacity, 0)))
    {
        points.reserve(mCapacity);
    }
    void operator()(const double* x, const double* y, int32_t count) override
    {
        for (int32_t k = 0; k < count && points.size() < mCapacity; ++k)
            points.push_back({x[k], y[k]});
    }

    std::vector<vl_ULineFits::SPoint> points;

private:
    size_t mCapacity;
};

class CCountIterationCasesFunc : public vl_UAnalysis::CDoToEachBlockOfPairsFunc {
public:
    void operator()(const double*, const double*, int32_t count) override { this->count += count; }

    int32_t count = 0;
};

// The line or plotted function the residuals are measured against, and the cell (pair
// number, category) whose points pass. The evaluation mode is asked at the first point
// and kept for the walk.
class MPassResidualsBaseFunc {
public:
    MPassResidualsBaseFunc(std::unique_ptr<vl_CEvaluator> evaluator, int32_t pair, int32_t category)
        : mEvaluator(std::move(evaluator)), mPair(pair), mCategory(category)
    {
        mEvaluator->Prepare();
    }

protected:
    bool InCell(int32_t pair, int32_t category) const { return pair == mPair && category == mCategory; }
    double Residual(double x, double y)
    {
        if (mFirst) {
            mFirst = false;
            mMode = mEvaluator->CheckAt(x);
        }
        return y - mEvaluator->Evaluate(x, mMode);
    }

private:
    std::unique_ptr<vl_CEvaluator> mEvaluator;
    int32_t mPair;
    int32_t mCategory;
    int32_t mMode = 0;
    bool mFirst = true;
};

class CPassResidualsFunc : public vl_UAnalysis::CDoToEachPairedValueFunc, private MPassResidualsBaseFunc {
public:
    CPassResidualsFunc(std::unique_ptr<vl_CEvaluator> evaluator, int32_t pair, int32_t category,
                       vl_UAnalysis::CDoToEachValueFunc& func)
        : MPassResidualsBaseFunc(std::move(evaluator), pair, category), mFunc(func)
    {
    }
    void operator()(double x, double y, int32_t pair, int32_t category, int32_t caseIndex, bool selected) override
    {
        if (InCell(pair, category))
            mFunc(Residual(x, y), pair, category, caseIndex, selected);
    }

private:
    vl_UAnalysis::CDoToEachValueFunc& mFunc;
};

class CPassPairedResidualsFunc : public vl_UAnalysis::CDoToEachPairedValueFunc, private MPassResidualsBaseFunc {
public:
    CPassPairedResidualsFunc(std::unique_ptr<vl_CEvaluator> evaluator, int32_t pair, int32_t category,
                             vl_UAnalysis::CDoToEachPairedValueFunc& func)
        : MPassResidualsBaseFunc(std::move(evaluator), pair, category), mFunc(func)
    {
    }
    void operator()(double x, double y, int32_t pair, int32_t category, int32_t caseIndex, bool selected) override
    {
        if (InCell(pair, category))
            mFunc(x, Residual(x, y), pair, category, caseIndex, selected);
    }

private:
    vl_UAnalysis::CDoToEachPairedValueFunc& mFunc;
};

class CPassTestPairedResidualsFunc : private MPassResidualsBaseFunc {
public:
    CPassTestPairedResidualsFunc(std::unique_ptr<vl_CEvaluator> evaluator, int32_t pair, int32_t category,
                                 vl_UAnalysis::CTestEachPairedValueFunc& test)
        : MPassResidualsBaseFunc(std::move(evaluator), pair, category), mTest(test)
    {
    }
    bool operator()(double x, double y, int32_t pair, int32_t category, int32_t caseIndex, bool selected)
    {
        return InCell(pair, category) && mTest(x, Residual(x, y), caseIndex, pair, selected);
    }

private:
    vl_UAnalysis::CTestEachPairedValueFunc& mTest;
};

class CGetFiniteMaxAndMinResidualsFunc : public vl_UAnalysis::CDoToEachPairedValueFunc,
                                         private MPassResidualsBaseFunc {
public:
    CGetFiniteMaxAndMinResidualsFunc(std::unique_ptr<vl_CEvaluator> evaluator, int32_t pair, int32_t category)
        : MPassResidualsBaseFunc(std::move(evaluator), pair, category)
    {
    }
    void operator()(double x, double y, int32_t pair, int32_t category, int32_t, bool) override
    {
        if (!InCell(pair, category))
            return;
        const double r = Residual(x, y);
        if (std::isfinite(r)) {
            minimum = std::min(minimum, r);
            maximum = std::max(maximum, r);
        }
    }

    double minimum = kLargest;
    double maximum = -kLargest;
};

struct SExtremes {
    double minimum = kLargest;
    double maximum = -kLargest;
};

// The smallest and largest of value(k, v) over the pairs k (of n) in the category (cells[k])
// for which it answers true, as std::min and std::max find them in order (the first of
// equal values kept). Two of the pairs a step, each into extremes of its own: the two are
// joined after the last; they differ from those in order only where equal values have
// different bits, a zero of either sign, and such extremes are found again in order. Out
// of line: inside the engine's members the compiler kept the extremes in memory.
template <class F>
[[gnu::noinline]] SExtremes ExtremesOfCategory(const int32_t* cells, size_t n, int32_t category, F value)
{
    const auto take = [](SExtremes& e, double v) {
        e.minimum = v < e.minimum ? v : e.minimum;
        e.maximum = e.maximum < v ? v : e.maximum;
    };
    SExtremes even;
    SExtremes odd;
    size_t k = 0;
    double v = 0;
    for (; k + 2 <= n; k += 2) {
        if (cells[k] == category && value(k, v))
            take(even, v);
        if (cells[k + 1] == category && value(k + 1, v))
            take(odd, v);
    }
    if (k < n && cells[k] == category && value(k, v))
        take(even, v);
    SExtremes all = even;
    all.minimum = odd.minimum < all.minimum ? odd.minimum : all.minimum;
    all.maximum = all.maximum < odd.maximum ? odd.maximum : all.maximum;
    if (all.minimum == 0 || all.maximum == 0) {
        all = SExtremes();
        for (k = 0; k < n; ++k) {
            if (cells[k] == category && value(k, v))
                take(all, v);
        }
    }
    return all;
}

// The residuals y - (x slope + intercept) of n pairs into r, as vl_CLinearEvaluator gives
// each (the product and the sum rounded apart), and their extremes over the pairs of the
// category whose residual is finite, as ExtremesOfCategory finds them. Where every pair is
// in the category (all), in one pass, two vectors of two a step: a NaN residual leaves the
// extremes (the comparisons are false), and extremes that are infinite or zero (whose sign
// depends on the order) are found again as ExtremesOfCategory finds them.
SExtremes ResidualsOfCategory(const double* x, const double* y, const int32_t* cells, size_t n, int32_t category,
                              bool all, double slope, double intercept, double* r)
{
    typedef double Reals __attribute__((vector_size(16)));
    const auto extremes = [&] {
        return ExtremesOfCategory(cells, n, category, [r](size_t k, double& v) {
            v = r[k];
            return std::isfinite(v);
        });
    };
    if (!all) {
        for (size_t k = 0; k < n; ++k)
            r[k] = y[k] - (x[k] * slope + intercept);
        return extremes();
    }
    const Reals slopes = Reals{} + slope;
    const Reals intercepts = Reals{} + intercept;
    Reals low0 = Reals{} + kLargest;
    Reals low1 = low0;
    Reals high0 = Reals{} - kLargest;
    Reals high1 = high0;
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        Reals x0;
        Reals x1;
        Reals y0;
        Reals y1;
        std::memcpy(&x0, x + k, sizeof x0);
        std::memcpy(&x1, x + k + 2, sizeof x1);
        std::memcpy(&y0, y + k, sizeof y0);
        std::memcpy(&y1, y + k + 2, sizeof y1);
        const Reals r0 = y0 - (x0 * slopes + intercepts);
        const Reals r1 = y1 - (x1 * slopes + intercepts);
        std::memcpy(r + k, &r0, sizeof r0);
        std::memcpy(r + k + 2, &r1, sizeof r1);
        low0 = r0 < low0 ? r0 : low0;
        low1 = r1 < low1 ? r1 : low1;
        high0 = high0 < r0 ? r0 : high0;
        high1 = high1 < r1 ? r1 : high1;
    }
    SExtremes found;
    for (int j = 0; j < 2; ++j) {
        found.minimum = std::min({found.minimum, low0[j], low1[j]});
        found.maximum = std::max({found.maximum, high0[j], high1[j]});
    }
    for (; k < n; ++k) {
        r[k] = y[k] - (x[k] * slope + intercept);
        found.minimum = r[k] < found.minimum ? r[k] : found.minimum;
        found.maximum = found.maximum < r[k] ? r[k] : found.maximum;
    }
    if (!std::isfinite(found.minimum) || !std::isfinite(found.maximum) || found.minimum == 0 || found.maximum == 0)
        return extremes();
    return found;
}

// The plotted function when there is a formula, else the line.
std::unique_ptr<vl_CEvaluator> MakeEvaluator(double slope, double intercept, vl_CFormula* formula, uint16_t xUnit,
                                             uint16_t yUnit)
{
    if (formula != nullptr)
        return std::make_unique<vl_CFunctionEvaluator>(formula, xUnit, yUnit);
    return std::make_unique<vl_CLinearEvaluator>(slope, intercept);
}

// The least-squares sums of one cell's pairs about a centre (the means of the walk that
// made them): count, the sums of the deviations, of their squares and of their products.
// A pair comes and goes in constant time; the line follows from the sums.
//
// The rounding error of a running sum of squares is at most a few units of 2^-53 of the
// sum of the magnitudes of every term added or taken away since the sums were made
// (xxAbs, yyAbs: a value far off and back again leaves an error of its square), and that of
// the centred sums, taken by cancellation, is of the same order. Reliable asks that each
// centred sum of squares be at least 2^-20 of that bound, so that its error, and the line's,
// stays near 2^-30 relative; else the sums are made again from every pair.
struct SRunningSums {
    double x0 = 0;
    double y0 = 0;
    int32_t n = 0;
    double sx = 0;
    double sy = 0;
    double sxx = 0;
    double sxy = 0;
    double syy = 0;
    double xxAbs = 0;
    double yyAbs = 0;

    void Add(double x, double y, double sign)
    {
        const double dx = x - x0;
        const double dy = y - y0;
        n += sign > 0 ? 1 : -1;
        sx += sign * dx;
        sy += sign * dy;
        sxx += sign * dx * dx;
        sxy += sign * dx * dy;
        syy += sign * dy * dy;
        xxAbs += dx * dx;
        yyAbs += dy * dy;
    }
    double CentredXX() const { return sxx - sx * sx / n; }
    double CentredYY() const { return syy - sy * sy / n; }
    double CentredXY() const { return sxy - sx * sy / n; }
    // At least two pairs, every sum finite, x spread and y either spread or all at the
    // centre, each by the rule above.
    bool Reliable() const
    {
        constexpr double kKept = 0x1p-20;
        if (n < 2 || !std::isfinite(sxx) || !std::isfinite(syy) || !std::isfinite(sxy) || !std::isfinite(xxAbs) ||
            !std::isfinite(yyAbs))
            return false;
        return CentredXX() > kKept * xxAbs && (CentredYY() > kKept * yyAbs || yyAbs == 0);
    }
    void Line(double& slope, double& intercept) const
    {
        slope = CentredXY() / CentredXX();
        intercept = (y0 + sy / n) - (x0 + sx / n) * slope;
    }
};

} // namespace

struct vl_CBivariateAE::SImpl {
    struct SLine {
        double slope;
        double intercept;
    };
    struct SRange {
        double minimum;
        double maximum;
        bool allIntegers;
    };
    struct SResidualRange {
        double slope;
        double intercept;
        double minimum;
        double maximum;
    };
    // The fitted lines by cell, the value ranges by role and the residual ranges about a
    // straight line by cell, as last computed; emptied whenever the pairs may differ. A
    // plot and its residual plot ask for these several times after one change.
    std::map<int32_t, SLine> leastSquares;
    std::map<int32_t, SLine> medianMedian;
    std::map<int32_t, SRange> ranges;
    std::map<int32_t, SResidualRange> residualRanges;
    void ForgetLines()
    {
        leastSquares.clear();
        medianMedian.clear();
        ranges.clear();
        residualRanges.clear();
    }

    // The pairs as the last walk over every case found them, by case (cell -1: no usable
    // pair), and each cell's running sums, kept while only values change: the cases whose
    // values changed since are taken out and in again when a line is next asked for (by
    // then every engine has heard of the change, the split engine too). Dropped with
    // everything else on any other change, and kept only for one x and one y attribute,
    // without a numeric legend or the line through the origin.
    struct SPairs {
        std::vector<double> x;
        std::vector<double> y;
        std::vector<int32_t> cell;
        // The case numbers 0, 1, 2 ..., for blocks of consecutive kept pairs.
        std::vector<int32_t> caseIndex;
        size_t size() const { return cell.size(); }
        bool empty() const { return cell.empty(); }
        void clear()
        {
            x.clear();
            y.clear();
            cell.clear();
            caseIndex.clear();
        }
        // n pairs that are not usable (cell -1).
        void Reset(size_t n)
        {
            x.assign(n, 0);
            y.assign(n, 0);
            cell.assign(n, -1);
            caseIndex.resize(n);
            std::iota(caseIndex.begin(), caseIndex.end(), 0);
        }
    };
    SPairs pairs;
    // Every kept pair is usable and in the cell: the cell's running sums count them all.
    bool AllPairsIn(int32_t cell) const
    {
        const auto found = running.find(cell);
        return found != running.end() && found->second.n >= 0 && static_cast<size_t>(found->second.n) == pairs.size();
    }
    // The residuals of the kept pairs about the line of the last residual range (slope,
    // intercept), for the walks over residuals that follow it; empty when there is none.
    std::vector<double> residuals;
    bool residualsCurrent = false;
    double residualSlope = 0;
    double residualIntercept = 0;
    std::map<int32_t, SRunningSums> running;
    std::vector<int32_t> changedCases;
    // Pairs taken out and in since the sums were made: past one for every case, making
    // them again costs no more than the changes did.
    size_t updates = 0;
    bool runningValid = false;
    // The x and y ranges of the kept pairs by role, with the category count they were
    // taken over; a role's range stays while the noted changes leave every pair's value of
    // that role (its bits) and its category as they were.
    struct SKeptRange {
        SRange range;
        size_t categories;
    };
    std::map<int32_t, SKeptRange> pairRanges;
    // The role's kept range after one pair's value of it went from before (in cell
    // beforeCell) to after (in afterCell), where that can be told without a walk: a pair
    // of a category the range covers leaves it as it was when its value lay strictly
    // inside, and one that joins it widens it or not; the value and the other pairs decide
    // whether all are integers, unless the value that left was the one that was not. An
    // extreme the pair held, or a value equal to one (whose bits, a signed zero, depend on
    // which case comes first), drops the range, as does a change that cannot be told.
    void KeepRangeOverChange(int32_t role, double before, int32_t beforeCell, double after, int32_t afterCell)
    {
        const auto kept = pairRanges.find(role);
        if (kept == pairRanges.end())
            return;
        if (beforeCell == afterCell && std::bit_cast<uint64_t>(before) == std::bit_cast<uint64_t>(after))
            return;
        SRange& range = kept->second.range;
        const auto covers = [&](int32_t cell) {
            return cell >= 0 && static_cast<size_t>(cell) < kept->second.categories;
        };
        const bool leaves = covers(beforeCell);
        const bool joins = covers(afterCell);
        // Whether all are integers after the change; unknown where the one value that may
        // have been the only other one left and no other joined.
        const bool afterInteger = !joins || qel_UNumbers::IsFiniteInteger(after);
        const bool otherLeft = leaves && !qel_UNumbers::IsFiniteInteger(before);
        if ((leaves && !(range.minimum < before && before < range.maximum)) ||
            (joins && (after == range.minimum || after == range.maximum || !(after == after))) ||
            (!range.allIntegers && otherLeft && afterInteger)) {
            pairRanges.erase(kept);
            return;
        }
        if (joins) {
            range.minimum = after < range.minimum ? after : range.minimum;
            range.maximum = range.maximum < after ? after : range.maximum;
        }
        range.allIntegers = range.allIntegers ? afterInteger : false;
    }
    void ForgetRunningSums()
    {
        pairs.clear();
        residuals.clear();
        residualsCurrent = false;
        running.clear();
        pairRanges.clear();
        changedCases.clear();
        updates = 0;
        runningValid = false;
    }

    vl_CNominalAnalysisEngine* splitEngine = nullptr;
    // Compared when a notifier dies: by then the engine is half destroyed.
    qel_MNotifier* splitNotifier = nullptr;
    bool lockedToOrigin = false;
    // Set while the base hears a change that keeps the running sums.
    bool keepRunningSums = false;
};

vl_CBivariateAE::vl_CBivariateAE(Owner owner) : vl_CAnalysisEngine(owner), mImpl(std::make_unique<SImpl>()) {}

vl_CBivariateAE::~vl_CBivariateAE() = default;

std::unique_ptr<vl_CAnalysisEngine> vl_CBivariateAE::Create(Owner owner)
{
    return std::make_unique<vl_CBivariateAE>(owner);
}

void vl_CBivariateAE::Read(qel_CReadStream& stream)
{
    vl_CAnalysisEngine::Read(stream);
    Notify(kNotifyEngineChanged);
}

void vl_CBivariateAE::SetCategoryEngine(int32_t role, vl_CNominalAnalysisEngine* engine)
{
    if (role != kRoleLegend)
        return;
    if (mImpl->splitNotifier != nullptr && engine != mImpl->splitEngine)
        StopListening(mImpl->splitNotifier);
    mImpl->ForgetLines();
    mImpl->splitEngine = engine;
    mImpl->splitNotifier = engine;
    if (engine != nullptr && !engine->HasReceiver(this, kNotifyEngineChanged)) {
        ListenTo(engine, kNotifyEngineChanged);
        ListenTo(engine, kNotifyNominalCategoriesChanged);
        // Not among the codes passed on: the engine must not keep a split engine that is gone.
        ListenTo(engine, kNotifyNotifierDying);
    }
}

void vl_CBivariateAE::LetCategoryEnginesHearFirst(qel_CNotification& notification)
{
    HearFirst(notification, mImpl->splitEngine);
}

void vl_CBivariateAE::NotifierDying(qel_MNotifier* notifier)
{
    if (notifier == nullptr || notifier != mImpl->splitNotifier) {
        vl_CAnalysisEngine::NotifierDying(notifier);
        return;
    }
    mImpl->splitEngine = nullptr;
    mImpl->splitNotifier = nullptr;
    Notify(kNotifyEngineChanged);
}

bool vl_CBivariateAE::IsBoundSlot(int32_t role, int32_t index) const
{
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    return slots.HasSlot(role, index) && slots.GetSlot(role, index).reference.IsBound();
}

void vl_CBivariateAE::GetRange(int32_t role, double& minimum, double& maximum, bool& allIntegers)
{
    if (role == kRoleNumericLegend) {
        vl_CAnalysisEngine::GetRange(role, minimum, maximum, allIntegers);
        return;
    }
    if (role != kRolePrimary && role != kRoleSecond)
        return;
    if (const auto kept = mImpl->ranges.find(role); kept != mImpl->ranges.end()) {
        minimum = kept->second.minimum;
        maximum = kept->second.maximum;
        allIntegers = kept->second.allIntegers;
        return;
    }
    if (HasCurrentPairs()) {
        // From the kept pairs, in the walk's order: category by category, each in case
        // order (a category's extremes first, then the categories in turn, which keeps the
        // first of equal extremes, a signed zero, as the walk does).
        const bool useY = role == kRoleSecond;
        const auto categories = static_cast<size_t>(GetSplitCountOrOne());
        if (const auto kept = mImpl->pairRanges.find(role);
            kept != mImpl->pairRanges.end() && kept->second.categories == categories) {
            minimum = kept->second.range.minimum;
            maximum = kept->second.range.maximum;
            allIntegers = kept->second.range.allIntegers;
            mImpl->ranges[role] = kept->second.range;
            return;
        }
        std::vector<SImpl::SRange> byCategory(categories, SImpl::SRange{kLargest, -kLargest, true});
        const SImpl::SPairs& pairs = mImpl->pairs;
        const double* values = useY ? pairs.y.data() : pairs.x.data();
        const int32_t* cells = pairs.cell.data();
        const size_t n = pairs.size();
        if (categories == 1) {
            const SExtremes extremes = ExtremesOfCategory(cells, n, 0, [values](size_t k, double& v) {
                v = values[k];
                return true;
            });
            bool integers = true;
            for (size_t k = 0; k < n; ++k) {
                if (cells[k] == 0 && !qel_UNumbers::IsFiniteInteger(values[k])) {
                    integers = false;
                    break;
                }
            }
            byCategory[0] = {extremes.minimum, extremes.maximum, integers};
        } else {
            for (size_t k = 0; k < n; ++k) {
                if (cells[k] < 0 || static_cast<size_t>(cells[k]) >= categories)
                    continue;
                SImpl::SRange& range = byCategory[static_cast<size_t>(cells[k])];
                range.minimum = std::min(range.minimum, values[k]);
                range.maximum = std::max(range.maximum, values[k]);
                range.allIntegers = range.allIntegers && qel_UNumbers::IsFiniteInteger(values[k]);
            }
        }
        SImpl::SRange all{kLargest, -kLargest, true};
        for (const SImpl::SRange& range : byCategory) {
            all.minimum = std::min(all.minimum, range.minimum);
            all.maximum = std::max(all.maximum, range.maximum);
            all.allIntegers = all.allIntegers && range.allIntegers;
        }
        minimum = all.minimum;
        maximum = all.maximum;
        allIntegers = all.allIntegers;
        mImpl->ranges[role] = all;
        mImpl->pairRanges[role] = {all, categories};
        return;
    }
    CComputeRanges ranges(role == kRoleSecond);
    DoToEachBlockOfPairs(ranges);
    minimum = ranges.minimum;
    maximum = ranges.maximum;
    allIntegers = ranges.allIntegers;
    mImpl->ranges[role] = {minimum, maximum, allIntegers};
}

bool vl_CBivariateAE::HasActiveNode()
{
    return vl_CAnalysisEngine::HasActiveNode() && IsBoundSlot(kRolePrimary, 0) && IsBoundSlot(kRoleSecond, 0);
}

bool vl_CBivariateAE::HasSecondarySplit()
{
    return (mImpl->splitEngine != nullptr && mImpl->splitEngine->GetCategoryCount() > 0) ||
           GetAttributeCount(kRolePrimary) > 1 || GetAttributeCount(kRoleSecond) > 1;
}

vl_CNominalAnalysisEngine* vl_CBivariateAE::GetSecondaryEngine() const
{
    return mImpl->splitEngine;
}

int32_t vl_CBivariateAE::GetCellOfCase(int32_t caseIndex)
{
    return mImpl->splitEngine != nullptr ? mImpl->splitEngine->GetCellOfCase(caseIndex) : 0;
}

bool vl_CBivariateAE::HasOneCell(int32_t& cell)
{
    cell = 0;
    // A split engine without an attribute sorts no case: every one is in cell 0.
    return mImpl->splitEngine == nullptr || mImpl->splitEngine->GetCellLookup().PutsEveryCaseInCellZero();
}

bool vl_CBivariateAE::IsLockedToOrigin() const
{
    return mImpl->lockedToOrigin;
}

void vl_CBivariateAE::ToggleLockedToOrigin()
{
    mImpl->lockedToOrigin = !mImpl->lockedToOrigin;
    mImpl->ForgetLines();
    mImpl->ForgetRunningSums();
}

void vl_CBivariateAE::Invalidate()
{
    mImpl->ForgetLines();
    if (!mImpl->keepRunningSums)
        mImpl->ForgetRunningSums();
    vl_CAnalysisEngine::Invalidate();
}

void vl_CBivariateAE::SetAttributes(const std::vector<SAttributeEntry>& entries)
{
    mImpl->ForgetLines();
    mImpl->ForgetRunningSums();
    vl_CAnalysisEngine::SetAttributes(entries);
}

void vl_CBivariateAE::PurgeMissingAttributes()
{
    mImpl->ForgetLines();
    mImpl->ForgetRunningSums();
    vl_CAnalysisEngine::PurgeMissingAttributes();
}

void vl_CBivariateAE::ReceiveNotification(qel_CNotification& notification)
{
    // Whatever the node or the split engine announces may change the pairs or their
    // cells; the lines are made again when next asked for. A few values changed outside a
    // batch keep the running sums: their cases are noted.
    mImpl->ForgetLines();
    const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    constexpr int32_t kMostNotedCases = 64;
    const bool fewValues = change != nullptr && notification.GetCode() == kNotifyCaseValuesChanged &&
                           notification.GetSender() == GetCaseDataNode() && !IsInChangeBatch() &&
                           change->GetFirst() >= 0 && change->GetCount() > 0 &&
                           change->GetCount() <= kMostNotedCases &&
                           static_cast<int64_t>(change->GetFirst()) + change->GetCount() <=
                               static_cast<int64_t>(mImpl->pairs.size()) &&
                           mImpl->changedCases.size() <= static_cast<size_t>(kMostNotedCases);
    if (mImpl->runningValid && fewValues) {
        for (int32_t k = 0; k < change->GetCount(); ++k)
            mImpl->changedCases.push_back(change->GetFirst() + k);
    } else {
        mImpl->ForgetRunningSums();
    }
    mImpl->keepRunningSums = mImpl->runningValid;
    vl_CAnalysisEngine::ReceiveNotification(notification);
    mImpl->keepRunningSums = false;
}

bool vl_CBivariateAE::KeepsRunningSums()
{
    RefreshBindings();
    return !mImpl->lockedToOrigin && GetAttributeCount(kRolePrimary) == 1 && GetAttributeCount(kRoleSecond) == 1 &&
           !HasNumericLegend() && GetCaseDataNode() != nullptr;
}

bool vl_CBivariateAE::RunningLine(int32_t cell, double& slope, double& intercept)
{
    SImpl& d = *mImpl;
    if (!UpdateRunningSums())
        return false;
    const auto found = d.running.find(cell);
    // A cell without sums has no pair: its line comes from the walk, and the other cells'
    // sums stay.
    if (found == d.running.end())
        return false;
    if (!found->second.Reliable() || d.updates > d.pairs.size()) {
        // Too few pairs or too much cancellation: the sums are made again from every pair.
        d.ForgetRunningSums();
        return false;
    }
    found->second.Line(slope, intercept);
    return true;
}

bool vl_CBivariateAE::UpdateRunningSums()
{
    SImpl& d = *mImpl;
    if (!KeepsRunningSums()) {
        d.ForgetRunningSums();
        return false;
    }
    if (d.runningValid && static_cast<size_t>(GetCaseCount()) != d.pairs.size())
        d.ForgetRunningSums();
    if (!d.runningValid) {
        // Every pair with its case and cell, then each cell's sums about its means.
        d.pairs.Reset(static_cast<size_t>(GetCaseCount()));
        class CNote : public vl_UAnalysis::CDoToEachPairedValueFunc {
        public:
            explicit CNote(SImpl::SPairs& pairs) : mPairs(pairs) {}
            void operator()(double x, double y, int32_t, int32_t cell, int32_t caseIndex, bool) override
            {
                if (caseIndex < 0 || static_cast<size_t>(caseIndex) >= mPairs.size())
                    return;
                const auto k = static_cast<size_t>(caseIndex);
                mPairs.x[k] = x;
                mPairs.y[k] = y;
                mPairs.cell[k] = cell;
            }

        private:
            SImpl::SPairs& mPairs;
        } note(d.pairs);
        DoToEachPairedValue(note);
        std::map<int32_t, std::pair<double, double>> centres;
        std::map<int32_t, int32_t> counts;
        for (size_t k = 0; k < d.pairs.size(); ++k) {
            const int32_t cell = d.pairs.cell[k];
            if (cell < 0)
                continue;
            auto& centre = centres[cell];
            centre.first += d.pairs.x[k];
            centre.second += d.pairs.y[k];
            ++counts[cell];
        }
        d.running.clear();
        for (const auto& [c, centre] : centres) {
            SRunningSums& sums = d.running[c];
            sums.x0 = centre.first / counts[c];
            sums.y0 = centre.second / counts[c];
        }
        for (size_t k = 0; k < d.pairs.size(); ++k) {
            if (d.pairs.cell[k] >= 0)
                d.running[d.pairs.cell[k]].Add(d.pairs.x[k], d.pairs.y[k], 1);
        }
        d.changedCases.clear();
        d.runningValid = true;
    }
    if (!d.changedCases.empty()) {
        // Each noted case's former pair out, its pair as it is now in.
        const vl_CAttributeReference& x = Slots().GetSlot(kRolePrimary, 0).reference;
        const vl_CAttributeReference& y = Slots().GetSlot(kRoleSecond, 0).reference;
        if (!x.IsBound() || !y.IsBound()) {
            d.ForgetRunningSums();
            return false;
        }
        vl_CAnalysisCursor xs(*GetCaseDataNode(), x);
        vl_CAnalysisCursor ys(*GetCaseDataNode(), y);
        std::vector<int32_t> changed;
        changed.swap(d.changedCases);
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        d.updates += changed.size();
        for (const int32_t i : changed) {
            const auto k = static_cast<size_t>(i);
            const double formerX = d.pairs.x[k];
            const double formerY = d.pairs.y[k];
            const int32_t formerCell = d.pairs.cell[k];
            if (formerCell >= 0)
                d.running[formerCell].Add(formerX, formerY, -1);
            // Out of order, from the node: the cursor's iterator would step through every
            // case before the changed one.
            const double xi = xs.NumberOfCase(i);
            const double yi = ys.NumberOfCase(i);
            const int32_t cellOfCase =
                vl_UAnalysis::IsUsable(xi) && vl_UAnalysis::IsUsable(yi) ? GetCellOfCase(i) : -1;
            d.KeepRangeOverChange(kRolePrimary, formerX, formerCell, xi, cellOfCase);
            d.KeepRangeOverChange(kRoleSecond, formerY, formerCell, yi, cellOfCase);
            d.pairs.x[k] = xi;
            d.pairs.y[k] = yi;
            d.pairs.cell[k] = cellOfCase;
            d.residualsCurrent = false;
            if (cellOfCase >= 0)
                d.running[cellOfCase].Add(xi, yi, 1);
        }
    }
    return true;
}

bool vl_CBivariateAE::HasCurrentPairs()
{
    // Only pairs kept for a line serve: a plot without one walks its cases as before.
    SImpl& d = *mImpl;
    if (!d.runningValid || static_cast<size_t>(GetCaseCount()) != d.pairs.size() || d.pairs.empty())
        return false;
    return UpdateRunningSums() && HasActiveNode();
}

int32_t vl_CBivariateAE::GetSplitCountOrOne()
{
    return mImpl->splitEngine != nullptr ? std::max(1, mImpl->splitEngine->GetCategoryCount()) : 1;
}

int32_t vl_CBivariateAE::GetCellCount()
{
    return GetSplitCountOrOne() * GetAttributeCount(kRolePrimary) * GetAttributeCount(kRoleSecond);
}

void vl_CBivariateAE::DecomposeCell(int32_t cell, int32_t& i, int32_t& j, int32_t& g, int32_t& p)
{
    const int32_t k = GetSplitCountOrOne();
    // A cell number is meaningless without a y slot; dividing by 0 would be worse.
    const int32_t nY = std::max(1, GetAttributeCount(kRoleSecond));
    g = mImpl->splitEngine != nullptr ? cell % k : 0;
    j = (cell / k) % nY;
    i = (cell / k) / nY;
    p = nY * i + j;
}

template <class FVisit>
void vl_CBivariateAE::ForEachPairCell(FVisit visit)
{
    RefreshBindings();
    if (!HasActiveNode())
        return;
    const int32_t k = GetSplitCountOrOne();
    const int32_t nX = GetAttributeCount(kRolePrimary);
    const int32_t nY = GetAttributeCount(kRoleSecond);
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    int32_t p = 0;
    for (int32_t i = 0; i < nX; ++i) {
        for (int32_t j = 0; j < nY; ++j, ++p) {
            for (int32_t g = 0; g < k; ++g)
                visit(g, p, slots.GetSlot(kRolePrimary, i).reference, slots.GetSlot(kRoleSecond, j).reference);
        }
    }
}

template <class FVisit>
void vl_CBivariateAE::ForPairCell(int32_t cell, FVisit visit)
{
    RefreshBindings();
    if (!HasActiveNode())
        return;
    int32_t i, j, g, p;
    DecomposeCell(cell, i, j, g, p);
    if (!IsBoundSlot(kRolePrimary, i) || !IsBoundSlot(kRoleSecond, j))
        return;
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    visit(g, p, slots.GetSlot(kRolePrimary, i).reference, slots.GetSlot(kRoleSecond, j).reference);
}

void vl_CBivariateAE::DoToEachPairedValue(vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    ForEachPairCell([&](int32_t g, int32_t p, const vl_CAttributeReference& x, const vl_CAttributeReference& y) {
        DoToEachValuePair(func, g, p, x, y);
    });
}

void vl_CBivariateAE::DoToEachPairedValueInCell(int32_t cell, vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    ForPairCell(cell, [&](int32_t g, int32_t p, const vl_CAttributeReference& x, const vl_CAttributeReference& y) {
        DoToEachValuePair(func, g, p, x, y);
    });
}

void vl_CBivariateAE::DoToEachBlockOfPairs(vl_UAnalysis::CDoToEachBlockOfPairsFunc& func)
{
    ForEachPairCell([&](int32_t g, int32_t, const vl_CAttributeReference& x, const vl_CAttributeReference& y) {
        DoToEachBlockOfValuePairs(func, g, x, y);
    });
}

void vl_CBivariateAE::DoToEachBlockOfPairsInCell(int32_t cell, vl_UAnalysis::CDoToEachBlockOfPairsFunc& func)
{
    ForPairCell(cell, [&](int32_t g, int32_t, const vl_CAttributeReference& x, const vl_CAttributeReference& y) {
        DoToEachBlockOfValuePairs(func, g, x, y);
    });
}

void vl_CBivariateAE::ComputeStats(vl_SBivariateStats& stats)
{
    CComputeSums sums(GetCaseCount());
    DoToEachBlockOfPairs(sums);
    sums.Fill(stats);
}

void vl_CBivariateAE::ComputeCellStats(int32_t cell, vl_SBivariateStats& stats)
{
    CComputeSums sums(GetCaseCount());
    DoToEachBlockOfPairsInCell(cell, sums);
    sums.Fill(stats);
}

double vl_CBivariateAE::GetTotalSumOfSquares()
{
    vl_SBivariateStats stats;
    ComputeStats(stats);
    return stats.mY.mSumSquaredDeviations;
}

double vl_CBivariateAE::GetCellTotalSumOfSquares(int32_t cell)
{
    vl_SBivariateStats stats;
    ComputeCellStats(cell, stats);
    return stats.mY.mSumSquaredDeviations;
}

double vl_CBivariateAE::GetSumSquaredResiduals(double slope, double intercept)
{
    CSumSquaredResiduals sum(slope, intercept);
    DoToEachBlockOfPairs(sum);
    return sum.Result();
}

double vl_CBivariateAE::GetCellSumSquaredResiduals(int32_t cell, double slope, double intercept)
{
    CSumSquaredResiduals sum(slope, intercept);
    DoToEachBlockOfPairsInCell(cell, sum);
    return sum.Result();
}

void vl_CBivariateAE::GetLeastSquaresLine(int32_t cell, double& slope, double& intercept)
{
    if (const auto kept = mImpl->leastSquares.find(cell); kept != mImpl->leastSquares.end()) {
        slope = kept->second.slope;
        intercept = kept->second.intercept;
        return;
    }
    // After a few changed values, from the running sums, unless they are unreliable; the
    // first line after any other change comes from every pair, as the sums are made.
    const bool fresh = !mImpl->runningValid;
    if (!fresh && RunningLine(cell, slope, intercept)) {
        mImpl->leastSquares[cell] = {slope, intercept};
        return;
    }
    vl_SBivariateStats stats;
    ComputeCellStats(cell, stats);
    if (KeepsRunningSums() && !mImpl->runningValid) {
        double unused = 0;
        static_cast<void>(RunningLine(cell, unused, unused));
    }
    if (stats.mX.mCount < 2) {
        slope = kMissingReal;
        intercept = kMissingReal;
    } else if (mImpl->lockedToOrigin) {
        slope = stats.GetSlopeThroughOrigin();
        intercept = 0.0;
    } else {
        stats.GetLeastSquaresLine(slope, intercept);
    }
    mImpl->leastSquares[cell] = {slope, intercept};
}

void vl_CBivariateAE::GetMedianMedianLine(int32_t cell, double& slope, double& intercept)
{
    if (const auto kept = mImpl->medianMedian.find(cell); kept != mImpl->medianMedian.end()) {
        slope = kept->second.slope;
        intercept = kept->second.intercept;
        return;
    }
    const int32_t cases = GetCaseCount();
    if (cases <= 2) {
        slope = kMissingReal;
        intercept = kMissingReal;
        return;
    }
    CStashPairedValuesFunc stash(cases);
    DoToEachBlockOfPairsInCell(cell, stash);
    vl_ULineFits::MedianMedianLine(stash.points, slope, intercept);
    mImpl->medianMedian[cell] = {slope, intercept};
}

template <class F>
int32_t vl_CBivariateAE::FindInPairs(F test)
{
    RefreshBindings();
    if (!HasActiveNode() || GetCaseCount() == 0)
        return -1;
    const vl_CCaseDataNode& node = *GetCaseDataNode();
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    const int32_t nX = GetAttributeCount(kRolePrimary);
    const int32_t nY = GetAttributeCount(kRoleSecond);
    const int32_t n = GetCaseCount();
    int32_t p = 0;
    for (int32_t i = 0; i < nX; ++i) {
        for (int32_t j = 0; j < nY; ++j, ++p) {
            if (!IsBoundSlot(kRolePrimary, i) || !IsBoundSlot(kRoleSecond, j))
                continue;
            vl_CAnalysisCursor xCursor(node, slots.GetSlot(kRolePrimary, i).reference);
            vl_CAnalysisCursor yCursor(node, slots.GetSlot(kRoleSecond, j).reference);
            for (int32_t c = 0; c < n; ++c) {
                if (!xCursor.StandsOn(c) || !yCursor.StandsOn(c))
                    continue;
                const double x = xCursor.NumberAt(c);
                const double y = yCursor.NumberAt(c);
                const int32_t g = GetCellOfCase(c);
                if (std::isfinite(x) && std::isfinite(y) && g != -1 && test(x, y, p, g, c, IsCaseSelected(c)))
                    return c;
            }
        }
    }
    return -1;
}

bool vl_CBivariateAE::KeptPairsServeCell(int32_t cell, int32_t& g, int32_t& p, bool& any)
{
    if (!HasCurrentPairs())
        return false;
    int32_t i, j;
    DecomposeCell(cell, i, j, g, p);
    // One x and one y attribute: a cell past the first pair's has no pairs.
    any = i == 0 && j == 0;
    return true;
}

template <class F>
bool vl_CBivariateAE::ForEachKeptPairInCell(int32_t cell, F f)
{
    int32_t g = 0, p = 0;
    bool any = false;
    if (!KeptPairsServeCell(cell, g, p, any))
        return false;
    if (!any)
        return true;
    vl_UAnalysis::CSelectionWalk selection(GetCaseDataNode()->GetSelection());
    const SImpl::SPairs& pairs = mImpl->pairs;
    const auto n = static_cast<int32_t>(pairs.size());
    for (int32_t c = 0; c < n; ++c) {
        const auto k = static_cast<size_t>(c);
        if (pairs.cell[k] == g)
            f(pairs.x[k], pairs.y[k], p, g, c, selection.Contains(c));
    }
    return true;
}

void vl_CBivariateAE::PassResiduals(double slope, double intercept, vl_CFormula* formula, uint16_t xUnit,
                                    uint16_t yUnit, int32_t cell, vl_UAnalysis::CDoToEachValueFunc& func)
{
    vl_CLinearEvaluator line(slope, intercept);
    if (formula == nullptr
        && ForEachKeptPairInCell(cell, [&](double x, double y, int32_t pair, int32_t category, int32_t c, bool selected) {
               func(y - line.vl_CLinearEvaluator::Evaluate(x, 0), pair, category, c, selected);
           }))
        return;
    int32_t i, j, g, p;
    DecomposeCell(cell, i, j, g, p);
    CPassResidualsFunc pass(MakeEvaluator(slope, intercept, formula, xUnit, yUnit), p, g, func);
    DoToEachPairedValueInCell(cell, pass);
}

void vl_CBivariateAE::PassPairedResiduals(double slope, double intercept, vl_CFormula* formula, uint16_t xUnit,
                                          uint16_t yUnit, int32_t cell, vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    if (formula == nullptr && PassKeptPairedResiduals(slope, intercept, cell, func))
        return;
    int32_t i, j, g, p;
    DecomposeCell(cell, i, j, g, p);
    CPassPairedResidualsFunc pass(MakeEvaluator(slope, intercept, formula, xUnit, yUnit), p, g, func);
    DoToEachPairedValueInCell(cell, pass);
}

bool vl_CBivariateAE::PassKeptPairedResiduals(double slope, double intercept, int32_t cell,
                                              vl_UAnalysis::CDoToEachPairedValueFunc& func)
{
    int32_t g = 0, p = 0;
    bool any = false;
    if (!KeptPairsServeCell(cell, g, p, any))
        return false;
    if (!any)
        return true;
    SImpl& d = *mImpl;
    const size_t n = d.pairs.size();
    // The residuals of the last range where they are about the same line, else made here.
    // Either way each is what vl_CLinearEvaluator gives.
    if (!d.residualsCurrent || d.residuals.size() != n || d.residualSlope != slope || d.residualIntercept != intercept ||
        std::signbit(d.residualSlope) != std::signbit(slope) ||
        std::signbit(d.residualIntercept) != std::signbit(intercept)) {
        if (d.residuals.size() != n)
            d.residuals.resize(n);
        for (size_t k = 0; k < n; ++k)
            d.residuals[k] = d.pairs.y[k] - (d.pairs.x[k] * slope + intercept);
        d.residualSlope = slope;
        d.residualIntercept = intercept;
        d.residualsCurrent = true;
    }
    // The runs of consecutive cases in the cell, in blocks: in place, without a copy. Where
    // every pair is in the cell, the blocks need no look at the cells.
    vl_UAnalysis::CSelectionWalk selection(GetCaseDataNode()->GetSelection());
    const int32_t* cells = d.pairs.cell.data();
    const bool all = d.AllPairsIn(g);
    constexpr size_t kBlock = 4096;
    for (size_t k = 0; k < n;) {
        if (!all && cells[k] != g) {
            ++k;
            continue;
        }
        size_t end = k + 1;
        if (all)
            end = std::min(n, k + kBlock);
        while (end < n && end - k < kBlock && cells[end] == g)
            ++end;
        vl_UAnalysis::SPairedValueBlock block;
        block.x = d.pairs.x.data() + k;
        block.y = d.residuals.data() + k;
        block.caseIndices = d.pairs.caseIndex.data() + k;
        block.extra = p;
        block.cell = g;
        block.count = static_cast<int32_t>(end - k);
        func.OnBlock(block, selection);
        k = end;
    }
    return true;
}

void vl_CBivariateAE::GetResidualRange(double slope, double intercept, vl_CFormula* formula, uint16_t xUnit,
                                       uint16_t yUnit, int32_t cell, double& minimum, double& maximum)
{
    // Residuals about a function depend on what its formula reads: only those about a
    // straight line are kept.
    if (formula == nullptr) {
        const auto kept = mImpl->residualRanges.find(cell);
        if (kept != mImpl->residualRanges.end() && kept->second.slope == slope &&
            kept->second.intercept == intercept) {
            minimum = kept->second.minimum;
            maximum = kept->second.maximum;
            return;
        }
    }
    int32_t i, j, g, p;
    DecomposeCell(cell, i, j, g, p);
    if (formula == nullptr && HasCurrentPairs()) {
        // The kept pairs of the cell; one x and one y attribute: a cell past the first
        // pair's has none.
        SExtremes extremes;
        if (i == 0 && j == 0) {
            // The residuals stay for the walk over them that follows (the residual plot
            // asks for its range, then draws every case).
            SImpl& d = *mImpl;
            if (d.residuals.size() != d.pairs.size())
                d.residuals.resize(d.pairs.size());
            extremes = ResidualsOfCategory(d.pairs.x.data(), d.pairs.y.data(), d.pairs.cell.data(), d.pairs.size(), g,
                                           d.AllPairsIn(g), slope, intercept, d.residuals.data());
            d.residualSlope = slope;
            d.residualIntercept = intercept;
            d.residualsCurrent = true;
        }
        minimum = extremes.minimum;
        maximum = extremes.maximum;
        mImpl->residualRanges[cell] = {slope, intercept, minimum, maximum};
        return;
    }
    CGetFiniteMaxAndMinResidualsFunc range(MakeEvaluator(slope, intercept, formula, xUnit, yUnit), p, g);
    DoToEachPairedValueInCell(cell, range);
    minimum = range.minimum;
    maximum = range.maximum;
    if (formula == nullptr)
        mImpl->residualRanges[cell] = {slope, intercept, minimum, maximum};
}

int32_t vl_CBivariateAE::FindResidual(double slope, double intercept, vl_CFormula* formula, uint16_t xUnit,
                                      uint16_t yUnit, int32_t cell, vl_UAnalysis::CTestEachPairedValueFunc& test)
{
    int32_t i, j, g, p;
    DecomposeCell(cell, i, j, g, p);
    CPassTestPairedResidualsFunc pass(MakeEvaluator(slope, intercept, formula, xUnit, yUnit), p, g, test);
    return FindInPairs([&pass](double x, double y, int32_t pair, int32_t category, int32_t caseIndex,
                               bool selected) { return pass(x, y, pair, category, caseIndex, selected); });
}

int32_t vl_CBivariateAE::FindPairedValue(vl_UAnalysis::CTestEachPairedValueFunc& test)
{
    return FindInPairs([&test](double x, double y, int32_t pair, int32_t, int32_t caseIndex, bool selected) {
        return test(x, y, caseIndex, pair, selected);
    });
}

int32_t vl_CBivariateAE::CountValidPairs()
{
    CCountIterationCasesFunc count;
    DoToEachBlockOfPairs(count);
    return count.count;
}

void vl_CBivariateAE::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt8(mImpl->lockedToOrigin ? 1 : 0);
}

void vl_CBivariateAE::ReadLayer(qel_CReadStream& stream)
{
    mImpl->lockedToOrigin = stream.ReadUInt8() != 0;
}
