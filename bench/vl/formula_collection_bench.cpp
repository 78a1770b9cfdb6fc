// Attribute formulas over a node of 10^6 cases, computed as readers ask for the values:
// BM_AttributeFormula reads "2*x + sqrt(y)" for every case after the values went stale
// (the figure: time per case, under 100 ns); BM_AttributeMinusMean reads "x - mean(x)",
// whose mean is computed once per pass (under twice the plain formula); BM_FormulaChain
// changes one source value under a chain of 100 formula attributes, each reading the
// previous one, and reads every value: the figure "recomputes" counts the evaluations per
// attribute and case, which is 1.
//
// The BM_Collection... variants run the same formulas as attribute formulas of a
// vl_CCollection of 10^6 cases (its registry, its case-data namespace, its holder's formula
// column), read as the analysis engines behind graphs and summaries read a column: through
// a vl_CAnalysisCursor, in blocks of numbers. Each runs on the periodic columns above and,
// as ...OnRandomData, on uniform random doubles (x over [0, 1000), y over [1, 1000)), whose
// sums take none of the short ways exact fractions allow.
//
// Measured (Release, three runs, numpy and R in the same session, wall ms, on a machine
// loaded about 50 on 15 cores by other builds; our CPU ms in brackets):
//   2*x + sqrt(y), ours / numpy / R: 47.7 [10.5] / 16.5 / 124, 40.4 [8.2] / 19.6 / 121,
//     36.0 [7.6] / 17.3 / 92: 2.1 to 2.9 times numpy (target 2), a third of R (met).
//   x - mean(x), ours / R: 46.7 [9.8] / 34, 25.0 [6.0] / 32, 28.3 [5.9] / 22: at or under R
//     in one run of three, under our plain formula in all three (target 1.5 times, met).
//   median(x), ours / numpy.median: 57.5 [11.1] / 18.3, 39.8 [7.5] / 35.8, 40.0 [8.8] /
//     33.6: 1.1 to 3.1 times (target 1, not met under this load).
// Later, the order statistic bounded by a sample and plain runs taken in place (Release,
// three runs, load about 23 on 15 cores, wall ms ours / numpy / R):
//   median(x): 5.9 / 5.3 / 33, 6.5 / 5.1 / 21, 7.1 / 5.7 / 32: 1.1 to 1.3 times numpy
//     (target 1, not met), a fifth of R.
//   2*x + sqrt(y): 8.2 / 3.1 / 20, 8.6 / 2.9 / 18, 10.3 / 3.3 / 22: 2.7 to 3.2 times numpy
//     (target 2, not met), under R.
//   x - mean(x), ours / R: 8.4 / 7, 8.1 / 6, 6.7 / 6 (target at or under R, not met in
//     these runs; 5.6 / 7 on a quiet machine).
// Later, names read as the columns' doubles in place, with the chunks known to hold no
// missing value remembered (Release, three runs of bench/peers/compare.py, load 11 to 18
// on 15 cores, wall ms ours / numpy / R):
//   2*x + sqrt(y): 4.52 / 2.67 / 16, 4.48 / 3.02 / 18, 4.09 / 2.44 / 15: 1.5 to 1.7 times
//     numpy (target 2, met), a quarter of R.
//   median(x): 4.66 / 7.74, 4.08 / 4.51, 3.75 / 4.53: 0.6 to 0.9 times numpy (met).
//   x - mean(x), ours / R: 4.33 / 6, 2.97 / 6, 2.83 / 6: at or under R (met), under the
//     plain formula in all three.
// Later, the formula column's cases sharing one state, a column argument taken whole by
// its aggregate, the exact sums' grid tested by one rounding, a block plus a short constant
// settled by one test, and huge pages for columns made by inserting cases (Release, nine
// rounds interleaved with numpy's x - x.mean(), load 9 to 14 on 15 cores, wall ms):
//   x - mean(x), ours / numpy: 0.70 / 0.51, 0.76 / 0.54, 0.76 / 0.53, 0.86 / 0.57,
//     0.79 / 0.57, 0.82 / 0.73, 0.78 / 0.53, 0.88 / 0.49, 0.68 / 0.48: 1.1 to 1.8 times,
//     median 1.41 (target 1.5, met in the median); R 10.3. The build before these:
//     1.62, 1.25, 1.41 in three of the rounds.
//   2*x + sqrt(y), ours / numpy / R: 2.68 / 6.56 / 15.7, 2.54 / 5.94, 2.63 / 7.16.
// Later, formulas run over blocks of 4096 cases instead of 1024 (Release, five rounds of
// bench/peers/compare.py, load 9 to 13 on 15 cores, ratio min / median / max):
//   x - mean(x), random doubles: 0.92 ms, 0.75 / 1.11 / 1.37 times numpy's x - x.mean()
//     (1.58 before; target 1, not met: the mean's exact sum, compute-bound, is about half
//     of a pass, the constant's pass over the column and its results most of the rest),
//     0.08 of R. Periodic: 0.65 ms, 0.39 / 0.87 / 1.07 times numpy (met).
//   2*x + sqrt(y), random: 2.60 ms, 0.35 of numpy, 0.96 of numpy into kept arrays.
#include "vl_CAnalysisCursor.h"
#include "vl_CAttrFormulaRegistry.h"
#include "vl_CAttribute.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CFormulaFunction.h"
#include "vl_CFunctionRegistry.h"
#include "vl_CHomoCaseArray.h"
#include "vl_UDataClasses.h"
#include "vl_UFunctionCatalogue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCases = 1'000'000;
constexpr int32_t kChainLength = 100;

