// Formulas evaluated for every case of a collection of 10^6 cases, as an attribute formula
// recomputes its column (in runs of 256 consecutive cases): BM_PlainFormula runs "2*x +
// sqrt(y)", BM_ValueMinusMean runs "x - mean(x)", whose mean is computed once per pass (the
// first case) and read from the namespace's aggregate cache for the others. The figure is
// the time per case (items_per_second inverted); the aggregate formula should stay under
// twice the plain one. The ...CaseByCase variants evaluate one case at a time, as a
// formula evaluated for a single case does.
#include "vl_CAggregateFunction.h"
#include "vl_CFormula.h"
#include "vl_CFunctionRegistry.h"
#include "vl_CNamespace.h"
#include "vl_FormulaResults.h"
#include "vl_UBuiltinFunctions.h"
#include "vl_UFormulaMachine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCases = 1'000'000;

struct SColumns {
    std::vector<double> x, y;
};

const SColumns& Columns()
{
    static const SColumns columns = [] {
        SColumns c;
        for (int32_t i = 0; i < kCases; ++i) {
            c.x.push_back(0.5 * (i % 1000));
            c.y.push_back(1.0 + (i % 977));
        }
        return c;
    }();
    return columns;
}

class CColumn : public vl_CNamespace::CIdentifier {
public:
    CColumn(std::string_view name, const std::vector<double>& values)
        : CIdentifier(&values, name, false), mValues(values)
    {
    }
    bool NeedsCase() const override { return true; }
    void Evaluate(int32_t caseIndex, vl_SStackElement& result) override
    {
        InitResultNumber(result, mValues[static_cast<size_t>(caseIndex)]);
    }

private:
    const std::vector<double>& mValues;
};

// The cases of the collection: x and y by case index.
class CBenchNamespace : public vl_CNamespace {
public:
    vl_CNamespace* Clone() const override { return new CBenchNamespace(*this); }
    bool HasCaseData() const override { return true; }
    int32_t GetCaseCount() const override { return kCases; }
    std::unique_ptr<CIdentifier> ResolveLocal(std::string_view name) override
    {
        if (name == "x")
            return std::make_unique<CColumn>(name, Columns().x);
        if (name == "y")
            return std::make_unique<CColumn>(name, Columns().y);
        return nullptr;
    }
};

// What the bench needs of the function library: a plain square root and the mean.
class CSqrt : public vl_CFormulaFunction {
public:
    CSqrt() : vl_CFormulaFunction(false, false, 1, 1) {}
    bool NeedsCallContext() const override { return false; }
    vl_SStackElement EvaluateArgs(vl_SStackElement* arguments, int32_t) override
    {
        vl_SStackElement result;
        double x = 0;
        InitResultNumber(result, GetNumberOrMissing(arguments[0].mValue, x) ? std::sqrt(x) : x);
        return result;
    }
};

class CMean : public vl_CAggregateFunction {
public:
    CMean() : vl_CAggregateFunction(true, 1, 2) {}
    void Begin(const vl_CAggregateContext& context) override
    {
        vl_CAggregateFunction::Begin(context);
        mSum = 0;
        mCount = 0;
    }
    void AccumulateCase(const vl_CAggregateContext& context, int32_t caseIndex) override
    {
        vl_SStackElement value;
        context.EvaluateArgument(0, caseIndex, value);
        double x = 0;
        if (GetNumberOrMissing(value.mValue, x) && !std::isnan(x)) {
            mSum += x;
            ++mCount;
        }
    }
    void Finish(const vl_CAggregateContext&) override
    {
        vl_SStackElement result;
        InitResultNumber(result, mSum / mCount);
        SetResultOnce(result);
    }

private:
    double mSum = 0;
    int32_t mCount = 0;
};

class CBenchInfo : public vl_CFunctionRegistrationInfo {
public:
    explicit CBenchInfo(std::string_view name) : mName(name) {}
    void GetName(qel_CString& name) const override { name = mName; }
    void GetDisplayName(qel_CString& name) const override { name = mName; }
    void GetCategoryName(qel_CString& name) const override { name.clear(); }
    void GetGroupName(qel_CString& name) const override { name.clear(); }
    void GetHelpText(qel_CString& text) const override { text.clear(); }

private:
    qel_CString mName;
};

