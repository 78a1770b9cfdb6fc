// The plot models behind three graph figures, each after the change the user makes:
// - a box plot and a normal quantile plot of 10^6 values, after one value changes: the
//   quartiles, whiskers and outliers, and every value's normal quantile position
//   (target: under 300 ms together; the peer is numpy's sort with scipy's norm.ppf on the
//   same data, bench/peers/peers.py "box_quantile");
// - the residual squares of 10^5 cases about a plotted function, made as its adornment
//   makes them (target: under 30 ms);
// - the adaptive trace of a plotted function across 800 pixels for sin(x)/x, 1/x and
//   sqrt(x) (target: under 5 ms each).
#include "qel_CIndexSet.h"
#include "qel_UClassRegistry.h"
#include "quarlo_Resources.h"
#include "vl_CBivariateAE.h"
#include "vl_CBoxPlot.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CFunctionPlot.h"
#include "vl_CFunctionTrace.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CNamespace.h"
#include "vl_CPercentilePlot.h"
#include "vl_CScatterPlot.h"
#include "vl_UAdornment.h"
#include "vl_UAnalysis.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// Cases with numbers u and y = 2u + 1 + noise that announce a value change as a collection
// does. (An attribute named x would be what x means in a plotted function: the case-data
// names come before the function's variable.)
class CBenchSource final : public vl_CHomoCaseArray {
public:
    explicit CBenchSource(int32_t count)
    {
        AddAttribute(x, "u", 0);
        AddAttribute(y, "y", 0);
        InsertCases(0, count, 0);
        std::mt19937_64 generator(7);
        std::normal_distribution<double> values(170.0, 10.0);
        std::normal_distribution<double> noise(0.0, 1.0);
        for (int32_t i = 0; i < count; ++i) {
            const double xi = values(generator);
            SetNumber(i, x, xi);
            SetNumber(i, y, 2.0 * xi + 1.0 + noise(generator));
        }
        mSelection.SetEndValue(-1);
    }
    bool IsSelected(int32_t i) const override { return mSelection.Contains(i); }
    int32_t CountSelected() const override { return mSelection.GetCount(); }
    const qel_CIndexSet* GetSelection() const override { return &mSelection; }
    void Edit(int32_t i, double value)
    {
        SetNumber(i, x, value);
        BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
    }

    vl_CAttributeReference x;
    vl_CAttributeReference y;

private:
    qel_CIndexSet mSelection;
};

// The classes, and the program's texts, which name some functions (sqrt among them).
void Register()
{
    qel_RegisterCoreClasses();
    vl_RegisterEngineClasses();
    vl_RegisterGraphClasses();
    quarlo_RegisterResources();
}

// Appends a plotted function with the typed text; answers its index.
int16_t AddPlottedFunction(vl_CPlot& plot, const char* text)
{
    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    int16_t index = 0;
    plot.AddFormula(index);
    vl_CFormula typed;
    typed.TypeText(text);
    plot.SetFormula(index, typed, false);
    return index;
}

class CSumValues : public vl_UAnalysis::CDoToEachValueFunc {
public:
    void operator()(double x, int32_t, int32_t, int32_t, bool) override { sum += x; }
    double sum = 0;
};

class CSumPairs : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    void operator()(double x, double y, int32_t, int32_t, int32_t, bool) override
    {
        sumX += x;
        sumY += y;
        ++count;
    }
    double sumX = 0;
    double sumY = 0;
    int64_t count = 0;
};

void BM_BoxAndNormalQuantilePlots(benchmark::State& state)
{
    Register();
    const auto count = static_cast<int32_t>(state.range(0));
    CBenchSource source(count);
    // One cell: the split engine of an empty categorical axis, as the graph gives it.
    vl_CNominalAnalysisEngine groups(nullptr);
    groups.SetCaseDataNode(&source);
    vl_CBoxPlot box(nullptr, nullptr, nullptr);
    box.AttachAnalysisEngine();
    box.GetAnalysisEngine()->SetAttributes({{0, source.x, false}});
    box.GetAnalysisEngine()->SetCategoryEngine(1, &groups);
    box.GetAnalysisEngine()->SetCaseDataNode(&source);
    vl_CNormalQuantilePlot quantile(nullptr, nullptr, nullptr);
    quantile.AttachAnalysisEngine();
    quantile.GetAnalysisEngine()->SetAttributes({{0, source.x, false}});
    quantile.GetAnalysisEngine()->SetCategoryEngine(1, &groups);
    quantile.GetAnalysisEngine()->SetCaseDataNode(&source);
    // The answer once: the median of N(170, 10) values, and the quantiles sum to about 0.
    if (!(std::fabs(box.GetQuantile(0, 0.5) - 170.0) <= 0.1))
        throw std::runtime_error("the median is not near 170");
    int32_t step = 0;
    for (auto _ : state) {
        source.Edit(step % count, 170.0 + ((step & 1) != 0 ? 5.0 : -5.0));
        ++step;
        const double q1 = box.GetQuantile(0, 0.25);
        const double median = box.GetQuantile(0, 0.5);
        const double q3 = box.GetQuantile(0, 0.75);
        const double low = box.GetLowerWhiskerEnd(0);
        const double high = box.GetUpperWhiskerEnd(0);
        CSumValues outliers;
        box.DoToEachOutlier(0, outliers);
        CSumPairs positions;
        quantile.DoToEachQuantilePoint(positions);
        if (positions.count != count)
            throw std::runtime_error("not every value has its quantile: " + std::to_string(positions.count));
        benchmark::DoNotOptimize(q1 + median + q3 + low + high + outliers.sum + positions.sumY);
    }
}
BENCHMARK(BM_BoxAndNormalQuantilePlots)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The residual squares about a plotted function, as the function's adornment draws them:
// the function evaluated at each case's x (in the mode its first case chose), the point
// and its prediction put into pixels of an 800 x 800 plot, and the square made.
class CResidualSquares : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    explicit CResidualSquares(vl_CFormula* function) : mEvaluator(function, 0, 0) { mEvaluator.Prepare(); }
    void operator()(double x, double y, int32_t, int32_t, int32_t, bool) override
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (mFirst) {
            mFirst = false;
            mMode = mEvaluator.CheckAt(x);
        }
        const double p = mEvaluator.Evaluate(x, mMode);
        vl_UAdornment::SRect square;
        if (vl_UAdornment::ResidualSquare(PixelX(x), PixelY(y), PixelY(p), square)) {
            area += (square.right - square.left) * (square.bottom - square.top);
            ++count;
        }
    }
    double area = 0;
    int64_t count = 0;