int64_t gEvaluations = 0;

// Answers its argument and counts the call: the chain's way of counting recomputations.
class CCount : public vl_CFormulaFunction {
public:
    CCount() : vl_CFormulaFunction(false, false, 1, 1) {}
    vl_SStackElement EvaluateArgs(vl_SStackElement* arguments, int32_t) override
    {
        ++gEvaluations;
        return arguments[0];
    }
    // It computes from its argument alone.
    bool NeedsCallContext() const override { return false; }
};

class CCountInfo : public vl_CFunctionRegistrationInfo {
public:
    void GetName(qel_CString& name) const override { name = "counted"; }
    void GetDisplayName(qel_CString& name) const override { name = "counted"; }
    void GetCategoryName(qel_CString& name) const override { name.clear(); }
    void GetGroupName(qel_CString& name) const override { name.clear(); }
    void GetHelpText(qel_CString& text) const override { text.clear(); }
};

void RegisterFunctions()
{
    static const bool registered = [] {
        vl_RegisterDataClasses();
        vl_CFunctionRegistry& registry = vl_CFunctionRegistry::Instance();
        vl_UFunctionCatalogue::RegisterAll(registry);
        registry.Add(std::make_unique<CCountInfo>(), std::make_unique<vl_CStdFunctionCreator<CCount>>());
        return true;
    }();
    static_cast<void>(registered);
}

// The holder that stands for the collection: it keeps the formula registry and brings a
// formula value up to date before it is read, as the collection's attributes do.
class CNode : public vl_CHomoCaseArray {
public:
    CNode() : mRegistry(std::make_unique<vl_CAttrFormulaRegistry>(this, *this))
    {
        RegisterFunctions();
        vl_CHomoCaseArray::InsertCases(0, kCases, 0);
    }
    ~CNode() override { Clear(); }

    vl_CAttrFormulaRegistry* GetFormulaRegistry() const override { return mRegistry.get(); }
    void GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                  int32_t unitMode) const override
    {
        vl_CCaseAttribute* column = attribute.GetAttribute()->AsCaseAttribute();
        if (column->IsStale(i))
            column->UpdateValuesAhead(i, i, kCases - i);
        vl_CHomoCaseArray::GetValue(i, attribute, value, unitMode);
    }
    void ReadValues(int32_t first, int32_t count, const vl_CAttributeReference& attribute, vl_CDataElement* values,
                    int32_t unitMode) const override
    {
        attribute.GetAttribute()->AsCaseAttribute()->UpdateValues(first, first, count);
        ReadColumnValues(first, count, attribute, values, unitMode);
    }
    void SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x) override
    {
        vl_CHomoCaseArray::SetNumber(i, attribute, x);
        BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
    }

    vl_CAttributeReference Add(const std::string& name)
    {
        vl_CAttributeReference ref;
        AddAttribute(ref, name, 0);
        return ref;
    }
    vl_CAttributeReference AddColumn(const std::string& name, double (*value)(int32_t))
    {
        vl_CAttributeReference ref = Add(name);
        for (int32_t i = 0; i < kCases; ++i)
            vl_CHomoCaseArray::SetNumber(i, ref, value(i));
        return ref;
    }
    vl_CAttributeReference AddFormula(const std::string& name, const std::string& typed)
    {
        vl_CAttributeReference ref = Add(name);
        auto formula = std::make_unique<vl_CFormula>(std::make_unique<vl_CCaseDataNamespace>(this, this));
        if (formula->TypeTextClassic(typed) != 0)
            throw std::runtime_error("the editor refused part of " + typed);
        ref.GetAttribute()->SetFormula(std::move(formula));
        return ref;
    }
    // Every case's value of the attribute, as a reader fetches them; answers the last.
    double ReadAll(const vl_CAttributeReference& attribute) const
    {
        vl_CDataElement value;
        for (int32_t i = 0; i < kCases; ++i)
            GetValue(i, attribute, value, kUnitModeAsStored);
        return value.GetReal();
    }