void RegisterBenchFunctions()
{
    static const bool registered = [] {
        vl_RegisterFormulaFunctions();
        vl_CFunctionRegistry& registry = vl_CFunctionRegistry::Instance();
        registry.Add(std::make_unique<CBenchInfo>("sqrt"), std::make_unique<vl_CStdFunctionCreator<CSqrt>>());
        registry.Add(std::make_unique<CBenchInfo>("mean"), std::make_unique<vl_CStdFunctionCreator<CMean>>());
        return true;
    }();
    (void)registered;
}

std::unique_ptr<vl_CFormula> MakeFormula(std::string_view typed)
{
    RegisterBenchFunctions();
    auto formula = std::make_unique<vl_CFormula>(std::make_unique<CBenchNamespace>());
    formula->TypeTextClassic(typed);
    return formula;
}

// Takes the numbers of a run of cases.
class CRunNumbers final : public vl_MBlockResults {
public:
    explicit CRunNumbers(double* out) : mOut(out) {}
    void TakeResults(vl_SStackElement* values, int32_t count) override
    {
        for (int32_t k = 0; k < count; ++k)
            mOut[k] = values[k].mValue.GetReal();
    }

private:
    double* mOut;
};

// One pass over every case, as a formula attribute recomputes its column.
double EvaluatePass(vl_CFormula& formula, std::vector<double>& out)
{
    formula.ClearCachedValues();
    for (int32_t c = 0; c < kCases; c += vl_CFormula::kBlockCases) {
        const int32_t count = std::min(vl_CFormula::kBlockCases, kCases - c);
        CRunNumbers numbers(out.data() + c);
        if (formula.EvaluateBlock(c, count, numbers) != vl_CFormula::EBlockResult::kDone)
            throw std::runtime_error("a run of cases failed");
    }
    return out[kCases - 1];
}

// One case at a time.
double EvaluatePassCaseByCase(vl_CFormula& formula, std::vector<double>& out)
{
    formula.ClearCachedValues();
    vl_SStackElement value;
    for (int32_t c = 0; c < kCases; ++c) {
        formula.EvaluateToElement(value, c);
        out[static_cast<size_t>(c)] = value.mValue.GetReal();
    }
    return out[kCases - 1];
}

void RunPasses(benchmark::State& state, std::string_view typed, double expectedLast,
               double (*pass)(vl_CFormula&, std::vector<double>&))
{
    auto formula = MakeFormula(typed);
    std::vector<double> out(kCases);
    if (std::abs(pass(*formula, out) - expectedLast) > 1e-9 * std::abs(expectedLast))
        throw std::runtime_error("wrong value for the last case of " + std::string(typed));
    for (auto _ : state)
        benchmark::DoNotOptimize(pass(*formula, out));
    state.SetItemsProcessed(state.iterations() * kCases);
}

double PlainLast()
{
    const SColumns& c = Columns();
    return 2 * c.x.back() + std::sqrt(c.y.back());
}

double MinusMeanLast()
{
    const SColumns& c = Columns();
    double sum = 0;
    for (const double x : c.x)
        sum += x;
    return c.x.back() - sum / kCases;
}

void BM_PlainFormula(benchmark::State& state) { RunPasses(state, "2*x+sqrt(y)", PlainLast(), EvaluatePass); }
BENCHMARK(BM_PlainFormula)->Unit(benchmark::kMillisecond);

void BM_ValueMinusMean(benchmark::State& state) { RunPasses(state, "x-mean(x)", MinusMeanLast(), EvaluatePass); }
BENCHMARK(BM_ValueMinusMean)->Unit(benchmark::kMillisecond);

void BM_PlainFormulaCaseByCase(benchmark::State& state)
{
    RunPasses(state, "2*x+sqrt(y)", PlainLast(), EvaluatePassCaseByCase);
}
BENCHMARK(BM_PlainFormulaCaseByCase)->Unit(benchmark::kMillisecond);

void BM_ValueMinusMeanCaseByCase(benchmark::State& state)
{
    RunPasses(state, "x-mean(x)", MinusMeanLast(), EvaluatePassCaseByCase);
}
BENCHMARK(BM_ValueMinusMeanCaseByCase)->Unit(benchmark::kMillisecond);

} // namespace
