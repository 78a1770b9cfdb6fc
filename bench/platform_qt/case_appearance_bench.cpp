// Drawing the cases of a collection box through the cache of visible cases, on the Qt
// raster ports the program draws with.
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_COffscreenBitmap.h"
#include "qel_UServices.h"
#include "qel_qt_CImagePort.h"
#include "quarlo_Resources.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CIconPtrHandler.h"
#include "vl_CVisibleCaseAppearances.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Captions measure and draw text through Qt's fonts, which want an application.
QGuiApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_platform_qt";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return application;
}

struct SBox {
    SBox()
    {
        Application();
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        vl_CIconPtrHandler::Register();
        quarlo_RegisterResources();
    }
    qel_qt_CPortFactory factory;
    qel_StInstalled<qel_MPortFactory> installed{&factory};
    vl_CCollection collection;
    vl_CCollectionAppearances appearances{collection};
    vl_CVisibleCaseAppearances cache{collection, nullptr, appearances};
    qel_COffscreenBitmap store{qel_CRect(0, 0, 320, 400), 32};
    qel_CDeviceBitmapCanvas canvas{store};
    qel_CGraphicsContext context{canvas};
    const qel_CRect box{0, 0, 320, 400};
};

// The box's redraw after the collection gained state.range(0) cases: the cache takes the
// insertion, the box invalidates the dirty area and draws again. Only the cases in the
// box get records and shapes and are drawn; every new case costs one visibility test.
void BM_RedrawAfterInsertingCases(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    size_t shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SBox box;
        box.cache.DrawCasesIn(box.context, box.box);
        box.collection.InsertCases(0, count, 0);
        box.appearances.PlaceNewCases(0, count, qel_CPoint(kNaN, kNaN));
        state.ResumeTiming();

        box.cache.InsertCases(0, count);
        qel_CRect dirty;
        box.cache.GetDirtyBounds(dirty);
        box.cache.ClearDirty();
        box.cache.DrawCasesIn(box.context, box.box);
        benchmark::ClobberMemory();

        state.PauseTiming();
        shown = box.cache.GetLive().size();
        state.ResumeTiming();
    }
    // The box shows its first rows of five cases, no more.
    if (shown == 0 || shown > 60)
        state.SkipWithError("the box did not draw just its first rows of cases");
    state.counters["shown"] = static_cast<double>(shown);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A redraw of a box showing state.range(0) cases (of 10^4): linear in the cases shown.
void BM_DrawShownCases(benchmark::State& state)
{
    SBox box;
    box.collection.InsertCases(0, 10000, 0);
    box.appearances.PlaceNewCases(0, 10000, qel_CPoint(kNaN, kNaN));
    // Rows of five cases 44 apart: the box's height chooses how many are shown.
    const double height = 24 + 44.0 * static_cast<double>(state.range(0)) / 5.0 - 22;
    const qel_CRect shown(0, 0, 320, height);
    box.cache.SetVisibleRect(shown);
    for (auto _ : state) {
        box.cache.Draw(box.context);
        benchmark::ClobberMemory();
    }
    state.counters["shown"] = static_cast<double>(box.cache.GetLive().size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(box.cache.GetLive().size()));
}

} // namespace

BENCHMARK(BM_RedrawAfterInsertingCases)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawShownCases)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);
