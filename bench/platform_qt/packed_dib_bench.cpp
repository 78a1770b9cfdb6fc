// Converting a screen-sized image to the packed DIBs that documents store: at 8 bits a
// pixel, once for a photograph-like image of many colours (the fixed colour table) and
// once for a chart of a few colours (a table of the image's own colours), and at 24 bits.
// The size is the argument (width, height); the figure is the time per image.
#include "qel_UPackedDIB.h"
#include "qel_qt_UImageServices.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

QImage ManyColours(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xFF);
    }
    return image;
}

QImage FewColours(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb bars[] = {qRgb(200, 30, 60), qRgb(10, 120, 250), qRgb(40, 160, 80), qRgb(0, 0, 0)};
    for (int y = height / 4; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            if ((x / 40) % 2 == 0)
                row[x] = bars[(x / 80) % 4];
    }
    return image;
}

void Run(benchmark::State& state, const QImage& image, int32_t bits)
{
    const std::vector<uint8_t> once = qel_qt_UImageServices::EncodeDIB(image, bits);
    if (once.size() != qel_UPackedDIB::BlockSize(image.width(), image.height(), bits))
        std::abort();
    for (auto _ : state) {
        std::vector<uint8_t> dib = qel_qt_UImageServices::EncodeDIB(image, bits);
        benchmark::DoNotOptimize(dib.data());
    }
    state.SetItemsProcessed(state.iterations() * image.width() * image.height());
}

void BM_PackedDIB8FromPhoto(benchmark::State& state)
{
    Run(state, ManyColours(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), 8);
}

void BM_PackedDIB8FromChart(benchmark::State& state)
{
    Run(state, FewColours(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), 8);
}

void BM_PackedDIB24FromPhoto(benchmark::State& state)
{
    Run(state, ManyColours(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), 24);
}

} // namespace

BENCHMARK(BM_PackedDIB8FromPhoto)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedDIB8FromChart)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedDIB24FromPhoto)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
