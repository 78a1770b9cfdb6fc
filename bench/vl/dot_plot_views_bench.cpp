// A stacked dot plot of 10^5 cases in 10 cells, drawn by its views on a window in memory
// (text is measured, not rendered): one whole redraw (target under 50 ms; the peer is R's
// stripchart(method = "stack") to a PNG device on the same numbers, bench/peers/peers.R),
// 1000 mouse moves over it with the cursor and status text each move asks for (target
// under 2 ms a move), and a marquee dragged across it in 60 steps, the window repainted
// between steps as the platform does (target 30 steps a second or more). The same plot of
// a collection's cases after one value of one case changed, as a typed value changes it,
// beside the whole redraw of that plot (target at or under it), also with a formula over
// the changed attribute in the collection.
#include "qel_CFrameView.h"
#include "qel_CHostWindow.h"
#include "qel_CIndexSet.h"
#include "qel_CSystemEvent.h"
#include "qel_UClassRegistry.h"
#include "qel_UMouseSource.h"
#include "qel_UMouseTracking.h"
#include "quarlo_Resources.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CDotPlaceIndex.h"
#include "vl_CDotPlot.h"
#include "vl_CDotPlotView.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CGraphView.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"

#include "bench_MeasuringPort.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// x: the sum of two scrambled steps of 0.1 over 0..99.9 (a triangle over 0..199.8, so
// the middle stacks are tall); g: 1 to 10 in turn. peers.R makes the same numbers.
void FillDots(vl_CHomoCaseArray& array, int32_t count, vl_CAttributeReference& x, vl_CAttributeReference& g)
{
    array.AddAttribute(x, "x", 0);
    array.AddAttribute(g, "g", 0);
    array.InsertCases(0, count, 0);
    for (int32_t i = 0; i < count; ++i) {
        const int64_t k = i + 1;
        array.SetNumber(i, x,
                        0.1 * static_cast<double>((k * 7919) % 1000) + 0.1 * static_cast<double>((k * 104729) % 1000));
        array.SetNumber(i, g, static_cast<double>(1 + k % 10));
    }
}

class CDotSource final : public vl_CHomoCaseArray {
public:
    explicit CDotSource(int32_t count)
    {
        FillDots(*this, count, x, g);
        mSelection.SetEndValue(-1);
    }
    bool IsSelected(int32_t i) const override { return mSelection.Contains(i); }
    int32_t CountSelected() const override { return mSelection.GetCount(); }
    const qel_CIndexSet* GetSelection() const override { return &mSelection; }
    void SelectCases(int32_t first, bool select, int32_t count) override
    {
        if (select)
            mSelection.AddRange(first, first + count - 1);
        else
            mSelection.RemoveRange(first, first + count - 1);
        BroadcastCaseDataChange(kNotifySelectionChanged, first, count);
    }
    void ClearSelection() override { SetSelection(qel_CIndexSet()); }
    // One announcement for the whole set, as a collection makes it.
    void SetSelection(const qel_CIndexSet& selection) override
    {
        mSelection = selection;
        mSelection.SetEndValue(-1);
        BroadcastCaseDataChange(kNotifySelectionChanged, 0, GetCaseCount());
    }

    vl_CAttributeReference x;
    vl_CAttributeReference g;

private:
    qel_CIndexSet mSelection;
};

class CWindow : public qel_CHostWindow {
public:
    CWindow() : mPort(800, 600) {}
    ~CWindow() override { DeleteFrameView(); }
    qel_CGraphicsPort& GetWindowPort() override { return mPort; }
    const std::vector<uint32_t>& GetPixels() const { return mPort.GetPixels(); }
    qel_CPoint GlobalToLocal(const qel_CPoint& global) const override { return global; }
    qel_CPoint LocalToGlobal(const qel_CPoint& local) const override { return local; }
    bool IsFront() const override { return true; }
    void Select() override {}

protected:
    void ScheduleUpdate() override {}

private:
    bench_CMeasuringPort mPort;
};

qel_SEventRecord Record(const qel_CPoint& where)
{
    qel_SEventRecord record;
    record.whereH = static_cast<int16_t>(where.x);
    record.whereV = static_cast<int16_t>(where.y);
    return record;
}

// The same cases in a collection, whose changes reach the graph as a user's do.
class CDotCollection {
public:
    explicit CDotCollection(int32_t count)
    {
        auto array = std::make_unique<vl_CHomoCaseArray>();
        FillDots(*array, count, x, g);
        std::unique_ptr<vl_CCaseDataNode> cases = std::move(array);
        collection.AdoptCases(cases, 0);
        collection.FindAttribute("x", x, false);
        collection.FindAttribute("g", g, false);
    }
    vl_CCollection& GetNode() { return collection; }

    vl_CCollection collection;
    vl_CAttributeReference x;
    vl_CAttributeReference g;
};