private:
    // x from 130 to 210 and y from 250 to 430 across 800 pixels.
    static double PixelX(double x) { return (x - 130.0) * 10.0; }
    static double PixelY(double y) { return (430.0 - y) * (800.0 / 180.0); }

    vl_CFunctionEvaluator mEvaluator;
    bool mFirst = true;
    int32_t mMode = 0;
};

void BM_ResidualSquaresAboutAPlottedFunction(benchmark::State& state)
{
    Register();
    const auto count = static_cast<int32_t>(state.range(0));
    CBenchSource source(count);
    vl_CScatterPlot plot(nullptr, nullptr, nullptr);
    plot.AttachAnalysisEngine();
    vl_CBivariateAE& engine = *plot.GetBivariateEngine();
    engine.SetAttributes({{0, source.x, false}, {1, source.y, false}});
    engine.SetCaseDataNode(&source);
    const int16_t index = AddPlottedFunction(plot, "2*x + 1");
    CSumPairs check;
    engine.PassPairedResiduals(0, 0, plot.GetCompiledFormulaAt(index), 0, 0, 0, check);
    // The residuals are the noise: their mean is near 0.
    if (check.count != count || !(std::fabs(check.sumY / static_cast<double>(count)) <= 0.05))
        throw std::runtime_error("the residuals are not the noise");
    int32_t step = 0;
    for (auto _ : state) {
        source.Edit(step % count, 170.0 + ((step & 1) != 0 ? 5.0 : -5.0));
        ++step;
        CResidualSquares squares(plot.GetCompiledFormulaAt(index));
        engine.DoToEachPairedValueInCell(0, squares);
        if (squares.count != count)
            throw std::runtime_error("a case has no square: " + std::to_string(squares.count));
        benchmark::DoNotOptimize(squares.area);
    }
}
BENCHMARK(BM_ResidualSquaresAboutAPlottedFunction)->Arg(100000)->Unit(benchmark::kMillisecond);

// The formulas of the traces, by argument.
const char* const kTraceFormulas[] = {"sin(x)/x", "1/x", "sqrt(x)"};

void BM_AdaptiveTraceAcross800Pixels(benchmark::State& state)
{
    Register();
    const char* text = kTraceFormulas[state.range(0)];
    state.SetLabel(text);
    vl_CFunctionPlot plot(nullptr, nullptr, nullptr);
    plot.AttachAnalysisEngine();
    const int16_t index = AddPlottedFunction(plot, text);
    // The axes of a new function plot: -10 to 10 both ways, 800 pixels each.
    constexpr int32_t kPixels = 800;
    const auto trace = [&] {
        vl_CFunctionEvaluator evaluator(plot.GetCompiledFormulaAt(index), 0, 0);
        const int32_t mode = evaluator.CheckAt(1.0);
        return vl_CFunctionTrace::Trace([&](double x) { return evaluator.Evaluate(x, mode); }, -10.0, 10.0, kPixels,
                                        20.0 / kPixels);
    };
    {
        const auto pieces = trace();
        const double expected[] = {std::sin(10.0) / 10.0, 0.1, std::sqrt(10.0)};
        if (pieces.empty() || !(std::fabs(pieces.back().back().y - expected[state.range(0)]) <= 1e-12))
            throw std::runtime_error("the trace does not end at f(10): " + std::to_string(pieces.empty() ? -1.0 : pieces.back().back().y) + " at " + std::to_string(pieces.empty() ? -1.0 : pieces.back().back().x));
    }
    for (auto _ : state) {
        const auto pieces = trace();
        benchmark::DoNotOptimize(pieces.data());
    }
}
BENCHMARK(BM_AdaptiveTraceAcross800Pixels)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
