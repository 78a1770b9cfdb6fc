// Drawing into a window-sized backing store: the point symbols of a large scatter plot.
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_StandardColors.h"
#include "qel_UServices.h"
#include "qel_qt_CImagePort.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<qel_CPoint> ScatterPoints(int64_t count)
{
    // A fixed linear congruential sequence: the same cloud on every run.
    std::vector<qel_CPoint> points;
    points.reserve(static_cast<size_t>(count));
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    };
    for (int64_t i = 0; i < count; ++i) {
        points.emplace_back(next() * 1000.0, next() * 800.0);
    }
    return points;
}

// Filled and framed 5 x 5 circles (blue inside, black outline) into a 1000 x 800 store.
void BM_DrawPointSymbols(benchmark::State& state)
{
    qel_qt_CPortFactory factory;
    const qel_StInstalled<qel_MPortFactory> installed(&factory);
    qel_COffscreenBitmap store(qel_CRect(0, 0, 1000, 800), 32);
    qel_CDeviceBitmapCanvas canvas(store);
    qel_CGraphicsContext context(canvas);
    const std::vector<qel_CPoint> points = ScatterPoints(state.range(0));
    const qel_CPoint size(5, 5);
    for (auto _ : state) {
        for (const qel_CPoint& point : points) {
            context.DrawCenteredOval(point, size, 3, BluePenColors, StandardPen);
        }
        benchmark::ClobberMemory();
    }
    if (store.GetPort().GetPixel(static_cast<int32_t>(points[0].x), static_cast<int32_t>(points[0].y)) ==
        StdWhiteColor) {
        state.SkipWithError("the first symbol was not drawn");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_DrawPointSymbols)->Arg(100000)->Unit(benchmark::kMillisecond);
