// A scatter graph of 10^5 cases with its least-squares line shown and a residual graph
// under it: one case's value changes, the graph hears it, and the line, the residual
// range and the residual of every case are computed again, as the views redraw.
// Target: under 50 ms per change.
#include "qel_CIndexSet.h"
#include "qel_UClassRegistry.h"
#include "quarlo_Resources.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CExpressionList.h"
#include "vl_CFittedLineExpression.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CScatterPlot.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_UAnalysis.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

namespace {

// y = 2x + 1 with noise; a value change is announced as a collection announces it.
class CSource final : public vl_CHomoCaseArray {
public:
    explicit CSource(int32_t n)
    {
        AddAttribute(x, "x", 0);
        AddAttribute(y, "y", 0);
        InsertCases(0, n, 0);
        std::mt19937_64 generator(1);
        std::normal_distribution<double> noise(0.0, 1.0);
        for (int32_t i = 0; i < n; ++i) {
            const double xi = 0.001 * i;
            SetNumber(i, x, xi);
            SetNumber(i, y, 2.0 * xi + 1.0 + noise(generator));
        }
        mSelection.SetEndValue(-1);
    }
    bool IsSelected(int32_t i) const override { return mSelection.Contains(i); }
    int32_t CountSelected() const override { return mSelection.GetCount(); }
    const qel_CIndexSet* GetSelection() const override { return &mSelection; }
    void Change(int32_t i, double value)
    {
        SetNumber(i, y, value);
        BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
    }

    vl_CAttributeReference x;
    vl_CAttributeReference y;

private:
    qel_CIndexSet mSelection;
};

// The sum of the residuals, a block at a time where the walk gives blocks (in any order
// of additions: it only keeps the walk from being left out).
class CSumResiduals : public vl_UAnalysis::CDoToEachPairedValueFunc {
public:
    void operator()(double /*x*/, double y, int32_t, int32_t, int32_t, bool) override { sum += y; }
    void OnBlock(const vl_UAnalysis::SPairedValueBlock& block, vl_UAnalysis::CSelectionWalk&) override
    {
        double lanes[4] = {0, 0, 0, 0};
        int32_t k = 0;
        for (; k + 4 <= block.count; k += 4)
            for (int j = 0; j < 4; ++j)
                lanes[j] += block.y[k + j];
        for (; k < block.count; ++k)
            lanes[0] += block.y[k];
        sum += (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }
    double sum = 0;
};

void BM_ScatterWithResidualsAfterValueChange(benchmark::State& state)
{
    qel_RegisterCoreClasses();
    vl_RegisterEngineClasses();
    vl_RegisterGraphClasses();
    quarlo_RegisterResources();
    const int32_t n = static_cast<int32_t>(state.range(0));
    CSource source(n);
    vl_CStackedAttributesNode node;
    node.SetUpstream(&source);
    vl_CGraphLayout layout(nullptr, &node);
    vl_CGraph& graph = layout.GetGraph();
    vl_CAttributeReference x = source.x, y = source.y;
    x.RefreshName();
    y.RefreshName();
    graph.PlaceAttribute(x, 0, vl_CGraph::kModeNumeric, false, false);
    graph.PlaceAttribute(y, 1, vl_CGraph::kModeNumeric, false, false);
    auto* plot = dynamic_cast<vl_CScatterPlot*>(graph.GetFirstPlot());
    if (plot == nullptr)
        throw std::runtime_error("two numeric attributes gave no scatter plot");
    plot->ToggleLeastSquares();
    layout.MakeResidualPlot(0, kResidualLeastSquares, -1, 0);
    auto* residual = layout.GetResidualGraph() != nullptr
                         ? dynamic_cast<vl_CScatterPlot*>(layout.GetResidualGraph()->GetFirstPlot())
                         : nullptr;
    if (residual == nullptr)
        throw std::runtime_error("no residual plot");
    vl_CLeastSquaresExpression* line = nullptr;
    for (const auto& expression : layout.GetExpressionList()) {
        if (auto* found = dynamic_cast<vl_CLeastSquaresExpression*>(expression.get()))
            line = found;
    }
    double slope = 0, intercept = 0;
    line->GetLine(slope, intercept);
    if (std::fabs(slope - 2.0) > 1e-2 || std::fabs(intercept - 1.0) > 1e-1)
        throw std::runtime_error("the fitted line is not y = 2x + 1");
    int32_t step = 0;
    for (auto _ : state) {
        source.Change(step % n, 2.0 * 0.001 * (step % n) + 1.0 + ((step & 1) != 0 ? 0.5 : -0.5));
        ++step;
        line->GetLine(slope, intercept);
        double low = std::numeric_limits<double>::max(), high = -low;
        residual->GetValueRange(1, low, high);
        CSumResiduals sum;
        residual->DoToEachCase(sum);
        benchmark::DoNotOptimize(slope + low + high + sum.sum);
    }
}
BENCHMARK(BM_ScatterWithResidualsAfterValueChange)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