private:
    std::unique_ptr<vl_CAttrFormulaRegistry> mRegistry;
};

double X(int32_t i) { return 0.5 * (i % 1000); }
double Y(int32_t i) { return 1.0 + (i % 977); }

void CheckLast(double got, double expected, const std::string& what)
{
    if (std::abs(got - expected) > 1e-9 * std::abs(expected))
        throw std::runtime_error("wrong value for the last case of " + what);
}

void RunPasses(benchmark::State& state, const std::string& typed, double (*expectedLast)())
{
    CNode node;
    node.AddColumn("x", X);
    node.AddColumn("y", Y);
    const vl_CAttributeReference f = node.AddFormula("f", typed);
    CheckLast(node.ReadAll(f), expectedLast(), typed);
    for (auto _ : state) {
        // A change of all values: every formula value goes stale and is computed on reading.
        node.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, kCases);
        benchmark::DoNotOptimize(node.ReadAll(f));
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}

void BM_AttributeFormula(benchmark::State& state)
{
    RunPasses(state, "2*x+sqrt(y)", [] { return 2 * X(kCases - 1) + std::sqrt(Y(kCases - 1)); });
}
BENCHMARK(BM_AttributeFormula)->Unit(benchmark::kMillisecond);

void BM_AttributeMinusMean(benchmark::State& state)
{
    RunPasses(state, "x-mean(x)", [] {
        double sum = 0;
        for (int32_t i = 0; i < kCases; ++i)
            sum += X(i);
        return X(kCases - 1) - sum / kCases;
    });
}
BENCHMARK(BM_AttributeMinusMean)->Unit(benchmark::kMillisecond);

void BM_FormulaChain(benchmark::State& state)
{
    CNode node;
    const vl_CAttributeReference x = node.AddColumn("x", X);
    std::vector<vl_CAttributeReference> chain;
    std::string previous = "x";
    for (int32_t k = 1; k <= kChainLength; ++k) {
        const std::string name = "a" + std::to_string(k);
        chain.push_back(node.AddFormula(name, "counted(" + previous + ")+1"));
        previous = name;
    }
    for (const vl_CAttributeReference& a : chain)
        node.ReadAll(a);
    double recomputes = 0;
    double source = 1;
    for (auto _ : state) {
        gEvaluations = 0;
        source += 1;
        node.SetNumber(kCases - 1, x, source);
        for (const vl_CAttributeReference& a : chain)
            benchmark::DoNotOptimize(node.ReadAll(a));
        recomputes = static_cast<double>(gEvaluations) / (double{kCases} * kChainLength);
    }
    CheckLast(node.ReadAll(chain.back()), source + kChainLength, "the chain");
    state.counters["recomputes"] = recomputes;
    state.SetItemsProcessed(state.iterations() * kCases * kChainLength);
}
BENCHMARK(BM_FormulaChain)->Unit(benchmark::kMillisecond)->Iterations(2);

// The two kinds of data the collection benchmarks run on: the periodic columns X and Y
// (exact binary fractions and whole numbers, which the exact sums take their short way),
// and uniform random doubles, x over [0, 1000) and y over [1, 1000), as measured data are.
enum class EData { kPeriodic, kRandom };

// A collection of kCases cases with the numeric columns x and y in one holder.
class CCollectionFixture {
public:
    explicit CCollectionFixture(EData data)
    {
        RegisterFunctions();
        auto array = std::make_unique<vl_CHomoCaseArray>();
        const char* names[] = {"x", "y"};
        vl_CAttributeReference refs[2];
        for (int k = 0; k < 2; ++k) {
            std::unique_ptr<vl_CAttribute> column = std::make_unique<vl_CHomoCaseAttribute>(
                array.get(), 0, vl_CHomoCaseAttribute::EStorage::kNumeric);
            column->SetName(names[k]);
            array->GetAttributeList()->AdoptAppend(column, refs[k]);
        }
        array->InsertCases(0, kCases, 0);
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> uniform(0.0, 1000.0);
        x.resize(kCases);
        y.resize(kCases);
        for (int32_t i = 0; i < kCases; ++i) {
            x[static_cast<size_t>(i)] = data == EData::kPeriodic ? X(i) : uniform(random);
            y[static_cast<size_t>(i)] = data == EData::kPeriodic ? Y(i) : 1.0 + 0.999 * uniform(random);
            array->SetNumber(i, refs[0], x[static_cast<size_t>(i)]);
            array->SetNumber(i, refs[1], y[static_cast<size_t>(i)]);
        }
        std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
        collection.AdoptCases(node, 0);
    }
    vl_CAttributeReference AddFormula(const std::string& name, const std::string& typed)
    {
        vl_CAttributeReference ref;
        collection.AddAttribute(ref, name, 0);
        auto formula = std::make_unique<vl_CFormula>();
        if (formula->TypeTextClassic(typed) != 0)
            throw std::runtime_error("the editor refused part of " + typed);
        collection.SetAttributeFormula(ref, std::move(formula));
        return ref;
    }
    // Every case's number, as an analysis engine reads them; answers the last.
    double ReadAll(const vl_CAttributeReference& attribute) const
    {
        vl_CAnalysisCursor cursor(collection, attribute);
        double last = 0;
        cursor.ForEachBlockOfNumbers([&last](int32_t, const double* numbers, int32_t count) { last = numbers[count - 1]; });
        return last;
    }