// The graph of x split by g (categorical), stacked, filling the window.
template <class Source>
struct LDotPlot {
    explicit LDotPlot(int32_t count) : source(count), layout(nullptr, &node)
    {
        static bench_CMeasuringPortFactory ports;
        static const bool registered = [] {
            qel_MPortFactory::Install(&ports);
            qel_RegisterCoreClasses();
            vl_RegisterEngineClasses();
            vl_RegisterGraphClasses();
            quarlo_RegisterResources();
            return true;
        }();
        (void)registered;
        node.SetUpstream(&Node());
        vl_CAttributeReference xs = source.x;
        vl_CAttributeReference gs = source.g;
        xs.RefreshName();
        gs.RefreshName();
        vl_CGraph& graph = layout.GetGraph();
        graph.PlaceAttribute(xs, 0, vl_CGraph::kModeNumeric, false, false);
        graph.PlaceAttribute(gs, 1, vl_CGraph::kModeCategorical, false, false);
        graph.OpenAxes(false);
        auto* plot = dynamic_cast<vl_CSimpleDotPlot*>(graph.GetFirstPlot());
        if (plot == nullptr)
            throw std::runtime_error("x split by g gave no dot plot");
        if (!plot->IsStacked())
            plot->ToggleStacked();
        const qel_CRect bounds(0, 0, 800, 600);
        auto frame = std::make_unique<qel_CFrameView>(&window, bounds);
        auto* view = new vl_CGraphLayoutView(frame.get(), bounds, layout);
        window.AdoptFrameView(std::move(frame));
        view->BuildContents();
        dots = dynamic_cast<vl_CSimpleDotPlotView*>(view->GetMainGraphView()->GetPlotWrapper()->GetPlotView(0));
        if (dots == nullptr)
            throw std::runtime_error("no dot plot view");
        window.UpdateNow();
        if (dots->GetSize().x < 400 || dots->GetPlaceIndex().GetCount() != count)
            throw std::runtime_error("the dot plot view does not show every case");
    }
    void Redraw()
    {
        dots->Invalidate();
        window.UpdateNow();
    }
    vl_CCaseDataNode& Node()
    {
        if constexpr (std::is_base_of_v<vl_CCaseDataNode, Source>)
            return source;
        else
            return source.GetNode();
    }

    Source source;
    vl_CStackedAttributesNode node;
    vl_CGraphLayout layout;
    CWindow window;
    vl_CSimpleDotPlotView* dots = nullptr;
};

using SDotPlot = LDotPlot<CDotSource>;

