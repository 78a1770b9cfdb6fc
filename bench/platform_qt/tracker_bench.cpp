// Mouse tracking in a framework window: the steps of a feedback tracker with the idle tasks
// running between them.
#include "qel_CFeedbackTracker.h"
#include "qel_CFrameView.h"
#include "qel_CIdleTaskList.h"
#include "qel_CSystemEvent.h"
#include "qel_CTask.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"
#include "qel_UMouseSource.h"
#include "qel_UServices.h"
#include "qel_qt_CWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

QApplication& Application()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_platform_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

class CFilledView : public qel_CView {
public:
    CFilledView(qel_CSuperView* super, const qel_CRect& frame) : qel_CView(super, frame, qel_FourChar("fill")) {}
    void Draw(qel_CCanvas& canvas) override
    {
        qel_CViewContext context(canvas, *this);
        context.DrawRect(GetLocalBounds(), 2, BluePenColors);
    }
};

// The button is held for `steps` samples that walk around the view, without waiting.
class CWalkingMouse : public qel_MMouseSource {
public:
    explicit CWalkingMouse(int64_t steps) : mLeft(steps) {}
    bool StillDown() override
    {
        if (mLeft <= 0)
            return false;
        --mLeft;
        ++mStep;
        return true;
    }
    qel_CPoint GetMouseInWindow(const qel_CHostWindow&) override
    {
        return qel_CPoint(20 + (mStep * 7) % 300, 20 + (mStep * 11) % 200);
    }
    bool WaitMouseMoved(const qel_CPoint&) override { return true; }

private:
    int64_t mLeft;
    int64_t mStep = 0;
    qel_StInstalled<qel_MMouseSource> mInstalled{this};
};

// An animation's worth of idle work: counts its steps.
class CIdleWork : public qel_CTask {
public:
    CIdleWork() : qel_CTask(0, false) {}
    void Step() override { ++steps; }
    int64_t steps = 0;
};

// 10^4 steps of a marquee tracker over a 320 x 240 view: each step erases and draws the
// inverted outline, shows it, and runs the idle tasks. The figure is CPU time per step.
void BM_TrackerStepWithIdleTasks(benchmark::State& state)
{
    Application();
    qel_qt_CWindow window(400, 300);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 400, 300)));
    auto* view = new CFilledView(window.GetFrameView(), qel_CRect(10, 10, 330, 250));
    window.UpdateNow();
    CIdleWork work;
    qel_CIdleTaskList::Instance().AddTask(&work);
    const int64_t steps = state.range(0);
    for (auto _ : state) {
        CWalkingMouse mouse(steps);
        qel_CMarqueeTracker tracker(*view, false, false, true);
        const qel_CPoint start = window.LocalToGlobal(qel_CPoint(15, 15));
        qel_SEventRecord record;
        record.whereH = static_cast<int16_t>(start.x);
        record.whereV = static_cast<int16_t>(start.y);
        const qel_CMouseEvent down(kEventMouseDown, record, &window, 1);
        benchmark::DoNotOptimize(tracker.Track(down));
    }
    qel_CIdleTaskList::Instance().RemoveTask(&work);
    if (work.steps < state.iterations() * steps)
        state.SkipWithError("the idle tasks did not run on every step");
    state.counters["cpu_per_step"] = benchmark::Counter(
        static_cast<double>(state.iterations() * steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_TrackerStepWithIdleTasks)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