    vl_CCollection collection;
    // The columns' numbers, for the checks.
    std::vector<double> x;
    std::vector<double> y;
};

// The value of the formula for the last case, from the fixture's numbers.
using FExpectedLast = double (*)(const CCollectionFixture&);

void RunCollectionPasses(benchmark::State& state, const std::string& typed, EData data, FExpectedLast expectedLast)
{
    CCollectionFixture fixture(data);
    const vl_CAttributeReference f = fixture.AddFormula("f", typed);
    CheckLast(fixture.ReadAll(f), expectedLast(fixture), typed);
    for (auto _ : state) {
        fixture.collection.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, kCases);
        benchmark::DoNotOptimize(fixture.ReadAll(f));
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}

double LastOfFormula(const CCollectionFixture& fixture)
{
    return 2 * fixture.x.back() + std::sqrt(fixture.y.back());
}

double LastOfMinusMean(const CCollectionFixture& fixture)
{
    double sum = 0;
    for (const double v : fixture.x)
        sum += v;
    return fixture.x.back() - sum / kCases;
}

double LastOfNormalCumulative(const CCollectionFixture& fixture)
{
    return 0.5 * std::erfc(-fixture.x.back() / 500 / std::sqrt(2.0));
}

double MedianOfX(const CCollectionFixture& fixture)
{
    std::vector<double> sorted = fixture.x;
    std::sort(sorted.begin(), sorted.end());
    return (sorted[kCases / 2 - 1] + sorted[kCases / 2]) / 2;
}

void BM_CollectionAttributeFormula(benchmark::State& state)
{
    RunCollectionPasses(state, "2*x+sqrt(y)", EData::kPeriodic, LastOfFormula);
}
BENCHMARK(BM_CollectionAttributeFormula)->Unit(benchmark::kMillisecond);

void BM_CollectionAttributeFormulaOnRandomData(benchmark::State& state)
{
    RunCollectionPasses(state, "2*x+sqrt(y)", EData::kRandom, LastOfFormula);
}
BENCHMARK(BM_CollectionAttributeFormulaOnRandomData)->Unit(benchmark::kMillisecond);

void BM_CollectionAttributeMinusMean(benchmark::State& state)
{
    RunCollectionPasses(state, "x-mean(x)", EData::kPeriodic, LastOfMinusMean);
}
BENCHMARK(BM_CollectionAttributeMinusMean)->Unit(benchmark::kMillisecond);

void BM_CollectionAttributeMinusMeanOnRandomData(benchmark::State& state)
{
    RunCollectionPasses(state, "x-mean(x)", EData::kRandom, LastOfMinusMean);
}
BENCHMARK(BM_CollectionAttributeMinusMeanOnRandomData)->Unit(benchmark::kMillisecond);

// The standard normal cumulative probability as a formula, over [0, 1) as the peers' line.
void BM_CollectionNormalCumulative(benchmark::State& state)
{
    RunCollectionPasses(state, "normalCumulative(x/500)", EData::kPeriodic, LastOfNormalCumulative);
}
BENCHMARK(BM_CollectionNormalCumulative)->Unit(benchmark::kMillisecond);

void BM_CollectionNormalCumulativeOnRandomData(benchmark::State& state)
{
    RunCollectionPasses(state, "normalCumulative(x/500)", EData::kRandom, LastOfNormalCumulative);
}
BENCHMARK(BM_CollectionNormalCumulativeOnRandomData)->Unit(benchmark::kMillisecond);

// The median as a formula: one evaluation per pass, its value copied down every run. The
// periodic x takes 0, 0.5, ..., 499.5 a thousand times each: the middle two values are
// 249.5 and 250.
void BM_CollectionMedian(benchmark::State& state)
{
    RunCollectionPasses(state, "median(x)", EData::kPeriodic, MedianOfX);
}
BENCHMARK(BM_CollectionMedian)->Unit(benchmark::kMillisecond);

void BM_CollectionMedianOnRandomData(benchmark::State& state)
{
    RunCollectionPasses(state, "median(x)", EData::kRandom, MedianOfX);
}
BENCHMARK(BM_CollectionMedianOnRandomData)->Unit(benchmark::kMillisecond);

} // namespace