void BM_StackedDotPlotDraw(benchmark::State& state)
{
    SDotPlot plot(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        plot.Redraw();
    if (!(plot.dots->GetOverlap() > 0.0))
        throw std::runtime_error("the tall stacks were not compressed");
    state.counters["overlap_px"] = plot.dots->GetOverlap();
}
BENCHMARK(BM_StackedDotPlotDraw)->Arg(100000)->Unit(benchmark::kMillisecond);

// 1000 moves along a zigzag over the plot, each as the event loop handles it: the views
// under the mouse hear it (the dot view puts the case under it in the status bar) and
// the frame asks for the cursor there.
void BM_StackedDotPlotHover(benchmark::State& state)
{
    SDotPlot plot(static_cast<int32_t>(state.range(0)));
    const qel_CRect area = plot.dots->GetFrameInCanvas();
    std::vector<qel_CPoint> path;
    for (int i = 0; i < 1000; ++i)
        path.emplace_back(area.left + std::fmod(i * 7.3, area.right - area.left),
                          area.top + std::fmod(i * 3.1, area.bottom - area.top));
    qel_CFrameView& root = *plot.window.GetFrameView();
    int64_t onDots = 0;
    for (auto _ : state) {
        onDots = 0;
        for (const qel_CPoint& point : path) {
            qel_UMouseTracking::TrackMouseMoved(plot.window, Record(point));
            onDots += root.AdjustCursorAt(point) ? 1 : 0;
        }
    }
    if (onDots == 0 || onDots == static_cast<int64_t>(path.size()))
        throw std::runtime_error("the path should pass over dots and gaps: " + std::to_string(onDots));
    state.counters["moves_per_s"] =
        benchmark::Counter(static_cast<double>(path.size()), benchmark::Counter::kIsIterationInvariantRate);
    qel_UMouseTracking::LeaveAllTracking();
}
BENCHMARK(BM_StackedDotPlotHover)->Arg(100000)->Unit(benchmark::kMillisecond);

// The mouse goes through the points while the button is held, the window repainting what
// changed before each step.
class CMarqueeMouse : public qel_MMouseSource {
public:
    CMarqueeMouse(CWindow& window, std::vector<qel_CPoint> points) : mWindow(window), mPoints(std::move(points)) {}
    bool StillDown() override
    {
        mWindow.UpdateNow();
        if (mNext >= mPoints.size())
            return false;
        mWhere = mPoints[mNext++];
        return true;
    }
    qel_CPoint GetMouseInWindow(const qel_CHostWindow&) override { return mWhere; }
    bool WaitMouseMoved(const qel_CPoint&) override { return true; }
    void Restart() { mNext = 0; }

private:
    CWindow& mWindow;
    std::vector<qel_CPoint> mPoints;
    size_t mNext = 0;
    qel_CPoint mWhere;
};

// One marquee of 60 steps from the plot's top-left corner (no dots there: the values
// start at 0.8 and the axis leaves room) to its far corner; frames per second = 60 / time.
void BM_StackedDotPlotMarquee60Steps(benchmark::State& state)
{
    SDotPlot plot(static_cast<int32_t>(state.range(0)));
    const qel_CRect area = plot.dots->GetFrameInCanvas();
    const qel_CPoint start(area.left + 2, area.top + 2);
    std::vector<qel_CPoint> points;
    for (int i = 1; i <= 60; ++i)
        points.emplace_back(start.x + (area.right - 3 - start.x) * i / 60.0, start.y + (area.bottom - 3 - start.y) * i / 60.0);
    CMarqueeMouse mouse(plot.window, points);
    qel_MMouseSource* previous = qel_MMouseSource::Install(&mouse);
    double value = 0.0;
    double second = 0.0;
    int32_t caseIndex = -1;
    if (plot.dots->FindCaseAt(plot.dots->CanvasToLocal(start), value, second, caseIndex))
        throw std::runtime_error("the marquee would start on a dot");
    for (auto _ : state) {
        mouse.Restart();
        plot.source.SetSelection(qel_CIndexSet());
        plot.dots->HandleMouseDown(qel_CMouseEvent(kEventMouseDown, Record(start), &plot.window, 1));
    }
    qel_MMouseSource::Install(previous);
    const int32_t selected = plot.source.CountSelected();
    if (selected < state.range(0) / 2)
        throw std::runtime_error("the marquee selected too few cases");
    state.counters["selected"] = selected;
    state.counters["steps_per_s"] = benchmark::Counter(60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StackedDotPlotMarquee60Steps)->Arg(100000)->Unit(benchmark::kMillisecond);

// The plot of a collection's cases: the whole redraw, and what one changed value of x
// costs from the change to the repainted window (the value moves between two stacks, so
// the plot does change).
void BM_CollectionDotPlotDraw(benchmark::State& state)
{
    LDotPlot<CDotCollection> plot(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        plot.Redraw();
}
BENCHMARK(BM_CollectionDotPlotDraw)->Arg(100000)->Unit(benchmark::kMillisecond);

void MeasureOneChange(benchmark::State& state, LDotPlot<CDotCollection>& plot)
{
    vl_CCollection& cases = plot.source.collection;
    const int32_t which = cases.GetCaseCount() / 2;
    const double values[2] = {cases.GetNumber(which, plot.source.x), 150.0};
    int64_t k = 0;
    for (auto _ : state) {
        cases.SetNumber(which, plot.source.x, values[++k % 2]);
        plot.window.UpdateNow();
    }
    if (cases.GetNumber(which, plot.source.x) != values[k % 2])
        throw std::runtime_error("the value did not change");
    // What the changes left on the window is what a whole redraw of the plot draws.
    const std::vector<uint32_t> changed = plot.window.GetPixels();
    plot.Redraw();
    if (plot.window.GetPixels() != changed)
        throw std::runtime_error("the repaint after the change differs from the whole redraw");
}

void BM_CollectionDotPlotOneChange(benchmark::State& state)
{
    LDotPlot<CDotCollection> plot(static_cast<int32_t>(state.range(0)));
    MeasureOneChange(state, plot);
}
BENCHMARK(BM_CollectionDotPlotOneChange)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same with a formula over x in the collection, not plotted ("2*x"): its values go
// stale at each change, which must not bring the plot the change a second time.
void BM_CollectionDotPlotOneChangeWithFormula(benchmark::State& state)
{
    LDotPlot<CDotCollection> plot(static_cast<int32_t>(state.range(0)));
    vl_CAttributeReference twice;
    plot.source.collection.AddAttribute(twice, "twice", 0);
    auto formula = std::make_unique<vl_CFormula>();
    if (formula->TypeTextClassic("2*x") != 0)
        throw std::runtime_error("the editor refused 2*x");
    plot.source.collection.SetAttributeFormula(twice, std::move(formula));
    plot.window.UpdateNow();
    MeasureOneChange(state, plot);
    if (plot.source.collection.GetNumber(0, twice) != 2 * plot.source.collection.GetNumber(0, plot.source.x))
        throw std::runtime_error("the formula was not computed");
}
BENCHMARK(BM_CollectionDotPlotOneChangeWithFormula)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
